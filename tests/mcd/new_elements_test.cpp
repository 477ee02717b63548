// New entities and associations as the creation tools make them, and the entity's double
// click that opens its quick colours dialog.
#include "mcd_fixture.h"

// Creates entities, associations and a UML class through the creation helpers and checks what they
// leave in the document: numbered names, per-kind counters, and texts linked to their owner. The
// double click tests follow one path, from the selection through the fixture's recorded dialog
// requests to the document's modified flag and pending commit. GoogleTest builds a new fixture for
// each test, so numbering starts again at 1 in each.
TEST_F(McdTest, NewElementsAreNumberedPerKindAndGetTheirThreeTexts)
{
    CDrawEntite* first = AddNewEntite(doc, &view, CRect(10, 10, 10, 10));
    CDrawEntite* second = AddNewEntite(doc, &view, CRect(200, 10, 200, 10));
    CDrawRelation* asso = AddNewRelation(doc, &view, CPoint(100, 200));
    EXPECT_EQ(first->GetName(), QStringLiteral("Entité 1"));
    EXPECT_EQ(second->GetName(), QStringLiteral("Entité 2"));
    EXPECT_EQ(asso->GetName(), QStringLiteral("Asso 1"));

    // The casts give both elements one type, which the braced list needs to be deduced.
    for (CDrawObj* e : {static_cast<CDrawObj*>(first), static_cast<CDrawObj*>(asso)}) {
        // These assertions stop the test, because the lines below dereference the three pointers.
        ASSERT_NE(e->m_pTitre, nullptr);
        ASSERT_NE(e->m_pCorps, nullptr);
        ASSERT_NE(e->m_pCommentaire, nullptr);
        EXPECT_EQ(e->m_pTitre->nNature, TEXT_TITLE);
        EXPECT_EQ(e->m_pCorps->nNature, TEXT_BODY);
        EXPECT_EQ(e->m_pCommentaire->nNature, TEXT_COMMENT);
        for (CDrawTexte* text : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire}) {
            // A text is tied in three places: it points back to its owner, the document holds it
            // as an object, and the owner lists it among its links.
            EXPECT_EQ(text->m_pProprietaire, e);
            EXPECT_TRUE(doc.Contains(text));
            EXPECT_TRUE(e->m_liens.contains(text));
        }
        EXPECT_TRUE(e->m_pCorps->lstParametres.isEmpty());
    }
    // An entity made at a point grows to the minimum size from its top-left corner.
    EXPECT_EQ(first->m_rcEntite, CRect(10, 10, 70, 70));

    // The UML class shares the entity counter.
    QString name = QStringLiteral("a");
    auto* uml = new CDrawEntiteUML;
    doc.AddObject(uml);
    // The name goes in as a prefix and comes back numbered: two entities took 1 and 2, so "a"
    // returns as "a 3".
    InitNewObject(&view, uml, name, QStringLiteral("b"));
    EXPECT_EQ(name, QStringLiteral("a 3"));
    EXPECT_EQ(uml->m_pCorps->lstLignes, QStringList{QStringLiteral("b")});
    EXPECT_EQ(doc.m_compteurs[CZizarirDoc::CompteurEntite], 3);
    EXPECT_EQ(doc.m_compteurs[CZizarirDoc::CompteurRelation], 1);
}

TEST_F(McdTest, NewNamesNeverCollideWithAnEntityOrAnAssociation)
{
    CDrawEntite* first = AddNewEntite(doc, &view, CRect(10, 10, 10, 10));
    // The first entity takes, in lower case, the name the counter gives next. The second would be
    // "Entité 2", which matches when case is ignored, so it gets the suffix "_1".
    first->m_pTitre->lstLignes = QStringList{QStringLiteral("entité 2")};
    CDrawEntite* second = AddNewEntite(doc, &view, CRect(200, 10, 200, 10));
    EXPECT_EQ(second->GetName(), QStringLiteral("Entité 2_1"));
    EXPECT_EQ(first->GetName(), QStringLiteral("entité 2"));
}

