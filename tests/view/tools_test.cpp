// Mouse tools on an offscreen view: the entity tool, the select tool's click, Ctrl-click,
// rubber band and grid moves, the return to the select tool and the right-click toggle.
#include <gtest/gtest.h>

#include <QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSignalSpy>

#include "mcd/new_elements.h"
#include "model/draw_kinds.h"
#include "model/services/document_services.h"
#include "mcd/draw_arc.h"
#include "shapes/draw_image.h"
#include "shapes/draw_prof.h"
#include "mcd/link_creation.h"
#include "support/fake_services.h"
#include "support/fake_shell.h"
#include "dialogs/element_dialogs.h"
#include "platform/archive.h"
#include "support/pump_events.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

// Serializes the model into an in-memory archive. Two such arrays are compared to tell whether a
// model is unchanged, so whatever Serialize writes counts, even where nothing on the screen would
// differ.
QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// Walks back through m_pPrecedent to the head of the chain that holds `e`; null gives null. The
// leg tests need it because an edit request names the head of a leg rather than the piece
// CreateLink returned.
CDrawObj* FirstOf(CDrawObj* e)
{
    while (e && e->m_pPrecedent)
        e = e->m_pPrecedent;
    return e;
}

// The lines of the element's title joined by line feeds. A null element or one without a title
// gives an empty string, so a failed lookup shows up as a differing title and not as a crash.
QString Title(CDrawObj* e) { return e && e->m_pTitre ? e->m_pTitre->lstLignes.join(QLatin1Char('\n')) : QString(); }

} // namespace

// Drives the view through simulated mouse events given in model coordinates. SetUp leaves exactly
// one undo state, against which the tests count their steps.
class ToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view->OnActivateView(true);
        // The opened state, as the undo snapshots hold it, so that saved bytes compare.
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        // The second commit gives the undo below a state to step back from; the model is then the
        // one restored from a snapshot, with one state left on the stack.
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.UndoRedo(true);
        // Looked up again by title after the undo, so that the pointers name elements that are in
        // the document's list now.
        client = Find<CDrawEntite>(QStringLiteral("Client"));
        order = Find<CDrawEntite>(QStringLiteral("Commande"));
        passes = Find<CDrawRelation>(QStringLiteral("Passer"));
        ASSERT_EQ(doc.m_undoStack.size(), 1);
    }

    // The first element in list order that is a T, or derived from it, and has exactly this title;
    // null when there is none.
    template<class T>
    T* Find(const QString& title)
    {
        for (CDrawObj* e : doc.m_objets)
            if (auto* t = dynamic_cast<T*>(e); t && Title(t) == title)
                return t;
        return nullptr;
    }

    // Converts a model point to the viewport pixels that QTest expects. The result depends on the
    // scroll position, so it is worked out afresh for every event.
    QPoint Client(CPoint logical) const
    {
        const CPoint p = view->LPtoDP(logical);
        return QPoint(p.x, p.y);
    }
    void Press(CPoint lp, Qt::KeyboardModifiers keys = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(view->viewport(), b, keys, Client(lp));
    }
    // QTest's move takes no modifier keys, so in a Ctrl drag only the press and the release carry
    // them.
    void MoveTo(CPoint lp) { QTest::mouseMove(view->viewport(), Client(lp)); }
    void Release(CPoint lp, Qt::KeyboardModifiers keys = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(view->viewport(), b, keys, Client(lp));
    }
    void Click(CPoint lp, Qt::KeyboardModifiers keys = {})
    {
        Press(lp, keys);
        Release(lp, keys);
    }
    QList<CDrawObj*> Selection() const { return view->m_lstSelection; }
};

