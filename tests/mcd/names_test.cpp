// The names and comments entities, UML classes and associations hand to their texts and to
// the generator: display lines, table and column names, SQL type texts, comment blocks.
#include "mcd_fixture.h"

#include "sql_rules/sql_names.h"
#include "sql_rules/sql_types.h"

namespace {

void SetMasks(CZizarirDoc& doc, const QString& masks)
{
    ModelSettings::WriteFixedText(doc.m_settings.CaracteresMasquage, masks);
}

} // namespace

TEST_F(McdTest, TitleLinesLoseTheirMaskingCharacters)
{
    const struct {
        QString masks;
        QString line;
        int fictive;
        QString expected;
    } cases[] = {
        {QStringLiteral("[]"), QStringLiteral("Client [privé]"), 0, QStringLiteral("Client privé")},
        {QStringLiteral("[]"), QStringLiteral("Client [privé]"), 1, QStringLiteral("(Client privé)")},
        // Every occurrence goes, paired or not.
        {QStringLiteral("[]"), QStringLiteral("a[b[c]]"), 0, QStringLiteral("abc")},
        // A fictive entity without a name shows an empty line, not a pair of parentheses.
        {QStringLiteral("[]"), QStringLiteral("[]"), 1, QString()},
        {QString(), QStringLiteral("Client [privé]"), 0, QStringLiteral("Client [privé]")},
        // One masking character removes only itself.
        {QStringLiteral("#"), QStringLiteral("#Client#"), 0, QStringLiteral("Client")},
    };
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    for (const auto& c : cases) {
        SetMasks(doc, c.masks);
        e->m_bFictive = c.fictive;
        EXPECT_EQ(e->TransformTitleLine(c.line), c.expected) << c.line.toStdString();
    }
}

TEST_F(McdTest, UmlTitleAndRowsCarryThePlusPrefixUnlessSimplified)
{
    SetMasks(doc, QStringLiteral("[]"));
    CDrawEntite* e = Entity(QStringLiteral("Client [privé]"));
    CUnParametre* id = AddAttribute(e, QStringLiteral("id [interne]"));
    int flag = 7;
    EXPECT_EQ(e->GetLogicalName(0), QStringLiteral("+ Client privé"));
    EXPECT_EQ(e->GetLabel(id, flag), QStringLiteral("+ id interne"));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(e->GetShortLabel(id), QStringLiteral("id interne"));

    doc.m_settings.AffichageUMLSimplifie = 1;
    e->m_bFictive = 1;
    EXPECT_EQ(e->GetLogicalName(0), QStringLiteral("(Client privé)"));
    EXPECT_EQ(e->GetLabel(id, flag), QStringLiteral("id interne"));

    // A UML class shows its attributes' names as they stand.
    CDrawEntiteUML* uml = AssociationClass(Association(QStringLiteral("Commande")), CRect(0, 0, 30, 50));
    EXPECT_EQ(uml->GetShortLabel(id), QStringLiteral("id [interne]"));
    EXPECT_EQ(uml->GetLabel(id, flag), QStringLiteral("id [interne]"));

    // Without a title line there is no UML title.
    e->m_pTitre->lstLignes.clear();
    EXPECT_EQ(e->GetLogicalName(0), QString());
}

