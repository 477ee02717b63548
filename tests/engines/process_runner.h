#pragma once
// Runs a program to its end with a time limit, feeding it bytes and keeping what it wrote:
// the database tests drive the servers' tools and clients this way.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace engines {

struct ProcessResult {
    bool started = false;  // the program could be started
    bool finished = false; // it ended by itself within the time limit
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool Succeeded() const { return started && finished && exitCode == 0; }
    // "program args: exit code N" with the end of what it wrote, for test messages.
    QString Describe() const;
    QString command;
};

struct ProcessOptions {
    QByteArray input;                  // written to the standard input, which is then closed
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString workingDirectory;          // empty: the current one
    // The program is killed after that. A catalogue query over 2,000 tables takes MariaDB
    // over a minute on a loaded two-core machine.
    int timeoutMs = 180000;
};

ProcessResult RunProcess(const QString& program, const QStringList& arguments, const ProcessOptions& options = {});

// The first executable of that name in the folders, then on PATH; empty when none.
QString FindProgram(const QString& name, const QStringList& folders = {});

// Whether this process runs as root (the servers are then started as their own users, else
// as the user running the tests).
bool RunningAsRoot();

// `program args` run as `user` through runuser when this process is root, else as is.
ProcessResult RunAs(const QString& user, const QString& program, const QStringList& arguments,
                    const ProcessOptions& options = {});

// Creates the folder (and its parents), mode 755, owned by the system user when this
// process is root; false when that fails or the user does not exist.
bool PrepareFolder(const QString& path, const QString& user);

} // namespace engines
