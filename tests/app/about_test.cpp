// The About boxes: their zones, the links they open and refuse, the picture of a newer
// version, and the news picture dismissed for good.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/about_dlg.h"
#include "support/fake_profile.h"

namespace {

// Receives the addresses the desktop would open.
class Opened : public QObject {
    Q_OBJECT
public:
    // URL handlers are global to the application: while this object lives, addresses of these
    // schemes land in `urls` and no outside program starts. The destructor removes the handlers so
    // that none points to a dead object.
    Opened()
    {
        for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~Opened() override
    {
        for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url.toString()); }
};

// Reads the cursor the widget has set on itself, so the test does not depend on what the screen
// shows.
Qt::CursorShape CursorAfterMove(QWidget& w, QPoint p)
{
    QTest::mouseMove(&w, p);
    return w.cursor().shape();
}

} // namespace

TEST(About, TheZonesOfTheAboutBoxTurnTheCursorAndOpenTheirPages)
{
    Opened opened;
    CAboutDlg dialog(false, nullptr, QStringLiteral("https://zizarir.exemple.org"));
    dialog.show();
    ASSERT_EQ(dialog.Zones().size(), 8);
    // Each round goes back to (5, 5), outside the zones, before a corner is tried. QRect's
    // bottomRight() is the last point inside, so both corners must give the hand.
    for (const CAboutDlg::Zone& z : dialog.Zones()) {
        // The bounds themselves are inside.
        EXPECT_EQ(CursorAfterMove(dialog, QPoint(5, 5)), Qt::ArrowCursor);
        EXPECT_EQ(CursorAfterMove(dialog, z.rect.topLeft()), Qt::PointingHandCursor) << z.link.toStdString();
        EXPECT_EQ(CursorAfterMove(dialog, z.rect.bottomRight()), Qt::PointingHandCursor) << z.link.toStdString();
    }
    // Two clicks fall in zones and the third outside, so exactly two addresses are expected.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(126, 19));
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(496, 246));
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(opened.urls.size(), 2);
    // The site was given without a final slash; the address opened has one.
    EXPECT_EQ(opened.urls.at(0), QStringLiteral("https://zizarir.exemple.org/"));
    EXPECT_EQ(opened.urls.at(1), QStringLiteral("mailto:contact@zizarir.exemple.org"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("À propos de Zizarir (64 bits)"));
}

TEST(About, ANewerVersionShowsItsNoticeInThePicture)
{
    const QImage plain = AboutPicture(false);
    const QImage newer = AboutPicture(true);
    EXPECT_EQ(plain.size(), QSize(512, 600));
    // A point of the notice's background, beside its text.
    const QPoint p(292, 465);
    EXPECT_EQ(newer.pixelColor(p), QColor(0xF2, 0xB1, 0x34));
    EXPECT_NE(plain.pixelColor(p), QColor(0xF2, 0xB1, 0x34));
    // A point away from the notice has to be the same in both pictures.
    EXPECT_EQ(plain.pixelColor(300, 300), newer.pixelColor(300, 300));
}

