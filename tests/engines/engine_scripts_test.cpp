// The SQL scripts our writers generate, run on real PostgreSQL, MariaDB and SQLite: every
// script runs without error, except the statements a system cannot run (each of those
// must fail for that reason and no other), and each engine's catalogue then holds the
// tables, columns and keys of the logical model.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "engine_models.h"
#include "expected_schema.h"
#include "mld/export_files.h"
#include "tables/mld_context.h"
#include "mld/sql_script_writer.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_write_context.h"
#include "sql_engine.h"
#include "support/shared_dir.h"

using namespace engines;

namespace {

// A database system with the type column of one database code.
struct EngineColumn {
    const char* name;
    EngineKind engine;
    int sgbd;
    const char* quotes; // CaracteresProtection when quoting is on
};

const EngineColumn kColumns[] = {
    {"postgresql", EngineKind::Postgres, SGBD_POSTGRESQL, "\""},
    {"sqlite", EngineKind::Sqlite, SGBD_SQLITE, "[]"},
    {"mariadb", EngineKind::MariaDb, SGBD_MARIADB, "`"},
    {"mysql", EngineKind::MariaDb, SGBD_MYSQL, "`"}, // the MySQL types, run on MariaDB
};

struct ScriptCase {
    int column;
    ModelId model;
    int naming;
    int position;
    bool quoted;
    int comments;
    bool cascade;

    const EngineColumn& Column() const { return kColumns[column]; }

    // Also the name of the schema, database or file the test uses.
    std::string Name() const
    {
        static const char* const namings[] = {"unnamed", "prefix", "suffix"};
        static const char* const positions[] = {"increate", "inalter", "fkinalter"};
        static const char* const comment[] = {"nocomment", "blockcomment", "linecomment", "commenton"};
        return QStringLiteral("%1_%2_%3_%4_%5_%6%7")
            .arg(QLatin1String(Column().name), ModelName(model), QLatin1String(namings[naming]),
                 QLatin1String(positions[position]), quoted ? QStringLiteral("quoted") : QStringLiteral("plain"),
                 QLatin1String(comment[comments]), cascade ? QStringLiteral("_cascade") : QString())
            .toStdString();
    }
};

void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.Name();
}

// Statements a system cannot run, by design of the script or of the system: each must fail,
// with this message, and `count` times.
struct ExpectedFailure {
    QString why;
    QRegularExpression message;
    int count;
};

