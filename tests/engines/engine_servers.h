#pragma once
// The database servers of one test run. ctest starts them once, before every engines test
// (fixture "engine_servers": the disabled test EngineServerControl.Start) and stops them
// after the last one (EngineServerControl.Stop); the run file in the test output folder
// tells the test processes where they are. A test process started without that fixture
// (the executable run by hand) starts its own servers on first use and stops them when its
// tests end. Servers live under a temporary folder, never in the system's data folders.
#include <QString>

namespace engines {

enum class ServerKind { Postgres, MariaDb };

class EngineServers {
public:
    // The folder of a running server of this run (PostgreSQL: its socket folder; MariaDB:
    // the folder holding "sock"), or an empty text with `why` saying what the test should
    // report when it skips. A server that fails to start is not a skip: `failed` is set.
    static QString Folder(ServerKind kind, QString* why, bool* failed);

    // The fixture's two ends: start both servers in a new temporary folder and record them
    // in the run file (a server that cannot run here is recorded with the reason); stop
    // the servers that the run file lists and remove their folder and the file. Start also
    // stops what an interrupted earlier run left. False with `error` when a server that
    // should run did not start.
    static bool StartForRun(QString* error);
    static void StopForRun();

    // Stops the servers this process started for itself, if any.
    static void StopOwned();
};

} // namespace engines
