// Seeded walks of a person's edits in a window (moves, new elements, deletions, attributes,
// cardinalities, bends, paste, the arrow keys, Delete, zoom and grid), in each notation and
// with a second window in UML, undone and redone singly and in bursts past the history's 20
// steps, with new edits after undos and pauses past the idle delay: after every undo and
// redo the model saves to the bytes recorded at that point. The long walks (disabled here)
// run with tests/run_long_walks.sh.
#include <gtest/gtest.h>

#include <QTest>

#include <array>
#include <random>

#include "app/action_table.h"
#include "support/edit_walk.h"
#include "support/model_builder.h"
#include "support/run_command.h"
#include "view_fixture.h"

namespace {

QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// Entities in rows of eight, each joined to the next by an association of another kind of
// legs in turn, one association with both legs on the first entity, and an illustration.
QByteArray WalkModel(int entities)
{
    CZizarirDoc maker;
    maker.ResetSettings();
    ModelBuilder m(maker);
    QList<CDrawEntite*> row;
    for (int i = 0; i < entities; ++i) {
        const CRect r(i % 8 * 260 + 20, i / 8 * 260 + 20, i % 8 * 260 + 150, i / 8 * 260 + 120);
        auto* e = m.Add(new CDrawEntite(&maker, r), QStringLiteral("Entité %1").arg(i));
        ModelBuilder::Attribute(e, QStringLiteral("id_%1").arg(i), 1);
        ModelBuilder::Attribute(e, QStringLiteral("nom_%1").arg(i));
        row.append(e);
        if (i == 0)
            continue;
        auto* a = m.Add(new CDrawRelation(&maker, CPoint((i - 1) % 8 * 260 + 210, (i - 1) / 8 * 260 + 200)),
                        QStringLiteral("Asso %1").arg(i));
        m.Leg(row[i], a, i % 3 == 1 ? CARD_1_1 : CARD_0_N, 1);
        m.Leg(row[i - 1], a, i % 3 == 0 ? CARD_1_N : CARD_0_N, 2);
        if (i % 3 == 0)
            ModelBuilder::Attribute(a, QStringLiteral("quantité_%1").arg(i));
    }
    auto* reflexive = m.Add(new CDrawRelation(&maker, CPoint(80, 240)), QStringLiteral("Diriger"));
    m.Leg(row[0], reflexive, CARD_0_N, 1);
    m.Leg(row[0], reflexive, CARD_0_1, 2);
    maker.AddObject(new CDrawRectangle(&maker, CRect(40, 2000, 200, 2100)));
    for (CDrawObj* e : maker.m_objets)
        e->RegisterLinks(true);
    return SaveModel(maker);
}

class EditWalkTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (std::unique_ptr<CZizarirView>* v : {&second, &view})
            if (*v)
                doc.DetachView(v->get());
        second.reset();
        view.reset();
    }

    // Opens a model of `entities` entities in a window and walks `steps` steps from `seed`;
    // answers what the walk counted.
    EditWalk::Counts Walk(int entities, int steps, unsigned seed)
    {
        EXPECT_TRUE(doc.LoadModel(WalkModel(entities), QStringLiteral("modele.duz")));
        doc.m_bMagnetisme = 0;
        view = std::make_unique<CZizarirView>(&doc);
        ShowWindow(doc, *view, QSize(900, 600));
        doc.CheckpointOpened();
        QCoreApplication::processEvents();

        std::mt19937 random(seed);
        EditWalk walk(doc, view.get(), [&random](quint32 count) {
            return count == 0 ? 0u : quint32(std::uniform_int_distribution<quint32>(0, count - 1)(random));
        });
        walk.SetSettle([] { QCoreApplication::processEvents(); });
        walk.SetPause([this] {
            // The idle work: the older states made small, the spare memory given back, and
            // the timers of the step run.
            doc.FinishSnapshotCompression();
            QTest::qWait(300);
            doc.ReleaseIdleMemory();
        });
        CZizarirView* v = view.get();
        // Each walk keeps its windows' presentation, notation and display: what they measure
        // and derive (the sizes of boxes and labels, the classes of the associations in UML)
        // follows them, not the history, so that a state recorded under another one reads
        // back measured afresh. A change of them between two edits is tested apart
        // (UndoExactnessTest). The seeds take each notation in turn; the even ones have a
        // second window in UML.
        RunViewCommand(v, std::array{cmd::ID_MCD_STANDARD, cmd::ID_MCD_FLECHE, cmd::ID_MCD_SIMPLIFIE}[seed % 3]);
        if (seed % 2 == 0) {
            second = std::make_unique<CZizarirView>(&doc);
            ShowWindow(doc, *second, QSize(700, 500));
            RunViewCommand(second.get(), cmd::ID_UML);
            doc.SetActiveView(v);
        }
        QCoreApplication::processEvents();
        for (const int id : {cmd::ID_ZOOM_50, cmd::ID_ZOOM_100, cmd::ID_GRILLE_50, cmd::ID_GRILLE_0})
            walk.AddEdit(QStringLiteral("command %1").arg(id), [v, id] { RunViewCommand(v, id); });
        walk.AddEdit(QStringLiteral("arrow key"), [this, v] {
            for (CDrawObj* e : doc.m_objets)
                if (e->m_nKind == DrawKind::Entite) {
                    v->Select(e, false);
                    QTest::keyClick(v, Qt::Key_Down);
                    break;
                }
        });
        walk.AddEdit(QStringLiteral("Delete"), [v] { RunViewCommand(v, cmd::ID_SELECT_EFFACER_ZIZARIR); });
        walk.Begin();
        for (int k = 0; k < steps; ++k)
            if (!walk.Step()) {
                ADD_FAILURE() << "seed " << seed << ": " << qPrintable(walk.Failure());
                break;
            }
        return walk.counts();
    }

    CZizarirDoc doc;
    std::unique_ptr<CZizarirView> view, second;
};

void Report(const char* what, const EditWalk::Counts& c)
{
    std::printf("%s: %d steps, %d edits (%d recorded), %d undos, %d redos, %d pauses\n", what, c.steps, c.edits,
                c.recorded, c.undos, c.redos, c.pauses);
}

} // namespace

TEST_F(EditWalkTest, ShortWalkUndoesAndRedoesToTheBytesOfEachPoint)
{
    EditWalk::Counts c = Walk(6, 150, 1);
    Report("short walk, one window", c);
    TearDown();
    const EditWalk::Counts two = Walk(6, 150, 2);
    Report("short walk, two windows", two);
    c.recorded += two.recorded;
    c.undos += two.undos;
    c.redos += two.redos;
    EXPECT_GT(c.recorded, 20);
    EXPECT_GT(c.undos, 20);
    EXPECT_GT(c.redos, 20);
}

// The long walks: ten seeds at 30 entities, then one at 500 (`ctest -L walk`).
TEST_F(EditWalkTest, DISABLED_LongWalkAt30Entities)
{
    const int steps = qEnvironmentVariableIntValue("ZIZARIR_WALK_STEPS");
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        doc.DeleteAllObjects();
        Report("30 entities", Walk(30, steps > 0 ? steps : 250, seed));
        if (HasFailure())
            return;
    }
}

TEST_F(EditWalkTest, DISABLED_LongWalkAt500Entities)
{
    const int steps = qEnvironmentVariableIntValue("ZIZARIR_WALK_STEPS");
    Report("500 entities", Walk(500, steps > 0 ? steps : 300, 7));
}
