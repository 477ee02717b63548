// The diagram view: zoom, scrolling, windows of one document, generation results, the
// pictures it paints in the three presentations, and printing on one page.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "app/action_table.h"
#include "support/run_command.h"
#include "app/child_frame.h"
#include "mld/generation_result.h"
#include "mld/generation_service.h"
#include "model/une_vue_urbanisme.h"
#include "common/render_support.h"
#include "mcd/link_creation.h"
#include "model/draw_kinds.h"
#include "view_fixture.h"

namespace {

void CtrlWheel(CZizarirView* v, int delta)
{
    const QPointF at(100, 100);
    QWheelEvent event(at, v->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v->viewport(), &event);
}

} // namespace

TEST_F(ViewTest, ZoomRequestsStayWithinTheirRange)
{
    const struct {
        int start, requested, expected;
    } cases[] = {{100, 0, 100}, {100, 5, 10}, {100, 900, 800}, {60, 150, 150}, {800, 10, 10}};
    for (const auto& c : cases) {
        view->ZoomAroundCentre(c.start);
        view->ZoomAroundCentre(c.requested);
        EXPECT_EQ(view->Zoom(), c.expected) << c.start << " -> " << c.requested;
    }
}

TEST_F(ViewTest, CtrlWheelZoomsByThreeWithinTenToTwoHundred)
{
    const struct {
        int start, delta, expected;
    } cases[] = {{198, 120, 200}, {300, 120, 200}, {300, -120, 200}, {100, 120, 103}, {100, -120, 97}, {11, -120, 10}};
    for (const auto& c : cases) {
        view->ZoomAroundCentre(c.start);
        CtrlWheel(view, c.delta);
        EXPECT_EQ(view->Zoom(), c.expected) << c.start << " " << c.delta;
    }
}

TEST_F(ViewTest, ScrollRangeFollowsTheZoom)
{
    if (view->m_nDpi != 96)
        GTEST_SKIP() << "the screen is not at 96 dpi";
    // The sheet and its margin: 10,010 units square.
    for (int zoom : {100, 50, 200, 10}) {
        view->ZoomAroundCentre(zoom);
        const int total = 10010 * zoom / 100;
        EXPECT_EQ(view->TotalSize(), CSize(total, total)) << zoom;
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), total - view->viewport()->width()) << zoom;
        EXPECT_EQ(view->verticalScrollBar()->maximum(), total - view->viewport()->height()) << zoom;
    }
    // A model point keeps its place on the scrolled canvas in proportion to the zoom.
    view->ZoomAroundCentre(200);
    view->ScrollToPosition(CPoint(0, 0));
    EXPECT_EQ(view->LPtoDP(CPoint(400, 300)), CPoint(800, 600));
    EXPECT_EQ(view->DPtoLP(CPoint(800, 600)), CPoint(400, 300));
}

TEST_F(ViewTest, WindowsOfOneDocumentKeepTheirOwnZoomPresentationAndSelection)
{
    CZizarirView* second = OpenView();
    view->ZoomAroundCentre(150);
    RunViewCommand(second, cmd::ID_MLD);
    view->Select(client, false);
    second->Select(order, false);

    EXPECT_EQ(view->Zoom(), 150);
    EXPECT_EQ(second->Zoom(), 100);
    EXPECT_EQ(view->m_bMLD, 0);
    EXPECT_EQ(second->m_bMLD, 1);
    EXPECT_EQ(view->m_lstSelection, QList<CDrawObj*>{client});
    EXPECT_EQ(second->m_lstSelection, QList<CDrawObj*>{order});

    // A presentation command empties the window's selection, not the other's.
    RunViewCommand(view, cmd::ID_UML);
    EXPECT_TRUE(view->m_lstSelection.isEmpty());
    EXPECT_EQ(second->m_lstSelection, QList<CDrawObj*>{order});
}