QRegularExpression Message(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

int Occurrences(const QString& script, const QString& text)
{
    return int(script.count(text));
}

std::vector<ExpectedFailure> ExpectedFailures(const ScriptCase& c, const QString& script)
{
    const EngineKind engine = c.Column().engine;
    std::vector<ExpectedFailure> failures;
    if (engine == EngineKind::Sqlite && c.position != CONSTRAINT_IN_CREATE) {
        failures.push_back({QStringLiteral("SQLite's ALTER TABLE adds no constraint"),
                            Message(QStringLiteral("^near \"(PRIMARY|CONSTRAINT|UNIQUE|FOREIGN)\": syntax error$")),
                            Occurrences(script, QStringLiteral("ALTER TABLE "))});
    }
    if (c.comments == SQL_COMMENT_ON && engine != EngineKind::Postgres) {
        failures.push_back({QStringLiteral("no COMMENT ON statement"),
                            engine == EngineKind::Sqlite
                                ? Message(QStringLiteral("^near \"COMMENT\": syntax error$"))
                                : Message(QStringLiteral("^ERROR 1064: You have an error in your SQL syntax; .* "
                                                         "near 'COMMENT ON ")),
                            Occurrences(script, QStringLiteral("COMMENT ON "))});
    }
    if (c.model == ModelId::UnsetLengths) {
        static const QRegularExpression unset(QStringLiteral("CREATE TABLE [^;]*\\(\\?"));
        const QRegularExpression message =
            engine == EngineKind::Postgres ? Message(QStringLiteral("^syntax error at or near \"\\?\"$"))
            : engine == EngineKind::Sqlite ? Message(QStringLiteral("^near \"\\?\": syntax error$"))
                                           : Message(QStringLiteral("^ERROR 1064: You have an error in your SQL "
                                                                    "syntax; .* near '\\?"));
        int statements = 0;
        for (auto it = unset.globalMatch(script); it.hasNext(); it.next())
            ++statements;
        failures.push_back({QStringLiteral("a length left unset is written \"?\""), message, statements});
    }
    return failures;
}

// The expected schema as the engine's catalogue shows it.
Schema StoredForm(Schema schema, const SqlEngine& engine, bool quoted)
{
    auto name = [&](const QString& n) { return engine.StoredName(n, quoted); };
    auto names = [&](QStringList list) {
        for (QString& n : list)
            n = name(n);
        return list;
    };
    for (SchemaTable& t : schema.tables) {
        t.name = name(t.name);
        t.primaryKey.columns = names(t.primaryKey.columns);
        for (SchemaColumn& c : t.columns) {
            c.name = name(c.name);
            c.type = engine.CatalogueType(c.type);
            if (engine.PrimaryKeyImpliesNotNull() && t.primaryKey.columns.contains(c.name))
                c.notNull = true;
        }
        for (SchemaKey& u : t.uniques)
            u.columns = names(u.columns);
        for (SchemaForeignKey& f : t.foreignKeys) {
            f.columns = names(f.columns);
            f.refTable = name(f.refTable);
            f.refColumns = names(f.refColumns);
        }
    }
    return schema;
}

// Named constraints carry the names the naming mode gives: the exact primary-key name, and
// the kind and tables at the right ends of the others.
void ExpectConstraintNames(const Schema& actual, const SqlEngine& engine, const ScriptCase& c)
{
    if (c.naming == CONSTRAINT_NAME_NONE)
        return;
    const bool prefix = c.naming == CONSTRAINT_NAME_PREFIX;
    auto name = [&](const QString& n) { return engine.StoredName(n, c.quoted); };
    auto matches = [&](const QString& actualName, const QString& kind, const QString& core) {
        return prefix ? actualName.startsWith(name(kind + QLatin1Char('_') + core))
                      : actualName.startsWith(core) && actualName.endsWith(name(QLatin1Char('_') + kind));
    };
    for (const SchemaTable& t : actual.tables) {
        if (engine.ShowsPrimaryKeyName() && !t.primaryKey.columns.isEmpty()) {
            EXPECT_EQ(t.primaryKey.name, name(prefix ? QStringLiteral("PK_") + t.name : t.name + QStringLiteral("_PK")))
                << t.name.toStdString();
        }
        if (!engine.ShowsConstraintNames())
            continue;
        for (const SchemaKey& u : t.uniques)
            EXPECT_TRUE(matches(u.name, QStringLiteral("AK"), t.name)) << u.name.toStdString();
        for (const SchemaForeignKey& f : t.foreignKeys) {
            EXPECT_TRUE(matches(f.name, QStringLiteral("FK"), t.name + QLatin1Char('_') + f.refTable))
                << f.name.toStdString();
        }
    }
}

// Whether the key of table `name` is one counter column of its own: SQLite gets it on
// that column's line (INTEGER PRIMARY KEY AUTOINCREMENT) wherever the other keys go.
bool IsOwnCounterKey(const MldContext& mld, const QString& name)
{
    for (const auto& table : mld.lstTables) {
        if (table->strNom != name)
            continue;
        const MldTableContent& c = table->contenu;
        const CUnParametre* source = c.lstColonnes.size() == 1 ? c.lstColonnes.front()->pSource : nullptr;
        return c.lstSousTables.empty() && source && source->nFamille == TYPE_NUMERIQUE
               && source->nGenreNumerique == NUMERIQUE_COMPTEUR;
    }
    return false;
}

// Drops what the statements that failed by design would have created.
void DropFailedConstraints(Schema& schema, const ScriptCase& c, const MldContext& mld)
{
    if (c.Column().engine != EngineKind::Sqlite || c.position == CONSTRAINT_IN_CREATE)
        return;
    for (SchemaTable& t : schema.tables) {
        t.foreignKeys.clear();
        if (c.position == CONSTRAINT_IN_ALTER) {
            if (!IsOwnCounterKey(mld, t.name))
                t.primaryKey = SchemaKey();
            t.uniques.clear();
        }
    }
}

void DropUnsetTables(Schema& schema, const ScriptCase& c, const MldContext& mld)
{
    if (c.model != ModelId::UnsetLengths)
        return;
    std::erase_if(schema.tables, [&](const SchemaTable& t) {
        for (const auto& table : mld.lstTables) {
            if (table->strNom != t.name)
                continue;
            for (const auto& index : table->contenu.lstIndex) {
                if (index->strTypeSQL.contains(QLatin1String("(?")))
                    return true;
            }
        }
        return false;
    });
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Describe(const ScriptRun& run)
{
    return QStringLiteral("errors:\n  ") + run.errors.join(QStringLiteral("\n  ")) + QStringLiteral("\nclient:\n")
           + run.output;
}

class EngineScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(EngineScript, RunsAndGivesTheModel)
{
    const ScriptCase& c = GetParam();
    QString why;
    bool failed = false;
    std::unique_ptr<SqlEngine> engine = MakeEngine(c.Column().engine, &why, &failed);
    if (!engine) {
        if (failed)
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }

    std::unique_ptr<LogicalModel> model = BuildModel(c.model, c.Column().sgbd, c.comments);
    MldWriteOptions options;
    options.bExportSql = 1;
    options.bCascade = c.cascade ? 1 : 0;
    options.nNomContrainteCle = c.naming;
    options.nPositionContrainte = c.position;
    options.nSgbd = c.Column().sgbd;
    options.strProtection = c.quoted ? QString::fromLatin1(c.Column().quotes) : QString();
    SqlScriptSettings settings;
    settings.nModeCommentaire = c.comments;

    // The script file as the SQL export writes it (kept for a reviewer); the engines run its
    // bytes, the checks below read its statements.
    const QString space = QString::fromStdString(c.Name());
    const QString file = testsupport::outputDir() + QLatin1Char('/') + space + QStringLiteral(".sql");
    const ExportOutcome outcome = ExportSqlScript(file, model->mld, options, settings);
    ASSERT_FALSE(outcome.failed) << outcome.message.toStdString();
    const std::string where = "script: " + file.toStdString();
    const QByteArray bytes = FileBytes(file);
    const QString script = QString::fromLatin1(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QString error;
    ASSERT_TRUE(engine->CreateSpace(space, &error)) << error.toStdString();
    const ScriptRun run = engine->Run(space, bytes);
    ASSERT_TRUE(run.completed) << Describe(run).toStdString();

    const std::vector<ExpectedFailure> expected = ExpectedFailures(c, script);
    auto expectedFailure = [&](const QString& message) {
        return std::find_if(expected.begin(), expected.end(),
                            [&](const ExpectedFailure& f) { return f.message.match(message).hasMatch(); });
    };

    // Every error is one the case expects, each expected failure happens as often as its
    // statements occur, and nothing else fails.
    std::vector<int> seen(expected.size(), 0);
    for (const QString& message : run.errors) {
        const auto it = expectedFailure(message);
        if (it == expected.end()) {
            ADD_FAILURE() << "unexpected error: " << message.toStdString() << "\n" << where;
            continue;
        }
        ++seen[std::size_t(it - expected.begin())];
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GT(expected[i].count, 0) << expected[i].why.toStdString();
        EXPECT_EQ(seen[i], expected[i].count) << expected[i].why.toStdString() << "\n" << Describe(run).toStdString();
    }

    Schema actual;
    ASSERT_TRUE(engine->ReadCatalogue(space, &actual, &error)) << error.toStdString();
    const bool commentsStored = c.comments == SQL_COMMENT_ON && c.Column().engine == EngineKind::Postgres;
    Schema wanted = ExpectedSchema(model->mld, options, commentsStored);
    DropFailedConstraints(wanted, c, model->mld);
    DropUnsetTables(wanted, c, model->mld);
    EXPECT_EQ(SchemaText(actual), SchemaText(StoredForm(wanted, *engine, c.quoted))) << where;
    ExpectConstraintNames(actual, *engine, c);
}

// Every naming mode with every position on each system, for the two larger models; quoting
// and the comment modes spread over them so that each comes several times.
std::vector<ScriptCase> Cases()
{
    std::vector<ScriptCase> cases;
    for (int column = 0; column < int(std::size(kColumns)); ++column) {
        for (ModelId model : {ModelId::Commerce, ModelId::Buildings}) {
            const int shift = model == ModelId::Commerce ? 0 : 2;
            for (int position = 0; position < 3; ++position) {
                for (int naming = 0; naming < 3; ++naming) {
                    const bool quoted = (naming + position + shift / 2) % 2 == 0;
                    const int comments = (naming + 3 * position + shift) % 4;
                    const bool cascade = (naming + position) % 3 != 2;
                    cases.push_back({column, model, naming, position, quoted, comments, cascade});
                }
            }
        }
        cases.push_back({column, ModelId::Types, CONSTRAINT_NAME_PREFIX, CONSTRAINT_IN_CREATE, true,
                         SQL_COMMENT_NONE, false});
        cases.push_back({column, ModelId::Types, CONSTRAINT_NAME_NONE, CONSTRAINT_IN_CREATE, false,
                         SQL_COMMENT_NONE, false});
        cases.push_back({column, ModelId::UnsetLengths, CONSTRAINT_NAME_NONE, CONSTRAINT_IN_CREATE, false,
                         SQL_COMMENT_NONE, false});
        // Foreign keys towards tables further down run when they come after every table:
        // with "FK dans ALTER TABLE" everywhere, and with every key in ALTER TABLE on MySQL
        // and MariaDB, whose foreign keys come after all the other keys.
        cases.push_back({column, ModelId::Forward, CONSTRAINT_NAME_PREFIX, CONSTRAINT_FK_IN_ALTER, false,
                         SQL_COMMENT_NONE, false});
        if (kColumns[column].engine == EngineKind::MariaDb) {
            cases.push_back({column, ModelId::Forward, CONSTRAINT_NAME_SUFFIX, CONSTRAINT_IN_ALTER, true,
                             SQL_COMMENT_NONE, false});
        }
        // A conceptual model derived by the program's table builders, in each position.
        cases.push_back({column, ModelId::Derived, CONSTRAINT_NAME_PREFIX, CONSTRAINT_IN_CREATE, true,
                         SQL_COMMENT_LINE, true});
        cases.push_back({column, ModelId::Derived, CONSTRAINT_NAME_NONE, CONSTRAINT_IN_ALTER, false,
                         SQL_COMMENT_BLOCK, false});
        cases.push_back({column, ModelId::Derived, CONSTRAINT_NAME_SUFFIX, CONSTRAINT_FK_IN_ALTER, true,
                         SQL_COMMENT_ON, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineScript, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.Name(); });

// Every key in ALTER TABLE on MariaDB, in the common form (one ALTER TABLE statement per
// table with all its keys, a counter's key among them): each refusal below is a place
// where the MySQL and MariaDB scripts depart from that form, and their own script of the
// same model runs without error.
TEST(MariaDbKeysInAlterTable, TheCommonFormIsRefusedWhereTheScriptDeparts)
{
    QString why;
    bool failed = false;
    std::unique_ptr<SqlEngine> engine = MakeEngine(EngineKind::MariaDb, &why, &failed);
    if (!engine) {
        if (failed)
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    auto refused = [](const ScriptRun& run, const QRegularExpression& refusal) {
        return std::any_of(run.errors.begin(), run.errors.end(),
                           [&](const QString& m) { return refusal.match(m).hasMatch(); });
    };

    // A counter's key added by ALTER TABLE: the table is refused when it is created. (The
    // writer never puts an AUTO_INCREMENT key in ALTER TABLE, so the common form is written
    // out here.)
    QString error;
    const QString counterSpace = QStringLiteral("mariadb_keys_in_alter_counter_common");
    ASSERT_TRUE(engine->CreateSpace(counterSpace, &error)) << error.toStdString();
    const ScriptRun counter = engine->Run(counterSpace, QByteArrayLiteral("CREATE TABLE T(\r\n"
                                                                         "   id INT AUTO_INCREMENT,\r\n"
                                                                         "   nom VARCHAR(30)\r\n"
                                                                         ");\r\n"
                                                                         "\r\n"
                                                                         "ALTER TABLE T\r\n"
                                                                         "   ADD PRIMARY KEY(id);\r\n"));
    ASSERT_TRUE(counter.completed) << Describe(counter).toStdString();
    EXPECT_TRUE(refused(counter, Message(QStringLiteral("^ERROR 1075: Incorrect table definition; there can be only "
                                                        "one auto column and it must be defined as a key"))))
        << Describe(counter).toStdString();

    // Foreign keys whose key is not in place when their statement runs: the common form,
    // as the writer gives it for other systems, is refused.
    const QRegularExpression foreignKeyRefused =
        Message(QStringLiteral("^ERROR 1005: Can't create table .*\\(errno: 150 "));
    const struct {
        const char* name;
        ModelId model;
        QRegularExpression refusal;
    } cases[] = {
        {"counter", ModelId::Types, QRegularExpression()},
        {"reflexive", ModelId::Buildings, foreignKeyRefused},
        {"forward", ModelId::Forward, foreignKeyRefused},
    };
    for (const auto& c : cases) {
        for (const bool common : {true, false}) {
            if (common && c.model == ModelId::Types)
                continue; // written out above
            std::unique_ptr<LogicalModel> model = BuildModel(c.model, SGBD_MARIADB, SQL_COMMENT_NONE);
            MldWriteOptions options;
            options.bExportSql = 1;
            options.nPositionContrainte = CONSTRAINT_IN_ALTER;
            options.nSgbd = common ? -1 : SGBD_MARIADB;
            const QString space = QStringLiteral("mariadb_keys_in_alter_%1_%2")
                                      .arg(QLatin1String(c.name), common ? QStringLiteral("common")
                                                                         : QStringLiteral("mariadb"));
            const QString file = testsupport::outputDir() + QLatin1Char('/') + space + QStringLiteral(".sql");
            const ExportOutcome outcome = ExportSqlScript(file, model->mld, options, SqlScriptSettings());
            ASSERT_FALSE(outcome.failed) << outcome.message.toStdString();
            ASSERT_TRUE(engine->CreateSpace(space, &error)) << error.toStdString();
            const ScriptRun run = engine->Run(space, FileBytes(file));
            ASSERT_TRUE(run.completed) << Describe(run).toStdString();
            if (common) {
                EXPECT_TRUE(refused(run, c.refusal)) << c.name << "\n" << Describe(run).toStdString();
            } else {
                EXPECT_TRUE(run.errors.isEmpty()) << c.name << "\n" << Describe(run).toStdString();
            }
        }
    }
}

// A counter key on SQLite is a real counter: after its rows are deleted, the next row
// gets a new number, where a plain INTEGER PRIMARY KEY would give the freed one again.
TEST(SqliteCounterKey, KeepsItsSequence)
{
    QString why;
    bool failed = false;
    std::unique_ptr<SqlEngine> engine = MakeEngine(EngineKind::Sqlite, &why, &failed);
    if (!engine) {
        if (failed)
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    for (const int naming : {CONSTRAINT_NAME_NONE, CONSTRAINT_NAME_PREFIX}) {
        std::unique_ptr<LogicalModel> model = BuildModel(ModelId::Commerce, SGBD_SQLITE, SQL_COMMENT_NONE);
        MldWriteOptions options;
        options.bExportSql = 1;
        options.nNomContrainteCle = naming;
        options.nSgbd = SGBD_SQLITE;
        const QString space = QStringLiteral("sqlite_counter_key_%1").arg(naming);
        const QString file = testsupport::outputDir() + QLatin1Char('/') + space + QStringLiteral(".sql");
        const ExportOutcome outcome = ExportSqlScript(file, model->mld, options, SqlScriptSettings());
        ASSERT_FALSE(outcome.failed) << outcome.message.toStdString();
        QString error;
        ASSERT_TRUE(engine->CreateSpace(space, &error)) << error.toStdString();
        const ScriptRun created = engine->Run(space, FileBytes(file));
        ASSERT_TRUE(created.completed && created.errors.isEmpty()) << Describe(created).toStdString();
        const ScriptRun rows = engine->Run(space, QByteArrayLiteral("INSERT INTO CLIENT(nom) VALUES('a');\r\n"
                                                                    "DELETE FROM CLIENT;\r\n"
                                                                    "INSERT INTO CLIENT(nom) VALUES('b');\r\n"
                                                                    "SELECT 'id=' || num_client FROM CLIENT;\r\n"));
        ASSERT_TRUE(rows.completed && rows.errors.isEmpty()) << Describe(rows).toStdString();
        EXPECT_TRUE(rows.output.contains(QStringLiteral("id=2"))) << Describe(rows).toStdString();
    }
}

} // namespace
