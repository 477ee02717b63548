/*
 * Checks the file helpers against a real temporary folder: existence and size lookups, path
 * splitting, backup rotation, the atomic save, and the open-folder and file-prompt logic. Most
 * rotation and save tests fill the folder with Put, run one helper and compare Listing, so a lost
 * copy, a wrong shift or a leftover temporary file fails the same comparison. User answers are
 * simulated, with lambdas for the rotation's questions and RecordingChooser for the file dialog.
 * The start and open folders are held outside the fixture, so tests that depend on them must set
 * or forget them first.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/files.h"
#include "common/services/file_chooser.h"
#include "support/fake_profile.h"

namespace {

// A folder with helpers to write and read small files.
class FilesTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Creates the file or replaces its content, since opening with WriteOnly alone truncates. The
    // file is closed when the function returns, so the helper called next sees all the bytes. A
    // failed ASSERT_TRUE leaves only this function, not the calling test.
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Get(const QString& name) const
    {
        QFile file(Path(name));
        // An absent or unreadable file gives a marker rather than empty bytes, so it can't be
        // mistaken for an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }

    // Every entry of the folder with its content, hidden ones included.
    QStringList Listing() const
    {
        QStringList entries;
        // Sorted by name, so expected lists must be written in that order. Hidden entries count
        // because a temporary file left by a save may start with a point.
        for (const QFileInfo& info : QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            entries.append(info.fileName() + QLatin1Char('=') + (info.isDir() ? QStringLiteral("<dir>") : QString::fromLatin1(Get(info.fileName()))));
        return entries;
    }

    // Googletest builds a new fixture for each test, so each starts with an empty folder, which is
    // removed with its content at the end.
    QTemporaryDir dir;
};

TEST_F(FilesTest, ExistenceSizesAndPathParts)
{
    Put(QStringLiteral("a.duz"), "12345");
    Put(QStringLiteral("b.duz"), "123");
    // A folder whose name fits the *.duz pattern: the size total below must remain 5 + 3 = 8.
    QDir(dir.path()).mkdir(QStringLiteral("sub.duz"));

    EXPECT_TRUE(FileExists(Path(QStringLiteral("a.duz"))));
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_TRUE(FileExists(Path(QStringLiteral("*.duz"))));
    EXPECT_FALSE(FileExists(Path(QStringLiteral("*.sql"))));
    EXPECT_FALSE(FileExists(Path(QStringLiteral("c.duz"))));
    EXPECT_FALSE(FileExists(QString()));

    EXPECT_EQ(GetFilesSize(Path(QStringLiteral("*.duz"))), 8); // the folder counts 0
    EXPECT_EQ(GetFilesSize(Path(QStringLiteral("*.sql"))), 0);
    {
        // Sizes beyond 32 bits add up (a sparse file takes no room).
        QFile big(Path(QStringLiteral("big.bin")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Some file systems refuse a file of 4 GiB, and the check is then left out. A total held
        // in 32 bits would wrap to 0 here.
        if (big.resize(qint64(1) << 32)) {
            EXPECT_EQ(GetFilesSize(Path(QStringLiteral("*.bin"))), qint64(1) << 32);
        }
    }

    // The drive starts as "?" to prove that SplitPath overwrites it with an empty string, rather
    // than leaving it alone when the path has no drive.
    QString drive = QStringLiteral("?"), folder, name, extension;
    SplitPath(QStringLiteral("/modeles/v1.2/ecole.duz"), &drive, &folder, &name, &extension);
    EXPECT_EQ(drive, QString());
    EXPECT_EQ(folder, QStringLiteral("/modeles/v1.2/"));
    EXPECT_EQ(name, QStringLiteral("ecole"));
    EXPECT_EQ(extension, QStringLiteral(".duz"));
    // A null pointer skips a part the caller doesn't want. The other three still hold the values
    // of the previous call, so the empty folder and extension show that they are reset.
    SplitPath(QStringLiteral("ecole"), nullptr, &folder, &name, &extension);
    EXPECT_EQ(folder + QLatin1Char('|') + name + QLatin1Char('|') + extension, QStringLiteral("|ecole|"));
}

TEST_F(FilesTest, BackupRotationShiftsUpToTheCountAndLeavesHigherCopies)
{
    Put(QStringLiteral("m.duz"), "model");
    Put(QStringLiteral("m.qz1"), "one");
    Put(QStringLiteral("m.qz2"), "two");
    Put(QStringLiteral("m.qz3"), "three");
    // With a count of 2, "two" drops out, "one" moves from .qz1 to .qz2 and the model is copied to
    // .qz1. The .qz3 copy is above the count, so it is neither moved nor deleted.
    RotateBackups(Path(QStringLiteral("m.duz")), 2, {});
    // The model file stays in place until the save replaces it.
    EXPECT_EQ(Listing(), (QStringList{QStringLiteral("m.duz=model"), QStringLiteral("m.qz1=model"),
                                      QStringLiteral("m.qz2=one"), QStringLiteral("m.qz3=three")}));
}

TEST_F(FilesTest, BackupRotationCounts)
{
    const struct {
        int count;
        // A negative count acts as 0, and a count of 12 is capped at 9 copies.
        int backups;
    } cases[] = {{0, 0}, {-2, 0}, {1, 1}, {12, 9}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString model = folder.filePath(QStringLiteral("m.duz"));
        // Twelve saves exceed the cap of nine, so the rotation also has to drop old copies.
        // Without the cap, the last case would end with twelve files matching m.qz*.
        for (int save = 0; save < 12; ++save) {
            QFile file(model);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray::number(save));
            // Closing flushes the digits to disk before the rotation copies the file.
            file.close();
            RotateBackups(model, c.count, {});
        }
        const QStringList backups = QDir(folder.path()).entryList({QStringLiteral("m.qz*")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(backups.size(), c.backups) << c.count;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), c.backups + 1) << "nothing else left";
        if (c.backups > 0) {
            QFile newest(folder.filePath(QStringLiteral("m.qz1")));
            ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
            // The rotation runs after each write, so the newest copy holds the last number
            // written, 11.
            EXPECT_EQ(newest.readAll(), QByteArray("11"));
        }
    }
}

TEST_F(FilesTest, BackupRotationOfAFirstSaveOrOfANameWithoutPoint)
{
    Put(QStringLiteral("m.qz1"), "one");
    // There is no m.duz yet: the existing copy still shifts to .qz2, and no new .qz1 appears.
    RotateBackups(Path(QStringLiteral("m.duz")), 3, {});
    EXPECT_EQ(Listing(), (QStringList{QStringLiteral("m.qz2=one")}));

    // The point of a folder name is not the file's extension.
    QDir(dir.path()).mkdir(QStringLiteral("v1.0"));
    Put(QStringLiteral("v1.0/modele"), "x");
    // Cutting at the last point of the whole path would turn v1.0/modele into a backup named
    // v1.qz1 beside the folder. The list below would show it.
    RotateBackups(Path(QStringLiteral("v1.0/modele")), 3, {});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("m.qz2"), QStringLiteral("v1.0")}));
}

TEST_F(FilesTest, ABackupThatCannotMoveAsksAndNoAbandonsTheRest)
{
    Put(QStringLiteral("m.duz"), "model");
    Put(QStringLiteral("m.qz1"), "one");
    // A folder where the oldest copy goes cannot be removed by the rotation.
    QDir(dir.path()).mkdir(QStringLiteral("m.qz2"));
    QStringList questions;
    // Answering false stops the rotation at the oldest copy, before anything has shifted: .qz1
    // keeps "one" and the model is not copied.
    RotateBackups(Path(QStringLiteral("m.duz")), 2, [&questions](const QString& q) {
        questions.append(q);
        return false;
    });
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(), QStringLiteral("Impossible de supprimer le fichier %1\n Veuillez le supprimer avant de recommencer\n Recommencer ?")
                                     .arg(Path(QStringLiteral("m.qz2"))));
    EXPECT_EQ(Listing(), (QStringList{QStringLiteral("m.duz=model"), QStringLiteral("m.qz1=one"), QStringLiteral("m.qz2=<dir>")}));

    // A folder in the middle: the rename question; "Yes" tries again after the user
    // cleared the way.
    QDir(dir.path()).rmdir(QStringLiteral("m.qz2"));
    QDir(dir.path()).mkdir(QStringLiteral("m.qz1.tmp"));
    // The file has to give up the name m.qz1 before the folder can take it. Its content waits
    // under the name "one" until the callback puts it back.
    QFile::rename(Path(QStringLiteral("m.qz1")), Path(QStringLiteral("one")));
    QDir(dir.path()).rename(QStringLiteral("m.qz1.tmp"), QStringLiteral("m.qz1"));
    questions.clear();
    // The callback plays a user who clears the way, then answers Yes. The retry finds a plain file
    // at m.qz1 and succeeds, hence a single question.
    RotateBackups(Path(QStringLiteral("m.duz")), 2, [&](const QString& q) {
        questions.append(q);
        QDir(dir.path()).rmdir(QStringLiteral("m.qz1"));
        QFile::rename(Path(QStringLiteral("one")), Path(QStringLiteral("m.qz1")));
        return true;
    });
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(),
              QStringLiteral("Impossible de renommer le fichier %1 en %2\n Veuillez supprimer %2 avant de recommencer ou vous assurer que personne n'utilise %1 \n Recommencer ?")
                  .arg(Path(QStringLiteral("m.qz1")), Path(QStringLiteral("m.qz2"))));
    EXPECT_EQ(Listing(), (QStringList{QStringLiteral("m.duz=model"), QStringLiteral("m.qz1=model"), QStringLiteral("m.qz2=one")}));
}

// ---- Atomic save ------------------------------------------------------------------------

std::function<bool(QIODevice&, QString&)> Writer(const QByteArray& bytes)
{
    // The bytes are captured by value, so the returned function stays valid after the argument is
    // gone. A short write counts as a failure, with no reason given.
    return [bytes](QIODevice& device, QString&) { return device.write(bytes) == bytes.size(); };
}

TEST_F(FilesTest, AtomicSaveReplacesTheFileAndRotatesItsBackups)
{
    Put(QStringLiteral("m.duz"), "old");
    Put(QStringLiteral("m.qz1"), "older");
    QString reason;
    // The previous content becomes .qz1 and the older copy moves to .qz2. Listing exactly three
    // entries also proves that no temporary file remains.
    ASSERT_TRUE(SaveFileAtomically(Path(QStringLiteral("m.duz")), Writer("new"), 3, {}, &reason)) << reason.toStdString();
    EXPECT_EQ(Listing(), (QStringList{QStringLiteral("m.duz=new"), QStringLiteral("m.qz1=old"), QStringLiteral("m.qz2=older")}));

    ASSERT_TRUE(SaveFileAtomically(Path(QStringLiteral("n.duz")), Writer("first"), 3, {}, &reason));
    EXPECT_EQ(Get(QStringLiteral("n.duz")), QByteArray("first"));
}

TEST_F(FilesTest, AFailedSaveLeavesTheFileAndItsBackupsAsTheyWere)
{
    Put(QStringLiteral("m.duz"), "old");
    Put(QStringLiteral("m.qz1"), "older");
    Put(QStringLiteral("m.qz2"), "oldest");
    const QStringList before = Listing();

    QString reason;
    // Writes part of the data before failing, so a save that wrote straight into the target would
    // leave "half" in it. The text put in why must reach the caller's reason.
    const auto failing = [](QIODevice& device, QString& why) {
        device.write("half");
        why = QStringLiteral("disque plein");
        return false;
    };
    EXPECT_FALSE(SaveFileAtomically(Path(QStringLiteral("m.duz")), failing, 2, {}, &reason));
    EXPECT_EQ(reason, QStringLiteral("disque plein"));
    // Both backup places were full, so rotating before the write had succeeded would already have
    // lost "oldest".
    EXPECT_EQ(Listing(), before);

    // A target below a regular file, and a folder as the target.
    EXPECT_FALSE(SaveFileAtomically(Path(QStringLiteral("m.duz/x.duz")), Writer("new"), 2, {}, &reason));
    EXPECT_FALSE(reason.isEmpty());
    QDir(dir.path()).mkdir(QStringLiteral("f.duz"));
    // Cleared so that the next check can only pass on a message from the call below.
    reason.clear();
    EXPECT_FALSE(SaveFileAtomically(Path(QStringLiteral("f.duz")), Writer("new"), 2, {}, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The folder goes first because f.duz sorts before m.duz.
    EXPECT_EQ(Listing(), QStringList{QStringLiteral("f.duz=<dir>")} + before);
}

TEST_F(FilesTest, AShortWriteGivesTheSystemsReasonInFrench)
{
    // /dev/full refuses every byte as a full disk does.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full";
    QString reason;
    EXPECT_FALSE(WriteAll(full, QByteArray(100000, 'x'), reason));
    EXPECT_EQ(reason, QStringLiteral("Espace disque insuffisant"));

    // A target below a regular file: the reason is the system's, in French.
    Put(QStringLiteral("m.duz"), "old");
    EXPECT_FALSE(SaveFileAtomically(Path(QStringLiteral("m.duz/x.duz")), Writer("new"), 2, {}, &reason));
    EXPECT_EQ(reason, QStringLiteral("Un élément du chemin n'est pas un dossier"));

    // Other devices say why they stopped.
    QBuffer closed;
    // The buffer was never opened, so it refuses the write without any disk or file being
    // involved.
    EXPECT_FALSE(WriteAll(closed, QByteArray("x"), reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(FilesTest, SavingOverAReadOnlyFileLeavesItWritableByItsOwner)
{
    Put(QStringLiteral("m.duz"), "old");
    QFile::setPermissions(Path(QStringLiteral("m.duz")), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QString reason;
    ASSERT_TRUE(SaveFileAtomically(Path(QStringLiteral("m.duz")), Writer("new"), 1, {}, &reason));
    EXPECT_EQ(Get(QStringLiteral("m.duz")), QByteArray("new"));
    // The mask keeps only the owner and group bits, since others also appear in the result. Owner
    // writing is added, group reading is kept and group writing is not granted.
    EXPECT_EQ(QFile::permissions(Path(QStringLiteral("m.duz"))) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

// ---- Folders and the file prompt --------------------------------------------------------

class RecordingChooser : public FileChooser {
public:
    QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) override
    {
        // Each call is stored as one line with its arguments between bars, so a single comparison
        // checks the form used, the title, the folder and the filter. An empty answer stands for a
        // cancelled dialog.
        calls.append(QStringLiteral("open|%1|%2|%3").arg(title, folder, filter));
        return answer;
    }
    QString ChooseFileToSave(const QString& title, const QString& suggested, const QString& filter) override
    {
        calls.append(QStringLiteral("save|%1|%2|%3").arg(title, suggested, filter));
        return answer;
    }
    QStringList calls;
    QString answer;
};

TEST_F(FilesTest, OpenFolderComesFromTheProfileOrTheStartFolder)
{
    InitStartDirectory(dir.path());
    FakeProfile profile;
    // Drops any folder remembered earlier in the process, which would otherwise answer in place of
    // the profile.
    ForgetOpenDirectory();
    EXPECT_EQ(GetOpenDirectory(&profile), dir.path() + QLatin1Char('/'));
    EXPECT_EQ(GetStartDirectory(), dir.path() + QLatin1Char('/'));

    ForgetOpenDirectory();
    profile.values.insert(QStringLiteral("RavoridadiDuverov/OuvrirFichier"), QStringLiteral("/travail"));
    EXPECT_EQ(GetOpenDirectory(&profile), QStringLiteral("/travail/"));

    // The folder is written to the profile with its closing slash and also remembered, which is
    // why the next lookup works with a null profile.
    SetOpenDirectory(QStringLiteral("/autre"), &profile);
    EXPECT_EQ(profile.values.value(QStringLiteral("RavoridadiDuverov/OuvrirFichier")), QStringLiteral("/autre/"));
    EXPECT_EQ(GetOpenDirectory(nullptr), QStringLiteral("/autre/"));
    // Leaves no remembered folder behind for later tests.
    ForgetOpenDirectory();
}

TEST_F(FilesTest, PromptCompletesTheProposedNameAndTheChosenOne)
{
    InitStartDirectory(dir.path());
    const QString start = dir.path() + QLatin1Char('/');
    RecordingChooser chooser;

    QString path;
    chooser.answer = QStringLiteral("/modeles/Ecole");
    int filterIndex = 0;
    ASSERT_TRUE(PromptFileName(&chooser, FilePromptMode::Save, path, QStringLiteral("Titre"),
                               QStringLiteral("Zizarir (*.duz)|*.duz|Tous (*.*)|*.*||"), QStringLiteral("duz"),
                               QString(), &filterIndex));
    // The bar-separated pairs become the chooser's form: entries joined by ;; and *.* turned into
    // *. With no proposed name, the suggestion is the start folder.
    EXPECT_EQ(chooser.calls, QStringList{QStringLiteral("save|Titre|%1|Zizarir (*.duz);;Tous (*)").arg(start)});
    EXPECT_EQ(path, QStringLiteral("/modeles/Ecole.duz"));
    EXPECT_EQ(filterIndex, 2);

    // Reading callers get the open form, in the folder of the proposed name.
    chooser.calls.clear();
    // The proposed name is a pattern, and only its folder reaches the chooser. No default
    // extension is passed, yet the answer gains .txt, which both this name and the first filter
    // pattern carry.
    path = QStringLiteral("/scripts/*.txt");
    chooser.answer = QStringLiteral("/scripts/script");
    ASSERT_TRUE(PromptFileName(&chooser, FilePromptMode::Open, path, QStringLiteral("Import"),
                               QStringLiteral("Texte|*.txt;*.sql||"), QString(), QString(), &filterIndex));
    EXPECT_EQ(chooser.calls, QStringList{QStringLiteral("open|Import|/scripts/|Texte (*.txt *.sql)")});
    EXPECT_EQ(path, QStringLiteral("/scripts/script.txt"));
    EXPECT_EQ(filterIndex, 1);

    // A file of the caller's folder comes back by its bare name; cancelling keeps the path.
    path = QStringLiteral("x");
    chooser.answer = QStringLiteral("/images/photo.png");
    ASSERT_TRUE(PromptFileName(&chooser, FilePromptMode::Open, path, QString(), QString(), QString(), QStringLiteral("/images")));
    EXPECT_EQ(path, QStringLiteral("photo.png"));
    chooser.answer.clear();
    path = QStringLiteral("  nom  ");
    EXPECT_FALSE(PromptFileName(&chooser, FilePromptMode::Save, path, QString(), QString(), QString(), QString()));
    // Trailing blanks are trimmed even though the prompt was cancelled, while leading ones stay.
    EXPECT_EQ(path, QStringLiteral("  nom"));
    // Without a chooser the prompt reports failure, as for a cancelled one.
    EXPECT_FALSE(PromptFileName(nullptr, FilePromptMode::Open, path, QString(), QString(), QString(), QString()));
}

TEST(WaitTest, ZeroMillisecondsReturnsAtOnce)
{
    EXPECT_EQ(WaitPumpingMessages(0), 0u);
    // Only a lower bound is checked, since a wait may run longer than asked on a busy machine.
    EXPECT_GE(WaitPumpingMessages(20), 20u);
}

} // namespace
