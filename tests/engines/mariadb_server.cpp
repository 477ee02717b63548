#include "mariadb_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <signal.h>

#include "process_runner.h"
#include "server_process.h"

namespace engines {

namespace {

const QString kUser = QStringLiteral("mysql");
const QStringList kServerFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                 QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")};

QString DataDir(const QString& folder)
{
    return folder + QStringLiteral("/data");
}

QString PidFile(const QString& folder)
{
    return folder + QStringLiteral("/pid");
}

QString LogFile(const QString& folder)
{
    return folder + QStringLiteral("/log");
}

QString Server()
{
    return FindProgram(QStringLiteral("mariadbd"), kServerFolders);
}

QString InstallDb()
{
    return FindProgram(QStringLiteral("mariadb-install-db"), kServerFolders);
}

// The server runs as the user mysql when started by root (it refuses to run as root), else as
// the user who starts it.
QStringList UserOption()
{
    return RunningAsRoot() ? QStringList{QStringLiteral("--user=") + kUser} : QStringList{};
}

QString LogTail(const QString& folder)
{
    QFile file(LogFile(folder));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll().right(2000));
}

} // namespace

QString MariaDbServer::Unavailable()
{
    if (Server().isEmpty() || InstallDb().isEmpty() || Client().isEmpty())
        return QStringLiteral("MariaDB is not installed (mariadbd, mariadb-install-db or mariadb missing): "
                              "run scripts/setup");
    return QString();
}

bool MariaDbServer::Start(const QString& folder, QString* error)
{
    const QString temp = folder + QStringLiteral("/tmp");
    if (!PrepareFolder(folder, kUser) || !PrepareFolder(DataDir(folder), kUser) || !PrepareFolder(temp, kUser)) {
        *error = QStringLiteral("cannot prepare ") + folder + QStringLiteral(" for the user mysql");
        return false;
    }
    ProcessOptions options;
    options.workingDirectory = folder;
    options.timeoutMs = 180000;
    // The server writes its temporary files where TMPDIR says: the caller's may be closed to it.
    options.environment.insert(QStringLiteral("TMPDIR"), temp);
    // The account root answers to whoever connects through the socket, without a password
    // (by default only the system user root may use it). --no-defaults must come first.
    const ProcessResult install =
        RunProcess(InstallDb(),
                   QStringList{QStringLiteral("--no-defaults")} + UserOption()
                       + QStringList{QStringLiteral("--datadir=") + DataDir(folder), QStringLiteral("--skip-test-db"),
                                     QStringLiteral("--auth-root-authentication-method=normal")},
                   options);
    if (!install.Succeeded()) {
        *error = install.Describe();
        return false;
    }

    // Detached: the server outlives the test process that starts it for the whole run.
    // Its output goes to the log, never to the pipes that ctest waits on.
    QProcess server;
    server.setProgram(Server());
    // --no-defaults must come first.
    server.setArguments(QStringList{QStringLiteral("--no-defaults")} + UserOption() + QStringList{
                         QStringLiteral("--datadir=") + DataDir(folder), QStringLiteral("--socket=") + Socket(folder),
                         QStringLiteral("--skip-networking"), QStringLiteral("--pid-file=") + PidFile(folder),
                         // The data is thrown away after the run: no flush at each commit,
                         // no second copy of each page, and the tables in one shared file
                         // rather than a file each (the 2,000-table samples).
                         QStringLiteral("--innodb-flush-log-at-trx-commit=0"), QStringLiteral("--innodb-doublewrite=0"),
                         QStringLiteral("--innodb-file-per-table=0")});
    server.setWorkingDirectory(folder);
    server.setProcessEnvironment(options.environment);
    server.setStandardInputFile(QProcess::nullDevice());
    server.setStandardOutputFile(LogFile(folder));
    server.setStandardErrorFile(LogFile(folder), QIODevice::Append);
    qint64 pid = 0;
    if (!server.startDetached(&pid)) {
        *error = QStringLiteral("mariadbd could not be started");
        return false;
    }

    const QString mark = DataDir(folder);
    QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        if (!IsServerProcess(pid, mark)) {
            *error = QStringLiteral("mariadbd ended while starting:\n") + LogTail(folder);
            return false;
        }
        if (QFile::exists(Socket(folder)) && Answers(folder))
            return true;
        QThread::msleep(200);
    }
    *error = QStringLiteral("mariadbd did not answer within 90 s:\n") + LogTail(folder);
    StopServerProcess(pid, mark, SIGTERM, 30000);
    return false;
}

void MariaDbServer::Stop(const QString& folder)
{
    StopServerProcess(ReadPidFile(PidFile(folder)), DataDir(folder), SIGTERM, 60000);
}

bool MariaDbServer::Running(const QString& folder)
{
    return IsServerProcess(ReadPidFile(PidFile(folder)), DataDir(folder));
}

bool MariaDbServer::Answers(const QString& folder)
{
    ProcessOptions options;
    options.timeoutMs = 30000;
    const ProcessResult r = RunProcess(Client(),
                                       {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + Socket(folder),
                                        QStringLiteral("-uroot"), QStringLiteral("-N"), QStringLiteral("-B"),
                                        QStringLiteral("-e"), QStringLiteral("SELECT 1")},
                                       options);
    return r.Succeeded() && r.out.trimmed() == "1";
}

QString MariaDbServer::Client()
{
    return FindProgram(QStringLiteral("mariadb"), kServerFolders);
}

} // namespace engines
