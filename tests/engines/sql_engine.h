#pragma once
// One database system the generated scripts run on: a fresh place for a test's tables,
// the client that runs a script file going on after errors and keeps every error message,
// and the reading of the catalogue into a Schema. The engine also says how its catalogue
// shows what a script declared (identifier case, type names).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

#include "schema.h"

namespace engines {

enum class EngineKind { Postgres, MariaDb, Sqlite };

struct ScriptRun {
    QStringList errors; // the engine's messages, in the order reported
    QString output;     // everything the client wrote, for failure messages
    bool completed = false; // the client ran to the end of the script
};

class SqlEngine {
public:
    virtual ~SqlEngine() = default;

    virtual EngineKind Kind() const = 0;

    // An empty place (schema, database or file) for one test's tables, named `space`
    // (lower-case letters, digits and "_"); a place left by an earlier run is replaced.
    virtual bool CreateSpace(const QString& space, QString* error) = 0;

    // Runs the bytes of a script file there, statement after statement, going on after
    // errors. The file is 8-bit Latin-1 text with CR LF line ends, as the export writes it.
    virtual ScriptRun Run(const QString& space, const QByteArray& scriptFile) = 0;

    // The tables, columns and key constraints of the place.
    virtual bool ReadCatalogue(const QString& space, Schema* schema, QString* error) = 0;

    // The name the catalogue holds for an identifier the script wrote quoted or not.
    virtual QString StoredName(const QString& name, bool quoted) const
    {
        Q_UNUSED(quoted);
        return name;
    }

    // The type the catalogue shows for a column declared with `sqlType`; a text starting
    // with "unknown" when the harness does not know that declaration.
    virtual QString CatalogueType(const QString& sqlType) const = 0;

    // Whether the columns of a primary key become NOT NULL.
    virtual bool PrimaryKeyImpliesNotNull() const { return true; }

    // Whether the catalogue shows the names given to primary keys, to the other keys.
    virtual bool ShowsPrimaryKeyName() const { return true; }
    virtual bool ShowsConstraintNames() const { return true; }
};

// The engine of a test, or null: `why` says why, and `failed` tells a failure (a server
// that did not start) from a system that cannot run here (a skip).
std::unique_ptr<SqlEngine> MakeEngine(EngineKind kind, QString* why, bool* failed);

std::unique_ptr<SqlEngine> MakePostgresEngine(const QString& socketFolder);
std::unique_ptr<SqlEngine> MakeMariaDbEngine(const QString& serverFolder);
std::unique_ptr<SqlEngine> MakeSqliteEngine(const QString& program);

// Catalogue output: lines of fields separated by the unit separator (0x1F).
QList<QStringList> CatalogueRows(const QString& output);
constexpr char kFieldSeparator = '\x1f';

// Type texts: the first rule whose pattern matches the whole declaration (without case)
// gives the catalogue's text, "\\1"... standing for the captured parts.
struct TypeRule {
    const char* pattern;
    const char* catalogue;
};
QString MapType(const QString& sqlType, const TypeRule* rules, std::size_t count);

} // namespace engines
