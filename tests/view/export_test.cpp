// Exports of a diagram window: picture files in the four formats, the clipboard picture, and
// the XML and SQL files written by a generation job.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/action_table.h"
#include "support/run_command.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "common/files.h"
#include "mld/styled_text.h"
#include "platform/archive.h"
#include "shapes/draw_rectangle.h"
#include "support/fake_services.h"
#include "support/fake_shell.h"
#include "view_fixture.h"

namespace {

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kYellow = RGB(255, 220, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Saves the whole document through an in-memory archive, so two states of the model can be
// compared byte for byte without a file.
QByteArray ModelBytes(CZizarirDoc& doc)
{
    Archive ar;
    ar.SetDocument(&doc);
    doc.Serialize(ar);
    return ar.TakeData();
}

// A chooser that also says which filter the user picked.
class FilterChooser : public FakeFileChooser {
public:
    // Sets the filter index first, then leaves the rest to the save chooser of the base class, so
    // the tests find the call in `calls` and control the path with `answer`.
    QString ChooseExportFile(const QString& title, const QString& suggested, const QString& filter,
                             int& filterIndex) override
    {
        filterIndex = index;
        return ChooseFileToSave(title, suggested, filter);
    }
    // The tests use 2 for bmp, 3 for png and 4 for gif. 0 goes with answers that already carry
    // their extension.
    int index = 0;
};

// How many pixels of row `y` are darker than mid-grey, without a break, from the first one
// met at or after `x`.
int DarkRun(const QImage& image, int y, int x)
{
    // Dark is judged on qGray alone, so a saturated colour can count as dark: the fixture's red
    // (220, 0, 0) gives 75, while yellow (255, 220, 0) gives 197.
    while (x < image.width() && qGray(image.pixel(x, y)) >= 128)
        ++x;
    // On a row with no dark pixel, `x` has reached the width by now and the result is 0.
    int run = 0;
    while (x + run < image.width() && qGray(image.pixel(x + run, y)) < 128)
        ++run;
    return run;
}

// A document with a fake prompt and a fake chooser, plus one window made on demand. A test adds
// its objects, calls Open(), then exports. ExportTo() and the tests that use `view` directly need
// that order, since `view` is null until Open().
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        services.prompt = &prompt;
        services.files = &chooser;
        doc.SetServices(services);
        doc.ResetSettings();
        ModelSettings& s = doc.m_settings;
        // A thin outline, no shadow and square corners keep the drawn box equal to its rectangle,
        // so the picture sizes can be worked out by hand.
        s.RectangleEpaisseur = 1;
        s.RectangleEpaisseurOmbre = 0;
        s.RectangleArrondi = 0;
        s.RectangleAfficherContour = 1;
        s.RectangleAfficherFond = 1;
        s.RectangleCouleurContour = kBlack;
        s.RectangleCouleurFond = kRed;
        doc.m_crFondDocument = RGB(255, 255, 255);
    }
    void TearDown() override
    {
        // The window is detached while both it and the document still exist. The test may have
        // stopped before Open(), hence the check.
        if (view)
            doc.DetachView(view.get());
    }

    CDrawRectangle* AddRectangle(const CRect& r)
    {
        auto* rectangle = new CDrawRectangle(&doc, r);
        doc.AddObject(rectangle);
        return rectangle;
    }

