#include "mld/sql_key_writer.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <unordered_map>
#include <vector>

#include "tables/mld_context.h"
#include "tables/mld_table.h"
#include "mld/sql_alternate_key_writer.h"
#include "sql_rules/sql_names.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_script_form.h"
#include "mld/sql_table_writer.h"
#include "mld/sql_write_context.h"
#include "mld/sql_xml_output.h"
#include "model/draw_obj.h"
#include "model/un_parametre.h"

// The tables built from each element, in list order, and the groups resolved so far.
// A group keeps its own resolution (read where the group is already at hand), marked with
// the number of the index that made it, so that a group indexed again resolves afresh.
class MldForeignKeys {
public:
    explicit MldForeignKeys(const MldContext& mld)
    {
        m_tables.reserve(mld.lstTables.size());
        for (const auto& table : mld.lstTables)
            m_tables[table->contenu.pSource].push_back(table.get());
    }

    const std::vector<const MldTable*>& TablesOf(const CDrawObj* source) const
    {
        static const std::vector<const MldTable*> none;
        const auto found = m_tables.find(source);
        return found == m_tables.end() ? none : found->second;
    }

    const SqlForeignKeyTarget* Known(const MldTableContent& group) const
    {
        return group.nIndexCible == m_serial ? group.pCible : nullptr;
    }

    const SqlForeignKeyTarget& Keep(MldTableContent& group, SqlForeignKeyTarget target)
    {
        const SqlForeignKeyTarget& kept = m_targets.emplace_back(std::move(target));
        group.pCible = &kept;
        group.nIndexCible = m_serial;
        return kept;
    }

private:
    static quint64 NextSerial()
    {
        static std::atomic<quint64> serial{0};
        return ++serial;
    }

    const quint64 m_serial = NextSerial();
    std::unordered_map<const CDrawObj*, std::vector<const MldTable*>> m_tables;
    std::deque<SqlForeignKeyTarget> m_targets; // stable addresses
};

namespace {

const QString kListSeparator = QStringLiteral(", ");

QString QuotedList(const QStringList& names, const MldWriteOptions& options)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names)
        quoted << options.QuoteName(name);
    return quoted.join(kListSeparator);
}

QStringList ColumnNames(const std::vector<MldColonne*>& columns)
{
    QStringList names;
    names.reserve(qsizetype(columns.size()));
    for (const MldColonne* col : columns)
        names << col->strNom;
    return names;
}

// The referenced column made from `attribute` in a table built from the group's source.
const MldColonne* FindReferenced(const MldTable& table, const CUnParametre* attribute)
{
    if (!attribute)
        return nullptr;
    return table.contenu.FindColonneBySource(attribute);
}

// The constraint name of `kind` for `core`, unquoted, as the naming option composes it;
// empty when constraints are not named.
QString ComposeConstraintName(const MldWriteOptions& options, const QString& kind, const QString& core)
{
    if (options.nNomContrainteCle == CONSTRAINT_NAME_PREFIX)
        return kind + QLatin1Char('_') + core;
    if (options.nNomContrainteCle == CONSTRAINT_NAME_SUFFIX)
        return core + QLatin1Char('_') + kind;
    return QString();
}

// `inlineKey`: the key is already on its counter column's line; only the XML gets it.
void WritePrimaryKey(MldTableContent& content, SqlWriteContext& ctx, const MldWriteOptions& options,
                     const QString& tableName, SqlXmlOutput* xml, bool inlineKey)
{
    QString name;
    const QStringList columns = ColumnNames(content.lstColonnesAplaties);
    if (inlineKey) {
        // The first name the table took, so the one its column line carries.
        const QString composed = ComposeConstraintName(options, QStringLiteral("PK"), tableName);
        if (!composed.isEmpty())
            name = options.QuoteName(composed);
    } else {
        BeginConstraint(ctx);
        name = WriteConstraintName(ctx, options, QStringLiteral("PK"), tableName);
        ctx.AppendText(OutputStyle::Sql,
                       QStringLiteral("PRIMARY KEY(") + QuotedList(columns, options) + QLatin1Char(')'));
        ctx.EnAttente() = 1;
    }
    if (xml) {
        xml->StartElement(QStringLiteral("PK"));
        if (!name.isEmpty())
            xml->WriteTextElement(QStringLiteral("Name"), name);
        xml->WriteTextElement(QStringLiteral("Key"), columns.join(kListSeparator));
        xml->EndElement(QStringLiteral("PK"));
    }
}