TEST_F(ViewTest, PresentationButtonsCycleTheNotationOnlyInTheirOwnPresentation)
{
    // The first click in another presentation only switches.
    RunViewCommand(view, cmd::ID_MLD);
    ASSERT_EQ(doc.GetAfficherFlecheSiDFLabel(), QStringLiteral("Non"));
    RunViewCommand(view, cmd::ID_MCD);
    EXPECT_EQ(doc.GetAfficherFlecheSiDFLabel(), QStringLiteral("Non"));
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        RunViewCommand(view, cmd::ID_MCD);
        seen << doc.GetAfficherFlecheSiDFLabel();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Flèche"), QStringLiteral("Asso simplifiée"), QStringLiteral("Non")}));

    const QString mld = doc.GetArcFormatLienMLDLabel();
    RunViewCommand(view, cmd::ID_MLD);
    EXPECT_EQ(doc.GetArcFormatLienMLDLabel(), mld);
    RunViewCommand(view, cmd::ID_MLD);
    EXPECT_NE(doc.GetArcFormatLienMLDLabel(), mld);
    RunViewCommand(view, cmd::ID_MLD_CROWSFOOT);
    EXPECT_EQ(doc.GetArcFormatLienMLDLabel(), QStringLiteral("Crow's foot"));
    EXPECT_EQ(view->m_bMLD, 1);
    RunViewCommand(view, cmd::ID_UML_SIMPLIFIE);
    EXPECT_EQ(doc.m_settings.AffichageUMLSimplifie, 1);
    EXPECT_EQ(view->m_bUML, 1);
    RunViewCommand(view, cmd::ID_UML);
    EXPECT_EQ(doc.m_settings.AffichageUMLSimplifie, 0);
}

TEST_F(ViewTest, GenerationResultForADeletedElementChangesNothing)
{
    RunViewCommand(view, cmd::ID_MLD);
    const QImage before = Grab(view);
    const int gone = order->m_nId + 1000;

    GenerationResult result;
    result.jobId = doc.CurrentJobId();
    DerivedRows rows(gone);
    auto* row = new CUnParametre;
    row->strNom = QStringLiteral("#id_perdu");
    rows.before.append(row);
    result.rows.push_back(std::move(rows));
    ApplyGenerationResult(doc, result);
    QCoreApplication::processEvents();

    for (CDrawObj* e : doc.m_objets) {
        if (auto* text = dynamic_cast<CDrawTexte*>(e)) {
            EXPECT_TRUE(text->lstAvantMld.isEmpty());
            EXPECT_TRUE(text->lstApresMld.isEmpty());
        }
    }
    EXPECT_EQ(Grab(view), before);
}

TEST_F(ViewTest, PicturesOfTheThreePresentations)
{
    doc.m_bAfficherGrille = 1;
    doc.m_nGrille = 10;
    const ModelSettings& s = doc.m_settings;
    const struct {
        int command;
        const char* name;
        COLORREF title;
    } cases[] = {{cmd::ID_MCD_STANDARD, "mcd", s.CouleurFondTitreEntite},
                 {cmd::ID_UML_STANDARD, "uml", s.CouleurClasseUML},
                 {cmd::ID_MLD_STANDARD, "mld", s.CouleurTableMLD}};
    for (const auto& c : cases) {
        RunViewCommand(view, c.command);
        const QImage image = Grab(view, QStringLiteral("view_%1").arg(QLatin1String(c.name)));
        const CRect box = client->GetDrawnBox(view);
        // The entity's title band at its place.
        EXPECT_EQ(At(image, view, CPoint(box.left + 6, box.top + 4)), Rgb(c.title)) << c.name;
        // The grid: a dot at each intersection, the background between them.
        EXPECT_EQ(At(image, view, CPoint(300, 380)), Rgb(doc.m_crGrille)) << c.name;
        EXPECT_EQ(At(image, view, CPoint(305, 385)), Rgb(doc.m_crFondDocument)) << c.name;
    }
}

TEST_F(ViewTest, AnAssociationsUmlNameStaysClearOfItsLine)
{
    // Passer between Client and Commande: one straight line in UML, through its centre.
    passes->ptCentre = CPoint(300, 100);
    ASSERT_NE(CreateLink(doc, view, passes, passes->ptCentre, client, CPoint(120, 100), {}), nullptr);
    ASSERT_NE(CreateLink(doc, view, passes, passes->ptCentre, order, CPoint(480, 100), {}), nullptr);
    RunViewCommand(view, cmd::ID_UML_STANDARD);
    ASSERT_TRUE(view->m_bUML);

    // The line and the name drawn apart, as the window draws them: no pixel is both.
    const auto expectApart = [&](const char* what, QRect alongTheLine) {
        for (CDrawObj* e : doc.m_objets) {
            e->InvalidateCaches();
            e->ResetLayoutCache(true);
        }
        view->RecalcObjects();
        Grab(view, QStringLiteral("uml_association_%1").arg(QLatin1String(what)));
        RenderCanvas line(QSize(640, 560)), name(QSize(640, 560));
        for (CDrawObj* e : doc.m_objets)
            if (e->m_nKind == DrawKind::Arc)
                e->Draw(view, *line.dc, false);
        passes->m_pTitre->Draw(view, *name.dc, false);
        ASSERT_FALSE(line.inkBox(alongTheLine).isEmpty()) << what << ": the line runs past the centre";
        const QRect ink = name.inkBox();
        ASSERT_FALSE(ink.isEmpty()) << what << ": the name is drawn";
        int crossed = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                crossed += name.inked(x, y) && line.inked(x, y);
        EXPECT_EQ(crossed, 0) << what << ": name at " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                              << ink.height();
    };
    expectApart("side_by_side", QRect(220, 90, 160, 20));
    // Commande under Client: the line runs down through the centre.
    order->MoveBy(CSize(-360, 360), view);
    passes->MoveBy(CSize(-180, 180), view);
    expectApart("one_above_the_other", QRect(110, 200, 20, 160));
}

