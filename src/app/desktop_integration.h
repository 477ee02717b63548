#pragma once
// The model files' place on the desktop: a MIME type for ".duz" files, a desktop entry
// that opens them with this program and its icon, written into the user's data folder
// (freedesktop layout) at every start when missing or stale, and the desktop's caches
// refreshed with the tools present on the machine. Nothing else is started or stopped.
#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class DesktopIntegration {
public:
    // Starts a refresh tool with its arguments; the default starts it only when it is
    // installed, without waiting for it.
    using Runner = std::function<void(const QString& program, const QStringList& arguments)>;

    // `dataHome` is the user's data folder ("~/.local/share"), `executable` the program
    // the desktop entry starts.
    DesktopIntegration(QString dataHome, QString executable, Runner runner = {});

    static inline const QString kMimeType = QStringLiteral("application/x-zizarir");

    // Writes what is missing or differs from this program's; with `force` (Ctrl held at
    // start) writes and refreshes everything again. True when a file was written. A file
    // that cannot be written is skipped silently: the start goes on.
    bool Repair(bool force);

    QString MimePackagePath() const;
    QString DesktopEntryPath() const;
    QString IconPath() const;

    static QByteArray MimePackage();
    QByteArray DesktopEntry() const;
    static QByteArray Icon();
    // The same picture as the icon of the program's windows.
    static QIcon WindowIcon();

private:
    QString m_dataHome;
    QString m_executable;
    Runner m_runner;
};
