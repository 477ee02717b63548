// PostgreSQL: one schema per test in the database "postgres" of the run's server; the
// script runs through psql with that schema first on the search path. psql reads the
// Latin-1 file as it is (client encoding LATIN1).
#include <QRegularExpression>

#include "postgres_server.h"
#include "process_runner.h"
#include "sql_engine.h"

namespace engines {

namespace {

// The left side is a pattern for the type as the script writes it, the right side the catalogue's
// spelling, with \1 and \2 standing for the captured numbers: VARCHAR(40) becomes character
// varying(40). "serial" is not a type the server stores; ReadCatalogue builds that word itself so
// that both sides agree.
const TypeRule kTypes[] = {
    {"SERIAL", "serial"},
    {"SMALLINT", "smallint"},
    {"INTEGER", "integer"},
    {"BIGINT", "bigint"},
    {"VARCHAR\\((\\d+)\\)", "character varying(\\1)"},
    {"CHAR\\((\\d+)\\)", "character(\\1)"},
    {"BIT VARYING\\((\\d+)\\)", "bit varying(\\1)"},
    {"BIT\\((\\d+)\\)", "bit(\\1)"},
    {"TEXT", "text"},
    {"BYTEA", "bytea"},
    {"NUMERIC\\((\\d+),(\\d+)\\)", "numeric(\\1,\\2)"},
    {"REAL", "real"},
    {"DOUBLE PRECISION", "double precision"},
    {"MONEY", "money"},
    {"DATE", "date"},
    {"TIME", "time without time zone"},
    {"TIMESTAMP", "timestamp without time zone"},
    {"TIMESTAMPTZ", "timestamp with time zone"},
    {"BOOLEAN", "boolean"},
    {"XML", "xml"},
};

// Turns the one-letter codes of confdeltype and confupdtype into SQL words. Keys that are not
// foreign carry blank or empty codes, which also end in the empty string.
QString Action(const QString& code)
{
    if (code == QLatin1String("c"))
        return QStringLiteral("CASCADE");
    if (code == QLatin1String("n"))
        return QStringLiteral("SET NULL");
    if (code == QLatin1String("d"))
        return QStringLiteral("SET DEFAULT");
    if (code == QLatin1String("r"))
        return QStringLiteral("RESTRICT");
    return QString(); // "a": no action
}

// Tables (partitioned ones too) with their comments; columns with type, NOT NULL, counter
// default, collation other than the type's and comment; key constraints with their columns
// in key order, and the unique indexes on plain columns as unique keys.
QString CatalogueQueries(const QString& space)
{
    // The name is compared with nspname as it stands, while CreateSpace writes it unquoted and the
    // server folds it. It must therefore be in lower case and hold no quote.
    const QString schema = QLatin1Char('\'') + space + QLatin1Char('\'');
    // Keys are stored as arrays of column numbers; WITH ORDINALITY numbers the entries so that
    // string_agg can keep their order. A conkey of {3,1} gives the name of column 3, then that of
    // column 1.
    const QString keyColumns = QStringLiteral(
        "(SELECT string_agg(a.attname, ',' ORDER BY k.ord) FROM unnest(%1) WITH ORDINALITY k(num, ord) "
        "JOIN pg_attribute a ON a.attrelid = %2 AND a.attnum = k.num)");
    // The first field tags each row and ReadCatalogue picks the others by position, so a field
    // added or moved here must be changed there too. Both K queries return nine fields for that
    // reason. Dropped columns stay in pg_attribute and system columns have negative numbers, hence
    // the filters on attisdropped and attnum. The last query leaves out indexes that a constraint
    // names, so that a unique constraint is not listed twice.
    return QStringLiteral(
               "SELECT 'T', c.relname, coalesce(obj_description(c.oid, 'pg_class'), '') "
               "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
               "WHERE n.nspname = %1 AND c.relkind IN ('r', 'p');\n"
               "SELECT 'C', c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
               "coalesce(pg_get_expr(d.adbin, d.adrelid), ''), "
               "CASE WHEN a.attcollation <> 0 AND a.attcollation <> t.typcollation THEN co.collname ELSE '' END, "
               "coalesce(col_description(c.oid, a.attnum), ''), a.attgenerated, a.attidentity "
               "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
               "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_type t ON t.oid = a.atttypid "
               "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
               "LEFT JOIN pg_collation co ON co.oid = a.attcollation "
               "WHERE n.nspname = %1 AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped "
               "ORDER BY c.relname, a.attnum;\n"
               "SELECT 'K', c.relname, con.conname, con.contype, %2, coalesce(r.relname, ''), "
               "coalesce(%3, ''), con.confdeltype, con.confupdtype "
               "FROM pg_constraint con JOIN pg_class c ON c.oid = con.conrelid "
               "JOIN pg_namespace n ON n.oid = c.relnamespace LEFT JOIN pg_class r ON r.oid = con.confrelid "
               "WHERE n.nspname = %1 AND con.contype IN ('p', 'u', 'f');\n"
               "SELECT 'K', c.relname, ic.relname, 'u', %4, '', '', '', '' "
               "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid JOIN pg_class c ON c.oid = i.indrelid "
               "JOIN pg_namespace n ON n.oid = c.relnamespace "
               "WHERE n.nspname = %1 AND c.relkind IN ('r', 'p') AND i.indisunique AND NOT i.indisprimary "
               "AND i.indexprs IS NULL AND i.indpred IS NULL "
               "AND NOT EXISTS (SELECT 1 FROM pg_constraint con WHERE con.conindid = i.indexrelid);\n")
        .arg(schema, keyColumns.arg(QStringLiteral("con.conkey"), QStringLiteral("con.conrelid")),
             keyColumns.arg(QStringLiteral("con.confkey"), QStringLiteral("con.confrelid")),
             keyColumns.arg(QStringLiteral("i.indkey::int2[]"), QStringLiteral("i.indrelid")));
}

class PostgresEngine : public SqlEngine {
public:
    explicit PostgresEngine(const QString& folder) : m_folder(folder) {}