    CZizarirView* Open()
    {
        // The view is made after the objects were added, and the pending events are run so that
        // the window has settled before anything is exported or grabbed.
        view = std::make_unique<CZizarirView>(&doc);
        ShowWindow(doc, *view);
        QCoreApplication::processEvents();
        return view.get();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Exports the picture to the file the chooser answers; what reads back from `written`.
    QImage ExportTo(const QString& answer, const QString& written, int filterIndex = 0, QByteArray* format = nullptr)
    {
        // `answer` is what the user typed and `written` the file expected on disk. They differ
        // when the export completes a missing extension.
        chooser.answer = answer;
        chooser.index = filterIndex;
        view->ExportPicture(false);
        QImageReader reader(written);
        // The format is asked before the picture is read. If the file does not exist, the format
        // stays empty and the returned image is null, which is how a test sees that nothing was
        // written.
        if (format)
            *format = reader.format();
        return reader.read();
    }

    // Members are destroyed from last to first: the view goes before its document, and the
    // document before the prompt and the chooser its services point to.
    QTemporaryDir dir;
    DocumentServices services;
    FakeUserPrompt prompt;
    FilterChooser chooser;
    CZizarirDoc doc;
    std::unique_ptr<CZizarirView> view;
};

TEST_F(ExportTest, EveryFormatReadsBackWithTheSizeOfTheDrawingAtItsResolution)
{
    // A box from (40, 30) to (240, 130) with 5 pixels around, at 96 and at 192 dpi.
    AddRectangle(CRect(40, 30, 240, 130));
    Open();
    // The drawing scales with the resolution but the margin does not: 200 x 100 plus 5 on each
    // side gives 210 x 110 at 96 dpi, and 400 x 200 plus the same 5 gives 410 x 210 at 192.
    const struct {
        int dpi;
        QSize size;
    } resolutions[] = {{96, QSize(210, 110)}, {192, QSize(410, 210)}};
    // The second column is the name the image reader reports, so a file ending in jpg has to read
    // back as "jpeg".
    const struct {
        const char* extension;
        QByteArray format;
    } formats[] = {{"jpg", "jpeg"}, {"bmp", "bmp"}, {"png", "png"}, {"gif", "gif"}};
    for (const auto& r : resolutions) {
        doc.m_settings.ResolutionExport = r.dpi;
        for (const auto& f : formats) {
            const QString path = Path(QStringLiteral("modele%1.%2").arg(r.dpi).arg(QLatin1String(f.extension)));
            QByteArray format;
            const QImage image = ExportTo(path, path, 0, &format);
            EXPECT_EQ(format, f.format) << path.toStdString();
            EXPECT_EQ(image.size(), r.size) << path.toStdString();
        }
    }
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(ExportTest, DoubleResolutionDoublesPenWidthsAndSizes)
{
    // The fill must be light: with the fixture's red, DarkRun would go on through the inside of
    // the box and measure more than the outline.
    AddRectangle(CRect(40, 30, 240, 130))->SetFillColour(nullptr, kYellow);
    Open();
    // The left edge of the box, half-way down, near the picture's edge.
    const QImage at96 = view->RenderPicture(96);
    const QImage at192 = view->RenderPicture(192);
    ASSERT_FALSE(at96.isNull());
    ASSERT_FALSE(at192.isNull());
    // Half the height crosses only the vertical edges, so the first dark run is the left outline:
    // one pixel at 96 dpi, two at 192.
    EXPECT_EQ(DarkRun(at96, at96.height() / 2, 0), 1);
    EXPECT_EQ(DarkRun(at192, at192.height() / 2, 0), 2);
    // Columns 0 to 4 are the margin, so column 4 is the last one before the outline and must still
    // be background.
    EXPECT_EQ(at96.pixel(4, at96.height() / 2), Rgb(doc.m_crFondDocument));
    EXPECT_EQ(at192.pixel(at192.width() / 2, at192.height() / 2), Rgb(kYellow));
}

TEST_F(ExportTest, TheSelectionIsNeverDrawnAndIsEmptiedByTheExport)
{
    CDrawRectangle* box = AddRectangle(CRect(40, 30, 240, 130));
    Open();
    // The reference is rendered before anything is selected. Selection marks left in the second
    // picture would make the two images differ.
    const QImage plain = view->RenderPicture(96);
    view->Select(box, false);
    ASSERT_EQ(view->m_lstSelection.size(), 1);
    const QImage selected = view->RenderPicture(96);
    EXPECT_EQ(selected, plain);
    // Rendering alone empties the selection and its marks; no file has to be written for that.
    EXPECT_TRUE(view->m_lstSelection.isEmpty());
    EXPECT_TRUE(view->m_lstMarques.isEmpty());
}

TEST_F(ExportTest, AnEmptyModelGivesFiveByFivePixelsOfBackground)
{
    // An unusual background colour shows that the pixels were really painted with the document's
    // colour and not left white or black.
    doc.m_crFondDocument = RGB(10, 200, 30);
    Open();
    const QImage image = ExportTo(Path(QStringLiteral("vide.png")), Path(QStringLiteral("vide.png")));
    ASSERT_EQ(image.size(), QSize(5, 5));
    // The alpha byte is forced to opaque on the picture's side, so the comparison rests on red,
    // green and blue whatever alpha the reader gives.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixel(x, y) | 0xFF000000, Rgb(doc.m_crFondDocument));
}

TEST_F(ExportTest, AGifKeepsTheColoursOfTheDrawing)
{
    AddRectangle(CRect(40, 30, 240, 130));
    AddRectangle(CRect(300, 30, 400, 130))->SetFillColour(nullptr, RGB(0, 90, 200));
    Open();
    // Both files are brought to the same 32-bit format, because a GIF holds palette indexes and a
    // PNG need not.
    const QImage gif = ExportTo(Path(QStringLiteral("m.gif")), Path(QStringLiteral("m.gif")))
                           .convertToFormat(QImage::Format_RGB32);
    const QImage png = ExportTo(Path(QStringLiteral("m.png")), Path(QStringLiteral("m.png")))
                           .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(gif.size(), png.size());
    // The largest difference found in one channel of one pixel. The drawing has far fewer than the
    // 256 colours a GIF palette can hold, so not even a difference of 1 is accepted.
    int worst = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const QRgb a = gif.pixel(x, y), b = png.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_EQ(worst, 0);
    // The drawing starts at (40, 30) and the margin is 5, so picture pixel (100, 50) is model
    // point (135, 75), inside the red box. Pixel (300, 50) is (335, 75), inside the blue one.
    EXPECT_EQ(gif.pixel(100, 50), Rgb(kRed));
    EXPECT_EQ(gif.pixel(300, 50), Rgb(RGB(0, 90, 200)));
}

TEST_F(ExportTest, TheNameDecidesTheFormatAndTheFilterCompletesAMissingExtension)
{
    AddRectangle(CRect(40, 30, 240, 130));
    Open();
    // A name without extension gets that of the filter. A known extension wins over the filter, in
    // capitals too: MAJ.JPEG stays a JPEG under the png filter. An extension outside the four
    // formats writes nothing.
    const struct {
        const char* answer;
        int filter;
        const char* written; // empty: nothing written
        QByteArray format;
    } cases[] = {
        {"sans", 3, "sans.png", "png"},
        {"sans_gif", 4, "sans_gif.gif", "gif"},
        {"sans_bmp", 2, "sans_bmp.bmp", "bmp"},
        {"MAJ.JPEG", 3, "MAJ.JPEG", "jpeg"},
        {"image.tif", 1, "", ""},
    };
    for (const auto& c : cases) {
        QByteArray format;
        const QString written = QLatin1String(c.written);
        // When nothing should be written, the answered path itself is read, so a file made there
        // by mistake would show up as a format that is not empty.
        ExportTo(Path(QLatin1String(c.answer)), Path(written.isEmpty() ? QLatin1String(c.answer) : written), c.filter,
                 &format);
        EXPECT_EQ(format, c.format) << c.answer;
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("image.tif"))));
    // The refused .tif is silent as well: it brings neither a message nor a question.
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(prompt.questions.isEmpty());
}

