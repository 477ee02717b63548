/*
 * Reads a pid from a server's file, recognises the process through /proc and ends it with a
 * signal. Both entry points that take a pid go through the same checks: the process must exist,
 * must not be a zombie, and must carry the mark in its command line. Stopping polls until the
 * process has ended and turns to SIGKILL once the caller's time is up.
 */
#include "server_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <signal.h>
#include <sys/types.h>

namespace engines {

namespace {

QByteArray ReadProcFile(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool IsRunning(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    // A server reparented to an init that does not reap stays a zombie: it has ended.
    const QByteArray stat = ReadProcFile(pid, "stat");
    // The program name in parentheses may itself hold a ")", so the state letter is counted from
    // the last one: in "42 (a) b) Z 1" it stands two characters further. A text too short to hold
    // it counts as running.
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || close + 2 >= stat.size() || stat.at(close + 2) != 'Z';
}

} // namespace

qint64 ReadPidFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = file.readLine().trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool IsServerProcess(qint64 pid, const QString& mark)
{
    if (!IsRunning(pid))
        return false;
    QByteArray cmdline = ReadProcFile(pid, "cmdline");
    // The kernel separates the arguments with NUL bytes; as spaces they let a mark span several
    // arguments.
    cmdline.replace('\0', ' ');
    return cmdline.contains(mark.toLocal8Bit());
}

void StopServerProcess(qint64 pid, const QString& mark, int signal, int timeoutMs)
{
    if (!IsServerProcess(pid, mark))
        return;
    ::kill(pid_t(pid), signal);
    QDeadlineTimer deadline(timeoutMs);
    while (IsRunning(pid) && !deadline.hasExpired())
        QThread::msleep(50);
    if (IsRunning(pid)) {
        ::kill(pid_t(pid), SIGKILL);
        QDeadlineTimer killed(10000);
        while (IsRunning(pid) && !killed.hasExpired())
            QThread::msleep(50);
    }
}

} // namespace engines