    EngineKind Kind() const override { return EngineKind::Postgres; }

    bool CreateSpace(const QString& space, QString* error) override
    {
        // The single argument fills both %1. Dropping first, with CASCADE, lets a name be used
        // again: the tables of an earlier run go with their schema.
        const ProcessResult r = Psql(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1;").arg(space));
        if (!r.Succeeded())
            *error = r.Describe();
        return r.Succeeded();
    }

    ScriptRun Run(const QString& space, const QByteArray& scriptFile) override
    {
        ProcessOptions options = Options(space);
        // Replaces the UTF8 that Options sets, so that the server converts the script's bytes from
        // Latin-1.
        options.environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("LATIN1"));
        options.input = scriptFile;
        options.timeoutMs = 120000;
        // Without ON_ERROR_STOP psql goes on after a failed statement and still exits with 0, so
        // one run collects the errors of the whole script. Reading through "-f -" makes psql put
        // the input's name and line number before its messages, which the pattern below needs.
        const ProcessResult r = RunProcess(PostgresServer::Psql(), Arguments() << QStringLiteral("-f")
                                                                                 << QStringLiteral("-"),
                                           options);
        ScriptRun run;
        // This only tells that psql ended by itself; failed statements show in the errors.
        run.completed = r.finished;
        // Messages come in the client encoding.
        run.output = r.Describe() + QStringLiteral("\n") + QString::fromLatin1(r.err);
        // From a line such as "psql:f.sql:12: ERROR:  division by zero" only "division by zero" is
        // kept. The multiline option lets ^ and $ match at each line of the output.
        static const QRegularExpression error(QStringLiteral("^psql:[^\\n]*?:\\d+: ERROR:  ([^\\n]*)$"),
                                              QRegularExpression::MultilineOption);
        for (auto it = error.globalMatch(QString::fromLatin1(r.err)); it.hasNext();)
            run.errors << it.next().captured(1);
        // A lost connection or a timeout may leave no ERROR line; the run must still not look like
        // a success.
        if (!r.Succeeded() && run.errors.isEmpty())
            run.errors << r.Describe();
        return run;
    }

