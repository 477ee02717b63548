#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <tuple>

#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "mld/pane_documents.h"
#include "mld/sql_write_context.h"
#include "sql_rules/sql_types.h"
#include "model/generation_job.h"
#include "support/document_contents.h"
#include "support/fake_services.h"
#include "support/model_builder.h"
#include "support/test_elements.h"
#include "support/qt_printers.h"

namespace {

// Runs the job of the document's latest change notification as its worker would, then
// writes its export file as its delivery on the user-interface thread does.
struct RunnerFixture {
    TestDocument t;
    std::atomic<quint64> newest{0};
    std::atomic<bool> closing{false};
    // The job copies the model rather than reading the undo state the commit writes.
    bool copying = false;
    // What the panes show, for the job to build their documents against; none builds none.
    std::shared_ptr<const ShownOutputs> shown;

    GenerationResult Run(const QString& sqlPath = {}, const QString& xmlPath = {})
    {
        t.launcher.jobs.clear();
        if (copying)
            t.doc.Regenerate();
        else
            t.doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
        EXPECT_FALSE(t.launcher.jobs.empty());
        GenerationJob& job = *t.launcher.jobs.back();
        job.sqlPath = sqlPath;
        job.xmlPath = xmlPath;
        job.shownOutputs = shown;
        newest = job.id;
        const StopToken token(newest, closing, job.id, !sqlPath.isEmpty() || !xmlPath.isEmpty());
        GenerationResult result = RunGenerationJob(job, token);
        WriteExportFile(result);
        return result;
    }
};

// A chain of `count` entities, each with an identifier and an attribute, each joined to the
// one before by an association whose legs' cardinalities alternate.
void BuildChainOfEntities(CZizarirDoc& doc, int count)
{
    ModelBuilder build(doc);
    CDrawEntite* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        CDrawEntite* entity = build.Entity(QStringLiteral("Entite%1").arg(i), QStringLiteral("id_%1").arg(i));
        ModelBuilder::Attribute(entity, QStringLiteral("nom_%1").arg(i));
        if (previous) {
            CDrawRelation* association = build.Association(QStringLiteral("Lier%1").arg(i));
            build.Leg(previous, association, i % 2 ? CARD_1_1 : CARD_0_N);
            build.Leg(entity, association, CARD_1_N);
        }
        previous = entity;
    }
}

} // namespace

TEST(GenerationRunner, AnEmptyModelGivesAnEmptyMldAndTheScriptComplementsOnly)
{
    RunnerFixture f;
    f.t.doc.m_complementsScript.SetText(ComplementsScript::DebutScript, QStringLiteral("-- début"));
    f.t.doc.m_complementsScript.SetText(ComplementsScript::FinScript, QStringLiteral("   "));
    const GenerationResult result = f.Run();
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(result.mld.Text(), QString());
    EXPECT_EQ(result.sql.Text(), QStringLiteral("-- début\n"));
    EXPECT_TRUE(result.rows.empty());
}

TEST(GenerationRunner, AStoppedJobAppliesNothing)
{
    RunnerFixture f;
    f.t.doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    GenerationJob& job = *f.t.launcher.jobs.back();
    f.newest = job.id + 1; // a newer edit came in
    const GenerationResult result = RunGenerationJob(job, StopToken(f.newest, f.closing, job.id, false));
    EXPECT_TRUE(result.stopped);
}

TEST(GenerationRunner, AnExportToAnUnwritableFolderSaysSoAndTheUserSeesIt)
{
    RunnerFixture f;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("absent/script.sql"));
    GenerationResult result = f.Run(target);
    EXPECT_TRUE(result.exportFailed);
    EXPECT_EQ(result.exportMessage, QStringLiteral("ERREUR à la création du fichier ") + target);
    EXPECT_FALSE(QFile::exists(target));

    // Even when a newer edit superseded its panes, the export's outcome is shown.
    result.stopped = true;
    ApplyGenerationResult(f.t.doc, result);
    EXPECT_EQ(f.t.prompt.messages, QStringList{QStringLiteral("ERREUR à la création du fichier ") + target});
    EXPECT_EQ(f.t.output.shown, 0);
}

TEST(GenerationRunner, AnSqlExportWritesTheFileAndSaysItIsDone)
{
    RunnerFixture f;
    f.t.doc.m_settings.FormatSGBD = SGBD_POSTGRESQL;
    f.t.doc.m_complementsScript.SetText(ComplementsScript::DebutScript, QStringLiteral("-- tête\n-- é"));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("script.sql"));
    const GenerationResult result = f.Run(target);
    EXPECT_FALSE(result.exportFailed);
    EXPECT_EQ(result.exportMessage, QStringLiteral("Exportation du script vers ") + target + QStringLiteral(" terminée"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("-- t\xEAte\r\n-- \xE9\r\n"));
}

