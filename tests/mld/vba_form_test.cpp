/*
 * Checks the SQL script when it is wrapped in a VBA procedure for Access. VbaScript runs the
 * script writer with an SqlVbaForm set in its context and returns the procedure, which the tests
 * compare with the expected text in full or in part. Short statements become one DoCmd.RunSQL call
 * over continued lines, long ones are collected in the variable s, and text between statements has
 * to be a valid VBA comment. Two tests call the form's own helpers for literals and comments
 * directly.
 */
#include <gtest/gtest.h>

#include "mld/sql_vba_form.h"
#include "sql_writer_fixture.h"

using namespace sqltest;

namespace {

// The script as Access's file form writes it.
QString VbaScript(MldContext& mld, MldWriteOptions options, const SqlScriptSettings& settings = {})
{
    // The options are a copy, so switching on SQL export and Access here does not reach the
    // caller. A test sets only what it varies, such as where the constraints go.
    options.bExportSql = 1;
    options.bAccess = 1;
    // Declared before the context that is given this form, so it is destroyed after it.
    SqlVbaForm vba;
    SqlWriteContext ctx;
    ctx.SetForme(vba);
    WriteSqlScript(ctx, mld, options, settings);
    return ctx.txtCreate.Text();
}

// A table with a key column and `columns` further INT columns c1, c2...
MldTable* WideTable(Model& model, const QString& name, int columns)
{
    // With its key the table has `columns` + 1 columns. Written inside CREATE TABLE, the key
    // constraint adds one more line, and these lines are what the limit on continuations counts.
    MldTable* table = model.Table(name);
    model.Key(table->contenu, QStringLiteral("id"), model.Attribute(Integer()));
    for (int i = 1; i <= columns; ++i)
        model.Column(table->contenu, QStringLiteral("c%1").arg(i), Integer());
    return table;
}

} // namespace

TEST(SqlVbaForm, OrderTableAsOneRunSqlCall)
{
    Model model(SGBD_ACCESS);
    MldTable* commande = model.Table(QStringLiteral("COMMANDE"));
    model.Key(commande->contenu, QStringLiteral("num_commande"), model.Attribute(Integer()));
    model.Column(commande->contenu, QStringLiteral("date_commande"), Date(), true);
    // Each line of SQL is a literal of its own. The indent stands outside the quotes, so it lays
    // out the VBA without entering the SQL, and the last literal ends the call without a
    // continuation.
    EXPECT_EQ(VbaScript(model.mld, Options()),
              QStringLiteral("Sub Create_Tables()\n"
                             "\n"
                             "DoCmd.RunSQL \"CREATE TABLE COMMANDE(\" & _\n"
                             "   \"num_commande INT,\" & _\n"
                             "   \"date_commande DATE NOT NULL,\" & _\n"
                             "   \"PRIMARY KEY(num_commande)\" & _\n"
                             "\");\"   \n"
                             "\n"
                             "End Sub"));
}