    bool ReadCatalogue(const QString& space, Schema* schema, QString* error) override
    {
        const ProcessResult r = Psql(CatalogueQueries(space));
        if (!r.Succeeded()) {
            *error = r.Describe();
            return false;
        }
        *schema = Schema();
        const QList<QStringList> rows = CatalogueRows(QString::fromUtf8(r.out));
        // Tables go in first, because the second pass looks each row's table up by name. That pass
        // adds no table, so the pointer it gets is not upset by a growing list.
        for (const QStringList& row : rows) {
            if (row.value(0) == QLatin1String("T"))
                schema->tables.push_back(SchemaTable{row.value(1), row.value(2), {}, {}, {}, {}});
        }
        for (const QStringList& row : rows) {
            SchemaTable* table = schema->Table(row.value(1));
            if (!table)
                continue;
            if (row.value(0) == QLatin1String("C")) {
                QString type = row.value(3);
                // The server keeps a serial column as an integer whose default is nextval(...), so
                // the word is put back to compare with the script's type. A bigint with such a
                // default stays bigint.
                if (row.value(5).startsWith(QLatin1String("nextval(")) && type == QLatin1String("integer"))
                    type = QStringLiteral("serial");
                // Added after the serial test, which needs the bare type, and in the form that
                // CatalogueType produces.
                if (!row.value(6).isEmpty())
                    type += QStringLiteral(" COLLATE ") + row.value(6);
                // psql prints booleans as t and f. Default, generated and identity codes share one
                // text: a plain column with default 0 gives "0 generated '' identity ''".
                table->columns.push_back(SchemaColumn{
                    row.value(2), type, row.value(4) == QLatin1String("t"), row.value(7),
                    QStringLiteral("%1 generated '%2' identity '%3'").arg(row.value(5), row.value(8), row.value(9))});
            } else if (row.value(0) == QLatin1String("K")) {
                AddCatalogueKey(*table, row, QStringLiteral("p"), QStringLiteral("u"), Action);
            }
        }
        return true;
    }


    // Unquoted names are folded to lower case (ASCII letters only in a UTF-8 database).
    QString StoredName(const QString& name, bool quoted) const override
    {
        if (quoted)
            return name;
        QString folded = name;
        // QChar::toLower alone would also change accented letters; with the range test "ÉTAT_Id"
        // becomes "État_id".
        for (QChar& c : folded) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = c.toLower();
        }
        return folded;
    }

    QString CatalogueType(const QString& sqlType) const override
    {
        static const QRegularExpression collate(QStringLiteral("^(.*) COLLATE (\\S+)$"));
        const QRegularExpressionMatch m = collate.match(sqlType);
        // The type before COLLATE is mapped by a second call and the collation is folded like any
        // unquoted name: "VARCHAR(20) COLLATE French" gives "character varying(20) COLLATE
        // french".
        if (m.hasMatch())
            return CatalogueType(m.captured(1)) + QStringLiteral(" COLLATE ") + StoredName(m.captured(2), false);
        return MapType(sqlType, kTypes, std::size(kTypes));
    }

private:
    QStringList Arguments() const
    {
        // -X skips the user's psqlrc, while -q, -A and -t leave nothing but rows with separated
        // fields for CatalogueRows to split. psql takes a host that begins with a slash as a
        // socket folder, so m_folder must be an absolute path.
        return {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                QStringLiteral("-F"), QString(QLatin1Char(kFieldSeparator)), QStringLiteral("-h"), m_folder,
                QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), QStringLiteral("postgres")};
    }

    ProcessOptions Options(const QString& space) const
    {
        ProcessOptions options;
        options.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        options.environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
        // Sent when the session opens, so unqualified names in the script are created and found in
        // that schema. The name must hold no blank, which would end the option.
        if (!space.isEmpty())
            options.environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=") + space);
        return options;
    }

    // Statements read from the standard input: each one's rows are printed.
    ProcessResult Psql(const QString& sql) const
    {
        ProcessOptions options = Options(QString());
        options.input = sql.toUtf8();
        // Unlike in Run, the first error stops psql with a non-zero exit code, which is how
        // CreateSpace and ReadCatalogue learn of a failure.
        return RunProcess(PostgresServer::Psql(),
                          Arguments() << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1")
                                      << QStringLiteral("-f") << QStringLiteral("-"),
                          options);
    }

    QString m_folder;
};

} // namespace

std::unique_ptr<SqlEngine> MakePostgresEngine(const QString& socketFolder)
{
    // The engine only connects: the server of that folder must already run, and its caller stops
    // it.
    return std::make_unique<PostgresEngine>(socketFolder);
}

} // namespace engines