// Takes the entity tool through a plain click: the new element's name, place and selection, the
// return to the select tool, and a single undo step that gives back the same bytes.
TEST_F(ToolTest, EntityToolClickCreatesASelectedEntityInOneUndoStep)
{
    const QByteArray before = SaveModel(doc);
    const auto steps = doc.m_undoStack.size();
    doc.SetToolKind(DrawType::Entite, false);

    Click(CPoint(300, 400));

    // value(0) yields null for an empty selection, so the assertion below reports a click that
    // created nothing instead of reading past the end of the list.
    CDrawObj* created = Selection().value(0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Title(created), QStringLiteral("Entité 1"));
    EXPECT_EQ(Selection(), QList<CDrawObj*>{created});
    EXPECT_EQ(created->GetRect(view).TopLeft(), CPoint(300, 400));
    EXPECT_EQ(doc.ToolKind(), TOOL_SELECT); // "Automatique" returns to selection

    // The panes regenerate once the notification arrives: one new undo state.
    ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == steps + 1; }));
    // Lets events that are still queued run before counting again: a second undo state recorded
    // late would make the count steps + 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.m_undoStack.size(), steps + 1);
    doc.UndoRedo(true);
    EXPECT_TRUE(SaveModel(doc) == before) << "the model differs after undo";
}

TEST_F(ToolTest, EntityToolDragSizesTheNewEntity)
{
    doc.SetToolKind(DrawType::Entite, false);
    Click(CPoint(300, 400));
    // The size a plain click gives, kept as the yardstick for the dragged entity.
    const CRect clicked = Selection().value(0)->GetRect(view);

    // Chosen again because the click above went back to the select tool.
    doc.SetToolKind(DrawType::Entite, false);
    Press(CPoint(600, 400));
    MoveTo(CPoint(700, 460));
    MoveTo(CPoint(900, 640));
    Release(CPoint(900, 640));
    CDrawObj* dragged = Selection().value(0);
    EXPECT_EQ(Title(dragged), QStringLiteral("Entité 2"));
    const CRect r = dragged->GetRect(view);
    EXPECT_EQ(r.TopLeft(), CPoint(600, 400));
    // The drag spans 300 by 240, from (600, 400) to (900, 640). Beating the clicked size by more
    // than 100 each way shows that the drag set the size and not the default.
    EXPECT_GT(r.Width(), clicked.Width() + 100);
    EXPECT_GT(r.Height(), clicked.Height() + 100);
    // The far corner may miss the release point by up to 10, while the top left corner must match
    // exactly.
    EXPECT_NEAR(r.right, 900, 10);
    EXPECT_NEAR(r.bottom, 640, 10);
}

TEST_F(ToolTest, ReturnToSelectFollowsTheSettingAndRightClickToggles)
{
    doc.m_settings.RetourOutilSelection = 2; // "Clic droit": the tool stays
    doc.SetToolKind(DrawType::Entite, false);
    Click(CPoint(300, 400));
    EXPECT_EQ(doc.ToolKind(), DrawType::Entite);
    // No tool is chosen in between: this click creates "Entité 2" only because the entity tool
    // stayed active.
    Click(CPoint(450, 300));
    EXPECT_EQ(Title(Selection().value(0)), QStringLiteral("Entité 2"));

    // A right click without a drag goes to selection and back.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, Client(CPoint(600, 380)));
    EXPECT_EQ(doc.ToolKind(), TOOL_SELECT);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, Client(CPoint(600, 380)));
    EXPECT_EQ(doc.ToolKind(), DrawType::Entite);

    // A right drag of two pixels or more does not toggle.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, QPoint(300, 300));
    // From x = 300 to x = 302 is exactly two pixels, the smallest drag that must leave the tool
    // alone.
    QTest::mouseMove(view->viewport(), QPoint(302, 300));
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, QPoint(302, 300));
    EXPECT_EQ(doc.ToolKind(), DrawType::Entite);
}

