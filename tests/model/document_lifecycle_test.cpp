/*
 * Runs a document through its life, from creation and opening to saving and closing, on real files
 * in a temporary folder. LifecycleDocument joins the document to fakes that give preset answers
 * and record what they were told, so a test sets the answers, makes one call, then compares files,
 * messages and events. LifecycleTest supplies the folder and resets the remembered directory
 * around each test. Many checks concern failure: a call that fails has to leave the model and the
 * files on disk as they were.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "common/files.h"
#include "model/model_file_fixture.h"
#include "model/services/progress_report.h"
#include "support/fake_profile.h"
#include "support/fake_services.h"
#include "support/fake_shell.h"

namespace {

// Answers the three-way question with a preset answer.
class ThreeWayPrompt : public FakeUserPrompt {
public:
    // Records the question before answering, so a test can also check that nothing was asked.
    Answer AskYesNoCancel(const QString& text) override
    {
        questions.append(text);
        return answer;
    }
    Answer answer = Answer::No;
};

// A document wired to fakes of every service, in a start folder of its own.
struct LifecycleDocument {
    // The fakes stand before the document because members are destroyed in reverse order: the
    // document goes first, while the services it points to still exist.
    ThreeWayPrompt prompt;
    FakeFileChooser chooser;
    FakeSettingsEditor properties;
    FakeRecentFiles recent;
    FakePlacementStore placements;
    FakeProfile profile;
    FakeOutputSink output;
    FakeGenerationLauncher launcher;
    FakeView view;
    CZizarirDoc doc;

    LifecycleDocument()
    {
        DocumentServices s;
        s.prompt = &prompt;
        s.files = &chooser;
        s.properties = &properties;
        s.recentFiles = &recent;
        s.placements = &placements;
        s.profile = &profile;
        s.output = &output;
        s.generation = &launcher;
        doc.SetServices(s);
        doc.AttachView(&view);
    }
    ~LifecycleDocument()
    {
        // Walks a copy of the list, since detaching a view changes the document's own list during
        // the loop.
        for (ViewContext* v : QList<ViewContext*>(doc.Views()))
            doc.DetachView(v);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The start folder and the remembered open directory outlive a single document, so they are
    // set anew here; otherwise a test would begin in the folder of the one before.
    void SetUp() override
    {
        RegisterModelFileTestClasses();
        InitStartDirectory(dir.path());
        ForgetOpenDirectory();
    }
    void TearDown() override { ForgetOpenDirectory(); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ReadFile(const QString& name) const
    {
        QFile file(Path(name));
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }

    // The rich model's file, whose settings name PostgreSQL and keep two backups.
    QByteArray RichFile() const
    {
        TestDocument source;
        FillRichModel(source.doc);
        return SaveModel(source.doc);
    }

    QTemporaryDir dir;
};

TEST_F(LifecycleTest, ANewModelTakesTheDefaultModelsSettingsWithoutAsking)
{
    // This name in the start folder is what makes it the default model, found without a question
    // or a file dialog.
    WriteFile(QStringLiteral("zizarir.duz"), RichFile());
    LifecycleDocument d;
    ASSERT_TRUE(d.doc.OnNewDocument());
    EXPECT_EQ(d.prompt.questions, QStringList());
    EXPECT_TRUE(d.doc.m_objets.isEmpty());
    // The 3 comes from the rich model; a document with default settings has 0 here, as the next
    // test shows. Settings are taken over, elements are not.
    EXPECT_EQ(d.doc.m_settings.FormatSGBD, 3);
    EXPECT_EQ(d.doc.m_vuesUrbanisme.size(), 3);
    EXPECT_EQ(d.doc.m_sgbdPerso.Slot(0), QStringLiteral("Mon SGBD"));
    EXPECT_EQ(d.doc.m_bFullLoad, 1);
    EXPECT_FALSE(d.doc.IsModified());
}

// No default model is in the folder, so each block gets the question. Only Cancel makes the
// creation fail; No, a missing file and a damaged file all end in a new model with default
// settings.
TEST_F(LifecycleTest, WithoutDefaultModelTheUserChooses)
{
    {
        LifecycleDocument d;
        d.prompt.answer = UserPrompt::Answer::Cancel;
        EXPECT_FALSE(d.doc.OnNewDocument());
        ASSERT_EQ(d.prompt.questions.size(), 1);
        EXPECT_TRUE(d.prompt.questions.first().startsWith(QStringLiteral("Création d'un nouveau modèle. \nVoulez vous récupérer")));
        EXPECT_TRUE(d.prompt.questions.first().endsWith(QStringLiteral("seront reprises automatiquement. ")));
    }
    {
        LifecycleDocument d;
        d.prompt.answer = UserPrompt::Answer::No;
        ASSERT_TRUE(d.doc.OnNewDocument());
        EXPECT_EQ(d.chooser.calls, QStringList());
        EXPECT_EQ(d.doc.m_settings.FormatSGBD, 0);
        EXPECT_EQ(d.doc.m_settings.GetMasqueCleEtrangere(), QStringLiteral("[FK]"));
    }
    {
        LifecycleDocument d;
        d.prompt.answer = UserPrompt::Answer::Yes;
        // The chosen file does not exist: the user is told, and the new model is created all the
        // same.
        d.chooser.answer = Path(QStringLiteral("absent.duz"));
        ASSERT_TRUE(d.doc.OnNewDocument());
        EXPECT_EQ(d.chooser.calls, QStringList{QStringLiteral("open|Fichier Zizarir|%1/|Fichiers Zizarir (*.duz)").arg(dir.path())});
        EXPECT_EQ(d.prompt.messages, QStringList{QStringLiteral("Nom de fichier inexistant.")});
        EXPECT_EQ(d.doc.m_settings.FormatSGBD, 0);
    }
    {
        WriteFile(QStringLiteral("autre.duz"), RichFile());
        LifecycleDocument d;
        d.prompt.answer = UserPrompt::Answer::Yes;
        d.chooser.answer = Path(QStringLiteral("autre.duz"));
        ASSERT_TRUE(d.doc.OnNewDocument());
        // The settings come from the chosen file, and its elements stay behind, as with the
        // default model.
        EXPECT_EQ(d.doc.m_settings.FormatSGBD, 3);
        EXPECT_TRUE(d.doc.m_objets.isEmpty());
    }
    {
        // A damaged model is reported; the new model keeps the default settings.
        WriteFile(QStringLiteral("abime.duz"), RichFile().left(100));
        LifecycleDocument d;
        d.prompt.answer = UserPrompt::Answer::Yes;
        d.chooser.answer = Path(QStringLiteral("abime.duz"));
        ASSERT_TRUE(d.doc.OnNewDocument());
        // A hundred bytes do not even hold a model's settings.
        EXPECT_EQ(d.prompt.messages, QStringList{QStringLiteral("Impossible de lire le fichier « %1 » : ce fichier n'est pas un modèle Zizarir.").arg(Path(QStringLiteral("abime.duz")))});
        EXPECT_EQ(d.doc.m_bFullLoad, 1);
    }
}

TEST_F(LifecycleTest, OpeningAddsToTheRecentFilesOnlyAModelThatWasRead)
{
    WriteFile(QStringLiteral("bon.duz"), RichFile());
    // Cut at 3000 bytes the file still gets past its settings and breaks off later, so the message
    // differs from the one for a hundred bytes.
    WriteFile(QStringLiteral("abime.duz"), RichFile().left(3000));

    LifecycleDocument d;
    // The two failures come first, so that the recent list and the path name can be checked while
    // still empty.
    EXPECT_FALSE(d.doc.OnOpenDocument(Path(QStringLiteral("absent.duz"))));
    EXPECT_FALSE(d.doc.OnOpenDocument(Path(QStringLiteral("abime.duz"))));
    EXPECT_EQ(d.prompt.messages, (QStringList{QStringLiteral("Fichier inexistant..."),
                                              QStringLiteral("Impossible de lire le fichier « %1 » : fin de fichier inattendue.").arg(Path(QStringLiteral("abime.duz")))}));
    EXPECT_EQ(d.recent.paths, QStringList());
    EXPECT_EQ(d.doc.GetPathName(), QString());

    ASSERT_TRUE(d.doc.OnOpenDocument(Path(QStringLiteral("bon.duz"))));
    EXPECT_EQ(d.recent.paths, QStringList{Path(QStringLiteral("bon.duz"))});
    // A damaged file opened over it changes nothing.
    const QStringList model = Describe(d.doc);
    // A copy taken before the failed opening, which must leave the settings equal to it.
    const ModelSettings settings = d.doc.m_settings;
    EXPECT_FALSE(d.doc.OnOpenDocument(Path(QStringLiteral("abime.duz"))));
    EXPECT_EQ(Describe(d.doc), model);
    EXPECT_EQ(d.doc.m_settings, settings);
    EXPECT_EQ(d.recent.paths.size(), 1);
    EXPECT_EQ(d.doc.GetPathName(), Path(QStringLiteral("bon.duz")));
    EXPECT_EQ(d.doc.GetTitle(), QStringLiteral("bon.duz"));
    EXPECT_EQ(d.doc.m_objets.size(), 20);
    // One show for three attempts and one success: a failed opening does not reach the settings
    // editor.
    EXPECT_EQ(d.properties.events, QStringList{QStringLiteral("show")});
    EXPECT_FALSE(d.doc.IsModified());
}

// Keeps what the bars were told.
struct RecordingProgress : ProgressReport {
    void Open(const QString&) override {}
    void SetLabel(int, const QString&) override {}
    // Totals and values are kept with their bar number, so a report sent to the wrong bar is
    // noticed.
    void SetTotal(int bar, qint64 total) override { totals.append({bar, total}); }
    void SetValue(int bar, qint64 value) override { values.append({bar, value}); }
    QList<std::pair<int, qint64>> totals, values;
};

TEST_F(LifecycleTest, OpeningALargeModelReportsItsReadingUpToTheWholeFile)
{
    LifecycleDocument writer;
    FillRichModel(writer.doc);
    // The model has to be large enough for several reports to fall within the reading; a small one
    // might give only the last.
    for (int i = 0; i < 400; ++i) // 1,600 elements with their texts
        AddNamedElement(writer.doc, DrawKind::Entite, QStringLiteral("E%1").arg(i), CRect(10, 100 + i, 60, 140 + i));
    const QString model = Path(QStringLiteral("grand.duz"));
    ASSERT_TRUE(writer.doc.OnSaveDocument(model));
    const qint64 size = QFileInfo(model).size();

    LifecycleDocument d;
    RecordingProgress progress;
    ASSERT_TRUE(d.doc.OnOpenDocument(model, &progress));
    EXPECT_EQ(Describe(d.doc), Describe(writer.doc));
    // The total is set once, on bar 1, and is the file's size in bytes.
    EXPECT_EQ(progress.totals, (QList<std::pair<int, qint64>>{{1, size}}));
    // Reports while the elements are read, each further on, the last one the whole file.
    ASSERT_GE(progress.values.size(), 3);
    // Strictly increasing values also rule out the same position being reported twice.
    for (qsizetype i = 0; i < progress.values.size(); ++i) {
        EXPECT_EQ(progress.values[i].first, 1);
        if (i > 0) {
            EXPECT_GT(progress.values[i].second, progress.values[i - 1].second);
        }
    }
    EXPECT_LT(progress.values.first().second, size);
    EXPECT_EQ(progress.values.last().second, size);

    // A damaged file reports as far as it went, then its message; the model stays.
    WriteFile(QStringLiteral("abime.duz"), ReadFile(QStringLiteral("grand.duz")).left(int(size / 2)));
    // Half the file is missing, so the reports must stop short of the cut and never claim the end.
    RecordingProgress partial;
    EXPECT_FALSE(d.doc.OnOpenDocument(Path(QStringLiteral("abime.duz")), &partial));
    EXPECT_EQ(Describe(d.doc), Describe(writer.doc));
    EXPECT_EQ(d.prompt.messages.size(), 1);
    ASSERT_FALSE(partial.values.isEmpty());
    EXPECT_LT(partial.values.last().second, size / 2);
}

TEST_F(LifecycleTest, SavingRotatesTheBackupsAndAFailedSaveKeepsEverything)
{
    LifecycleDocument d;
    FillRichModel(d.doc); // two backups
    const QString model = Path(QStringLiteral("m.duz"));
    for (int i = 0; i < 3; ++i) {
        // The width is the first field in the file and serves as a mark for each save: 1000, 1001
        // and 1002 are stored low byte first as E8 03, E9 03 and EA 03.
        d.doc.m_nLargeur = 1000 + i;
        ASSERT_TRUE(d.doc.OnSaveDocument(model));
    }
    EXPECT_FALSE(d.doc.IsModified());
    // Three saves leave the file and two backups. Hidden files are listed too, so a temporary file
    // left behind would fail the comparison.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("m.duz"), QStringLiteral("m.qz1"), QStringLiteral("m.qz2")}));
    const QByteArray newest = ReadFile(QStringLiteral("m.duz"));
    EXPECT_EQ(newest.left(4), QByteArray("\xEA\x03\0\0", 4));
    // Each save moves the older copies on by one: the second save's 1001 is now in qz1 and the
    // first save's 1000 in qz2.
    EXPECT_EQ(ReadFile(QStringLiteral("m.qz1")).left(4), QByteArray("\xE9\x03\0\0", 4));
    EXPECT_EQ(ReadFile(QStringLiteral("m.qz2")).left(4), QByteArray("\xE8\x03\0\0", 4));
    EXPECT_EQ(d.properties.events, (QStringList{QStringLiteral("save"), QStringLiteral("save"), QStringLiteral("save")}));

    // The save's own copy reads back as the model.
    LifecycleDocument reader;
    ASSERT_TRUE(reader.doc.OnOpenDocument(model));
    EXPECT_EQ(Describe(reader.doc), Describe(d.doc));

    // A target that cannot be created: a message, nothing touched, still modified.
    d.doc.SetModifiedFlag(true);
    // The path treats the regular file m.duz as a folder, so nothing can be created there,
    // whatever rights the user has.
    const QString impossible = model + QStringLiteral("/x.duz");
    EXPECT_FALSE(d.doc.OnSaveDocument(impossible));
    ASSERT_EQ(d.prompt.messages.size(), 1);
    EXPECT_TRUE(d.prompt.messages.first().startsWith(QStringLiteral("Impossible d'enregistrer le fichier « %1 » : ").arg(impossible)));
    // The reason after the colon comes from the system and may vary, so the test only requires
    // that there is one.
    EXPECT_GT(d.prompt.messages.first().size(), QStringLiteral("Impossible d'enregistrer le fichier « %1 » : ").arg(impossible).size());
    EXPECT_TRUE(d.doc.IsModified());
    // The failed save must not have rotated the backups either: same content, still three files.
    EXPECT_EQ(ReadFile(QStringLiteral("m.duz")), newest);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(LifecycleTest, SavingThroughASymbolicLinkUpdatesItsTarget)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("modeles")));
    WriteFile(QStringLiteral("modeles/m.duz"), RichFile());
    const QString link = Path(QStringLiteral("lien.duz"));
    // The link and its target lie in different folders, which shows where the save puts its files.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("modeles/m.duz")), link));
    const QByteArray old = ReadFile(QStringLiteral("modeles/m.duz"));

    LifecycleDocument d;
    ASSERT_TRUE(d.doc.OnOpenDocument(link));
    d.doc.m_nLargeur = 1234;
    ASSERT_TRUE(d.doc.OnSaveDocument(link)) << d.prompt.messages.join(u'\n').toStdString();
    // Replacing the path itself would have turned the link into a regular file and left the target
    // at its old content.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // 1234 is 0x04D2, stored as D2 04.
    EXPECT_EQ(ReadFile(QStringLiteral("modeles/m.duz")).left(4), QByteArray("\xD2\x04\0\0", 4));
    // The backup sits beside the file it copies.
    EXPECT_EQ(ReadFile(QStringLiteral("modeles/m.qz1")), old);
    // Beside the link there is neither a backup nor a temporary file; the subfolder is left out
    // because only files are listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("lien.duz")});
}

TEST_F(LifecycleTest, ALinkToAMissingFileIsAFileThatDoesNotExist)
{
    const QString link = Path(QStringLiteral("lien.duz"));
    // The target was never written, so the link exists but leads nowhere, and the message is the
    // one for a missing file.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("parti.duz")), link));
    LifecycleDocument d;
    FillRichModel(d.doc);
    const QStringList model = Describe(d.doc);
    EXPECT_FALSE(d.doc.OnOpenDocument(link));
    EXPECT_EQ(d.prompt.messages, QStringList{QStringLiteral("Fichier inexistant...")});
    EXPECT_EQ(Describe(d.doc), model);
}

// A FIFO would block the reader until something writes into it, and a device may never
// end: neither is opened, and neither is replaced by a save.
TEST_F(LifecycleTest, OnlyRegularFilesAreOpenedOrReplaced)
{
    const QString fifo = Path(QStringLiteral("fifo.duz"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    LifecycleDocument d;
    FillRichModel(d.doc);
    const QStringList model = Describe(d.doc);
    // The message carries no reason after the name, unlike the one for a damaged model, and the
    // loaded model stays in both cases.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        d.prompt.messages.clear();
        EXPECT_FALSE(d.doc.OnOpenDocument(path));
        EXPECT_EQ(d.prompt.messages, QStringList{QStringLiteral("Impossible de lire le fichier « %1 ».").arg(path)});
        EXPECT_EQ(Describe(d.doc), model);
    }
    d.prompt.messages.clear();
    EXPECT_FALSE(d.doc.OnSaveDocument(fifo));
    EXPECT_EQ(d.prompt.messages, QStringList{QStringLiteral("Impossible d'enregistrer le fichier « %1 » : Ce n'est pas un fichier ordinaire").arg(fifo)});
    // Asks the system for the kind of file after the refused save: it must still be the FIFO and
    // not a regular file put in its place.
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // The System filter is needed for the listing to include a FIFO; the single entry shows that
    // no temporary file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("fifo.duz")});
}

TEST_F(LifecycleTest, SaveAsAsksForANameAndGivesItTheModelExtension)
{
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"Ecole", "Ecole.duz"}, {"Ecole.Duz", "Ecole.duz"}, {"v1.Duz.old", "v1.Duz.old"}, {"Ecole.DUZ", "Ecole.DUZ"}};
    for (const auto& c : cases) {
        LifecycleDocument d;
        d.doc.ResetSettings();
        // The window number after the colon must not reach the proposed file name, which is
        // expected to be Sans titre.duz.
        d.doc.SetTitle(QStringLiteral("Sans titre:1"));
        d.chooser.answer = Path(QString::fromLatin1(c.typed));
        ASSERT_TRUE(d.doc.DoSave(QString(), true)) << c.typed;
        const QString saved = Path(QString::fromLatin1(c.saved));
        EXPECT_TRUE(QFileInfo::exists(saved)) << c.saved;
        EXPECT_EQ(d.chooser.calls, QStringList{QStringLiteral("save|Enregistrer sous|%1/Sans titre.duz|Fichiers Zizarir (*.duz)").arg(dir.path())});
        EXPECT_EQ(d.doc.GetPathName(), saved);
        EXPECT_EQ(d.doc.GetTitle(), QString::fromLatin1(c.saved));
        EXPECT_EQ(d.recent.paths, QStringList{saved});
        // The output tabs take the new title and the model is generated again.
        EXPECT_EQ(d.output.events, QStringList{QStringLiteral("relabel ") + QString::fromLatin1(c.saved)});
        EXPECT_EQ(d.launcher.jobs.size(), 1u);
        // The folder of the chosen file is remembered for the next dialog, with a closing slash.
        EXPECT_EQ(GetOpenDirectory(nullptr), dir.path() + QLatin1Char('/'));
        // The first two cases save under the same name, so without this the second could pass on
        // the file left by the first.
        QFile::remove(saved);
    }

    // Saving a copy keeps the document's name; a cancelled dialog saves nothing.
    LifecycleDocument d;
    d.doc.ResetSettings();
    d.doc.SetPathName(Path(QStringLiteral("orig.duz")));
    d.doc.SetTitle(QStringLiteral("orig.duz"));
    d.chooser.answer = Path(QStringLiteral("copie"));
    // With false as second argument the file is written, but the path name and the recent files
    // stay as they were.
    ASSERT_TRUE(d.doc.DoSave(QString(), false));
    EXPECT_TRUE(d.chooser.calls.first().startsWith(QStringLiteral("save|Enregistrer une copie sous|")));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("copie.duz"))));
    EXPECT_EQ(d.doc.GetPathName(), Path(QStringLiteral("orig.duz")));
    EXPECT_EQ(d.recent.paths, QStringList());
    // An empty answer from the chooser stands for a cancelled dialog.
    d.chooser.answer.clear();
    EXPECT_FALSE(d.doc.DoSave(QString(), true));
}

class PlacedView : public FakeView {
public:
    // In name(name) the outer one is the member and the inner one the parameter.
    explicit PlacedView(const char* name) : name(name) {}
    QByteArray PlacementRecord() const override { return name; }
    QByteArray name;
};

TEST_F(LifecycleTest, ClosingRecordsEveryWindowFromTheActiveOneBackwards)
{
    LifecycleDocument d;
    // The view attached by the constructor would count as a fourth window.
    d.doc.DetachView(&d.view);
    // These views are destroyed before d, whose destructor still walks the attached views, so
    // closing must have emptied that list by then.
    PlacedView a("a"), b("b"), c("c");
    for (ViewContext* v : {static_cast<ViewContext*>(&a), static_cast<ViewContext*>(&b), static_cast<ViewContext*>(&c)})
        d.doc.AttachView(v);
    d.doc.SetActiveView(&b);
    d.doc.SetPathName(QStringLiteral("/m.duz"));
    d.doc.OnCloseDocument();
    // From b the order goes back to a and then wraps round to c, the last one attached. The count
    // follows once the three records are written.
    EXPECT_EQ(d.placements.events, (QStringList{QStringLiteral("placement /m.duz 1 b"), QStringLiteral("placement /m.duz 2 a"),
                                                QStringLiteral("placement /m.duz 3 c"), QStringLiteral("count /m.duz 3")}));
    EXPECT_TRUE(d.doc.Views().isEmpty());
    EXPECT_EQ(d.launcher.stops, 1);
    EXPECT_EQ(d.properties.events, QStringList{QStringLiteral("forget")});
}

TEST_F(LifecycleTest, TheZoomDisplayShowsTheWindowsPercentage)
{
    LifecycleDocument d;
    QSignalSpy spy(&d.doc, &CZizarirDoc::zoomDisplayChanged);
    // The null argument below names no window, so the percentage has to come from this attached
    // view.
    d.view.m_zoomNum = CSize(150, 150);
    d.doc.UpdateZoomDisplay(nullptr);
    ASSERT_EQ(spy.size(), 1);
    // The signal carries the number and the finished text, and both are checked against the same
    // 150.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 150);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Zoom : 150%"));
}

} // namespace