TEST_F(McdTest, TableNamesFollowTheLogicalNameOrTheDocumentStyle)
{
    const struct {
        QString title;
        QString logical;
        int external;
        int sql;
        int style;
        QString expected;
    } cases[] = {
        // The conceptual name, normalised for the script, loses its masked part.
        {QStringLiteral("Client [privé] Pro"), QString(), 0, 1, NAMING_STANDARD, QStringLiteral("Client_Pro")},
        {QStringLiteral("Client [privé] Pro"), QString(), 0, 0, NAMING_STANDARD, QStringLiteral("Client [privé] Pro")},
        {QStringLiteral("Nom Client"), QString(), 0, 1, NAMING_SNAKE_CASE, QStringLiteral("nom_client")},
        {QStringLiteral("Order"), QString(), 0, 1, NAMING_STANDARD, QStringLiteral("Order_")},
        // A typed logical name keeps its form (style 5), reserved words aside.
        {QStringLiteral("Client"), QStringLiteral("Mon client"), 0, 1, NAMING_SNAKE_CASE, QStringLiteral("Mon client")},
        {QStringLiteral("Client"), QStringLiteral("Order"), 0, 1, NAMING_STANDARD, QStringLiteral("Order_")},
        {QStringLiteral("Client"), QStringLiteral("Order"), 0, 0, NAMING_STANDARD, QStringLiteral("Order")},
        // An entity of an external model keeps its table's name as typed.
        {QStringLiteral("Client"), QStringLiteral("Order"), 1, 1, NAMING_STANDARD, QStringLiteral("Order")},
        // A blank logical name counts as none.
        {QStringLiteral("Client"), QStringLiteral("   "), 0, 1, NAMING_SCREAMING_SNAKE, QStringLiteral("CLIENT")},
    };
    SetMasks(doc, QStringLiteral("[]"));
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    for (const auto& c : cases) {
        doc.m_settings.TypologieNomLogique = c.style;
        e->m_pTitre->lstLignes = QStringList{c.title};
        e->m_pTitre->strNomLogique = c.logical;
        e->m_bModeleExterne = c.external;
        EXPECT_EQ(e->GetLogicalTitle(c.sql), c.expected) << c.title.toStdString() << " / " << c.logical.toStdString();
    }
    // No title line, no name.
    e->m_pTitre->lstLignes.clear();
    e->m_pTitre->strNomLogique.clear();
    EXPECT_EQ(e->GetLogicalTitle(1), QString());
}

TEST_F(McdTest, ColumnNamesFollowTheMaskTheRoleAndTheNamingStyle)
{
    const struct {
        QString name;
        QString logical;
        QString mask;
        QString role;
        bool rename;
        int style;
        QString expected;
    } cases[] = {
        {QStringLiteral("id"), QString(), QString(), QString(), false, NAMING_STANDARD, QStringLiteral("id")},
        {QStringLiteral("id"), QString(), QStringLiteral("[FK]_[Classe]"), QString(), false, NAMING_STANDARD,
         QStringLiteral("id_Client")},
        {QStringLiteral("id"), QString(), QStringLiteral("[FK]_[Classe]"), QStringLiteral("resp"), false,
         NAMING_STANDARD, QStringLiteral("id_Client_resp")},
        // The marks are found without regard to case.
        {QStringLiteral("id"), QString(), QStringLiteral("[classe]_[fk]"), QString(), false, NAMING_STANDARD,
         QStringLiteral("Client_id")},
        // A blank mask counts as none.
        {QStringLiteral("id"), QString(), QStringLiteral("  "), QStringLiteral("resp"), false, NAMING_STANDARD,
         QStringLiteral("id_resp")},
        // Renaming with a role: the role alone, in the document's style.
        {QStringLiteral("id"), QString(), QStringLiteral("[FK]_[Classe]"), QStringLiteral("Resp Achat"), true,
         NAMING_SNAKE_CASE, QStringLiteral("resp_achat")},
        {QStringLiteral("id"), QString(), QString(), QString(), true, NAMING_STANDARD, QStringLiteral("id")},
        // A conceptual name follows the style and loses its masked parts...
        {QStringLiteral("Nom [interne] Client"), QString(), QString(), QString(), false, NAMING_SNAKE_CASE,
         QStringLiteral("nom_client")},
        // ...a typed logical name keeps its form, masks and all.
        {QStringLiteral("Nom Client"), QStringLiteral("Nom [x]"), QString(), QString(), false, NAMING_SNAKE_CASE,
         QStringLiteral("Nom [x]")},
        {QStringLiteral("select"), QString(), QString(), QString(), false, NAMING_STANDARD, QStringLiteral("select_")},
    };
    SetMasks(doc, QStringLiteral("[]"));
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    CUnParametre* a = AddAttribute(e, QString());
    for (const auto& c : cases) {
        doc.m_settings.TypologieNomLogique = c.style;
        a->strNom = c.name;
        a->strNomLogique = c.logical;
        EXPECT_EQ(e->GetAttributeDisplayName(a, c.mask, c.role, c.rename), c.expected)
            << c.name.toStdString() << " / " << c.mask.toStdString() << " / " << c.role.toStdString();
    }
    // "[Classe]" is the table's name as typed, not normalised.
    e->m_pTitre->strNomLogique = QStringLiteral("T Client");
    a->strNom = QStringLiteral("id");
    a->strNomLogique.clear();
    doc.m_settings.TypologieNomLogique = NAMING_AS_CONCEPTUAL;
    EXPECT_EQ(e->GetAttributeDisplayName(a, QStringLiteral("[FK] [Classe]"), QString(), false),
              QStringLiteral("id T Client"));
    // The MLD row of an attribute is its column name without mask or role.
    int flag = 5;
    EXPECT_EQ(e->GetAltLabel(a, flag), QStringLiteral("id"));
    EXPECT_EQ(flag, 0);
}

