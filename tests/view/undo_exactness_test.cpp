// Undo and redo give back the model saved at their point, byte for byte, on the paths a
// person takes in a window: the notation and display commands between two edits, a bend, a
// reflexive association, a Delete that deletes nothing, and the element numbers.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>

#include "app/action_table.h"
#include "mcd/draw_arc.h"
#include "platform/archive.h"
#include "shapes/draw_rectangle.h"
#include "support/byte_difference.h"
#include "support/model_builder.h"
#include "support/run_command.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// Entities in a row, each joined to the next by an association of another kind of legs in
// turn (one with an attribute), one association with both legs on the same entity, a
// ternary association, and an illustration.
QByteArray ModelWithLegs(int entities)
{
    CZizarirDoc maker;
    maker.ResetSettings();
    ModelBuilder m(maker);
    QList<CDrawEntite*> row;
    for (int i = 0; i < entities; ++i) {
        auto* e = m.Add(new CDrawEntite(&maker, CRect(i % 6 * 260 + 20, i / 6 * 260 + 20, i % 6 * 260 + 150, i / 6 * 260 + 120)),
                        QStringLiteral("Entité %1").arg(i));
        ModelBuilder::Attribute(e, QStringLiteral("id_%1").arg(i), 1);
        ModelBuilder::Attribute(e, QStringLiteral("nom_%1").arg(i));
        row.append(e);
    }
    for (int i = 1; i < entities; ++i) {
        const CPoint at((i - 1) % 6 * 260 + 210, (i - 1) / 6 * 260 + 200);
        auto* r = m.Add(new CDrawRelation(&maker, at), QStringLiteral("Asso %1").arg(i));
        switch (i % 3) {
        case 0:
            m.Leg(row[i], r, CARD_0_N, 1);
            m.Leg(row[i - 1], r, CARD_1_N, 2);
            ModelBuilder::Attribute(r, QStringLiteral("quantité_%1").arg(i));
            break;
        case 1:
            m.Leg(row[i], r, CARD_1_1);
            m.Leg(row[i - 1], r, CARD_0_N);
            break;
        default:
            CardinalityItem(m.Leg(row[i], r, CARD_1_1))->bIdentifiantRelatif = 1;
            m.Leg(row[i - 1], r, CARD_0_N);
            break;
        }
    }
    // Reflexive, and ternary.
    auto* reflexive = m.Add(new CDrawRelation(&maker, CPoint(80, 420)), QStringLiteral("Diriger"));
    m.Leg(row[0], reflexive, CARD_0_N, 1);
    m.Leg(row[0], reflexive, CARD_0_1, 2);
    if (entities >= 3) {
        auto* ternary = m.Add(new CDrawRelation(&maker, CPoint(400, 420)), QStringLiteral("Livrer"));
        for (int k = 0; k < 3; ++k)
            m.Leg(row[k], ternary, CARD_0_N, k + 1);
    }
    maker.AddObject(new CDrawRectangle(&maker, CRect(900, 700, 1000, 760)));
    for (CDrawObj* e : maker.m_objets)
        e->RegisterLinks(true);
    return SaveModel(maker);
}

// The first node of a leg of `association`.
CDrawObj* FirstLeg(CDrawObj* association)
{
    for (CDrawObj* linked : association->m_liens) {
        if (linked->m_nKind != DrawKind::Arc)
            continue;
        while (linked->m_pPrecedent)
            linked = linked->m_pPrecedent;
        return linked;
    }
    return nullptr;
}

class UndoExactnessTest : public ::testing::Test {
protected:
    void SetUp() override { Open(ModelWithLegs(6)); }
    void TearDown() override
    {
        for (auto& v : views)
            doc.DetachView(v.get());
        views.clear();
    }

    void Open(const QByteArray& bytes)
    {
        ASSERT_TRUE(doc.LoadModel(bytes, QStringLiteral("modele.duz")));
        doc.m_bMagnetisme = 0;
        view = OpenView();
        view->OnActivateView(true);
        doc.CheckpointOpened();
        Settle();
    }

    CZizarirView* OpenView(QSize size = QSize(900, 600))
    {
        auto v = std::make_unique<CZizarirView>(&doc);
        ShowWindow(doc, *v, size);
        QCoreApplication::processEvents();
        views.push_back(std::move(v));
        return views.back().get();
    }

