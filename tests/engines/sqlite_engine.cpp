// SQLite: one database file per test in a temporary folder. The sqlite3 shell reads its
// input as UTF-8 only, so the Latin-1 script file is converted for it (line ends and
// everything else unchanged).
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include "process_runner.h"
#include "sql_engine.h"

namespace engines {

namespace {

const char* const kCatalogueQueries =
    "SELECT 'T', name, '' FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\';\n"
    "SELECT 'C', m.name, p.name, p.type, p.\"notnull\", p.pk, coalesce(p.dflt_value, ''), p.hidden "
    "FROM sqlite_schema m JOIN pragma_table_xinfo(m.name) p WHERE m.type = 'table' ORDER BY m.name, p.cid;\n"
    "SELECT 'F', m.name, f.id, f.seq, f.\"table\", f.\"from\", coalesce(f.\"to\", ''), f.on_update, f.on_delete "
    "FROM sqlite_schema m JOIN pragma_foreign_key_list(m.name) f WHERE m.type = 'table' "
    "ORDER BY m.name, f.id, f.seq;\n"
    "SELECT 'U', m.name, il.name, ii.seqno, ii.name FROM sqlite_schema m JOIN pragma_index_list(m.name) il "
    "JOIN pragma_index_info(il.name) ii WHERE m.type = 'table' "
    "AND (il.origin = 'u' OR (il.origin = 'c' AND il.\"unique\" = 1 AND il.partial = 0)) "
    "ORDER BY m.name, il.name, ii.seqno;\n";

// SQLite spells out the default rule as "NO ACTION", where the schema keeps an empty text; the
// other rules pass unchanged.
QString Action(const QString& action)
{
    return action == QLatin1String("NO ACTION") ? QString() : action;
}

// Each space is a file in one temporary folder that the engine owns, so the databases go away with
// the engine. Scripts pass through Shell, which goes on after an error; ReadCatalogue starts the
// program itself, because there a single error must stop the reading.
class SqliteEngine : public SqlEngine {
public:
    explicit SqliteEngine(const QString& program) : m_program(program) {}

    EngineKind Kind() const override { return EngineKind::Sqlite; }

    bool CreateSpace(const QString& space, QString* error) override
    {
        if (!m_folder.isValid()) {
            *error = QStringLiteral("no temporary folder for the database files");
            return false;
        }
        // Removing the file is enough to empty the space: the shell creates a new database when it
        // next opens that name.
        QFile::remove(File(space));
        return true;
    }

    ScriptRun Run(const QString& space, const QByteArray& scriptFile) override
    {
        ScriptRun run;
        const ProcessResult r = Shell(space, QString::fromLatin1(scriptFile).toUtf8(), run);
        // SQLite checks a foreign key's target only when the key is used; the other engines
        // check it when the key is created. The check finds a target that is no key.
        if (r.finished)
            Shell(space, QByteArrayLiteral("PRAGMA foreign_key_check;\n"), run);
        return run;
    }

