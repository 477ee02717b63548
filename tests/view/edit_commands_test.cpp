// The edit commands on an offscreen view: delete keeps link chains whole and takes what is
// left dangling, copy and paste give new identifiers and an equal drawing, damaged clipboard
// data changes nothing and says so, and an attribute dragged onto another element is moved
// or copied under a free name. Undo after each restores the saved model exactly.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "app/action_table.h"
#include "support/run_command.h"
#include "common/constants.h"
#include "mcd/leg_rules.h"
#include "model/draw_kinds.h"
#include "platform/archive.h"
#include "mcd/draw_arc.h"
#include "shapes/draw_rectangle.h"
#include "mcd/link_creation.h"
#include "support/fake_services.h"
#include "support/fake_shell.h"
#include "support/link_chain.h"
#include "support/pump_events.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

// The bytes written to a fresh in-memory archive stand for the whole saved model. Tests take them
// before a command and compare them with a second save afterwards.
QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// A null element or one without a title text gives an empty string, so callers can pass search
// results straight in. The lines of a longer title are joined with a newline.
QString Title(const CDrawObj* e) { return e && e->m_pTitre ? e->m_pTitre->lstLignes.join(QLatin1Char('\n')) : QString(); }

// Keeps the order of the attribute list, so comparing the result checks positions as well as
// names. The element must exist and have a body.
QStringList Names(const CDrawObj* e)
{
    QStringList names;
    for (const CUnParametre* p : e->m_pCorps->lstParametres)
        names.append(p->strNom);
    return names;
}

// Appends straight to the element's list, past the commands and the undo history. Call Settle()
// afterwards so that the attribute is part of the starting state. Settle() rebuilds the elements,
// so fetch the attribute again from the list instead of keeping this pointer.
CUnParametre* AddAttribute(CDrawObj* e, const QString& name, bool identifier = false)
{
    auto* a = new CUnParametre;
    a->strNom = name;
    a->bIdentifiant = identifier ? 1 : 0;
    e->m_pCorps->lstParametres.append(a);
    return a;
}

} // namespace