    // Lets the commits asked for run.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    CDrawObj* Titled(const QString& title) const { return FindTitled(doc, title); }

    // Presses Right with `e` alone selected, as a person moves it.
    void PressRight(CDrawObj* e)
    {
        view->Select(e, false);
        QTest::keyClick(view, Qt::Key_Right);
        Settle();
    }

    void Undo()
    {
        ASSERT_TRUE(RunViewCommand(view, cmd::ID_EDIT_ANNULER_ZIZARIR));
        Settle();
    }
    void Redo()
    {
        ASSERT_TRUE(RunViewCommand(view, cmd::ID_EDIT_RETABLIR_ZIZARIR));
        Settle();
    }

    // The model is its newest undo state, and says so.
    void ExpectAtNewestState()
    {
        EXPECT_TRUE(doc.AtNewestUndoState());
        const qsizetype steps = doc.m_undoStack.size();
        EXPECT_FALSE(doc.CommitIfChanged(CZizarirDoc::Commit::Snapshot)) << "the model was not its newest undo state";
        EXPECT_EQ(doc.m_undoStack.size(), steps);
    }

    // A move, then undo and redo: each gives back the bytes saved at its point.
    void ExpectMoveUndoesAndRedoes(const QString& title)
    {
        const QByteArray before = SaveModel(doc);
        PressRight(Titled(title));
        const QByteArray after = SaveModel(doc);
        ASSERT_TRUE(after != before) << "the move changed nothing";
        Undo();
        EXPECT_EQ(FirstDifference(SaveModel(doc), before), -1) << "after undo";
        Redo();
        EXPECT_EQ(FirstDifference(SaveModel(doc), after), -1) << "after redo";
    }

    CZizarirDoc doc;
    std::vector<std::unique_ptr<CZizarirView>> views;
    CZizarirView* view = nullptr;
};

} // namespace

