// Printing a diagram window: the printed page shows the drawing as the screen does, links and
// pictures included, rendered back from the PDF file it was printed to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPageSetupDialog>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/action_table.h"
#include "shapes/draw_image.h"
#include "mcd/link_creation.h"
#include "view/print_setup.h"
#include "view_fixture.h"

namespace {

constexpr int kRenderDpi = 100;

// The first page of a PDF file as a picture at `dpi`; null when it cannot be rendered.
QImage RenderPdfPage(const QString& pdf, int dpi)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    const QString stem = pdf + QStringLiteral(".page");
    QProcess process;
    process.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                         pdf, stem});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Where a model point lands on the page rendered at `dpi`: the printed box fills the
// printable area along its tighter side, its top-left corner at the area's.
QPoint PagePoint(const QPrinter& printer, const CRect& printed, CPoint p, int dpi)
{
    const QRect device = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = std::min(double(device.width()) / std::max(printed.Width(), 1),
                                  double(device.height()) / std::max(printed.Height(), 1));
    const double k = scale * dpi / printer.resolution();
    const QRect area = printer.pageLayout().paintRectPixels(dpi);
    return QPoint(area.left() + int(std::lround((p.x - printed.left) * k)),
                  area.top() + int(std::lround((p.y - printed.top) * k)));
}

// Whether a pixel darker than mid-grey lies within `radius` of `at`.
bool InkNear(const QImage& image, QPoint at, int radius)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Runs `action` on the page set-up dialog once it shows, then leaves it as `action` says.
void WhenPageSetupShows(QTimer& poll, const std::function<void(QPageSetupDialog*)>& action)
{
    QObject::connect(&poll, &QTimer::timeout, [&poll, action] {
        if (auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            action(dialog);
        }
    });
    poll.start(20);
}

QRadioButton* LandscapeButton(QWidget* dialog)
{
    for (QRadioButton* b : dialog->findChildren<QRadioButton*>())
        if (b->objectName() == QLatin1String("landscape"))
            return b;
    return nullptr;
}

bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

class PrintTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The two legs of "Passer" and a red picture below it.
        CreateLink(doc, view, client, passes->GetCentre(view), passes, client->GetCentre(view), {});
        CreateLink(doc, view, order, passes->GetCentre(view), passes, order->GetCentre(view), {});
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString picturePath = dir.filePath(QStringLiteral("rouge.png"));
        ASSERT_TRUE(red.save(picturePath));
        picture = new CDrawImage(&doc, CRect(260, 340, 340, 400));
        picture->strFichier = picturePath;
        picture->LoadImage(&doc, false);
        doc.AddObject(picture);
        view->m_bAfficherTitre = 1;
        for (CDrawObj* e : doc.m_objets)
            e->ResetLayoutCache(true);
        view->RecalcObjects();
        doc.UpdateAllViews(nullptr);
        QCoreApplication::processEvents();
    }

    // Model points on the two legs, away from the shapes they join and from the labels
    // halfway along them.
    std::vector<CPoint> LegPoints()
    {
        std::vector<CPoint> points;
        const CPoint to = passes->GetCentre(view);
        for (CDrawEntite* e : {client, order}) {
            const CPoint from = e->GetCentre(view);
            points.push_back(CPoint(from.x + (to.x - from.x) * 9 / 20, from.y + (to.y - from.y) * 9 / 20));
        }
        return points;
    }

    QTemporaryDir dir;
    CDrawImage* picture = nullptr;
};

} // namespace

TEST_F(PrintTest, ThePrintedPageShowsTheLegsAndThePictureWhereTheScreenHasThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    view->ZoomAroundCentre(100);
    view->ScrollToPosition(CPoint(0, 0));
    const QImage screen = Grab(view, QStringLiteral("print_screen"));
    const CPoint pictureCentre(300, 370);
    for (const CPoint p : LegPoints()) {
        const CPoint d = view->LPtoDP(p);
        EXPECT_TRUE(InkNear(screen, QPoint(d.x, d.y), 2)) << "screen " << p.x << "," << p.y;
    }
    EXPECT_TRUE(IsRed(At(screen, view, pictureCentre)));

    for (const bool preview : {false, true}) {
        const QString pdf = dir.filePath(preview ? QStringLiteral("apercu.pdf") : QStringLiteral("modele.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        view->PrintTo(&printer, preview);
        const QImage page = RenderPdfPage(pdf, kRenderDpi);
        ASSERT_FALSE(page.isNull()) << pdf.toStdString();
        QDir().mkpath(testsupport::outputDir());
        page.save(QDir(testsupport::outputDir()).filePath(preview ? QStringLiteral("print_preview_page.png")
                                                                  : QStringLiteral("print_page.png")));
        const CRect printed = view->PrintRect();
        for (const CPoint p : LegPoints())
            EXPECT_TRUE(InkNear(page, PagePoint(printer, printed, p, kRenderDpi), 3))
                << (preview ? "preview " : "page ") << p.x << "," << p.y;
        EXPECT_TRUE(IsRed(page.pixel(PagePoint(printer, printed, pictureCentre, kRenderDpi))));
    }
}

TEST_F(PrintTest, ThePageSetUpIsKeptForTheNextPrint)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const ActionRow* row = FindActionRow(cmd::ID_FILE_PRINT_SETUP);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->available);
    QPrinter& shared = SharedPrinter();
    const QPageLayout saved = shared.pageLayout();
    shared.setPageOrientation(QPageLayout::Portrait);

    // "Paysage" chosen and confirmed.
    bool chosen = false;
    {
        QTimer poll;
        WhenPageSetupShows(poll, [&chosen](QPageSetupDialog* dialog) {
            if (QRadioButton* landscape = LandscapeButton(dialog)) {
                landscape->click();
                chosen = true;
            }
            dialog->accept();
        });
        QTimer::singleShot(10000, [] { // never hang
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        EXPECT_TRUE(RunPageSetup(view));
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(shared.pageLayout().orientation(), QPageLayout::Landscape);

    // The next set-up opens as the last one left it.
    bool shownLandscape = false;
    {
        QTimer poll;
        WhenPageSetupShows(poll, [&shownLandscape](QPageSetupDialog* dialog) {
            QRadioButton* landscape = LandscapeButton(dialog);
            shownLandscape = landscape && landscape->isChecked();
            dialog->reject();
        });
        EXPECT_FALSE(RunPageSetup(view));
    }
    EXPECT_TRUE(shownLandscape);

    // The quick print takes it: a page wider than tall.
    const QString pdf = dir.filePath(QStringLiteral("paysage.pdf"));
    shared.setOutputFormat(QPrinter::PdfFormat);
    shared.setOutputFileName(pdf);
    EXPECT_TRUE(view->PrintDirect(QString()));
    const QImage page = RenderPdfPage(pdf, 30);
    shared.setOutputFileName(QString());
    shared.setPageLayout(saved);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
}