    bool ReadCatalogue(const QString& space, Schema* schema, QString* error) override
    {
        ProcessOptions options;
        options.input = QByteArray(kCatalogueQueries);
        const ProcessResult r = RunProcess(m_program,
                                           {QStringLiteral("-batch"), QStringLiteral("-bail"),
                                            QStringLiteral("-noheader"), QStringLiteral("-separator"),
                                            QString(QLatin1Char(kFieldSeparator)), File(space)},
                                           options);
        // A message on the error stream fails the reading even if the exit was normal, so a
        // partial catalogue is not compared as if it were whole.
        if (!r.Succeeded() || !r.err.isEmpty()) {
            *error = r.Describe();
            return false;
        }
        *schema = Schema();
        const QList<QStringList> rows = CatalogueRows(QString::fromUtf8(r.out));
        // The tables are created in a first pass, so that the rows of the second pass find theirs
        // by name. Rows of a table not listed under T, such as SQLite's own sqlite_ tables, are
        // then dropped.
        for (const QStringList& row : rows) {
            if (row.value(0) == QLatin1String("T"))
                schema->tables.push_back(SchemaTable{row.value(1), QString(), {}, {}, {}, {}});
        }
        // The key columns arrive in table order, but p.pk gives the place in the key, from 1, and
        // 0 outside it. For a table (a, b) with PRIMARY KEY (b, a), a has place 2 and b place 1;
        // the sorted map gives back b, a.
        std::map<std::pair<QString, int>, QString> keyPlaces; // (table, place in key) -> column
        std::map<std::pair<QString, QString>, SchemaForeignKey> foreign; // (table, id)
        std::map<std::pair<QString, QString>, SchemaKey> uniques;         // (table, index)
        for (const QStringList& row : rows) {
            SchemaTable* table = schema->Table(row.value(1));
            if (!table)
                continue;
            const QString kind = row.value(0);
            if (kind == QLatin1String("C")) {
                // The value text joins the default and the hidden code, so a plain column without
                // a default gives " hidden 0".
                table->columns.push_back(SchemaColumn{row.value(2), row.value(3), row.value(4) == QLatin1String("1"),
                                                      QString(), row.value(6) + QStringLiteral(" hidden ") + row.value(7)});
                if (row.value(5).toInt() > 0)
                    keyPlaces[{table->name, row.value(5).toInt()}] = row.value(2);
            } else if (kind == QLatin1String("F")) {
                // A key over several columns comes as one row per column with the same id. The
                // first row creates the entry and the later ones add their columns, in the f.seq
                // order set by the query; the table name and the rules are just set again to the
                // same texts.
                SchemaForeignKey& fk = foreign[{table->name, row.value(2)}];
                fk.refTable = row.value(4);
                fk.columns << row.value(5);
                fk.refColumns << row.value(6);
                fk.onUpdate = Action(row.value(7));
                fk.onDelete = Action(row.value(8));
            } else if (kind == QLatin1String("U")) {
                // Grouped like the foreign keys, but by index name; ii.seqno keeps the columns in
                // the order of the index.
                SchemaKey& key = uniques[{table->name, row.value(2)}];
                key.name = row.value(2);
                key.columns << row.value(4);
            }
        }
        for (const auto& [place, column] : keyPlaces)
            schema->Table(place.first)->primaryKey.columns << column;
        for (const auto& [key, fk] : foreign)
            schema->Table(key.first)->foreignKeys.push_back(fk);
        for (const auto& [key, unique] : uniques)
            schema->Table(key.first)->uniques.push_back(unique);
        return true;
    }


    // The declared type as written; the collation is not shown with it.
    QString CatalogueType(const QString& sqlType) const override
    {
        // Only a collation at the very end is cut: "TEXT COLLATE NOCASE" becomes "TEXT".
        static const QRegularExpression collate(QStringLiteral(" COLLATE \\S+$"));
        return QString(sqlType).remove(collate);
    }

    // A key column without NOT NULL accepts NULL in SQLite (except INTEGER PRIMARY KEY).
    bool PrimaryKeyImpliesNotNull() const override { return false; }
    bool ShowsPrimaryKeyName() const override { return false; }
    // A foreign key row carries no constraint name, and a UNIQUE constraint shows the name of its
    // automatic index instead of its own.
    bool ShowsConstraintNames() const override { return false; }

private:
    // Runs SQL text through the shell on the place's file, adding its errors to `run`.
    ProcessResult Shell(const QString& space, const QByteArray& input, ScriptRun& run) const
    {
        ProcessOptions options;
        options.input = input;
        options.timeoutMs = 120000;
        const ProcessResult r = RunProcess(m_program, {QStringLiteral("-batch"), File(space)}, options);
        run.completed = r.finished;
        run.output += r.Describe() + QLatin1Char('\n');
        static const QRegularExpression error(
            QStringLiteral("^(?:Parse error|Runtime error|Error)(?: near line \\d+)?: ([^\\n]*)$"),
            QRegularExpression::MultilineOption);
        for (auto it = error.globalMatch(QString::fromUtf8(r.err)); it.hasNext();)
            run.errors << it.next().captured(1);
        // A client that was stopped or did not start may have written no error line; its
        // description then stands in, so that the failure still shows in `errors`.
        if (!r.finished && run.errors.isEmpty())
            run.errors << r.Describe();
        return r;
    }

    QString File(const QString& space) const { return m_folder.filePath(space + QStringLiteral(".db")); }

    QString m_program;
    QTemporaryDir m_folder;
};

} // namespace

std::unique_ptr<SqlEngine> MakeSqliteEngine(const QString& program)
{
    return std::make_unique<SqliteEngine>(program);
}

} // namespace engines