// Every command that can change what an element stores without being an edit of it (the
// notations, the presentations, the display switches, the zoom, the grid, the settings the
// properties pane writes) leaves the model its newest undo state: the next edit undoes and
// redoes to the bytes saved at each point.
TEST_F(UndoExactnessTest, DisplayCommandsKeepTheModelItsNewestUndoState)
{
    using Command = std::function<void(CZizarirView*, CZizarirDoc&)>;
    const auto command = [](int id) -> Command {
        return [id](CZizarirView* v, CZizarirDoc&) { ASSERT_TRUE(RunViewCommand(v, id)); };
    };
    const struct {
        const char* name;
        Command run;
    } commands[] = {
        {"Asso simplifiée", command(cmd::ID_MCD_SIMPLIFIE)},
        {"Flèche pour DF", command(cmd::ID_MCD_FLECHE)},
        {"MCD standard", command(cmd::ID_MCD_STANDARD)},
        {"MCD, in turn", command(cmd::ID_MCD)},
        {"MCD, in turn again", command(cmd::ID_MCD)},
        {"UML", command(cmd::ID_UML)},
        {"UML simplifié", command(cmd::ID_UML_SIMPLIFIE)},
        {"UML standard", command(cmd::ID_UML_STANDARD)},
        {"MLD", command(cmd::ID_MLD)},
        {"Crow's foot", command(cmd::ID_MLD_CROWSFOOT)},
        {"MLD standard", command(cmd::ID_MLD_STANDARD)},
        {"back to the MCD", command(cmd::ID_MCD_STANDARD)},
        {"Rubriques", command(cmd::ID_AFFICHER_RUBRIQUE)},
        {"Rubriques again", command(cmd::ID_AFFICHER_RUBRIQUE)},
        {"Types données", command(cmd::ID_AFFICHER_TYPE)},
        {"Illustrations", command(cmd::ID_AFFICHER_TITRE)},
        {"Illustrations again", command(cmd::ID_AFFICHER_TITRE)},
        {"Zoom 50%", command(cmd::ID_ZOOM_50)},
        {"Zoom 150%", command(cmd::ID_ZOOM_150)},
        {"Ajuster", command(cmd::ID_AJUSTER)},
        {"Zoom 100%", command(cmd::ID_ZOOM_100)},
        {"Grille fine", command(cmd::ID_GRILLE_50)},
        {"Afficher grille", command(cmd::ID_AFFICHER_GRILLE)},
        {"Sans grille", command(cmd::ID_GRILLE_0)},
        {"hauteur mini", [](CZizarirView*, CZizarirDoc& d) { d.SetHauteurMiniEntite(90); }},
        {"hauteur ellipse", [](CZizarirView*, CZizarirDoc& d) { d.SetHauteurEllipse(30); }},
        {"hauteur titre", [](CZizarirView*, CZizarirDoc& d) { d.SetHauteurTitreRelation(40); }},
        {"toute rubrique", [](CZizarirView*, CZizarirDoc& d) { d.SetHauteurTouteRubriqueEntite(1); }},
        {"forme flèche", [](CZizarirView*, CZizarirDoc& d) { d.SetFormeFleche(20); }},
        {"taille flèche", [](CZizarirView*, CZizarirDoc& d) { d.SetTailleFleche(2); }},
        {"flèche setting", [](CZizarirView*, CZizarirDoc& d) { d.SetAfficherFlecheSiDF(QStringLiteral("Asso simplifiée")); }},
        {"UML simplifié setting", [](CZizarirView*, CZizarirDoc& d) { d.SetAffichageUMLSimplifie(1); }},
        {"nature type", [](CZizarirView*, CZizarirDoc& d) { d.SetNatureType(QStringLiteral("Code")); }},
        {"SGBD", [](CZizarirView*, CZizarirDoc& d) { d.SetFormatSGBD(QStringLiteral("Oracle")); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        const qsizetype steps = doc.m_undoStack.size();
        c.run(view, doc);
        Settle();
        EXPECT_LE(doc.m_undoStack.size(), steps + 1);
        ExpectAtNewestState();
        ExpectMoveUndoesAndRedoes(QStringLiteral("Entité 1"));
        ExpectMoveUndoesAndRedoes(QStringLiteral("Diriger"));
    }
}

// The model a file holds opens and saves to the same bytes once the program wrote it, and
// an edit of a reflexive association undoes to them.
TEST_F(UndoExactnessTest, AWrittenModelOpensAndSavesToItsBytes)
{
    const QByteArray written = SaveModel(doc);
    for (int round = 0; round < 2; ++round) {
        CZizarirDoc again;
        ASSERT_TRUE(again.LoadModel(written, QStringLiteral("modele.duz")));
        CZizarirView v(&again);
        ShowWindow(again, v);
        again.CheckpointOpened();
        Settle();
        EXPECT_EQ(FirstDifference(SaveModel(again), written), -1) << "round " << round;
        again.DetachView(&v);
    }
    ExpectMoveUndoesAndRedoes(QStringLiteral("Diriger"));
    EXPECT_FALSE(doc.ArrangeObjects());
    EXPECT_FALSE(doc.ArrangeObjects());
}

// A bend made on a leg, undone and redone, saves to the bytes it had.
TEST_F(UndoExactnessTest, ABendUndoesAndRedoesToItsBytes)
{
    const QByteArray before = SaveModel(doc);
    CDrawObj* association = Titled(QStringLiteral("Asso 1"));
    ASSERT_NE(association, nullptr);
    CDrawObj* leg = FirstLeg(association);
    ASSERT_NE(leg, nullptr);
    ASSERT_NE(leg->m_pSuivant, nullptr);
    const CPoint a = leg->GetLinkPoint(view), b = leg->m_pSuivant->GetLinkPoint(view);
    const CPoint on((a.x + b.x) / 2, (a.y + b.y) / 2);
    doc.SetToolKind(TOOL_CASSER_ARC, false);
    const CPoint device = view->LPtoDP(on);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(device.x, device.y));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(device.x, device.y));
    Settle();
    const QByteArray bent = SaveModel(doc);
    ASSERT_TRUE(bent != before) << "nothing was bent";
    Undo();
    EXPECT_EQ(FirstDifference(SaveModel(doc), before), -1) << "after undo";
    Redo();
    EXPECT_EQ(FirstDifference(SaveModel(doc), bent), -1) << "after redo";
}

namespace {

// Where each element of `doc` is laid out in `v`, in list order.
std::vector<CRect> LayoutOf(CZizarirDoc& doc, CZizarirView* v)
{
    std::vector<CRect> rects;
    for (CDrawObj* e : doc.m_objets) {
        rects.push_back(e->GetRect(v));
        rects.push_back(e->GetVisibleRect(v));
    }
    return rects;
}

} // namespace

