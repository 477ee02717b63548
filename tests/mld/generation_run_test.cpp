/*
 * Runs generation jobs without a worker thread or a drawn model. OrderJob supplies a job, a stop
 * token and a derivation that hands over ready-made tables, and RunGeneration turns these into the
 * texts of the panes, the rows of the entities and, if a path is set, an SQL or XML file. The
 * cases check these results together with the comment modes the derivation was asked for. The last
 * case covers the next step, where a finished result is applied to a document.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "mld/export_files.h"
#include "mld/generation_run.h"
#include "mld/generation_service.h"
#include "model/generation_job.h"
#include "sql_writer_fixture.h"
#include "support/fake_services.h"

using namespace sqltest;

namespace {

// A job on a snapshot document with the given settings, and a derivation that builds the
// order example for the snapshot's database system, numbering its elements 1 and 2 as
// entities and recording the comment modes it was asked for.
struct OrderJob {
    // The derivation keeps a pointer to this object, so an OrderJob must stay where it was built:
    // a copied or moved one would still record into the first.
    explicit OrderJob(int sgbd)
    {
        job.id = 7;
        job.number = 7;
        job.title = QStringLiteral("/modèles/Ventes.duz");
        job.snapshot = std::make_unique<CZizarirDoc>();
        job.snapshot->m_settings.FormatSGBD = sgbd;
        derive = [this](MldContext& mld, int mode) {
            modes.push_back(mode);
            // A new model is made at each call, because the loop below moves its tables away and a
            // job may derive more than once.
            auto m = std::make_unique<OrderModel>(job.snapshot->m_settings.FormatSGBD);
            // The comment arrives already formed for the mode: bare for XML, with its "--" for the
            // others. This is how the cases can tell which derivation a text came from.
            m->commande->strCommentaire = mode == SQL_COMMENT_XML ? QStringLiteral("Commandes")
                                                                  : QStringLiteral("--Commandes");
            int id = 0;
            for (auto& table : m->model.mld.lstTables) {
                // The cast holds because the sources in this fixture are TestElement objects.
                // Numbering in table order makes CLIENT element 1 and COMMANDE element 2.
                auto* source = static_cast<TestElement*>(table->contenu.pSource);
                source->m_nKind = DrawKind::Entite;
                source->m_nId = ++id;
                mld.lstTables.push_back(std::move(table));
            }
            // The tables now belong to the caller but still point to elements of this model, so it
            // is kept until the OrderJob goes. Moving the unique_ptr does not move the model, and
            // those pointers stay valid.
            models.push_back(std::move(m));
        };
    }

    GenerationResult Run(bool closing = false)
    {
        // The newest number equals the job's own, so the job is never superseded here; only the
        // closing flag can stop it. The last argument of the token tells whether the job exports,
        // which is so when either path is set.
        const std::atomic<quint64> newest{job.id};
        const std::atomic<bool> closed{closing};
        const StopToken token(newest, closed, job.id, !job.sqlPath.isEmpty() || !job.xmlPath.isEmpty());
        return RunGeneration(job, token, derive);
    }

    GenerationJob job;
    MldDerivation derive;
    std::vector<int> modes;
    std::vector<std::unique_ptr<OrderModel>> models; // keep the tables' sources alive
};

QString FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<none>");
}

} // namespace

TEST(GenerationRun, PanesRowsAndTheAccessScriptFile)
{
    QTemporaryDir dir;
    OrderJob run(SGBD_ACCESS);
    run.job.snapshot->m_settings.CommentaireDansScript = SQL_COMMENT_LINE;
    run.job.snapshot->m_complementsScript.SetText(ComplementsScript::DebutScript, QStringLiteral("' début"));
    run.job.sqlPath = dir.filePath(QStringLiteral("ventes.txt"));
    const GenerationResult result = run.Run();

    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.errorCount, 0);
    // One derivation serves both the panes and the SQL file, in the document's own comment mode.
    EXPECT_EQ(run.modes, std::vector<int>{SQL_COMMENT_LINE});
    EXPECT_EQ(result.mld.Text(), QStringLiteral("CLIENT = (num_client, nom);\n"
                                                "COMMANDE = (num_commande, date_commande, reference, #num_client);\n"));
    // The pane shows plain SQL; the file holds the VBA procedure.
    EXPECT_TRUE(result.sql.Text().startsWith(QStringLiteral("' début\nCREATE TABLE CLIENT(\n")));
    const QString file = FileText(run.job.sqlPath);
    EXPECT_TRUE(file.startsWith(QStringLiteral("Sub Create_Tables()\r\n\r\n' début\r\nDoCmd.RunSQL \"CREATE TABLE CLIENT(\" & _\r\n")))
        << file.toStdString();
    // The derivation gave "--Commandes", and the file holds "' Commandes": the comment is
    // rewritten for VBA and stays outside the quoted statement.
    EXPECT_TRUE(file.contains(QStringLiteral("\r\n' Commandes\r\nDoCmd.RunSQL \"CREATE TABLE COMMANDE(\"")));
    EXPECT_EQ(result.exportMessage, SqlExportDoneMessage(run.job.sqlPath));
    EXPECT_FALSE(result.exportFailed);

    // Each entity's rows, named by its identifier.
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0].elementId, 1);
    EXPECT_EQ(result.rows[1].elementId, 2);
    // The borrowed client number is the one row that COMMANDE gets after its own attributes.
    ASSERT_EQ(result.rows[1].after.size(), 1);
    EXPECT_EQ(result.rows[1].after.first()->strNom, QStringLiteral("num_client"));
}

TEST(GenerationRun, XmlFileHasPlainCommentsAndTheTypesOfTheDocumentsSystem)
{
    QTemporaryDir dir;
    OrderJob run(SGBD_POSTGRESQL);
    run.job.snapshot->m_settings.CommentaireDansScript = SQL_COMMENT_LINE;
    run.job.xmlPath = dir.filePath(QStringLiteral("ventes.xml"));
    const GenerationResult result = run.Run();

    // The panes keep the document's comment mode; the file gets its own derivation.
    EXPECT_EQ(run.modes, (std::vector<int>{SQL_COMMENT_LINE, SQL_COMMENT_XML}));
    EXPECT_TRUE(result.sql.Text().contains(QStringLiteral("--Commandes\nCREATE TABLE COMMANDE(")));
    EXPECT_EQ(result.exportMessage, XmlExportDoneMessage(run.job.xmlPath));
    const QString xml = FileText(run.job.xmlPath);
    // The database name comes from the job's title: "/modèles/Ventes.duz" loses its directory and
    // its extension.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n\r\n<Database>\r\n"
                                              "   <Name>Ventes</Name>\r\n")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("      <Comment>Commandes</Comment>\r\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("         <Name>num_commande</Name>\r\n"
                                            "         <Type>INTEGER</Type>\r\n")));
    // The export must leave the database system of the snapshot as it was.
    EXPECT_EQ(run.job.snapshot->m_settings.FormatSGBD, SGBD_POSTGRESQL);
}

TEST(GenerationRun, ModelWithErrorsWritesNoFile)
{
    QTemporaryDir dir;
    OrderJob run(SGBD_MYSQL);
    // The original derivation is copied before run.derive is replaced. Calling run.derive inside
    // the new function would call itself without end.
    MldDerivation order = run.derive;
    // The foreign key's referenced table is missing from the model.
    run.derive = [&](MldContext& mld, int mode) {
        order(mld, mode);
        // The first table is CLIENT, which the foreign key of COMMANDE refers to.
        mld.lstTables.erase(mld.lstTables.begin());
    };
    run.job.sqlPath = dir.filePath(QStringLiteral("ventes.sql"));
    const GenerationResult result = run.Run();
    EXPECT_EQ(result.errorCount, 1);
    // The script pane shows the error message in place of a script, while the textual MLD is still
    // delivered, with the warning on the faulty column.
    EXPECT_EQ(result.sql.Text(), SqlScriptErrorMessage());
    EXPECT_EQ(result.exportMessage, SqlExportModelErrorMessage());
    EXPECT_TRUE(result.exportFailed);
    EXPECT_FALSE(QFile::exists(run.job.sqlPath));
    EXPECT_TRUE(result.mld.Text().contains(QStringLiteral(" Attention ! Colonne référencée introuvable")));
}

TEST(GenerationRun, ClosingDocumentStopsTheJobAndWritesNothing)
{
    QTemporaryDir dir;
    OrderJob run(SGBD_MYSQL);
    run.job.sqlPath = dir.filePath(QStringLiteral("ventes.sql"));
    // The closing flag is already set when the job starts, so the job ends as stopped, with no
    // message and no file.
    const GenerationResult result = run.Run(true);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.exportMessage, QString());
    EXPECT_FALSE(QFile::exists(run.job.sqlPath));
}

TEST(GenerationRun, ExportMessagesAreShownWhenTheResultIsApplied)
{
    TestDocument t;
    GenerationResult done;
    done.isExport = true;
    done.exportMessage = SqlExportDoneMessage(QStringLiteral("/tmp/a.sql"));
    ApplyGenerationResult(t.doc, done);
    // A superseded export still tells what it wrote, and changes nothing else.
    GenerationResult superseded;
    superseded.isExport = true;
    superseded.stopped = true;
    superseded.exportFailed = true;
    superseded.exportMessage = FileCreationErrorMessage(QStringLiteral("/tmp/b.sql"));
    ApplyGenerationResult(t.doc, superseded);
    EXPECT_EQ(t.prompt.messages, (QStringList{done.exportMessage, superseded.exportMessage}));
    // Both messages were shown, but the output was shown once: only the result that was not
    // stopped reaches it.
    EXPECT_EQ(t.output.shown, 1);
}
