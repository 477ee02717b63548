#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>

#include "model/generation_job.h"
#include "common/constants.h"
#include "platform/archive.h"
#include "platform/archive_error.h"
#include "support/fake_services.h"
#include "support/test_elements.h"

class ChangeNotification : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestElements();
        doc.m_settings.nVersion = MODEL_FILE_VERSION;
    }

    // A link of two segments between a and b, as the link tool makes it.
    std::pair<TestElement*, TestElement*> Link(TestElement* a, TestElement* b)
    {
        auto* first = new TestElement(&doc, DrawKind::Arc);
        auto* second = new TestElement(&doc, DrawKind::Arc);
        doc.AddObject(first);
        doc.AddObject(second);
        first->SetOwner(a);
        second->SetOwner(b);
        first->SetNext(second);
        second->SetPrevious(first);
        return {first, second};
    }

    // `elements` written as a copy writes them, whatever they hold.
    QByteArray StreamOf(const ObjectList& elements)
    {
        AlternateIdScope alternate(doc);
        doc.m_objetsTemp = elements;
        Archive ar;
        ar.SetDocument(&doc);
        doc.WriteElementStream(ar, elements);
        doc.m_objetsTemp.clear();
        return ar.TakeData();
    }

    QStringList Titles() const
    {
        QStringList titles;
        for (const CDrawObj* e : doc.m_objets)
            if (e->m_nKind != DrawKind::Texte)
                titles.append(TitleOf(e));
        return titles;
    }

    TestDocument t;
    CZizarirDoc& doc = t.doc;
};

TEST_F(ChangeNotification, JobNumbersWrapFrom999To1)
{
    doc.m_nGeneration = 998;
    doc.Regenerate();
    EXPECT_EQ(doc.m_nGeneration, 999);
    doc.Regenerate();
    EXPECT_EQ(doc.m_nGeneration, 1);
    ASSERT_EQ(t.launcher.jobs.size(), 2u);
    EXPECT_EQ(t.launcher.jobs[1]->number, 1);
    EXPECT_GT(t.launcher.jobs[1]->id, t.launcher.jobs[0]->id);
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    EXPECT_EQ(t.launcher.jobs.size(), 2u);
}

TEST_F(ChangeNotification, JobClonesTheLogicalModelWithoutPointersIntoIt)
{
    TestElement* client = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"));
    client->value = 7;
    TestElement* passer = AddNamedElement(doc, DrawKind::Relation, QStringLiteral("Passer"));
    auto [first, second] = Link(client, passer);
    AddNamedElement(doc, DrawKind::Titre, QStringLiteral("Note")); // an illustration: not cloned
    doc.m_settings.nVersion = 51;

    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    ASSERT_EQ(t.launcher.jobs.size(), 1u);
    const GenerationJob& job = *t.launcher.jobs[0];
    const CZizarirDoc& snapshot = *job.Snapshot();
    EXPECT_EQ(job.sourceDocument, &doc);
    EXPECT_EQ(snapshot.m_settings.nVersion, 51);

    const QSet<const CDrawObj*> live(doc.m_objets.begin(), doc.m_objets.end());
    int models = 0;
    for (const CDrawObj* clone : snapshot.m_objets) {
        EXPECT_FALSE(live.contains(clone));
        EXPECT_EQ(clone->m_pDoc, &snapshot);
        const CDrawObj* pointers[] = {clone->m_pPrecedent, clone->m_pSuivant, clone->m_pProprietaire, clone->m_pTitre};
        for (const CDrawObj* p : pointers)
            EXPECT_FALSE(p && live.contains(p));
        for (const CDrawObj* l : clone->m_liens)
            EXPECT_FALSE(live.contains(l));
        if (clone->m_nKind != DrawKind::Texte)
            ++models;
    }
    EXPECT_EQ(models, 4); // entity, association, two link segments

    // The clones keep identifiers and are linked among themselves as the model is.
    const CDrawObj* firstClone = nullptr;
    for (const CDrawObj* clone : snapshot.m_objets)
        if (clone->m_nId == first->m_nId)
            firstClone = clone;
    ASSERT_NE(firstClone, nullptr);
    ASSERT_NE(firstClone->m_pSuivant, nullptr);
    EXPECT_EQ(firstClone->m_pSuivant->m_nId, second->m_nId);
    ASSERT_NE(firstClone->m_pProprietaire, nullptr);
    EXPECT_EQ(firstClone->m_pProprietaire->m_nId, client->m_nId);
    EXPECT_EQ(static_cast<const TestElement*>(firstClone->m_pProprietaire)->value, 7);
    EXPECT_EQ(TitleOf(firstClone->m_pProprietaire), QStringLiteral("Client"));
}

