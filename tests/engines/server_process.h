#pragma once
// What the two database servers share: the pid a server left in its folder, whether that
// process is still ours and alive, and stopping it by that pid alone.
#include <QString>

namespace engines {

// The number on the first line of a pid file; 0 when the file is missing or holds none.
qint64 ReadPidFile(const QString& path);

// Whether the process runs (a zombie counts as ended) and its command line mentions `mark`
// (the server's data folder), so that a pid reused by another program is never touched.
bool IsServerProcess(qint64 pid, const QString& mark);

// Sends `signal` to the server and waits until it has ended; after `timeoutMs` it is
// killed. Does nothing when the pid is not that server's.
void StopServerProcess(qint64 pid, const QString& mark, int signal, int timeoutMs);

} // namespace engines
