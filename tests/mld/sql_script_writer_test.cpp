/*
 * Runs the SQL script writer on a small example with two tables, CLIENT and COMMANDE, and compares
 * its complete output, blank lines included. A test builds an OrderModel, may attach comments or
 * notes to it, picks the write options and script settings, and gets the text through Script or
 * directly from WriteSqlScript. CREATE and ALTER statements are collected apart and joined at the
 * end, and a RecordingXml can capture the XML elements written along the way. The last tests cover
 * the helpers for line ends, options and comment markers.
 */
#include <gtest/gtest.h>

#include "common/text_helpers.h"
#include "model/model_settings.h"
#include "sql_writer_fixture.h"

using namespace sqltest;

namespace {

// Comments on the order example as the table builders format them for `mode`.
void AddComments(OrderModel& m, int mode)
{
    // Refers to COMMANDE's content. Its first column is num_commande and its first index entry is
    // date_commande, while CLIENT's first index entry is nom. The columns reference and num_client
    // get no comment, so the expected scripts mix items with and without one.
    MldTableContent& c = m.commande->contenu;
    switch (mode) {
    case SQL_COMMENT_BLOCK:
        m.commande->strCommentaire = QStringLiteral("/* Commandes\n     des clients */");
        // Column comments bring their own leading blank and delimiters, as the expected scripts
        // show them directly after the item's comma. The table comment has no leading blank
        // because it starts a line.
        c.lstColonnes.front()->strCommentaire = QStringLiteral(" /* Numéro*/");
        c.lstIndex[0]->strCommentaire = QStringLiteral(" /* Date de saisie*/");
        m.client->contenu.lstIndex[0]->strCommentaire = QStringLiteral(" /* Nom*/");
        break;
    case SQL_COMMENT_LINE:
        m.commande->strCommentaire = QStringLiteral("--Commandes\n--des clients");
        c.lstColonnes.front()->strCommentaire = QStringLiteral(" --Numéro");
        c.lstIndex[0]->strCommentaire = QStringLiteral(" --Date de saisie");
        m.client->contenu.lstIndex[0]->strCommentaire = QStringLiteral(" --Nom");
        break;
    // Other modes get raw text without delimiters. The line break, the apostrophe and the « »
    // marks are there to test joining and escaping in the COMMENT ON statements.
    default:
        m.commande->strCommentaire = QStringLiteral("Commandes\r\nd'un client");
        c.lstColonnes.front()->strCommentaire = QStringLiteral("Numéro");
        c.lstIndex[0]->strCommentaire = QStringLiteral("Date d'« entrée »");
        m.client->contenu.lstIndex[0]->strCommentaire = QStringLiteral("Nom");
        break;
    }
}

SqlScriptSettings CommentMode(int mode)
{
    // Differs from default settings in the comment mode alone, so a change in the output can be
    // traced to that mode.
    SqlScriptSettings s;
    s.nModeCommentaire = mode;
    return s;
}

} // namespace

// The comma has to stand before the comment, because "--" hides the rest of the line and would
// swallow a comma placed after it.
TEST(SqlScriptWriter, InlineLineCommentsFollowTheirItemsComma)
{
    OrderModel m;
    AddComments(m, SQL_COMMENT_LINE);
    // Constraints in ALTER TABLE: the last item of CLIENT's body is the commented column.
    EXPECT_EQ(Script(m.model.mld, Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_ALTER), CommentMode(SQL_COMMENT_LINE)),
              QStringLiteral("CREATE TABLE CLIENT(\n"
                             "   num_client INT,\n"
                             "   nom VARCHAR(50) --Nom\n"
                             ");\n"
                             "\n"
                             "--Commandes\n"
                             "--des clients\n"
                             "CREATE TABLE COMMANDE(\n"
                             "   num_commande INT, --Numéro\n"
                             "   date_commande DATE NOT NULL, --Date de saisie\n"
                             "   reference VARCHAR(50),\n"
                             "   num_client INT NOT NULL\n"
                             ");\n"
                             "\n"
                             "ALTER TABLE CLIENT\n"
                             "   ADD PRIMARY KEY(num_client);\n"
                             "\n"
                             "ALTER TABLE COMMANDE\n"
                             "   ADD PRIMARY KEY(num_commande),\n"
                             "   ADD UNIQUE(reference),\n"
                             "   ADD FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n"));
}