// The job links its copies on its own thread, after the edit that made it: by then the live
// elements may be gone, and the copies must not need them (the sanitizer build reports a read).
TEST_F(ChangeNotification, JobLinksItsCopiesWithoutTheLiveModel)
{
    TestElement* client = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"));
    TestElement* passer = AddNamedElement(doc, DrawKind::Relation, QStringLiteral("Passer"));
    auto [first, second] = Link(client, passer);
    const int firstId = first->m_nId, secondId = second->m_nId, passerId = passer->m_nId;
    doc.Regenerate();
    ASSERT_EQ(t.launcher.jobs.size(), 1u);
    doc.DeleteAllObjects();

    const CZizarirDoc* snapshot = t.launcher.jobs[0]->Snapshot();
    ASSERT_NE(snapshot, nullptr);
    const auto byId = [&](int id) -> const CDrawObj* {
        for (const CDrawObj* e : snapshot->m_objets)
            if (e->m_nId == id && e->m_nKind != DrawKind::Texte)
                return e;
        return nullptr;
    };
    const CDrawObj* secondCopy = byId(secondId);
    ASSERT_NE(secondCopy, nullptr);
    EXPECT_EQ(secondCopy->m_pPrecedent, byId(firstId));
    EXPECT_EQ(secondCopy->m_pProprietaire, byId(passerId));
    EXPECT_TRUE(byId(passerId)->m_liens.contains(secondCopy));
    EXPECT_EQ(TitleOf(byId(passerId)), QStringLiteral("Passer"));
}

TEST_F(ChangeNotification, UndoStackKeepsTwentySnapshots)
{
    for (int i = 0; i < 21; ++i) {
        AddNamedElement(doc, DrawKind::Entite, QStringLiteral("E%1").arg(i));
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    }
    EXPECT_EQ(doc.m_undoStack.size(), 20);
}

// Every state but the newest (the model) is kept as its changes from the state next to it
// nearer the current one, or compressed when those are not small, and the next snapshot is
// written into the buffer a state made small left: a smaller model written over a larger one
// must not keep the old tail. Every state comes back exactly, from either stack, and the
// state undone still after an edit made since.
TEST_F(ChangeNotification, OlderUndoStatesAreKeptAsTheirChangesAndComeBackExactly)
{
    using Form = CZizarirDoc::UndoEntry::Form;
    doc.m_nParallelSlice = 3; // the states written and made over several threads
    QList<TestElement*> entities;
    QStringList all;
    QList<QByteArray> states; // each state as it was recorded
    const auto commit = [&] {
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.FinishSnapshotCompression();
        states.append(doc.m_undoStack.last().bytes);
    };
    for (int i = 0; i < 25; ++i) {
        // Names that share little, so that the largest state is not a few changes away from
        // the smaller ones.
        const QString name = QStringLiteral("E%1 ").arg(i)
            + QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha512).toHex());
        entities.append(AddNamedElement(doc, DrawKind::Entite, name));
        all.append(name);
        commit();
    }
    const QByteArray largest = states.last();
    for (int i = 24; i >= 2; --i)
        doc.RemoveObject(nullptr, entities[i], true);
    commit();
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("F"));
    commit();
    const QList<CZizarirDoc::UndoEntry>& undo = doc.m_undoStack;
    ASSERT_EQ(undo.size(), 20);
    for (qsizetype i = 0; i < undo.size(); ++i) {
        EXPECT_TRUE(doc.StateOf(undo[i]) == states[states.size() - 20 + i]) << i;
        if (i + 1 == undo.size()) {
            EXPECT_EQ(undo[i].form, Form::Raw);
        } else if (i + 3 == undo.size()) {
            // Twenty-five entities against the two of the next state: compressed.
            EXPECT_EQ(undo[i].form, Form::Compressed);
        } else {
            EXPECT_EQ(undo[i].form, Form::Changes) << i;
            EXPECT_EQ(undo[i].base, undo[i + 1].id) << i;
            EXPECT_LT(undo[i].bytes.size(), doc.StateOf(undo[i]).size() / 4) << i;
        }
    }
    // Three entities against the twenty-five of the largest state.
    EXPECT_LT(undo.last().bytes.size(), largest.size() / 2);

    // The state undone waits on the redo stack as its changes from the newest undo state.
    doc.UndoRedo(true);
    doc.FinishSnapshotCompression();
    EXPECT_EQ(Titles(), all.mid(0, 2));
    EXPECT_TRUE(undo.last().bytes == states[states.size() - 2]);
    ASSERT_EQ(doc.m_redoStack.size(), 1);
    EXPECT_EQ(doc.m_redoStack.last().form, Form::Changes);
    EXPECT_EQ(doc.m_redoStack.last().base, undo.last().id);
    EXPECT_TRUE(doc.StateOf(doc.m_redoStack.last()) == states.last());
    // An edit: the state undone is made the changes from the new newest state.
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("G"));
    commit();
    EXPECT_EQ(doc.m_redoStack.last().form, Form::Changes);
    EXPECT_EQ(doc.m_redoStack.last().base, undo.last().id);
    EXPECT_EQ(undo[undo.size() - 2].base, undo.last().id);
    EXPECT_TRUE(doc.StateOf(doc.m_redoStack.last()) == states[states.size() - 2]);

    // After a pause, into the buffer it kept or made for the next state.
    doc.ReleaseIdleMemory();
    doc.UndoRedo(false);
    EXPECT_EQ(Titles(), all.mid(0, 2) + QStringList{QStringLiteral("F")});
    doc.UndoRedo(true);
    EXPECT_EQ(Titles(), all.mid(0, 2) + QStringList{QStringLiteral("G")});
    doc.UndoRedo(true);
    doc.UndoRedo(true);
    EXPECT_EQ(Titles(), all);
    EXPECT_TRUE(undo.last().bytes == largest);
}