TEST(SqlVbaForm, AlterStatementsQuotesCommentsAndComplements)
{
    OrderModel m(SGBD_ACCESS);
    // Entry 0 is date_commande, not the key: the expected DEFAULT follows that column. The comment
    // set here must not show up in the result, because "--" inside the joined one-line statement
    // would turn the rest of it into a comment.
    m.commande->contenu.lstIndex[0]->strCommentaire = QStringLiteral(" --Date de saisie");
    // Complements are user text with quotes of their own, so they go through the same doubling as
    // the identifiers: "2000-01-01" comes out with two quotes on either side.
    m.commande->contenu.lstIndex[0]->strComplement = QStringLiteral("DEFAULT \"2000-01-01\"");
    SqlScriptSettings s;
    s.nModeCommentaire = SQL_COMMENT_LINE;
    // [nom_table] is replaced by the name of each table and the text is put on a line after the
    // call, outside any literal. It starts with an apostrophe so that VBA reads it as a comment.
    // In the expected text, a line such as """num_client"" INT," opens the literal with its first
    // quote, and the next two stand for one quote in the SQL. Keys, the unique constraint and the
    // reference follow in ALTER TABLE, after both tables exist.
    s.complements.SetText(ComplementsScript::ApresTable, QStringLiteral("' fin de [nom_table]"));
    // Double quotes as identifier delimiters: every '"' inside a literal is doubled.
    EXPECT_EQ(VbaScript(m.model.mld, Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_ALTER, QStringLiteral("\"")), s),
              QStringLiteral("Sub Create_Tables()\n"
                             "\n"
                             "DoCmd.RunSQL \"CREATE TABLE \"\"CLIENT\"\"(\" & _\n"
                             "   \"\"\"num_client\"\" INT,\" & _\n"
                             "   \"\"\"nom\"\" VARCHAR(50)\" & _\n"
                             "\");\"   \n"
                             "' fin de CLIENT\n"
                             "\n"
                             "DoCmd.RunSQL \"CREATE TABLE \"\"COMMANDE\"\"(\" & _\n"
                             "   \"\"\"num_commande\"\" INT,\" & _\n"
                             "   \"\"\"date_commande\"\" DATE NOT NULL DEFAULT \"\"2000-01-01\"\",\" & _\n"
                             "   \"\"\"reference\"\" VARCHAR(50),\" & _\n"
                             "   \"\"\"num_client\"\" INT NOT NULL\" & _\n"
                             "\");\"   \n"
                             "' fin de COMMANDE\n"
                             "\n"
                             "DoCmd.RunSQL \"ALTER TABLE \"\"CLIENT\"\" \" & _\n"
                             "   \"ADD PRIMARY KEY(\"\"num_client\"\")\" & _\n"
                             "\";\"   \n"
                             "\n"
                             "DoCmd.RunSQL \"ALTER TABLE \"\"COMMANDE\"\" \" & _\n"
                             "   \"ADD PRIMARY KEY(\"\"num_commande\"\"),\" & _\n"
                             "   \"ADD UNIQUE(\"\"reference\"\"),\" & _\n"
                             "   \"ADD FOREIGN KEY(\"\"num_client\"\") REFERENCES \"\"CLIENT\"\"(\"\"num_client\"\")\" & _\n"
                             "\";\"   \n"
                             "\n"
                             "End Sub"));
}

TEST(SqlVbaForm, ATableWithAWarningKeepsItsAfterTableComplement)
{
    OrderModel m(SGBD_ACCESS);
    // A CIF's check message marks the table: it gets no statement.
    m.commande->contenu.AddColonne(QStringLiteral(" Attention ! CIF"), QString(), QString(), QString(), nullptr, 0,
                                   1, QString(), QString(), QString(), 0, 0, 0);
    SqlScriptSettings s;
    s.complements.SetText(ComplementsScript::ApresTable, QStringLiteral("' fin de [nom_table]"));
    // COMMANDE has no call here, yet its complement is written, directly below that of CLIENT and
    // without a blank line, since no statement separates them.
    EXPECT_EQ(VbaScript(m.model.mld, Options(), s),
              QStringLiteral("Sub Create_Tables()\n"
                             "\n"
                             "DoCmd.RunSQL \"CREATE TABLE CLIENT(\" & _\n"
                             "   \"num_client INT,\" & _\n"
                             "   \"nom VARCHAR(50),\" & _\n"
                             "   \"PRIMARY KEY(num_client)\" & _\n"
                             "\");\"   \n"
                             "' fin de CLIENT\n"
                             "' fin de COMMANDE\n"
                             "\n"
                             "End Sub"));
    // The plain script has the complement inside the statement only: nothing of COMMANDE.
    EXPECT_FALSE(Script(m.model.mld, Options(), s).contains(QStringLiteral("COMMANDE")));
}