TEST_F(ToolTest, RightDragPansUnderTheMoveCursorAndGivesTheToolItsCursorBack)
{
    // The select tool shows the move cursor from the press, another tool from the first move.
    const struct {
        // The tool under test, the cursor it must have again after the drag, and whether the move
        // cursor already shows at the press.
        int kind;
        Qt::CursorShape before;
        bool atPress;
    } cases[] = {{TOOL_SELECT, Qt::ArrowCursor, true}, {DrawType::Entite, Qt::BitmapCursor, false}};
    for (const auto& c : cases) {
        doc.SetToolKind(c.kind, true);
        // Both cases start from the origin, so the scroll positions expected below are absolute.
        view->ScrollToPosition(CPoint(0, 0));
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, QPoint(320, 380));
        // Compares two truth values: the move cursor must show at the press for the select tool
        // and must not show yet for the entity tool.
        EXPECT_EQ(view->viewport()->cursor().shape() == Qt::SizeAllCursor, c.atPress) << c.kind;
        QTest::mouseMove(view->viewport(), QPoint(270, 340));
        // The sheet follows the pointer. Going from (320, 380) to (270, 340) is 50 left and 40 up,
        // so the scroll position becomes (50, 40); the next move to (260, 330) adds 10 each way
        // and gives (60, 50).
        EXPECT_EQ(view->ScrollPosition(), CPoint(50, 40)) << c.kind;
        EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeAllCursor) << c.kind;
        // What the tools ask for meanwhile does not take the move cursor away.
        view->SetCursorSystem(QStringLiteral("IDC_CROSS"), true);
        QTest::mouseMove(view->viewport(), QPoint(260, 330));
        EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeAllCursor) << c.kind;
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, QPoint(260, 330));
        EXPECT_EQ(view->ScrollPosition(), CPoint(60, 50)) << c.kind;
        // The tool's own cursor comes back, not the cross requested during the drag.
        EXPECT_EQ(view->viewport()->cursor().shape(), c.before) << c.kind;
        EXPECT_EQ(doc.ToolKind(), c.kind); // a drag is no right click
        // With the drag over, the same request takes effect, which shows that the move cursor's
        // hold ended with the release.
        view->SetCursorSystem(QStringLiteral("IDC_CROSS"), true);
        EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor) << c.kind;
    }
}

// Follows the selection through successive gestures, each starting from what the previous one
// left, so their order matters.
TEST_F(ToolTest, ClickCtrlClickAndRubberBandSelect)
{
    Click(CPoint(100, 100));
    EXPECT_EQ(Selection(), QList<CDrawObj*>{client});
    // Ctrl adds to the selection, and the expected list also fixes the order: the element clicked
    // first stays first.
    Click(CPoint(480, 100), Qt::ControlModifier);
    EXPECT_EQ(Selection(), (QList<CDrawObj*>{client, order}));
    Click(CPoint(480, 100)); // already selected: the selection stays for a move
    EXPECT_EQ(Selection(), (QList<CDrawObj*>{client, order}));
    Click(CPoint(100, 330)); // empty space clears
    EXPECT_TRUE(Selection().isEmpty());

    // A band around the first entity only; with Ctrl a second band adds the other.
    Press(CPoint(20, 20));
    MoveTo(CPoint(120, 100));
    MoveTo(CPoint(250, 200));
    // The band from (20, 20) to (250, 200) replaces the empty selection with the first entity
    // alone.
    Release(CPoint(250, 200));
    EXPECT_EQ(Selection(), QList<CDrawObj*>{client});
    Press(CPoint(380, 20), Qt::ControlModifier);
    MoveTo(CPoint(600, 200));
    Release(CPoint(600, 200), Qt::ControlModifier);
    EXPECT_TRUE(Selection().contains(client));
    EXPECT_TRUE(Selection().contains(order));
    // The association lies outside both bands, so neither may pick it up.
    EXPECT_FALSE(Selection().contains(passes));
    EXPECT_EQ(doc.m_undoStack.size(), 1); // selecting changes nothing
}

