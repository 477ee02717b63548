#pragma once
// The most recently used model files, newest first, at most nine, kept in the profile
// ("Recent File List", "File1" to "File9").
#include <QObject>
#include <QStringList>

#include "model/services/recent_files.h"

class RecentFileList : public QObject, public RecentFiles {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 9;

    explicit RecentFileList(QObject* parent = nullptr);

    void AddRecentFile(const QString& path) override;
    // A file of the list that could not be opened leaves it.
    void Remove(const QString& path);
    const QStringList& Files() const { return m_files; }

Q_SIGNALS:
    void changed();

private:
    void Store() const;

    QStringList m_files;
};
