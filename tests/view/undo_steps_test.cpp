// Undo and redo on a model of a thousand entities, as a person edits it in a window with its
// tables generated: a deletion, a rename in the "Entité" dialog and a paste, one after the
// other. Each undo must give back the model saved before its edit, byte for byte, and each
// redo the model saved after it; so must the three undone in a row and redone in a row.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

#include <memory>

#include "app/action_table.h"
#include "dialogs/element_dialogs.h"
#include "dialogs/entite_relation_dlg.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "platform/archive.h"
#include "support/byte_difference.h"
#include "support/fake_services.h"
#include "support/model_builder.h"
#include "support/pump_events.h"
#include "support/run_command.h"
#include "view_fixture.h"

namespace {

constexpr int kEntities = 1000;

QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// Entities of three attributes in rows, each joined to the one before by an association of
// another kind of legs in turn (one with an attribute, one with a relative identifier), and
// every tenth by a ternary association to the two before it.
QByteArray LargeModel()
{
    CZizarirDoc maker;
    maker.ResetSettings();
    ModelBuilder m(maker);
    CDrawEntite* previous = nullptr;
    CDrawEntite* beforePrevious = nullptr;
    const auto association = [&](int i) {
        auto* r = m.Add(new CDrawRelation(&maker, CPoint(i % 40 * 220 + 100, i / 40 * 220 + 160)),
                        QStringLiteral("Asso %1").arg(i));
        return r;
    };
    for (int i = 0; i < kEntities; ++i) {
        auto* e = m.Add(new CDrawEntite(&maker, CRect(i % 40 * 220, i / 40 * 220, i % 40 * 220 + 130, i / 40 * 220 + 100)),
                        QStringLiteral("Entité %1").arg(i));
        ModelBuilder::Attribute(e, QStringLiteral("id_%1").arg(i), 1);
        ModelBuilder::Attribute(e, QStringLiteral("nom_%1").arg(i));
        ModelBuilder::Attribute(e, QStringLiteral("date_%1").arg(i));
        if (previous) {
            CDrawRelation* r = association(i);
            switch (i % 3) {
            case 0:
                m.Leg(e, r, CARD_0_N, 1);
                m.Leg(previous, r, CARD_1_N, 2);
                ModelBuilder::Attribute(r, QStringLiteral("quantité_%1").arg(i));
                break;
            case 1:
                m.Leg(e, r, CARD_1_1);
                m.Leg(previous, r, CARD_0_N);
                break;
            default:
                CardinalityItem(m.Leg(e, r, CARD_1_1))->bIdentifiantRelatif = 1;
                m.Leg(previous, r, CARD_0_N);
                break;
            }
        }
        if (beforePrevious && i % 10 == 9) {
            CDrawRelation* r = association(kEntities + i);
            m.Leg(e, r, CARD_0_N, 1);
            m.Leg(previous, r, CARD_0_N, 2);
            m.Leg(beforePrevious, r, CARD_1_N, 3);
        }
        beforePrevious = previous;
        previous = e;
    }
    for (CDrawObj* e : maker.m_objets)
        e->RegisterLinks(true);
    return SaveModel(maker);
}

class UndoStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = std::make_unique<GenerationService>(RunGenerationJob, [this](GenerationResult& result) {
            const quint64 job = result.jobId;
            const bool stopped = result.stopped;
            ApplyGenerationResult(doc, result);
            if (!stopped)
                shownJob = job;
        });
        DocumentServices services;
        services.generation = service.get();
        services.output = &output;
        services.prompt = &prompt;
        doc.SetServices(services);
        ASSERT_TRUE(doc.LoadModel(LargeModel(), QStringLiteral("modele.duz")));
        doc.m_bMagnetisme = 0;
        ShowWindow(doc, view, QSize(900, 600));
        view.OnActivateView(true);
        QObject::connect(&doc, &CZizarirDoc::editCommitted, [this] { ++committed; });
        doc.CheckpointOpened();
        WaitForResult();
        // The model as an undo gives it back (numbered in its order), so that saved bytes
        // compare: then the stacks hold that state alone.
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.UndoRedo(true);
        WaitForResult();
        doc.FinishSnapshotCompression();
        doc.m_undoStack = {doc.m_undoStack.last()};
        doc.m_redoStack.clear();
        // The rename goes through the real dialog, as a double click opens it.
        RegisterElementDialog(DrawType::Entite, [this](const ElementDialogRequest& r) {
            CEntiteDlg dialog(r.view, r.element, nullptr);
            dialog.InitDialog();
            CUnParametre* attribute = dialog.Rubriques().value(1);
            if (!attribute)
                return false;
            attribute->strNom = QStringLiteral("renomme_%1").arg(++renames);
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        });
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        RegisterElementDialogs();
        service->StopAndWait(&doc);
        doc.DetachView(&view);
    }

    // Lets the newest generation launched run until its result is shown.
    void WaitForResult()
    {
        ASSERT_TRUE(PumpUntil([this] { return shownJob == doc.CurrentJobId(); }, 60000));
    }

    // The entity at `index` among the entities, in list order.
    CDrawEntite* EntityAt(int index) const
    {
        int seen = 0;
        for (CDrawObj* e : doc.m_objets)
            if (auto* entity = dynamic_cast<CDrawEntite*>(e); entity && seen++ == index)
                return entity;
        return nullptr;
    }

    // Gives `edit`, lets it become one undo step with its tables generated, then undoes and
    // redoes it; answers the model saved after it.
    QByteArray Step(const char* what, const std::function<void()>& edit)
    {
        SCOPED_TRACE(what);
        const QByteArray before = SaveModel(doc);
        const int committedBefore = committed;
        edit();
        EXPECT_TRUE(PumpUntil([&] { return committed > committedBefore; }));
        WaitForResult();
        const QByteArray after = SaveModel(doc);
        EXPECT_NE(after, before) << "the edit changed nothing";
        UndoThenCompare(before);
        RedoThenCompare(after);
        return after;
    }
    void UndoThenCompare(const QByteArray& expected)
    {
        ASSERT_TRUE(RunViewCommand(&view, cmd::ID_EDIT_ANNULER_ZIZARIR));
        WaitForResult();
        EXPECT_EQ(FirstDifference(SaveModel(doc), expected), -1) << "after undo";
    }
    void RedoThenCompare(const QByteArray& expected)
    {
        ASSERT_TRUE(RunViewCommand(&view, cmd::ID_EDIT_RETABLIR_ZIZARIR));
        WaitForResult();
        EXPECT_EQ(FirstDifference(SaveModel(doc), expected), -1) << "after redo";
    }

    CZizarirDoc doc;
    CZizarirView view{&doc};
    FakeOutputSink output;
    FakeUserPrompt prompt;
    std::unique_ptr<GenerationService> service;
    quint64 shownJob = 0;
    int committed = 0;
    int renames = 0;
};

} // namespace

