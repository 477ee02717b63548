// Export jobs run as the worker runs them, on a conceptual model derived for real: what
// the file holds, what the panes show meanwhile.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>

#include "derivation_fixture.h"
#include "mld/export_files.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_write_context.h"
#include "model/generation_job.h"

namespace {

class ExportJobTest : public DerivationTest {
protected:
    // A customer with a comment and a typed key, and the orders it passes.
    void SetUp() override
    {
        DerivationTest::SetUp();
        CDrawEntite* client = Entity(QStringLiteral("Client"));
        client->m_pCommentaire->lstLignes = {QStringLiteral("Clients"), QStringLiteral("de la boutique")};
        CUnParametre* id = Attribute(client, QStringLiteral("id_client"), 1);
        id->nFamille = TYPE_NUMERIQUE;
        id->nGenreNumerique = NUMERIQUE_ENTIER;
        id->nTailleEntier = ENTIER_32_BITS;
        CUnParametre* nom = Attribute(client, QStringLiteral("nom"));
        nom->nGenreTexte = TEXTE_VARIABLE;
        nom->nLongueur[LONGUEUR_VARIABLE_ASCII] = 30;
        nom->strCommentaire = QStringLiteral("Nom d'usage");
        Changed();
        m_client = client;
    }

    // An export job as the document launches it.
    std::unique_ptr<GenerationJob> ExportJob(const QString& sqlPath, const QString& xmlPath)
    {
        t.launcher.jobs.clear();
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
        EXPECT_FALSE(t.launcher.jobs.empty());
        std::unique_ptr<GenerationJob> job = std::move(t.launcher.jobs.back());
        job->sqlPath = sqlPath;
        job->xmlPath = xmlPath;
        return job;
    }

    // The worker's run, then the delivery of its result, which writes the file.
    GenerationResult Run(const QString& sqlPath, const QString& xmlPath)
    {
        const std::unique_ptr<GenerationJob> job = ExportJob(sqlPath, xmlPath);
        newest = job->id;
        GenerationResult result = RunGenerationJob(*job, StopToken(newest, closing, job->id, true));
        WriteExportFile(result);
        return result;
    }

    static QString FileText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<none>");
    }

    std::atomic<quint64> newest{0};
    std::atomic<bool> closing{false};
    QTemporaryDir dir;
    CDrawEntite* m_client = nullptr;
};

TEST_F(ExportJobTest, XmlFileHasTheTypesOfTheDocumentsSystemAndPlainComments)
{
    doc.m_settings.FormatSGBD = SGBD_POSTGRESQL;
    doc.m_settings.CommentaireDansScript = SQL_COMMENT_LINE;
    const QString path = dir.filePath(QStringLiteral("modele.xml"));
    const GenerationResult result = Run(QString(), path);
    EXPECT_EQ(result.exportMessage, XmlExportDoneMessage(path));
    const QString xml = FileText(path);
    EXPECT_TRUE(xml.contains(QStringLiteral("      <Comment>Clients</Comment>\r\n"
                                            "      <Comment>de la boutique</Comment>\r\n")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("         <Name>id_client</Name>\r\n"
                                            "         <Type>INTEGER</Type>\r\n")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("         <Type>VARCHAR(30)</Type>\r\n"
                                            "         <Comment>Nom d'usage</Comment>\r\n")))
        << xml.toStdString();
    // The pane meanwhile keeps the script of the document's own comment mode.
    EXPECT_EQ(result.sql.Text(), QStringLiteral("--Clients\n"
                                                "--de la boutique\n"
                                                "CREATE TABLE Client(\n"
                                                "   id_client INTEGER,\n"
                                                "   nom VARCHAR(30), --Nom d'usage\n"
                                                "   PRIMARY KEY(id_client)\n"
                                                ");\n"));
}

