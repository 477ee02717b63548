#pragma once
// A private MariaDB server for the tests: its data in a folder of its own, run as the user
// mysql when root starts it, else as the user who starts it, reached only through the socket
// "sock" in that folder (no networking), stopped by its pid.
#include <QString>

namespace engines {

class MariaDbServer {
public:
    // Why no server can be started here (missing programs, missing user); empty when one can.
    static QString Unavailable();

    // Creates the data folder in `folder` (created, mode 755, given to mysql under root) and starts the
    // server. On failure `error` says why and nothing is left running.
    static bool Start(const QString& folder, QString* error);

    // Stops the server of `folder` by the pid it wrote, if it runs; the folder stays.
    static void Stop(const QString& folder);

    // Whether the server of `folder` answers.
    static bool Answers(const QString& folder);

    // Whether the server of `folder` still runs (a cheap look at its pid).
    static bool Running(const QString& folder);

    static QString Socket(const QString& folder) { return folder + QStringLiteral("/sock"); }

    // The client: mariadb.
    static QString Client();
};

} // namespace engines
