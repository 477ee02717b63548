/*
 * Builds the SQL script of a logical model: opening texts, the statements of its tables, closing
 * texts, then the ALTER TABLE statements gathered meanwhile. WriteSqlScript settles once whether
 * the model has errors, then drives a SqlScriptStream through Begin, Table and End; with errors it
 * goes straight to End for the message. The stream hands each table to TableScriptWriter, which
 * writes the head, runs the column and key passes and closes with the tail. They share one
 * SqlWriteContext with separate CREATE and ALTER texts, so SetCreate is called wherever an earlier
 * step may have switched to the other.
 */
#include "mld/sql_script_writer.h"

#include <algorithm>

#include "common/text_helpers.h"
#include "tables/mld_context.h"
#include "tables/mld_table.h"
#include "mld/sql_key_writer.h"
#include "sql_rules/sql_names.h"
#include "mld/sql_script_form.h"
#include "mld/sql_table_writer.h"
#include "mld/sql_write_context.h"
#include "mld/sql_xml_output.h"

namespace {

// A complement of nothing but spaces or line feeds counts as absent, so it leaves no blank lines
// in the script.
bool HasText(const QString& complement)
{
    return !complement.trimmed().isEmpty();
}

// A text of the user's (complement, comment) on its own lines of the script.
void AppendLines(SqlWriteContext& ctx, const QString& text)
{
    ctx.AppendText(OutputStyle::Sql, ToLfLineEnds(text));
    ctx.AppendNewline();
}

// The notes of rules, constraints and inheritance nodes; true when something was written.
bool WriteNotes(SqlWriteContext& ctx, const std::vector<std::unique_ptr<MldNote>>& notes,
                const MldWriteOptions& options)
{
    bool wrote = false;
    for (const auto& note : notes) {
        if (!note->strCommentaire.isEmpty()) {
            ctx.AppendNewline();
            ctx.AppendText(OutputStyle::Sql,
                           ctx.Forme().CommentText(SqlCommentText(ToLfLineEnds(note->strCommentaire), options)));
            wrote = true;
        }
        // The first line is empty: it closes the comment block.
        for (const QString& line : note->lstLignes) {
            AppendLines(ctx, line);
            wrote = true;
        }
    }
    // Begin relies on this answer to add its blank line only after notes that were really written.
    return wrote;
}

// A comment as an SQL string literal: on one line, quotes doubled.
QString CommentLiteral(QString text)
{
    // A CR LF pair becomes one space, since the CR is replaced and the LF dropped. With the quotes
    // doubled, "l'id" on one line and "client" on the next give 'l''id client'.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

void WriteCommentOn(SqlWriteContext& ctx, const MldTable& table, const QString& quotedTable,
                    const MldWriteOptions& options)
{
    if (!table.strCommentaire.isEmpty()) {
        ctx.AppendText(OutputStyle::Sql, QStringLiteral("COMMENT ON TABLE ") + quotedTable + QStringLiteral(" IS ")
                                           + CommentLiteral(table.strCommentaire) + QLatin1Char(';'));
        ctx.AppendNewline();
    }
    auto column = [&](const QString& name, const QString& comment) {
        if (comment.isEmpty())
            return;
        ctx.AppendText(OutputStyle::Sql, QStringLiteral("COMMENT ON COLUMN ") + quotedTable + QLatin1Char('.')
                                           + options.QuoteName(name) + QStringLiteral(" IS ")
                                           + CommentLiteral(comment) + QLatin1Char(';'));
        ctx.AppendNewline();
    };
    for (const auto& col : table.contenu.lstColonnes)
        column(col->strNom, col->strCommentaire);
    // The entries of lstIndex are commented as columns too, with the same COMMENT ON COLUMN
    // statement.
    for (const auto& index : table.contenu.lstIndex)
        column(index->strNom, index->strCommentaire);
}

// A table whose own columns carry an error or a warning gets no statement. The marks of
// all its columns count, whatever their order.
bool IsFaulty(const MldTable& table)
{
    for (const auto& col : table.contenu.lstColonnes) {
        // Marks on external columns are passed over; a warning on one of the table's own columns
        // is enough to drop its statement.
        if (!col->bExterne && (col->bErreur || col->bAvertissement))
            return true;
    }
    return false;
}

// A count of -1 means not taken yet, so counts already filled in are kept. Groups without columns
// are left out: with three groups of which one is empty, nNbSousTables2 becomes 2, and with only
// empty ones it becomes 0 and Write skips both group passes.
void FillCounts(MldTableContent& content)
{
    if (content.nNbColonnes == -1)
        content.CountColonnes();
    if (content.nNbSousTables2 == -1) {
        int groups = 0;
        for (const auto& group : content.lstSousTables2) {
            if (group->CountColonnes() > 0)
                ++groups;
        }
        content.nNbSousTables2 = groups;
    }
}

} // namespace

// The statements of one table after another.
class TableScriptWriter {
public:
    TableScriptWriter(SqlWriteContext& ctx, MldContext& mld, const MldWriteOptions& options,
                      const SqlScriptSettings& settings, SqlXmlOutput* xml)
        : m_ctx(ctx), m_mld(mld), m_options(options), m_settings(settings), m_xml(xml)
    {
    }