TEST_F(McdTest, NameCountersPerStoredKind)
{
    // Several kinds share one counter, as the three arcs do with CompteurLien; -1 means the kind
    // has none.
    const struct {
        int kind;
        int counter;
    } cases[] = {
        {DrawKind::Entite, CZizarirDoc::CompteurEntite},   {DrawKind::EntiteUML, CZizarirDoc::CompteurEntite},
        {DrawKind::Relation, CZizarirDoc::CompteurRelation}, {DrawKind::Arc, CZizarirDoc::CompteurLien},
        {DrawKind::ArcCif, CZizarirDoc::CompteurLien},     {DrawKind::ArcObjetLibre, CZizarirDoc::CompteurLien},
        {DrawKind::Titre, CZizarirDoc::CompteurTitre},     {DrawKind::Rectangle, CZizarirDoc::CompteurRectangle},
        {DrawKind::Cif, CZizarirDoc::CompteurCif},         {DrawKind::Regle, CZizarirDoc::CompteurRegle},
        {DrawKind::Trait, CZizarirDoc::CompteurTrait},     {DrawKind::Fleche, CZizarirDoc::CompteurFleche},
        {DrawKind::Texte, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameCounterOf(c.kind), c.counter) << c.kind;
}

TEST_F(McdTest, DoubleClickOpensTheColoursDialog)
{
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    // Cleared after the entity is created, so that the flag checked below comes from the double
    // click.
    doc.SetModifiedFlag(false);
    // The entity's own title in the selection does not count as another kind of element.
    view.m_lstSelection = {e, e->m_pTitre};
    EXPECT_TRUE(e->OnDoubleClick(&view, CPoint(150, 150)));
    ASSERT_EQ(t.dialogs.requests.size(), 1);
    EXPECT_EQ(t.dialogs.requests[0].element, e);
    EXPECT_EQ(t.dialogs.requests[0].view, &view);
    EXPECT_EQ(t.dialogs.requests[0].categoryMask, DrawType::Entite);
    EXPECT_EQ(t.dialogs.requests[0].dialogTemplate, 205);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.PendingCommit(), CZizarirDoc::Commit::Regenerate);
    // Empties the pending commit, otherwise the cancelled case could not expect None.
    doc.FlushCommit();

    // Cancelled: handled, nothing changes.
    doc.SetModifiedFlag(false);
    t.dialogs.confirm = false;
    EXPECT_TRUE(e->OnDoubleClick(&view, CPoint(150, 150)));
    // The second request shows that the dialog was still asked for before being cancelled.
    EXPECT_EQ(t.dialogs.requests.size(), 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.PendingCommit(), CZizarirDoc::Commit::None);

    // A selection with another kind of element is not for this dialog.
    view.m_lstSelection = {e, Association(QStringLiteral("Commande"))};
    EXPECT_FALSE(e->OnDoubleClick(&view, CPoint(150, 150)));
    // Still two: the mixed selection is refused before a request is made.
    EXPECT_EQ(t.dialogs.requests.size(), 2);
}

TEST_F(McdTest, DoubleClickWithoutDialogsIsNotHandled)
{
    // This document is built apart from the fixture, without its dialogs.
    CZizarirDoc bare;
    bare.m_settings.Reset();
    CDrawEntite* e = AddNewEntite(bare, nullptr, CRect(0, 0, 0, 0));
    EXPECT_FALSE(e->OnDoubleClick(nullptr, CPoint()));
}

TEST_F(McdTest, NamesKeepCountingAfterAModelIsOpened)
{
    AddNewEntite(doc, &view, CRect(10, 10, 10, 10));
    AddNewEntite(doc, &view, CRect(200, 10, 200, 10));
    const QByteArray file = SaveModelFile(doc);

    CZizarirDoc opened;
    ASSERT_TRUE(opened.LoadModel(file, QStringLiteral("modele.duz")));
    // The reopened model holds entities 1 and 2, so numbering must resume at 3; a counter
    // restarting at 1 would run into "Entité 1".
    EXPECT_EQ(AddNewEntite(opened, nullptr, CRect(10, 300, 10, 300))->GetName(), QStringLiteral("Entité 3"));
}
