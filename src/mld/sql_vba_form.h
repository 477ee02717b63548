#pragma once
// Access's file form of the SQL script: a VBA procedure "Sub Create_Tables()" that runs
// each statement through DoCmd.RunSQL. Every line of a statement becomes a VBA string
// literal and the lines are joined by line continuations:
//
//   DoCmd.RunSQL "CREATE TABLE COMMANDE(" & _
//      "num_commande INT," & _
//      "PRIMARY KEY(num_commande)" & _
//   ");"
//
// VBA accepts at most 24 continuations in one statement, so a statement that would need
// more than kMaxContinuations is built in a string variable first:
//
//   s = "CREATE TABLE T("
//   s = s & "c1 INT,"
//   ...
//   DoCmd.RunSQL s
//
// To choose between the two, a statement is gathered while the writers produce it and
// written as VBA when it closes. Only the SQL file for Access uses this form; the pane
// always shows plain SQL.
//
// The form keeps the state of the script being written: use one object per script (a
// generation job creates its own), never one shared between threads.
#include <QString>
#include <QStringList>

#include <vector>

#include "mld/sql_script_form.h"
#include "mld/styled_text.h"

class SqlVbaForm : public SqlScriptForm {
public:
    // The most continuations a statement is written with; beyond, the string variable.
    static constexpr int kMaxContinuations = 20;

    void WriteScriptHead(SqlWriteContext& ctx) const override;
    void WriteScriptEnd(SqlWriteContext& ctx) const override;
    void WriteCreateHead(SqlWriteContext& ctx, const QString& quotedTable) const override;
    // The complement is always empty: it follows the statement on lines of its own.
    void WriteCreateTail(SqlWriteContext& ctx, const QString& complement) const override;
    void WriteAlterHead(SqlWriteContext& ctx, const QString& quotedTable) const override;
    void WriteAlterTail(SqlWriteContext& ctx) const override;
    void BeginItem(SqlWriteContext& ctx) const override;
    void WriteSeparator(SqlWriteContext& ctx) const override;
    bool ComplementInsideStatement() const override { return false; }
    // An SQL comment between the statements would not compile in the procedure: each of
    // its lines becomes a VBA comment, without the SQL comment marks.
    QString CommentText(const QString& sqlComment) const override;

    // A piece of SQL as the text of a VBA string literal: '"' doubled, and line ends turned
    // into blanks since a literal cannot span lines.
    static QString VbaLiteral(const QString& sql);

private:
    // A statement being gathered. While it is open, the output it belongs to (the CREATE
    // TABLE body or the ALTER TABLE text) is kept aside and the writers append the
    // statement's own SQL to an empty text; the item starts tell its literals apart.
    struct Statement {
        bool open = false;
        StyledText outer;             // the output as it was before the statement
        QString head;                 // "CREATE TABLE name(" or "ALTER TABLE name "
        std::vector<qsizetype> items; // where each item starts in the gathered SQL
    };

    void Open(SqlWriteContext& ctx, const QString& head) const;
    void Close(SqlWriteContext& ctx, const QString& tail) const;

    // Index 0: the CREATE TABLE body; 1: the ALTER TABLE text; 2: the foreign keys' own
    // ALTER TABLE text.
    mutable Statement m_statements[3];
    // What the body held before the procedure; the procedure's head follows it.
    mutable StyledText m_prefix;
    // A statement was built in the string variable: the procedure declares it.
    mutable bool m_bVariable = false;
};