    void Write(MldTable& table)
    {
        MldTableContent& content = table.contenu;
        FillCounts(content);
        const QString quoted = m_options.QuoteName(table.strNom);
        m_ctx.BeginTable(quoted, m_settings.nModeCommentaire);
        if (IsFaulty(table)) {
            // Access's procedure runs the after-table complement on lines of its own, so a
            // table without statement keeps it.
            const QString after = m_settings.complements.Text(ComplementsScript::ApresTable);
            if (!m_ctx.Forme().ComplementInsideStatement() && HasText(after))
                AppendLines(m_ctx, ReplaceNomTable(after, table.strNom));
            return;
        }

        WriteHead(table, quoted);
        // The columns and constraints are written by up to four passes, told apart by the two
        // flags. Those with a first flag of 0 run only when some group has columns. Each later
        // pass starts with SetCreate, because a constraint may have moved the output to the ALTER
        // text.
        WriteCreateTable(content, m_ctx, m_mld, m_options, 1, 1, table.strNom, m_xml);
        if (!content.lstIndex.empty()) {
            m_ctx.SetCreate();
            WriteXmlColonnes(content, m_ctx, m_options, m_xml);
        }
        if (content.nNbSousTables2 > 0) {
            m_ctx.SetCreate();
            WriteCreateTable(content, m_ctx, m_mld, m_options, 0, 1, table.strNom, m_xml);
        }
        if (content.nNbColonnes > 0) {
            m_ctx.SetCreate();
            WriteCreateTable(content, m_ctx, m_mld, m_options, 1, 0, table.strNom, m_xml);
        }
        if (content.nNbSousTables2 > 0) {
            m_ctx.SetCreate();
            WriteCreateTable(content, m_ctx, m_mld, m_options, 0, 0, table.strNom, m_xml);
        }
        WriteTail(table);

        m_ctx.AppendNewline();
        const QString after = m_settings.complements.Text(ComplementsScript::ApresTable);
        // WriteTail tests the same hook the other way round, so the complement is written once:
        // inside the statement there, or on its own lines here.
        if (!m_ctx.Forme().ComplementInsideStatement() && HasText(after))
            AppendLines(m_ctx, ReplaceNomTable(after, table.strNom));
        // COMMENT ON names an existing table, so these statements must follow the closed CREATE
        // TABLE.
        if (m_settings.nModeCommentaire == SQL_COMMENT_ON)
            WriteCommentOn(m_ctx, table, quoted, m_options);
    }

private:
    void WriteHead(const MldTable& table, const QString& quoted)
    {
        // Only tables that get a statement reach this counter, so the blank line separates written
        // tables and the first has none before it.
        if (++m_statements > 1)
            m_ctx.AppendNewline();
        const bool inlineComments = m_settings.nModeCommentaire == SQL_COMMENT_BLOCK
                                    || m_settings.nModeCommentaire == SQL_COMMENT_LINE;
        if (inlineComments && !table.strCommentaire.isEmpty()) {
            // Line ends are brought to LF before the text is turned into an SQL comment, then the
            // script's form gets the last word on how the block stands between statements.
            const QString comment = SqlCommentText(ToLfLineEnds(table.strCommentaire), m_options);
            AppendLines(m_ctx, m_ctx.Forme().CommentText(comment));
        }
        const QString before = m_settings.complements.Text(ComplementsScript::AvantTable);
        if (HasText(before))
            AppendLines(m_ctx, ReplaceNomTable(before, table.strNom));
        m_ctx.Forme().WriteCreateHead(m_ctx, quoted);
        if (m_xml) {
            m_xml->StartElement(QStringLiteral("Table"));
            m_xml->WriteTextElement(QStringLiteral("Name"), table.strNom);
            if (!table.strCommentaire.isEmpty()) {
                for (const QString& line : SplitLines(table.strCommentaire))
                    m_xml->WriteTextElement(QStringLiteral("Comment"), line);
            }
        }
    }

