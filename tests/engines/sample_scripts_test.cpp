// Scripts of public sample databases, read by the reverse-engineering analyser and run on a
// real PostgreSQL, MariaDB or SQLite: the analyser must find every table, column, primary
// key, foreign key and unique key that the engine's catalogue holds after the script ran.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "sql_rules/sql_types.h"
#include "retro/analyseur_ldd.h"
#include "sample_script.h"

using namespace engines;

namespace {

// Engine and database code are separate fields because they can differ: the mysql/ samples run on
// MariaDB but are analysed as SGBD_MYSQL.
struct SampleCase {
    const char* file;   // under sql-samples/
    EngineKind engine;
    int sgbd;           // the document's database code for the analysis
    const char* quotes; // the document's identifier quotes
};

// mariadb/spring_batch.sql, which the round trip leaves out, can stand here: only the analysis is
// tested, and a table without a primary key just gets no PK line on either side. Names must end in
// .sql, since four characters are cut from them without a check.
const SampleCase kSamples[] = {
    {"postgresql/chinook.sql", EngineKind::Postgres, SGBD_POSTGRESQL, "\""},
    {"postgresql/synthetic_2000.sql", EngineKind::Postgres, SGBD_POSTGRESQL, "\""},
    {"mysql/chinook.sql", EngineKind::MariaDb, SGBD_MYSQL, "`"},
    {"mysql/synthetic_2000.sql", EngineKind::MariaDb, SGBD_MYSQL, "`"},
    {"mariadb/spring_batch.sql", EngineKind::MariaDb, SGBD_MARIADB, "`"},
    {"sqlite/chinook.sql", EngineKind::Sqlite, SGBD_SQLITE, "[]"},
    {"sqlite/synthetic_2000.sql", EngineKind::Sqlite, SGBD_SQLITE, "\""},
};

// Names are compared without case: PostgreSQL folds unquoted names, the others keep them.
QString Fold(const QString& name)
{
    return name.toLower();
}

// Keeps the order given, so a key on (b,a) differs from one on (a,b): the order of key columns is
// part of what is compared.
QString Fold(const QStringList& names)
{
    QStringList folded;
    for (const QString& name : names)
        folded << Fold(name);
    return folded.join(u',');
}

// One block per table, tables sorted: its columns in order, then its keys sorted.
QString Canonical(std::vector<std::pair<QString, QStringList>> tables)
{
    // Pairs compare by name first, so the order in which tables were created or listed has no
    // effect. The lines of a table stay as passed: the callers sort the keys but not the columns.
    std::sort(tables.begin(), tables.end());
    QString text;
    for (auto& [name, lines] : tables) {
        text += QStringLiteral("table ") + name + u'\n';
        for (const QString& line : lines)
            text += QStringLiteral("  ") + line + u'\n';
    }
    return text;
}

// Writes the catalogue in the same format as AnalyserText; the two must change together, as the
// test compares plain text. `sequences` must be in lower case, since the folded table name is
// looked up in it.
QString EngineText(const Schema& schema, const QStringList& sequences)
{
    std::vector<std::pair<QString, QStringList>> tables;
    for (const SchemaTable& t : schema.tables) {
        if (sequences.contains(Fold(t.name)))
            continue;
        QStringList lines;
        for (const SchemaColumn& c : t.columns)
            lines << QStringLiteral("column ") + Fold(c.name);
        QStringList keys;
        if (!t.primaryKey.columns.isEmpty())
            keys << QStringLiteral("PK(") + Fold(t.primaryKey.columns) + u')';
        for (const SchemaKey& u : t.uniques)
            keys << QStringLiteral("UQ(") + Fold(u.columns) + u')';
        for (const SchemaForeignKey& f : t.foreignKeys) {
            // Only CASCADE leaves a mark, to match the single flag read on the analyser's side:
            // SET NULL and NO ACTION give the same line, and update actions are not compared. A
            // cascading key reads FK(artistid)->artist(artistid) ON DELETE CASCADE.
            keys << QStringLiteral("FK(%1)->%2(%3)%4").arg(Fold(f.columns), Fold(f.refTable), Fold(f.refColumns),
                                                           f.onDelete == QLatin1String("CASCADE")
                                                               ? QStringLiteral(" ON DELETE CASCADE")
                                                               : QString());
        }
        keys.sort();
        tables.emplace_back(Fold(t.name), lines + keys);
    }
    return Canonical(std::move(tables));
}

QString AnalyserText(const CAnalyseurLDD& a)
{
    std::vector<std::pair<QString, QStringList>> tables;
    for (const auto& t : a.lstInstructions) {
        QStringList lines;
        // Elements come in table order, which may not be the key's, so each key column is kept
        // with its place: columns a and b with places 2 and 1 give PK(b,a).
        std::vector<std::pair<int, QString>> primaryKey;
        for (const auto& e : t->lstElements) {
            if (!e->IsColumn())
                continue;
            lines << QStringLiteral("column ") + Fold(e->strNom);
            if (e->parametre.bIdentifiant)
                primaryKey.emplace_back(e->nPlaceCle, Fold(e->strNom));
        }
        QStringList keys;
        if (!primaryKey.empty()) {
            std::sort(primaryKey.begin(), primaryKey.end());
            QStringList names;
            for (const auto& [place, name] : primaryKey)
                names << name;
            keys << QStringLiteral("PK(") + names.join(u',') + u')';
        }
        // This second pass has no IsColumn() test: unique and foreign keys are taken from columns
        // and from the other elements alike.
        for (const auto& e : t->lstElements) {
            for (const auto& u : e->lstUniques)
                keys << QStringLiteral("UQ(") + Fold(u->lstColonnes) + u')';
            for (const auto& f : e->lstContraintes) {
                keys << QStringLiteral("FK(%1)->%2(%3)%4").arg(Fold(f->lstColonnes), Fold(f->strTableRef),
                                                               Fold(f->lstColonnesRef),
                                                               f->complement.bOnDeleteCascade
                                                                   ? QStringLiteral(" ON DELETE CASCADE")
                                                                   : QString());
            }
        }
        keys.sort();
        tables.emplace_back(Fold(t->strTable), lines + keys);
    }
    return Canonical(std::move(tables));
}

class SampleScript : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleScript, AnalyserFindsWhatTheEngineHolds)
{
    const SampleCase& c = GetParam();
    QString script;
    std::unique_ptr<SqlEngine> engine;
    OpenSample(c.file, c.engine, script, engine);
    if (IsSkipped() || HasFatalFailure())
        return;

