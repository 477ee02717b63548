#pragma once
// File system helpers: existence and sizes, backup copies and the atomic save of a model
// file, path splitting, the program's two remembered folders, the file prompt, and a wait
// that keeps the user interface alive. Paths use "/"; folders end with "/".
#include <QString>

#include <functional>

#include "common/backup_rotation.h"

class FileChooser;
class ProfileService;
class QIODevice;

// True for an existing file or folder, or when a pattern with wildcards ("*.duz") matches
// at least one entry of its folder.
bool FileExists(const QString& path);

// Total size in bytes of the entries of one folder that match the pattern (folders count
// 0); 0 when nothing matches.
qint64 GetFilesSize(const QString& pattern);

// The parts of a path: drive (always empty here), folder with its trailing "/", name, and
// extension with its leading point. Any output may be null.
void SplitPath(const QString& path, QString* drive, QString* folder, QString* name, QString* extension);

// Shifts the backup copies of the model file at `path` and makes the file the first one,
// keeping at most `count` (limited to 9). Questions go through `ask` (see BackupRotation).
void RotateBackups(const QString& path, int count, const RetryQuestion& ask);

// The system's reason for the error number `error` (errno), in French: "Espace disque
// insuffisant" for ENOSPC...
QString SystemErrorText(int error);

// Writes all of `bytes` to `device`; false with the reason when the device took only part
// of them. A file is written through its descriptor, so that a full disk gives its
// real reason rather than a short count.
bool WriteAll(QIODevice& device, const QByteArray& bytes, QString& reason);

// Writes the file at `path` safely: `write` fills a new file beside it (returning false,
// with a reason, when it could not), which is flushed to disk; then the backups rotate
// (`backupCount`, `ask`); then the new file takes the name `path` in one rename. On any
// failure the previous file and its backups are left as they were and `reason` receives
// the system's explanation. The file keeps the permissions of the one it replaces, made
// writable by its owner. A symbolic link is followed: its target gets the new content and
// the link stays. Anything but a regular file at `path` (a folder, a FIFO, a device) is
// never replaced.
bool SaveFileAtomically(const QString& path, const std::function<bool(QIODevice&, QString&)>& write,
                        int backupCount, const RetryQuestion& ask, QString* reason);

// The program's own folder: the current folder at start-up, ending with "/".
QString GetStartDirectory();
// Fixes the program's folder once at start-up: `folder`, or the current folder when empty.
void InitStartDirectory(const QString& folder = QString());

// The last folder files were opened from, ending with "/" unless empty: on first use the
// profile's value (section "RavoridadiDuverov", entry "OuvrirFichier"), or the start folder
// when the profile holds none.
QString GetOpenDirectory(const ProfileService* profile);
// Remembers the folder and writes it to the profile (when one is given).
void SetOpenDirectory(const QString& folder, ProfileService* profile);
// Forgets the remembered folder: the next GetOpenDirectory reads the profile again.
void ForgetOpenDirectory();

// Makes the folder the process's current folder; a failure is ignored.
void SetCurrentDir(const QString& folder);

// Reading callers get the open form (the file must exist); writing callers the save form,
// which asks before replacing an existing file.
enum class FilePromptMode { Open, Save };

// Asks for a file through `chooser`. `path` proposes a name (completed with `folder`, or
// the start folder, and with "*." + `defaultExtension` when it names no file); `filter`
// holds pairs "description|pattern|" ("Zizarir (*.duz)|*.duz||"). On confirmation `path`
// receives the chosen file (its bare name when it lies in `folder`), with the default
// extension (or the proposed one) added when it has none, and `filterIndex` the number,
// from 1, of the filter its name matches. False when the user cancelled (then `path` loses
// its trailing spaces). The current folder is never changed.
bool PromptFileName(FileChooser* chooser, FilePromptMode mode, QString& path, const QString& title,
                    const QString& filter, const QString& defaultExtension, const QString& folder,
                    int* filterIndex = nullptr);

// The chooser's form of a filter text of pairs "description|pattern|": "description
// (pattern)" entries separated by ";;", with "*.*" standing for every file.
QString ToChooserFilter(const QString& filter);

// Waits while the events of the calling thread keep being dispatched; returns the
// milliseconds waited. Stops early when the application quits.
unsigned WaitPumpingMessages(unsigned milliseconds);