// With a grid of 10, moves too small for a grid step must add up instead of being lost, and the
// finished move must undo to the same bytes.
TEST_F(ToolTest, GridMovesKeepTheirRemainderAndUndoRestoresTheModel)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    const QByteArray before = SaveModel(doc);
    const CRect start = client->GetRect(view);

    Press(CPoint(100, 100));
    // The pointer's total travel is 4, then 8, then 12. The first two stay below a grid step and
    // leave the entity in place; at 12 it jumps by 10.
    MoveTo(CPoint(104, 100));
    EXPECT_EQ(client->GetRect(view), start);
    MoveTo(CPoint(108, 100));
    EXPECT_EQ(client->GetRect(view), start);
    MoveTo(CPoint(112, 100));
    EXPECT_EQ(client->GetRect(view).TopLeft(), CPoint(start.left + 10, start.top));
    // Of the 12 travelled, 10 went into the move and the remaining 2 are kept for the next one.
    EXPECT_EQ(SelectTool(view).sizeSnapRest, CSize(2, 0));
    Release(CPoint(112, 100));

    // One state from SetUp plus one for the finished drag; the intermediate moves record none of
    // their own.
    ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == 2; }));
    doc.UndoRedo(true);
    EXPECT_TRUE(SaveModel(doc) == before) << "the model differs after undo";
}

TEST_F(ToolTest, ReleasingAMoveWhereItStartedChangesNothing)
{
    // Cleared so that the check at the end can tell whether the drag marked the document as
    // modified.
    doc.SetModifiedFlag(false); // as just saved
    const QByteArray before = SaveModel(doc);
    const CRect where = client->GetRect(view);
    Press(CPoint(100, 100));
    MoveTo(CPoint(130, 100));
    EXPECT_NE(client->GetRect(view), where); // the entity follows the mouse
    MoveTo(CPoint(100, 100));
    Release(CPoint(100, 100));
    // Events are run before checking, so that an undo state recorded through a late notification
    // would be seen.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(client->GetRect(view), where);
    EXPECT_TRUE(SaveModel(doc) == before) << "the model differs";
    EXPECT_EQ(doc.m_undoStack.size(), 1);
    EXPECT_FALSE(doc.IsModified());
}


// Runs the same click with each tool in the table and expects its numbered default name, its kind
// and one undo step.
TEST_F(ToolTest, EachConceptualToolCreatesItsNamedElementInOneUndoStep)
{
    struct Case { int kind; const char* title; };
    const Case cases[] = {{DrawType::Relation, "Asso 1"}, {DrawType::Heritage, "Heritage 1"}, {DrawType::Cif, "Cif 1"},
                          {DrawType::Contrainte, "Contrainte 1"}, {DrawType::Regle, "Règle 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray before = SaveModel(doc);
        const auto steps = doc.m_undoStack.size();
        doc.SetToolKind(c.kind, false);
        Click(CPoint(320, 380));

        CDrawObj* created = Selection().value(0);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(Selection().size(), 1);
        EXPECT_EQ(DrawTypeFromKind(created->m_nKind), c.kind);
        EXPECT_EQ(Title(created), QString::fromUtf8(c.title));
        // The clicked point may lie anywhere inside the new element or be its top left corner,
        // since the placement is not the same requirement for every kind here.
        EXPECT_TRUE(created->GetRect(view).PtInRect(CPoint(320, 380)) || created->GetRect(view).TopLeft() == CPoint(320, 380));
        EXPECT_EQ(doc.ToolKind(), TOOL_SELECT);

        ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == steps + 1; }));
        // Undone within the loop, so that the next tool starts from the same model and elements do
        // not pile up under the click point.
        doc.UndoRedo(true);
        EXPECT_TRUE(SaveModel(doc) == before) << "the model differs after undo";
    }
}

// Double clicks, with dialogs that record what they were asked to edit.
class EditTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        services.prompt = &prompt;
        services.files = &chooser;
        doc.SetServices(services);
        for (int type : {DrawType::Entite, DrawType::Relation, DrawType::Arc, DrawType::Image, DrawType::Trait})
            RegisterElementDialog(type, [this](const ElementDialogRequest& r) {
                requests.push_back(r);
                return confirm;
            });
    }
    void TearDown() override
    {
        // Must cover the same types as SetUp, otherwise a registered callback would keep pointing
        // to a fixture that no longer exists.
        for (int type : {DrawType::Entite, DrawType::Relation, DrawType::Arc, DrawType::Image, DrawType::Trait})
            RegisterElementDialog(type, {});
        ToolTest::TearDown();
    }
    // The first press and release, then the second press as the double click it is.
    void DoubleClick(CPoint lp, Qt::KeyboardModifiers keys = {})
    {
        // The single click comes first as it does with a real mouse, so the selection has already
        // reacted to it when the double click arrives.
        Click(lp, keys);
        QTest::mouseEvent(QTest::MouseDClick, view->viewport(), Qt::LeftButton, keys, Client(lp));
    }
    CPoint Centre(CDrawObj* e) const { return e->GetRect(view).CenterPoint(); }

    DocumentServices services;
    FakeUserPrompt prompt;
    FakeFileChooser chooser;
    std::vector<ElementDialogRequest> requests;
    bool confirm = true;
};

