// MariaDB: one database per test on the run's server; the script runs through the mariadb
// client, which reads the Latin-1 file as it is (client character set latin1). The same
// server runs the scripts of the MariaDB and of the MySQL database codes.
#include <QRegularExpression>

#include "mariadb_server.h"
#include "process_runner.h"
#include "sql_engine.h"

namespace engines {

namespace {

// Pairs a type as the script writes it with the spelling MariaDB's catalogue shows, \1 and \2
// standing for the captured numbers: DECIMAL(10,2) becomes decimal(10,2). MariaDB adds a display
// width to integers declared without one, hence int(11) for INT, and BOOLEAN is its alias for
// tinyint(1).
const TypeRule kTypes[] = {
    {"INT AUTO_INCREMENT", "int(11) auto_increment"},
    {"TINYINT", "tinyint(4)"},
    {"SMALLINT", "smallint(6)"},
    {"INT", "int(11)"},
    {"BIGINT", "bigint(20)"},
    {"VARCHAR\\((\\d+)\\)", "varchar(\\1)"},
    {"CHAR\\((\\d+)\\)", "char(\\1)"},
    {"VARBINARY\\((\\d+)\\)", "varbinary(\\1)"},
    {"BINARY\\((\\d+)\\)", "binary(\\1)"},
    {"TEXT", "text"},
    {"BLOB", "blob"},
    {"DECIMAL\\((\\d+),(\\d+)\\)", "decimal(\\1,\\2)"},
    {"FLOAT", "float"},
    {"DOUBLE", "double"},
    {"DATE", "date"},
    {"TIME", "time"},
    {"DATETIME", "datetime"},
    {"BOOLEAN", "tinyint(1)"},
    {"GEOMETRY", "geometry"},
};

// NO ACTION becomes empty as well, to agree with the expected schema, where ForeignKey clears it.
QString Action(const QString& rule)
{
    // RESTRICT is what MariaDB shows for a key without a clause.
    return rule == QLatin1String("RESTRICT") || rule == QLatin1String("NO ACTION") ? QString() : rule;
}

// Builds three queries whose rows are single texts, tagged T for a table, C for a column and K for
// a key, with fields separated by character 31. CONCAT_WS leaves out NULL arguments, so each field
// that may be NULL goes through COALESCE; otherwise the fields after it would move and
// ReadCatalogue would read the wrong ones.
QString CatalogueQueries(const QString& space)
{
    const QString schema = QLatin1Char('\'') + space + QLatin1Char('\'');
    // A collation is reported only where it differs from the table's. Key columns are listed by
    // ordinal position, so multi-column keys can be compared in order. The joins need the table
    // name as well as the constraint name, since every primary key is called PRIMARY, and the LEFT
    // JOIN keeps the keys that have no referential rules.
    return QStringLiteral(
               "SELECT CONCAT_WS(CHAR(31), 'T', TABLE_NAME, COALESCE(TABLE_COMMENT, '')) "
               "FROM information_schema.TABLES WHERE TABLE_SCHEMA = %1;\n"
               "SELECT CONCAT_WS(CHAR(31), 'C', c.TABLE_NAME, c.COLUMN_NAME, c.COLUMN_TYPE, c.IS_NULLABLE, "
               "COALESCE(c.EXTRA, ''), "
               "IF(c.COLLATION_NAME IS NULL OR c.COLLATION_NAME = t.TABLE_COLLATION, '', c.COLLATION_NAME), "
               "COALESCE(c.COLUMN_COMMENT, ''), COALESCE(c.COLUMN_DEFAULT, '(none)'), "
               "COALESCE(c.GENERATION_EXPRESSION, '')) "
               "FROM information_schema.COLUMNS c JOIN information_schema.TABLES t "
               "ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME "
               "WHERE c.TABLE_SCHEMA = %1 ORDER BY c.TABLE_NAME, c.ORDINAL_POSITION;\n"
               "SELECT CONCAT_WS(CHAR(31), 'K', tc.TABLE_NAME, tc.CONSTRAINT_NAME, tc.CONSTRAINT_TYPE, "
               "GROUP_CONCAT(k.COLUMN_NAME ORDER BY k.ORDINAL_POSITION), "
               "COALESCE(MAX(k.REFERENCED_TABLE_NAME), ''), "
               "COALESCE(GROUP_CONCAT(k.REFERENCED_COLUMN_NAME ORDER BY k.ORDINAL_POSITION), ''), "
               "COALESCE(MAX(rc.DELETE_RULE), ''), COALESCE(MAX(rc.UPDATE_RULE), '')) "
               "FROM information_schema.TABLE_CONSTRAINTS tc JOIN information_schema.KEY_COLUMN_USAGE k "
               "ON k.CONSTRAINT_SCHEMA = tc.CONSTRAINT_SCHEMA AND k.TABLE_NAME = tc.TABLE_NAME "
               "AND k.CONSTRAINT_NAME = tc.CONSTRAINT_NAME "
               "LEFT JOIN information_schema.REFERENTIAL_CONSTRAINTS rc ON rc.CONSTRAINT_SCHEMA = tc.CONSTRAINT_SCHEMA "
               "AND rc.TABLE_NAME = tc.TABLE_NAME AND rc.CONSTRAINT_NAME = tc.CONSTRAINT_NAME "
               "WHERE tc.TABLE_SCHEMA = %1 AND tc.CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
               "GROUP BY tc.TABLE_NAME, tc.CONSTRAINT_NAME, tc.CONSTRAINT_TYPE;\n")
        .arg(schema);
}

// Holds nothing but the server's folder: each operation runs a new client process against the
// socket there, so no session state passes from one call to the next. The server must already be
// running.
class MariaDbEngine : public SqlEngine {
public:
    explicit MariaDbEngine(const QString& folder) : m_folder(folder) {}

