/*
 * Takes an SQL script through the application's reverse path and back, and loads scripts into a
 * real engine to read its catalogue. RegeneratedScript parses the script, builds a model from it
 * in a document and returns the SQL of the generation this starts. RunAndRead creates a space,
 * runs a script there and fills a Schema, so that a test can compare an original with its
 * regenerated form.
 */
#include "retro_regeneration.h"

#include <gtest/gtest.h>

#include <atomic>

#include "common/text_helpers.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/generation_job.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd.h"
#include "support/keep_job.h"

namespace engines {

QString RegeneratedScript(const QString& script, int sgbd, const QString& quotes, QString* error, int keyPosition)
{
    KeepJob launcher;
    DocumentServices services;
    services.generation = &launcher;
    CZizarirDoc doc(services);
    // Reset first, so that the settings made below stand.
    doc.ResetSettings();
    doc.m_settings.FormatSGBD = sgbd;
    doc.SetCaracteresProtection(quotes);
    doc.m_settings.PositionContrainteCle = keyPosition;
    ViewContext view;
    doc.AttachView(&view);
    {
        CAnalyseurLDD analyser(script, doc.m_settings, doc.m_sgbdPerso);
        if (analyser.Run() != 1) {
            // The view is destroyed before the document, being declared after it, so both ways out
            // must detach it.
            doc.DetachView(&view);
            *error = analyser.ErrorText();
            return QString();
        }
        McdBuilder builder(doc, &view);
        GenerateMcd(analyser, builder);
    }
    doc.DetachView(&view);
    // The script was parsed, but building the model started no job to run.
    if (!launcher.last) {
        *error = QStringLiteral("no generation was started");
        return QString();
    }
    return launcher.RunLast().sql.Text();
}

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
    // Covers the script's run only; a failed space or catalogue shows as a test failure through
    // EXPECT_TRUE, which does not stop the function.
    return run.completed && run.errors.isEmpty();
}

} // namespace engines