TEST(SqlScriptWriter, InlineBlockCommentsWithKeysInCreateTable)
{
    OrderModel m;
    AddComments(m, SQL_COMMENT_BLOCK);
    // Here a constraint follows nom, so the comma that was absent with ALTER constraints is back,
    // in front of the comment. The prefix style builds PK_ and AK_ names from the table name, and
    // the FK_ name from both tables: FK_COMMANDE_CLIENT. The second line of the block comment
    // keeps its own indent.
    EXPECT_EQ(Script(m.model.mld, Options(CONSTRAINT_NAME_PREFIX), CommentMode(SQL_COMMENT_BLOCK)),
              QStringLiteral("CREATE TABLE CLIENT(\n"
                             "   num_client INT,\n"
                             "   nom VARCHAR(50), /* Nom*/\n"
                             "   CONSTRAINT PK_CLIENT PRIMARY KEY(num_client)\n"
                             ");\n"
                             "\n"
                             "/* Commandes\n"
                             "     des clients */\n"
                             "CREATE TABLE COMMANDE(\n"
                             "   num_commande INT, /* Numéro*/\n"
                             "   date_commande DATE NOT NULL, /* Date de saisie*/\n"
                             "   reference VARCHAR(50),\n"
                             "   num_client INT NOT NULL,\n"
                             "   CONSTRAINT PK_COMMANDE PRIMARY KEY(num_commande),\n"
                             "   CONSTRAINT AK_COMMANDE UNIQUE(reference),\n"
                             "   CONSTRAINT FK_COMMANDE_CLIENT FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)\n"
                             ");\n"));
}

TEST(SqlScriptWriter, CommentsAreLeftOutInOtherModes)
{
    OrderModel m;
    AddComments(m, SQL_COMMENT_LINE);
    OrderModel plain;
    // The left model carries comments and the right one has none, so equal texts mean that nothing
    // of the comments, not even a stray blank, gets through.
    EXPECT_EQ(Script(m.model.mld, Options(), CommentMode(SQL_COMMENT_NONE)), Script(plain.model.mld, Options()));
}

TEST(SqlScriptWriter, CommentOnStatementsWithQuotedNames)
{
    OrderModel m;
    AddComments(m, SQL_COMMENT_ON);
    // The statements for a table's comments come right after its CREATE TABLE, before the blank
    // line that separates it from the next table. CLIENT has no table comment and gets just the
    // column statement. Table and column are quoted separately and joined by a dot. The line break
    // in "Commandes\r\nd'un client" becomes one blank and the apostrophe is doubled, giving
    // 'Commandes d''un client'.
    EXPECT_EQ(Script(m.model.mld, Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_CREATE, QStringLiteral("\"")),
                     CommentMode(SQL_COMMENT_ON)),
              QStringLiteral("CREATE TABLE \"CLIENT\"(\n"
                             "   \"num_client\" INT,\n"
                             "   \"nom\" VARCHAR(50),\n"
                             "   PRIMARY KEY(\"num_client\")\n"
                             ");\n"
                             "COMMENT ON COLUMN \"CLIENT\".\"nom\" IS 'Nom';\n"
                             "\n"
                             "CREATE TABLE \"COMMANDE\"(\n"
                             "   \"num_commande\" INT,\n"
                             "   \"date_commande\" DATE NOT NULL,\n"
                             "   \"reference\" VARCHAR(50),\n"
                             "   \"num_client\" INT NOT NULL,\n"
                             "   PRIMARY KEY(\"num_commande\"),\n"
                             "   UNIQUE(\"reference\"),\n"
                             "   FOREIGN KEY(\"num_client\") REFERENCES \"CLIENT\"(\"num_client\")\n"
                             ");\n"
                             "COMMENT ON TABLE \"COMMANDE\" IS 'Commandes d''un client';\n"
                             "COMMENT ON COLUMN \"COMMANDE\".\"num_commande\" IS 'Numéro';\n"
                             "COMMENT ON COLUMN \"COMMANDE\".\"date_commande\" IS 'Date d''« entrée »';\n"));
}