TEST_F(ExportJobTest, MySqlScriptFileHasItsLineCommentsBlank)
{
    doc.m_settings.FormatSGBD = SGBD_MARIADB;
    doc.m_settings.CommentaireDansScript = SQL_COMMENT_LINE;
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    const GenerationResult result = Run(path, QString());
    EXPECT_FALSE(result.exportFailed) << result.exportMessage.toStdString();
    EXPECT_EQ(FileText(path), QStringLiteral("-- Clients\r\n"
                                             "-- de la boutique\r\n"
                                             "CREATE TABLE Client(\r\n"
                                             "   id_client INT,\r\n"
                                             "   nom VARCHAR(30), -- Nom d'usage\r\n"
                                             "   PRIMARY KEY(id_client)\r\n"
                                             ");\r\n"));
}

TEST_F(ExportJobTest, AnExportWritesItsFileOnlyWithItsMessage)
{
    doc.m_settings.FormatSGBD = SGBD_POSTGRESQL;
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    std::atomic<bool> ran{false};
    QStringList shown;
    auto run = [&](const GenerationJob& job, const StopToken& stop) {
        GenerationResult result = RunGenerationJob(job, stop);
        ran = true;
        return result;
    };
    auto pump = [](const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        QCoreApplication::processEvents();
    };

    // The document closes after the job made its script, before its result reaches the
    // user-interface thread: no file, no message.
    {
        GenerationService service(run, [&](GenerationResult& r) { shown << r.exportMessage; });
        service.Launch(ExportJob(path, QString()));
        QElapsedTimer timer;
        timer.start();
        while (!ran.load() && timer.elapsed() < 10000)
            QThread::msleep(1);
        ASSERT_TRUE(ran.load());
        service.StopAndWait(&doc);
        pump([] { return false; });
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(shown.isEmpty());
    }

    // Delivered while the document is open: the whole file and its message.
    GenerationService service(run, [&](GenerationResult& r) { shown << r.exportMessage; });
    service.Launch(ExportJob(path, QString()));
    pump([&] { return !shown.isEmpty(); });
    EXPECT_EQ(shown, QStringList{SqlExportDoneMessage(path)});
    EXPECT_TRUE(FileText(path).startsWith(QStringLiteral("CREATE TABLE Client(\r\n")));
}

} // namespace

// A pane job of the whole chain: the textual MLD, the rows the entity shows in the MLD
// presentation, and the script, from a model drawn as a user draws it.
TEST_F(ExportJobTest, PaneJobGivesTheMldTheRowsAndTheScript)
{
    doc.m_settings.FormatSGBD = SGBD_POSTGRESQL;
    doc.m_settings.CommentaireDansScript = 0;
    doc.m_settings.AfficherTypeDansMLD = 0;
    doc.m_settings.DiezeDansMLDGraphique = 1;
    CDrawEntite* client = m_client;
    CDrawEntite* commande = Entity(QStringLiteral("Commande"), QStringLiteral("num_commande"));
    CDrawRelation* passer = Association(QStringLiteral("Passer"));
    Leg(commande, passer, CARD_1_1);
    Leg(client, passer, CARD_0_N);
    Changed();

    const GenerationResult result = Run(QString(), QString());
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(result.mld.Text(), QStringLiteral("Client = (id_client, nom);\n"
                                                "Commande = (num_commande, #id_client);\n"));
    EXPECT_EQ(result.sql.Text().count(QStringLiteral("CREATE TABLE ")), 2);
    EXPECT_TRUE(result.sql.Text().contains(QStringLiteral("FOREIGN KEY(id_client) REFERENCES Client(id_client)")))
        << result.sql.Text().toStdString();

    // The order's borrowed key is a row after its own attributes.
    const auto rows = std::find_if(result.rows.begin(), result.rows.end(),
                                   [&](const DerivedRows& r) { return r.elementId == commande->m_nId; });
    ASSERT_NE(rows, result.rows.end());
    QStringList after;
    for (const CUnParametre* row : rows->after)
        after << row->strNom;
    EXPECT_EQ(after, QStringList{QStringLiteral("#id_client")});
    // Each element's rows say where it stood in the list, for the document to find it.
    for (const DerivedRows& r : result.rows) {
        ASSERT_GE(r.place, 0);
        ASSERT_LT(r.place, doc.m_objets.size());
        EXPECT_EQ(doc.m_objets[r.place]->m_nId, r.elementId);
    }
    EXPECT_EQ(result.rows.size(), 2u); // the association has no table of its own
}
