// The passes the change notification runs before a generation: the computed rows of the
// texts and the chain marks are dropped, and the derived UML data is rebuilt and the list
// arranged only while a window shows the UML or the MLD presentation.
#include <gtest/gtest.h>

#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "support/fake_services.h"
#include "support/test_elements.h"

namespace {

// The list holds bare pointers, so the row is allocated here and left to the list's owner.
void AddRow(CPtrListParametre& list, const QString& name)
{
    auto* row = new CUnParametre;
    row->strNom = name;
    list.append(row);
}

// Copies the names in list order, so one comparison checks content, order and count together.
QStringList Names(const CPtrListParametre& list)
{
    QStringList names;
    for (const CUnParametre* p : list)
        names.append(p->strNom);
    return names;
}

// Puts one row in each of the five lists of a text, so that a reset reaching too far or not far
// enough shows in exactly the list concerned.
TEST(DerivedPasses, ResetDerivedDataDropsInheritedRowsAndChainMarksButNotOwnOrGeneratedRows)
{
    TestDocument t;
    TestElement* e = AddNamedElement(t.doc, DrawKind::Entite, QStringLiteral("E"));
    CDrawTexte* body = e->m_pCorps;
    AddRow(body->lstParametres, QStringLiteral("own"));
    AddRow(body->lstAvantHerite, QStringLiteral("inherited before"));
    AddRow(body->lstApresHerite, QStringLiteral("inherited after"));
    AddRow(body->lstAvantMld, QStringLiteral("generated before"));
    AddRow(body->lstApresMld, QStringLiteral("generated after"));
    // The mark exists on the element and on its text, and the reset has to clear both.
    e->m_bChaine = 1;
    body->m_bChaine = 1;

    t.doc.ResetDerivedData();
    EXPECT_EQ(Names(body->lstAvantHerite), QStringList());
    EXPECT_EQ(Names(body->lstApresHerite), QStringList());
    EXPECT_EQ(Names(body->lstParametres), QStringList{QStringLiteral("own")});
    EXPECT_EQ(Names(body->lstAvantMld), QStringList{QStringLiteral("generated before")});
    EXPECT_EQ(Names(body->lstApresMld), QStringList{QStringLiteral("generated after")});
    EXPECT_EQ(e->m_bChaine, 0);
    EXPECT_EQ(body->m_bChaine, 0);
}

TEST(DerivedPasses, RebuildDerivedUmlArrangesTheListWhileUmlOrMldIsShown)
{
    const struct {
        int uml, mld;
        bool arranged;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
    for (const auto& c : cases) {
        // A fresh document for each case, since arranging changes the list the next case would
        // start from.
        TestDocument t;
        t.view.m_bUML = c.uml;
        t.view.m_bMLD = c.mld;
        auto* e = new TestElement(&t.doc, DrawKind::Entite);
        auto* other = new TestElement(&t.doc, DrawKind::Entite);
        auto* text = new CDrawTexte(&t.doc, QStringLiteral("E"), e, TEXT_TITLE);
        // The casts give the braces a single element type, which the loop needs. The other element
        // goes in between the first one and its text, so the starting order is e, other, text.
        for (CDrawObj* element : {static_cast<CDrawObj*>(e), static_cast<CDrawObj*>(other), static_cast<CDrawObj*>(text)})
            t.doc.AddObject(element);

        t.doc.RebuildDerivedUml();
        // Arranging moves the text directly behind its owner, giving e, text, other; with neither
        // presentation shown the order of insertion stays.
        const ObjectList expected = c.arranged ? ObjectList{e, text, other} : ObjectList{e, other, text};
        EXPECT_EQ(t.doc.m_objets, expected) << c.uml << " " << c.mld;
    }
}

} // namespace
