#include "mld/sql_vba_form.h"

#include <utility>

#include "common/text_helpers.h"
#include "mld/sql_write_context.h"

namespace {

const QString kIndent = QStringLiteral("   ");
const QString kQuote = QStringLiteral("\"");
const QString kContinuation = QStringLiteral(" & _");

int Slot(const SqlWriteContext& ctx)
{
    if (!ctx.bModeAlter)
        return 0;
    return ctx.bAlterEtrangeres ? 2 : 1;
}

void Line(SqlWriteContext& ctx, const QString& text)
{
    ctx.AppendNewline();
    ctx.AppendText(OutputStyle::Sql, text);
}

// The statement's literals as one DoCmd.RunSQL call whose lines are joined by
// continuations: the first on the call's line, the middle ones indented, the last alone.
void WriteContinued(SqlWriteContext& ctx, const QStringList& literals)
{
    const qsizetype last = literals.size() - 1;
    QString first = QStringLiteral("DoCmd.RunSQL ") + kQuote + literals.front() + kQuote;
    ctx.AppendText(OutputStyle::Sql, first + (last > 0 ? kContinuation : kIndent));
    for (qsizetype i = 1; i < last; ++i)
        Line(ctx, kIndent + kQuote + literals[i] + kQuote + kContinuation);
    if (last > 0)
        Line(ctx, kQuote + literals[last] + kQuote + kIndent);
}

// The statement gathered in the string variable, then run.
void WriteInVariable(SqlWriteContext& ctx, const QStringList& literals)
{
    ctx.AppendText(OutputStyle::Sql, QStringLiteral("s = ") + kQuote + literals.front() + kQuote);
    for (qsizetype i = 1; i < literals.size(); ++i)
        Line(ctx, QStringLiteral("s = s & ") + kQuote + literals[i] + kQuote);
    Line(ctx, QStringLiteral("DoCmd.RunSQL s"));
}

} // namespace

QString SqlVbaForm::VbaLiteral(const QString& sql)
{
    QString text = sql;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(kQuote, QStringLiteral("\"\""));
    return text;
}

QString SqlVbaForm::CommentText(const QString& sqlComment) const
{
    QStringList lines;
    for (const QString& line : ToLfLineEnds(sqlComment).split(QLatin1Char('\n'))) {
        QString text = line.trimmed();
        if (text.startsWith(QLatin1String("/*")) || text.startsWith(QLatin1String("--")))
            text.remove(0, 2);
        if (text.endsWith(QLatin1String("*/")))
            text.chop(2);
        text = text.trimmed();
        // A comment line ending in " _" would continue onto the next line of code.
        while (text == QLatin1String("_") || text.endsWith(QLatin1String(" _"))) {
            text.chop(1);
            text = text.trimmed();
        }
        lines << (text.isEmpty() ? QStringLiteral("'") : QStringLiteral("' ") + text);
    }
    return lines.join(QLatin1Char('\n'));
}

void SqlVbaForm::WriteScriptHead(SqlWriteContext& ctx) const
{
    // The head is written by WriteScriptEnd, once it is known whether the procedure needs
    // its string variable; what the body already held is kept before it.
    for (Statement& st : m_statements)
        st = Statement();
    m_bVariable = false;
    ctx.SetCreate();
    m_prefix = std::exchange(ctx.txtCreate, StyledText());
}

void SqlVbaForm::WriteScriptEnd(SqlWriteContext& ctx) const
{
    ctx.SetCreate();
    StyledText whole = std::exchange(m_prefix, StyledText());
    whole.Append(OutputStyle::Sql, QStringLiteral("Sub Create_Tables()"));
    whole.AppendNewline();
    if (m_bVariable) {
        whole.Append(OutputStyle::Sql, QStringLiteral("Dim s As String"));
        whole.AppendNewline();
    }
    whole.AppendNewline();
    whole.Append(ctx.txtCreate);
    whole.AppendNewline();
    whole.Append(OutputStyle::Sql, QStringLiteral("End Sub"));
    ctx.txtCreate = std::move(whole);
}

void SqlVbaForm::Open(SqlWriteContext& ctx, const QString& head) const
{
    Statement& st = m_statements[Slot(ctx)];
    if (st.open)
        Close(ctx, QString());
    st.open = true;
    st.head = head;
    st.items.clear();
    st.outer = std::exchange(ctx.Sortie(), StyledText());
}

void SqlVbaForm::Close(SqlWriteContext& ctx, const QString& tail) const
{
    Statement& st = m_statements[Slot(ctx)];
    ctx.Commentaire().clear();
    if (!st.open)
        return;
    st.open = false;
    const QString sql = std::exchange(ctx.Sortie(), std::exchange(st.outer, StyledText())).Text();

    // Whatever came before the first item belongs to the head.
    const qsizetype firstItem = st.items.empty() ? sql.size() : st.items.front();
    QStringList literals{VbaLiteral(st.head + sql.left(firstItem))};
    for (size_t i = 0; i < st.items.size(); ++i) {
        const qsizetype end = i + 1 < st.items.size() ? st.items[i + 1] : sql.size();
        literals << VbaLiteral(sql.mid(st.items[i], end - st.items[i]));
    }
    if (!tail.isEmpty())
        literals << VbaLiteral(tail);

    // One continuation joins each literal to the one before it.
    if (literals.size() - 1 > kMaxContinuations) {
        m_bVariable = true;
        WriteInVariable(ctx, literals);
    } else {
        WriteContinued(ctx, literals);
    }
}

void SqlVbaForm::WriteCreateHead(SqlWriteContext& ctx, const QString& quotedTable) const
{
    Open(ctx, QStringLiteral("CREATE TABLE ") + quotedTable + QLatin1Char('('));
}

void SqlVbaForm::WriteCreateTail(SqlWriteContext& ctx, const QString& complement) const
{
    Q_UNUSED(complement);
    Close(ctx, QStringLiteral(");"));
}

void SqlVbaForm::WriteAlterHead(SqlWriteContext& ctx, const QString& quotedTable) const
{
    ctx.AppendNewline();
    Open(ctx, QStringLiteral("ALTER TABLE ") + quotedTable + QLatin1Char(' '));
}

void SqlVbaForm::WriteAlterTail(SqlWriteContext& ctx) const
{
    Close(ctx, QStringLiteral(";"));
    ctx.AppendNewline();
}

void SqlVbaForm::BeginItem(SqlWriteContext& ctx) const
{
    Statement& st = m_statements[Slot(ctx)];
    if (st.open)
        st.items.push_back(ctx.Sortie().Text().size());
}

void SqlVbaForm::WriteSeparator(SqlWriteContext& ctx) const
{
    // A VBA line can carry nothing after its continuation, and Access's SQL has no
    // comments: inline comments are left out of this form.
    ctx.Commentaire().clear();
    ctx.AppendText(OutputStyle::Sql, QStringLiteral(","));
}
