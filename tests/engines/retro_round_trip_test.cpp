// A sample script turned into a conceptual model, whose SQL is generated again for the
// script's own system: run on the same real server, the generated script must create the
// same tables, columns, primary keys and foreign keys as the original.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "common/text_helpers.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "mld/sql_types.h"
#include "model/generation_job.h"
#include "model/services/generation_launcher.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd.h"
#include "sample_script.h"

using namespace engines;

namespace {

struct RoundTripCase {
    const char* file; // under sql-samples/
    EngineKind engine;
    int sgbd;
    const char* quotes;
};

// Left out: mariadb/spring_batch.sql, whose table without a primary key
// (BATCH_JOB_EXECUTION_PARAMS) becomes an entity without an identifier: its logical model
// marks the missing key as an error and no script is generated until the user gives the
// entity an identifier. Under the sanitizers each 2,000-table sample takes about 20 s
// (load 8).
const RoundTripCase kCases[] = {
    {"postgresql/chinook.sql", EngineKind::Postgres, SGBD_POSTGRESQL, "\""},
    {"mysql/chinook.sql", EngineKind::MariaDb, SGBD_MYSQL, "`"},
    {"sqlite/chinook.sql", EngineKind::Sqlite, SGBD_SQLITE, "[]"},
    {"sqlite/synthetic_2000.sql", EngineKind::Sqlite, SGBD_SQLITE, "[]"},
    {"postgresql/synthetic_2000.sql", EngineKind::Postgres, SGBD_POSTGRESQL, "\""},
    {"mysql/synthetic_2000.sql", EngineKind::MariaDb, SGBD_MYSQL, "`"},
};

class KeepJob : public GenerationLauncher {
public:
    void Launch(std::unique_ptr<GenerationJob> job) override { last = std::move(job); }
    void StopAndWait(CZizarirDoc*) override {}
    std::unique_ptr<GenerationJob> last;
};

// Tables sorted, each with its columns (sorted: the model orders them its own way), its
// primary key and its foreign keys; sequences that MariaDB lists as tables left out.
QString CatalogueText(const Schema& schema, const QStringList& sequences)
{
    QStringList text;
    for (const SchemaTable& t : schema.tables) {
        if (sequences.contains(t.name.toLower()))
            continue;
        QStringList columns;
        for (const SchemaColumn& c : t.columns)
            columns << c.name.toLower();
        columns.sort();
        QStringList keys;
        if (!t.primaryKey.columns.isEmpty()) {
            QStringList pk = t.primaryKey.columns;
            for (QString& c : pk)
                c = c.toLower();
            pk.sort();
            keys << QStringLiteral("PK(") + pk.join(u',') + u')';
        }
        for (const SchemaForeignKey& f : t.foreignKeys) {
            // Pairs sorted by column: the model may list a key's columns in another order.
            QStringList pairs;
            for (qsizetype i = 0; i < f.columns.size(); ++i)
                pairs << f.columns[i].toLower() + u'>' + f.refColumns.value(i).toLower();
            pairs.sort();
            keys << QStringLiteral("FK->%1(%2)").arg(f.refTable.toLower(), pairs.join(u','));
        }
        keys.sort();
        text << QStringLiteral("table %1\n  columns %2\n  %3").arg(t.name.toLower(), columns.join(u','), keys.join(QStringLiteral("\n  ")));
    }
    text.sort();
    return text.join(u'\n');
}

// Runs a script in a fresh place and reads what it created.
bool RunAndRead(SqlEngine& engine, EngineKind kind, const QString& space, const QString& script, Schema& schema)
{
    QString error;
    EXPECT_TRUE(engine.CreateSpace(space, &error)) << error.toStdString();
    // SQLite syncs its file after every statement out of a transaction.
    const QString text = kind == EngineKind::Sqlite ? QStringLiteral("BEGIN;\n") + script + QStringLiteral("\nCOMMIT;\n")
                                                    : script;
    const ScriptRun run = engine.Run(space, ToEightBitText(ToCrLfLineEnds(text)));
    EXPECT_TRUE(run.completed) << run.output.toStdString();
    EXPECT_EQ(run.errors, QStringList()) << space.toStdString() << "\n" << run.output.left(4000).toStdString();
    EXPECT_TRUE(engine.ReadCatalogue(space, &schema, &error)) << error.toStdString();
    return run.completed && run.errors.isEmpty();
}

class RetroRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RetroRoundTrip, GeneratedScriptCreatesTheSameTablesAndKeys)
{
    const RoundTripCase& c = GetParam();
    QString script;
    std::unique_ptr<SqlEngine> engine;
    OpenSample(c.file, c.engine, script, engine);
    if (IsSkipped() || HasFatalFailure())
        return;

    // The model, as the dialog builds it, in a document of the script's system.
    KeepJob launcher;
    DocumentServices services;
    services.generation = &launcher;
    CZizarirDoc doc(services);
    doc.ResetSettings();
    doc.m_settings.FormatSGBD = c.sgbd;
    doc.SetCaracteresProtection(QString::fromLatin1(c.quotes));
    ViewContext view;
    doc.AttachView(&view);
    CAnalyseurLDD analyser(script, doc.m_settings, doc.m_sgbdPerso);
    ASSERT_EQ(analyser.Run(), 1) << analyser.ErrorText().toStdString();
    McdBuilder builder(doc, &view);
    GenerateMcd(analyser, builder);
    doc.DetachView(&view);
    ASSERT_TRUE(launcher.last);
    const std::atomic<quint64> newest{launcher.last->id};
    const std::atomic<bool> closing{false};
    const GenerationResult result = RunGenerationJob(*launcher.last, StopToken(newest, closing, launcher.last->id, false));
    const QString generated = result.sql.Text();
    ASSERT_FALSE(generated.isEmpty());

    QString space = QString::fromLatin1(c.file);
    space.replace(u'/', u'_').chop(int(qstrlen(".sql")));
    {
        QFile out(testsupport::outputDir() + QStringLiteral("/retro_") + space + QStringLiteral(".sql"));
        if (out.open(QIODevice::WriteOnly))
            out.write(generated.toUtf8());
    }
    Schema original, regenerated;
    ASSERT_TRUE(RunAndRead(*engine, c.engine, QStringLiteral("rt_orig_") + space, script, original));
    ASSERT_TRUE(RunAndRead(*engine, c.engine, QStringLiteral("rt_gen_") + space, generated, regenerated));
    EXPECT_EQ(CatalogueText(regenerated, {}), CatalogueText(original, Sequences(script)));
}

INSTANTIATE_TEST_SUITE_P(Samples, RetroRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             QString name = QString::fromLatin1(info.param.file);
                             name.chop(int(qstrlen(".sql")));
                             name.replace(u'/', u'_');
                             return name.toStdString();
                         });

} // namespace