TEST(About, WithoutAConfiguredSiteTheBoxShowsNoLinkAndClosesWithItsButton)
{
    Opened opened;
    for (const char* site : {"", "https://", "file:///etc", "exemple.org"}) {
        CAboutDlg dialog(false, nullptr, QString::fromLatin1(site));
        dialog.show();
        EXPECT_TRUE(dialog.Zones().isEmpty()) << site;
        EXPECT_EQ(CursorAfterMove(dialog, QPoint(400, 237)), Qt::ArrowCursor) << site;
        // The points (400, 237) and (400, 370) lie in the two areas whose drawing is compared at
        // the end of this test.
        for (const QPoint p : {QPoint(200, 60), QPoint(400, 237), QPoint(400, 370), QPoint(100, 400)})
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, p);
        // The whole box, its close button included, fits a 1366 x 768 screen under a title bar.
        EXPECT_LE(dialog.height(), 700);
        auto* close = dialog.findChild<QPushButton*>(QStringLiteral("fermer"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("Fermer"));
        // The picture is 600 pixels high, so the button must start below it.
        EXPECT_GE(close->mapTo(&dialog, QPoint(0, 0)).y(), 600);
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << site;
    }
    // One recorder served all the rounds, so this covers every click made in them.
    EXPECT_EQ(opened.urls, QStringList());
    // Neither the link texts nor the shop buttons are drawn without links.
    const QImage with = AboutPicture(false, true), without = AboutPicture(false, false);
    // Counts the dark points, those with a grey level under 128; both bounds are included because
    // right() and bottom() are the last points inside.
    const auto inked = [](const QImage& image, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    // The first area spans x 349 to 496 and y 227 to 289. With links each area must hold more than
    // 50 dark points, and without them not a single one.
    for (const QRect r : {QRect(349, 227, 148, 63), QRect(287, 352, 209, 80)}) {
        EXPECT_GT(inked(with, r), 50);
        EXPECT_EQ(inked(without, r), 0);
    }
}

TEST(About, TheLinkTextGivesTheNewsZones)
{
    using Zone = CAboutDlgImage::Zone;
    // A line reads left;top;right;bottom;link. The cases fix what happens to odd input: a
    // rectangle of four zeros is dropped, a number that cannot be read counts as 0, and when the
    // fourth number is missing the bottom is 0 and the link is still found. Lines end at "\r", a
    // following "\n" is not kept, and spaces around a link stay in it.
    const struct {
        const char* text;
        QList<std::tuple<int, int, int, int, QString>> zones;
    } cases[] = {
        {"10;20;300;80;https://exemple.org/a", {{10, 20, 300, 80, QStringLiteral("https://exemple.org/a")}}},
        {"0;0;0;0;https://exemple.org/a", {}},
        {"10;20;300;https://exemple.org/a", {{10, 20, 300, 0, QStringLiteral("https://exemple.org/a")}}},
        {"1;2;3;4;https://a.org\r\n5;6;7;8; https://b.org \r", {{1, 2, 3, 4, QStringLiteral("https://a.org")},
                                                                {5, 6, 7, 8, QStringLiteral(" https://b.org ")}}},
        {"x;20;30;40;https://a.org", {{0, 20, 30, 40, QStringLiteral("https://a.org")}}},
        {"sans point-virgule", {}},
        {"  \r\n ", {}},
    };
    for (const auto& c : cases) {
        const QList<Zone> zones = CAboutDlgImage::ParseZones(QString::fromUtf8(c.text));
        // As tuples, a single comparison covers the number of zones, their order and all their
        // fields.
        QList<std::tuple<int, int, int, int, QString>> got;
        for (const Zone& z : zones)
            got.append({z.left, z.top, z.right, z.bottom, z.link});
        EXPECT_EQ(got, c.zones) << c.text;
    }
}

TEST(About, ANewsZoneOpensOnlyWebAddressesAndOnlyTheFirstOneListed)
{
    Opened opened;
    // The first two zones overlap from 10 to 50 in both directions; the other four hold addresses
    // that must not open.
    const QString text = QStringLiteral("0;0;50;50;https://exemple.org/premier\r"
                                        "10;10;60;60;https://exemple.org/second\r"
                                        "100;0;150;50;file:///etc/passwd\r"
                                        "200;0;250;50;mailto:quelqu.un@exemple.org\r"
                                        "300;0;350;50;javascript:alert(1)\r"
                                        "400;0;450;50;/usr/bin/xterm\r");
    CAboutDlgImage dialog(text, QStringLiteral("/nulle/part.jpg"));
    // The size is set by hand so that the last zone, which ends at x = 450, lies inside the
    // dialog.
    dialog.resize(500, 300);
    dialog.show();
    // (50, 50) is the first zone's far corner and counts as inside; (51, 70) is beyond the first
    // zone and below the second, which ends at 60.
    EXPECT_EQ(CursorAfterMove(dialog, QPoint(50, 50)), Qt::PointingHandCursor);
    EXPECT_EQ(CursorAfterMove(dialog, QPoint(51, 70)), Qt::ArrowCursor);
    // At y = 20, x = 20 is in both overlapping zones and must open only the first; the other four
    // points each fall in one refused zone.
    for (int x : {20, 125, 225, 325, 425})
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(x, 20));
    EXPECT_EQ(opened.urls, QStringList{QStringLiteral("https://exemple.org/premier")});
}

TEST(About, NePlusAfficherStoresThePictureNumberHoweverTheBoxCloses)
{
    QTemporaryDir dir;
    for (const bool tick : {true, false}) {
        // A fresh profile each round keeps the 12 stored by the first from being seen in the
        // second.
        FakeProfile profile;
        // The timer is set before the call because ShowNewsPicture() is expected to run a modal
        // box: the lambda then runs from that box's event loop and closes it.
        QTimer::singleShot(0, [tick] {
            auto* box = qobject_cast<CAboutDlgImage*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (tick)
                QTest::mouseClick(box->NePlusAfficherBox(), Qt::LeftButton);
            box->close(); // the close box
        });
        ShowNewsPicture(QString(), dir.filePath(QStringLiteral("absente.jpg")), 12, &profile, nullptr);
        // Without the tick no number may be stored, and looking up the missing key gives an empty
        // string.
        EXPECT_EQ(profile.values.value(QStringLiteral("ZadivIdidiza/Numero")), tick ? QStringLiteral("12") : QString())
            << tick;
    }
}

#include "about_test.moc"