TEST_F(ExportTest, TheChooserStartsBesideTheModelWithItsName)
{
    const QString folder = QDir::currentPath();
    Open();
    // With no answer, the chooser acts like a cancelled dialog: each export records its call and
    // stops there.
    chooser.answer.clear();
    view->ExportPicture(false);
    doc.SetPathName(Path(QStringLiteral("ventes.duz")));
    view->ExportPicture(false);
    view->ExportMldXml();
    view->ExportSqlVba();
    ASSERT_EQ(chooser.calls.size(), 4);
    // The first field of a recorded call is skipped; the next ones are the title and the suggested
    // path. A model without a path starts in the default folder.
    EXPECT_EQ(chooser.calls.at(0).section(QLatin1Char('|'), 1, 2),
              QStringLiteral("Exporter le modèle|") + GetStartDirectory());
    // The picture's suggested name has no extension, since the filter can complete it, whereas the
    // XML and SQL suggestions below carry theirs.
    EXPECT_EQ(chooser.calls.at(1).section(QLatin1Char('|'), 1, 2),
              QStringLiteral("Exporter le modèle|") + Path(QStringLiteral("ventes")));
    EXPECT_EQ(chooser.calls.at(2).section(QLatin1Char('|'), 1, 3),
              QStringLiteral("Exporter le MLD textuel|%1|Format Xml (*.xml)").arg(Path(QStringLiteral("ventes.xml"))));
    EXPECT_EQ(chooser.calls.at(3).section(QLatin1Char('|'), 1, 3),
              QStringLiteral("Exporter le script SQL pour VB-Access|%1|Texte (*.txt)")
                  .arg(Path(QStringLiteral("ventes.txt"))));
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST_F(ExportTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    AddRectangle(CRect(40, 30, 240, 130));
    Open();
    const QString path = Path(QStringLiteral("existe.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ancien");
    file.close();

    // The user refuses first: the question must come exactly once and the old bytes must stay.
    prompt.yes = false;
    chooser.answer = path;
    view->ExportPicture(false);
    ASSERT_EQ(prompt.questions.size(), 1);
    EXPECT_EQ(prompt.questions.at(0), path + QStringLiteral("  existe déjà.\nVoulez-vous le remplacer ?"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("ancien"));
    file.close();

    prompt.yes = true;
    // The old content was plain text, so reading back an image of the right size proves the file
    // was replaced.
    EXPECT_EQ(ExportTo(path, path).size(), QSize(210, 110));
}

TEST_F(ExportTest, WriteAndMemoryFailuresAreSaidInFrench)
{
    AddRectangle(CRect(40, 30, 240, 130));
    Open();
    // A folder below a regular file cannot be made.
    const QString blocker = Path(QStringLiteral("fichier"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const char* extension : {"png", "gif"}) {
        // Cleared on each turn, so that the count of one message holds for each extension
        // separately.
        prompt.messages.clear();
        chooser.answer = blocker + QStringLiteral("/image.") + QLatin1String(extension);
        view->ExportPicture(false);
        ASSERT_EQ(prompt.messages.size(), 1) << extension;
        EXPECT_TRUE(prompt.messages.at(0).startsWith(QStringLiteral("Impossible d'écrire le fichier ") + chooser.answer))
            << prompt.messages.at(0).toStdString();
    }

    // Far out at 1200 dpi, the picture would take far more memory than is reasonable.
    AddRectangle(CRect(9000, 9000, 9100, 9100));
    // The drawing now spans about 9060 x 9070 units, and 1200 dpi is 12.5 times 96. That makes
    // some 113,000 pixels a side, or about 51 GB at four bytes a pixel.
    doc.m_settings.ResolutionExport = 1200;
    // Taken after the resolution is set, so a difference found later can only come from the failed
    // export.
    const QByteArray before = ModelBytes(doc);
    prompt.messages.clear();
    chooser.answer = Path(QStringLiteral("grand.png"));
    view->ExportPicture(false);
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("Mémoire insuffisante pour cette résolution")});
    EXPECT_FALSE(QFile::exists(chooser.answer));
    EXPECT_EQ(ModelBytes(doc), before);
}

TEST_F(ExportTest, TheModelIsAsBeforeAndMarkedModifiedAfterAPictureExport)
{
    auto* client = new CDrawEntite(&doc, CRect(40, 40, 200, 160));
    doc.AddObject(client);
    client->m_pTitre = new CDrawTexte(&doc, QStringLiteral("Client"), client, TEXT_TITLE);
    client->m_pCorps = new CDrawTexte(&doc, QString(), client, TEXT_BODY);
    client->m_pCommentaire = new CDrawTexte(&doc, QString(), client, TEXT_COMMENT);
    // The three texts belong to the entity through its pointers and are also added to the document
    // as objects of their own.
    for (CDrawTexte* t : {client->m_pTitre, client->m_pCorps, client->m_pCommentaire})
        doc.AddObject(t);
    auto* id = new CUnParametre;
    id->strNom = QStringLiteral("id_client");
    id->bIdentifiant = 1;
    client->m_pCorps->lstParametres.append(id);
    AddRectangle(CRect(300, 40, 400, 100));
    Open();
    // A resolution other than 96 makes the export draw at another scale, so the checks on zoom and
    // scale below have something to catch.
    doc.m_settings.ResolutionExport = 192;
    // Cleared here so that the flag found set afterwards comes from the export. The flag is raised
    // although the saved bytes are the same and no undo step is added.
    doc.SetModifiedFlag(false);
    const QByteArray before = ModelBytes(doc);
    const ModelSettings settings = doc.m_settings;
    const qsizetype undoSteps = doc.m_undoStack.size();
    const QImage painted = view->viewport()->grab().toImage();

    ExportTo(Path(QStringLiteral("client.png")), Path(QStringLiteral("client.png")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("client.png"))));
    EXPECT_EQ(ModelBytes(doc), before);
    EXPECT_TRUE(doc.m_settings == settings);
    EXPECT_EQ(doc.m_dZoom, 1.0);
    EXPECT_EQ(doc.m_bEchelle, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_undoStack.size(), undoSteps);
    // Lets any repaint requested by the export take place before the window is compared with its
    // earlier look.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->viewport()->grab().toImage(), painted);
}

TEST_F(ExportTest, TheClipboardReceivesThePicture)
{
    AddRectangle(CRect(40, 30, 240, 130));
    Open();
    doc.m_settings.ResolutionExport = 192;
    QApplication::clipboard()->clear();
    for (int id : {cmd::ID_EDIT_EXPORT_CLIPBOARD, cmd::ID_EDIT_EXPORT_MENU}) {
        // Without this, the second command could pass on the picture the first one left behind.
        QApplication::clipboard()->clear();
        EXPECT_TRUE(RunViewCommand(view, id));
        const QImage image = QApplication::clipboard()->image();
        EXPECT_EQ(image.size(), QSize(410, 210)) << id;
    }
    EXPECT_TRUE(chooser.calls.isEmpty());
}

// The text exports, with a real generation service writing the files.
class TextExportTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // The service runs the job and passes its result to the callback, which applies it to this
        // fixture's document. The callback holds `this`, so the service must be stopped before the
        // fixture goes.
        service = std::make_unique<GenerationService>(
            RunGenerationJob, [this](GenerationResult& result) { ApplyGenerationResult(doc, result); });
        services.generation = service.get();
        services.output = &output;
        // The services are given to the document a second time, now that the generation service
        // and the output pane are filled in.
        doc.SetServices(services);
        auto* client = new CDrawEntite(&doc, CRect(40, 40, 200, 160));
        doc.AddObject(client);
        client->m_pTitre = new CDrawTexte(&doc, QStringLiteral("Client"), client, TEXT_TITLE);
        client->m_pCorps = new CDrawTexte(&doc, QString(), client, TEXT_BODY);
        client->m_pCommentaire = new CDrawTexte(&doc, QString(), client, TEXT_COMMENT);
        for (CDrawTexte* t : {client->m_pTitre, client->m_pCorps, client->m_pCommentaire})
            doc.AddObject(t);
        for (const char* name : {"id_client", "nom_client"}) {
            auto* attribute = new CUnParametre;
            attribute->strNom = QLatin1String(name);
            // Only the name starting with 'i' qualifies: id_client becomes an identifier that may
            // not be null, nom_client a plain attribute.
            attribute->bIdentifiant = attribute->bNotNull = name[0] == 'i';
            client->m_pCorps->lstParametres.append(attribute);
        }
        Open();
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
        // The tests start only once a first generation has reached the output pane, so a script is
        // there to export. The wait runs the event loop for up to 20 seconds.
        ASSERT_TRUE(QTest::qWaitFor([this] { return output.shown > 0; }, 20000));
    }
    void TearDown() override
    {
        // The job is stopped first, while the document is still whole. The service and the pane
        // are destroyed before the document, which belongs to the base class, so its pointers to
        // them are cleared at the end.
        service->StopAndWait(&doc);
        ExportTest::TearDown();
        services.generation = nullptr;
        services.output = nullptr;
        doc.SetServices(services);
    }

    // The export ends with a message, of success or of failure, and that message is the signal
    // awaited. The list must be empty before the command runs, or an older message ends the wait
    // at once.
    QByteArray WaitForFile(const QString& path)
    {
        // A missing file reads as empty, which the test then reports.
        (void)QTest::qWaitFor([&] { return !prompt.messages.isEmpty(); }, 20000);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FakeOutputSink output;
    std::unique_ptr<GenerationService> service;
};