// Tests here follow one pattern: build the model, Settle(), save the bytes, run one command, check
// the result, then ExpectOneUndoStepBackTo() with the saved bytes. The fakes stand in for the
// generator, the message prompt and the keyboard, so a test can read what was asked of them or set
// the Ctrl key.
class EditCommandTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        DocumentServices services;
        services.generation = &launcher;
        services.prompt = &prompt;
        services.keyboard = &keyboard;
        doc.SetServices(services);
        view->m_bAfficherRubrique = 1;
        view->OnActivateView(true);
        // The clipboard belongs to the application, not to the fixture, so data copied by one test
        // would still be there for the next.
        QGuiApplication::clipboard()->clear();
    }

    // The model as saved, in the form undo restores it, with the undo stack holding it as
    // its only state.
    void Settle()
    {
        // Caches are dropped and the layout computed again before the first commit, so that the
        // snapshots hold current measurements and not ones from before the test changed the model.
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
        view->RecalcObjects();
        // Undo returns to the state below the top one, so two commits of the same model and one
        // undo reload that model from its own snapshot. The second pass does this again from the
        // reloaded model, so the bytes a test saves afterwards come from a model that has already
        // been through undo.
        for (int pass = 0; pass < 2; ++pass) {
            doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
            doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
            doc.UndoRedo(true);
        }
        doc.FinishSnapshotCompression();
        // After the undo the last entry is the current state. Keeping it alone makes the counts in
        // the tests simple: size 1 means nothing was recorded, size 2 means one step.
        doc.m_undoStack = {doc.m_undoStack.last()};
        doc.m_redoStack.clear();
        // Undo rebuilt the elements: find them again.
        client = dynamic_cast<CDrawEntite*>(Find(QStringLiteral("Client")));
        order = dynamic_cast<CDrawEntite*>(Find(QStringLiteral("Commande")));
        passes = dynamic_cast<CDrawRelation*>(Find(QStringLiteral("Passer")));
        view->RecalcObjects();
        // Jobs started while settling are forgotten, so a test that looks at the launcher sees
        // only what its own command started.
        launcher.jobs.clear();
    }

    // Returns the first match in document order, or null. Text elements are skipped, so a free
    // text with the same wording is not mistaken for the entity or association.
    CDrawObj* Find(const QString& title) const
    {
        for (CDrawObj* e : doc.m_objets)
            if (e->m_nKind != DrawKind::Texte && Title(e) == title)
                return e;
        return nullptr;
    }

    // Each comparison adds 1 or 0. For links this counts chain nodes, not whole links: a link with
    // two bends counts as 4.
    int Count(int kind) const
    {
        int n = 0;
        for (const CDrawObj* e : doc.m_objets)
            n += e->m_nKind == kind;
        return n;
    }

    // Waits for the command's undo step, then undoes it: the saved model must come back.
    void ExpectOneUndoStepBackTo(const QByteArray& before, const char* what)
    {
        // The step arrives through the event loop, so it has to be waited for. A failed assertion
        // here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == 2; })) << what;
        // One more round of events lets a surplus second step show up before the size is checked
        // again.
        QCoreApplication::processEvents();
        EXPECT_EQ(doc.m_undoStack.size(), 2) << what;
        doc.UndoRedo(true);
        // The comparison is made inside EXPECT_TRUE so that a failure prints the short message and
        // not two long byte arrays.
        EXPECT_TRUE(SaveModel(doc) == before) << what << ": the model differs after undo";
    }

    // Converts a model point to the viewport's device point, which QTest mouse events need. Zoom
    // and scrolling are left to the view's own LPtoDP.
    QPoint Client(CPoint logical) const
    {
        const CPoint p = view->LPtoDP(logical);
        return QPoint(p.x, p.y);
    }

    // A point of the row of `item` in the body of `e`: near its start, in its middle.
    CPoint RowPoint(CDrawObj* e, const CUnParametre* item)
    {
        const CRect r = e->m_pCorps->GetVisibleRect(view);
        const int x = r.left + 8;
        int own = 0;
        // The row is found with the view's own hit test instead of a computed row height. The scan
        // goes down to the first y that answers `item`, then on to the last one. If the row
        // answers from y = 120 to 135, the result is (120 + 135) / 2 = 127.
        for (int y = r.top; y < r.bottom; ++y) {
            if (e->m_pCorps->ItemFromPoint(view, CPoint(x, y), own) != item)
                continue;
            int end = y;
            while (end + 1 < r.bottom && e->m_pCorps->ItemFromPoint(view, CPoint(x, end + 1), own) == item)
                ++end;
            return CPoint(x, (y + end) / 2);
        }
        // Records the failure but still returns a point, so the caller's mouse events go somewhere
        // defined and the test ends as failed.
        ADD_FAILURE() << "no row of " << item->strNom.toStdString();
        return CPoint(x, r.top);
    }

    // Sends a press, a move to the halfway point, a move to the target and a release, so the view
    // sees the mouse travel before the drop.
    void Drag(CPoint from, CPoint to, bool ctrl = false)
    {
        const Qt::KeyboardModifiers keys = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Client(from));
        QTest::mouseMove(view->viewport(), Client(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
        QTest::mouseMove(view->viewport(), Client(to));
        // Ctrl goes down only after the last move, so the drop alone decides between move and
        // copy. It is set in the fake keyboard as well as in the release event, and cleared
        // afterwards so that the next drag starts without it.
        keyboard.control = ctrl;
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, keys, Client(to));
        keyboard.control = false;
    }

    // SetUp() hands the addresses of these three to the document, so they must outlive the test
    // body and cannot be locals of SetUp().
    FakeGenerationLauncher launcher;
    FakeUserPrompt prompt;
    FakeKeyboard keyboard;
};

