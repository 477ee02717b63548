// Balloon tips of a dialog's controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/info_bulle.h"

namespace {

// Attaches a CInfoBulle to a small dialog, gives tips to its two buttons and checks what the
// balloon shows when a help event arrives, when the mouse leaves and when a tip is replaced.
// Create must come before AddTool, which refuses tools until then. Texts are kept for each
// control, while a single title is shared and the last successful AddTool sets it.
TEST(InfoBulleTest, TheTitleBelongsToTheBalloonAndTheTextToTheControl)
{
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new QPushButton(QStringLiteral("Un"), &dialog);
    auto* second = new QPushButton(QStringLiteral("Deux"), &dialog);
    layout->addWidget(first);
    layout->addWidget(second);
    dialog.show();

    CInfoBulle bulle;
    EXPECT_FALSE(bulle.AddTool(QStringLiteral("texte"), QStringLiteral("titre"), first));
    ASSERT_TRUE(bulle.Create(&dialog));
    EXPECT_TRUE(bulle.AddTool(QStringLiteral("Vue A\nVue B"), QStringLiteral("Urbanisation :"), first));
    EXPECT_TRUE(bulle.AddTool(QStringLiteral("Autre"), QStringLiteral("Information"), second));
    // A widget without a parent lies outside the dialog, so it is refused just as a null control
    // is.
    QWidget stranger;
    EXPECT_FALSE(bulle.AddTool(QStringLiteral("x"), QStringLiteral("y"), &stranger));
    EXPECT_FALSE(bulle.AddTool(QStringLiteral("x"), QStringLiteral("y"), nullptr));

    // The mouse resting on the first control.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), first->mapToGlobal(QPoint(2, 2)));
    // Sending the event directly avoids waiting for the tip delay.
    QApplication::sendEvent(first, &help);
    ASSERT_TRUE(bulle.Balloon()->isVisible());
    EXPECT_EQ(bulle.ShownText(), QStringLiteral("Vue A\nVue B"));
    // The first button was added with another title, but the second button's came later and
    // replaced it. The refused calls in between did not touch it.
    EXPECT_EQ(bulle.ShownTitle(), QStringLiteral("Information"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(first, &leave);
    EXPECT_FALSE(bulle.Balloon()->isVisible());
    EXPECT_EQ(bulle.ShownText(), QString());

    // Giving a control a new tip replaces its text.
    EXPECT_TRUE(bulle.AddTool(QStringLiteral("Vue C"), QStringLiteral("Urbanisation :"), first));
    ASSERT_TRUE(bulle.ShowTip(first));
    EXPECT_EQ(bulle.ShownText(), QStringLiteral("Vue C"));
    EXPECT_EQ(bulle.ShownTitle(), QStringLiteral("Urbanisation :"));
}

} // namespace
