/*
 * Turns the group texts of a table's columns into UNIQUE constraints. Each text is split into
 * group names and places, and the column joins the matching groups; repeated groups and those
 * equal to the primary key are then dropped, and the rest are written to the script and, if asked
 * for, to the XML. The groups are gathered afresh for each writing, but the flattened column lists
 * they are read from stay in the table's content.
 */
#include "mld/sql_alternate_key_writer.h"

#include <algorithm>

#include "common/constants.h"
#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "tables/mld_table_content.h"
#include "mld/sql_key_writer.h"
#include "sql_rules/sql_names.h"
#include "mld/sql_table_writer.h"
#include "mld/sql_write_context.h"
#include "mld/sql_xml_output.h"

namespace {

// Splits one piece of a group text into the group name and the column's place: the
// bracketed numbers are removed, the last one read is the place.
QString ParsePiece(QString piece, int& place)
{
    place = 0;
    // Most pieces are a plain group name: nothing to trim, no place, no double blank.
    if (!piece.isEmpty() && piece.front() != QLatin1Char(' ') && piece.back() != QLatin1Char(' ')
        && !piece.contains(QLatin1Char('(')) && !piece.contains(QLatin1String("  ")))
        return MakeSqlName(piece, NAMING_STANDARD, 0, 1, QString());
    // "client (2)" leaves the loop below as "client " with place 2, and the second trim gives
    // "client". Brackets that are missing or reversed end the loop and stay in the name.
    piece = TrimSpaces(piece).replace(QStringLiteral("  "), QStringLiteral(" "));
    for (;;) {
        const qsizetype open = piece.indexOf(QLatin1Char('('));
        const qsizetype close = piece.indexOf(QLatin1Char(')'));
        if (open < 0 || close < 0 || open > close)
            break;
        place = TextToInt(piece.mid(open + 1, close - open - 1));
        piece.remove(open, close - open + 1);
    }
    // "grp (2)" names the same group as "grp(1)".
    piece = TrimSpaces(piece);
    // A piece such as "(2)" holds a place but no name; the empty result tells the caller to skip
    // it.
    if (piece.isEmpty())
        return QString();
    return MakeSqlName(piece, NAMING_STANDARD, 0, 1, QString());
}

// Inserts after the members whose place is lower or equal, so equal places keep their order of
// arrival: with places 1 and 2 present, another 1 goes between them. Members without a place (0)
// come before the numbered ones.
void AddMember(GroupeCleAlt& group, const QString& columnName, int place)
{
    auto it = group.lstMembres.begin();
    while (it != group.lstMembres.end() && it->nPlace <= place)
        ++it;
    group.lstMembres.insert(it, MembreCleAlt{columnName, place});
    if (place > 0)
        group.bOrdonne = 1;
}

// Two member lists hold the same columns: in any order when neither is ordered, else
// place by place. Names are compared exactly.
template <typename NamesA, typename NamesB>
bool SameMembers(const NamesA& a, const NamesB& b, bool ordered)
{
    if (a.size() != b.size())
        return false;
    if (ordered) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    // Counts equal pairs. With distinct names in each list, a name matches at most once, so (A, B)
    // against (B, A) counts 2, the size, while (A, B) against (A, C) counts 1.
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (a[i] == b[j])
                ++pairs;
        }
    }
    return pairs == a.size();
}

// The two names are equal once lowered by ToLowerCase's rule (unit by unit).
bool SameLowered(const QString& a, const QString& b)
{
    // The lowering maps one unit to one unit, so names of different lengths cannot be equal.
    if (a.size() != b.size())
        return false;
    const auto lower = [](char16_t c) -> char16_t {
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDD))
            return char16_t(c + 0x20);
        return c == 0x178 ? char16_t(0xFF) : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y && lower(x) != lower(y))
            return false;
    }
    return true;
}

// The names of a group's members, read in place.
class MemberNames {
public:
    explicit MemberNames(const GroupeCleAlt& group) : m_members(group.lstMembres) {}
    std::size_t size() const { return m_members.size(); }
    const QString& operator[](std::size_t i) const { return m_members[i].strNom; }

private:
    // Refers to the group's own list: the group must neither move nor be destroyed while this view
    // is in use.
    const std::vector<MembreCleAlt>& m_members;
};

// Adds a column at `place` to the group called `name`, made when it is the first.
void AddToGroup(std::vector<GroupeCleAlt>& groups, const QString& name, const QString& columnName, int place)
{
    // "Client" and "client" are one group, which keeps the spelling of the column that came first.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const GroupeCleAlt& g) { return SameLowered(g.strNom, name); });
    if (it == groups.end()) {
        groups.push_back(GroupeCleAlt{name, 0, {}});
        // push_back may have moved the elements, so the iterator is taken again.
        it = groups.end() - 1;
    }
    AddMember(*it, columnName, place);
}

void AddColumns(std::vector<GroupeCleAlt>& groups, const std::vector<MldColonne*>& columns, int& counter)
{
    for (const MldColonne* col : columns)
        AddGroupesCleAlt(groups, col->strGroupesCleAlt, col->strNom, &counter);
}

} // namespace