// An undo keeps the elements whose records it finds unchanged before it reads the links.
// Should the state it goes back to be damaged in its links, the model stays as it stood, as
// for a state that cannot be read at all.
TEST_F(ChangeNotification, AnUndoStateDamagedInItsLinksLeavesTheModel)
{
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("A"));
    TestElement* b = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("B"));
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    // B is kept by the undo and its title read afresh.
    b->m_pTitre->lstLignes = QStringList{QStringLiteral("B2")};
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("C"));
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const qsizetype count = doc.m_objets.size();
    ASSERT_EQ(doc.m_undoStack.size(), 2);
    ASSERT_EQ(doc.m_undoStack.first().form, CZizarirDoc::UndoEntry::Form::Raw);
    doc.m_undoStack.first().bytes.chop(4); // the last link record cut short

    doc.UndoRedo(true);
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("A"), QStringLiteral("B2"), QStringLiteral("C")}));
    EXPECT_EQ(doc.m_objets.size(), count);
    for (const CDrawObj* e : doc.m_objets) {
        if (e->m_nKind != DrawKind::Texte) {
            EXPECT_TRUE(e->m_pTitre && e->m_pTitre->m_pProprietaire == e);
        }
    }
}

TEST_F(ChangeNotification, UndoAndRedo)
{
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"));
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate); // the opened state
    EXPECT_FALSE(doc.CanUndo());

    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Commande"));
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    ASSERT_TRUE(doc.CanUndo());

    doc.UndoRedo(true);
    EXPECT_EQ(Titles(), QStringList{QStringLiteral("Client")});
    EXPECT_TRUE(doc.CanRedo());

    doc.UndoRedo(false);
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Client"), QStringLiteral("Commande")}));

    // A new edit after an undo keeps the redo stack.
    doc.UndoRedo(true);
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Produit"));
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    EXPECT_TRUE(doc.CanRedo());
}

TEST_F(ChangeNotification, UndoKeepsTheElementNumbersAndRestoresLinks)
{
    TestElement* a = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("A"));
    TestElement* b = AddNamedElement(doc, DrawKind::Relation, QStringLiteral("B"));
    // The link with its texts, as the link tool makes it: the state reads back as it was.
    CDrawObj* head = Link(a, b).first;
    head->m_pTitre = new CDrawTexte(&doc, QString(), head, TEXT_TITLE);
    head->m_pCorps = new CDrawTexte(&doc, QString(), head, TEXT_BODY);
    head->m_pCommentaire = new CDrawTexte(&doc, QString(), head, TEXT_COMMENT);
    for (CDrawTexte* text : {head->m_pTitre, head->m_pCorps, head->m_pCommentaire})
        doc.AddObject(text);
    TestElement* gone = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Z"));
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Y"));
    doc.RemoveObject(nullptr, gone, true); // leaves a gap in the numbers
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    // In number order: the undo arranges the list (the link first, under its ends).
    const auto numbers = [this] {
        QList<int> ids;
        for (const CDrawObj* e : doc.m_objets)
            ids.append(e->m_nId);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const QList<int> before = numbers();
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("C"));
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);

    // The elements take back the numbers they had, the gap with them, whether the state
    // is read in part or whole.
    doc.UndoRedo(true);
    EXPECT_EQ(numbers(), before);
    doc.FinishSnapshotCompression();
    doc.UndoRedo(false);
    doc.UndoRedo(true);
    EXPECT_EQ(numbers(), before);
    // The link is drawn first, under its ends, chained and owned as before.
    ObjectList segments;
    for (CDrawObj* e : doc.m_objets)
        if (e->m_nKind == DrawKind::Arc)
            segments.append(e);
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(doc.m_objets.first(), segments[0]);
    const CDrawObj* first = segments[0]->m_pPrecedent ? segments[0]->m_pPrecedent : segments[0];
    ASSERT_NE(first->m_pSuivant, nullptr);
    for (const CDrawObj* end : {first->m_pProprietaire, first->m_pSuivant->m_pProprietaire})
        EXPECT_LT(doc.m_objets.indexOf(segments[1]), doc.m_objets.indexOf(end));
    EXPECT_EQ(first->m_pSuivant->m_pPrecedent, first);
    EXPECT_EQ(TitleOf(first->m_pProprietaire), QStringLiteral("A"));
    EXPECT_EQ(TitleOf(first->m_pSuivant->m_pProprietaire), QStringLiteral("B"));
    EXPECT_TRUE(first->m_liens.contains(first->m_pSuivant));
}