// A Delete that deletes nothing (a leg selected in part) changes nothing: no step, and the
// undo of the bend's drag before it lays the leg's labels out as a fresh open of the same
// bytes does.
TEST_F(UndoExactnessTest, ADeleteThatDeletesNothingChangesNothing)
{
    CDrawObj* association = Titled(QStringLiteral("Asso 1"));
    ASSERT_NE(association, nullptr);
    CDrawObj* leg = FirstLeg(association);
    ASSERT_TRUE(leg && leg->m_pSuivant);
    const CPoint a = leg->GetLinkPoint(view), b = leg->m_pSuivant->GetLinkPoint(view);
    const CPoint on((a.x + b.x) / 2, (a.y + b.y) / 2);
    const auto device = [&](CPoint p) {
        const CPoint d = view->LPtoDP(p);
        return QPoint(d.x, d.y);
    };
    doc.SetToolKind(TOOL_CASSER_ARC, false);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, device(on));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, device(on));
    Settle();
    ASSERT_EQ(view->m_lstSelection.size(), 1);
    CDrawObj* bend = view->m_lstSelection.first();
    doc.SetToolKind(TOOL_SELECT, false);
    // The bend dragged down.
    const CPoint from = bend->GetLinkPoint(view), to(from.x, from.y + 120);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, device(from));
    QTest::mouseMove(view->viewport(), device(CPoint(from.x, from.y + 60)));
    QTest::mouseMove(view->viewport(), device(to));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, device(to));
    Settle();
    const QByteArray dragged = SaveModel(doc);
    const qsizetype steps = doc.m_undoStack.size();
    // The leg's first segment alone: a link selected in part, which a Delete keeps whole.
    view->Select(leg, false);
    ASSERT_TRUE(RunViewCommand(view, cmd::ID_SELECT_EFFACER_ZIZARIR));
    Settle();
    EXPECT_EQ(doc.m_undoStack.size(), steps);
    EXPECT_EQ(FirstDifference(SaveModel(doc), dragged), -1);
    ExpectAtNewestState();
    Undo();
    // What the window lays out is what a fresh open of the same bytes lays out.
    view->viewport()->grab();
    const QByteArray undone = SaveModel(doc);
    CZizarirDoc fresh;
    ASSERT_TRUE(fresh.LoadModel(undone, QStringLiteral("modele.duz")));
    fresh.m_bMagnetisme = 0;
    CZizarirView v(&fresh);
    ShowWindow(fresh, v, view->size());
    fresh.CheckpointOpened();
    Settle();
    v.viewport()->grab();
    EXPECT_EQ(FirstDifference(SaveModel(fresh), undone), -1);
    EXPECT_EQ(LayoutOf(doc, view), LayoutOf(fresh, &v));
    fresh.DetachView(&v);
}

