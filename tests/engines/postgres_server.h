#pragma once
// A private PostgreSQL server for the tests: a cluster in a folder of its own, owned by the
// user postgres when root starts it (the server refuses to run as root), else by the user who
// starts it, reached only through a socket in that folder (no TCP), stopped by its pid.
#include <QString>

namespace engines {

class PostgresServer {
public:
    // The newest of Debian's versioned folders /usr/lib/postgresql/*/bin that holds
    // initdb, pg_ctl and psql; empty when there is none.
    static QString BinDir();

    // Why no server can be started here (missing programs, missing user); empty when one can.
    static QString Unavailable();

    // Creates the cluster in `folder` (created, mode 755, given to postgres under root) and starts the
    // server with its socket there. On failure `error` says why and nothing is left running.
    static bool Start(const QString& folder, QString* error);

    // Stops the server of `folder` by the pid it wrote, if it runs; the folder stays.
    static void Stop(const QString& folder);

    // Whether the server of `folder` answers.
    static bool Answers(const QString& folder);

    // Whether the server of `folder` still runs (a cheap look at its pid).
    static bool Running(const QString& folder);

    // The client of the same version: psql.
    static QString Psql();
};

} // namespace engines
