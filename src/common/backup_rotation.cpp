/*
 * Shifts the numbered backups up by one and gives the current model file the name of backup 1,
 * without ever moving the model itself. Run works from the highest number down and records each
 * completed step in m_done. That record is what Undo replays backwards and what Commit uses to
 * find the one file to delete. A caller therefore calls Run, replaces the model, then calls
 * exactly one of Commit or Undo.
 */
#include "common/backup_rotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

bool Exists(const QString& path)
{
    // exists() follows links, so a link whose target is gone would look absent although its name
    // is taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Only files move: a folder standing where a backup goes is left to the user.
bool IsMovable(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.isFile();
}

// A second name for the model file: a hard link when the file system has them, else a copy.
bool LinkOrCopy(const QString& from, const QString& to)
{
    if (Exists(to))
        return false;
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}

QString DeleteQuestion(const QString& file)
{
    return QStringLiteral("Impossible de supprimer le fichier %1\n Veuillez le supprimer avant de recommencer\n Recommencer ?")
        .arg(QDir::toNativeSeparators(file));
}

QString RenameQuestion(const QString& file, const QString& next)
{
    return QStringLiteral("Impossible de renommer le fichier %1 en %2\n Veuillez supprimer %2 avant de recommencer ou vous assurer que personne n'utilise %1 \n Recommencer ?")
        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(next));
}

} // namespace

QString BackupRotation::BackupPath(const QString& path, int n)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A point inside a folder name does not count: "/a.b/model" gives an empty result, which makes
    // Run do nothing.
    if (dot < 0 || dot < slash)
        return {};
    return path.left(dot + 1) + QStringLiteral("qz") + QString::number(n);
}

bool BackupRotation::SetAside(const QString& file, QString& hiddenName)
{
    if (!IsMovable(file))
        return false;
    const QFileInfo info(file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        hiddenName = info.dir().filePath(QStringLiteral(".%1.%2.old").arg(info.fileName()).arg(attempt));
        if (Exists(hiddenName))
            continue;
        // Only the first free name is tried; if this rename fails, the caller puts the question
        // instead.
        return QFile::rename(file, hiddenName);
    }
    return false;
}

void BackupRotation::Run(const QString& path, int count, const RetryQuestion& ask)
{
    if (count <= 0 || BackupPath(path, 1).isEmpty())
        return;
    const int last = std::min(count, 9);
    const auto askAgain = [&ask](const QString& question) { return ask && ask(question); };

    // With count 3: qz3 is hidden, qz2 becomes qz3, qz1 becomes qz2, then the model is linked as
    // qz1. The descending order matters because QFile::rename refuses to overwrite an existing
    // file. A missing number is simply skipped.
    for (int n = last; n >= 0; --n) {
        const QString current = n == 0 ? path : BackupPath(path, n);
        if (n == last) {
            while (Exists(current)) {
                QString hidden;
                if (SetAside(current, hidden)) {
                    m_done.append({Step::Hidden, current, hidden});
                    break;
                }
                if (!askAgain(DeleteQuestion(current)))
                    return;
            }
            continue;
        }
        const QString next = BackupPath(path, n + 1);
        while (Exists(current)) {
            if (n == 0) {
                if (IsMovable(current) && LinkOrCopy(current, next)) {
                    m_done.append({Step::Linked, current, next});
                    break;
                }
            } else if (IsMovable(current) && QFile::rename(current, next)) {
                m_done.append({Step::Moved, current, next});
                break;
            }
            if (!askAgain(RenameQuestion(current, next)))
                return;
        }
    }
}

void BackupRotation::Undo()
{
    // The last step is undone first, so each name is free again before an older copy returns to
    // it.
    for (qsizetype i = m_done.size() - 1; i >= 0; --i) {
        const Done& d = m_done.at(i);
        if (d.step == Step::Linked)
            QFile::remove(d.to);
        else
            QFile::rename(d.to, d.from);
    }
    m_done.clear();
}

void BackupRotation::Commit()
{
    for (const Done& d : m_done)
        if (d.step == Step::Hidden)
            QFile::remove(d.to);
    m_done.clear();
}