void WriteForeignKey(MldTableContent& group, SqlWriteContext& ctx, const MldContext& mld,
                     const MldWriteOptions& options, const QString& tableName, SqlXmlOutput* xml)
{
    const SqlForeignKeyTarget target = ResolveForeignKey(group, mld);
    // A reference that cannot be resolved would give "REFERENCES T()" or a wrong column:
    // the model check reports it as an error and no statement of it is written.
    if (!target.bComplet)
        return;
    // MySQL and MariaDB check a foreign key when its statement runs: one that refers to a
    // key not yet in place (a later table's, or its own table's added in the same
    // statement) goes to a statement of its own after all the others.
    if (ctx.bModeAlter && options.nPositionContrainte == CONSTRAINT_IN_ALTER && options.IsMySqlFamily()
        && !ctx.IsKeyInPlace(target.strTable, tableName))
        ctx.SeparateForeignKeys();
    BeginConstraint(ctx);
    QString core = tableName + QLatin1Char('_') + target.strTable;
    if (!target.strRole.isEmpty())
        core += QLatin1Char('_') + target.strRole;
    const QString name = WriteConstraintName(ctx, options, QStringLiteral("FK"), core);
    const QStringList local = ColumnNames(group.lstColonnesAplaties);
    QString text = QStringLiteral("FOREIGN KEY(") + QuotedList(local, options)
                   + QStringLiteral(") REFERENCES ") + options.QuoteName(target.strTable)
                   + QLatin1Char('(') + QuotedList(target.lstColonnes, options) + QLatin1Char(')');
    QStringList clauses;
    if (options.bCascade) {
        if (group.bOnDeleteCascade)
            clauses << QStringLiteral("ON DELETE CASCADE");
        if (group.bOnUpdateCascade)
            clauses << QStringLiteral("ON UPDATE CASCADE");
        if (group.bAutreClause)
            clauses << group.strAutreClause;
    }
    for (const QString& clause : clauses)
        text += QLatin1Char(' ') + clause;
    ctx.AppendText(OutputStyle::Sql, text);
    if (xml) {
        xml->StartElement(QStringLiteral("FK"));
        if (!name.isEmpty())
            xml->WriteTextElement(QStringLiteral("Name"), name);
        xml->WriteTextElement(QStringLiteral("Key"), local.join(kListSeparator));
        xml->WriteTextElement(QStringLiteral("Reference"), target.strTable + QLatin1Char('(')
                                                               + target.lstColonnes.join(kListSeparator)
                                                               + QLatin1Char(')'));
        for (const QString& clause : clauses)
            xml->WriteTextElement(QStringLiteral("Clause"), clause);
        xml->EndElement(QStringLiteral("FK"));
    }
    ctx.EnAttente() = 1;
}

// The name of the table built from `source`, else the element's own logical title.
QString ReferencedTableName(const MldContext& mld, CDrawObj* source)
{
    if (mld.pClesEtrangeres) {
        const auto& tables = mld.pClesEtrangeres->TablesOf(source);
        if (!tables.empty())
            return tables.front()->strNom;
    } else {
        for (const auto& table : mld.lstTables) {
            if (table->contenu.pSource == source)
                return table->strNom;
        }
    }
    return source ? source->GetLogicalTitle(1) : QString();
}

bool IsAutoIncrement(const MldColonne* col)
{
    return col->strTypeSQL.contains(QLatin1String("AUTO_INCREMENT"), Qt::CaseInsensitive);
}

// MySQL and MariaDB refuse an AUTO_INCREMENT column that is not a key when its table is
// created, so such a table keeps its primary key in CREATE TABLE.
bool HasAutoIncrement(const std::vector<MldColonne*>& columns)
{
    return std::any_of(columns.begin(), columns.end(), IsAutoIncrement);
}

// They also want it first in some index: a counter after other columns of the primary
// key (a relative identifier's own number) gets an index of its own beside the key.
void WriteCounterIndexes(const MldTableContent& content, SqlWriteContext& ctx, const MldWriteOptions& options)
{
    if (!options.IsMySqlFamily())
        return;
    const auto& key = content.lstColonnesAplaties;
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (!IsAutoIncrement(key[i]))
            continue;
        BeginConstraint(ctx);
        ctx.AppendText(OutputStyle::Sql,
                       QStringLiteral("INDEX(") + options.QuoteName(key[i]->strNom) + QLatin1Char(')'));
        ctx.EnAttente() = 1;
    }
}

} // namespace

void BeginConstraint(SqlWriteContext& ctx)
{
    WriteSeparateur(ctx);
    WriteEnteteAlter(ctx);
    ctx.Forme().BeginItem(ctx);
    if (ctx.bModeAlter)
        ctx.AppendText(OutputStyle::Sql, QStringLiteral("ADD "));
}

QString WriteConstraintName(SqlWriteContext& ctx, const MldWriteOptions& options, const QString& kind,
                            const QString& core)
{
    if (ComposeConstraintName(options, kind, core).isEmpty())
        return QString();
    const QString name = ctx.TakeConstraintName(
        core, [&](const QString& c) { return ComposeConstraintName(options, kind, c); });
    const QString quoted = options.QuoteName(name);
    ctx.AppendText(OutputStyle::Sql, QStringLiteral("CONSTRAINT ") + quoted + QLatin1Char(' '));
    return quoted;
}