TEST_F(EditCommandTest, DeleteTakesALinkOnlyWhenItsWholeChainIsSelected)
{
    // Two bends and the two ends make a chain of 4 nodes: 0 at one end, 1 and 2 at the bends, 3 at
    // the other end.
    const QList<CPoint> bends{CPoint(120, 300), CPoint(220, 330)};
    MakeLinkNodes<CDrawArc>(doc, client, passes, bends);
    for (CDrawObj* e : doc.m_objets)
        e->RegisterLinks(true);
    Settle();

    struct Case {
        const char* what;
        QList<int> selected; // indexes of the chain's nodes, head first
        int nodesLeft;
    };
    // An end node goes only with the whole chain, while a selected bend goes by itself. With {0,
    // 1} selected, node 0 stays and node 1 is removed, which leaves 4 - 1 = 3.
    const Case cases[] = {
        {"an end segment alone", {0}, 4},
        {"the other end segment alone", {3}, 4},
        {"a middle segment alone removes its bend", {1}, 3},
        {"an end and its neighbour: the bend alone goes", {0, 1}, 3},
        {"every segment", {0, 1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        // The chain as it is now, head first.
        std::vector<CDrawObj*> chain;
        // The head is the node without a predecessor. The chain is collected again for each case
        // because undo and Settle() replace the elements, and the old pointers would no longer be
        // valid.
        for (CDrawObj* e : doc.m_objets)
            if (e->m_nKind == DrawKind::Arc && !e->m_pPrecedent)
                for (CDrawObj* s = e; s; s = s->m_pSuivant)
                    chain.push_back(s);
        ASSERT_EQ(chain.size(), 4u) << c.what;
        const QByteArray before = SaveModel(doc);
        view->Select(nullptr, false);
        for (int i : c.selected)
            view->Select(chain[size_t(i)], true);

        RunViewCommand(view, cmd::ID_SELECT_EFFACER_ZIZARIR);

        EXPECT_EQ(Count(DrawKind::Arc), c.nodesLeft) << c.what;
        EXPECT_NE(Find(QStringLiteral("Client")), nullptr) << c.what;
        EXPECT_NE(Find(QStringLiteral("Passer")), nullptr) << c.what;
        // There is no step to wait for when nothing is deleted. Two rounds of events give a
        // wrongly recorded one the chance to appear before the size is checked.
        if (c.nodesLeft == 4) {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(doc.m_undoStack.size(), 1) << c.what;
            EXPECT_TRUE(SaveModel(doc) == before) << c.what << ": nothing was to be deleted";
            continue;
        }
        ExpectOneUndoStepBackTo(before, c.what);
        EXPECT_EQ(Count(DrawKind::Arc), 4) << c.what;
        // The undo left the deleted state on the redo stack. Settling starts the next case with
        // one undo state, no redo and fresh element pointers.
        Settle();
    }
}

TEST_F(EditCommandTest, DeletingAnEntityTakesItsLinksAndRegeneratesAnIllustrationOnlySnapshots)
{
    // Neither link has a bend, so each has 2 nodes and the model holds 4. Deleting Client takes
    // the two nodes of its own link and leaves 2.
    MakeLinkChain<CDrawArc>(doc, client, passes);
    MakeLinkChain<CDrawArc>(doc, order, passes);
    auto* box = new CDrawRectangle(&doc, CRect(300, 400, 400, 480));
    doc.AddObject(box);
    for (CDrawObj* e : doc.m_objets)
        e->RegisterLinks(true);
    Settle();

    struct Case {
        const char* what;
        QString title;  // the element selected, by its title; empty: the rectangle
        int legsLeft;
        bool regenerates;
    };
    const Case cases[] = {
        {"entity", QStringLiteral("Client"), 2, true},
        {"rectangle", QString(), 4, false},
    };
    for (const Case& c : cases) {
        // An empty title must not go to Find(): Title() is also empty for an element without a
        // title, so any such element could match. The rectangle is looked up by its kind instead.
        CDrawObj* target = c.title.isEmpty() ? nullptr : Find(c.title);
        if (!target)
            for (CDrawObj* e : doc.m_objets)
                if (e->m_nKind == DrawKind::Rectangle)
                    target = e;
        ASSERT_NE(target, nullptr) << c.what;
        const QByteArray before = SaveModel(doc);
        const int rectangles = Count(DrawKind::Rectangle);
        view->Select(target, false);

        RunViewCommand(view, cmd::ID_SELECT_EFFACER_ZIZARIR);

        EXPECT_EQ(Count(DrawKind::Arc), c.legsLeft) << c.what;
        EXPECT_EQ(Count(DrawKind::Rectangle), c.title.isEmpty() ? rectangles - 1 : rectangles) << c.what;
        EXPECT_TRUE(view->m_lstSelection.isEmpty()) << c.what;
        ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == 2; })) << c.what;
        // Read after the undo step has arrived and before the undo below, so that the jobs counted
        // are those of the deletion.
        EXPECT_EQ(!launcher.jobs.empty(), c.regenerates) << c.what;
        ExpectOneUndoStepBackTo(before, c.what);
        Settle();
    }
}

