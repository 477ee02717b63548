// Illustrations drawn as the view paints them (shadow pass, then bodies) into pictures on
// the offscreen platform: a few pixels checked, the pictures kept for review.
#include "illustration_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/render_support.h"
#include "mcd/new_elements.h"
#include "platform/gdi_qt.h"

namespace {

// COLORREF keeps red in its low byte and QRgb in bits 16 to 23, so the raw numbers can't be
// compared: kFill is 0x00C8FF as a COLORREF and 0xFFFFC800 here.
QRgb Rgb(COLORREF c) { return colorFromColorref(c).rgb(); }
// The alpha byte is set because the canvas pixels are compared as whole QRgb values.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr COLORREF kFill = RGB(255, 200, 0);
constexpr COLORREF kOutline = RGB(0, 0, 160);
constexpr COLORREF kShadow = RGB(90, 90, 90);

void Paint(IllustrationDocument& d, RenderCanvas& canvas)
{
    // The shadow pass runs over the whole list before the first body is drawn, so the shadow of a
    // later element can't cover the body of an earlier one.
    for (bool shadow : {true, false})
        for (CDrawObj* e : d.doc.m_objets)
            e->Draw(&d.view, *canvas.dc, shadow);
}

// A picture file: its left half red, its right half blue.
QString WriteTwoColourPicture(const QString& path, QSize size = QSize(20, 10))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Over the blue ground, the columns below width / 2 turn red: x 0 to 9 of the default 20. With
    // an odd width the middle column stays blue, as the division rounds down.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this function
    // returns a string.
    EXPECT_TRUE(picture.save(path));
    return path;
}

} // namespace

