/*
 * Keeps distinct file paths in memory, loaded from QSettings at construction, and on each change
 * edits the list, stores it and only then signals, so that listeners find it already stored.
 */
#include "app/recent_file_list.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int i)
{
    return kSection + QStringLiteral("/File%1").arg(i);
}

// Two names of one file are one entry.
QString Normalised(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

RecentFileList::RecentFileList(QObject* parent)
    : QObject(parent)
{
    const QSettings settings;
    for (int i = 1; i <= kMaxEntries; ++i) {
        const QString path = settings.value(EntryKey(i)).toString();
        // Empty and repeated slots are skipped: File1 and File3 alone load as the first two
        // entries.
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
}

void RecentFileList::AddRecentFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString full = Normalised(path);
    // Removing before prepending moves a known file to the top instead of listing it twice.
    m_files.removeAll(full);
    m_files.prepend(full);
    while (m_files.size() > kMaxEntries)
        m_files.removeLast();
    Store();
    Q_EMIT changed();
}

void RecentFileList::Remove(const QString& path)
{
    if (m_files.removeAll(Normalised(path)) == 0)
        return;
    Store();
    Q_EMIT changed();
}

void RecentFileList::Store() const
{
    QSettings settings;
    // Slots past the end are erased: with four files, File5 to File9 go, or dropped entries would
    // return at the next start.
    for (int i = 1; i <= kMaxEntries; ++i) {
        if (i <= m_files.size())
            settings.setValue(EntryKey(i), m_files.at(i - 1));
        else
            settings.remove(EntryKey(i));
    }
}