TEST_F(EditTest, DoubleClickOpensTheDialogOfWhatTheUserMeans)
{
    // The name text stands for its entity.
    DoubleClick(Centre(client->m_pTitre));
    // The requests add up over the whole test, so each count below includes the earlier double
    // clicks.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].element, client);
    // -1 stands for no attribute row: the name was clicked, not the list.
    EXPECT_EQ(requests[0].attributeRow, -1);

    // The attribute row under the pointer comes along.
    const CRect body = client->m_pCorps->GetRect(view);
    // Eight to the right and four down from the list's top left corner falls in the first row,
    // hence row 0.
    DoubleClick(CPoint(body.left + 8, body.top + 4));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].element, client);
    EXPECT_EQ(requests[1].attributeRow, 0);

    // With Ctrl the element leaves the selection and nothing opens.
    DoubleClick(Centre(order));
    ASSERT_EQ(requests.size(), 3u);
    // Adds the entity to the selection first, so that the Ctrl double click has something to take
    // out.
    Click(Centre(client), Qt::ControlModifier);
    ASSERT_TRUE(Selection().contains(client));
    DoubleClick(Centre(client), Qt::ControlModifier);
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_FALSE(Selection().contains(client));

    // Nothing happens on empty space or with nothing selected.
    DoubleClick(CPoint(620, 400));
    view->Select(nullptr, false);
    // The point lies on an entity, yet without a selection or an element passed in there is
    // nothing to edit.
    view->EditObject(Centre(order));
    EXPECT_EQ(requests.size(), 3u);
}

// After a confirmed dialog the layout must already be what a full recalculation gives. Two links
// are drawn first so that other elements depend on the entity that grows.
TEST_F(EditTest, AConfirmedEditLaysOutWhatItMovedAsARefreshOfEverythingWould)
{
    ASSERT_NE(CreateLink(doc, view, client, Centre(client), passes, Centre(passes), {}), nullptr);
    ASSERT_NE(CreateLink(doc, view, order, Centre(order), passes, Centre(passes), {}), nullptr);
    // The dialog gives the first attribute a much longer name.
    RegisterElementDialog(DrawType::Entite, [](const ElementDialogRequest& r) {
        // Replaces the recording dialog: it changes the element itself and confirms, so nothing is
        // added to `requests`.
        r.element->m_pCorps->lstParametres.first()->strNom = QStringLiteral("un_nom_de_rubrique_bien_plus_long_que_avant");
        return true;
    });
    // The rectangles in list order, so that two calls can be compared element by element as long
    // as the list itself does not change.
    const auto places = [&] {
        QList<CRect> rects;
        for (CDrawObj* e : doc.m_objets)
            rects.append(e->GetRect(view));
        return rects;
    };
    const CRect before = client->GetRect(view);
    const QList<CRect> others = places();
    view->Select(client, false);
    view->EditObject(Centre(client), client);
    const QList<CRect> after = places();
    EXPECT_GT(client->GetRect(view).Width(), before.Width());
    // Makes sure the edit moved something; otherwise the comparison after the recalculation would
    // hold trivially.
    EXPECT_NE(after, others);
    view->RecalcObjects();
    // A full recalculation must find nothing left to move.
    EXPECT_EQ(places(), after);
}