TEST(SqlVbaForm, LongStatementsAreBuiltInAStringVariable)
{
    // VBA accepts at most 24 line continuations in one statement, so the form changes over before
    // that. The two tables sit on either side of its limit of 20: T20 has one continuation after
    // CREATE TABLE, one after id, 17 after the columns and one after PRIMARY KEY.
    Model model(SGBD_ACCESS);
    // The key, 17 columns and PRIMARY KEY: 20 continuations, still one call.
    WideTable(model, QStringLiteral("T20"), 17);
    // One more column needs 21.
    WideTable(model, QStringLiteral("T21"), 18);
    const QString script = VbaScript(model.mld, Options());

    // The declaration comes right after the Sub line, ahead of the first call, although only the
    // second table uses the variable. The procedures expected in the earlier tests have no such
    // line.
    QString expected = QStringLiteral("Sub Create_Tables()\n"
                                      "Dim s As String\n"
                                      "\n"
                                      "DoCmd.RunSQL \"CREATE TABLE T20(\" & _\n"
                                      "   \"id INT,\" & _\n");
    for (int i = 1; i <= 17; ++i)
        expected += QStringLiteral("   \"c%1 INT,\" & _\n").arg(i);
    // The two shapes meet here. The call ends in a literal followed by three blanks; the variable
    // form has no indent and no blanks at the end, adds one literal per line, and passes s to
    // DoCmd.RunSQL when the text is complete.
    expected += QStringLiteral("   \"PRIMARY KEY(id)\" & _\n"
                               "\");\"   \n"
                               "\n"
                               "s = \"CREATE TABLE T21(\"\n"
                               "s = s & \"id INT,\"\n");
    for (int i = 1; i <= 18; ++i)
        expected += QStringLiteral("s = s & \"c%1 INT,\"\n").arg(i);
    expected += QStringLiteral("s = s & \"PRIMARY KEY(id)\"\n"
                               "s = s & \");\"\n"
                               "DoCmd.RunSQL s\n"
                               "\n"
                               "End Sub");
    EXPECT_EQ(script, expected);
    // The 20 continuations all belong to T20. A line such as s = s & "id INT," is a statement of
    // its own and ends without an underscore.
    EXPECT_EQ(script.count(QStringLiteral(" & _\n")), 20);
}

TEST(SqlVbaForm, WideTableWithKeysInAlterTable)
{
    // A table of 25 columns: the CREATE statement goes to the variable, its short ALTER
    // statement stays one call; the variable is declared once.
    Model model(SGBD_ACCESS);
    // Without the key constraint the CREATE statements need 26 continuations for LARGE (its first
    // line and 25 columns) and 23 for AUTRE, both above 20. So both use the variable, one after
    // the other.
    WideTable(model, QStringLiteral("LARGE"), 24);
    WideTable(model, QStringLiteral("AUTRE"), 21);
    const QString script = VbaScript(model.mld, Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_ALTER));
    EXPECT_EQ(script.count(QStringLiteral("Dim s As String")), 1);
    // No comma follows c24: with the primary key moved to ALTER TABLE, the last column is also the
    // last entry in the parentheses.
    EXPECT_TRUE(script.contains(QStringLiteral("s = s & \"c24 INT\"\n"
                                               "s = s & \");\"\n"
                                               "DoCmd.RunSQL s\n")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("\n"
                                               "DoCmd.RunSQL \"ALTER TABLE AUTRE \" & _\n"
                                               "   \"ADD PRIMARY KEY(id)\" & _\n"
                                               "\";\"   \n"
                                               "\n"
                                               "End Sub")));
    // Two calls pass s for the CREATE statements and two pass a literal for the ALTER statements.
    EXPECT_EQ(script.count(QStringLiteral("DoCmd.RunSQL")), 4);
}