    void WriteTail(const MldTable& table)
    {
        // The last key pass may have left the output on the ALTER text, while the closing
        // parenthesis belongs to the CREATE text.
        m_ctx.SetCreate();
        QString complement;
        const QString after = m_settings.complements.Text(ComplementsScript::ApresTable);
        // The line feeds on both sides put ")", the complement and ";" on separate lines.
        if (m_ctx.Forme().ComplementInsideStatement() && HasText(after))
            complement = QLatin1Char('\n') + ToLfLineEnds(ReplaceNomTable(after, table.strNom)) + QLatin1Char('\n');
        m_ctx.Forme().WriteCreateTail(m_ctx, complement);
        // The keys writer emptied the name when it opened the table's ALTER TABLE statement.
        if (m_ctx.strNomTable.isEmpty()) {
            // The ALTER TABLE statement is closed in its own text, which End appends after all
            // tables; the output then returns to the CREATE text for what follows.
            m_ctx.SetAlter();
            m_ctx.Forme().WriteAlterTail(m_ctx);
            m_ctx.SetCreate();
        }
        if (m_xml)
            m_xml->EndElement(QStringLiteral("Table"));
    }

    SqlWriteContext& m_ctx;
    MldContext& m_mld;
    const MldWriteOptions& m_options;
    const SqlScriptSettings& m_settings;
    SqlXmlOutput* m_xml;
    int m_statements = 0;
};

QString SqlScriptErrorMessage()
{
    return QStringLiteral("Impossible de générer le script SQL : \nvoir les erreurs dans le MLD textuel");
}

// Goes from cheap to costly: counted errors settle it at once, references already verified spare
// the scan, and otherwise the tables are searched up to the first one with a missing reference. A
// column warning that is not counted in nErreurs does not stop the script; IsFaulty then leaves
// out that table alone.
bool MldHasErrors(MldContext& mld, const SqlScriptSettings& settings)
{
    if (settings.nErreurs != 0)
        return true;
    if (settings.bReferencesVerifiees)
        return false;
    // A foreign key whose referenced column cannot be found makes the model faulty even
    // when the checks did not count it.
    return std::any_of(mld.lstTables.begin(), mld.lstTables.end(), [&](const auto& table) {
        return !table->bExterne && !MissingForeignKeyReferences(*table, mld).isEmpty();
    });
}

// The table writer keeps references to these arguments, so they must outlive the stream.
SqlScriptStream::SqlScriptStream(SqlWriteContext& ctx, MldContext& mld, const MldWriteOptions& options,
                                 const SqlScriptSettings& settings, SqlXmlOutput* xml)
    : m_ctx(ctx), m_mld(mld), m_options(options), m_settings(settings),
      m_tables(std::make_unique<TableScriptWriter>(ctx, mld, options, settings, xml))
{
}

// Defined here because destroying the unique_ptr needs the complete TableScriptWriter, which only
// this file knows.
SqlScriptStream::~SqlScriptStream() = default;

void SqlScriptStream::Begin()
{
    m_ctx.SetCreate();
    m_ctx.Forme().WriteScriptHead(m_ctx);
    const QString head = m_settings.complements.Text(ComplementsScript::DebutScript);
    if (HasText(head))
        AppendLines(m_ctx, head);
    if (WriteNotes(m_ctx, m_mld.lstNotesAvant, m_options))
        m_ctx.AppendNewline();
}

void SqlScriptStream::Table(MldTable& table)
{
    if (!table.bExterne)
        m_tables->Write(table);
}

void SqlScriptStream::End(bool valid)
{
    if (valid) {
        m_ctx.SetCreate();
        WriteNotes(m_ctx, m_mld.lstNotesApres, m_options);
        const QString tail = m_settings.complements.Text(ComplementsScript::FinScript);
        if (HasText(tail))
            AppendLines(m_ctx, tail);
    }
    m_ctx.SetCreate();
    // Waiting until now lets a foreign key refer to a table created later in the script.
    // WriteScriptEnd comes afterwards so that a form's closing text also encloses these
    // statements.
    m_ctx.AppendAlterStatements();
    if (valid)
        m_ctx.Forme().WriteScriptEnd(m_ctx);
    else
        m_ctx.AppendText(OutputStyle::SqlError, SqlScriptErrorMessage());
}

// The stop callback may be empty and is asked before each table, never in the middle of one. After
// a stop, End still runs as for a valid model, so the text is closed properly but lacks the
// remaining tables. The answer is false only for a stop: a model with errors yields just the
// message and still returns true.
bool WriteSqlScript(SqlWriteContext& ctx, MldContext& mld, const MldWriteOptions& options,
                    const SqlScriptSettings& settings, SqlXmlOutput* xml, const std::function<bool()>& stop)
{
    const bool valid = !MldHasErrors(mld, settings);
    bool stopped = false;
    SqlScriptStream script(ctx, mld, options, settings, xml);
    if (valid) {
        script.Begin();
        for (const auto& table : mld.lstTables) {
            if (stop && stop()) {
                stopped = true;
                break;
            }
            script.Table(*table);
        }
    }
    script.End(valid);
    return !stopped;
}

// The script is built with LF line ends; the conversion to CR LF is left to this last step, for
// the file.
QString SqlScriptFileText(const QString& script)
{
    return ToCrLfLineEnds(script);
}
