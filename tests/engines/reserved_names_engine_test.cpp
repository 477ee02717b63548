// Tables and columns named with every word that some system reserves, written for each
// engine's own system: the script loads, the words that system refuses bare being quoted
// and the others written bare.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/text_helpers.h"
#include "engine_models.h"
#include "mld/sql_script_writer.h"
#include "mld/sql_write_context.h"
#include "sql_engine.h"
#include "sql_rules/sql_names.h"
#include "sql_rules/sql_system_words.h"
#include "sql_rules/sql_types.h"

using namespace engines;

namespace {

// The common SQL words and those of every system's list, once each, that can name a column.
QStringList EveryReservedWord()
{
    QStringList words;
    for (const QString& word : SqlReservedWords())
        words << word;
    for (const int sgbd : {SGBD_MYSQL, SGBD_ORACLE, SGBD_POSTGRESQL, SGBD_SQLSERVER, SGBD_SYBASE, SGBD_MARIADB,
                           SGBD_SQLITE})
        words << SystemReservedWords(sgbd);
    // What a model names a column is made of letters, digits and "_" ("end-exec" is not).
    static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    words = words.filter(name);
    words.removeDuplicates();
    words.sort();
    return words;
}

CUnParametre Integer()
{
    CUnParametre p;
    p.nFamille = TYPE_NUMERIQUE;
    p.nGenreNumerique = NUMERIQUE_ENTIER;
    p.nTailleEntier = ENTIER_32_BITS;
    return p;
}

struct ReservedCase {
    EngineKind engine;
    int sgbd;
    const char* name;
};

class ReservedNamesOnEngines : public ::testing::TestWithParam<ReservedCase> {};

TEST_P(ReservedNamesOnEngines, EveryReservedWordNamesATableOrAColumn)
{
    const ReservedCase& c = GetParam();
    QString why;
    bool failed = false;
    std::unique_ptr<SqlEngine> engine = MakeEngine(c.engine, &why, &failed);
    if (!engine) {
        if (failed)
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    const QStringList words = EveryReservedWord();
    LogicalModel model(c.sgbd, SQL_COMMENT_NONE);
    // One table with a column of each word, tables named with some of them, and foreign
    // keys whose columns and referenced tables bear them.
    MldTable* columns = model.Table(QStringLiteral("words"));
    model.Key(*columns, QStringLiteral("id"), Integer());
    for (const QString& word : words)
        model.Column(*columns, word, Integer());
    MldTable* refs = model.Table(QStringLiteral("refs"));
    model.Key(*refs, QStringLiteral("id"), Integer());
    for (const char* name : {"key", "limit", "level", "lineno", "returning", "transaction", "lines", "table", "user"}) {
        MldTable* named = model.Table(QString::fromLatin1(name));
        model.Key(*named, QString::fromLatin1(name), Integer());
        model.ForeignKeyTo(*refs, *named, false);
    }
    MldWriteOptions options;
    options.nSgbd = c.sgbd;
    // The named tables come after the table that refers to them: the foreign keys go in
    // ALTER TABLE, which SQLite has no need of (it checks references when rows come).
    options.nPositionContrainte = c.engine == EngineKind::Sqlite ? CONSTRAINT_IN_CREATE : CONSTRAINT_FK_IN_ALTER;
    SqlWriteContext ctx;
    WriteSqlScript(ctx, model.mld, options, SqlScriptSettings(), nullptr);
    const QString script = ctx.txtCreate.Text();

    const QString space = QStringLiteral("reserved_") + QString::fromLatin1(c.name);
    QString error;
    ASSERT_TRUE(engine->CreateSpace(space, &error)) << error.toStdString();
    const ScriptRun run = engine->Run(space, ToEightBitText(ToCrLfLineEnds(script)));
    EXPECT_TRUE(run.completed) << run.output.toStdString();
    EXPECT_EQ(run.errors, QStringList()) << run.output.left(4000).toStdString();
    Schema schema;
    ASSERT_TRUE(engine->ReadCatalogue(space, &schema, &error)) << error.toStdString();
    EXPECT_EQ(schema.tables.size(), 11);
}

const ReservedCase kReservedCases[] = {
    {EngineKind::Postgres, SGBD_POSTGRESQL, "postgresql"},
    {EngineKind::MariaDb, SGBD_MARIADB, "mariadb"},
    {EngineKind::Sqlite, SGBD_SQLITE, "sqlite"},
};

INSTANTIATE_TEST_SUITE_P(Engines, ReservedNamesOnEngines, ::testing::ValuesIn(kReservedCases),
                         [](const ::testing::TestParamInfo<ReservedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
