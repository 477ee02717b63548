#pragma once
// The numbered backup copies of a model file, shifted by one before the file is replaced.
// For the file "Ecole.duz" they are "Ecole.qz1" (the most recent) to "Ecole.qz9".
//
// Every step is recorded, so that a save which fails after the rotation can put the copies
// back as they were (Undo); the copy that leaves the rotation is removed only by Commit.
// The model file itself stays in place: its first backup is a link to it (or a copy), and
// the save then replaces it in one rename.
#include <QList>
#include <QString>

#include <functional>

// Asked when a copy cannot be removed or renamed; true to try again, false to abandon the
// rest of the rotation.
using RetryQuestion = std::function<bool(const QString& question)>;

class BackupRotation {
public:
    BackupRotation() = default;
    // Leaves what was done in place; call Undo() first to put it back.
    ~BackupRotation() = default;
    BackupRotation(const BackupRotation&) = delete;
    BackupRotation& operator=(const BackupRotation&) = delete;

    // The backup number `n` (1 to 9) of the model file at `path`: the path cut after the
    // last point of its file name, then "qz" and n. Empty when the file name has no point.
    static QString BackupPath(const QString& path, int n);

    // Keeps at most `count` backups (limited to 9; 0 or less: nothing happens): the oldest
    // goes, each other takes the next number, and the model file becomes number 1. A copy
    // that cannot be moved makes `ask` put a question; without `ask`, or on "No", the rest
    // of the rotation is abandoned.
    void Run(const QString& path, int count, const RetryQuestion& ask);

    // Puts every copy back where Run found it.
    void Undo();
    // Removes the copy that left the rotation. Until then it is kept under a hidden name.
    void Commit();

private:
    enum class Step { Moved, Linked, Hidden };
    struct Done {
        Step step;
        QString from;
        QString to;
    };
    bool SetAside(const QString& file, QString& hiddenName);
    QList<Done> m_done;
};