TEST(IllustrationDrawing, RectangleAndEllipseWithFillOutlineAndShadow)
{
    IllustrationDocument d;
    ModelSettings& s = d.doc.m_settings;
    s.RectangleAfficherFond = s.EllipseAfficherFond = 1;
    s.RectangleCouleurFond = s.EllipseCouleurFond = kFill;
    s.RectangleCouleurContour = s.EllipseCouleurContour = kOutline;
    s.RectangleCouleurOmbre = s.EllipseCouleurOmbre = kShadow;
    s.RectangleArrondi = 0;
    d.Drawn<CDrawRectangle>(DrawType::Rectangle, CPoint(20, 20), CPoint(120, 90));
    d.Drawn<CDrawEllipse>(DrawType::Ellipse, CPoint(160, 20), CPoint(260, 90));
    auto* hidden = d.Drawn<CDrawRectangle>(DrawType::Rectangle, CPoint(20, 120), CPoint(120, 180));
    // The element's own flag wins over RectangleAfficherFond, which stays 1. The last three pixels
    // below show what is left of it: the outline, without fill or shadow.
    hidden->m_bFond = 0;

    RenderCanvas canvas(QSize(300, 220));
    Paint(d, canvas);
    // Both shapes span y 20 to 90, so row 55 cuts them halfway, clear of the corners. At x 124,
    // four units past the right edge, the shadow shows; at 128 the paper does. The point (162, 22)
    // is in the ellipse's box but outside its curve: with radii 50 and 35 around (210, 55),
    // (48/50)² + (33/35)² is about 1.8, above 1.
    const struct {
        QPoint at;
        QRgb colour;
        const char* what;
    } pixels[] = {
        {{70, 55}, Rgb(kFill), "rectangle fill"},
        {{20, 55}, Rgb(kOutline), "rectangle left edge"},
        {{120, 55}, Rgb(kOutline), "rectangle right edge, one unit further"},
        {{124, 55}, Rgb(kShadow), "rectangle shadow"},
        {{128, 55}, kWhite, "beyond the shadow"},
        {{210, 55}, Rgb(kFill), "ellipse fill"},
        {{162, 22}, kWhite, "outside the ellipse's curve"},
        {{160, 55}, Rgb(kOutline), "ellipse left edge"},
        {{70, 150}, kWhite, "hidden fill"},
        {{20, 150}, Rgb(kOutline), "outline without fill"},
        {{124, 150}, kWhite, "no shadow without fill"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(canvas.at(p.at.x(), p.at.y()), p.colour) << p.what;
    canvas.save(QStringLiteral("rectangle_ellipse"));

    // The same in the UML and the MLD presentations.
    for (const auto& [uml, mld] : {std::pair{1, 0}, std::pair{0, 1}}) {
        d.view.m_bUML = uml;
        d.view.m_bMLD = mld;
        // A new canvas for each presentation, so that pixels painted in the previous one can't
        // satisfy the checks.
        RenderCanvas other(QSize(300, 220));
        Paint(d, other);
        EXPECT_EQ(other.at(70, 55), Rgb(kFill)) << uml;
        EXPECT_EQ(other.at(210, 55), Rgb(kFill)) << uml;
        EXPECT_EQ(other.at(124, 55), Rgb(kShadow)) << uml;
    }
    d.view.m_bUML = d.view.m_bMLD = 0;

    // With the illustrations switch off nothing shows.
    d.view.m_bAfficherTitre = 0;
    RenderCanvas off(QSize(300, 220));
    Paint(d, off);
    // A default QRect is the empty box, so this covers the whole canvas: fills, outlines and
    // shadows alike.
    EXPECT_EQ(off.inkBox(), QRect());
}

TEST(IllustrationDrawing, TextBlockShowsItsTextInItsRoundedBox)
{
    IllustrationDocument d;
    ModelSettings& s = d.doc.m_settings;
    s.CouleurFondTexte = kFill;
    s.CouleurContourTexte = kOutline;
    s.CouleurOmbreTexte = kShadow;
    s.HauteurLargeurArrondi = 40;
    auto* block = d.Drawn<CDrawTitre>(DrawType::Titre, CPoint(20, 20), CPoint(220, 100));
    block->m_pTitre->lstLignes = QStringList{QStringLiteral("MMMMMMMM")};
    // The lines were replaced directly in the title, so the cached layout is dropped before
    // painting; otherwise the measures of the former text could still be used.
    block->m_pTitre->ResetLayoutCache(true);

    RenderCanvas canvas(QSize(260, 140));
    Paint(d, canvas);
    // Halfway across the box and 10 units below its top edge: above the single text line, which is
    // centred around y 60.
    EXPECT_EQ(canvas.at(120, 30), Rgb(kFill));
    EXPECT_EQ(canvas.at(120, 20), Rgb(kOutline));
    EXPECT_EQ(canvas.at(21, 21), kWhite);            // the rounded corner
    EXPECT_EQ(canvas.at(120, 104), Rgb(kShadow));    // shadow 5, offset by 6
    // The text, centred, in ink other than the fill.
    const QRect ink = canvas.inkBox(QRect(30, 40, 180, 40));
    bool text = false;
    for (int x = ink.left(); x <= ink.right(); ++x)
        text = text || (canvas.at(x, 60) != Rgb(kFill) && canvas.at(x, 60) != kWhite);
    EXPECT_TRUE(text);
    canvas.save(QStringLiteral("text_block"));
}

TEST(IllustrationDrawing, PencilStrokeAndPresenterFigure)
{
    IllustrationDocument d;
    d.doc.m_settings.CrayonCouleur = RGB(200, 0, 0);
    d.doc.m_settings.CrayonEpaisseur = 3;
    // Three points, because a stroke released with two is dropped. The pixel checked at x 80 lies
    // between the last two, so it shows that they are joined by a line.
    d.Stroke({CPoint(20, 30), CPoint(60, 30), CPoint(100, 30)});
    // Dragged to where it was placed, the tip stays at (20, 80).
    auto* presenter = d.Drawn<CDrawProf>(DrawType::Prof, CPoint(20, 80), CPoint(20, 80));

    RenderCanvas canvas(QSize(300, 280));
    Paint(d, canvas);
    EXPECT_EQ(canvas.at(80, 30), qRgb(200, 0, 0));
    EXPECT_EQ(canvas.at(80, 36), kWhite);
    // The figure in the bottom-right corner of its frame, its pointer's head at the tip.
    const CRect q = presenter->PictureRect();
    // The frame starts 100 units right of the tip and is 144 × 185, here (120, 80, 264, 265). The
    // 100 × 100 picture fills its bottom-right corner, hence left 264 - 100 = 164 and top 265 -
    // 100 = 165.
    EXPECT_EQ(q, CRect(164, 165, 264, 265));
    EXPECT_EQ(canvas.at(q.left + 62, q.top + 55), qRgb(50, 90, 160)); // the jacket
    // Eight units from the tip, on the stretch of the pointer that runs level to the frame's
    // top-left corner.
    EXPECT_TRUE(canvas.inked(20 + 8, 80));
    canvas.save(QStringLiteral("pencil_presenter"));

    // Placed in the MCD, the figure is not drawn in a UML window.
    d.view.m_bUML = 1;
    RenderCanvas uml(QSize(300, 280));
    Paint(d, uml);
    // Just the jacket's pixel is checked, since the pencil stroke is on this canvas too.
    EXPECT_FALSE(uml.inked(q.left + 62, q.top + 55));
}

TEST(IllustrationDrawing, PicturesAreStretchedAndMissingOnesShowTheirFrame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteTwoColourPicture(dir.filePath(QStringLiteral("photo.png")));
    IllustrationDocument d;
    // The document needs its path before LoadImage: the picture's full path is shortened against
    // the model's folder.
    d.doc.SetPathName(dir.filePath(QStringLiteral("m.duz")));
    auto* picture = d.Drawn<CDrawImage>(DrawType::Image, CPoint(10, 10), CPoint(200, 60));
    picture->strFichier = dir.filePath(QStringLiteral("photo.png"));
    // The box is set again after the drag so that the fitting below starts from known numbers.
    picture->rect = CRect(10, 10, 200, 60);
    picture->LoadImage(&d.doc, true);
    // Stored by its bare name, and the box takes the picture's proportions.
    EXPECT_EQ(picture->strFichier, QStringLiteral("photo.png"));
    // The file is 20 × 10, so a width of 190 calls for a height of 95, and the bottom moves from
    // 60 to 10 + 95 = 105.
    EXPECT_EQ(picture->rect, CRect(10, 10, 200, 105));
    auto* missing = d.Drawn<CDrawImage>(DrawType::Image, CPoint(10, 150), CPoint(300, 230));
    missing->strFichier = QStringLiteral("absente.png");
    missing->LoadImage(&d.doc, false);

    RenderCanvas canvas(QSize(320, 260));
    Paint(d, canvas);
    // The box runs from x 10 to 200 with its middle at 105, so 40 falls in the red half and 170 in
    // the blue. Drawn at its own 20 pixels, the picture would reach neither.
    EXPECT_EQ(canvas.at(40, 50), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.at(170, 50), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.at(10, 200), qRgb(0, 0, 0)); // the thin frame of a missing picture
    EXPECT_TRUE(canvas.inkBox(QRect(20, 180, 270, 30)).isValid()); // its text
    EXPECT_EQ(missing->strFichier, QStringLiteral("absente.png"));
    canvas.save(QStringLiteral("pictures"));
    // A missing file is shown in the drawing but not reported through the prompt.
    EXPECT_TRUE(d.prompt.messages.isEmpty());
}

TEST(IllustrationPictures, PathsFromWindowsAndBareNamesAreFoundBesideTheModel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("images")));
    WriteTwoColourPicture(dir.filePath(QStringLiteral("photo.png")));
    WriteTwoColourPicture(dir.filePath(QStringLiteral("images/vue.png")));
    // QDir paths come without a closing slash, and the prefix must end with one for the names to
    // be appended.
    const QString folder = dir.path() + QLatin1Char('/');
    // A path inside the model's folder is cut to the bare name, whatever the case of its letters.
    // A relative path with a backslash is found but kept as stored. A path on another drive is
    // kept too, and its picture is looked up by its last part beside the model, so photo.png loads
    // and absente.png does not.
    const struct {
        QString stored;
        QString kept;
        bool loaded;
    } cases[] = {
        {QStringLiteral("photo.png"), QStringLiteral("photo.png"), true},
        {folder + QStringLiteral("photo.png"), QStringLiteral("photo.png"), true},
        {folder.toUpper() + QStringLiteral("photo.png"), QStringLiteral("photo.png"), true},
        {QStringLiteral("images\\vue.png"), QStringLiteral("images\\vue.png"), true},
        {QStringLiteral("D:\\m\\photo.png"), QStringLiteral("D:\\m\\photo.png"), true},
        {QStringLiteral("D:\\m\\absente.png"), QStringLiteral("D:\\m\\absente.png"), false},
    };
    for (const auto& c : cases) {
        // A new document for each case, so nothing loaded for one path can help the next.
        IllustrationDocument d;
        d.doc.SetPathName(folder + QStringLiteral("modèle.duz"));
        auto* picture = d.Add<CDrawImage>(DrawType::Image, CPoint(0, 0));
        picture->strFichier = c.stored;
        picture->LoadImage(&d.doc, false);
        EXPECT_EQ(picture->strFichier, c.kept) << c.stored.toStdString();
        EXPECT_EQ(picture->pImage != nullptr, c.loaded) << c.stored.toStdString();
    }
}

