/*
 * Finds the installed PostgreSQL programs, creates a throwaway cluster and starts, probes and
 * stops its server. All state lives on disk under the caller's folder: the cluster in "data", the
 * log and the socket beside it, the pid in the cluster's postmaster.pid. Each call therefore finds
 * the server again from the folder alone. Start prepares the folders, runs initdb, then pg_ctl,
 * and succeeds only once a query is answered.
 */
#include "postgres_server.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <signal.h>

#include "process_runner.h"
#include "server_process.h"

namespace engines {

namespace {

// Names both the system account the tools run under and the cluster's superuser.
const QString kUser = QStringLiteral("postgres");

// A folder apart from the log and the socket, since initdb refuses one that is not empty.
QString DataDir(const QString& folder)
{
    return folder + QStringLiteral("/data");
}

QString Tool(const QString& name)
{
    const QString dir = PostgresServer::BinDir();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

QString LogTail(const QString& path)
{
    // Gives the last 2000 bytes, or nothing when the server never got as far as writing a log.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    return QString::fromUtf8(bytes.right(2000));
}

} // namespace

QString PostgresServer::BinDir()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    // Asks for digits to be compared by value: as plain text "9" would come before "16" in this
    // descending order.
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(),
              [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        const QStringList tools{QStringLiteral("initdb"), QStringLiteral("pg_ctl"), QStringLiteral("psql")};
        // A version with only some of the tools, such as a client-only install with psql alone, is
        // passed over for the next older one.
        const bool complete = std::all_of(tools.begin(), tools.end(), [&](const QString& tool) {
            return QFileInfo(bin + QLatin1Char('/') + tool).isExecutable();
        });
        if (complete)
            return bin;
    }
    return QString();
}

QString PostgresServer::Unavailable()
{
    if (BinDir().isEmpty())
        return QStringLiteral("PostgreSQL is not installed (no initdb, pg_ctl and psql in "
                              "/usr/lib/postgresql/*/bin): run scripts/setup");
    return QString();
}

bool PostgresServer::Start(const QString& folder, QString* error)
{
    // The account needs both: initdb fills the data folder, and the server writes its log and
    // socket in the parent.
    if (!PrepareFolder(folder, kUser) || !PrepareFolder(DataDir(folder), kUser)) {
        *error = QStringLiteral("cannot prepare ") + folder + QStringLiteral(" for the user postgres");
        return false;
    }
    ProcessOptions options;
    options.workingDirectory = folder; // postgres may not enter the caller's folder
    // Longer than the 60 seconds pg_ctl itself waits below, so pg_ctl can report its own failure
    // before it is killed.
    options.timeoutMs = 120000;
    // No fsync: the cluster is thrown away after the run. Its superuser is named postgres
    // whoever starts it (initdb names it after the system user otherwise).
    const ProcessResult init =
        RunAs(kUser, Tool(QStringLiteral("initdb")),
              {QStringLiteral("-D"), DataDir(folder), QStringLiteral("-U"), kUser, QStringLiteral("-E"), QStringLiteral("UTF8"),
               QStringLiteral("--locale=C"), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("--no-sync")},
              options);
    if (!init.Succeeded()) {
        *error = init.Describe();
        return false;
    }
    // pg_ctl hands these options to a shell, so the quotes let the path hold blanks but not a
    // single quote. The path must also be short, as Linux limits a socket's path to about 107
    // bytes.
    const QString serverOptions = QStringLiteral("-k '%1' -c listen_addresses='' -c fsync=off").arg(folder);
    const ProcessResult start =
        RunAs(kUser, Tool(QStringLiteral("pg_ctl")),
              {QStringLiteral("-D"), DataDir(folder), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
               QStringLiteral("-l"), folder + QStringLiteral("/log"), QStringLiteral("-o"), serverOptions,
               QStringLiteral("start")},
              options);
    // pg_ctl can give up while the server is still coming up, hence the Stop. The log is read
    // before it, so that its end shows the failure and not the shutdown.
    if (!start.Succeeded() || !Answers(folder)) {
        *error = start.Describe() + QStringLiteral("\n") + LogTail(folder + QStringLiteral("/log"));
        Stop(folder);
        return false;
    }
    return true;
}

void PostgresServer::Stop(const QString& folder)
{
    // SIGINT is the fast shutdown: sessions are cut, nothing is written back.
    const QString data = DataDir(folder);
    StopServerProcess(ReadPidFile(data + QStringLiteral("/postmaster.pid")), data, SIGINT, 60000);
}

bool PostgresServer::Running(const QString& folder)
{
    const QString data = DataDir(folder);
    // Opens no connection, so this can be true while Answers is still false.
    return IsServerProcess(ReadPidFile(data + QStringLiteral("/postmaster.pid")), data);
}

bool PostgresServer::Answers(const QString& folder)
{
    ProcessOptions options;
    options.timeoutMs = 30000;
    // Runs as the caller, even root, and still logs in as postgres, because initdb was given "-A
    // trust".
    const ProcessResult r = RunProcess(Psql(),
                                       {QStringLiteral("-X"), QStringLiteral("-h"), folder, QStringLiteral("-U"),
                                        QStringLiteral("postgres"), QStringLiteral("-d"), QStringLiteral("postgres"),
                                        QStringLiteral("-Atc"), QStringLiteral("SELECT 1")},
                                       options);
    return r.Succeeded() && r.out.trimmed() == "1";
}

QString PostgresServer::Psql()
{
    return Tool(QStringLiteral("psql"));
}

} // namespace engines