TEST_F(ChangeNotification, PasteGivesNewIdentifiersUniqueNamesAndSnappedPlace)
{
    TestElement* client = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"), CRect(100, 100, 200, 150));
    t.view.m_lstSelection = {client};
    const QByteArray clip = doc.Copy(&t.view);

    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    t.view.mouse = CPoint(347, 263);
    ASSERT_TRUE(doc.Paste(&t.view, clip));
    ASSERT_TRUE(doc.Paste(&t.view, clip));
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Client"), QStringLiteral("Client_1"), QStringLiteral("Client_2")}));

    QSet<int> ids;
    for (const CDrawObj* e : doc.m_objets)
        ids.insert(e->m_nId);
    EXPECT_EQ(ids.size(), doc.m_objets.size());

    const auto* pasted = static_cast<TestElement*>(doc.m_objets[4]);
    EXPECT_EQ(TitleOf(pasted), QStringLiteral("Client_1"));
    EXPECT_EQ(pasted->rect, CRect(340, 260, 440, 310));
    EXPECT_EQ(pasted->m_pTitre->m_pProprietaire, pasted);
    EXPECT_TRUE(t.view.m_lstSelection.contains(pasted));
    EXPECT_EQ(doc.PendingCommit(), CZizarirDoc::Commit::Snapshot);
}

TEST_F(ChangeNotification, DamagedPasteChangesNothing)
{
    TestElement* client = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"));
    t.view.m_lstSelection = {client};
    const QByteArray clip = doc.Copy(&t.view);
    const qsizetype before = doc.m_objets.size();
    for (qsizetype cut = 0; cut < clip.size(); cut += 7) {
        EXPECT_FALSE(doc.Paste(&t.view, clip.left(cut))) << cut;
        EXPECT_EQ(doc.m_objets.size(), before);
    }
    ASSERT_FALSE(t.prompt.messages.isEmpty());
    EXPECT_EQ(t.prompt.messages.first(), QStringLiteral("Impossible de coller : données du presse-papiers inattendues."));
    EXPECT_EQ(doc.m_bIdAlternatif, 0);
}

TEST_F(ChangeNotification, StreamWithCyclicChainsIsRefused)
{
    // Streams no writer produces: a ring of segments, and an element owning itself.
    TestElement* a = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("A"));
    TestElement* b = AddNamedElement(doc, DrawKind::Relation, QStringLiteral("B"));
    auto [first, second] = Link(a, b);
    second->m_pSuivant = first;
    const QByteArray ring = StreamOf({a, b, first, second});
    second->m_pSuivant = nullptr;
    a->m_pProprietaire = a;
    const QByteArray selfOwned = StreamOf({a});
    a->m_pProprietaire = nullptr;

    const qsizetype before = doc.m_objets.size();
    EXPECT_FALSE(doc.Paste(&t.view, ring));
    EXPECT_FALSE(doc.Paste(&t.view, selfOwned));
    EXPECT_EQ(doc.m_objets.size(), before);
    EXPECT_EQ(t.prompt.messages.size(), 2);
}

