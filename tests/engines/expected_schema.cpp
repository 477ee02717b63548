/*
 * Works out from the records of a logical model the Schema that an engine's catalogue should show
 * once the script has run. ExpectedSchema leaves out the tables that are not written, lays out the
 * columns of the others, then derives their primary key, unique constraints and foreign keys. All
 * of these take their column order from the recursive KeyOrder, so a change there shows in every
 * part of the result. The primary key must be known before Uniques is called, which drops any
 * group equal to it. The model is only read.
 */
#include "expected_schema.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

#include "common/constants.h"
#include "common/text_helpers.h"
#include "model/un_parametre.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_write_context.h"
#include "tables/mld_context.h"
#include "tables/mld_table.h"

namespace engines {

namespace {

// The key columns of a content in key order: its groups (each in key order) and its own
// columns merged by order number, a group first at equal numbers.
void KeyOrder(const MldTableContent& content, std::vector<const MldColonne*>& out)
{
    // One item to place: either a group or a column is set, the other pointer is null. The rank, 0
    // for a group and 1 for a column, settles equal order numbers.
    struct Entry {
        int key;
        int rank;
        const MldTableContent* group;
        const MldColonne* column;
    };
    std::vector<Entry> entries;
    for (const auto& g : content.lstSousTables)
        entries.push_back({g->nOrdre, 0, g.get(), nullptr});
    for (const auto& c : content.lstColonnes)
        entries.push_back({c->nOrdre, 1, nullptr, c.get()});
    // With columns x (1) and y (2) and a group (2) holding a and b, the order is x, a, b, y. The
    // sort is stable, so items equal in number and rank keep their order in the records.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return std::tie(a.key, a.rank) < std::tie(b.key, b.rank); });
    for (const Entry& e : entries) {
        // A group's columns go in as one block: their own numbers order them inside the group and
        // are never compared with numbers outside it.
        if (e.group)
            KeyOrder(*e.group, out);
        else
            out.push_back(e.column);
    }
}

std::vector<const MldColonne*> KeyOrder(const MldTableContent& content)
{
    std::vector<const MldColonne*> out;
    KeyOrder(content, out);
    return out;
}

QStringList Names(const std::vector<const MldColonne*>& columns)
{
    QStringList names;
    for (const MldColonne* c : columns)
        names << c->strNom;
    return names;
}

bool Written(const MldTable& table)
{
    if (table.bExterne)
        return false;
    // One marked column leaves out the whole table. Only the table's own columns are looked at,
    // not those of its groups, and marks on an external column do not count.
    return std::none_of(table.contenu.lstColonnes.begin(), table.contenu.lstColonnes.end(), [](const auto& c) {
        return !c->bExterne && (c->bErreur || c->bAvertissement);
    });
}

// A comment as COMMENT ON stores it from the 8-bit script file.
QString CommentOnForm(QString text)
{
    // A carriage return turns into a space and a line feed vanishes, so "a\r\nb" becomes "a b" but
    // "a\nb" becomes "ab".
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    return QString::fromLatin1(ToEightBitText(text));
}

// Unique constraints ---------------------------------------------------------------------

struct Group {
    QString key;     // lower-cased name
    // True once any member has a place above 0; the order of the columns then counts when groups
    // are compared.
    bool ordered = false;
    std::vector<std::pair<int, QString>> members; // (place, column), sorted by place
};

// Enters a column into each group its text names, creating groups as needed: "A(2)|b" puts it at
// place 2 of group "a" and at place 0 of group "b".
void AddToGroups(std::vector<Group>& groups, const QString& text, const QString& column, int& ownGroups)
{
    QStringList pieces = text.split(QLatin1Char('|'));
    // The counter gives each blank text a name of its own, "#own0", then "#own1", so two such
    // columns never end up in one group. The caller must pass the same counter throughout a table.
    if (text.trimmed().isEmpty())
        pieces = {QStringLiteral("#own%1").arg(ownGroups++)};
    static const QRegularExpression place(QStringLiteral("\\((\\s*-?\\d*\\s*)\\)"));
    for (QString piece : pieces) {
        int number = 0;
        // Every place mark is cut out of the name and the last one counts: "k(1)(3)" is group "k",
        // place 3. Empty brackets give place 0.
        for (QRegularExpressionMatch m = place.match(piece); m.hasMatch(); m = place.match(piece)) {
            number = m.captured(1).trimmed().toInt();
            piece.remove(m.capturedStart(), m.capturedLength());
        }
        // Spacing and case do not separate groups: "Name (1)" and "name(2)" both belong to "name".
        // A piece with no name left, as in "a||b", is skipped.
        const QString key = piece.simplified().toLower();
        if (key.isEmpty())
            continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.key == key; });
        if (it == groups.end()) {
            groups.push_back(Group{key, false, {}});
            it = groups.end() - 1;
        }
        // Inserting before the first larger place keeps the list sorted, and equal places stay in
        // order of arrival: a(2), b, c(2) gives b, a, c.
        auto at = std::find_if(it->members.begin(), it->members.end(), [&](const auto& m) { return m.first > number; });
        it->members.insert(at, {number, column});
        it->ordered = it->ordered || number > 0;
    }
}