TEST_F(UndoStepsTest, DeleteRenameAndPasteUndoAndRedoToTheSameBytes)
{
    ASSERT_GT(doc.m_objets.size(), 10 * kEntities);
    const QByteArray opened = SaveModel(doc);
    const QByteArray deleted = Step("delete", [&] {
        view.Select(EntityAt(3), false);
        RunViewCommand(&view, cmd::ID_SELECT_EFFACER_ZIZARIR);
    });
    const QByteArray renamed = Step("rename", [&] {
        CDrawEntite* entity = EntityAt(5);
        view.Select(entity, false);
        view.EditObject(entity->GetRect(&view).CenterPoint(), entity, true);
    });
    const QByteArray pasted = Step("paste", [&] {
        // Two entities with the association between them and its legs.
        CDrawEntite* first = EntityAt(10);
        view.Select(first, false);
        for (CDrawObj* linked : first->m_liens)
            view.Select(linked, true, true);
        RunViewCommand(&view, cmd::ID_EDIT_COPY_ZIZARIR);
        QCursor::setPos(view.viewport()->mapToGlobal(QPoint(300, 200)));
        RunViewCommand(&view, cmd::ID_EDIT_PASTE_ZIZARIR);
    });
    EXPECT_GT(SaveModel(doc).size(), renamed.size());

    // The three undone in a row, then redone.
    UndoThenCompare(renamed);
    UndoThenCompare(deleted);
    UndoThenCompare(opened);
    RedoThenCompare(deleted);
    RedoThenCompare(renamed);
    RedoThenCompare(pasted);
}