TEST_F(ViewTest, SelectedElementShowsItsHandles)
{
    doc.m_settings.EpaississementSelection = 0;
    const QImage plain = Grab(view);
    view->Select(client, false);
    const QImage selected = Grab(view, QStringLiteral("view_selected"));
    const int count = client->GetViewHandleCount(view);
    ASSERT_GT(count, 0);
    for (int i = 1; i <= count; ++i) {
        const CPoint handle = client->GetViewHandle(view, i);
        // The handle inverts what lies under it.
        EXPECT_EQ(At(selected, view, handle), (~At(plain, view, handle)) | 0xFF000000) << i;
    }
    // Nothing outside the selection changes.
    const CRect other = order->GetDrawnBox(view);
    EXPECT_EQ(At(selected, view, other.TopLeft()), At(plain, view, other.TopLeft()));

    view->Select(nullptr, false);
    EXPECT_EQ(Grab(view), plain);
}

TEST_F(ViewTest, ZoomedPictureScalesTheDrawing)
{
    view->ZoomAroundCentre(200);
    view->ScrollToPosition(CPoint(0, 0));
    const QImage image = Grab(view, QStringLiteral("view_zoom200"));
    const CRect box = client->GetDrawnBox(view);
    EXPECT_EQ(At(image, view, CPoint(box.left + 6, box.top + 4)), Rgb(doc.m_settings.CouleurFondTitreEntite));
    // Just left of the box: the background.
    EXPECT_EQ(image.pixel(view->LPtoDP(box.TopLeft()).x - 3, view->LPtoDP(CPoint(0, box.top + 4)).y) | 0xFF000000,
              Rgb(doc.m_crFondDocument));
}

TEST_F(ViewTest, PrintingGivesOnePageAndBringsThePanesBack)
{
    QWidget shown, hidden;
    shown.show();
    hidden.hide();
    struct Recorder : QObject {
        QStringList events;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide)
                events << QStringLiteral("hide");
            if (e->type() == QEvent::Show)
                events << QStringLiteral("show");
            return false;
        }
    } recorder;
    shown.installEventFilter(&recorder);
    view->SetPanes({&shown, &hidden});
    view->ZoomAroundCentre(150);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("modele.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    view->PrintTo(&printer, false);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    // The printed box holds every element shown.
    const CRect printed = view->PrintRect();
    EXPECT_LE(printed.left, client->GetDrawnBox(view).left);
    EXPECT_GE(printed.right, order->GetDrawnBox(view).right);

    EXPECT_EQ(recorder.events, (QStringList{QStringLiteral("hide"), QStringLiteral("show")}));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(hidden.isHidden());
    EXPECT_EQ(view->Zoom(), 150);
}

TEST_F(ViewTest, SelectionIsDrawnThickAndRedWhenTheSettingAsksForIt)
{
    const CRect box = client->GetDrawnBox(view);
    // Halfway between two handles of the left edge, below the title band.
    const CPoint edge(box.left, box.top + box.Height() * 3 / 4);
    const CPoint inside(box.left + 1, box.top + box.Height() * 3 / 4);
    const QRgb red = Rgb(RGB(255, 0, 0));
    for (int thick : {1, 0}) {
        doc.m_settings.EpaississementSelection = thick;
        view->Select(client, false);
        const QImage image = Grab(view, QStringLiteral("view_thick%1").arg(thick));
        EXPECT_EQ(At(image, view, edge) == red, thick == 1) << thick;
        EXPECT_EQ(At(image, view, inside) == red, thick == 1) << thick;
        // The other entity keeps its own outline.
        EXPECT_NE(At(image, view, order->GetDrawnBox(view).TopLeft()), red);
    }
}

