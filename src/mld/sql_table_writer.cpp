/*
 * Writes the items of a CREATE TABLE body: the column definitions here, the constraints through
 * WriteKeysPass. Each item goes to the context's current output and is left pending, so its
 * separator appears only when another item starts. CollectColonnes first puts the columns of a key
 * group in key order and leaves them in the group's own list. With an XML output, each column
 * written to the script also gives a Column element.
 */
#include "mld/sql_table_writer.h"

#include "common/text_helpers.h"
#include "tables/mld_context.h"
#include "tables/mld_table_content.h"
#include "mld/sql_key_writer.h"
#include "sql_rules/sql_names.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_script_form.h"
#include "mld/sql_write_context.h"
#include "mld/sql_xml_output.h"

namespace {

// Carries its own leading blank, so it is appended straight after a type; the XML properties trim
// it.
const QString kNotNull = QStringLiteral(" NOT NULL");

// "name type[ NOT NULL][ complement]": the definition of one column.
QString ColumnDefinition(const MldWriteOptions& options, const QString& name, const QString& typeSql,
                         bool notNull, const QString& complement)
{
    // Made in one piece: a script has one per column.
    const QString quoted = options.QuoteName(name);
    QString text;
    // The 2 covers the blank after the name and the one before the complement; NOT NULL brings its
    // own.
    text.reserve(quoted.size() + typeSql.size() + kNotNull.size() + complement.size() + 2);
    text += quoted;
    text += QLatin1Char(' ');
    text += typeSql;
    if (notNull)
        text += kNotNull;
    if (!complement.isEmpty()) {
        text += QLatin1Char(' ');
        text += complement;
    }
    return text;
}

// Starts an item of the current statement: the previous one is closed first.
void BeginColumn(SqlWriteContext& ctx)
{
    // The separator must come before BeginItem: the VBA form records the output's length there as
    // the item's start, so the comma has to be out already to stay in the previous item's literal.
    WriteSeparateur(ctx);
    ctx.Forme().BeginItem(ctx);
}

// Does nothing without an XML output. Empty properties and comments give no element, and a comment
// of three lines gives three Comment elements.
void WriteXmlColumn(SqlXmlOutput* xml, const QString& name, const QString& type, const QString& property,
                    const QString& comment)
{
    if (!xml)
        return;
    xml->StartElement(QStringLiteral("Column"));
    xml->WriteTextElement(QStringLiteral("Name"), name);
    xml->WriteTextElement(QStringLiteral("Type"), type);
    if (!property.isEmpty())
        xml->WriteTextElement(QStringLiteral("Property"), property);
    if (!comment.isEmpty()) {
        for (const QString& line : SplitLines(comment))
            xml->WriteTextElement(QStringLiteral("Comment"), line);
    }
    xml->EndElement(QStringLiteral("Column"));
}

// The columns of the borrowed key groups or of the foreign-key groups, then, for the key
// part, the table's own key columns.
void WriteColumnsPass(MldTableContent& content, SqlWriteContext& ctx, const MldWriteOptions& options,
                      bool premiereListe, const QString& tableName, SqlXmlOutput* xml)
{
    auto& groups = premiereListe ? content.lstSousTables : content.lstSousTables2;
    // The primary key makes its columns mandatory, except in SQLite, whose keys accept NULL
    // unless NOT NULL is written (its INTEGER PRIMARY KEY, the row's number, excepted).
    const bool keyNotNull = premiereListe && options.nSgbd == SGBD_SQLITE;
    for (const auto& group : groups) {
        // Level 0 fills the group's list on the first pass and leaves it alone on later ones, so
        // columns are not doubled.
        CollectColonnes(*group, group->lstColonnesAplaties, 0);
        // The flag belongs to the group, so the columns of a composite foreign key are all
        // mandatory or all nullable together.
        const bool notNull = keyNotNull || (!premiereListe && group->bNotNull != 0);
        for (MldColonne* col : group->lstColonnesAplaties) {
            BeginColumn(ctx);
            ctx.AppendText(OutputStyle::Sql,
                           ColumnDefinition(options, col->strNom, col->strTypeSQL, notNull, col->strComplement));
            ctx.EnAttente() = 1;
            if (!xml)
                continue;
            // For a mandatory column with complement "DEFAULT 0" this builds " NOT NULL DEFAULT
            // 0"; the trim below drops the first blank.
            QString property = notNull ? kNotNull : QString();
            if (!col->strComplement.isEmpty())
                property += QLatin1Char(' ') + col->strComplement;
            WriteXmlColumn(xml, col->strNom, col->strType, property.trimmed(), QString());
        }
    }
    ctx.SetCreate();
    if (!premiereListe)
        return;
    // When the key is declared on the column's own line, the type is followed by that clause and
    // NOT NULL is left out, even for SQLite.
    const bool inlineKey = HasInlineCounterKey(content, options);
    const bool ownNotNull = keyNotNull && !inlineKey;
    for (const auto& col : content.lstColonnes) {
        BeginColumn(ctx);
        QString typeSql = col->strTypeSQL;
        if (inlineKey)
            typeSql += QLatin1Char(' ') + InlineCounterKey(ctx, options, tableName);
        ctx.AppendText(OutputStyle::Sql,
                       ColumnDefinition(options, col->strNom, typeSql, ownNotNull, col->strComplement));
        // The comment is stored, not written: it waits with the pending item until the form writes
        // the separator.
        if (ctx.bCommentairesEnLigne)
            ctx.Commentaire() = SqlCommentText(col->strCommentaire, options);
        ctx.EnAttente() = 1;
        if (!xml)
            continue;
        // The XML says NOT NULL wherever the script does.
        QString property = col->strComplement.isEmpty() ? QString() : QLatin1Char(' ') + col->strComplement;
        if (ownNotNull)
            property = (kNotNull + property).trimmed();
        WriteXmlColumn(xml, col->strNom, col->strType, property, col->strCommentaire);
    }
}

} // namespace