TEST_F(EditCommandTest, DeleteWithACurrentAttributeRemovesOnlyThatRow)
{
    AddAttribute(client, QStringLiteral("nom"));
    Settle();
    const QByteArray before = SaveModel(doc);
    // Index 1, because id_client is at 0. The pointer is taken after Settle(), which rebuilt the
    // attributes.
    CUnParametre* nom = client->m_pCorps->lstParametres.at(1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Client(RowPoint(client, nom)));
    ASSERT_EQ(view->m_pRubrique, nom);

    RunViewCommand(view, cmd::ID_SELECT_EFFACER_ZIZARIR);

    EXPECT_EQ(Names(client), QStringList{QStringLiteral("id_client")});
    // Compares pointers, not titles: the entity itself must still be the same object, with only
    // its row gone.
    EXPECT_EQ(Find(QStringLiteral("Client")), client);
    ExpectOneUndoStepBackTo(before, "attribute row");
}

TEST_F(EditCommandTest, CopyThenPasteGivesNewIdentifiersAndAnEqualDrawingUnderTheMouse)
{
    Settle();
    const QByteArray before = SaveModel(doc);
    const int clientId = client->m_nId;
    const CRect original = client->GetRect(view);
    view->Select(client, false);
    RunViewCommand(view, cmd::ID_EDIT_COPY_ZIZARIR);
    ASSERT_TRUE(CZizarirView::CanPaste());

    // Paste takes its place from the mouse cursor, so the real cursor is moved first. The copy's
    // top left corner is then expected at exactly (420, 220).
    QCursor::setPos(view->viewport()->mapToGlobal(Client(CPoint(420, 220))));
    RunViewCommand(view, cmd::ID_EDIT_PASTE_ZIZARIR);

    // The copy comes selected, its texts with it.
    CDrawObj* pasted = nullptr;
    // A second selected entity sets the result back to null, so the assertion below also fails
    // when the paste brings two entities.
    for (CDrawObj* e : view->m_lstSelection)
        if (e->m_nKind == DrawKind::Entite)
            pasted = pasted ? nullptr : e;
    ASSERT_NE(pasted, nullptr) << "one entity selected";
    EXPECT_NE(pasted, client);
    EXPECT_NE(pasted->m_nId, clientId);
    // A set drops duplicates, so its size equals the number of elements only if no two share an
    // identifier.
    QSet<int> ids;
    for (const CDrawObj* e : doc.m_objets)
        ids.insert(e->m_nId);
    EXPECT_EQ(ids.size(), doc.m_objets.size()) << "identifiers are unique";
    EXPECT_EQ(Names(pasted), Names(client));
    const CRect copy = pasted->GetRect(view);
    EXPECT_EQ(copy.TopLeft(), CPoint(420, 220));
    EXPECT_EQ(copy.Size(), original.Size());
    EXPECT_TRUE(doc.IsModified());

    // Below the title (the copy gets a name of its own) the two boxes look the same.
    view->Select(nullptr, false);
    view->RecalcObjects();
    const QImage shot = Grab(view, QStringLiteral("paste"));
    const int titleHeight = client->m_pTitre->GetRect(view).Height();
    // Cuts the part below the title out of the same screenshot for both boxes, starting 2 model
    // units under the title height. The selection was cleared beforehand, as its marks would show
    // on the copy only.
    const auto body = [&](const CRect& r) {
        const CRect d = view->LPtoDP(CRect(r.left, r.top + titleHeight + 2, r.right, r.bottom));
        return shot.copy(QRect(d.left, d.top, d.Width(), d.Height()));
    };
    EXPECT_TRUE(body(original) == body(copy)) << "the pasted entity is drawn differently";

    ExpectOneUndoStepBackTo(before, "paste");
}

TEST_F(EditCommandTest, CutRemovesTheEntityAndPastingBringsItBackUnderANewIdentifier)
{
    Settle();
    const int clientId = client->m_nId;
    view->Select(client, false);

    RunViewCommand(view, cmd::ID_EDIT_CUT_ZIZARIR);
    EXPECT_EQ(Find(QStringLiteral("Client")), nullptr);
    // The cut's own step must be recorded before the paste starts, or the two changes could not be
    // told apart in the history.
    ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == 2; }));

    QCursor::setPos(view->viewport()->mapToGlobal(Client(CPoint(60, 60))));
    RunViewCommand(view, cmd::ID_EDIT_PASTE_ZIZARIR);
    // The original is gone, so its name is free and the pasted entity can be found as Client,
    // unlike a copy pasted beside its original.
    CDrawObj* back = Find(QStringLiteral("Client"));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->m_nId, clientId);
    EXPECT_EQ(Names(back), QStringList{QStringLiteral("id_client")});
}