QStringList Members(const Group& g)
{
    QStringList names;
    for (const auto& m : g.members)
        names << m.second;
    return names;
}

// The lists are taken by value because the unordered comparison sorts them.
bool SameColumns(QStringList a, QStringList b, bool ordered)
{
    if (!ordered) {
        a.sort();
        b.sort();
    }
    return a == b;
}

std::vector<SchemaKey> Uniques(const MldTableContent& content, const QStringList& primaryKey)
{
    std::vector<Group> groups;
    int own = 0;
    for (const MldColonne* c : KeyOrder(content))
        AddToGroups(groups, c->strGroupesCleAlt, c->strNom, own);
    // Groups are shared across the whole table: a foreign-key column naming the same group as a
    // key column joins it instead of opening another.
    for (const auto* list : {&content.lstSousTables2, &content.lstSousTables3}) {
        for (const auto& g : *list) {
            for (const MldColonne* c : KeyOrder(*g))
                AddToGroups(groups, c->strGroupesCleAlt, c->strNom, own);
        }
    }
    for (const auto& index : content.lstIndex) {
        if (index->bUnique || (index->bFictif && !index->strGroupesCleAlt.isEmpty()))
            AddToGroups(groups, index->strGroupesCleAlt, index->strNom, own);
    }

    // The first of several equal groups wins. Order counts if either group is ordered: plain (a,
    // b) and (b, a) are one constraint, but if one of them has places, both stay.
    std::vector<Group> kept;
    for (const Group& g : groups) {
        const bool repeats = std::any_of(kept.begin(), kept.end(), [&](const Group& k) {
            return SameColumns(Members(k), Members(g), k.ordered || g.ordered);
        });
        if (!repeats)
            kept.push_back(g);
    }
    std::vector<SchemaKey> uniques;
    for (const Group& g : kept) {
        // The suppressed name is dropped only here, after the search for repeats, so a later group
        // with the same columns as the suppressed one gives nothing either.
        if (g.key == SUPPRESS_MARK || SameColumns(Members(g), primaryKey, g.ordered))
            continue;
        uniques.push_back(SchemaKey{QString(), Members(g)});
    }
    return uniques;
}

// Foreign keys ---------------------------------------------------------------------------