    EngineKind Kind() const override { return EngineKind::MariaDb; }

    // Dropping first gives the test an empty database even if an earlier run left one of the same
    // name. The name is inserted unquoted, so it must be a plain identifier.
    bool CreateSpace(const QString& space, QString* error) override
    {
        const ProcessResult r = Client(QStringLiteral("DROP DATABASE IF EXISTS %1; "
                                                      "CREATE DATABASE %1 CHARACTER SET utf8mb4;")
                                           .arg(space),
                                       QString());
        if (!r.Succeeded())
            *error = r.Describe();
        return r.Succeeded();
    }

    ScriptRun Run(const QString& space, const QByteArray& scriptFile) override
    {
        ProcessOptions options;
        options.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        options.input = scriptFile;
        options.timeoutMs = 120000;
        // With --force the client goes on after a failing statement, so one run collects the
        // errors of the whole script.
        const ProcessResult r = RunProcess(MariaDbServer::Client(),
                                           Arguments() << QStringLiteral("--default-character-set=latin1")
                                                       << QStringLiteral("--force") << space,
                                           options);
        ScriptRun run;
        // Says only that the client ran to its end; statements that failed are found in the
        // errors.
        run.completed = r.finished;
        const QString err = QString::fromLatin1(r.err);
        run.output = r.Describe() + QStringLiteral("\n") + err;
        // A message may run over several lines (it quotes the statement): it ends where
        // the next one starts.
        static const QRegularExpression head(QStringLiteral("^ERROR (\\d+) \\(\\w+\\) at line \\d+[^:\\n]*: "),
                                             QRegularExpression::MultilineOption);
        QList<QRegularExpressionMatch> heads;
        for (auto it = head.globalMatch(err); it.hasNext();)
            heads << it.next();
        for (qsizetype i = 0; i < heads.size(); ++i) {
            const qsizetype start = heads[i].capturedEnd();
            const qsizetype end = i + 1 < heads.size() ? heads[i + 1].capturedStart() : err.size();
            run.errors << QStringLiteral("ERROR ") + heads[i].captured(1) + QStringLiteral(": ")
                              + err.mid(start, end - start).trimmed();
        }
        // A failure whose message has no "at line" part, such as a refused connection, matches no
        // head; this still reports it as an error.
        if (!r.Succeeded() && run.errors.isEmpty())
            run.errors << r.Describe();
        return run;
    }