bool HasInlineCounterKey(MldTableContent& content, const MldWriteOptions& options)
{
    if (options.nSgbd != SGBD_SQLITE || content.lstColonnes.size() != 1)
        return false;
    CollectColonnes(content, content.lstColonnesAplaties, 0);
    if (content.lstColonnesAplaties.size() != 1)
        return false;
    const MldColonne* col = content.lstColonnesAplaties.front();
    const CUnParametre* source = col->pSource;
    // Only a column declared exactly INTEGER can carry the key and its AUTOINCREMENT.
    return col == content.lstColonnes.front().get() && source && source->nFamille == TYPE_NUMERIQUE
           && source->nGenreNumerique == NUMERIQUE_COMPTEUR
           && col->strTypeSQL.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
}

QString InlineCounterKey(SqlWriteContext& ctx, const MldWriteOptions& options, const QString& tableName)
{
    QString text;
    if (!ComposeConstraintName(options, QStringLiteral("PK"), tableName).isEmpty()) {
        const QString name = ctx.TakeConstraintName(
            tableName, [&](const QString& c) { return ComposeConstraintName(options, QStringLiteral("PK"), c); });
        text = QStringLiteral("CONSTRAINT ") + options.QuoteName(name) + QLatin1Char(' ');
    }
    return text + QStringLiteral("PRIMARY KEY AUTOINCREMENT");
}

namespace {

// Resolves a flattened group against `tables`, the tables built from its source element.
template <typename Tables>
SqlForeignKeyTarget ResolveAgainst(const MldTableContent& group, const Tables& tables)
{
    SqlForeignKeyTarget target;
    target.bComplet = !group.lstColonnesAplaties.empty() && group.pSource != nullptr;
    for (const MldColonne* col : group.lstColonnesAplaties) {
        const MldColonne* found = nullptr;
        if (group.pSource) {
            for (const auto& table : tables) {
                if (table->contenu.pSource != group.pSource)
                    continue;
                found = FindReferenced(*table, col->pSource);
                if (found) {
                    target.strTable = table->strNom;
                    break;
                }
            }
        }
        if (!found) {
            target.bComplet = false;
            target.lstColonnes << QString();
            continue;
        }
        target.lstColonnes << found->strNom;
        if (target.strRole.isEmpty())
            target.strRole = col->strNomContrainte;
    }
    return target;
}

} // namespace

SqlForeignKeyTarget ResolveForeignKey(MldTableContent& group, const MldContext& mld)
{
    CollectColonnes(group, group.lstColonnesAplaties, 0);
    if (!mld.pClesEtrangeres)
        return ResolveAgainst(group, mld.lstTables);
    MldForeignKeys& index = *mld.pClesEtrangeres;
    if (const SqlForeignKeyTarget* known = index.Known(group))
        return *known;
    return index.Keep(group, ResolveAgainst(group, index.TablesOf(group.pSource)));
}

void IndexForeignKeys(MldContext& mld)
{
    mld.pClesEtrangeres = std::make_shared<MldForeignKeys>(mld);
}

QStringList MissingForeignKeyReferences(MldTable& table, const MldContext& mld)
{
    QStringList missing;
    for (auto* groups : {&table.contenu.lstSousTables, &table.contenu.lstSousTables2}) {
        for (const auto& group : *groups) {
            CollectColonnes(*group, group->lstColonnesAplaties, 0);
            // A group without columns gives no foreign key at all.
            if (group->lstColonnesAplaties.empty() || ResolveForeignKey(*group, mld).bComplet)
                continue;
            const QString name = ReferencedTableName(mld, group->pSource);
            if (!missing.contains(name))
                missing << name;
        }
    }
    return missing;
}

void WriteKeysPass(MldTableContent& content, SqlWriteContext& ctx, const MldContext& mld,
                   const MldWriteOptions& options, bool premiereListe, const QString& tableName,
                   SqlXmlOutput* xml)
{
    if (premiereListe) {
        CollectColonnes(content, content.lstColonnesAplaties, 0);
        if (!content.lstColonnesAplaties.empty()) {
            if (options.nPositionContrainte == CONSTRAINT_IN_ALTER && !HasAutoIncrement(content.lstColonnesAplaties))
                ctx.SetAlter();
            else
                ctx.SetCreate();
            const bool inlineKey = HasInlineCounterKey(content, options);
            WritePrimaryKey(content, ctx, options, tableName, xml, inlineKey);
            ctx.lstTablesCle.insert(tableName);
            ctx.bCleDansAlter = inlineKey ? 0 : ctx.bModeAlter;
            WriteCounterIndexes(content, ctx, options);
            WriteCleAlternative(content, ctx, mld, options, tableName, xml);
            ctx.SetCreate();
        }
    }
    if (options.nPositionContrainte == CONSTRAINT_IN_ALTER || options.nPositionContrainte == CONSTRAINT_FK_IN_ALTER)
        ctx.SetAlter();
    else
        ctx.SetCreate();
    auto& groups = premiereListe ? content.lstSousTables : content.lstSousTables2;
    for (const auto& group : groups) {
        CollectColonnes(*group, group->lstColonnesAplaties, 0);
        if (group->lstColonnesAplaties.empty())
            continue;
        WriteForeignKey(*group, ctx, mld, options, tableName, xml);
    }
    ctx.SetCreate();
}