TEST_F(McdTest, CommentBlocksInTheThreeStyles)
{
    const struct {
        QStringList lines;
        int style;
        QString expected;
    } cases[] = {
        {{QStringLiteral("a"), QString(), QStringLiteral("b")}, 1, QStringLiteral("/* a\n     b */")},
        {{QStringLiteral("a"), QStringLiteral("  "), QStringLiteral("b")}, 2, QStringLiteral("--a\n--b")},
        {{QStringLiteral("a"), QString(), QStringLiteral("b")}, 3, QStringLiteral("a\r\nb")},
        {{QStringLiteral("a"), QString(), QStringLiteral("b")}, 10, QStringLiteral("a\r\nb")},
        {{QStringLiteral("a")}, 0, QString()},
        {{QStringLiteral("a")}, 4, QString()},
        // Lines keep their blanks; the trimming only tells empty lines.
        {{QStringLiteral(" a ")}, 1, QStringLiteral("/*  a  */")},
        {{QString(), QStringLiteral(" ")}, 1, QString()},
        // A "*/" typed in the comment must not end the script's comment early.
        {{QStringLiteral("x */ y"), QStringLiteral("**/")}, 1, QStringLiteral("/* x * / y\n     ** / */")},
        {{QStringLiteral("x */ y")}, 2, QStringLiteral("--x */ y")},
    };
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    CDrawRelation* r = Association(QStringLiteral("Commande"));
    for (const auto& c : cases) {
        e->m_pCommentaire->lstLignes = c.lines;
        r->m_pCommentaire->lstLignes = c.lines;
        EXPECT_EQ(e->GetSqlCommentBlock(c.style), c.expected) << c.style;
        EXPECT_EQ(r->GetSqlCommentBlock(c.style), c.expected) << c.style;
    }
    // Without a style of its own, the document's.
    e->m_pCommentaire->lstLignes = QStringList{QStringLiteral("a")};
    doc.m_settings.CommentaireDansScript = 2;
    EXPECT_EQ(e->GetSqlCommentBlock(), QStringLiteral("--a"));
    e->m_pCommentaire->lstLignes.clear();
    EXPECT_EQ(e->GetSqlCommentBlock(1), QString());
}

TEST_F(McdTest, ColumnCommentsOnOneLine)
{
    const struct {
        QString comment;
        int style;
        QString expected;
    } cases[] = {
        {QStringLiteral("x"), 1, QStringLiteral(" /* x*/")},
        {QStringLiteral("x"), 2, QStringLiteral(" --x")},
        {QStringLiteral("x"), 3, QStringLiteral("x")},
        {QStringLiteral("x"), 10, QStringLiteral("x")},
        {QStringLiteral("x"), 0, QString()},
        {QStringLiteral("x"), 5, QString()},
        {QString(), 1, QString()},
        {QStringLiteral("a\r\nb"), 1, QStringLiteral(" /* a b*/")},
        {QStringLiteral("a\r\nb"), 3, QStringLiteral("a b")},
        // The end of a block comment is neutralised, also one that joining the lines makes.
        {QStringLiteral("a*/b"), 1, QStringLiteral(" /* a* /b*/")},
        {QStringLiteral("a*\n/b"), 1, QStringLiteral(" /* a* /b*/")},
    };
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    CUnParametre* a = AddAttribute(e, QStringLiteral("id"));
    for (const auto& c : cases) {
        a->strCommentaire = c.comment;
        EXPECT_EQ(e->GetSqlCommentLine(a, c.style), c.expected) << c.comment.toStdString() << " " << c.style;
    }
    EXPECT_EQ(e->GetSqlCommentLine(nullptr, 1), QString());
}

