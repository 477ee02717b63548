// The list of the list dialogs: what it tells its dialog, selection by record, texts cut
// to their column.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include "widgets/list_ctrl_zizarir.h"

namespace {

// Sets up a visible list of three rows, each tied to the address of one element of records, for
// tests of the list's signals, its selection by record and its cut texts. Tests that care about
// signal order call Record first, which appends one letter to m_events for each signal, and then
// send mouse or key events and compare the string. The list hands back the same addresses, so the
// tests compare pointers and the numbers stored in records play no part.
class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setColumnCount(2);
        list.setHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Type")});
        list.resize(300, 200);
        list.AddRow({QStringLiteral("id_client"), QStringLiteral("Entier")}, &records[0]);
        list.AddRow({QStringLiteral("nom"), QStringLiteral("Texte")}, &records[1]);
        list.AddRow({QStringLiteral("ville"), QStringLiteral("Texte")}, &records[2]);
        list.show();
    }

    // The signals in the order they came: "C" changed, "D" double click.
    QString Events() const { return m_events; }
    void Record()
    {
        QObject::connect(&list, &CListCtrlZizarir::listChanged, [this] { m_events += QLatin1Char('C'); });
        QObject::connect(&list, &CListCtrlZizarir::listDoubleClicked, [this] { m_events += QLatin1Char('D'); });
    }
    // The point is in viewport coordinates, which is why the tests send their clicks to
    // list.viewport() and not to the list.
    QPoint RowCentre(int row) const { return list.visualItemRect(list.topLevelItem(row)).center(); }

    int records[3] = {1, 2, 3};
    CListCtrlZizarir list;
    QString m_events;
};

TEST_F(ListCtrlTest, TellsTheDialogOfEveryPressAndKeyAfterTheSelectionMoved)
{
    Record();
    void* selectedAtSignal = nullptr;
    // Reading the selection inside the slot shows what a dialog would see at that moment. If the
    // signal came before the selection moved, the previous record would be captured.
    QObject::connect(&list, &CListCtrlZizarir::listChanged, [&] { selectedAtSignal = list.GetSelectedData(); });

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(Events(), QStringLiteral("C"));
    EXPECT_EQ(selectedAtSignal, &records[1]);

    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(Events(), QStringLiteral("CC"));
    EXPECT_EQ(selectedAtSignal, &records[2]);
    // No text in the list starts with A, so the key finds no row to move to, and the signal must
    // come all the same.
    QTest::keyClick(&list, Qt::Key_A);
    EXPECT_EQ(Events(), QStringLiteral("CCC"));

    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, RowCentre(0));
    EXPECT_EQ(Events(), QStringLiteral("CCCC"));
}

TEST_F(ListCtrlTest, DoubleClickEndsWithChangedThenDoubleClicked)
{
    Record();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, RowCentre(2));
    // How many changed signals a double click produces is left open. What counts is that one comes
    // first, that another comes directly before the double click, and that the double click is
    // told once.
    ASSERT_GE(Events().size(), 3);
    EXPECT_TRUE(Events().startsWith(QLatin1Char('C')));
    EXPECT_TRUE(Events().endsWith(QStringLiteral("CD")));
    EXPECT_EQ(Events().count(QLatin1Char('D')), 1);
    EXPECT_EQ(list.GetSelectedData(), &records[2]);
}

TEST_F(ListCtrlTest, SelectsRowsByTheirRecord)
{
    EXPECT_EQ(list.GetSelectedData(), nullptr);
    list.SelectByData(&records[2]);
    EXPECT_EQ(list.GetSelectedData(), &records[2]);

    // A record that no row carries, like a null one, must leave the current selection as it is
    // rather than clear it.
    int stranger = 9;
    list.SelectByData(&stranger);
    EXPECT_EQ(list.GetSelectedData(), &records[2]);
    list.SelectByData(nullptr);
    EXPECT_EQ(list.GetSelectedData(), &records[2]);
}

TEST_F(ListCtrlTest, TextsTooWideForTheirColumnEndInDotsAndKeepTheirFirstCharacter)
{
    const QFontMetrics metrics(list.font());
    const QString text = QStringLiteral("date_de_derniere_commande");
    const int full = metrics.horizontalAdvance(text);
    const int dots = metrics.horizontalAdvance(QStringLiteral("..."));
    EXPECT_EQ(CListCtrlZizarir::ElidedText(text, metrics, full), text);
    // The first character is kept even when it does not fit, so the result can be wider than the
    // column: at a width of 0, or of the dots alone, it is still "d...".
    EXPECT_EQ(CListCtrlZizarir::ElidedText(text, metrics, 0), QStringLiteral("d..."));
    EXPECT_EQ(CListCtrlZizarir::ElidedText(text, metrics, dots), QStringLiteral("d..."));

    // One pixel less than the full width is the smallest shortage that forces a cut. The checks
    // below require the result to be the longest beginning of the text that fits together with the
    // dots.
    const QString cut = CListCtrlZizarir::ElidedText(text, metrics, full - 1);
    ASSERT_TRUE(cut.endsWith(QStringLiteral("...")));
    const QString kept = cut.chopped(3);
    EXPECT_TRUE(text.startsWith(kept));
    EXPECT_LE(metrics.horizontalAdvance(cut), full - 1);
    // One more character would not have fitted.
    EXPECT_GT(metrics.horizontalAdvance(text.left(kept.size() + 1)) + dots, full - 1);
}

TEST_F(ListCtrlTest, PaintsCutTextsInTheirColumn)
{
    list.setColumnWidth(0, 40);
    list.topLevelItem(0)->setText(0, QString(300, QLatin1Char('W')));
    // With the second column's text emptied, any pixel there that differs from the background must
    // have spilled over from the first.
    list.topLevelItem(0)->setText(1, QString());
    const QImage shot = list.viewport()->grab().toImage();
    // Nothing of the first column's text runs into the (empty) second column.
    const QRect second = list.visualItemRect(list.topLevelItem(0)).adjusted(41, 1, 0, -1);
    const QColor base = list.palette().color(QPalette::Base);
    for (int x = second.left(); x < second.left() + 30; ++x)
        for (int y = second.top(); y < second.bottom(); ++y)
            ASSERT_EQ(shot.pixelColor(x, y), base) << x << "," << y;
}

} // namespace
