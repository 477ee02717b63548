#pragma once
// The framing of the SQL statements: how a statement opens and closes, how one item (a
// column or a constraint) starts and how it is separated from the next. The writers and
// the table loop only call these hooks, so that another form of the script (Access's VBA
// procedure of DoCmd.RunSQL calls) overrides what differs and nothing else. The base
// class is the plain SQL form shown in the pane and written to script files.
#include <QString>

class SqlWriteContext;

class SqlScriptForm {
public:
    virtual ~SqlScriptForm() = default;

    // The plain SQL form.
    static const SqlScriptForm& Plain();

    // Before anything else of a script without errors, and after everything.
    virtual void WriteScriptHead(SqlWriteContext&) const {}
    virtual void WriteScriptEnd(SqlWriteContext&) const {}

    // "CREATE TABLE name(" and the indentation of the first item.
    virtual void WriteCreateHead(SqlWriteContext& ctx, const QString& quotedTable) const;
    // Closes the CREATE TABLE statement after its last item, with the last item's pending
    // inline comment and the after-table complement (empty, or already framed by line
    // feeds) between ")" and ";".
    virtual void WriteCreateTail(SqlWriteContext& ctx, const QString& complement) const;
    // The table's ALTER TABLE header, written the first time a constraint goes there.
    virtual void WriteAlterHead(SqlWriteContext& ctx, const QString& quotedTable) const;
    // Closes the table's ALTER TABLE statement.
    virtual void WriteAlterTail(SqlWriteContext& ctx) const;

    // The start of every item, before its SQL text.
    virtual void BeginItem(SqlWriteContext&) const {}
    // Closes a pending item: the comma, its inline comment, a new indented line.
    virtual void WriteSeparator(SqlWriteContext& ctx) const;

    // A comment block of the model (a table's, a note's, already in SQL form) as it stands
    // on its own lines between the statements.
    virtual QString CommentText(const QString& sqlComment) const { return sqlComment; }

    // Whether the after-table complement goes inside the statement (between ")" and ";")
    // rather than after it on lines of its own.
    virtual bool ComplementInsideStatement() const { return true; }
};
