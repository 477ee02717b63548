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
#include <QThread>

#include <memory>

#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "dialogs/dlg_complement_script_sql.h"
#include "dialogs/dlg_renommer.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/new_elements.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/attribute_rename.h"
#include "model/draw_texte.h"
#include "support/document_contents.h"
#include "support/fake_services.h"
#include "support/link_chain.h"

namespace {

CDrawEntite* AddEntity(CZizarirDoc& doc, FakeView& view, const CRect& place, const QString& name,
                       const QStringList& attributes)
{
    CDrawEntite* entity = AddNewEntite(doc, &view, place);
    entity->m_pTitre->lstLignes = QStringList{name};
    for (const QString& attributeName : attributes) {
        auto* attribute = new CUnParametre;
        attribute->strNom = attributeName;
        attribute->bIdentifiant = attribute->bNotNull = attributeName.startsWith(QLatin1Char('i'));
        entity->m_pCorps->lstParametres.append(attribute);
    }
    return entity;
}

// Writes a model of one entity "Client" (id_client, nom_client) with the program's own
// file writer; with `orders`, also "Commande" (id_commande), which "Passer" (0,n)-(1,1)
// gives the client's key: a row of the result in the order's body.
void WriteClientModel(const QString& path, bool orders = false)
{
    CZizarirDoc maker;
    maker.m_settings.Reset();
    FakeView view;
    maker.AttachView(&view);
    CDrawEntite* client = AddEntity(maker, view, CRect(100, 100, 260, 220), QStringLiteral("Client"),
                                    {QStringLiteral("id_client"), QStringLiteral("nom_client")});
    if (orders) {
        CDrawEntite* order = AddEntity(maker, view, CRect(500, 100, 660, 220), QStringLiteral("Commande"),
                                       {QStringLiteral("id_commande")});
        CDrawRelation* passes = AddNewRelation(maker, &view, CPoint(380, 160));
        passes->m_pTitre->lstLignes = QStringList{QStringLiteral("Passer")};
        CardinalityItem(MakeLinkChain<CDrawArc>(maker, client, passes))->nCardinalite = CARD_0_N;
        CardinalityItem(MakeLinkChain<CDrawArc>(maker, order, passes))->nCardinalite = CARD_1_1;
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
        WriteClientModel(path, WithOrders());

        service = std::make_unique<GenerationService>(RunGenerationJob, [this](GenerationResult& result) {
            preparedMld = result.mldDocument.document.get();
            preparedSql = result.sqlDocument.document.get();
            lastSql = result.sql;
            ApplyGenerationResult(*doc, result);
        });
        DocumentServices services;
        services.generation = service.get();
        services.output = &panes;
        services.prompt = &prompt;
        doc = std::make_unique<CZizarirDoc>(services);
        doc->AttachView(&view);
        ASSERT_TRUE(doc->OnOpenDocument(path));
        // As the first window of the document does: its tabs, then a first generation.
        panes.CreateTabs(doc.get(), doc->GetTitle());
        doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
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

    virtual bool WithOrders() const { return false; }

    QString MldText() const { return panes.MldEdit(doc.get())->toPlainText(); }
    QString SqlText() const { return panes.SqlEdit(doc.get())->toPlainText(); }

    bool WaitForBoth(const QString& text)
    {
        return QTest::qWaitFor([&]() { return MldText().contains(text) && SqlText().contains(text); }, 20000);
    }

    CDrawEntite* Client() const { return EntityNamed(QStringLiteral("Client")); }

    CDrawEntite* EntityNamed(const QString& name) const
    {
        for (CDrawObj* e : doc->m_objets)
            if (auto* entity = dynamic_cast<CDrawEntite*>(e); entity && entity->m_pTitre
                && entity->m_pTitre->lstLignes.value(0) == name)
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
    // The documents the last result applied came with, built on the job's threads.
    const QTextDocument* preparedMld = nullptr;
    const QTextDocument* preparedSql = nullptr;
    StyledText lastSql;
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
    doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
    EXPECT_EQ(int(doc->m_undoStack.size()), std::min(undoSteps + 1, 20));

    // The result comes back by a queued call: nothing has changed before the loop runs.
    EXPECT_TRUE(MldText().contains(QStringLiteral("nom_client")));
    ASSERT_TRUE(WaitForBoth(QStringLiteral("nom_acheteur")));
    EXPECT_TRUE(MldText().contains(QStringLiteral("id_acheteur")));
    EXPECT_FALSE(MldText().contains(QStringLiteral("_client")));
    EXPECT_FALSE(SqlText().contains(QStringLiteral("_client")));
}

TEST_F(PanesGenerationTest, TheFirstResultComesInDocumentsBuiltOnTheWorkersAndAChangeEditsThem)
{
    // The first result: both panes show the documents the job built.
    ASSERT_NE(preparedMld, nullptr);
    ASSERT_NE(preparedSql, nullptr);
    COutputEditMLD* mld = panes.MldEdit(doc.get());
    COutputEditSQL* sql = panes.SqlEdit(doc.get());
    EXPECT_EQ(mld->document(), preparedMld);
    EXPECT_EQ(sql->document(), preparedSql);
    EXPECT_EQ(sql->document()->thread(), QThread::currentThread());
    COutputEditSQL direct(doc.get());
    direct.ShowOutput(lastSql);
    ExpectSameContents(*sql->document(), *direct.document());
    const QTextDocument* shownMld = mld->document();
    const QTextDocument* shownSql = sql->document();

    // A rename changes a part of the texts: the job builds nothing, the panes edit what
    // they show.
    ASSERT_TRUE(RenameAttributes(Client()->m_pCorps->lstParametres, QStringLiteral("nom_client"),
                                 QStringLiteral("nom_acheteur")));
    doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
    ASSERT_TRUE(WaitForBoth(QStringLiteral("nom_acheteur")));
    EXPECT_EQ(preparedMld, nullptr);
    EXPECT_EQ(preparedSql, nullptr);
    EXPECT_EQ(mld->document(), shownMld);
    EXPECT_EQ(sql->document(), shownSql);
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

// The same panes over Client, Commande and the association between them.
class OrdersPanesTest : public PanesGenerationTest {
protected:
    bool WithOrders() const override { return true; }

    // The rows of the last result in the order's body, as the logical presentation shows them.
    QStringList OrderRows() const
    {
        QStringList rows;
        const CDrawTexte* body = EntityNamed(QStringLiteral("Commande"))->m_pCorps;
        for (const CPtrListParametre* list : {&body->lstAvantMld, &body->lstApresMld}) {
            for (const CUnParametre* row : *list)
                rows.append(row->strNom);
            rows.append(QStringLiteral("|"));
        }
        return rows;
    }

    void MoveOrder(int dx)
    {
        EntityNamed(QStringLiteral("Commande"))->MoveBy(CSize(dx, 0), &view);
        doc->CommitEdit(CZizarirDoc::Commit::Snapshot);
    }

    // Regenerates and waits until the new result is shown.
    void Regenerate()
    {
        doc->Regenerate();
        ASSERT_TRUE(QTest::qWaitFor([&]() { return doc->NewestResultShown(); }, 20000));
    }
};

TEST_F(OrdersPanesTest, UndoingAMoveShowsTheResultAlreadyShownWithoutANewJob)
{
    ASSERT_TRUE(WaitForBoth(QStringLiteral("id_client")));
    ASSERT_TRUE(doc->NewestResultShown());
    const QStringList rows = OrderRows();
    ASSERT_NE(rows, (QStringList{QStringLiteral("|"), QStringLiteral("|")})) << "the order's body holds no row";
    const QString mld = MldText(), sql = SqlText();
    const CRect place = EntityNamed(QStringLiteral("Commande"))->GetRect(&view);
    CRect moved = place;
    moved.OffsetRect(40, 0);

    MoveOrder(40);
    const quint64 job = doc->CurrentJobId();
    doc->UndoRedo(true);
    EXPECT_EQ(doc->CurrentJobId(), job);
    EXPECT_EQ(EntityNamed(QStringLiteral("Commande"))->GetRect(&view), place);
    EXPECT_EQ(OrderRows(), rows);
    EXPECT_EQ(MldText(), mld);
    EXPECT_EQ(SqlText(), sql);
    // A job run now gives what is shown.
    Regenerate();
    EXPECT_EQ(OrderRows(), rows);
    EXPECT_EQ(MldText(), mld);
    EXPECT_EQ(SqlText(), sql);

    // Redo puts the move back, with a new job when the texts that hold rows are read again
    // (an undo numbers the model afresh, so the state redone numbers them otherwise).
    doc->UndoRedo(false);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return doc->NewestResultShown(); }, 20000));
    EXPECT_EQ(EntityNamed(QStringLiteral("Commande"))->GetRect(&view), moved);
    EXPECT_EQ(OrderRows(), rows);
    EXPECT_EQ(MldText(), mld);
}

TEST_F(OrdersPanesTest, UndoRegeneratesWhenARowHolderIsReadAgainTheStepRegeneratedOrAResultIsAwaited)
{
    ASSERT_TRUE(WaitForBoth(QStringLiteral("id_client")));
    const QStringList rows = OrderRows();
    const QString mld = MldText();

    // The order's body scrolled: its text is read again on undo, without the rows.
    EntityNamed(QStringLiteral("Commande"))->m_pCorps->nDefilement = 12;
    doc->CommitEdit(CZizarirDoc::Commit::Snapshot);
    quint64 job = doc->CurrentJobId();
    doc->UndoRedo(true);
    EXPECT_EQ(doc->CurrentJobId(), job + 1);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return doc->NewestResultShown(); }, 20000));
    EXPECT_EQ(OrderRows(), rows);

    // A step that regenerates by itself, then records its undo state as a snapshot (as the
    // reverse engineering does): undoing it regenerates.
    auto* amount = new CUnParametre;
    amount->strNom = QStringLiteral("montant");
    EntityNamed(QStringLiteral("Commande"))->m_pCorps->lstParametres.append(amount);
    doc->Regenerate();
    doc->CommitEdit(CZizarirDoc::Commit::Snapshot);
    ASSERT_TRUE(WaitForBoth(QStringLiteral("montant")));
    job = doc->CurrentJobId();
    doc->UndoRedo(true);
    EXPECT_EQ(doc->CurrentJobId(), job + 1);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !MldText().contains(QStringLiteral("montant")); }, 20000));

    // A regeneration whose result is not shown yet, then a move undone: a new job follows.
    doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
    MoveOrder(40);
    job = doc->CurrentJobId();
    doc->UndoRedo(true);
    EXPECT_EQ(doc->CurrentJobId(), job + 1);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return doc->NewestResultShown(); }, 20000));
    EXPECT_EQ(OrderRows(), rows);
    EXPECT_EQ(MldText(), mld);
}

} // namespace