TEST(SqlScriptWriter, FaultyAndExternalTablesGetNoStatement)
{
    OrderModel m;
    AddComments(m, SQL_COMMENT_ON);
    // A warning column followed by a clean column still marks the table.
    m.commande->contenu.AddColonne(QStringLiteral(" Attention ! CIF"), QString(), QString(), QString(), nullptr, 0,
                                   1, QString(), QString(), QString(), 0, 0, 0);
    // The external table is made in a model of its own and moved to the end of the list. That puts
    // a skipped table both in the middle (COMMANDE) and at the end (EXTERNE).
    Model other;
    MldTable* external = other.Table(QStringLiteral("EXTERNE"));
    other.Column(external->contenu, QStringLiteral("x"), Integer());
    external->bExterne = 1;
    m.model.mld.lstTables.push_back(std::move(other.mld.lstTables.front()));
    RecordingXml xml;
    // COMMANDE has comments too, so this also shows that a skipped table leaves no COMMENT ON
    // statement behind.
    EXPECT_EQ(Script(m.model.mld, Options(), CommentMode(SQL_COMMENT_ON), &xml),
              QStringLiteral("CREATE TABLE CLIENT(\n"
                             "   num_client INT,\n"
                             "   nom VARCHAR(50),\n"
                             "   PRIMARY KEY(num_client)\n"
                             ");\n"
                             "COMMENT ON COLUMN CLIENT.nom IS 'Nom';\n"));
    // The XML output has to skip the same tables as the script.
    EXPECT_FALSE(xml.out.contains(QStringLiteral("COMMANDE")));
    EXPECT_FALSE(xml.out.contains(QStringLiteral("EXTERNE")));
}

TEST(SqlScriptWriter, ComplementsAroundScriptAndTables)
{
    OrderModel m;
    // Takes COMMANDE out, so that the texts written around a table appear just once. Nothing below
    // may use m.commande or m.fk.
    m.model.mld.lstTables.erase(m.model.mld.lstTables.begin() + 1);
    SqlScriptSettings s;
    s.complements.SetText(ComplementsScript::DebutScript, QStringLiteral("SET NAMES utf8;\r\nUSE base;"));
    s.complements.SetText(ComplementsScript::FinScript, QStringLiteral("COMMIT;"));
    // The placeholder is matched without regard to case: "[Nom_Table]" here and "[NOM_TABLE]" in
    // the next text both become CLIENT.
    s.complements.SetText(ComplementsScript::AvantTable, QStringLiteral("DROP TABLE IF EXISTS [Nom_Table];"));
    // This text goes between the closing bracket and the semicolon. The semicolon is expected on a
    // line of its own, since a "--" comment at the end of the text would otherwise hide it.
    s.complements.SetText(ComplementsScript::ApresTable, QStringLiteral("ENGINE=InnoDB -- [NOM_TABLE]"));
    // Must not show up: "jamais" is absent from the expected script.
    s.complements.SetText(ComplementsScript::Reserve, QStringLiteral("jamais"));
    // The CR LF inside the opening text comes out as a plain LF like the other line ends. The end
    // text closes the CREATE part, and the ALTER statements come after it.
    EXPECT_EQ(Script(m.model.mld, Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_ALTER), s),
              QStringLiteral("SET NAMES utf8;\n"
                             "USE base;\n"
                             "DROP TABLE IF EXISTS CLIENT;\n"
                             "CREATE TABLE CLIENT(\n"
                             "   num_client INT,\n"
                             "   nom VARCHAR(50)\n"
                             ")\n"
                             "ENGINE=InnoDB -- CLIENT\n"
                             ";\n"
                             "COMMIT;\n"
                             "\n"
                             "ALTER TABLE CLIENT\n"
                             "   ADD PRIMARY KEY(num_client);\n"));

    // Complements of blanks only are not written.
    for (int i = 0; i < ComplementsScript::kCount; ++i)
        s.complements.SetText(i, QStringLiteral("  \r\n "));
    // The loop has overwritten each slot filled above, so the script must equal one written with
    // default settings, without empty lines where the texts would have been.
    EXPECT_EQ(Script(m.model.mld, Options(), s), Script(m.model.mld, Options()));
}

