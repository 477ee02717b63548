// An undo state taken from the last one after elements went and came in the middle of the
// list (a deletion, a paste): the records of the elements left alone are taken wherever they
// now stand. The state must still be the model written whole, and undo and redo must give
// back the model saved before and after the step. An undo that keeps elements must leave
// every element's linked elements in the order reading the model gives.
#include "mcd_fixture.h"
#include "model/chain_walk.h"
#include "shapes/draw_rectangle.h"
#include "support/byte_difference.h"
#include "support/model_builder.h"

namespace {

QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

class UndoStateReuseTest : public McdTest {
protected:
    // In list order: legs (put first), entities with their texts, a rectangle (the first of
    // its class), the entity to delete and its association, more entities, a second
    // rectangle, and the associations whose class is named only there.
    void SetUp() override
    {
        McdTest::SetUp();
        ModelBuilder m(doc);
        const auto entity = [&](int i) {
            auto* e = m.Add(new CDrawEntite(&doc, CRect(i * 200, 0, i * 200 + 120, 90)), QStringLiteral("E%1").arg(i));
            ModelBuilder::Attribute(e, QStringLiteral("id_%1").arg(i), 1);
            ModelBuilder::Attribute(e, QStringLiteral("nom_%1").arg(i));
            return e;
        };
        for (int i = 0; i < 4; ++i)
            before.push_back(entity(i));
        firstRectangle = m.Add(new CDrawRectangle(&doc, CRect(0, 400, 100, 480)), QString());
        going = entity(4);
        auto* goingAssociation = m.Add(new CDrawRelation(&doc, CPoint(900, 200)), QStringLiteral("R_going"));
        m.Leg(going, goingAssociation, CARD_0_N);
        m.Leg(before[3], goingAssociation, CARD_1_1);
        for (int i = 5; i < 9; ++i)
            after.push_back(entity(i));
        m.Add(new CDrawRectangle(&doc, CRect(200, 400, 300, 480)), QString());
        for (std::size_t i = 1; i < after.size(); ++i) {
            auto* r = m.Add(new CDrawRelation(&doc, CPoint(1100 + int(i) * 200, 200)), QStringLiteral("R%1").arg(i));
            m.Leg(after[i - 1], r, CARD_0_N);
            m.Leg(after[i], r, CARD_1_N);
            ModelBuilder::Attribute(r, QStringLiteral("qte_%1").arg(i));
        }
        doc.RegisterAllLinks();
        // The model as an undo gives it back, so that saved bytes compare; its state,
        // written whole, is the one the next takes its records from.
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.UndoRedo(true);
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        ASSERT_FALSE(doc.CommitIfChanged(CZizarirDoc::Commit::Snapshot));
    }

    // Arranges the list as an edit does and records the step's undo state, `changed` named
    // as changed: it must be the model written whole. Then undoes and redoes the step.
    void Step(const ObjectList& changed, const QByteArray& savedBefore)
    {
        doc.ArrangeObjects();
        doc.RegisterAllLinks();
        const QByteArray savedAfter = SaveModel(doc);
        ASSERT_NE(savedAfter, savedBefore);
        const qsizetype steps = doc.m_undoStack.size();
        doc.RequestCommit(CZizarirDoc::Commit::Snapshot, changed);
        doc.FlushCommit();
        ASSERT_EQ(doc.m_undoStack.size(), steps + 1);
        const QByteArray state = doc.m_undoStack.last().bytes;
        EXPECT_FALSE(doc.CommitIfChanged(CZizarirDoc::Commit::Snapshot)) << "the state is not the model";
        doc.UndoRedo(true);
        EXPECT_EQ(FirstDifference(SaveModel(doc), savedBefore), -1) << "after undo";
        doc.UndoRedo(false);
        EXPECT_EQ(FirstDifference(SaveModel(doc), savedAfter), -1) << "after redo";
        EXPECT_EQ(FirstDifference(doc.m_undoStack.last().bytes, state), -1) << "the state after redo";
    }

    std::vector<CDrawEntite*> before, after;
    CDrawRectangle* firstRectangle = nullptr;
    CDrawEntite* going = nullptr;
};

} // namespace

TEST_F(UndoStateReuseTest, ADeletionInTheMiddleTakesTheRecordsLeftAlone)
{
    // The entity with its texts and legs goes, and the rectangle that named its class: the
    // second rectangle names it now, and the classes named after have other numbers.
    const QByteArray saved = SaveModel(doc);
    doc.RemoveObject(nullptr, going, true);
    doc.RemoveObject(nullptr, firstRectangle, true);
    ObjectList joined;
    for (CDrawObj* e : doc.m_objets)
        if (e->m_pTitre && e->m_pTitre->lstLignes == QStringList{QStringLiteral("R_going")})
            joined.append(e);
    ASSERT_EQ(joined.size(), 1);
    Step(joined, saved);
}

