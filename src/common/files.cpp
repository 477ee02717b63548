/*
 * Gathers the program's file work: path and wildcard helpers, saving through a temporary file, the
 * two remembered folders, the file dialog and a wait that keeps events running. A save writes the
 * complete new content beside the target, then rotates the backups, and only then renames the new
 * file into place, so a failure at any earlier point leaves the old model readable. The remembered
 * folders are shared by the whole process under one lock and are stored with a final slash, which
 * lets the dialog code join and compare them as plain text.
 */
#include "common/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include "common/services/file_chooser.h"
#include "common/services/profile_service.h"
#include "common/text_helpers.h"

namespace {

const QString kOpenSection = QStringLiteral("RavoridadiDuverov");
const QString kOpenEntry = QStringLiteral("OuvrirFichier");

// The program's two remembered folders. Written on the user-interface thread; the lock
// only keeps a stray reader from another thread safe.
QMutex folderLock;
// Empty means not set yet; the getters then fall back to another source.
QString startDirectory;
QString openDirectory;

QString WithSlash(const QString& folder)
{
    // An empty folder stays empty, since adding a slash would turn it into the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool HasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// The patterns of a filter entry as the chooser matches them: "*.*" means every file.
QStringList ChooserPatterns(const QString& patterns)
{
    QStringList result;
    for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        // As a glob, "*.*" would require a point and miss names without an extension. "*.duz; *.*"
        // gives "*.duz" and "*".
        result.append(p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    return result;
}

// Pairs (description, patterns) of a filter text "description|pattern|...".
QList<std::pair<QString, QStringList>> FilterPairs(const QString& filter)
{
    QList<std::pair<QString, QStringList>> pairs;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // "Modèles (*.duz)|*.duz||" splits into four parts: one real pair, then an empty pair that
    // ends the loop. A last part without a partner is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QStringList patterns = ChooserPatterns(parts.at(i + 1));
        if (description.isEmpty() && patterns.isEmpty())
            break; // the closing "||"
        pairs.append({description, patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns});
    }
    return pairs;
}

// The result counts from 1, and is also 1 when no entry matches. The first matching entry wins, so
// a catch-all entry placed early hides those after it.
int MatchingFilter(const QString& filter, const QString& fileName)
{
    const auto pairs = FilterPairs(filter);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        for (const QString& pattern : pairs.at(i).second) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
            if (re.match(fileName).hasMatch())
                return int(i) + 1;
        }
    }
    return 1;
}

} // namespace

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Wildcards are looked for in the file name only, not in the folder. A link counts even when
    // its target is missing.
    if (!HasWildcard(info.fileName()))
        return info.exists() || info.isSymLink();
    const QDir dir = info.dir();
    return !dir.entryList({info.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

qint64 GetFilesSize(const QString& pattern)
{
    const QFileInfo info(pattern);
    const QFileInfoList entries = info.dir().entryInfoList(
        {info.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    qint64 total = 0;
    // Matching folders are skipped and not descended into; no match gives 0.
    for (const QFileInfo& entry : entries)
        if (entry.isFile())
            total += entry.size();
    return total;
}

void SplitPath(const QString& path, QString* drive, QString* folder, QString* name, QString* extension)
{
    // "/a/b.c.duz" gives folder "/a/", name "b.c" and extension ".duz". The point is searched
    // after the last slash, so "/a.b/model" has no extension. Folder, name and extension joined
    // together always give the path back. Null outputs are skipped, and the drive is always empty.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString file = path.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (drive)
        drive->clear();
    if (folder)
        *folder = path.left(slash + 1);
    if (name)
        *name = dot < 0 ? file : file.left(dot);
    if (extension)
        *extension = dot < 0 ? QString() : file.mid(dot);
}

void RotateBackups(const QString& path, int count, const RetryQuestion& ask)
{
    BackupRotation rotation;
    rotation.Run(path, count, ask);
    // Steps done before the user abandoned the rotation are kept, and the hidden copy is removed.
    rotation.Commit();
}

QString SystemErrorText(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("Espace disque insuffisant");
    case EDQUOT: return QStringLiteral("Quota d'espace disque dépassé");
    case EFBIG: return QStringLiteral("Fichier trop volumineux");
    case EACCES:
    case EPERM: return QStringLiteral("Permission refusée");
    case EROFS: return QStringLiteral("Système de fichiers en lecture seule");
    case ENOENT: return QStringLiteral("Fichier ou dossier inexistant");
    case ENOTDIR: return QStringLiteral("Un élément du chemin n'est pas un dossier");
    case EISDIR: return QStringLiteral("C'est un dossier");
    case ENAMETOOLONG: return QStringLiteral("Nom de fichier trop long");
    case EEXIST: return QStringLiteral("Le fichier existe déjà");
    case EBUSY: return QStringLiteral("Fichier ou périphérique occupé");
    case EXDEV: return QStringLiteral("Déplacement entre deux systèmes de fichiers impossible");
    case ELOOP: return QStringLiteral("Trop de liens symboliques");
    case EMFILE:
    case ENFILE: return QStringLiteral("Trop de fichiers ouverts");
    case ENOMEM: return QStringLiteral("Mémoire insuffisante");
    case EIO: return QStringLiteral("Erreur d'entrée-sortie");
    default: return QStringLiteral("Erreur système %1").arg(error);
    }
}

bool WriteAll(QIODevice& device, const QByteArray& bytes, QString& reason)
{
    auto* file = qobject_cast<QFileDevice*>(&device);
    // A device without a descriptor, such as a memory buffer, is written through Qt. For a real
    // file Qt's own buffer must be emptied before the direct writes below, otherwise earlier bytes
    // would land after these.
    const int fd = file ? file->handle() : -1;
    if (fd < 0) {
        if (device.write(bytes) == bytes.size())
            return true;
        reason = device.errorString();
        return false;
    }
    // Qt reports a partial write as a success without a reason: the descriptor says why.
    if (!file->flush()) {
        reason = file->errorString();
        return false;
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // The system may accept fewer bytes than offered, so the loop advances by what was really
        // written. One call is limited to 1 GiB: 2.5 GiB takes at least three. An interrupted call
        // is simply repeated.
        const ssize_t written = ::write(fd, data, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that accepts nothing sets no errno, so it is reported as a full disk instead
            // of looping forever.
            reason = SystemErrorText(written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&, QString&)>& write,
                        int backupCount, const RetryQuestion& ask, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Through a symbolic link the file saved is the link's target: renaming over the
    // link would replace it and leave the target as it was.
    QFileInfo target(path);
    if (target.isSymLink()) {
        // canonicalFilePath() is empty when the link's target does not exist; the path named by
        // the link is then used, and the save creates that file.
        const QString resolved = target.canonicalFilePath();
        target = QFileInfo(resolved.isEmpty() ? target.symLinkTarget() : resolved);
    }
    const QString finalPath = target.absoluteFilePath();
    struct stat status;
    // A failing stat is not an error here, as a new file does not exist yet. Folders and special
    // files such as pipes are refused, because the rename must replace only a regular file.
    if (::stat(QFile::encodeName(finalPath).constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return fail(SystemErrorText(EISDIR));
        if (!S_ISREG(status.st_mode))
            return fail(QStringLiteral("Ce n'est pas un fichier ordinaire"));
    }

    // The new file is written beside the target so that the final rename stays within one
    // file system.
    const QDir dir = target.absoluteDir();
    QFile temp;
    bool opened = false;
    // NewOnly makes the open fail when the name is already taken, and another random name is then
    // tried. Any other failure, for example a folder without write permission, leaves no file of
    // that name and ends the save at once.
    for (int attempt = 0; attempt < 100 && !opened; ++attempt) {
        temp.setFileName(dir.filePath(QStringLiteral(".%1.%2.tmp")
                                          .arg(target.fileName())
                                          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        // Cleared so that an older error is not reported, and copied right after the open because
        // the existence check may change it.
        errno = 0;
        opened = temp.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        const int error = errno;
        if (!opened && !QFileInfo::exists(temp.fileName()))
            return fail(error ? SystemErrorText(error) : temp.errorString());
    }
    if (!opened)
        return fail(temp.errorString());

    QString why;
    bool ok = write(temp, why);
    if (ok && !temp.flush()) {
        ok = false;
        why = temp.errorString();
    }
    // flush() only hands the bytes to the system. They must reach the disk before the rename, or a
    // power failure could leave the final name on an incomplete file.
    if (ok && ::fsync(temp.handle()) != 0) {
        ok = false;
        why = SystemErrorText(errno);
    }
    temp.close();
    // Closing can itself fail, and the error is visible only afterwards.
    if (ok && temp.error() != QFileDevice::NoError) {
        ok = false;
        why = temp.errorString();
    }
    if (!ok) {
        temp.remove();
        // A writer that fails without giving a reason is reported as an input-output error.
        return fail(why.isEmpty() ? SystemErrorText(EIO) : why);
    }
    // The rename brings the temporary file's own permissions with it, so those of the replaced
    // file are copied first. The owner's write permission is always added.
    if (target.exists())
        QFile::setPermissions(temp.fileName(), QFile::permissions(finalPath) | QFileDevice::WriteOwner);

    // The rotation starts only once the new content is complete, so a failed write leaves the
    // backups alone. Backup 1 may be a hard link to the old model; the rename gives the final name
    // to the new file and the link keeps the old content. Abandoning the rotation does not stop
    // the save.
    BackupRotation rotation;
    rotation.Run(finalPath, backupCount, ask);
    if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        const QString renameError = SystemErrorText(errno);
        // The model was not replaced, so the backups return to their former numbers.
        rotation.Undo();
        QFile::remove(temp.fileName());
        return fail(renameError);
    }
    rotation.Commit();
    return true;
}

QString GetStartDirectory()
{
    {
        QMutexLocker lock(&folderLock);
        if (!startDirectory.isEmpty())
            return startDirectory;
    }
    // Not stored, so the answer follows the current folder until InitStartDirectory is called.
    return WithSlash(QDir::currentPath());
}

void InitStartDirectory(const QString& folder)
{
    // Made absolute now, so that a later change of the current folder does not alter it.
    const QString start = WithSlash(folder.isEmpty() ? QDir::currentPath() : QDir(folder).absolutePath());
    QMutexLocker lock(&folderLock);
    startDirectory = start;
}

QString GetOpenDirectory(const ProfileService* profile)
{
    {
        QMutexLocker lock(&folderLock);
        if (!openDirectory.isEmpty())
            return openDirectory;
    }
    // The lock is released before this point: GetStartDirectory takes the same non-recursive lock,
    // and calling it while holding the lock would block forever. The profile is read only while no
    // folder is remembered.
    QString folder = profile ? profile->ReadString(kOpenSection, kOpenEntry) : QString();
    if (TrimSpaces(folder).isEmpty())
        folder = GetStartDirectory();
    folder = WithSlash(folder);
    QMutexLocker lock(&folderLock);
    openDirectory = folder;
    return openDirectory;
}

void SetOpenDirectory(const QString& folder, ProfileService* profile)
{
    // Without a profile the folder is remembered in memory only. An empty folder leaves it unset,
    // so the next GetOpenDirectory looks it up again.
    const QString remembered = WithSlash(folder);
    {
        QMutexLocker lock(&folderLock);
        openDirectory = remembered;
    }
    if (profile)
        profile->WriteString(kOpenSection, kOpenEntry, remembered);
}

void ForgetOpenDirectory()
{
    // The profile entry is kept, so the next GetOpenDirectory can read it again.
    QMutexLocker lock(&folderLock);
    openDirectory.clear();
}

void SetCurrentDir(const QString& folder)
{
    QString dir = folder;
    // The root "/" keeps its slash, as an empty path would name no folder.
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    QDir::setCurrent(dir);
}

QString ToChooserFilter(const QString& filter)
{
    static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList entries;
    for (const auto& [description, patterns] : FilterPairs(filter)) {
        QString label = description;
        // The description often already ends with its patterns in parentheses; they are removed so
        // that they do not appear twice. "Modèles (*.duz)|*.duz;*.bak" becomes "Modèles (*.duz
        // *.bak)".
        label.remove(trailingGroup);
        if (label.isEmpty())
            label = QStringLiteral("Fichier");
        entries.append(QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' '))));
    }
    if (entries.isEmpty())
        entries.append(QStringLiteral("Fichier (*)"));
    return entries.join(QStringLiteral(";;"));
}

bool PromptFileName(FileChooser* chooser, FilePromptMode mode, QString& path, const QString& title,
                    const QString& filter, const QString& defaultExtension, const QString& folder,
                    int* filterIndex)
{
    QString name = TrimSpaces(path);
    const QString dir = folder.isEmpty() ? GetStartDirectory() : WithSlash(folder);
    QString part, file, extension;
    SplitPath(name, nullptr, &part, &file, &extension);
    if (part.isEmpty())
        name = dir + name;
    if (file.isEmpty() && extension.isEmpty())
        name += defaultExtension.isEmpty() ? QStringLiteral("*.*") : QStringLiteral("*.") + defaultExtension;
    // Split again because the name may have gained a folder or a pattern above.
    QString proposedExtension;
    SplitPath(name, nullptr, &part, &file, &proposedExtension);

    QString chosen;
    if (chooser) {
        const QString chooserFilter = ToChooserFilter(filter);
        if (mode == FilePromptMode::Open) {
            chosen = chooser->ChooseFileToOpen(title, part, chooserFilter);
        } else {
            // A pattern is no usable file name, so only the folder is proposed to the chooser.
            const QString suggested = HasWildcard(file + proposedExtension) ? part : name;
            chosen = chooser->ChooseFileToSave(title, suggested, chooserFilter);
        }
    }
    // A null chooser behaves like a cancelled dialog: the path loses its trailing spaces and is
    // otherwise unchanged.
    if (chosen.isEmpty()) {
        path = TrimRightSpaces(path);
        return false;
    }

    QString chosenFolder, chosenName, chosenExtension;
    SplitPath(chosen, nullptr, &chosenFolder, &chosenName, &chosenExtension);
    // The index is worked out from the chosen name, not from the entry selected in the dialog.
    if (filterIndex)
        *filterIndex = MatchingFilter(filter, chosenName + chosenExtension);
    path = chosen;
    // A file of the caller's own folder comes back by its bare name. Folders differing in
    // case are different folders here.
    if (!folder.isEmpty() && WithSlash(chosenFolder) == dir)
        path = chosenName + chosenExtension;
    // The default extension comes first, then that of the proposed name unless it is a pattern.
    // Choosing "/m/Ecole" with folder "/m" and default "duz" gives "Ecole.duz".
    if (chosenExtension.isEmpty()) {
        if (!defaultExtension.isEmpty())
            path += QLatin1Char('.') + defaultExtension;
        else if (!proposedExtension.isEmpty() && !HasWildcard(proposedExtension))
            path += proposedExtension;
    }
    return true;
}

unsigned WaitPumpingMessages(unsigned milliseconds)
{
    if (milliseconds == 0)
        return 0;
    QElapsedTimer elapsed;
    elapsed.start();
    QCoreApplication* app = QCoreApplication::instance();
    // A timer needs an event dispatcher in this thread; without one, or while the application
    // shuts down, the thread simply sleeps. In the loop other events are handled, so the caller's
    // data may have changed when the wait returns.
    if (app && QThread::currentThread()->eventDispatcher() && !QCoreApplication::closingDown()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Quitting the program ends the wait early, so the time returned can be shorter than the
        // time asked for.
        QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        // The timer takes an int, so longer waits are cut to INT_MAX milliseconds.
        timer.start(int(std::min<unsigned>(milliseconds, unsigned(INT_MAX))));
        loop.exec();
    } else {
        QThread::msleep(milliseconds);
    }
    return unsigned(elapsed.elapsed());
}