TEST(SqlScriptWriter, NotesBeforeAndAfterTheTables)
{
    OrderModel m;
    m.model.mld.lstTables.erase(m.model.mld.lstTables.begin() + 1);
    auto before = std::make_unique<MldNote>();
    before->strCommentaire = QStringLiteral("--Règle R1");
    // The empty first entry becomes the blank line above the note. The note's comment is written
    // after that blank line and before the statement.
    before->lstLignes = {QString(), QStringLiteral("CREATE SEQUENCE s;")};
    m.model.mld.lstNotesAvant.push_back(std::move(before));
    auto after = std::make_unique<MldNote>();
    after->lstLignes = {QString(), QStringLiteral("CREATE VIEW v AS SELECT 1;")};
    m.model.mld.lstNotesApres.push_back(std::move(after));
    SqlScriptSettings s;
    s.complements.SetText(ComplementsScript::FinScript, QStringLiteral("-- fin"));
    // The closing text comes after the later notes, not directly after the last table. One blank
    // line separates a table from a note, on either side.
    EXPECT_EQ(Script(m.model.mld, Options(), s),
              QStringLiteral("\n"
                             "--Règle R1\n"
                             "CREATE SEQUENCE s;\n"
                             "\n"
                             "CREATE TABLE CLIENT(\n"
                             "   num_client INT,\n"
                             "   nom VARCHAR(50),\n"
                             "   PRIMARY KEY(num_client)\n"
                             ");\n"
                             "\n"
                             "CREATE VIEW v AS SELECT 1;\n"
                             "-- fin\n"));
}

TEST(SqlScriptWriter, ModelWithErrorsGivesOnlyTheMessage)
{
    OrderModel m;
    SqlScriptSettings s;
    // A model with errors yields the message in place of the script. The opening text set below is
    // there to show that it is dropped too.
    s.nErreurs = 2;
    s.complements.SetText(ComplementsScript::DebutScript, QStringLiteral("USE base;"));
    RecordingXml xml;
    SqlWriteContext ctx;
    // Returns true even though no script was written: the result tells whether the run reached its
    // end, not whether the model was valid. Compare the stop test, where it is false.
    EXPECT_TRUE(WriteSqlScript(ctx, m.model.mld, Options(), s, &xml));
    EXPECT_EQ(ctx.txtCreate.Text(), SqlScriptErrorMessage());
    EXPECT_EQ(xml.out, QString());
}

TEST(SqlScriptWriter, StopEndsTheLoopAndKeepsTheAlterStatementsSoFar)
{
    OrderModel m;
    int asked = 0;
    SqlWriteContext ctx;
    // The callback answers false at its first call (1 > 1) and true at the second (2 > 1), by
    // which time CLIENT is done and COMMANDE is not. The empty braces stand for default settings,
    // and no XML is recorded.
    const bool finished = WriteSqlScript(ctx, m.model.mld, Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_ALTER), {},
                                         nullptr, [&] { return ++asked > 1; });
    EXPECT_FALSE(finished);
    // CLIENT's primary key was waiting in the ALTER text when the loop stopped. It is still
    // appended, so the table already written does not lose its key.
    EXPECT_EQ(ctx.txtCreate.Text(), QStringLiteral("CREATE TABLE CLIENT(\n"
                                                   "   num_client INT,\n"
                                                   "   nom VARCHAR(50)\n"
                                                   ");\n"
                                                   "\n"
                                                   "ALTER TABLE CLIENT\n"
                                                   "   ADD PRIMARY KEY(num_client);\n"));
    // The ALTER text is emptied once it has been appended to the CREATE text.
    EXPECT_TRUE(ctx.txtAlter.IsEmpty());
}