    bool ReadCatalogue(const QString& space, Schema* schema, QString* error) override
    {
        const ProcessResult r = Client(CatalogueQueries(space), QString());
        if (!r.Succeeded()) {
            *error = r.Describe();
            return false;
        }
        *schema = Schema();
        // The rows are gone through twice: the first pass creates every table, the second fills in
        // columns and keys. The pointer from Table() stays good while it is used because the
        // second pass adds no tables.
        const QList<QStringList> rows = CatalogueRows(QString::fromUtf8(r.out));
        for (const QStringList& row : rows) {
            if (row.value(0) == QLatin1String("T"))
                schema->tables.push_back(SchemaTable{row.value(1), row.value(2), {}, {}, {}, {}});
        }
        for (const QStringList& row : rows) {
            SchemaTable* table = schema->Table(row.value(1));
            if (!table)
                continue;
            if (row.value(0) == QLatin1String("C")) {
                // Builds the type in the form CatalogueType returns: "int(11)" with the extra text
                // "auto_increment" becomes "int(11) auto_increment", and a collation of the
                // column's own follows after COLLATE.
                QString type = row.value(3);
                if (row.value(5).contains(QLatin1String("auto_increment")))
                    type += QStringLiteral(" auto_increment");
                if (!row.value(6).isEmpty())
                    type += QStringLiteral(" COLLATE ") + row.value(6);
                // The last text joins default, extra and generation expression, fields 8, 5 and 9
                // of the row. These numbers follow the order of the SELECT and must change with
                // it.
                table->columns.push_back(SchemaColumn{
                    row.value(2), type, row.value(4) == QLatin1String("NO"), row.value(7),
                    QStringLiteral("%1 %2 %3").arg(row.value(8), row.value(5), row.value(9))});
            } else if (row.value(0) == QLatin1String("K")) {
                AddCatalogueKey(*table, row, QStringLiteral("PRIMARY KEY"), QStringLiteral("UNIQUE"), Action);
            }
        }
        return true;
    }

    QString CatalogueType(const QString& sqlType) const override
    {
        // The collation is split off, the bare type mapped by a second call, and the collation put
        // back unchanged: "VARCHAR(20) COLLATE utf8mb4_bin" gives "varchar(20) COLLATE
        // utf8mb4_bin".
        static const QRegularExpression collate(QStringLiteral("^(.*) COLLATE (\\S+)$"));
        const QRegularExpressionMatch m = collate.match(sqlType);
        if (m.hasMatch())
            return CatalogueType(m.captured(1)) + QStringLiteral(" COLLATE ") + m.captured(2);
        return MapType(sqlType, kTypes, std::size(kTypes));
    }

    // The primary key is always named PRIMARY.
    bool ShowsPrimaryKeyName() const override { return false; }

private:
    // The client accepts --no-defaults only as its first option, so callers append to this list
    // and never put anything before it.
    QStringList Arguments() const
    {
        return {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + MariaDbServer::Socket(m_folder),
                QStringLiteral("-uroot")};
    }

    ProcessResult Client(const QString& sql, const QString& database) const
    {
        ProcessOptions options;
        options.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        options.input = sql.toUtf8();
        // -N drops the heading line, -B separates fields with tabs, and --raw turns off escaping,
        // so backslashes in comments arrive unchanged. The utf8mb4 character set matches the UTF-8
        // input here and the decoding in ReadCatalogue.
        QStringList args = Arguments() << QStringLiteral("--default-character-set=utf8mb4") << QStringLiteral("-N")
                                       << QStringLiteral("-B") << QStringLiteral("--raw");
        // An empty name connects without choosing a database, which CreateSpace needs because its
        // database may not exist yet. The catalogue queries name their schema themselves.
        if (!database.isEmpty())
            args << database;
        return RunProcess(MariaDbServer::Client(), args, options);
    }

    QString m_folder;
};

} // namespace

// Only stores the folder without contacting the server, so a server that is down shows up at the
// first operation, not here.
std::unique_ptr<SqlEngine> MakeMariaDbEngine(const QString& serverFolder)
{
    return std::make_unique<MariaDbEngine>(serverFolder);
}

} // namespace engines
