// Scripts of the systems without a test server, written the way their own tools write
// them, are read to the end and give their model: SQL Server's generated scripts (GO
// batches, brackets, filegroups), an Oracle export and an Access (Jet) script.
#include <gtest/gtest.h>

#include "sql_rules/sql_types.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/generation_mcd.h"
#include "retro_support.h"

namespace {

struct ForeignScript {
    // It becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Used twice: for the analysis of the script and as FormatSGBD of the document that receives
    // the model.
    int sgbd;
    const char* script;
    QStringList keys; // the keys of every table, as DescribeTable writes them
};

// Each script has two tables and one foreign key, since the test expects the same model from all
// of them. The first has no semicolons: GO separates its statements. In the Access script, the
// unique index WITH PRIMARY counts as the primary key of Client, while the plain index gives no
// key. The key written in the column IdCommande is listed after the foreign key.
const ForeignScript kScripts[] = {
    {"SqlServerGeneratedScript", SGBD_SQLSERVER,
     "USE [Ventes]\n"
     "GO\n"
     "SET ANSI_NULLS ON\n"
     "GO\n"
     "SET QUOTED_IDENTIFIER ON\n"
     "GO\n"
     "CREATE TABLE [dbo].[Client](\n"
     "\t[IdClient] [int] IDENTITY(1,1) NOT NULL,\n"
     "\t[Nom] [nvarchar](50) NOT NULL,\n"
     "\t[Solde] [decimal](10, 2) NULL,\n"
     " CONSTRAINT [PK_Client] PRIMARY KEY CLUSTERED \n"
     "(\n"
     "\t[IdClient] ASC\n"
     ")WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF) ON [PRIMARY]\n"
     ") ON [PRIMARY]\n"
     "GO\n"
     "CREATE TABLE [dbo].[Commande](\n"
     "\t[IdCommande] [int] IDENTITY(1,1) NOT NULL,\n"
     "\t[IdClient] [int] NOT NULL,\n"
     "\t[DateCommande] [datetime2](7) NULL,\n"
     " CONSTRAINT [PK_Commande] PRIMARY KEY CLUSTERED \n"
     "(\n"
     "\t[IdCommande] ASC\n"
     ")WITH (PAD_INDEX = OFF) ON [PRIMARY]\n"
     ") ON [PRIMARY]\n"
     "GO\n"
     "ALTER TABLE [dbo].[Commande]  WITH CHECK ADD  CONSTRAINT [FK_Commande_Client] FOREIGN KEY([IdClient])\n"
     "REFERENCES [dbo].[Client] ([IdClient])\n"
     "ON DELETE CASCADE\n"
     "GO\n"
     "ALTER TABLE [dbo].[Commande] CHECK CONSTRAINT [FK_Commande_Client]\n"
     "GO\n",
     {"Client: PK(IdClient)", "Commande: PK(IdCommande)", "Commande: FK(IdClient)->Client(IdClient) ON DELETE CASCADE"}},
    {"OracleExport", SGBD_ORACLE,
     "CREATE TABLE \"VENTES\".\"CLIENT\" \n"
     "   (\t\"ID_CLIENT\" NUMBER(10,0) NOT NULL ENABLE, \n"
     "\t\"NOM\" VARCHAR2(50 BYTE) NOT NULL ENABLE, \n"
     "\t\"SOLDE\" NUMBER, \n"
     "\t CONSTRAINT \"PK_CLIENT\" PRIMARY KEY (\"ID_CLIENT\")\n"
     "  USING INDEX PCTFREE 10 INITRANS 2 MAXTRANS 255 TABLESPACE \"USERS\"  ENABLE\n"
     "   ) SEGMENT CREATION IMMEDIATE \n"
     "  PCTFREE 10 PCTUSED 40 INITRANS 1 MAXTRANS 255 NOCOMPRESS LOGGING\n"
     "  TABLESPACE \"USERS\" ;\n"
     "CREATE TABLE \"VENTES\".\"COMMANDE\" \n"
     "   (\t\"ID_COMMANDE\" NUMBER(10,0) NOT NULL ENABLE, \n"
     "\t\"ID_CLIENT\" NUMBER(10,0), \n"
     "\t\"DATE_COMMANDE\" DATE, \n"
     "\t CONSTRAINT \"PK_COMMANDE\" PRIMARY KEY (\"ID_COMMANDE\") ENABLE, \n"
     "\t CONSTRAINT \"FK_COMMANDE_CLIENT\" FOREIGN KEY (\"ID_CLIENT\")\n"
     "\t  REFERENCES \"VENTES\".\"CLIENT\" (\"ID_CLIENT\") ON DELETE SET NULL ENABLE\n"
     "   ) TABLESPACE \"USERS\" ;\n"
     "COMMENT ON TABLE \"VENTES\".\"CLIENT\" IS 'Les clients';\n",
     {"CLIENT: PK(ID_CLIENT)", "COMMANDE: PK(ID_COMMANDE)", "COMMANDE: FK(ID_CLIENT)->CLIENT(ID_CLIENT) <ON DELETE SET NULL ENABLE>"}},
    {"AccessScript", SGBD_ACCESS,
     "CREATE TABLE [Client] ([IdClient] COUNTER, [Nom] TEXT(50) NOT NULL, [Actif] YESNO);\n"
     "CREATE UNIQUE INDEX [PrimaryKey] ON [Client] ([IdClient]) WITH PRIMARY;\n"
     "CREATE TABLE [Commande] ([IdCommande] AUTOINCREMENT PRIMARY KEY, [IdClient] LONG NOT NULL,\n"
     "  [Montant] CURRENCY, CONSTRAINT [FK_Commande_Client] FOREIGN KEY ([IdClient]) REFERENCES [Client] ([IdClient]));\n"
     "CREATE INDEX [IdxNom] ON [Client] ([Nom]);\n",
     {"Client: PK(IdClient)", "Commande: FK(IdClient)->Client(IdClient)", "Commande: PK(IdCommande)"}},
};

class ForeignScripts : public ::testing::TestWithParam<ForeignScript> {};

TEST_P(ForeignScripts, AreReadToTheEndAndGiveTheirModel)
{
    const ForeignScript& c = GetParam();
    auto a = retrotest::Analyse(QString::fromLatin1(c.script), c.sgbd);
    ASSERT_EQ(a->ErrorText(), QString());
    QStringList keys;
    // A key line has a parenthesis and no " : ", as in "PK(IdClient)". The second condition is
    // needed because a column line can contain a parenthesis too, for example in its type text or
    // its default.
    for (const auto& t : a->lstInstructions)
        for (const QString& line : retrotest::DescribeTable(*t))
            if (line.contains(QLatin1Char('(')) && !line.contains(QStringLiteral(" : ")))
                keys << t->strTable + QStringLiteral(": ") + line;
    EXPECT_EQ(keys, c.keys);

    // The model: two entities joined by one association.
    CZizarirDoc doc;
    doc.ResetSettings();
    // Set after ResetSettings, so that the system of the script is the one in force when the model
    // is built.
    doc.m_settings.FormatSGBD = c.sgbd;
    ViewContext view;
    doc.AttachView(&view);
    McdBuilder builder(doc, &view);
    // The builder was made from doc, and the objects it creates are counted below in m_objets.
    GenerateMcd(*a, builder);
    int entities = 0, associations = 0;
    for (CDrawObj* e : doc.m_objets) {
        entities += e->GetType() == DrawType::Entite ? 1 : 0;
        associations += e->GetType() == DrawType::Relation ? 1 : 0;
    }
    // Client and Commande each become an entity, and the foreign key between them becomes the
    // association. These checks use EXPECT so that a failure still reaches DetachView.
    EXPECT_EQ(entities, 2);
    EXPECT_EQ(associations, 1);
    // doc is declared before view and therefore destroyed after it, so the view has to be detached
    // while it still exists.
    doc.DetachView(&view);
}

// The lambda names each test after its script, as in
// Systems/ForeignScripts.AreReadToTheEndAndGiveTheirModel/OracleExport, where the default would be
// a number.
INSTANTIATE_TEST_SUITE_P(Systems, ForeignScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<ForeignScript>& info) { return info.param.name; });

} // namespace