TEST(GenerationRunner, AnAccessExportIsAVbaProcedure)
{
    RunnerFixture f;
    f.t.doc.m_settings.FormatSGBD = SGBD_ACCESS;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("script.txt"));
    f.Run(target);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Sub Create_Tables()\r\n\r\n\r\nEnd Sub"));
}

// A large model is copied for its job by several threads, each over a slice of the list: the
// job must hold the same copies, in the same order, and give the same script as a job copied
// by one thread.
TEST(GenerationRunner, AJobCopiedInSlicesIsTheJobCopiedWhole)
{
    RegisterTestElements();
    RunnerFixture f;
    f.t.doc.m_settings.Reset();
    BuildChainOfEntities(f.t.doc, 12);
    const auto copies = [&f] {
        QStringList listed;
        for (const CDrawObj* e : f.t.launcher.jobs.back()->Snapshot()->m_objets)
            listed << QStringLiteral("%1 %2").arg(e->GetRuntimeClassName()).arg(e->m_nId);
        return listed;
    };
    f.copying = true;
    f.t.doc.m_nParallelSlice = 1 << 30;
    const GenerationResult whole = f.Run();
    const QStringList wholeCopies = copies();
    ASSERT_GT(wholeCopies.size(), 100);
    ASSERT_TRUE(whole.sql.Text().contains(QStringLiteral("Entite11")));

    for (const qsizetype slice : {7, 40}) {
        SCOPED_TRACE(slice);
        f.t.doc.m_nParallelSlice = slice;
        const GenerationResult sliced = f.Run();
        EXPECT_EQ(copies(), wholeCopies);
        EXPECT_EQ(sliced.sql.Text(), whole.sql.Text());
        EXPECT_EQ(sliced.mld.Text(), whole.mld.Text());
    }
    // The job that reads the undo state holds the same elements, in the same order, and gives
    // the same script (it reads each text where the list holds it, a copy follows its owner).
    const auto withoutTexts = [](QStringList listed) {
        listed.removeIf([](const QString& e) { return e.startsWith(QStringLiteral("CDrawTexte")); });
        return listed;
    };
    f.copying = false;
    const GenerationResult read = f.Run();
    EXPECT_EQ(withoutTexts(copies()), withoutTexts(wholeCopies));
    EXPECT_EQ(copies().size(), wholeCopies.size());
    EXPECT_EQ(read.sql.Text(), whole.sql.Text());
    EXPECT_EQ(read.mld.Text(), whole.mld.Text());
}

TEST(GenerationRunner, TheDocumentsBuiltBesideTheWritingHoldWhatThePanesWouldBuildFromTheTexts)
{
    RegisterTestElements();
    RunnerFixture f;
    f.t.doc.m_settings.Reset();
    BuildChainOfEntities(f.t.doc, 1200);
    auto nothingShown = std::make_shared<ShownOutputs>();
    nothingShown->owner = QThread::currentThread();
    f.shown = nothingShown;
    // The keys inside each statement, then the foreign keys in ALTER TABLE statements after
    // all of them, and zoomed panes.
    for (const int position : {0, int(CONSTRAINT_FK_IN_ALTER)}) {
        SCOPED_TRACE(position);
        f.t.doc.m_settings.PositionContrainteCle = position;
        f.t.doc.m_settings.ZoomLDD = position == 0 ? 100 : 150;
        GenerationResult result = f.Run();
        ASSERT_FALSE(result.stopped);
        // Long enough to be handed over in several pieces of 64K characters.
        ASSERT_GT(result.sql.Text().size(), 3 * 65536);
        ASSERT_NE(result.mldDocument.document, nullptr);
        ASSERT_NE(result.sqlDocument.document, nullptr);
        const ModelSettings look = PaneLook(f.t.doc.m_settings);
        EXPECT_TRUE(result.sqlDocument.look == look);
        EXPECT_EQ(result.sqlDocument.zoom, look.ZoomLDD);
        for (auto [text, prepared, zoom] : {std::tuple(&result.mld, &result.mldDocument, look.ZoomMLD),
                                            std::tuple(&result.sql, &result.sqlDocument, look.ZoomLDD)}) {
            QTextDocument direct;
            SetStyledText(direct, *text, look, zoom);
            ExpectSameContents(*prepared->document, direct);
        }
    }
    // Shown under the same look, the same texts again change nothing worth building.
    GenerationResult first = f.Run();
    auto shown = std::make_shared<ShownOutputs>();
    shown->mld = first.mld;
    shown->sql = first.sql;
    shown->look = first.look;
    shown->owner = QThread::currentThread();
    f.shown = shown;
    const GenerationResult again = f.Run();
    EXPECT_EQ(again.mldDocument.document, nullptr);
    EXPECT_EQ(again.sqlDocument.document, nullptr);
}