TEST_F(ViewTest, WindowTitleNamesTheWindowNumberAndTheViewsShown)
{
    doc.SetTitle(QStringLiteral("Ventes"));
    for (const auto& [number, name] : {std::pair{2, "Stock"}, std::pair{3, "Achat"}}) {
        auto* vue = new CUneVueUrbanisme;
        vue->nNumero = number;
        vue->strNom = QString::fromUtf8(name);
        doc.m_vuesUrbanisme.append(vue);
    }
    const struct {
        int number, mask;
        const char* title;
    } cases[] = {{2, (1 << 2) | (1 << 3), "Ventes:2 [Stock, Achat]"},
                 {0, 1 << 3, "Ventes [Achat]"},
                 {1, 0, "Ventes:1"},
                 {0, 1, "Ventes"},
                 {0, 1 | (1 << 2), "Ventes"},
                 {3, 1 << 5, "Ventes:3"}};
    for (const auto& c : cases)
        EXPECT_EQ(CChildFrame::FrameTitle(&doc, c.number, c.mask), QString::fromUtf8(c.title)) << c.title;
}

TEST_F(ViewTest, DraggingBeyondAnEdgeScrollsByAQuarterOrAnEighthOfAPage)
{
    const int page = view->PageSize().cx;
    const int edge = view->viewport()->width() - 4;
    const struct {
        int beyond, expected;
    } cases[] = {{50, page / 4}, {250, page / 8}, {-100, 0}};
    for (const auto& c : cases) {
        view->ScrollToPosition(CPoint(0, 0));
        EXPECT_EQ(view->AutoScroll(QPoint(edge + c.beyond, 100)), CSize(c.expected, 0)) << c.beyond;
        EXPECT_EQ(view->ScrollPosition(), CPoint(c.expected, 0)) << c.beyond;
    }
    // At the left edge of the sheet there is nothing further to show.
    view->ScrollToPosition(CPoint(0, 0));
    EXPECT_EQ(view->AutoScroll(QPoint(-30, 100)), CSize(0, 0));
}

TEST_F(ViewTest, SteppedSelectionIsDrawnAtItsNewPlace)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    const CRect before = client->GetDrawnBox(view);
    Grab(view); // a first paint: what is drawn where is now known
    view->Select(client, false);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view->MoveSelectionStep(CZizarirView::Right, false));
    view->Select(nullptr, false);
    const CRect after = client->GetDrawnBox(view);
    EXPECT_EQ(after.left, before.left + 30);
    const QImage image = Grab(view);
    const QRgb title = Rgb(doc.m_settings.CouleurFondTitreEntite);
    EXPECT_EQ(At(image, view, CPoint(before.left + 10, before.top + 4)), Rgb(doc.m_crFondDocument));
    EXPECT_EQ(At(image, view, CPoint(after.right - 6, after.top + 4)), title);
    // A step that would leave the sheet is refused.
    view->Select(client, false);
    client->MoveBy(CSize(-after.left + 1, 0), view);
    EXPECT_FALSE(view->MoveSelectionStep(CZizarirView::Left, false));
}

TEST_F(ViewTest, AnElementPutInTheListInPlaceOfAnotherIsDrawn)
{
    // "Commande" and "Passer" stand out of sight, and the window has measured them there.
    order->MoveBy(CSize(2000, 0), view);
    passes->MoveBy(CSize(2000, 0), view);
    view->InvalidateAllElements();
    Grab(view);
    // "Commande" goes and "Produit" comes, as many elements, without a word to the window:
    // the new entity must not be taken for one of those out of sight.
    const qsizetype count = doc.m_objets.size();
    doc.RemoveObject(nullptr, order, true);
    CDrawEntite* product = AddEntity(CRect(40, 250, 200, 370), QStringLiteral("Produit"), QStringLiteral("id_produit"));
    ASSERT_EQ(doc.m_objets.size(), count);
    view->viewport()->update();
    const QImage image = Grab(view);
    const CRect box = product->GetDrawnBox(view);
    EXPECT_EQ(At(image, view, CPoint(box.right - 6, box.top + 4)), Rgb(doc.m_settings.CouleurFondTitreEntite));
}

TEST_F(ViewTest, AnElementSaidChangedIsDrawnWhereItNowStands)
{
    // "Commande" stands out of sight, and the window has measured it there. The elements
    // know their places in the list, as the ordering of a model opened or edited tells them.
    doc.ArrangeObjects();
    order->MoveBy(CSize(2000, 0), view);
    view->InvalidateAllElements();
    Grab(view);
    // Back in sight, the window told only which elements changed (as a result or a dialog
    // tells it): the window measures those again, and draws the entity where it stands.
    order->MoveBy(CSize(-2000, 0), view);
    doc.UpdateViewsOf({order, order->m_pTitre, order->m_pCorps});
    const QImage image = Grab(view);
    const CRect box = order->GetDrawnBox(view);
    EXPECT_EQ(At(image, view, CPoint(box.right - 6, box.top + 4)), Rgb(doc.m_settings.CouleurFondTitreEntite));
    view->InvalidateAllElements();
    EXPECT_EQ(image, Grab(view));
}
