/*
 * Compares the SQL writer's output, character by character or by fragments, with scripts written
 * out by hand. Each test builds a small logical model with the fixture, sets a few fields on the
 * records or options, and renders it either through Script, which runs the whole writer, or
 * through TableBody, which runs the passes for one table only. Column type texts are fixed when
 * the model is built, from the system given to Model, while the statement layout follows
 * MldWriteOptions, so a test that depends on both has to set both. The later tests cover rules of
 * particular systems: where MySQL, MariaDB and SQLite put keys, and how the XML output agrees with
 * the script.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "mld/sql_key_writer.h"
#include "mld/sql_table_writer.h"
#include "styled_run_printer.h"
#include "sql_writer_fixture.h"

using namespace sqltest;

namespace {

// Expected CLIENT statement for unnamed keys kept in CREATE TABLE. It ends with a single line
// break and no blank line, so a test that expects a second table must add the separating "\n"
// itself.
const QString kClientCreate = QStringLiteral(
    "CREATE TABLE CLIENT(\n"
    "   num_client INT,\n"
    "   nom VARCHAR(50),\n"
    "   PRIMARY KEY(num_client)\n"
    ");\n");

// The statements of one table written alone into a fresh context: the columns and keys
// passes in the table loop's order, the ALTER text after the body.
QString TableBody(MldTable& table, const MldContext& mld, const MldWriteOptions& options)
{
    // The context is new on each call, so a test can render the same table several times with
    // different options and nothing, such as the numbering of constraint names, carries over from
    // the previous call.
    SqlWriteContext ctx;
    // BeginTable comes before the passes because they write into the table it opens. The statement
    // header is not part of the result: the text starts directly at the first column name, without
    // its three-space indent, which is why some expected texts are cut with mid(3).
    ctx.BeginTable(table.strNom, 0);
    MldTableContent& c = table.contenu;
    // The two flags go through their four combinations in a fixed order, and the text follows it.
    // The expected bodies show key columns, then plain columns, then foreign-key columns, then
    // PRIMARY KEY and UNIQUE, then FOREIGN KEY. Swapping calls would swap those parts.
    WriteCreateTable(c, ctx, mld, options, 1, 1, table.strNom, nullptr);
    // The table's plain columns are written by this separate call, between the key columns and the
    // foreign-key columns. A table made only of keys has an empty lstIndex and skips it.
    if (!c.lstIndex.empty())
        WriteXmlColonnes(c, ctx, options, nullptr);
    WriteCreateTable(c, ctx, mld, options, 0, 1, table.strNom, nullptr);
    WriteCreateTable(c, ctx, mld, options, 1, 0, table.strNom, nullptr);
    WriteCreateTable(c, ctx, mld, options, 0, 0, table.strNom, nullptr);
    // The bar marks the border between the two texts. An expected text that ends in "|" therefore
    // also asserts that nothing went to ALTER TABLE, and that the last item of the body has no
    // comma after it.
    return ctx.txtCreate.Text() + QStringLiteral("|") + ctx.txtAlter.Text();
}

} // namespace

TEST(SqlTableWriter, OrderExampleWithDefaultOptions)
{
    OrderModel m;
    // The foreign-key column comes after the table's own columns, and takes its NOT NULL from the
    // group's flag, which ForeignKey sets by default. The primary key columns carry no NOT NULL
    // here, and UNIQUE is a separate item instead of part of the column line.
    EXPECT_EQ(Script(m.model.mld, Options()),
              kClientCreate + QStringLiteral("\n"
                                             "CREATE TABLE COMMANDE(\n"
                                             "   num_commande INT,\n"
                                             "   date_commande DATE NOT NULL,\n"
                                             "   reference VARCHAR(50),\n"
                                             "   num_client INT NOT NULL,\n"
                                             "   PRIMARY KEY(num_commande),\n"
                                             "   UNIQUE(reference),\n"
                                             "   FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)\n"
                                             ");\n"));
}

TEST(SqlTableWriter, PrefixedNamesWithForeignKeysInAlterTable)
{
    OrderModel m;
    // Only the foreign key moves to ALTER TABLE; the primary and alternate keys stay in CREATE
    // TABLE. CLIENT has no foreign key, so it gets no ALTER statement. The names are the kind, the
    // table and, for a foreign key, the referenced table: FK_COMMANDE_CLIENT.
    EXPECT_EQ(Script(m.model.mld, Options(CONSTRAINT_NAME_PREFIX, CONSTRAINT_FK_IN_ALTER)),
              QStringLiteral("CREATE TABLE CLIENT(\n"
                             "   num_client INT,\n"
                             "   nom VARCHAR(50),\n"
                             "   CONSTRAINT PK_CLIENT PRIMARY KEY(num_client)\n"
                             ");\n"
                             "\n"
                             "CREATE TABLE COMMANDE(\n"
                             "   num_commande INT,\n"
                             "   date_commande DATE NOT NULL,\n"
                             "   reference VARCHAR(50),\n"
                             "   num_client INT NOT NULL,\n"
                             "   CONSTRAINT PK_COMMANDE PRIMARY KEY(num_commande),\n"
                             "   CONSTRAINT AK_COMMANDE UNIQUE(reference)\n"
                             ");\n"
                             "\n"
                             "ALTER TABLE COMMANDE\n"
                             "   ADD CONSTRAINT FK_COMMANDE_CLIENT FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n"));
}

TEST(SqlTableWriter, SuffixedNamesWithEveryKeyInAlterTable)
{
    OrderModel m;
    // With the keys gone, the last column line of each CREATE TABLE must lose its comma. The ALTER
    // statements follow after the last CREATE TABLE, one per table in table order, with their ADD
    // items separated by commas and closed by one semicolon.
    EXPECT_EQ(Script(m.model.mld, Options(CONSTRAINT_NAME_SUFFIX, CONSTRAINT_IN_ALTER)),
              QStringLiteral("CREATE TABLE CLIENT(\n"
                             "   num_client INT,\n"
                             "   nom VARCHAR(50)\n"
                             ");\n"
                             "\n"
                             "CREATE TABLE COMMANDE(\n"
                             "   num_commande INT,\n"
                             "   date_commande DATE NOT NULL,\n"
                             "   reference VARCHAR(50),\n"
                             "   num_client INT NOT NULL\n"
                             ");\n"
                             "\n"
                             "ALTER TABLE CLIENT\n"
                             "   ADD CONSTRAINT CLIENT_PK PRIMARY KEY(num_client);\n"
                             "\n"
                             "ALTER TABLE COMMANDE\n"
                             "   ADD CONSTRAINT COMMANDE_PK PRIMARY KEY(num_commande),\n"
                             "   ADD CONSTRAINT COMMANDE_AK UNIQUE(reference),\n"
                             "   ADD CONSTRAINT COMMANDE_CLIENT_FK FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n"));
}

TEST(SqlTableWriter, UnnamedKeysInAlterTableAndTableWithoutConstraints)
{
    // This model must outlive the script call: JOURNAL is moved into the other model below, but
    // its pSource still points at an element stored here. Being declared first, it is also
    // destroyed last.
    Model model;
    MldTable* log = model.Table(QStringLiteral("JOURNAL"));
    model.Column(log->contenu, QStringLiteral("texte"), Text(200));
    OrderModel m;
    // The move leaves a null pointer in the first model's list, so that model must not be written
    // afterwards. The tables are held by pointer, so inserting at the front leaves m.client and
    // m.commande valid.
    m.model.mld.lstTables.insert(m.model.mld.lstTables.begin(), std::move(model.mld.lstTables.front()));
    // JOURNAL has neither a key nor a unique column, so no ALTER TABLE JOURNAL may appear, and the
    // ALTER part starts with CLIENT.
    EXPECT_EQ(Script(m.model.mld, Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_ALTER)),
              QStringLiteral("CREATE TABLE JOURNAL(\n"
                             "   texte VARCHAR(200)\n"
                             ");\n"
                             "\n"
                             "CREATE TABLE CLIENT(\n"
                             "   num_client INT,\n"
                             "   nom VARCHAR(50)\n"
                             ");\n"
                             "\n"
                             "CREATE TABLE COMMANDE(\n"
                             "   num_commande INT,\n"
                             "   date_commande DATE NOT NULL,\n"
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

TEST(SqlTableWriter, RoleTextsTellForeignKeysApart)
{
    OrderModel m;
    // Clearing the list destroys the group that m.fk points at, so m.fk must not be used in the
    // rest of this test.
    m.commande->contenu.lstSousTables2.clear();
    m.model.ForeignKey(*m.commande, *m.client, true, QStringLiteral("livraison"));
    m.model.ForeignKey(*m.commande, *m.client, false, QStringLiteral("facturation"));
    // The two groups have the same target and the same column name, so only the role text keeps
    // their constraint names apart. It is appended after the referenced table: FK_COMMANDE_CLIENT
    // plus "livraison" gives FK_COMMANDE_CLIENT_livraison.
    const QString body = TableBody(*m.commande, m.model.mld, Options(CONSTRAINT_NAME_PREFIX));
    EXPECT_TRUE(body.contains(QStringLiteral(
        "   CONSTRAINT FK_COMMANDE_CLIENT_livraison FOREIGN KEY(num_client) REFERENCES CLIENT(num_client),\n"
        "   CONSTRAINT FK_COMMANDE_CLIENT_facturation FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)|")))
        << qPrintable(body);
    // With suffixed names the role still follows the referenced table, and the kind stays last:
    // COMMANDE_CLIENT_livraison_FK.
    const QString suffixed = TableBody(*m.commande, m.model.mld, Options(CONSTRAINT_NAME_SUFFIX));
    EXPECT_TRUE(suffixed.contains(QStringLiteral("CONSTRAINT COMMANDE_CLIENT_livraison_FK FOREIGN KEY")))
        << qPrintable(suffixed);
}

TEST(SqlTableWriter, TwoForeignKeysToOneTableWithoutRolesGetUniqueNames)
{
    OrderModel m;
    // OrderModel already holds one foreign key towards CLIENT, so with these two the table has
    // three groups whose plain names would be identical.
    m.model.ForeignKey(*m.commande, *m.client, false);
    m.model.ForeignKey(*m.commande, *m.client, false);
    struct Case {
        int naming;
        QStringList names;
    };
    // The first key keeps the plain name and numbering starts at 2. The number belongs to the base
    // name, so in suffix form it comes before the kind: COMMANDE_CLIENT_2_FK and not
    // COMMANDE_CLIENT_FK_2. The second case starts without a number again because TableBody uses a
    // new context.
    for (const Case& c : {Case{CONSTRAINT_NAME_PREFIX, {QStringLiteral("FK_COMMANDE_CLIENT"),
                                                        QStringLiteral("FK_COMMANDE_CLIENT_2"),
                                                        QStringLiteral("FK_COMMANDE_CLIENT_3")}},
                          Case{CONSTRAINT_NAME_SUFFIX, {QStringLiteral("COMMANDE_CLIENT_FK"),
                                                        QStringLiteral("COMMANDE_CLIENT_2_FK"),
                                                        QStringLiteral("COMMANDE_CLIENT_3_FK")}}}) {
        // Taking the section from index 1 keeps what follows the first bar, which is the ALTER
        // text alone.
        const QString alter = TableBody(*m.commande, m.model.mld, Options(c.naming, CONSTRAINT_FK_IN_ALTER))
                                  .section(QLatin1Char('|'), 1);
        // The ALTER text opens with the line break that separates it from the text before it. It
        // has no closing ";" here, since the passes of one table leave the statement open; in a
        // whole script the statement does end with ";".
        QString expected = QStringLiteral("\nALTER TABLE COMMANDE\n   ");
        for (const QString& name : c.names) {
            // The separator goes before each item except the first. Comparing with front() is
            // enough because the names in a case are all different.
            if (name != c.names.front())
                expected += QStringLiteral(",\n   ");
            expected += QStringLiteral("ADD CONSTRAINT ") + name
                        + QStringLiteral(" FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)");
        }
        EXPECT_EQ(alter, expected);
    }
}

TEST(SqlTableWriter, QuotedNamesEverywhere)
{
    OrderModel m;
    // The name contains the closing quote character itself. Inside brackets it has to be doubled,
    // so nom]x becomes [nom]]x]; left single, it would end the quoted name after "nom".
    m.client->contenu.lstIndex.front()->strNom = QStringLiteral("nom]x");
    // The two characters of the protection string are the opening and the closing quote. They go
    // around table, column and constraint names alike, including the ones inside key lists and
    // REFERENCES, but not around types.
    EXPECT_EQ(Script(m.model.mld, Options(CONSTRAINT_NAME_PREFIX, CONSTRAINT_IN_CREATE, QStringLiteral("[]"))),
              QStringLiteral("CREATE TABLE [CLIENT](\n"
                             "   [num_client] INT,\n"
                             "   [nom]]x] VARCHAR(50),\n"
                             "   CONSTRAINT [PK_CLIENT] PRIMARY KEY([num_client])\n"
                             ");\n"
                             "\n"
                             "CREATE TABLE [COMMANDE](\n"
                             "   [num_commande] INT,\n"
                             "   [date_commande] DATE NOT NULL,\n"
                             "   [reference] VARCHAR(50),\n"
                             "   [num_client] INT NOT NULL,\n"
                             "   CONSTRAINT [PK_COMMANDE] PRIMARY KEY([num_commande]),\n"
                             "   CONSTRAINT [AK_COMMANDE] UNIQUE([reference]),\n"
                             "   CONSTRAINT [FK_COMMANDE_CLIENT] FOREIGN KEY([num_client]) REFERENCES [CLIENT]([num_client])\n"
                             ");\n"));
}

TEST(SqlTableWriter, CascadeClausesOnlyWhenTheOptionIsOn)
{
    OrderModel m;
    // These settings live on the foreign-key group, while bCascade in the options decides whether
    // they are written at all. Both have to be on for a clause to appear.
    m.fk->bOnDeleteCascade = 1;
    m.fk->bOnUpdateCascade = 1;
    m.fk->bAutreClause = 1;
    m.fk->strAutreClause = QStringLiteral("DEFERRABLE");
    MldWriteOptions options = Options();
    // With the option at its default, the bar must directly follow the referenced column list, so
    // none of the three clauses, not even the free text, gets through.
    EXPECT_TRUE(TableBody(*m.commande, m.model.mld, options)
                    .endsWith(QStringLiteral("REFERENCES CLIENT(num_client)|")));
    options.bCascade = 1;
    // The clauses have a fixed order: ON DELETE, ON UPDATE, then the free text.
    EXPECT_TRUE(TableBody(*m.commande, m.model.mld, options)
                    .contains(QStringLiteral("   FOREIGN KEY(num_client) REFERENCES CLIENT(num_client) ON DELETE "
                                             "CASCADE ON UPDATE CASCADE DEFERRABLE|")));
    // strAutreClause still holds DEFERRABLE at this point; its flag alone is enough to keep it out
    // of the statement. ON DELETE CASCADE remains, which shows that the flags act independently.
    m.fk->bOnUpdateCascade = 0;
    m.fk->bAutreClause = 0;
    EXPECT_TRUE(TableBody(*m.commande, m.model.mld, options)
                    .contains(QStringLiteral("REFERENCES CLIENT(num_client) ON DELETE CASCADE|")));
}

TEST(SqlTableWriter, RelativeIdentifierAndCompositeKeysKeepTheFlattenedOrder)
{
    Model model;
    MldTable* commande = model.Table(QStringLiteral("COMMANDE"));
    model.Key(commande->contenu, QStringLiteral("annee"), model.Attribute(Integer()), 1);
    model.Key(commande->contenu, QStringLiteral("numero"), model.Attribute(Integer()), 2);
    MldTable* ligne = model.Table(QStringLiteral("LIGNE"));
    // The table's own key column has order 2 and the borrowed group below has order 1, so the
    // borrowed columns come first although they are added later.
    model.Key(ligne->contenu, QStringLiteral("num_ligne"), model.Attribute(Integer()), 2);
    model.BorrowedKey(*ligne, *commande, 1);
    model.Column(ligne->contenu, QStringLiteral("quantite"), Integer(), true);
    // A key group is never NOT NULL on its column lines: the primary key covers it.
    ligne->contenu.lstSousTables.front()->bNotNull = 1;
    // Order works on two levels. The borrowed annee and numero have orders 1 and 2 inside their
    // group, and the group as a whole stands at 1, so both precede num_ligne at 2: annee, numero,
    // num_ligne. The primary key and the foreign key must list the borrowed columns in that same
    // order. Borrowing a key also yields a FOREIGN KEY item without a separate call to ForeignKey.
    EXPECT_EQ(TableBody(*ligne, model.mld, Options()),
              QStringLiteral("   annee INT,\n"
                             "   numero INT,\n"
                             "   num_ligne INT,\n"
                             "   quantite INT NOT NULL,\n"
                             "   PRIMARY KEY(annee, numero, num_ligne),\n"
                             "   FOREIGN KEY(annee, numero) REFERENCES COMMANDE(annee, numero)|")
                  .mid(3));
}

TEST(SqlTableWriter, ColumnDetails)
{
    Model model;
    MldTable* client = model.Table(QStringLiteral("CLIENT"));
    model.Key(client->contenu, QStringLiteral("id"), model.Attribute(Integer()));
    MldTable* t = model.Table(QStringLiteral("T"));
    MldColonne* key = model.Key(t->contenu, QStringLiteral("a"), model.Attribute(Integer()), 1);
    // The complement is set on the returned record because Key has no parameter for it. It is
    // written after the type, and for a NOT NULL column after NOT NULL, as the line of column c
    // shows.
    key->strComplement = QStringLiteral("DEFAULT 0");
    model.Key(t->contenu, QStringLiteral("b"), model.Attribute(Integer()), 2);
    MldIndex* c = model.Column(t->contenu, QStringLiteral("c"), Text(5), true, true);
    c->strComplement = QStringLiteral("CHECK (c <> '')");
    // Passing false makes the reference optional, so the copied column id is written without NOT
    // NULL.
    model.ForeignKey(*t, *client, false);
    // Column c is both NOT NULL and unique: the first goes on its column line, the second becomes
    // a UNIQUE item between the primary and the foreign key.
    EXPECT_EQ(TableBody(*t, model.mld, Options()),
              QStringLiteral("a INT DEFAULT 0,\n"
                             "   b INT,\n"
                             "   c VARCHAR(5) NOT NULL CHECK (c <> ''),\n"
                             "   id INT,\n"
                             "   PRIMARY KEY(a, b),\n"
                             "   UNIQUE(c),\n"
                             "   FOREIGN KEY(id) REFERENCES CLIENT(id)|"));
}

TEST(SqlTableWriter, CollectColonnesMergesGroupsAndColumnsByOrderOnce)
{
    Model model;
    MldTable* a = model.Table(QStringLiteral("A"));
    model.Key(a->contenu, QStringLiteral("a1"), model.Attribute(Integer()));
    MldTable* t = model.Table(QStringLiteral("T"));
    // k3 is added before k1, so the order in which the columns were added differs from their order
    // numbers and cannot produce the expected list by itself.
    model.Key(t->contenu, QStringLiteral("k3"), model.Attribute(Integer()), 3);
    model.Key(t->contenu, QStringLiteral("k1"), model.Attribute(Integer()), 1);
    model.BorrowedKey(*t, *a, 2);
    // Both groups copy the same key column of A. Renaming the second copy lets the result tell
    // them apart; the two still share one source attribute, and both must be listed.
    model.BorrowedKey(*t, *a, 5)->lstColonnes.front()->strNom = QStringLiteral("a5");
    std::vector<MldColonne*> list;
    CollectColonnes(t->contenu, list, 0);
    // The second call gets the list already filled. A column that is in it must not be added
    // again, so the result stays at four entries.
    CollectColonnes(t->contenu, list, 0);
    QStringList names;
    for (const MldColonne* col : list)
        names << col->strNom;
    // Own columns and borrowed groups are merged by order number: k1 at 1, the group with a1 at 2,
    // k3 at 3, the group with a5 at 5. The gap at 4 has no effect.
    EXPECT_EQ(names, (QStringList{QStringLiteral("k1"), QStringLiteral("a1"), QStringLiteral("k3"),
                                  QStringLiteral("a5")}));
}

TEST(SqlTableWriter, StylesOfTheStatement)
{
    OrderModel m;
    // Erasing COMMANDE destroys its records, so m.commande and m.fk are no longer valid. CLIENT
    // alone must give exactly kClientCreate.
    m.model.mld.lstTables.erase(m.model.mld.lstTables.begin() + 1);
    SqlWriteContext ctx;
    WriteSqlScript(ctx, m.model.mld, Options(), {});
    const QString text = ctx.txtCreate.Text();
    // The positions below are worked out from this exact text, so comparing runs makes no sense
    // once the text differs; the assertion stops the test here.
    ASSERT_EQ(text, kClientCreate);
    // The last ")" is the one that closes the table body, because the one that ends the PRIMARY
    // KEY item comes earlier. In this text it is at index 87.
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    // Runs are start, end and style, with the end excluded. "CREATE TABLE CLIENT(" is 20
    // characters, giving 0 to 20; the body runs from 21 to 86, the closing ")" from 87 to 88 and
    // the ";" from 88 to 89. The line breaks at 20, 86 and 89 belong to no run.
    EXPECT_EQ(ctx.txtCreate.Runs(),
              (std::vector<StyledRun>{{0, 20, 23}, {21, int(close) - 1, 22}, {int(close), int(close) + 1, 23},
                                      {int(close) + 1, int(close) + 2, 22}}));
}

// Per database system, the type texts the table builders store show in the script.
TEST(SqlTableWriter, ScriptPerDatabaseSystem)
{
    struct Case {
        int sgbd;
        const char* expected;
    };
    // In each expected text num_client appears twice with a purpose: in CLIENT it has the counter
    // form of the system, such as INT IDENTITY, and in COMMANDE the plain integer form, since a
    // referencing column must not generate values. The two text columns differ in character set,
    // which shows as NVARCHAR2 against VARCHAR2 on Oracle.
    const Case cases[] = {
        {SGBD_ORACLE, "CREATE TABLE CLIENT(\n"
                      "   num_client NUMBER(10),\n"
                      "   nom NVARCHAR2(50),\n"
                      "   PRIMARY KEY(num_client)\n"
                      ");\n"
                      "\n"
                      "CREATE TABLE COMMANDE(\n"
                      "   num_commande NUMBER(10),\n"
                      "   date_commande TIMESTAMP NOT NULL,\n"
                      "   montant NUMBER(15,2),\n"
                      "   reference VARCHAR2(50),\n"
                      "   num_client NUMBER(10) NOT NULL,\n"
                      "   PRIMARY KEY(num_commande),\n"
                      "   UNIQUE(reference),\n"
                      "   FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)\n"
                      ");\n"},
        {SGBD_SQLSERVER, "CREATE TABLE CLIENT(\n"
                         "   num_client INT IDENTITY,\n"
                         "   nom NVARCHAR(50),\n"
                         "   PRIMARY KEY(num_client)\n"
                         ");\n"
                         "\n"
                         "CREATE TABLE COMMANDE(\n"
                         "   num_commande INT,\n"
                         "   date_commande DATETIME2 NOT NULL,\n"
                         "   montant DECIMAL(15,2),\n"
                         "   reference VARCHAR(50),\n"
                         "   num_client INT NOT NULL,\n"
                         "   PRIMARY KEY(num_commande),\n"
                         "   UNIQUE(reference),\n"
                         "   FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)\n"
                         ");\n"},
        {SGBD_SYBASE, "CREATE TABLE CLIENT(\n"
                      "   num_client INT IDENTITY,\n"
                      "   nom NVARCHAR(50),\n"
                      "   PRIMARY KEY(num_client)\n"
                      ");\n"
                      "\n"
                      "CREATE TABLE COMMANDE(\n"
                      "   num_commande INT,\n"
                      "   date_commande BIGDATETIME NOT NULL,\n"
                      "   montant DECIMAL(15,2),\n"
                      "   reference VARCHAR(50),\n"
                      "   num_client INT NOT NULL,\n"
                      "   PRIMARY KEY(num_commande),\n"
                      "   UNIQUE(reference),\n"
                      "   FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)\n"
                      ");\n"},
        {SGBD_DB2, "CREATE TABLE CLIENT(\n"
                   "   num_client INT GENERATED BY DEFAULT AS IDENTITY,\n"
                   "   nom VARGRAPHIC(50),\n"
                   "   PRIMARY KEY(num_client)\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE COMMANDE(\n"
                   "   num_commande INT,\n"
                   "   date_commande TIMESTAMP NOT NULL,\n"
                   "   montant DECIMAL(15,2),\n"
                   "   reference VARCHAR(50),\n"
                   "   num_client INT NOT NULL,\n"
                   "   PRIMARY KEY(num_commande),\n"
                   "   UNIQUE(reference),\n"
                   "   FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)\n"
                   ");\n"},
        {SGBD_ACCESS, "CREATE TABLE CLIENT(\n"
                      "   num_client COUNTER,\n"
                      "   nom VARCHAR(50),\n"
                      "   PRIMARY KEY(num_client)\n"
                      ");\n"
                      "\n"
                      "CREATE TABLE COMMANDE(\n"
                      "   num_commande INT,\n"
                      "   date_commande DATETIME NOT NULL,\n"
                      "   montant DECIMAL(15,2),\n"
                      "   reference VARCHAR(50),\n"
                      "   num_client INT NOT NULL,\n"
                      "   PRIMARY KEY(num_commande),\n"
                      "   UNIQUE(reference),\n"
                      "   FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)\n"
                      ");\n"},
    };
    for (const Case& c : cases) {
        // The system reaches the script only through this constructor, which decides the type
        // texts stored in the records. Options() below does not set nSgbd, so the layout of the
        // statements is the same in each case.
        Model model(c.sgbd);
        MldTable* client = model.Table(QStringLiteral("CLIENT"));
        model.Key(client->contenu, QStringLiteral("num_client"), model.Attribute(Counter()));
        model.Column(client->contenu, QStringLiteral("nom"), Text(50, JEU_UNICODE));
        MldTable* commande = model.Table(QStringLiteral("COMMANDE"));
        model.Key(commande->contenu, QStringLiteral("num_commande"), model.Attribute(Integer()));
        model.Column(commande->contenu, QStringLiteral("date_commande"), Date(DATE_DATE_HEURE), true);
        model.Column(commande->contenu, QStringLiteral("montant"), Decimal(15, 2));
        model.Column(commande->contenu, QStringLiteral("reference"), Text(50), false, true);
        // ForeignKey asks for the foreign-key form of the type when it copies the counter key,
        // which is what turns INT IDENTITY into INT in COMMANDE.
        model.ForeignKey(*commande, *client);
        EXPECT_EQ(Script(model.mld, Options()), QString::fromUtf8(c.expected)) << "sgbd " << c.sgbd;
    }
}

TEST(SqlTableWriter, MissingReferencedColumnGivesAnErrorNotABrokenKey)
{
    OrderModel m;
    // The group's column was made from an attribute that CLIENT has no column of.
    m.fk->lstColonnes.front()->pSource = m.model.Attribute(Integer());
    // The FOREIGN KEY item is dropped as a whole while its column stays in the table. UNIQUE
    // becomes the last item and must then have no comma after it.
    EXPECT_EQ(TableBody(*m.commande, m.model.mld, Options()),
              QStringLiteral("   num_commande INT,\n"
                             "   date_commande DATE NOT NULL,\n"
                             "   reference VARCHAR(50),\n"
                             "   num_client INT NOT NULL,\n"
                             "   PRIMARY KEY(num_commande),\n"
                             "   UNIQUE(reference)|")
                  .mid(3));

    // The check returns the name of the table the key was aimed at, not of the column or of the
    // table that holds the key. CLIENT has no foreign keys, so its own list is empty.
    EXPECT_EQ(MissingForeignKeyReferences(*m.commande, m.model.mld), QStringList{QStringLiteral("CLIENT")});
    EXPECT_EQ(MissingForeignKeyReferences(*m.client, m.model.mld), QStringList());

    // Even when the checks did not count it, the script holds only the message.
    SqlWriteContext ctx;
    // Rendering the whole script reacts differently from TableBody: one unresolved key replaces
    // the complete output, so the statements of the other tables do not appear either.
    WriteSqlScript(ctx, m.model.mld, Options(), {});
    EXPECT_EQ(ctx.txtCreate.Text(),
              QStringLiteral("Impossible de générer le script SQL : \nvoir les erreurs dans le MLD textuel"));
    // One run covers the message from its first to its last character. Its style number differs
    // from the two used for statements.
    EXPECT_EQ(ctx.txtCreate.Runs(), (std::vector<StyledRun>{{0, int(ctx.txtCreate.Text().size()), 24}}));
}

TEST(SqlTableWriter, MissingReferencesAreNamedOncePerTable)
{
    OrderModel m;
    m.model.ForeignKey(*m.commande, *m.client, false);
    MldTable* vendeur = m.model.Table(QStringLiteral("VENDEUR"));
    m.model.Key(vendeur->contenu, QStringLiteral("num_vendeur"), m.model.Attribute(Integer()));
    m.model.ForeignKey(*m.commande, *vendeur);
    // With the sources intact the three keys resolve, so the list is empty. This shows that the
    // names found below come from the change of sources alone.
    EXPECT_EQ(MissingForeignKeyReferences(*m.commande, m.model.mld), QStringList());
    // Each group gets a new attribute that no table has a column for, which breaks the three keys
    // at once. Attributes are kept in a deque, so adding more leaves the pointers already handed
    // out valid.
    for (const auto& group : m.commande->contenu.lstSousTables2)
        group->lstColonnes.front()->pSource = m.model.Attribute(Integer());
    // Two broken keys point at CLIENT and one at VENDEUR. CLIENT is named once, and the names come
    // in the order of the groups.
    EXPECT_EQ(MissingForeignKeyReferences(*m.commande, m.model.mld),
              (QStringList{QStringLiteral("CLIENT"), QStringLiteral("VENDEUR")}));
}

TEST(SqlTableWriter, IndexedForeignKeysResolveAsTheTableListReads)
{
    // Two tables built from one element: a key refers to the first of them, in list order,
    // that holds its column; a key whose column neither holds is named after the first.
    OrderModel m;
    MldTable* vendeur = m.model.Table(QStringLiteral("VENDEUR"));
    m.model.Key(vendeur->contenu, QStringLiteral("num_vendeur"), m.model.Attribute(Integer()));
    MldTable* copie = m.model.Table(QStringLiteral("VENDEUR_COPIE"));
    // Sharing pSource makes the two tables candidates for the same reference. They differ only in
    // their key columns, num_vendeur and code_vendeur, each made from its own attribute.
    copie->contenu.pSource = vendeur->contenu.pSource;
    m.model.Key(copie->contenu, QStringLiteral("code_vendeur"), m.model.Attribute(Integer()));
    m.model.ForeignKey(*m.commande, *copie);
    MldTableContent* broken = m.model.ForeignKey(*m.commande, *copie, false, QStringLiteral("ancien"));
    // The group still points at the shared element, but its column now comes from an attribute
    // that neither table holds, so this key cannot be resolved.
    broken->lstColonnes.front()->pSource = m.model.Attribute(Integer());

    // Both results have to be taken before IndexForeignKeys runs, because they are the reference
    // that the indexed results are compared with.
    const QString scanned = TableBody(*m.commande, m.model.mld, Options(CONSTRAINT_NAME_PREFIX));
    const QStringList scannedMissing = MissingForeignKeyReferences(*m.commande, m.model.mld);
    IndexForeignKeys(m.model.mld);
    // The second round checks that reading through the index leaves it unchanged and that it gives
    // the same answers again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(TableBody(*m.commande, m.model.mld, Options(CONSTRAINT_NAME_PREFIX)), scanned) << round;
        EXPECT_EQ(MissingForeignKeyReferences(*m.commande, m.model.mld), scannedMissing) << round;
    }
    // VENDEUR comes first in the list but has no column for this key, so the search goes on to
    // VENDEUR_COPIE. Taking the first table with a matching element would name the wrong one.
    EXPECT_TRUE(scanned.contains(QStringLiteral(
        "CONSTRAINT FK_COMMANDE_VENDEUR_COPIE FOREIGN KEY(code_vendeur) REFERENCES VENDEUR_COPIE(code_vendeur)")))
        << scanned.toStdString();
    // The role is part of the constraint name, so its absence shows that the unresolved key was
    // left out.
    EXPECT_FALSE(scanned.contains(QStringLiteral("ancien"))) << scanned.toStdString();
    // The message uses the first table built from the element, VENDEUR, although the group was
    // made from VENDEUR_COPIE: the group records only the element, not the table.
    EXPECT_EQ(scannedMissing, QStringList{QStringLiteral("VENDEUR")});
}

namespace {

// The order example with a reflexive foreign key on CLIENT (a client's sponsor).
struct SponsoredOrders : OrderModel {
    explicit SponsoredOrders(int sgbd) : OrderModel(sgbd)
    {
        // Using the table as its own target works because the copied columns go into a new group,
        // and that group is attached to the table only after the copying is done.
        MldTableContent* sponsor = model.ForeignKey(*client, *client, false, QStringLiteral("parrain"));
        // The copy starts out with the name of the key it refers to, which would give CLIENT two
        // columns called num_client. Only the name changes: the source attribute stays, so the key
        // still resolves to CLIENT(num_client).
        sponsor->lstColonnes.front()->strNom = QStringLiteral("num_client_parrain");
    }
};

// nSgbd decides how the statements are arranged and is independent of the system given to Model,
// which decides the types. Tests normally pass the same value to both; the PostgreSQL case on a
// MySQL model differs on purpose, to change the arrangement alone.
MldWriteOptions KeysInAlter(int sgbd)
{
    MldWriteOptions o = Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_ALTER);
    o.nSgbd = sgbd;
    return o;
}

// The CREATE TABLE part shared by the sponsor cases. It has no key items because KeysInAlter moves
// them out, and the sponsor column allows nulls. It stays the same when only the options change,
// since the type texts come from the model.
const QString kSponsoredCreates = QStringLiteral(
    "CREATE TABLE CLIENT(\n"
    "   num_client INT,\n"
    "   nom VARCHAR(50),\n"
    "   num_client_parrain INT\n"
    ");\n"
    "\n"
    "CREATE TABLE COMMANDE(\n"
    "   num_commande INT,\n"
    "   date_commande DATE NOT NULL,\n"
    "   reference VARCHAR(50),\n"
    "   num_client INT NOT NULL\n"
    ");\n");

} // namespace

TEST(SqlTableWriter, MySqlForeignKeysInAlterTableWaitOnlyForKeysNotInPlace)
{
    // One ALTER TABLE statement per table with all its keys, as on every system, when
    // every foreign key refers to a table whose key an earlier statement added.
    for (int sgbd : {SGBD_MYSQL, SGBD_MARIADB}) {
        OrderModel m(sgbd);
        // CLIENT comes before COMMANDE, so its primary key exists by the time the second statement
        // adds the foreign key, and nothing has to be postponed.
        EXPECT_TRUE(Script(m.model.mld, KeysInAlter(sgbd))
                        .endsWith(QStringLiteral("ALTER TABLE CLIENT\n"
                                                 "   ADD PRIMARY KEY(num_client);\n"
                                                 "\n"
                                                 "ALTER TABLE COMMANDE\n"
                                                 "   ADD PRIMARY KEY(num_commande),\n"
                                                 "   ADD UNIQUE(reference),\n"
                                                 "   ADD FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n")))
            << sgbd;
    }
    // MySQL and MariaDB check a foreign key when it is added, and refuse one whose key is
    // added in the same statement: a reflexive foreign key gets a statement of its own
    // after all the others.
    for (int sgbd : {SGBD_MYSQL, SGBD_MARIADB}) {
        SponsoredOrders m(sgbd);
        // Only the sponsor key moves to the end. The foreign key of COMMANDE stays with the other
        // keys of its table, because the first statement has already put the key of CLIENT in
        // place.
        EXPECT_EQ(Script(m.model.mld, KeysInAlter(sgbd)),
                  kSponsoredCreates
                      + QStringLiteral("\n"
                                       "ALTER TABLE CLIENT\n"
                                       "   ADD PRIMARY KEY(num_client);\n"
                                       "\n"
                                       "ALTER TABLE COMMANDE\n"
                                       "   ADD PRIMARY KEY(num_commande),\n"
                                       "   ADD UNIQUE(reference),\n"
                                       "   ADD FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n"
                                       "\n"
                                       "ALTER TABLE CLIENT\n"
                                       "   ADD FOREIGN KEY(num_client_parrain) REFERENCES CLIENT(num_client);\n"))
            << sgbd;
    }
    // So does a foreign key towards a table further down.
    {
        Model model(SGBD_MARIADB);
        MldTable* commande = model.Table(QStringLiteral("COMMANDE"));
        model.Key(commande->contenu, QStringLiteral("num_commande"), model.Attribute(Integer()));
        MldTable* client = model.Table(QStringLiteral("CLIENT"));
        model.Key(client->contenu, QStringLiteral("num_client"), model.Attribute(Integer()));
        model.ForeignKey(*commande, *client);
        // COMMANDE is listed before CLIENT, so the key it refers to does not exist yet when its
        // own statement runs. The postponed statement follows the one for CLIENT, and the first
        // statement keeps only the primary key.
        EXPECT_TRUE(Script(model.mld, KeysInAlter(SGBD_MARIADB))
                        .endsWith(QStringLiteral("ALTER TABLE COMMANDE\n"
                                                 "   ADD PRIMARY KEY(num_commande);\n"
                                                 "\n"
                                                 "ALTER TABLE CLIENT\n"
                                                 "   ADD PRIMARY KEY(num_client);\n"
                                                 "\n"
                                                 "ALTER TABLE COMMANDE\n"
                                                 "   ADD FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n")));
    }
    // Other systems keep one statement per table (the type texts do not matter here).
    SponsoredOrders m(SGBD_MYSQL);
    // The reflexive key stays in the same statement as the primary key it refers to, which is the
    // very combination that is split for MySQL and MariaDB.
    EXPECT_EQ(Script(m.model.mld, KeysInAlter(SGBD_POSTGRESQL)),
              kSponsoredCreates
                  + QStringLiteral("\n"
                                   "ALTER TABLE CLIENT\n"
                                   "   ADD PRIMARY KEY(num_client),\n"
                                   "   ADD FOREIGN KEY(num_client_parrain) REFERENCES CLIENT(num_client);\n"
                                   "\n"
                                   "ALTER TABLE COMMANDE\n"
                                   "   ADD PRIMARY KEY(num_commande),\n"
                                   "   ADD UNIQUE(reference),\n"
                                   "   ADD FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n"));
    // With only the foreign keys in ALTER TABLE nothing needs setting apart.
    SponsoredOrders fkOnly(SGBD_MYSQL);
    MldWriteOptions o = KeysInAlter(SGBD_MYSQL);
    // The primary keys are now part of CREATE TABLE, so they exist before the first ALTER TABLE.
    // The sponsor key therefore keeps its place in table order instead of going last.
    o.nPositionContrainte = CONSTRAINT_FK_IN_ALTER;
    EXPECT_TRUE(Script(fkOnly.model.mld, o)
                    .endsWith(QStringLiteral("ALTER TABLE CLIENT\n"
                                             "   ADD FOREIGN KEY(num_client_parrain) REFERENCES CLIENT(num_client);\n"
                                             "\n"
                                             "ALTER TABLE COMMANDE\n"
                                             "   ADD FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n")));
}

TEST(SqlTableWriter, AutoIncrementKeyStaysInCreateTable)
{
    // An AUTO_INCREMENT column must be a key when its table is created: with every key in
    // ALTER TABLE, its table keeps its primary and alternate keys in CREATE TABLE.
    Model model(SGBD_MARIADB);
    MldTable* client = model.Table(QStringLiteral("CLIENT"));
    model.Key(client->contenu, QStringLiteral("num_client"), model.Attribute(Counter()));
    model.Column(client->contenu, QStringLiteral("email"), Text(120), false, true);
    MldTable* commande = model.Table(QStringLiteral("COMMANDE"));
    model.Key(commande->contenu, QStringLiteral("num_commande"), model.Attribute(Integer()));
    model.ForeignKey(*commande, *client);
    // CLIENT keeps both keys and gets no ALTER statement, while COMMANDE, which has no counter,
    // still has its keys moved out. Its num_client is plain INT, so the copied column does not
    // count as a counter, and its foreign key can go with the primary key because the key of
    // CLIENT is already there.
    EXPECT_EQ(Script(model.mld, KeysInAlter(SGBD_MARIADB)),
              QStringLiteral("CREATE TABLE CLIENT(\n"
                             "   num_client INT AUTO_INCREMENT,\n"
                             "   email VARCHAR(120),\n"
                             "   PRIMARY KEY(num_client),\n"
                             "   UNIQUE(email)\n"
                             ");\n"
                             "\n"
                             "CREATE TABLE COMMANDE(\n"
                             "   num_commande INT,\n"
                             "   num_client INT NOT NULL\n"
                             ");\n"
                             "\n"
                             "ALTER TABLE COMMANDE\n"
                             "   ADD PRIMARY KEY(num_commande),\n"
                             "   ADD FOREIGN KEY(num_client) REFERENCES CLIENT(num_client);\n"));
}

TEST(SqlTableWriter, CounterAfterOtherKeyColumnsGetsAnIndexOnMySql)
{
    // MySQL and MariaDB want an AUTO_INCREMENT column first in some index; other systems
    // take the key as it is.
    const struct {
        int sgbd;
        QString intType;
        QString counterType;
        // Text expected after the PRIMARY KEY item, with its leading comma and line break. It is
        // empty where no extra index is needed, and the item then ends the list.
        QString index;
    } cases[] = {
        {SGBD_MYSQL, QStringLiteral("INT"), QStringLiteral("INT AUTO_INCREMENT"), QStringLiteral(",\n   INDEX(num_ligne)")},
        {SGBD_MARIADB, QStringLiteral("INT"), QStringLiteral("INT AUTO_INCREMENT"), QStringLiteral(",\n   INDEX(num_ligne)")},
        {SGBD_POSTGRESQL, QStringLiteral("INTEGER"), QStringLiteral("SERIAL"), QString()},
    };
    for (const auto& c : cases) {
        Model model(c.sgbd);
        MldTable* ligne = model.Table(QStringLiteral("LIGNE"));
        model.Key(ligne->contenu, QStringLiteral("num_facture"), model.Attribute(Integer()));
        // Both key columns have the default order 1, so they keep the order in which they were
        // added. That puts the counter second in the primary key, where the key does not serve as
        // an index starting with it.
        model.Key(ligne->contenu, QStringLiteral("num_ligne"), model.Attribute(Counter()));
        MldWriteOptions o = KeysInAlter(c.sgbd);
        // KeysInAlter is used here for its nSgbd setting; the position is put back so that the
        // keys and the extra index appear in CREATE TABLE.
        o.nPositionContrainte = CONSTRAINT_IN_CREATE;
        EXPECT_EQ(Script(model.mld, o), QStringLiteral("CREATE TABLE LIGNE(\n"
                                                       "   num_facture %1,\n"
                                                       "   num_ligne %2,\n"
                                                       "   PRIMARY KEY(num_facture, num_ligne)%3\n"
                                                       ");\n")
                                            .arg(c.intType, c.counterType, c.index))
            << c.sgbd;
    }
}

TEST(SqlTableWriter, SqliteCounterKeyIsWrittenOnItsColumn)
{
    // SQLite keeps a counter only on a column declared INTEGER PRIMARY KEY AUTOINCREMENT:
    // a key made of one counter of the table's own takes that form and the table loses its
    // PRIMARY KEY item; composite and borrowed keys keep theirs, and their columns are
    // written NOT NULL, which SQLite's keys are not unless they say so.
    Model model(SGBD_SQLITE);
    MldTable* client = model.Table(QStringLiteral("CLIENT"));
    model.Key(client->contenu, QStringLiteral("num_client"), model.Attribute(Counter()));
    model.Column(client->contenu, QStringLiteral("email"), Text(120), false, true);
    MldTable* ligne = model.Table(QStringLiteral("LIGNE"));
    model.Key(ligne->contenu, QStringLiteral("num_facture"), model.Attribute(Integer()));
    model.Key(ligne->contenu, QStringLiteral("num_ligne"), model.Attribute(Counter()), 2);
    MldTable* fiche = model.Table(QStringLiteral("FICHE"));
    // The key of FICHE is one column that comes from a counter, but it is borrowed: its values
    // come from CLIENT, so it must not get the AUTOINCREMENT form.
    model.BorrowedKey(*fiche, *client, 1);
    MldWriteOptions o = Options(CONSTRAINT_NAME_PREFIX);
    // The system has to be set here as well as in the model. The model supplies the INTEGER and
    // TEXT types, and this setting supplies the treatment of the keys.
    o.nSgbd = SGBD_SQLITE;
    RecordingXml xml;
    // The constraint name moves to the column line together with the key. In LIGNE the counter
    // num_ligne is one of two key columns, so it is written as an ordinary INTEGER NOT NULL.
    // CLIENT's own key column gets no NOT NULL.
    EXPECT_EQ(Script(model.mld, o, {}, &xml),
              QStringLiteral("CREATE TABLE CLIENT(\n"
                             "   num_client INTEGER CONSTRAINT PK_CLIENT PRIMARY KEY AUTOINCREMENT,\n"
                             "   email TEXT,\n"
                             "   CONSTRAINT AK_CLIENT UNIQUE(email)\n"
                             ");\n"
                             "\n"
                             "CREATE TABLE LIGNE(\n"
                             "   num_facture INTEGER NOT NULL,\n"
                             "   num_ligne INTEGER NOT NULL,\n"
                             "   CONSTRAINT PK_LIGNE PRIMARY KEY(num_facture, num_ligne)\n"
                             ");\n"
                             "\n"
                             "CREATE TABLE FICHE(\n"
                             "   num_client INTEGER NOT NULL,\n"
                             "   CONSTRAINT PK_FICHE PRIMARY KEY(num_client),\n"
                             "   CONSTRAINT FK_FICHE_CLIENT FOREIGN KEY(num_client) REFERENCES CLIENT(num_client)\n"
                             ");\n"));
    // The XML export still describes the key.
    EXPECT_TRUE(xml.out.contains(QStringLiteral("<PK><Name>PK_CLIENT</Name><Key>num_client</Key></PK>")))
        << xml.out.toStdString();

    // Unnamed, and with every key in ALTER TABLE: the counter's key stays on its column.
    MldWriteOptions alter = KeysInAlter(SGBD_SQLITE);
    // The same model is written a second time with other options; the writer gets a new context
    // from Script.
    const QString script = Script(model.mld, alter);
    EXPECT_TRUE(script.startsWith(QStringLiteral("CREATE TABLE CLIENT(\n"
                                                 "   num_client INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                                 "   email TEXT\n"
                                                 ");\n")))
        << script.toStdString();
    // The alternate key is not tied to the counter and still moves out. The matched text is the
    // whole statement, so it also shows that no primary key is added there a second time.
    EXPECT_TRUE(script.contains(QStringLiteral("ALTER TABLE CLIENT\n   ADD UNIQUE(email);\n"))) << script.toStdString();
    // Only CLIENT qualifies; a count above 1 would mean that the composite key of LIGNE or the
    // borrowed key of FICHE had taken the counter form.
    EXPECT_EQ(script.count(QStringLiteral("AUTOINCREMENT")), 1);
}

TEST(SqlTableWriter, TheXmlMarksNotNullTheColumnsTheScriptWritesNotNull)
{
    // Each column of the script, with whether its line says NOT NULL, against the XML's
    // columns in the same order, for a model with a counter key, a composite key, a
    // borrowed key and a foreign key, on SQLite (whose key columns say it) and others.
    for (const int sgbd : {SGBD_SQLITE, SGBD_MYSQL, SGBD_POSTGRESQL}) {
        Model model(sgbd);
        MldTable* client = model.Table(QStringLiteral("CLIENT"));
        model.Key(client->contenu, QStringLiteral("num_client"), model.Attribute(Counter()));
        model.Column(client->contenu, QStringLiteral("email"), Text(120), true);
        MldTable* ligne = model.Table(QStringLiteral("LIGNE"));
        model.Key(ligne->contenu, QStringLiteral("num_facture"), model.Attribute(Integer()));
        model.Key(ligne->contenu, QStringLiteral("num_ligne"), model.Attribute(Integer()), 2);
        // The optional reference gives a num_client without NOT NULL, while FICHE has one that is
        // part of its key. The name thus occurs in three tables with different rules, and only the
        // position in the list tells them apart.
        model.ForeignKey(*ligne, *client, false);
        MldTable* fiche = model.Table(QStringLiteral("FICHE"));
        model.BorrowedKey(*fiche, *client, 1);
        model.Key(fiche->contenu, QStringLiteral("num_fiche"), model.Attribute(Integer()), 2);
        MldWriteOptions o = Options();
        o.nSgbd = sgbd;
        RecordingXml xml;
        const QString script = Script(model.mld, o, {}, &xml);

        QStringList fromScript;
        for (const QString& line : script.split(u'\n')) {
            // Column lines are the indented ones that are not key items. The bracket in "KEY("
            // matters: the SQLite line "num_client INTEGER PRIMARY KEY AUTOINCREMENT" contains KEY
            // without a bracket and must be kept as a column.
            if (!line.startsWith(QLatin1String("   ")) || line.contains(QLatin1String("KEY("))
                || line.contains(QLatin1String("UNIQUE(")))
                continue;
            // The first word is the column name, and the rest is reduced to whether it says NOT
            // NULL. For example "   num_facture INTEGER NOT NULL," becomes "num_facture NOT NULL",
            // and "   num_client INT" becomes "num_client".
            fromScript << line.trimmed().section(u' ', 0, 0)
                              + (line.contains(QLatin1String(" NOT NULL")) ? QStringLiteral(" NOT NULL") : QString());
        }
        QStringList fromXml;
        // Property is optional in the pattern, because a column without one must still be matched.
        // Its capture is then empty, and the column counts as not marked.
        static const QRegularExpression column(QStringLiteral("<Column><Name>([^<]*)</Name><Type>[^<]*</Type>"
                                                              "(?:<Property>([^<]*)</Property>)?"));
        for (auto it = column.globalMatch(xml.out); it.hasNext();) {
            const auto match = it.next();
            fromXml << match.captured(1)
                           + (match.captured(2).contains(QLatin1String("NOT NULL")) ? QStringLiteral(" NOT NULL")
                                                                                   : QString());
        }
        EXPECT_EQ(fromXml, fromScript) << sgbd << "\n" << script.toStdString();
        // Two empty lists would also be equal, so the count guards the comparison: two columns in
        // CLIENT, three in LIGNE with the foreign key, and two in FICHE make 7.
        EXPECT_EQ(fromScript.size(), 7) << script.toStdString();
        // Agreement alone would also hold if both outputs left NOT NULL out, so one key column
        // that SQLite must mark is checked by name.
        if (sgbd == SGBD_SQLITE)
            EXPECT_TRUE(fromXml.contains(QStringLiteral("num_fiche NOT NULL")));
    }
}