    // The engines read their script file as Latin-1.
    QString space = QStringLiteral("sample_") + QString::fromLatin1(c.file);
    // "postgresql/chinook.sql" gives the space sample_postgresql_chinook.
    space.replace(u'/', u'_').chop(int(qstrlen(".sql")));
    QString error;
    ASSERT_TRUE(engine->CreateSpace(space, &error)) << error.toStdString();
    // SQLite syncs its file after every statement out of a transaction.
    const QString runScript = c.engine == EngineKind::Sqlite
                                   ? QStringLiteral("BEGIN;\n") + script + QStringLiteral("\nCOMMIT;\n")
                                   : script;
    const ScriptRun run = engine->Run(space, runScript.toLatin1());
    ASSERT_TRUE(run.completed) << run.output.toStdString();
    // A run can complete and still report errors; a refused statement could leave a table out of
    // the catalogue, and the difference would be blamed on the analyser.
    ASSERT_EQ(run.errors, QStringList()) << run.output.toStdString();
    Schema schema;
    ASSERT_TRUE(engine->ReadCatalogue(space, &schema, &error)) << error.toStdString();
    // Two empty texts would compare equal, so an empty catalogue has to stop the test here.
    ASSERT_FALSE(schema.tables.empty());

    // The analyser gets the script as it was read, without the BEGIN and COMMIT added for SQLite.
    CAnalyseurLDD analyser(script, c.sgbd, QString::fromLatin1(c.quotes), SgbdPerso());
    ASSERT_EQ(analyser.Run(), 1) << analyser.ErrorText().toStdString();
    EXPECT_EQ(AnalyserText(analyser), EngineText(schema, Sequences(script)));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleScript, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores; the directory stays in the name because chinook occurs
                             // under several.
                             QString name = QString::fromLatin1(info.param.file);
                             name.chop(int(qstrlen(".sql")));
                             name.replace(u'/', u'_');
                             return name.toStdString();
                         });

} // namespace