TEST_F(EditCommandTest, DamagedClipboardDataChangesNothingAndSaysSo)
{
    Settle();
    view->Select(client, false);
    RunViewCommand(view, cmd::ID_EDIT_COPY_ZIZARIR);
    const QByteArray good = QGuiApplication::clipboard()->mimeData()->data(CLIPBOARD_MIME_TYPE);
    // Makes sure there is enough data to damage: the changes below write at offsets 0 and 1 and
    // from 8 onwards.
    ASSERT_GT(good.size(), 40);
    QByteArray hugeCount = good;
    hugeCount[0] = char(0xFF);
    hugeCount[1] = char(0xFF);
    QByteArray flipped = good;
    // Changes every seventh byte from offset 8, at 8, 15, 22 and so on. XOR with a value other
    // than zero always alters the byte, and the first 8 stay intact so that reading gets past the
    // start.
    for (qsizetype i = 8; i < flipped.size(); i += 7)
        flipped[i] = char(flipped[i] ^ 0x5A);

    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut short", good.left(good.size() / 2)},
        {"one byte short", good.chopped(1)},
        {"huge count", hugeCount},
        {"scrambled", flipped},
        {"text", QByteArrayLiteral("CREATE TABLE client (id INT);")},
    };
    const QByteArray before = SaveModel(doc);
    for (const auto& c : cases) {
        // Messages and the modified flag are reset for each case, so one case cannot pass or fail
        // because of the one before.
        prompt.messages.clear();
        doc.SetModifiedFlag(false);
        // The clipboard takes ownership of the object, so each case needs a new one and must not
        // delete it.
        auto* data = new QMimeData;
        data->setData(CLIPBOARD_MIME_TYPE, c.data);
        QGuiApplication::clipboard()->setMimeData(data);

        RunViewCommand(view, cmd::ID_EDIT_PASTE_ZIZARIR);
        QCoreApplication::processEvents();

        EXPECT_TRUE(SaveModel(doc) == before) << c.what << ": the model changed";
        EXPECT_EQ(prompt.messages,
                  QStringList{QStringLiteral("Impossible de coller : données du presse-papiers inattendues.")})
            << c.what;
        EXPECT_EQ(doc.m_undoStack.size(), 1) << c.what;
        EXPECT_FALSE(doc.IsModified()) << c.what;
    }
}

TEST_F(EditCommandTest, DraggedAttributeIsMovedOrCopiedUnderAFreeName)
{
    struct Case {
        const char* what;
        QStringList source;     // the client's attributes after id_client
        QStringList target;     // the order's attributes after id_commande
        QString dragged;
        bool ctrl;
        QStringList sourceAfter;
        QStringList targetAfter;
    };
    const QString idClient = QStringLiteral("id_client"), idCommande = QStringLiteral("id_commande");
    // Names are compared without regard to case, and the dragged one gives way. Date meets date
    // and becomes Date_1, while Date7 already ends in a number and becomes Date8. With Ctrl the
    // source keeps its attribute under the old name.
    const Case cases[] = {
        {"a clash in another case is numbered", {"Date"}, {"date"}, "Date", false, {idClient}, {idCommande, "date", "Date_1"}},
        {"an ending number goes up", {"Date7"}, {"date7"}, "Date7", false, {idClient}, {idCommande, "date7", "Date8"}},
        {"a free name stays", {"Date"}, {}, "Date", false, {idClient}, {idCommande, "Date"}},
        {"Ctrl copies", {"Date"}, {"date"}, "Date", true, {idClient, "Date"}, {idCommande, "date", "Date_1"}},
    };
    for (const Case& c : cases) {
        // A fresh pair of entities for each case.
        for (const QString& n : c.source)
            AddAttribute(client, n);
        for (const QString& n : c.target)
            AddAttribute(order, n);
        Settle();
        const QByteArray before = SaveModel(doc);
        CUnParametre* dragged = client->m_pCorps->lstParametres.at(1);
        ASSERT_EQ(dragged->strNom, c.dragged) << c.what;
        const CRect box = order->GetRect(view);

        // Dropped on the target's title: appended at the end.
        Drag(RowPoint(client, dragged), CPoint((box.left + box.right) / 2, box.top + 5), c.ctrl);

        EXPECT_EQ(Names(client), c.sourceAfter) << c.what;
        EXPECT_EQ(Names(order), c.targetAfter) << c.what;
        EXPECT_EQ(view->m_pRubrique, nullptr) << c.what;
        ExpectOneUndoStepBackTo(before, c.what);
        // Back to the fixture's attributes.
        Settle();
        // Undo brought the case's attributes back, so they are removed by hand down to the
        // identifier at index 0. The list holds plain pointers, so each one taken out is deleted
        // here.
        for (CDrawObj* e : {client, order})
            while (e->m_pCorps->lstParametres.size() > 1)
                delete e->m_pCorps->lstParametres.takeLast();
    }
}

