// "Traitement": three bars in percent that move only when their percentage changes; the
// reverse engineering reports through it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

#include "model/sgbd_perso.h"
#include "retro/analyseur_ldd.h"
#include "widgets/bargraph.h"

namespace {

// Runs one table of steps against each of the three bars of a single CBargraph, comparing the
// displayed percentage and the number of valueChanged signals, then lets a CAnalyseurLDD run
// report into a fresh one. The steps depend on their order, because each starts from the total and
// position the previous one left. With a total of 3, value 2 gives 66.67 and must show 66.
TEST(BargraphTest, BarsShowTruncatedPercentagesAndSendNothingWhenTheyDoNotChange)
{
    struct Step {
        qint64 total; // -1: keep the total
        qint64 value;
        int shown;
        int moves; // updates of the bar
    };
    const Step steps[] = {
        {3, 1, 33, 1},
        {-1, 1, 33, 0},  // the same value again
        {-1, 2, 66, 1},
        {-1, 0, 0, 1},   // nothing done yet
        {-1, -5, 0, 0},
        {-1, 3, 100, 1},
        {0, 2, 0, 1},    // no total
        {300, 1, 0, 0},  // under one percent
        {300, 2, 0, 0},
        {300, 3, 1, 1},
        {7, 9, 100, 1},  // beyond the total: full
    };
    CBargraph bargraph;
    bargraph.Create();
    for (int bar = 1; bar <= 3; ++bar) {
        QProgressBar* progress = bargraph.Bar(bar);
        QSignalSpy moved(progress, &QProgressBar::valueChanged);
        for (const Step& step : steps) {
            // Zero is a real total and is passed on; a negative one leaves the bar's earlier total
            // in force.
            if (step.total >= 0)
                bargraph.SetTotal(bar, step.total);
            // Clearing after SetTotal means that the count covers SetPos alone. With total 0 the
            // bar still stands at 100 from an earlier step, and its one move to 0 has to come from
            // SetPos.
            moved.clear();
            if (bar == 1)
                bargraph.SetPos1(step.value);
            else if (bar == 2)
                bargraph.SetPos2(step.value);
            else
                bargraph.SetPos3(step.value);
            EXPECT_EQ(progress->value(), step.shown) << "bar " << bar << " total " << step.total << " value " << step.value;
            EXPECT_EQ(moved.size(), step.moves) << "bar " << bar << " value " << step.value;
        }
    }
    // Bars are numbered from 1 to 3, and a number outside that range gives a null pointer.
    EXPECT_EQ(bargraph.Bar(0), nullptr);
    EXPECT_EQ(bargraph.Bar(4), nullptr);
}

TEST(BargraphTest, ReverseEngineeringShowsItsStepsInIt)
{
    CBargraph bargraph;
    const QString script = QStringLiteral("CREATE TABLE client (id INTEGER PRIMARY KEY, nom VARCHAR(30));\n"
                                          "CREATE TABLE commande (id INTEGER PRIMARY KEY);\n");
    CAnalyseurLDD analyseur(script, 3, QStringLiteral("\""), SgbdPerso());
    analyseur.SetProgress(&bargraph);
    ASSERT_EQ(analyseur.Run(), 1) << analyseur.ErrorText().toStdString();

    // The test itself calls neither Create nor show here, so the window must have been opened
    // during Run.
    EXPECT_TRUE(bargraph.isVisible());
    EXPECT_EQ(bargraph.windowTitle(), QStringLiteral("Rétroconception"));
    EXPECT_EQ(bargraph.Label(1)->text(), QStringLiteral("Analyse LDD :"));
    EXPECT_EQ(bargraph.Bar(1)->value(), 100);
    EXPECT_EQ(bargraph.Label(2)->text(), QStringLiteral("Création des tables :"));
}

} // namespace