TEST_F(UndoStateReuseTest, APasteInTheMiddleTakesTheRecordsLeftAlone)
{
    // Two entities, the association between them and its legs come; the entity and its texts
    // are put in the middle of the list. Nothing is named as changed.
    const QByteArray saved = SaveModel(doc);
    QSet<CDrawObj*> copied{after[0], after[1]};
    for (CDrawObj* leg : after[1]->m_liens) {
        for (CDrawObj* node : ChainFromLast(leg)) {
            copied.insert(node);
            copied.insert(node->m_pProprietaire);
        }
    }
    copied.remove(nullptr);
    view.m_lstSelection = ObjectList(copied.cbegin(), copied.cend());
    const QByteArray clip = doc.Copy(&view);
    const qsizetype count = doc.m_objets.size();
    ASSERT_TRUE(doc.Paste(nullptr, clip));
    ASSERT_GT(doc.m_objets.size(), count + 8);
    CDrawObj* pasted = doc.m_objets.last();
    while (pasted->m_nKind == DrawKind::Texte)
        pasted = pasted->m_pProprietaire;
    for (CDrawObj* e : ObjectList{pasted, pasted->m_pTitre, pasted->m_pCorps, pasted->m_pCommentaire})
        doc.m_objets.move(doc.m_objets.indexOf(e), doc.m_objets.indexOf(before[2]));
    Step({}, saved);
}

TEST_F(UndoStateReuseTest, AnUndoLeavesTheLinkedElementsInTheOrderReadingTheModelGives)
{
    // The lists as reading the model gives them, as in a model just opened. The end of a
    // leg is dragged off its entity and dropped back onto it (AttachToNearest): the
    // entity takes the node again at the end of its linked elements, where reading the
    // model puts it before its texts (links stand before entities in the list). Then
    // another entity moves.
    doc.RegisterAllLinks();
    CDrawEntite* entity = after[1];
    CDrawObj* node = nullptr;
    for (CDrawObj* e : doc.m_objets)
        if ((e->GetType() & DrawType::MaskLinks) && e->m_pProprietaire == entity)
            node = e;
    ASSERT_NE(node, nullptr);
    ASSERT_NE(entity->m_liens.last(), node);
    node->SetOwner(entity);
    ASSERT_EQ(entity->m_liens.last(), node);
    ASSERT_FALSE(doc.ArrangeObjects());
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const QByteArray reattached = SaveModel(doc);
    before[0]->m_rcEntite.OffsetRect(0, 40);
    doc.RequestCommit(CZizarirDoc::Commit::Snapshot, {before[0]});
    doc.FlushCommit();

    // The undo reads back the entity that moved, and leaves the others.
    doc.UndoRedo(true);
    EXPECT_EQ(FirstDifference(SaveModel(doc), reattached), -1);
    std::vector<ObjectList> lists;
    for (const CDrawObj* e : doc.m_objets)
        lists.push_back(e->m_liens);
    doc.RegisterAllLinks();
    for (qsizetype i = 0; i < doc.m_objets.size(); ++i)
        EXPECT_EQ(doc.m_objets[i]->m_liens, lists[std::size_t(i)]) << "element " << i;
}

TEST_F(UndoStateReuseTest, TheModelKnowsItsElementsAfterUndoAndRedo)
{
    // The model is asked about its elements before each step, as the window does: each
    // element an undo or a redo lists is the model's, and none it took out is. A deletion
    // changes the number of elements; a move replaces the entity moved by the one read.
    const auto knowsExactly = [this](const ObjectList& before, const char* when) {
        for (const CDrawObj* e : doc.m_objets)
            EXPECT_TRUE(doc.Contains(e)) << when << ": an element listed";
        for (const CDrawObj* e : before)
            if (!doc.m_objets.contains(e))
                EXPECT_FALSE(doc.Contains(e)) << when << ": an element taken out";
    };
    doc.RemoveObject(nullptr, going, true);
    doc.RequestCommit(CZizarirDoc::Commit::Snapshot);
    doc.FlushCommit();
    knowsExactly({}, "after the deletion");
    before[0]->m_rcEntite.OffsetRect(0, 40);
    doc.RequestCommit(CZizarirDoc::Commit::Snapshot, {before[0]});
    doc.FlushCommit();
    knowsExactly({}, "after the move");
    for (const bool undo : {true, true, false, false}) {
        const ObjectList listed = doc.m_objets;
        doc.UndoRedo(undo);
        knowsExactly(listed, undo ? "after undo" : "after redo");
    }
}
