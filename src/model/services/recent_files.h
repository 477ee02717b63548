#pragma once
// The application's list of recently used model files.
#include <QString>

class RecentFiles {
public:
    virtual ~RecentFiles() = default;

    // A model was opened or saved under this path.
    virtual void AddRecentFile(const QString& path) = 0;
};