TEST(SqlVbaForm, LiteralsStayOnOneLine)
{
    // A VBA literal cannot run over a line end. Carriage return with line feed counts as one break
    // and gives one blank, as do a lone carriage return and a lone line feed. Quotes are doubled,
    // but the enclosing pair is left to the caller.
    EXPECT_EQ(SqlVbaForm::VbaLiteral(QStringLiteral("CHECK (a <> \"x\")\r\nAND b\rOR c\nd")),
              QStringLiteral("CHECK (a <> \"\"x\"\") AND b OR c d"));
}

TEST(SqlVbaForm, CommentsBetweenStatementsBecomeVbaComments)
{
    // SQL comment lines in the procedure would not compile: table comments and the
    // comments of notes become VBA comments; inline column comments are left out.
    for (int mode : {SQL_COMMENT_BLOCK, SQL_COMMENT_LINE}) {
        // A fresh model for each mode, because the table and the note are added to it.
        Model model(SGBD_ACCESS);
        MldTable* commande = model.Table(QStringLiteral("COMMANDE"));
        // The underscore at the end matters: in VBA a blank and an underscore continue even a
        // comment onto the next line, which would swallow the DoCmd line below. The expected
        // comment therefore ends at "clients".
        commande->strCommentaire = mode == SQL_COMMENT_BLOCK
                                       ? QStringLiteral("/* Commandes\n     des clients _ */")
                                       : QStringLiteral("--Commandes\n--des clients _");
        model.Key(commande->contenu, QStringLiteral("num_commande"), model.Attribute(Integer()), 1, false,
                  QStringLiteral("suppz"),
                  mode == SQL_COMMENT_BLOCK ? QStringLiteral(" /* Numéro*/") : QStringLiteral(" --Numéro"));
        auto note = std::make_unique<MldNote>();
        note->strCommentaire =
            mode == SQL_COMMENT_BLOCK ? QStringLiteral("/* Règle R1 */") : QStringLiteral("--Règle R1");
        // The lines of a note are taken as they are, so the second one brings its own apostrophe.
        // The empty first entry leaves no blank line in the result.
        note->lstLignes = {QString(), QStringLiteral("' une ligne de la règle")};
        // The model takes over the note; the local pointer is null from here on.
        model.mld.lstNotesApres.push_back(std::move(note));
        SqlScriptSettings s;
        s.nModeCommentaire = mode;
        // One expected text serves both modes, since block and line comments have to end up as the
        // same VBA. The mode is added to the failure message to tell the two passes apart.
        EXPECT_EQ(VbaScript(model.mld, Options(), s),
                  QStringLiteral("Sub Create_Tables()\n"
                                 "\n"
                                 "' Commandes\n"
                                 "' des clients\n"
                                 "DoCmd.RunSQL \"CREATE TABLE COMMANDE(\" & _\n"
                                 "   \"num_commande INT,\" & _\n"
                                 "   \"PRIMARY KEY(num_commande)\" & _\n"
                                 "\");\"   \n"
                                 "\n"
                                 "' Règle R1\n"
                                 "' une ligne de la règle\n"
                                 "\n"
                                 "End Sub"))
            << mode;
    }
}

TEST(SqlVbaForm, CommentLines)
{
    SqlVbaForm vba;
    EXPECT_EQ(vba.CommentText(QStringLiteral("/* a\r\n     b */")), QStringLiteral("' a\n' b"));
    // In the second case a bare "--" keeps its line as a lone apostrophe, and the two continuation
    // marks after c are both stripped: removing only the last would leave another at the end.
    EXPECT_EQ(vba.CommentText(QStringLiteral("--a\n--\n-- c _ _")), QStringLiteral("' a\n'\n' c"));
    // An underscore attached to a word is not a continuation, so it stays.
    EXPECT_EQ(vba.CommentText(QStringLiteral("--x_")), QStringLiteral("' x_"));
    // The plain form keeps the SQL comment.
    EXPECT_EQ(SqlScriptForm::Plain().CommentText(QStringLiteral("--a")), QStringLiteral("--a"));
}