TEST(SqlScriptWriter, XmlElementsFollowTheScript)
{
    OrderModel m;
    m.commande->strCommentaire = QStringLiteral("Commandes\r\ndes clients");
    // Replaces the type text of this one column; the XML is expected to repeat it unchanged as
    // "Entier".
    m.commande->contenu.lstColonnes.front()->strType = QStringLiteral("Entier");
    m.commande->contenu.lstColonnes.front()->strCommentaire = QStringLiteral("Numéro");
    // The complement joins NOT NULL in a single Property element: "NOT NULL DEFAULT 1".
    m.fk->lstColonnes.front()->strComplement = QStringLiteral("DEFAULT 1");
    m.fk->bOnDeleteCascade = 1;
    MldWriteOptions options = Options(CONSTRAINT_NAME_PREFIX, CONSTRAINT_IN_CREATE, QStringLiteral("`"));
    // Set together with the key's own cascade flag above; the expected Clause element is ON DELETE
    // CASCADE.
    options.bCascade = 1;
    RecordingXml xml;
    // The returned script is not needed here; the call is made for what it records in xml.
    Script(m.model.mld, options, CommentMode(SQL_COMMENT_XML), &xml);
    // Section 1 onwards drops the text up to the first closing Table tag, which is CLIENT's
    // element, so the comparison starts with COMMANDE. The two lines of the table comment become
    // two Comment elements. Quote characters are expected around the constraint names and the AK
    // key, but not around the table name, the column names or the PK and FK keys. The column
    // reference shows its uniqueness twice, as a Property and as an AK element.
    EXPECT_EQ(xml.out.section(QStringLiteral("</Table>"), 1),
              QStringLiteral("<Table><Name>COMMANDE</Name><Comment>Commandes</Comment><Comment>des clients</Comment>"
                             "<Column><Name>num_commande</Name><Type>Entier</Type><Comment>Numéro</Comment></Column>"
                             "<Column><Name>date_commande</Name><Type>DATE</Type><Property>NOT NULL</Property></Column>"
                             "<Column><Name>reference</Name><Type>VARCHAR(50)</Type><Property>UNIQUE</Property></Column>"
                             "<Column><Name>num_client</Name><Type>INT</Type>"
                             "<Property>NOT NULL DEFAULT 1</Property></Column>"
                             "<PK><Name>`PK_COMMANDE`</Name><Key>num_commande</Key></PK>"
                             "<AK><Name>`AK_COMMANDE`</Name><Key>`reference`</Key></AK>"
                             "<FK><Name>`FK_COMMANDE_CLIENT`</Name><Key>num_client</Key>"
                             "<Reference>CLIENT(num_client)</Reference><Clause>ON DELETE CASCADE</Clause></FK>"
                             "</Table>"));
}