TEST_F(TextExportTest, TheSqlFileHoldsTheScriptOfThePaneAndSaysSo)
{
    // Access gets its VBA procedure, another system the script of the pane as it stands.
    const qsizetype undoSteps = doc.m_undoStack.size();
    // The name has no extension; the export adds .txt, and the closing message quotes the
    // completed path.
    const QString path = Path(QStringLiteral("access"));
    chooser.answer = path;
    RunViewCommand(view, cmd::ID_EDIT_EXPORT_SQL);
    const QByteArray vba = WaitForFile(path + QStringLiteral(".txt"));
    EXPECT_EQ(prompt.messages,
              QStringList{QStringLiteral("Exportation du script vers %1.txt terminée").arg(path)});
    EXPECT_TRUE(vba.startsWith("Sub Create_Tables()\r\n")) << vba.constData();
    EXPECT_TRUE(vba.contains("DoCmd.RunSQL \"CREATE TABLE Client(\" & _\r\n")) << vba.constData();

    doc.SetFormatSGBD(QStringLiteral("PostgreSQL"));
    ASSERT_EQ(doc.m_settings.FormatSGBD, 3);
    // The count is taken before the regeneration, so the wait ends on the PostgreSQL script and
    // not on the Access one already shown.
    const int shown = output.shown;
    doc.Regenerate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return output.shown > shown; }, 20000));
    prompt.messages.clear();
    RunViewCommand(view, cmd::ID_EDIT_EXPORT_SQL);
    const QByteArray bytes = WaitForFile(path + QStringLiteral(".txt"));
    QString script = output.lastSql.Text();
    // Line ends are first reduced to \n and then widened, so that an existing \r\n does not turn
    // into \r\r\n. The file is expected to use \r\n throughout.
    script.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE TABLE")));
    EXPECT_EQ(QString::fromLatin1(bytes), script);
    EXPECT_EQ(doc.m_undoStack.size(), undoSteps);
}