TEST_F(ChangeNotification, StreamWithTextsHeldTwiceOrByAnotherIsRefused)
{
    // Streams no writer produces: a text in two slots of its owner, a text held by another.
    TestElement* a = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("A"));
    TestElement* b = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("B"));
    CDrawTexte* const body = a->m_pCorps;
    CDrawTexte* const note = b->m_pCommentaire;
    a->m_pCorps = a->m_pTitre;
    const QByteArray twoSlots = StreamOf({a, a->m_pTitre, a->m_pCommentaire});
    a->m_pCorps = body;
    b->m_pCommentaire = a->m_pCommentaire;
    const QByteArray notOwner = StreamOf({a, a->m_pTitre, a->m_pCorps, a->m_pCommentaire, b, b->m_pTitre, b->m_pCorps});
    b->m_pCommentaire = note;
    const QByteArray sound = StreamOf({a, a->m_pTitre, a->m_pCorps, a->m_pCommentaire});

    const qsizetype before = doc.m_objets.size();
    EXPECT_FALSE(doc.Paste(&t.view, twoSlots));
    EXPECT_FALSE(doc.Paste(&t.view, notOwner));
    EXPECT_EQ(doc.m_objets.size(), before);
    EXPECT_EQ(t.prompt.messages.size(), 2);
    EXPECT_TRUE(doc.Paste(&t.view, sound));
    EXPECT_EQ(doc.m_objets.size(), before + 4);
}

TEST_F(ChangeNotification, LinksPassCreatesMissingTexts)
{
    // Two elements written without texts: an entity gets "???", a text gets none.
    CZizarirDoc source;
    source.m_settings.nVersion = MODEL_FILE_VERSION;
    auto* bare = new TestElement(&source, DrawKind::Entite);
    source.AddObject(bare);
    auto* text = new CDrawTexte(&source, QStringLiteral("x"), nullptr, TEXT_COMMENT);
    source.AddObject(text);
    Archive out;
    out.SetDocument(&source);
    source.WriteElementStream(out, source.m_objets);

    ASSERT_TRUE(doc.Paste(&t.view, out.TakeData()));
    ASSERT_EQ(doc.m_objets.size(), 5);
    const CDrawObj* entity = doc.m_objets[0];
    ASSERT_NE(entity->m_pTitre, nullptr);
    EXPECT_EQ(entity->m_pTitre->lstLignes, QStringList{QStringLiteral("???")});
    EXPECT_EQ(entity->m_pCorps->lstLignes, QStringList{QString()});
    EXPECT_EQ(entity->m_pCommentaire->nNature, int(TEXT_COMMENT));
    EXPECT_EQ(doc.m_objets[1]->m_pTitre, nullptr);
}

TEST_F(ChangeNotification, CopyOfAMiddleSegmentWritesNoNeighbours)
{
    TestElement* a = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("A"));
    TestElement* b = AddNamedElement(doc, DrawKind::Relation, QStringLiteral("B"));
    auto [first, second] = Link(a, b);
    auto* middle = new TestElement(&doc, DrawKind::Arc);
    doc.AddObject(middle);
    first->SetNext(middle);
    middle->SetPrevious(first);
    middle->SetNext(second);
    second->SetPrevious(middle);

    AlternateIdScope alternate(doc);
    doc.m_objetsTemp = {middle};
    Archive ar;
    ar.SetDocument(&doc);
    middle->SerializeLinks(ar);
    doc.m_objetsTemp.clear();
    Archive in(ar.TakeData());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(in.ReadInt(), 0) << i;
}

TEST(MakeUniqueName, Series)
{
    const struct { const char* existing; const char* added; const char* expected; } cases[] = {
        {"client", "Client", "Client_1"}, {"a_b", "A_B", "A_B_1"}, {"lot_0", "Lot_0", "Lot_0_1"},
        {"x_9", "X_9", "X_10"}, {"Commande", "Client", "Client"}, {"é", "É", "É_1"},
    };
    RegisterTestElements();
    for (const auto& c : cases) {
        CZizarirDoc doc;
        AddNamedElement(doc, DrawKind::Relation, QString::fromUtf8(c.existing));
        TestElement* e = AddNamedElement(doc, DrawKind::Entite, QString::fromUtf8(c.added));
        MakeUniqueName(e);
        EXPECT_EQ(TitleOf(e), QString::fromUtf8(c.expected)) << c.added;
    }
    CZizarirDoc doc;
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"));
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client_1"));
    TestElement* third = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("client"));
    MakeUniqueName(third);
    EXPECT_EQ(TitleOf(third), QStringLiteral("client_2"));
    // Only entities and associations are renamed.
    TestElement* note = AddNamedElement(doc, DrawKind::Titre, QStringLiteral("Client"));
    MakeUniqueName(note);
    EXPECT_EQ(TitleOf(note), QStringLiteral("Client"));
}