TEST_F(EditTest, AConfirmedLegEditPlacesItsLabelsAgainstTheBoxAsItGrows)
{
    // The entity's stored box is smaller than its texts (saved where fonts measured smaller):
    // the leg's confirmed dialog measures it again, and the leg's labels must follow the box
    // as it grows, as a refresh of everything puts them.
    CDrawArc* leg = CreateLink(doc, view, client, Centre(client), passes, Centre(passes), {});
    ASSERT_NE(leg, nullptr);
    view->RecalcObjects();
    const CRect grown = client->m_rcEntite;
    // Shrinks the stored box to 10 by 10, far below what its texts need, so that the edit has to
    // grow it.
    client->m_rcEntite = CRect(grown.left, grown.top, grown.left + 10, grown.top + 10);
    confirm = true;
    view->Select(leg, false);
    view->EditObject(Centre(leg), leg);
    ASSERT_EQ(requests.size(), 1u);
    // Proves that the box was measured again. Without that growth the label comparison below would
    // not test the case.
    ASSERT_GT(client->m_rcEntite.Width(), 10);
    const CRect label = leg->GetBodyText()->GetRect(view);
    view->RecalcObjects();
    EXPECT_EQ(leg->GetBodyText()->GetRect(view), label);
}

// In the UML presentation, editing one of two legs opens the dialog on the opposite one while
// `clicked` keeps the leg the user meant. With a third leg there is no single opposite leg, so a
// message replaces the dialog.
TEST_F(EditTest, InUmlALegEditsTheOtherLegOrSaysWhyItCannot)
{
    CDrawArc* toClient = CreateLink(doc, view, client, Centre(client), passes, Centre(passes), {});
    CDrawArc* toOrder = CreateLink(doc, view, order, Centre(order), passes, Centre(passes), {});
    ASSERT_TRUE(toClient && toOrder);
    view->SetPresentation(true, false);
    view->Select(toClient, false);

    view->EditObject(CPoint(0, 0), toClient);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].element, FirstOf(toOrder));
    EXPECT_EQ(requests[0].clicked, FirstOf(toClient));

    CDrawEntite* third = AddEntity(CRect(40, 400, 200, 500), QStringLiteral("Produit"), QStringLiteral("id_produit"));
    ASSERT_NE(CreateLink(doc, view, third, Centre(third), passes, Centre(passes), {}), nullptr);
    view->EditObject(CPoint(0, 0), toClient);
    // Still the single request from before: the third leg led to the message and no dialog.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("La modification des cardinalités d’une association possédant "
                                                          "plus de 2 pattes doit s’effectuer depuis le schéma "
                                                          "entité-association.")});
}

TEST_F(EditTest, PresenterFlipsWithoutDialogInOneUndoStep)
{
    auto* prof = new CDrawProf(&doc, CRect(300, 300, 380, 400), view);
    doc.AddObject(prof);
    QString name;
    InitNewObject(view, prof, name, QString());
    // Records the new element as a state of its own, so that undoing the flip does not remove the
    // element as well.
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const QByteArray before = SaveModel(doc);
    const auto steps = doc.m_undoStack.size();
    view->Select(prof, false);

    view->EditObject(CPoint(0, 0), prof);
    EXPECT_TRUE(requests.empty());
    // Checked without waiting for events: the step is already recorded when EditObject returns.
    EXPECT_EQ(doc.m_undoStack.size(), steps + 1);
    EXPECT_FALSE(SaveModel(doc) == before);
    doc.UndoRedo(true);
    EXPECT_TRUE(SaveModel(doc) == before) << "the model differs after undo";
}

