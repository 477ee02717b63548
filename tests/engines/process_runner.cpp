/*
 * Runs external programs synchronously and reports how they ended, with helpers to run them under
 * another account and to prepare folders for it. RunProcess does the work: it starts the program,
 * feeds it, waits, and collects output and exit code in a ProcessResult. RunAs only puts runuser
 * in front when the process is root. Failures come back as values, so callers must check Succeeded
 * or the returned bool.
 */
#include "process_runner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engines {

namespace {

QString Tail(const QByteArray& bytes)
{
    // The cut is made in bytes before decoding: 2500 bytes give "..." and the text of the last
    // 2000.
    constexpr int kKeep = 2000;
    const QString text = QString::fromUtf8(bytes.right(kKeep)).trimmed();
    return bytes.size() > kKeep ? QStringLiteral("...") + text : text;
}

} // namespace

QString ProcessResult::Describe() const
{
    QString text = command;
    if (!started)
        return text + QStringLiteral(": could not be started");
    if (!finished)
        text += QStringLiteral(": did not end in time");
    else
        text += QStringLiteral(": exit code ") + QString::number(exitCode);
    const QString e = Tail(err);
    const QString o = Tail(out);
    if (!e.isEmpty())
        text += QStringLiteral("\n") + e;
    if (!o.isEmpty())
        text += QStringLiteral("\n") + o;
    return text;
}

ProcessResult RunProcess(const QString& program, const QStringList& arguments, const ProcessOptions& options)
{
    ProcessResult result;
    result.command = (QStringList{program} + arguments).join(QLatin1Char(' '));
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(options.environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    process.start();
    // The result keeps its defaults here, started false and exit code -1, so Succeeded is false.
    if (!process.waitForStarted(10000))
        return result;
    result.started = true;
    if (!options.input.isEmpty())
        process.write(options.input);
    // Programs that read to the end of their input, like psql with "-f -", would otherwise wait
    // until the time limit. Qt closes the channel only after the pending bytes are written.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(options.timeoutMs);
    if (!result.finished) {
        process.kill();
        // Waits for the killed program to be gone, so that what it wrote until then can still be
        // read.
        process.waitForFinished(5000);
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // A program ended by a signal has no meaningful exit code, so it counts as not finished and
    // keeps -1.
    if (result.finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    else
        result.finished = false;
    return result;
}

QString FindProgram(const QString& name, const QStringList& folders)
{
    if (!folders.isEmpty()) {
        const QString found = QStandardPaths::findExecutable(name, folders);
        if (!found.isEmpty())
            return found;
    }
    return QStandardPaths::findExecutable(name);
}

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

ProcessResult RunAs(const QString& user, const QString& program, const QStringList& arguments,
                    const ProcessOptions& options)
{
    if (!RunningAsRoot())
        return RunProcess(program, arguments, options);
    QString runuser = FindProgram(QStringLiteral("runuser"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    // The bare name is kept so that the failed start names runuser in its message.
    if (runuser.isEmpty())
        runuser = QStringLiteral("runuser");
    // "--" ends runuser's own options; the dashes that follow belong to the program.
    return RunProcess(runuser, QStringList{QStringLiteral("-u"), user, QStringLiteral("--"), program} + arguments,
                      options);
}

bool PrepareFolder(const QString& path, const QString& user)
{
    if (!QDir().mkpath(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    // mkpath obeys the umask: with 077 the folder would be closed to the other account.
    if (::chmod(native.constData(), 0755) != 0)
        return false;
    if (!RunningAsRoot())
        return true;
    const QByteArray name = user.toLocal8Bit();
    const passwd* pw = ::getpwnam(name.constData());
    // An unknown user gives a null entry, which returns false before chown is tried.
    return pw && ::chown(native.constData(), pw->pw_uid, pw->pw_gid) == 0;
}

} // namespace engines