TEST(SqlScriptWriter, FileTextHasCrLfLineEnds)
{
    // Mixes the three kinds of line end. The existing CR LF must stay one line end and not become
    // two, while the lone LF and the lone CR are both completed.
    EXPECT_EQ(SqlScriptFileText(QStringLiteral("a\nb\r\nc\rd\n")), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    // Two CR LF in a row are two line ends, so the empty line between a and b survives.
    EXPECT_EQ(ToLfLineEnds(QStringLiteral("a\r\n\r\nb\r")), QStringLiteral("a\n\nb\n"));
}

TEST(SqlScriptWriter, OptionsFromTheSettings)
{
    ModelSettings settings;
    settings.FormatSGBD = SGBD_ACCESS;
    // A value other than 0 or 1, to show that the option is reduced to a flag: 3 becomes 1.
    settings.AfficherCascade = 3;
    settings.NomContrainteCle = CONSTRAINT_NAME_SUFFIX;
    settings.PositionContrainteCle = CONSTRAINT_FK_IN_ALTER;
    settings.UtilisationGras = 1;
    settings.DiezeDansMLDGraphique = 1;
    ModelSettings::WriteFixedText(settings.CaracteresProtection, QStringLiteral("[]"));
    // The second argument becomes the SQL export flag checked on the next line.
    const MldWriteOptions o = MldWriteOptions::FromSettings(settings, true);
    EXPECT_EQ(o.bExportSql, 1);
    EXPECT_EQ(o.bAccess, 1);
    EXPECT_EQ(o.bCascade, 1);
    EXPECT_EQ(o.nNomContrainteCle, CONSTRAINT_NAME_SUFFIX);
    EXPECT_EQ(o.nPositionContrainte, CONSTRAINT_FK_IN_ALTER);
    EXPECT_EQ(o.nUtilisationGras, 1);
    EXPECT_EQ(o.bDiezeGraphique, 1);
    EXPECT_EQ(o.strProtection, QStringLiteral("[]"));
    EXPECT_EQ(o.nSgbd, SGBD_ACCESS);
    EXPECT_TRUE(o.IsAccessExport());
    EXPECT_FALSE(o.IsMySqlFamily());
    // The options in o keep the values they were made from, so a changed system calls for a new
    // FromSettings.
    settings.FormatSGBD = SGBD_MYSQL;
    EXPECT_FALSE(MldWriteOptions::FromSettings(settings, true).IsAccessExport());
    EXPECT_TRUE(MldWriteOptions::FromSettings(settings, true).IsMySqlFamily());
}

TEST(SqlScriptWriter, MySqlLineCommentsHaveTheirBlank)
{
    // MySQL and MariaDB take "--" for a comment only when a blank follows.
    OrderModel m;
    AddComments(m, SQL_COMMENT_LINE);
    auto note = std::make_unique<MldNote>();
    // The second line is a bare "--". The line end after it already serves as the blank, so
    // nothing is added there.
    note->strCommentaire = QStringLiteral("--Règle R1\n--");
    note->lstLignes = {QString(), QStringLiteral("CREATE SEQUENCE s;")};
    m.model.mld.lstNotesAvant.push_back(std::move(note));
    // Primary and unique keys stay in CREATE TABLE in this position, and just the foreign key
    // moves to ALTER. CLIENT therefore has no ALTER statement.
    MldWriteOptions mysql = Options(CONSTRAINT_NAME_NONE, CONSTRAINT_FK_IN_ALTER);
    mysql.nSgbd = SGBD_MARIADB;
    const QString script = Script(m.model.mld, mysql, CommentMode(SQL_COMMENT_LINE));
    EXPECT_EQ(script, QStringLiteral("\n"
                                     "-- Règle R1\n"
                                     "--\n"
                                     "CREATE SEQUENCE s;\n"
                                     "\n"
                                     "CREATE TABLE CLIENT(\n"
                                     "   num_client INT,\n"
                                     "   nom VARCHAR(50), -- Nom\n"
                                     "   PRIMARY KEY(num_client)\n"
                                     ");\n"
                                     "\n"
                                     "-- Commandes\n"
                                     "-- des clients\n"
                                     "CREATE TABLE COMMANDE(\n"
                                     "   num_commande INT, -- Numéro\n"
                                     "   date_commande DATE NOT NULL, -- Date de saisie\n"
                                     "   reference VARCHAR(50),\n"
                                     "   num_client INT NOT NULL,\n"
                                     "   PRIMARY KEY(num_commande),\n"
                                     "   UNIQUE(reference)\n"
                                     ");\n"
                                     "\n"
                                     "ALTER TABLE COMMANDE\n"
                                     "   ADD FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n"));
    // The same model for another system keeps the comments as they were given.
    MldWriteOptions postgres = mysql;
    postgres.nSgbd = SGBD_POSTGRESQL;
    QString unchanged = script;
    // Derives the expected text by taking the added blanks out again. This works because the given
    // comments had no blank after "--", and the bare "--" line is followed by a line end, which
    // the replacement does not match.
    unchanged.replace(QStringLiteral("-- "), QStringLiteral("--"));
    EXPECT_EQ(Script(m.model.mld, postgres, CommentMode(SQL_COMMENT_LINE)), unchanged);
}

TEST(SqlScriptWriter, MySqlCommentTexts)
{
    MldWriteOptions mysql;
    mysql.nSgbd = SGBD_MYSQL;
    // A marker counts at the start of a line, with or without blanks before it: in "--b -- c" the
    // first one gets a blank and the second is left as text. A tab after the marker is as good as
    // a blank. These literals are narrow strings, hence fromUtf8 in the loop.
    const struct {
        const char* given;
        const char* written;
    } cases[] = {
        {" --Nom", " -- Nom"},
        {"--a\n--b -- c\n", "-- a\n-- b -- c\n"},
        {"---x", "-- -x"},            // "---" is no comment for MySQL either
        {"-- déjà\n--\ttab", "-- déjà\n--\ttab"},
        {"--", "--"},
        {"/* a\n     --b */", "/* a\n     --b */"}, // inside a block comment: the user's text
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlCommentText(QString::fromUtf8(c.given), mysql), QString::fromUtf8(c.written)) << c.given;
        // The default test options belong to another system, so the same text must come back
        // unchanged.
        EXPECT_EQ(SqlCommentText(QString::fromUtf8(c.given), Options()), QString::fromUtf8(c.given)) << c.given;
    }
}
