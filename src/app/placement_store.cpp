/*
 * Keeps the window records of model files in QSettings, one group per file name. A placement is
 * written with its version, and the loads fall back to one window, version 0 or an empty array
 * when nothing usable is stored.
 */
#include "app/placement_store.h"

#include <QFileInfo>
#include <QSettings>

#include "app/settings_profile.h"

namespace {

// The folder is dropped, so "/a/x.dat" and "/b/x.dat" share one group.
QString Group(const QString& documentPath)
{
    // The records are kept by the file's name, as its window title shows it.
    return kWorkspaceSection + QStringLiteral("/Fichiers/") + QFileInfo(documentPath).fileName() + QLatin1Char('/');
}

} // namespace

void PlacementStore::SaveViewCount(const QString& documentPath, int count)
{
    QSettings().setValue(Group(documentPath) + QStringLiteral("NbView"), count);
}

void PlacementStore::SavePlacement(const QString& documentPath, int index, const QByteArray& record)
{
    QSettings settings;
    const QString group = Group(documentPath);
    settings.setValue(group + QStringLiteral("VersionMainFrame%1").arg(index), 4);
    settings.setValue(group + QStringLiteral("WindowPlacement%1").arg(index), record);
}

int PlacementStore::LoadViewCount(const QString& documentPath) const
{
    bool ok = false;
    // A missing or non-numeric value clears `ok`, so it gives 1, as do 0 and 21.
    const int count = QSettings().value(Group(documentPath) + QStringLiteral("NbView")).toInt(&ok);
    return ok && count >= 1 && count <= kMaxWindows ? count : 1;
}

QByteArray PlacementStore::LoadPlacement(const QString& documentPath, int index) const
{
    return QSettings().value(Group(documentPath) + QStringLiteral("WindowPlacement%1").arg(index)).toByteArray();
}

int PlacementStore::LoadVersion(const QString& documentPath, int index) const
{
    bool ok = false;
    const int version = QSettings().value(Group(documentPath) + QStringLiteral("VersionMainFrame%1").arg(index)).toInt(&ok);
    return ok ? version : 0;
}