TEST_F(EditTest, PictureWithoutFileAsksForOneAndThumbnailOpensItsModel)
{
    // Compared after a file has been chosen, because choosing one must not change the working
    // directory.
    const QString start = QDir::currentPath();
    auto* picture = new CDrawImage(&doc, CRect(300, 300, 400, 380));
    doc.AddObject(picture);
    view->Select(picture, false);

    chooser.answer.clear(); // cancelled: nothing changes
    view->EditObject(CPoint(0, 0), picture);
    ASSERT_EQ(chooser.calls.size(), 1);
    EXPECT_TRUE(chooser.calls[0].startsWith(QStringLiteral("open|Sélectionner une image|"))) << chooser.calls[0].toStdString();
    EXPECT_TRUE(picture->strFichier.isEmpty());
    EXPECT_TRUE(requests.empty());

    chooser.answer = QStringLiteral("/nulle/part/photo.png");
    view->EditObject(CPoint(0, 0), picture);
    // The chosen path is stored although no such file exists, and this edit ends there; the
    // picture's dialog opens only at the next one.
    EXPECT_EQ(picture->strFichier, chooser.answer);
    EXPECT_EQ(QDir::currentPath(), start);
    EXPECT_TRUE(requests.empty());
    // With a file, the picture's own dialog opens.
    view->EditObject(CPoint(0, 0), picture);
    EXPECT_EQ(requests.size(), 1u);

    // A thumbnail of an existing model opens it; with `edit` its dialog opens instead.
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("autre.duz"));
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough here: it only has to exist for the thumbnail to ask for it to be
    // opened.
    file.close();
    auto* thumbnail = new CDrawImage(&doc, CRect(500, 300, 600, 380), true);
    thumbnail->strModele = model;
    doc.AddObject(thumbnail);
    QSignalSpy opened(view, &CZizarirView::openModelRequested);
    view->EditObject(CPoint(0, 0), thumbnail);
    ASSERT_EQ(opened.size(), 1);
    // Canonical paths are compared, so that a different spelling of the same path, through a
    // symbolic link for instance, does not fail the test.
    EXPECT_EQ(QFileInfo(opened[0][0].toString()).canonicalFilePath(), QFileInfo(model).canonicalFilePath());
    EXPECT_EQ(requests.size(), 1u);
    view->EditObject(CPoint(0, 0), thumbnail, true);
    // No further signal: with `edit` set, the request goes to the picture dialog instead.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(requests.size(), 2u);
}

// An attribute's comment shows over its row and an element's own comment over the element, while
// empty space and a selected element show none.
TEST_F(ToolTest, HoverShowsTheCommentOfTheAttributeOrOfTheElement)
{
    view->m_bAfficherRubrique = 1;
    client->m_pCorps->lstParametres[0]->strCommentaire = QStringLiteral("Numéro unique du client");
    order->m_pCommentaire->lstLignes = QStringList{QStringLiteral("Une commande passée")};
    view->Select(nullptr, false);

    const CRect body = client->m_pCorps->GetRect(view);
    MoveTo(CPoint(body.left + 8, body.top + 4));
    EXPECT_EQ(view->ToolTipText(), QStringLiteral("Numéro unique du client"));
    MoveTo(order->GetRect(view).CenterPoint());
    EXPECT_EQ(view->ToolTipText(), QStringLiteral("Une commande passée"));
    MoveTo(CPoint(620, 400)); // nothing there
    EXPECT_EQ(view->ToolTipText(), QString());

    Click(order->GetRect(view).CenterPoint()); // a selected element shows no tip
    // Shifted by one so that the pointer really moves after the click and the tip is worked out
    // again.
    MoveTo(order->GetRect(view).CenterPoint() + CSize(1, 1));
    EXPECT_EQ(view->ToolTipText(), QString());
}