TEST(IllustrationPictures, AnUnreadablePictureKeepsTheElementAndIsReportedOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile bad(dir.filePath(QStringLiteral("cassée.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file exists and opens, but its content can't be decoded as a picture, which is a
    // different case from a missing file.
    bad.write("ceci n'est pas une image");
    bad.close();

    IllustrationDocument source;
    // The name is set after the drag and without a LoadImage call, so it goes into the model file
    // exactly as written here.
    source.Drawn<CDrawImage>(DrawType::Image, CPoint(10, 10), CPoint(200, 60))->strFichier =
        QStringLiteral("cassée.png");
    const QByteArray file = SaveModelFile(source.doc);

    IllustrationDocument d;
    ASSERT_TRUE(d.doc.LoadModel(file, dir.filePath(QStringLiteral("m.duz"))));
    // ASSERT, because first() on an empty list is invalid; the same goes for the pictures below.
    ASSERT_EQ(d.prompt.messages.size(), 1);
    EXPECT_TRUE(d.prompt.messages.first().contains(QStringLiteral("cassée.png")));
    const QList<CDrawImage*> pictures = OfClass<CDrawImage>(d.doc.m_objets);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.first()->strFichier, QStringLiteral("cassée.png"));
    EXPECT_EQ(pictures.first()->pImage, nullptr);
    // Asked again, and through undo, it says nothing more.
    d.doc.SetPathName(dir.filePath(QStringLiteral("m.duz")));
    pictures.first()->LoadImage(&d.doc, false);
    // The pointers in `pictures` were collected before the undo and are not used after it, as the
    // undo may put other objects in the list.
    d.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    d.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    d.doc.UndoRedo(true);
    EXPECT_EQ(d.prompt.messages.size(), 1);
    EXPECT_EQ(FirstDifference(SaveModelFile(d.doc), file), -1);
}

TEST(IllustrationPictures, ThumbnailShowsTheSheetOfItsModel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString modelPath = dir.filePath(QStringLiteral("sous-modèle.duz"));
    {
        IllustrationDocument sub;
        // The entities are 150 wide with gaps of 150 (0 to 150, 300 to 450, 600 to 750), which
        // keeps their bodies apart once the sheet is reduced.
        for (int i = 0; i < 3; ++i)
            AddNewEntite(sub.doc, &sub.view, CRect(300 * i, 0, 300 * i + 150, 120));
        // `out` closes at the end of this block, which flushes the model to disk before the
        // thumbnail reads it.
        QFile out(modelPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(SaveModelFile(sub.doc));
    }
    IllustrationDocument d;
    d.doc.SetPathName(dir.filePath(QStringLiteral("m.duz")));
    auto* thumbnail = d.Add<CDrawImage>(TOOL_VIGNETTE, CPoint(0, 0));
    // Without its model: the placeholder page, at least its size.
    EXPECT_EQ(thumbnail->rect, CRect(0, 0, 196, 223));
    EXPECT_EQ(thumbnail->ModelToOpen(), QString());
    thumbnail->strModele = QStringLiteral("sous-modèle.duz");
    thumbnail->rect = CRect(0, 0, 400, 100);
    thumbnail->LoadImage(&d.doc, true);
    EXPECT_EQ(thumbnail->ModelToOpen(), modelPath);

    RenderCanvas canvas(QSize(420, 200));
    Paint(d, canvas);
    canvas.save(QStringLiteral("thumbnail"));
    // Along a row through the entities' bodies, three runs of the body colour.
    const QRgb body = Rgb(d.doc.m_settings.CouleurFondCorpsEntite);
    int best = 0;
    for (int y = 0; y < canvas.image.height(); ++y) {
        int runs = 0;
        bool inside = false;
        for (int x = 0; x < canvas.image.width(); ++x) {
            const bool now = canvas.at(x, y) == body;
            // Adds 1 where a run starts, that is on a body pixel whose left neighbour is not one:
            // paper, body, body, paper, body counts 2.
            runs += now && !inside;
            inside = now;
        }
        // The height of the bodies after scaling is not known here, so each row is counted and the
        // best one kept.
        best = std::max(best, runs);
    }
    EXPECT_EQ(best, 3);
}