TEST_F(EditCommandTest, DraggingWithinAnEntityReordersAndCtrlInsertsANumberedCopy)
{
    AddAttribute(client, QStringLiteral("nom"));
    AddAttribute(client, QStringLiteral("ville"));
    Settle();
    const QByteArray before = SaveModel(doc);
    // Looks up client and its list at each call, so an index means the current order even after
    // Settle() has replaced the entity.
    const auto row = [&](int i) { return RowPoint(client, client->m_pCorps->lstParametres.at(i)); };

    Drag(row(2), row(1));
    EXPECT_EQ(Names(client), (QStringList{"id_client", "ville", "nom"}));
    ExpectOneUndoStepBackTo(before, "reorder");
    Settle();

    // The model is back to id_client, nom, ville. The copy of ville lands at the place of nom, and
    // as ville is already taken in this entity it is named ville_1.
    Drag(row(2), row(1), true);
    EXPECT_EQ(Names(client), (QStringList{"id_client", "ville_1", "nom", "ville"}));
    ExpectOneUndoStepBackTo(before, "copy within");
}

TEST_F(EditCommandTest, RefusedDropsChangeNothing)
{
    // Passer joins Client (0,n) and Commande, whose leg each case sets.
    MakeLinkChain<CDrawArc>(doc, client, passes);
    MakeLinkChain<CDrawArc>(doc, order, passes);
    AddAttribute(client, QStringLiteral("nom"));
    for (CDrawObj* e : doc.m_objets)
        e->RegisterLinks(true);
    // Settling rebuilds the elements: the leg of Commande is found again each time.
    const auto setOrderLeg = [&](int code, int correspondence) {
        // The cardinality is kept at the head of the chain, so the code goes there from whichever
        // node belongs to Commande.
        for (CDrawObj* e : doc.m_objets)
            if (e->m_nKind == DrawKind::Arc && e->m_pProprietaire == order)
                CardinalityItem(e->GetChainHead())->nCardinalite = code;
        passes->bTableCorrespondance = correspondence;
        Settle();
        // Checks that the option survived the snapshot round trip in Settle(). Otherwise the cases
        // would run on another model than the one they describe.
        ASSERT_EQ(passes->bTableCorrespondance, correspondence);
    };

    struct Case {
        const char* what;
        int row;       // the client's row dragged
        int orderLeg;  // cardinality of Commande's leg
        bool ownRow;   // dropped on its own row instead of on Passer
    };
    // Each case has one reason to be refused. The first uses a (0,n) leg so that only the
    // identifier stands in the way, and the next two drag the plain attribute nom so that only the
    // leg does.
    const Case cases[] = {
        {"an identifier onto an association", 0, CARD_0_N, false},
        {"an association with a (1,1) leg and no table of its own", 1, CARD_1_1, false},
        {"an association with a (0,1) leg and no table of its own", 1, CARD_0_1, false},
        {"onto its own row", 1, CARD_0_N, true},
    };
    for (const Case& c : cases) {
        setOrderLeg(c.orderLeg, 0);
        const QByteArray before = SaveModel(doc);
        const CPoint from = RowPoint(client, client->m_pCorps->lstParametres.at(c.row));
        const CPoint to = c.ownRow ? CPoint(from.x + 3, from.y) : passes->GetRect(view).CenterPoint();

        Drag(from, to);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        EXPECT_EQ(Names(client), (QStringList{"id_client", "nom"})) << c.what;
        EXPECT_TRUE(Names(passes).isEmpty()) << c.what;
        EXPECT_EQ(doc.m_undoStack.size(), 1) << c.what;
        EXPECT_TRUE(SaveModel(doc) == before) << c.what;
    }
    // With its correspondence-table option the association takes a plain attribute.
    setOrderLeg(CARD_0_1, 1);
    // The same attribute and the same (0,1) leg were refused above with the option at 0, so the
    // option alone makes the difference. This also shows that the drags above did reach the
    // association.
    Drag(RowPoint(client, client->m_pCorps->lstParametres.at(1)), passes->GetRect(view).CenterPoint());
    EXPECT_EQ(Names(passes), QStringList{QStringLiteral("nom")});
    EXPECT_EQ(Names(client), QStringList{QStringLiteral("id_client")});
}