// `placeholderCounter` must not be null when the text is blank. An empty text counts as blank too,
// since all_of is true on an empty range.
void AddGroupesCleAlt(std::vector<GroupeCleAlt>& groups, const QString& groupText, const QString& columnName,
                      int* placeholderCounter)
{
    // Most columns name no group: each is then a group of its own, under a placeholder name
    // that the naming rules leave as it stands.
    if (std::all_of(groupText.cbegin(), groupText.cend(), [](QChar c) { return c.isSpace(); })) {
        // The counter runs over the whole table, so two columns without a group get different
        // placeholder names and are not merged into one key.
        int& counter = *placeholderCounter;
        AddToGroup(groups, DUMMY_NAME_PREFIX + QStringLiteral("rub") + IntToText(counter), columnName, 0);
        ++counter;
        return;
    }
    // The closing bar lets the loop treat the last piece like the others: "client(2)|suppz" is
    // read as "client(2)" and "suppz".
    QString text = groupText;
    if (!text.endsWith(QLatin1Char('|')))
        text += QLatin1Char('|');
    qsizetype start = 0;
    for (qsizetype bar = text.indexOf(QLatin1Char('|')); bar >= 0; bar = text.indexOf(QLatin1Char('|'), start)) {
        int place = 0;
        const QString name = ParsePiece(text.mid(start, bar - start), place);
        // Moved on before the empty-piece test, otherwise `continue` would find the same bar again
        // without end.
        start = bar + 1;
        // An empty piece ("|suppz") names no group: it must not make the column unique.
        if (name.isEmpty())
            continue;
        AddToGroup(groups, name, columnName, place);
    }
}

std::vector<GroupeCleAlt> GatherGroupesCleAlt(MldTableContent& content)
{
    std::vector<GroupeCleAlt> groups;
    int counter = 0;
    CollectColonnes(content, content.lstColonnesAplaties, 0);
    AddColumns(groups, content.lstColonnesAplaties, counter);
    // The list is kept in `content`, so it is filled only when empty and a later gathering reuses
    // it.
    if (content.lstCleAlt1.empty()) {
        for (const auto& group : content.lstSousTables2)
            CollectColonnes(*group, content.lstCleAlt1, 1);
    }
    AddColumns(groups, content.lstCleAlt1, counter);
    if (content.lstCleAlt2.empty()) {
        for (const auto& group : content.lstSousTables3)
            CollectColonnes(*group, content.lstCleAlt2, 1);
    }
    AddColumns(groups, content.lstCleAlt2, counter);
    for (const auto& index : content.lstIndex) {
        // A UNIQUE column without group text still gets a placeholder group of its own. One that
        // is only bFictif needs a group text, or it would become unique by itself.
        if (index->bUnique || (index->bFictif && !index->strGroupesCleAlt.isEmpty()))
            AddGroupesCleAlt(groups, index->strGroupesCleAlt, index->strNom, &counter);
    }
    if (groups.empty())
        return groups;

    // The earlier of two equal groups stays, with its name. One ordered group is enough to compare
    // place by place: A(1), B(2) repeats an unordered A, B but not B(1), A(2). Erasing at j, after
    // i, leaves the list that `first` refers to where it is.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const MemberNames first(groups[i]);
        for (std::size_t j = i + 1; j < groups.size();) {
            const bool ordered = groups[i].bOrdonne || groups[j].bOrdonne;
            if (SameMembers(first, MemberNames(groups[j]), ordered))
                groups.erase(groups.begin() + std::ptrdiff_t(j));
            else
                ++j;
        }
    }
    std::vector<QString> key;
    for (const MldColonne* col : content.lstColonnesAplaties)
        key.push_back(col->strNom);
    // An unordered group matches the key's columns in any order; an ordered one is dropped only if
    // it follows the key's order, so B(1), A(2) stays beside a key (A, B).
    std::erase_if(groups, [&](const GroupeCleAlt& g) {
        return g.lstMembres.size() == key.size() && SameMembers(MemberNames(g), key, g.bOrdonne != 0);
    });
    return groups;
}

// WriteKeysPass calls this after the primary key and before it sets the context back to CREATE,
// which is what gives both the same placement. A table without key columns does not get here.
void WriteCleAlternative(MldTableContent& content, SqlWriteContext& ctx, const MldContext& mld,
                         const MldWriteOptions& options, const QString& tableName, SqlXmlOutput* xml)
{
    // Counts only the placeholder groups that are written, so dropped ones leave no gap in the
    // numbers.
    int running = 0;
    for (const GroupeCleAlt& group : GatherGroupesCleAlt(content)) {
        if (group.strNom == SUPPRESS_MARK)
            continue;
        QString suffix = group.strNom;
        if (group.strNom.startsWith(DUMMY_NAME_PREFIX))
            suffix = IntToText(running++);
        // The first placeholder group takes the bare table name and the next ones a number:
        // COMMANDE, then COMMANDE_1. A group named "client" gives COMMANDE_client.
        if (suffix == QLatin1String("0"))
            suffix.clear();
        if (!suffix.isEmpty())
            suffix.prepend(QLatin1Char('_'));

        BeginConstraint(ctx);
        // Must follow BeginConstraint, which writes the ALTER heading and "ADD ", and precede the
        // UNIQUE text. The result is empty when constraints are not named, and the XML then has no
        // Name element.
        const QString name = WriteConstraintName(ctx, options, QStringLiteral("AK"), tableName + suffix);
        QStringList members;
        for (const MembreCleAlt& m : group.lstMembres)
            members << options.QuoteName(m.strNom);
        const QString key = members.join(QStringLiteral(", "));
        ctx.AppendText(OutputStyle::Sql, QStringLiteral("UNIQUE(") + key + QLatin1Char(')'));
        ctx.EnAttente() = 1;
        if (xml) {
            xml->StartElement(QStringLiteral("AK"));
            if (!name.isEmpty())
                xml->WriteTextElement(QStringLiteral("Name"), name);
            xml->WriteTextElement(QStringLiteral("Key"), key);
            xml->EndElement(QStringLiteral("AK"));
        }
    }
}