TEST_F(ToolTest, EveryHandleResizesTheEntityAndUndoRestoresIt)
{
    doc.m_bMagnetisme = 0;
    const QByteArray before = SaveModel(doc);
    view->Select(client, false);
    const int handles = client->GetViewHandleCount(view);
    ASSERT_EQ(handles, 8);
    // Outwards from each handle (1 the bottom right corner, then round the box), so that
    // no minimum size gets in the way.
    const CSize outwards[] = {{1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    for (int n = 1; n <= handles; ++n) {
        SCOPED_TRACE(n);
        const CPoint handle = client->GetViewHandle(view, n);
        // Handles are numbered from 1 and the table from 0. Handle 4, for example, uses {-1, 0}:
        // the pointer goes 5 and then 10 to the left.
        const CSize step = outwards[n - 1];
        const CPoint target(handle.x + 10 * step.cx, handle.y + 10 * step.cy);
        const auto steps = doc.m_undoStack.size();
        Press(handle);
        MoveTo(CPoint(handle.x + 5 * step.cx, handle.y + 5 * step.cy));
        MoveTo(target);
        Release(target);
        // The handle's edges follow the pointer.
        EXPECT_EQ(client->GetViewHandle(view, n), target);
        // Waits for this resize to be recorded before the next begins, so that each handle gets an
        // undo step of its own.
        ASSERT_TRUE(PumpUntil([&] { return doc.m_undoStack.size() == steps + 1; }));
    }
    // One undo per handle, eight in total, leads back to the model saved at the start.
    for (int n = 1; n <= handles; ++n)
        doc.UndoRedo(true);
    EXPECT_TRUE(SaveModel(doc) == before) << "the model differs after undo";
}

TEST_F(ToolTest, DraggingAtTheBorderScrollsTheSheet)
{
    // Without the grid the entity follows the pointer exactly, so the distances below are not
    // rounded.
    doc.m_bMagnetisme = 0;
    ASSERT_EQ(view->ScrollPosition(), CPoint(0, 0));
    const CRect start = client->GetRect(view);
    const int startX = Client(start.CenterPoint()).x();
    Press(start.CenterPoint());
    // The last pixel column inside the viewport, at the entity's own height, so that the pointer
    // nears only the right border.
    const QPoint edge(view->viewport()->width() - 1, Client(start.CenterPoint()).y());
    QTest::mouseMove(view->viewport(), edge - QPoint(20, 0));
    QTest::mouseMove(view->viewport(), edge);
    EXPECT_GT(view->ScrollPosition().x, 0);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, edge);
    // The entity went with the pointer and stays in sight on the scrolled sheet.
    const CRect moved = client->GetRect(view);
    // On the sheet the entity moves at least as far as the pointer did in the window; scrolling
    // can only add to that distance.
    EXPECT_GE(moved.left - start.left, edge.x() - startX);
    EXPECT_GT(view->LPtoDP(moved.CenterPoint()).x, 0);
    EXPECT_LT(view->LPtoDP(moved.CenterPoint()).x, view->viewport()->width());
}

TEST_F(ToolTest, DraggingTheThumbOfAClippedAttributeListScrollsItInPlace)
{
    doc.m_settings.HauteurTouteRubriqueEntite = 0;
    doc.m_bMagnetisme = 0;
    for (int i = 1; i <= 15; ++i) {
        auto* a = new CUnParametre;
        a->strNom = QStringLiteral("attribut_%1").arg(i);
        client->m_pCorps->lstParametres.append(a);
    }
    view->RecalcObjects();
    QCoreApplication::processEvents();
    // The clipped list is a precondition: without a scroll bar there would be no thumb to drag.
    ASSERT_TRUE(client->m_pCorps->m_bAscenseur) << "the list is not clipped";
    const CRect box = client->GetRect(view);
    const CRect thumb = client->m_pCorps->GetScrollRect(view);
    const CPoint grip = thumb.CenterPoint();

    view->Select(nullptr, false); // no handle of a selected entity over the thumb
    Press(grip);
    MoveTo(grip + CSize(0, 10));
    MoveTo(grip + CSize(0, 25));
    Release(grip + CSize(0, 25));
    // The list's offset changed while the box did not: the drag was taken as scrolling, not as a
    // move of the entity.
    EXPECT_GT(client->m_pCorps->nDefilement, 0);
    EXPECT_EQ(client->GetRect(view), box); // the entity itself stays

    // Far past the end the list stops at its last rows.
    view->Select(nullptr, false);
    // The thumb's rectangle is read again because the first drag moved it.
    Press(client->m_pCorps->GetScrollRect(view).CenterPoint());
    MoveTo(grip + CSize(0, 2000));
    // The offset reached with the pointer 2000 below the first grip. Going on to 4000 must not
    // change it, which shows that the list has hit its end.
    const int last = client->m_pCorps->nDefilement;
    MoveTo(grip + CSize(0, 4000));
    Release(grip + CSize(0, 4000));
    EXPECT_EQ(client->m_pCorps->nDefilement, last);
    EXPECT_EQ(client->GetRect(view), box);
}