TEST_F(TextExportTest, TheXmlFileDescribesTheTables)
{
    const QString path = Path(QStringLiteral("mld.xml"));
    chooser.answer = path;
    RunViewCommand(view, cmd::ID_EDIT_EXPORT_MLD);
    const QByteArray bytes = WaitForFile(path);
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("Exportation MLD textuel vers %1 terminée").arg(path)});
    // The declaration names iso-8859-1, so the raw bytes are compared without decoding; the names
    // searched for are plain ASCII.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>")) << bytes.left(80).constData();
    EXPECT_TRUE(bytes.contains("<Name>Client</Name>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<Name>nom_client</Name>")) << bytes.constData();
}

TEST_F(TextExportTest, AModelWithErrorsIsNotExported)
{
    // The error count is set by hand. Both commands must check it before opening the chooser,
    // which is why no call may be recorded at the end.
    doc.m_nErreursMLD = 2;
    for (int id : {cmd::ID_EDIT_EXPORT_MLD, cmd::ID_EDIT_EXPORT_SQL}) {
        prompt.messages.clear();
        RunViewCommand(view, id);
        EXPECT_EQ(prompt.messages,
                  QStringList{QStringLiteral("Erreur dans le MLD : impossible d'exporter le MLD textuel ")});
    }
    EXPECT_TRUE(chooser.calls.isEmpty());
}

} // namespace
