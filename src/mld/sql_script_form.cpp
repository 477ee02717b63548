/*
 * Writes the plain SQL framing of CREATE TABLE and ALTER TABLE statements into the context. A head
 * ends on an indented line ready for the first item, and WriteSeparator leaves the same state for
 * the next one. Separators and tails share the context's pending inline comment, which belongs to
 * the item just finished.
 */
#include "mld/sql_script_form.h"

#include "mld/sql_write_context.h"

namespace {
const QString kIndent = QStringLiteral("   ");
} // namespace

const SqlScriptForm& SqlScriptForm::Plain()
{
    static const SqlScriptForm plain;
    return plain;
}

void SqlScriptForm::WriteCreateHead(SqlWriteContext& ctx, const QString& quotedTable) const
{
    ctx.AppendText(OutputStyle::SqlCreate, QStringLiteral("CREATE TABLE ") + quotedTable + QLatin1Char('('));
    ctx.AppendNewline();
    ctx.AppendText(OutputStyle::Sql, kIndent);
}

void SqlScriptForm::WriteCreateTail(SqlWriteContext& ctx, const QString& complement) const
{
    QString& pending = ctx.Commentaire();
    if (ctx.bCommentairesEnLigne && !pending.isEmpty())
        ctx.AppendText(OutputStyle::Sql, pending);
    // Emptied even when inline comments are off, so the last item's comment cannot reach the next
    // statement.
    pending.clear();
    ctx.AppendNewline();
    ctx.AppendText(OutputStyle::SqlCreate, QStringLiteral(")"));
    ctx.AppendText(OutputStyle::Sql, complement + QLatin1Char(';'));
}

void SqlScriptForm::WriteAlterHead(SqlWriteContext& ctx, const QString& quotedTable) const
{
    ctx.AppendNewline();
    ctx.AppendText(OutputStyle::SqlCreate, QStringLiteral("ALTER TABLE ") + quotedTable);
    ctx.AppendNewline();
    ctx.AppendText(OutputStyle::Sql, kIndent);
}

void SqlScriptForm::WriteAlterTail(SqlWriteContext& ctx) const
{
    QString& pending = ctx.Commentaire();
    ctx.AppendText(OutputStyle::Sql, (ctx.bCommentairesEnLigne ? pending : QString()) + QLatin1Char(';'));
    pending.clear();
    ctx.AppendNewline();
}

void SqlScriptForm::WriteSeparator(SqlWriteContext& ctx) const
{
    // The comma goes before the comment, because a comment running to the end of the line would
    // otherwise swallow it.
    QString text = QStringLiteral(",");
    if (ctx.bCommentairesEnLigne) {
        text += ctx.Commentaire();
        ctx.Commentaire().clear();
    }
    ctx.AppendText(OutputStyle::Sql, text);
    ctx.AppendNewline();
    ctx.AppendText(OutputStyle::Sql, kIndent);
}