// Element numbers come back with the rest: a creation, a deletion, moves and a paste in two
// windows (one of them UML), undone and redone in bursts, each point saving to its bytes.
TEST_F(UndoExactnessTest, ElementNumbersComeBackOnEveryPath)
{
    CZizarirView* uml = OpenView(QSize(700, 500));
    ASSERT_TRUE(RunViewCommand(uml, cmd::ID_UML));
    Settle();
    doc.SetActiveView(view);
    std::vector<QByteArray> points{SaveModel(doc)};
    const auto edit = [&](const char* what, const std::function<void()>& run) {
        SCOPED_TRACE(what);
        run();
        Settle();
        points.push_back(SaveModel(doc));
        EXPECT_TRUE(points.back() != points[points.size() - 2]) << "the edit changed nothing";
    };
    edit("create", [&] {
        ASSERT_NE(view->CreateEntite(CPoint(600, 500), CPoint(700, 580), nullptr, QStringLiteral("Neuve")), nullptr);
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    });
    edit("delete", [&] {
        view->Select(Titled(QStringLiteral("Entité 3")), false);
        ASSERT_TRUE(RunViewCommand(view, cmd::ID_SELECT_EFFACER_ZIZARIR));
    });
    edit("move", [&] { PressRight(Titled(QStringLiteral("Entité 1"))); });
    edit("copy and paste", [&] {
        view->Select(Titled(QStringLiteral("Entité 5")), false);
        ASSERT_TRUE(RunViewCommand(view, cmd::ID_EDIT_COPY_ZIZARIR));
        ASSERT_TRUE(RunViewCommand(view, cmd::ID_EDIT_PASTE_ZIZARIR));
    });
    edit("move in the UML window", [&] {
        doc.SetActiveView(uml);
        uml->Select(Titled(QStringLiteral("Neuve")), false);
        QTest::keyClick(uml, Qt::Key_Down);
        doc.SetActiveView(view);
    });
    edit("delete the new one", [&] {
        view->Select(Titled(QStringLiteral("Neuve")), false);
        ASSERT_TRUE(RunViewCommand(view, cmd::ID_SELECT_EFFACER_ZIZARIR));
    });
    const qsizetype last = qsizetype(points.size()) - 1;
    const auto expectAt = [&](qsizetype at, const char* after) {
        EXPECT_EQ(FirstDifference(SaveModel(doc), points[std::size_t(at)]), -1) << after << " to point " << at;
    };
    for (int round = 0; round < 2; ++round) {
        for (qsizetype at = last - 1; at >= 0; --at) {
            Undo();
            expectAt(at, "undo");
        }
        for (qsizetype at = 1; at <= last; ++at) {
            Redo();
            expectAt(at, "redo");
        }
        // In bursts across the windows: two back, one forward.
        for (qsizetype at = last; at >= 2; at -= 1) {
            Undo();
            Undo();
            expectAt(at - 2, "two undos");
            RunViewCommand(uml, cmd::ID_EDIT_RETABLIR_ZIZARIR);
            Settle();
            expectAt(at - 1, "redo in the other window");
        }
        while (doc.CanRedo())
            Redo();
        expectAt(last, "redo to the end");
    }
}

// A selection dragged right again and again stops where a model file can still hold it:
// the model saved then opens again. Its left part stays on the sheet, so that the far part
// goes no further than the limit.
TEST_F(UndoExactnessTest, ADraggedSelectionStaysWhereAModelFileHoldsIt)
{
    CDrawObj* near = Titled(QStringLiteral("Entité 0"));
    CDrawObj* far = Titled(QStringLiteral("Entité 5"));
    ASSERT_TRUE(near && far);
    doc.m_nLargeur = 20000;
    view->ZoomAroundCentre(CZizarirView::ZOOM_MIN);
    view->ScrollToPosition(CPoint(0, 0));
    // The near entity large enough to be taken by its body at this zoom, the far one near
    // the limit, out of sight.
    static_cast<CDrawEntite*>(near)->m_rcEntite = CRect(20, 20, 2020, 2020);
    near->ResetLayoutCache(true);
    far->MoveBy(CSize(Archive::kCoordinateLimit - 2000 - far->GetRect(view).right, 0), view);
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    Settle();
    const auto device = [&](CPoint p) {
        const CPoint d = view->LPtoDP(p);
        return QPoint(d.x, d.y);
    };
    for (int round = 0; round < 3; ++round) {
        view->Select(near, false);
        view->Select(far, true);
        const CPoint from(near->GetRect(view).CenterPoint().x, near->GetRect(view).bottom - 300);
        const CPoint to(from.x + 3000, from.y);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, device(from));
        QTest::mouseMove(view->viewport(), device(CPoint(from.x + 1500, from.y)));
        QTest::mouseMove(view->viewport(), device(to));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, device(to));
        Settle();
        // The near one back to the left edge, alone.
        view->Select(near, false);
        const CPoint back(near->GetRect(view).CenterPoint().x, near->GetRect(view).bottom - 300);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, device(back));
        QTest::mouseMove(view->viewport(), device(CPoint(back.x - 1500, back.y)));
        QTest::mouseMove(view->viewport(), device(CPoint(back.x - 3000, back.y)));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, device(CPoint(back.x - 3000, back.y)));
        Settle();
    }
    EXPECT_LE(far->GetRect(view).right, Archive::kCoordinateLimit);
    EXPECT_GT(far->GetRect(view).right, Archive::kCoordinateLimit - 2000) << "the drag did not move it";
    CZizarirDoc again;
    EXPECT_TRUE(again.LoadModel(SaveModel(doc), QStringLiteral("modele.duz")));
}