// Does nothing before the first item. With columns a, b and c, starting b closes a and starting c
// closes b, while c stays pending for the next pass or the end of the statement.
void WriteSeparateur(SqlWriteContext& ctx)
{
    if (ctx.EnAttente())
        ctx.Forme().WriteSeparator(ctx);
    ctx.EnAttente() = 0;
}

// A non-empty strNomTable means the header is still due. Clearing it afterwards keeps a second
// constraint of the table from opening another ALTER TABLE, and tells SeparateForeignKeys that a
// statement is open.
void WriteEnteteAlter(SqlWriteContext& ctx)
{
    if (!ctx.bModeAlter || ctx.strNomTable.isEmpty())
        return;
    ctx.Forme().WriteAlterHead(ctx, ctx.strNomTable);
    ctx.strNomTable.clear();
}

void CollectColonnes(MldTableContent& content, std::vector<MldColonne*>& list, int level)
{
    // Only the outermost call may stop on a filled list; nested calls append to the list their
    // caller has begun.
    if (level == 0 && !list.empty())
        return;
    struct Entry {
        int key;
        MldTableContent* group;
        MldColonne* column;
    };
    std::vector<Entry> merge;
    merge.reserve(content.lstSousTables.size() + content.lstColonnes.size());
    // Groups enter first, in list order and without sorting; the scan below relies on their order
    // numbers already ascending.
    for (const auto& group : content.lstSousTables)
        merge.push_back({group->nOrdre, group.get(), nullptr});
    for (const auto& col : content.lstColonnes) {
        const Entry entry{col->nOrdre, nullptr, col.get()};
        if (col->bFictif || merge.empty()) {
            merge.push_back(entry);
            continue;
        }
        auto it = merge.begin();
        // Equal numbers are passed over, so a column lands after a group of the same order. With
        // groups 1 and 3, column 2 goes between them and column 3 after both.
        while (it != merge.end() && it->key <= col->nOrdre)
            ++it;
        merge.insert(it, entry);
    }
    // A group expands in place, so its columns stay together at the group's position in the key.
    for (const Entry& entry : merge) {
        if (entry.group)
            CollectColonnes(*entry.group, list, level + 1);
        else
            list.push_back(entry.column);
    }
}

void WriteCreateTable(MldTableContent& content, SqlWriteContext& ctx, const MldContext& mld,
                      const MldWriteOptions& options, int premiereListe, int colonnes,
                      const QString& tableName, SqlXmlOutput* xml)
{
    if (colonnes)
        WriteColumnsPass(content, ctx, options, premiereListe != 0, tableName, xml);
    else
        WriteKeysPass(content, ctx, mld, options, premiereListe != 0, tableName, xml);
}

void WriteXmlColonnes(MldTableContent& content, SqlWriteContext& ctx, const MldWriteOptions& options,
                      SqlXmlOutput* xml)
{
    // The last key column is closed before the comment is cleared, since until then the stored
    // text belongs to that item.
    WriteSeparateur(ctx);
    if (ctx.bCommentairesEnLigne)
        ctx.Commentaire().clear();
    for (const auto& index : content.lstIndex) {
        BeginColumn(ctx);
        ctx.AppendText(OutputStyle::Sql, ColumnDefinition(options, index->strNom, index->strTypeSQL,
                                                        index->bNotNull != 0, index->strComplement));
        if (ctx.bCommentairesEnLigne)
            ctx.Commentaire() = SqlCommentText(index->strCommentaire, options);
        ctx.EnAttente() = 1;
        if (!xml)
            continue;
        QString property;
        if (index->bNotNull)
            property += kNotNull;
        // UNIQUE appears in the XML property only; the script line above leaves it out.
        if (index->bUnique)
            property += QStringLiteral(" UNIQUE");
        if (!index->strComplement.isEmpty())
            property += QLatin1Char(' ') + index->strComplement;
        WriteXmlColumn(xml, index->strNom, index->strType, property.trimmed(), index->strCommentaire);
    }
}