// "ON DELETE SET NULL ON UPDATE CASCADE": the action of `event` in a free clause text.
QString ActionIn(const QString& clause, const QString& event)
{
    // Case and spacing are free: "on delete set   null" gives "SET NULL" for DELETE. An event that
    // the clause does not mention gives an empty text.
    const QRegularExpression re(
        QStringLiteral("\\bON\\s+%1\\s+(CASCADE|SET\\s+NULL|SET\\s+DEFAULT|RESTRICT|NO\\s+ACTION)").arg(event),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(clause);
    return m.hasMatch() ? m.captured(1).simplified().toUpper() : QString();
}

SchemaForeignKey ForeignKey(const MldTableContent& group, const MldContext& mld, const MldWriteOptions& options)
{
    SchemaForeignKey fk;
    const std::vector<const MldColonne*> columns = KeyOrder(group);
    fk.columns = Names(columns);
    for (const auto& table : mld.lstTables) {
        if (table->contenu.pSource != group.pSource)
            continue;
        fk.refTable = table->strNom;
        const std::vector<const MldColonne*> targetKey = KeyOrder(table->contenu);
        // Columns are paired by source attribute, as a foreign-key column may be named differently
        // from the key it refers to. "?" keeps both lists the same length when no key column
        // matches.
        for (const MldColonne* c : columns) {
            auto it = std::find_if(targetKey.begin(), targetKey.end(),
                                   [&](const MldColonne* k) { return k->pSource == c->pSource; });
            fk.refColumns << (it == targetKey.end() ? QStringLiteral("?") : (*it)->strNom);
        }
        break;
    }
    // The cascade flags win over the free clause, which is read only for an event still without
    // action. With the delete flag set, "ON DELETE SET NULL ON UPDATE CASCADE" gives CASCADE for
    // both.
    if (options.bCascade) {
        if (group.bOnDeleteCascade)
            fk.onDelete = QStringLiteral("CASCADE");
        if (group.bOnUpdateCascade)
            fk.onUpdate = QStringLiteral("CASCADE");
        if (group.bAutreClause) {
            if (fk.onDelete.isEmpty())
                fk.onDelete = ActionIn(group.strAutreClause, QStringLiteral("DELETE"));
            if (fk.onUpdate.isEmpty())
                fk.onUpdate = ActionIn(group.strAutreClause, QStringLiteral("UPDATE"));
        }
    }
    // NO ACTION is what every engine does without a clause.
    for (QString* action : {&fk.onDelete, &fk.onUpdate}) {
        if (*action == QLatin1String("NO ACTION"))
            action->clear();
    }
    return fk;
}

} // namespace

Schema ExpectedSchema(const MldContext& mld, const MldWriteOptions& options, bool comments)
{
    Schema schema;
    for (const auto& source : mld.lstTables) {
        if (!Written(*source))
            continue;
        const MldTableContent& content = source->contenu;
        SchemaTable table;
        table.name = source->strNom;
        if (comments)
            table.comment = CommentOnForm(source->strCommentaire);

        // The columns of a group share one NOT NULL setting and carry no comment, even when
        // comments are asked for.
        auto addColumns = [&](const MldTableContent& group, bool notNull) {
            for (const MldColonne* c : KeyOrder(group))
                table.columns.push_back(SchemaColumn{c->strNom, c->strTypeSQL, notNull, QString()});
        };
        // SQLite's key columns are written NOT NULL, but a key that is one counter of the
        // table's own, its INTEGER PRIMARY KEY.
        const bool sqlite = options.nSgbd == SGBD_SQLITE;
        // The order of the tests matters: the size is checked before front() is used, and the
        // source pointer before its fields are read. A lone counter typed "integer" passes; the
        // same counter next to a key group does not.
        const bool rowNumber = sqlite && content.lstSousTables.empty() && content.lstColonnes.size() == 1
                               && content.lstColonnes.front()->pSource
                               && content.lstColonnes.front()->pSource->nFamille == TYPE_NUMERIQUE
                               && content.lstColonnes.front()->pSource->nGenreNumerique == NUMERIQUE_COMPTEUR
                               && content.lstColonnes.front()->strTypeSQL.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        for (const auto& g : content.lstSousTables)
            addColumns(*g, sqlite);
        for (const auto& c : content.lstColonnes) {
            table.columns.push_back(SchemaColumn{c->strNom, c->strTypeSQL, sqlite && !rowNumber,
                                                 comments ? CommentOnForm(c->strCommentaire) : QString()});
        }
        for (const auto& index : content.lstIndex) {
            table.columns.push_back(SchemaColumn{index->strNom, index->strTypeSQL, index->bNotNull != 0,
                                                 comments ? CommentOnForm(index->strCommentaire) : QString()});
        }
        for (const auto& g : content.lstSousTables2)
            addColumns(*g, g->bNotNull != 0);

        table.primaryKey.columns = Names(KeyOrder(content));
        table.uniques = Uniques(content, table.primaryKey.columns);
        // Only these two lists give foreign keys; lstSousTables3 plays a part in the unique
        // constraints alone. A group without columns is passed over.
        for (const auto* list : {&content.lstSousTables, &content.lstSousTables2}) {
            for (const auto& g : *list) {
                if (!KeyOrder(*g).empty())
                    table.foreignKeys.push_back(ForeignKey(*g, mld, options));
            }
        }
        schema.tables.push_back(std::move(table));
    }
    return schema;
}

} // namespace engines
