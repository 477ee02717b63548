// The panes wired to a real document and its generation service: a model read from a file
// written by the program, then changed through the dialogs; every change reaches both
// panes through a job on a worker thread and a queued result.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "dialogs/dlg_complement_script_sql.h"
#include "dialogs/dlg_renommer.h"
#include "mcd/draw_entite.h"
#include "mcd/new_elements.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/attribute_rename.h"
#include "model/draw_texte.h"
#include "support/fake_services.h"

namespace {

// Writes a model of one entity "Client" (id_client, nom_client) with the program's own
// file writer.
void WriteClientModel(const QString& path)
{
    CZizarirDoc maker;
    maker.m_settings.Reset();
    FakeView view;
    maker.AttachView(&view);
    CDrawEntite* client = AddNewEntite(maker, &view, CRect(100, 100, 260, 220));
    client->m_pTitre->lstLignes = QStringList{QStringLiteral("Client")};
    for (const char* name : {"id_client", "nom_client"}) {
        auto* attribute = new CUnParametre;
        attribute->strNom = QLatin1String(name);
        attribute->bIdentifiant = attribute->bNotNull = name[0] == 'i';
        client->m_pCorps->lstParametres.append(attribute);
    }
    ASSERT_TRUE(maker.OnSaveDocument(path));
    maker.DetachView(&view);
}

class PanesGenerationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("clients.duz"));
        WriteClientModel(path);

        service = std::make_unique<GenerationService>(RunGenerationJob,
                                                      [this](GenerationResult& result) { ApplyGenerationResult(*doc, result); });
        DocumentServices services;
        services.generation = service.get();
        services.output = &panes;
        services.prompt = &prompt;
        doc = std::make_unique<CZizarirDoc>(services);
        doc->AttachView(&view);
        ASSERT_TRUE(doc->OnOpenDocument(path));
        // As the first window of the document does: its tabs, then a first generation.
        panes.CreateTabs(doc.get(), doc->GetTitle());
        doc->Checkpoint(true, true);
        ASSERT_TRUE(WaitForBoth(QStringLiteral("nom_client")));
    }

    void TearDown() override
    {
        if (doc) {
            doc->OnCloseDocument();
            doc.reset();
        }
        service.reset();
    }

    QString MldText() const { return panes.MldEdit(doc.get())->toPlainText(); }
    QString SqlText() const { return panes.SqlEdit(doc.get())->toPlainText(); }

    bool WaitForBoth(const QString& text)
    {
        return QTest::qWaitFor([&]() { return MldText().contains(text) && SqlText().contains(text); }, 20000);
    }

    CDrawEntite* Client() const
    {
        for (CDrawObj* e : doc->m_objets)
            if (auto* entity = dynamic_cast<CDrawEntite*>(e))
                return entity;
        return nullptr;
    }

    QTemporaryDir dir;
    COutputWndMLD mldPane;
    COutputWndSQL sqlPane;
    OutputPanes panes{&mldPane, &sqlPane};
    FakeUserPrompt prompt;
    FakeView view;
    std::unique_ptr<GenerationService> service;
    std::unique_ptr<CZizarirDoc> doc;
};

TEST_F(PanesGenerationTest, ARenameThroughTheDialogReachesBothPanesFromAWorker)
{
    EXPECT_EQ(mldPane.Tabs()->tabText(0), QStringLiteral("clients.duz"));
    EXPECT_TRUE(SqlText().contains(QStringLiteral("CREATE TABLE")));

    CDlgRenommer dialog(&doc->m_strDialogue1, &doc->m_strDialogue2);
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("caracteresARemplacer"))->setText(QStringLiteral("_client"));
    dialog.findChild<QLineEdit*>(QStringLiteral("remplacerPar"))->setText(QStringLiteral("_acheteur"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(doc->m_strDialogue1, QStringLiteral("_client"));
    EXPECT_EQ(doc->m_strDialogue2, QStringLiteral("_acheteur"));

    // The entity dialog renames its list with the remembered texts and ends in one change
    // notification.
    ASSERT_NE(Client(), nullptr);
    ASSERT_TRUE(RenameAttributes(Client()->m_pCorps->lstParametres, doc->m_strDialogue1, doc->m_strDialogue2));
    const int undoSteps = int(doc->m_undoStack.size());
    doc->Checkpoint(true, true);
    EXPECT_EQ(int(doc->m_undoStack.size()), std::min(undoSteps + 1, 20));

    // The result comes back by a queued call: nothing has changed before the loop runs.
    EXPECT_TRUE(MldText().contains(QStringLiteral("nom_client")));
    ASSERT_TRUE(WaitForBoth(QStringLiteral("nom_acheteur")));
    EXPECT_TRUE(MldText().contains(QStringLiteral("id_acheteur")));
    EXPECT_FALSE(MldText().contains(QStringLiteral("_client")));
    EXPECT_FALSE(SqlText().contains(QStringLiteral("_client")));
}

TEST_F(PanesGenerationTest, ScriptComplementsReachTheSqlPaneWithoutAnUndoStep)
{
    const QString mldBefore = MldText();
    const int undoSteps = int(doc->m_undoStack.size());
    CDlgComplementScriptSQL dialog(doc.get());
    dialog.show();
    dialog.TextEdit(ComplementsScript::DebutScript)->setPlainText(QStringLiteral("-- début du script"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&]() { return SqlText().contains(QStringLiteral("-- début du script")); }, 20000));
    EXPECT_EQ(MldText(), mldBefore);
    EXPECT_EQ(int(doc->m_undoStack.size()), undoSteps);
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
