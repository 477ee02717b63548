/*
 * Hands a test the folder of a running database server, from one of two sources chosen by the run
 * file alone. When that file exists, Folder reads the recorded folder, skip reason or error from
 * it and checks that the server's process is still there; otherwise the process-wide OwnedServers
 * starts the server on first request and remembers the outcome. Both sources get their servers
 * through StartIn, below a root folder made by NewRoot. Both stop the servers before RemoveRoot
 * deletes that root.
 */
#include "engine_servers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include "mariadb_server.h"
#include "postgres_server.h"
#include "support/shared_dir.h"

namespace engines {

namespace {

QString RunFile()
{
    return testsupport::outputDir() + QStringLiteral("/servers.run");
}

QString Key(ServerKind kind)
{
    return kind == ServerKind::Postgres ? QStringLiteral("postgresql") : QStringLiteral("mariadb");
}

QString Unavailable(ServerKind kind)
{
    return kind == ServerKind::Postgres ? PostgresServer::Unavailable() : MariaDbServer::Unavailable();
}

bool StartServer(ServerKind kind, const QString& folder, QString* error)
{
    return kind == ServerKind::Postgres ? PostgresServer::Start(folder, error) : MariaDbServer::Start(folder, error);
}

bool Running(ServerKind kind, const QString& folder)
{
    return kind == ServerKind::Postgres ? PostgresServer::Running(folder) : MariaDbServer::Running(folder);
}

void StopServer(ServerKind kind, const QString& folder)
{
    if (kind == ServerKind::Postgres)
        PostgresServer::Stop(folder);
    else
        MariaDbServer::Stop(folder);
}

// What is known of one server of the run.
struct ServerState {
    QString folder; // set once it runs
    QString skip;   // why it cannot run here
    QString error;  // why it failed to start
};

// Whether every folder down to `path` lets other users through: the servers run as their
// own users.
bool OthersCanReach(const QString& path)
{
    // The walk starts at the path itself and ends before the root folder: for /dev/shm it tests
    // /dev/shm, then /dev. One folder without the execute bit for others is enough to shut out a
    // server's user, whatever the folders below it allow.
    for (QFileInfo info(path); !info.isRoot(); info = QFileInfo(info.absolutePath())) {
        if (!info.permission(QFileDevice::ExeOther))
            return false;
    }
    return true;
}

// Where the servers keep their data: in memory when the system offers enough of it (creating
// thousands of tables on a disk costs minutes, file creations and syncs), else the
// temporary folder. The data is thrown away after the run.
QString ServersParent()
{
    // 2 GiB, or 2,147,483,648 bytes. The 64-bit type is needed because the shift would overflow a
    // 32-bit int.
    constexpr qint64 kRoomNeeded = qint64(2) << 30;
    const QString memory = QStringLiteral("/dev/shm");
    const QStorageInfo storage(memory);
    if (storage.isValid() && storage.bytesAvailable() >= kRoomNeeded && QFileInfo(memory).isWritable()
        && OthersCanReach(memory))
        return memory;
    // The temporary folder follows TMPDIR, which may lie inside a folder closed to other users;
    // /tmp is taken then.
    return OthersCanReach(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp");
}

QString NewRoot()
{
    // Qt replaces the X's with random characters. The fixed part of the name must stay the same as
    // the prefix RemoveRoot looks for, or the folder would be left behind.
    QTemporaryDir dir(ServersParent() + QStringLiteral("/zizarir-engines-XXXXXX"));
    if (!dir.isValid())
        return QString();
    // Without this the destructor would delete the folder on return. From here on the caller owns
    // it and must pass it to RemoveRoot.
    dir.setAutoRemove(false);
    // The service users must be able to reach their folders below it.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther);
    return dir.path();
}

// Fills exactly one text of the result: skip when the engine is not available, folder when the
// server runs, error when it failed to start. The callers tell the three cases apart by which text
// is not empty.
ServerState StartIn(ServerKind kind, const QString& root)
{
    ServerState state;
    state.skip = Unavailable(kind);
    if (!state.skip.isEmpty())
        return state;
    const QString folder = root + QLatin1Char('/') + Key(kind);
    QString error;
    if (StartServer(kind, folder, &error))
        state.folder = folder;
    else
        state.error = Key(kind) + QStringLiteral(" did not start: ") + error;
    return state;
}

void RemoveRoot(const QString& root)
{
    // Only a folder this harness made.
    if (QFileInfo(root).fileName().startsWith(QStringLiteral("zizarir-engines-")))
        QDir(root).removeRecursively();
}

// Servers started by this process for itself, when the run has none.
class OwnedServers {
public:
    ~OwnedServers() { Stop(); }

    // Skips and failures are kept as well as running servers, so a server that failed once is not
    // started again for the next test. The reference stays valid until Stop clears the map.
    const ServerState& Get(ServerKind kind)
    {
        auto it = m_states.find(kind);
        if (it != m_states.end())
            return it->second;
        if (m_root.isEmpty())
            m_root = NewRoot();
        ServerState state;
        if (m_root.isEmpty())
            state.error = QStringLiteral("cannot create a temporary folder for the servers");
        else
            state = StartIn(kind, m_root);
        return m_states.emplace(kind, state).first->second;
    }

    // Servers stop first, as their data and pid files lie under the root. A second call finds
    // nothing to do, which matters because both TearDown and the destructor come here.
    void Stop()
    {
        for (const auto& [kind, state] : m_states) {
            if (!state.folder.isEmpty())
                StopServer(kind, state.folder);
        }
        m_states.clear();
        if (!m_root.isEmpty())
            RemoveRoot(m_root);
        m_root.clear();
    }

private:
    QString m_root;
    std::map<ServerKind, ServerState> m_states;
};

OwnedServers& Owned()
{
    static OwnedServers servers;
    return servers;
}

// Stops this process's own servers when its tests end, before static destruction.
class OwnedServersEnvironment : public ::testing::Environment {
public:
    void TearDown() override { EngineServers::StopOwned(); }
};

// The initialiser registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so nothing here deletes it.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OwnedServersEnvironment);

} // namespace

QString EngineServers::Folder(ServerKind kind, QString* why, bool* failed)
{
    *failed = false;
    ServerState state;
    if (QFile::exists(RunFile())) {
        QSettings run(RunFile(), QSettings::IniFormat);
        state.folder = run.value(Key(kind) + QStringLiteral("/folder")).toString();
        state.skip = run.value(Key(kind) + QStringLiteral("/skip")).toString();
        state.error = run.value(Key(kind) + QStringLiteral("/error")).toString();
        // A recorded folder only proves that the server once started. If its process is gone,
        // clearing the folder sends the call down the failure path below.
        if (!state.folder.isEmpty() && !Running(kind, state.folder)) {
            state.error = Key(kind) + QStringLiteral(" of this run is not running (its log is in ") + state.folder
                          + QStringLiteral("; a run file left by an interrupted run goes with ctest -L engines, or by "
                                           "removing ")
                          + RunFile() + QStringLiteral(")");
            state.folder.clear();
        }
    } else {
        state = Owned().Get(kind);
    }
    if (!state.folder.isEmpty())
        return state.folder;
    *failed = state.skip.isEmpty();
    *why = state.skip.isEmpty() ? state.error : state.skip;
    return QString();
}

bool EngineServers::StartForRun(QString* error)
{
    // The old run file is the only record of servers left by an interrupted run, so they are
    // stopped before a new file replaces it.
    StopForRun();
    const QString root = NewRoot();
    if (root.isEmpty()) {
        *error = QStringLiteral("cannot create a temporary folder for the servers");
        return false;
    }
    QSettings run(RunFile(), QSettings::IniFormat);
    run.setValue(QStringLiteral("root"), root);
    QStringList errors;
    for (ServerKind kind : {ServerKind::Postgres, ServerKind::MariaDb}) {
        const ServerState state = StartIn(kind, root);
        run.setValue(Key(kind) + QStringLiteral("/folder"), state.folder);
        run.setValue(Key(kind) + QStringLiteral("/skip"), state.skip);
        run.setValue(Key(kind) + QStringLiteral("/error"), state.error);
        if (!state.error.isEmpty())
            errors << state.error;
    }
    // Writes the file now, so that the status read below covers the writing too. The file is kept
    // even when a server failed: tests read the error from it and StopForRun finds the other
    // server.
    run.sync();
    *error = errors.join(QLatin1Char('\n'));
    return errors.isEmpty() && run.status() == QSettings::NoError;
}

void EngineServers::StopForRun()
{
    if (!QFile::exists(RunFile()))
        return;
    QString root;
    {
        // The block ends the settings object before its file is removed.
        QSettings run(RunFile(), QSettings::IniFormat);
        root = run.value(QStringLiteral("root")).toString();
        for (ServerKind kind : {ServerKind::Postgres, ServerKind::MariaDb}) {
            const QString folder = run.value(Key(kind) + QStringLiteral("/folder")).toString();
            if (!folder.isEmpty())
                StopServer(kind, folder);
        }
    }
    if (!root.isEmpty())
        RemoveRoot(root);
    // Removed last: until then a repeated call can still find the servers and the root.
    QFile::remove(RunFile());
}

void EngineServers::StopOwned()
{
    Owned().Stop();
}

} // namespace engines