TEST_F(McdTest, DataTypeColumnShowsTypesOrIndexNames)
{
    doc.m_settings.FormatSGBD = SGBD_MYSQL;
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    CDrawRelation* r = Association(QStringLiteral("Commande"));
    CUnParametre* plain = AddAttribute(e, QStringLiteral("nom"));
    CUnParametre* unique = AddAttribute(e, QStringLiteral("mail"));
    unique->bUnique = 1;
    unique->strAutreIndex = QStringLiteral("ix_mail");
    CUnParametre* identifier = AddAttribute(e, QStringLiteral("id"));
    identifier->bIdentifiant = 1;
    identifier->strAutreIndex = QStringLiteral("ix_id");
    CUnParametre* unnamed = AddAttribute(e, QString());
    const QString varchar = GetSqlType(*plain, 0, SGBD_MYSQL, doc.m_sgbdPerso, QString(), QString());
    ASSERT_FALSE(varchar.isEmpty());

    doc.m_settings.NatureType = 0;
    EXPECT_EQ(e->GetAttributeSqlType(plain), varchar);
    EXPECT_EQ(e->GetAttributeSqlType(unnamed), QString());
    doc.m_settings.NatureType = 1;
    EXPECT_EQ(e->GetAttributeSqlType(plain), QString());
    EXPECT_EQ(e->GetAttributeSqlType(unique), QStringLiteral("ix_mail"));
    EXPECT_EQ(e->GetAttributeSqlType(identifier), QStringLiteral("ix_id"));
    // An association shows only UNIQUE index names.
    EXPECT_EQ(r->GetAttributeSqlType(unique), QStringLiteral("ix_mail"));
    EXPECT_EQ(r->GetAttributeSqlType(identifier), QString());
    doc.m_settings.NatureType = 2;
    EXPECT_EQ(e->GetAttributeSqlType(unique), QString());
    // The MLD presentation always shows the types.
    Show(view, Shown::MLD);
    EXPECT_EQ(e->GetAttributeSqlType(unique), varchar);
    EXPECT_EQ(r->GetAttributeSqlType(identifier), varchar);

    // A UML class shows types only with NatureType 0 outside the MLD.
    CDrawEntiteUML* uml = AssociationClass(r, CRect(0, 0, 30, 50));
    Show(view, Shown::UML);
    doc.m_settings.NatureType = 1;
    EXPECT_EQ(uml->GetAttributeSqlType(unique), QString());
    doc.m_settings.NatureType = 0;
    EXPECT_EQ(uml->GetAttributeSqlType(unique), varchar);
}

TEST_F(McdTest, ReceivedKeysTakeTheForeignKeyFormOfACounter)
{
    doc.m_settings.FormatSGBD = SGBD_SQLSERVER;
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    CUnParametre* counter = AddAttribute(e, QStringLiteral("id"));
    counter->nFamille = TYPE_NUMERIQUE;
    counter->nGenreNumerique = NUMERIQUE_COMPTEUR;
    const QString own = GetSqlType(*counter, 0, SGBD_SQLSERVER, doc.m_sgbdPerso, QString(), QString());
    const QString received = GetSqlType(*counter, 1, SGBD_SQLSERVER, doc.m_sgbdPerso, QString(), QString());
    ASSERT_NE(own, received);
    EXPECT_EQ(e->FormatAttribute(counter, false), own);
    EXPECT_EQ(e->GetSqlTypeRubrique(counter, true), received);
    EXPECT_EQ(e->FormatAttribute(counter), own);

    // A UML class has no table: no names, no types.
    CDrawEntiteUML* uml = AssociationClass(Association(QStringLiteral("Commande")), CRect(0, 0, 30, 50));
    EXPECT_EQ(uml->FormatAttribute(counter, true), QString());
    EXPECT_EQ(uml->GetAttributeDisplayName(counter), QString());
    EXPECT_EQ(uml->GetLogicalTitle(1), QString());
}

TEST_F(McdTest, AssociationTitleIsDfWhileASimplifiedFunctionalDependency)
{
    SetMasks(doc, QStringLiteral("[]"));
    CDrawRelation* r = Association(QStringLiteral("Passe [une]"));
    EXPECT_EQ(r->TransformTitleLine(QStringLiteral("Passe [une]")), QStringLiteral("Passe une"));
    doc.m_settings.AfficherFlecheSiDF = 2;
    r->InvalidateCaches();
    EXPECT_EQ(r->TransformTitleLine(QStringLiteral("Passe [une]")), QStringLiteral("DF"));
    // With a table of its own it is no functional dependency.
    r->bTableCorrespondance = 1;
    r->InvalidateCaches();
    EXPECT_EQ(r->TransformTitleLine(QStringLiteral("Passe [une]")), QStringLiteral("Passe une"));
    // Its table name follows the logical name like an entity's, without the external rule.
    r->m_pTitre->strNomLogique = QStringLiteral("Order");
    EXPECT_EQ(r->GetLogicalTitle(1), QStringLiteral("Order_"));
}
