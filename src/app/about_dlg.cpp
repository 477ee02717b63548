/*
 * Draws and runs two picture dialogs whose rectangles act as links. CAboutDlg turns the configured
 * site into a list of zones, then has AboutPicture paint a bitmap with or without the link texts,
 * depending on whether that list is empty; CAboutDlgImage reads its bitmap from a path and parses
 * its zones from text. In both, painting only copies the stored bitmap, moving the mouse sets the
 * cursor, and a left click passes the link of the first zone under the point to OpenWebLink.
 * ShowNewsPicture runs the second dialog and stores the user's choice in the profile.
 */
#include "app/about_dlg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QImageReader>
#include <QLinearGradient>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/constants.h"
#include "common/number_helpers.h"
#include "common/services/profile_service.h"

namespace {

// Small enough, with the close button, for a 768-pixel-high screen.
constexpr QSize kAboutSize(512, 600);

const QColor kInk(0x1F, 0x4E, 0x79);
const QColor kAccent(0xF2, 0xB1, 0x34);

void DrawEntity(QPainter& p, const QRect& r, const QString& name, const QStringList& rows)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    // The band starts one pixel inside the frame and stops just above the rule: for a box whose
    // top is 362 it covers 363 to 386, and the rule runs at 387.
    p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 1, 24), kAccent);
    p.drawLine(r.left(), r.top() + 25, r.right(), r.top() + 25);
    QFont f = p.font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(r.left(), r.top(), r.width(), 25), Qt::AlignCenter, name);
    f.setBold(false);
    f.setPixelSize(12);
    p.setFont(f);
    // Rows are 17 pixels apart and nothing stops them at the bottom edge, so the caller sizes the
    // box for them: with a top of 362 and a height of 66, two rows start at 392 and 409 and a
    // third would cross the frame.
    int y = r.top() + 30;
    for (const QString& row : rows) {
        p.drawText(QRect(r.left() + 8, y, r.width() - 12, 16), Qt::AlignLeft | Qt::AlignVCenter, row);
        y += 17;
    }
}

// Leaves its pen, brush and bold font set on the painter; DrawEntity likewise leaves its own. The
// caller must set these again before it draws anything else.
void DrawButton(QPainter& p, const QRect& r, const QString& text)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0xFF, 0xF4, 0xDC));
    p.drawRoundedRect(r, 6, 6);
    QFont f = p.font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
}

// Both edges count as inside, because QRect::right() and bottom() are the last pixels of the
// rectangle: a zone from 126 to 382 takes a click at 382 but not at 383.
bool Contains(const QRect& r, const QPoint& p)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

} // namespace

bool OpenWebLink(const QString& link, bool allowMail, QWidget* parent)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A web address needs a host and a mail address needs text after its scheme, so a bare
    // "mailto:" or a relative address is turned down silently. The warning appears only when the
    // desktop fails to open an accepted address.
    const bool web = (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !url.host().isEmpty();
    const bool mail = allowMail && scheme == QStringLiteral("mailto") && !url.path().isEmpty();
    if (!url.isValid() || (!web && !mail))
        return false;
    if (QDesktopServices::openUrl(url))
        return true;
    QMessageBox::warning(parent, QStringLiteral("Zizarir"),
                         QStringLiteral("Impossible d'ouvrir « %1 ».").arg(url.toDisplayString()));
    return false;
}

QImage AboutPicture(bool newVersion, bool withLinks)
{
    QImage image(kAboutSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kAboutSize.height());
    sky.setColorAt(0, QColor(0xEA, 0xF1, 0xF8));
    sky.setColorAt(1, Qt::white);
    // A new QImage has undefined pixels. This opaque fill over the whole rectangle gives each of
    // them a value before the rest is drawn on top.
    p.fillRect(image.rect(), sky);

    // Zone 1: the name.
    QFont f = p.font();
    f.setPixelSize(56);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRect(126, 19, 257, 80), Qt::AlignCenter, QStringLiteral("Zizarir"));
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(126, 95, 257, 40), Qt::AlignCenter, QStringLiteral("Version %1").arg(VERSION_TAG));

    // Zone 2: what it does.
    p.setPen(QPen(kAccent, 3));
    p.drawLine(15, 200, 496, 200);
    f.setPixelSize(17);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRect(15, 226, 318, 64), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("Modélisation de données :\nMCD Merise, UML, MLD et scripts SQL"));

    // Zones 3 to 5: contact, social page, forum.
    if (withLinks) {
        // Each y is the top of the matching rectangle in CAboutDlg::Zones: a text box at 349, 227
        // of 148 by 20 pixels ends at 496, 246, just like its zone. Move one and the other must
        // follow.
        const std::pair<int, const char*> contacts[] = {{227, "Écrire à l'auteur"}, {248, "Page de l'auteur"},
                                                        {270, "Forum"}};
        f.setPixelSize(14);
        f.setUnderline(true);
        p.setFont(f);
        for (const auto& [y, text] : contacts)
            p.drawText(QRect(349, y, 148, 20), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(text));
        // DrawEntity and DrawButton start from a copy of the painter's font, so an underline left
        // on here would spread to the text they draw.
        f.setUnderline(false);
        p.setFont(f);
    }

    // Zone 6: a small model.
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(16, 351, 264, 233), 8, 8);
    DrawEntity(p, QRect(34, 362, 120, 66), QStringLiteral("Client"), {QStringLiteral("# id_client"), QStringLiteral("nom")});
    DrawEntity(p, QRect(136, 508, 130, 66), QStringLiteral("Commande"),
               {QStringLiteral("# id_commande"), QStringLiteral("date")});
    p.setPen(QPen(kInk, 2));
    // The links run from the bottom of "Client" and to the top of "Commande", and their other ends
    // lie inside the ellipse. The ellipse is filled afterwards so that it hides those ends; drawn
    // first, it would have the lines showing across it.
    p.drawLine(94, 428, 118, 452);
    p.drawLine(170, 494, 196, 508);
    p.setBrush(QColor(0xFF, 0xF4, 0xDC));
    p.drawEllipse(QRect(90, 446, 110, 52));
    f.setPixelSize(13);
    // DrawEntity left its own 12-pixel font on the painter, so the local font has to be set again
    // for the name and the cardinalities.
    p.setFont(f);
    p.drawText(QRect(90, 446, 110, 52), Qt::AlignCenter, QStringLiteral("Passer"));
    p.drawText(QRect(60, 432, 60, 16), Qt::AlignLeft, QStringLiteral("0,n"));
    p.drawText(QRect(196, 488, 60, 16), Qt::AlignLeft, QStringLiteral("1,1"));

    // Zones 7 and 8: the shop.
    if (withLinks) {
        DrawButton(p, QRect(287, 352, 209, 35), QStringLiteral("Boutique"));
        DrawButton(p, QRect(287, 394, 209, 37), QStringLiteral("Supports de cours"));
    }

    // The badge is only part of the picture: no zone covers it, so a click there opens nothing.
    if (newVersion) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRoundedRect(QRect(287, 460, 209, 110), 10, 10);
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        // The outline was switched off for the badge, and text is drawn with the pen, so a pen is
        // needed again here.
        p.setPen(Qt::white);
        p.drawText(QRect(297, 460, 189, 110), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Une nouvelle version de Zizarir est disponible"));
    }
    return image;
}

// ---- CAboutDlg --------------------------------------------------------------------------

QList<CAboutDlg::Zone> CAboutDlg::Zones(const QString& site)
{
    const QUrl url(site.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An empty, relative or other-scheme site gives an empty list, which also makes the
    // constructor ask for a picture without link texts.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return {};
    QString home = url.toString();
    // The page names below are appended directly, so the address must end with a slash.
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    QString host = url.host();
    if (host.startsWith(QStringLiteral("www.")))
        host.remove(0, 4);
    // Built from two corner points, a QRect includes both, so 349 to 496 is 148 pixels wide. These
    // are positions in the picture drawn by AboutPicture and have to change along with it.
    return {
        {QRect(QPoint(126, 19), QPoint(382, 135)), home},
        {QRect(QPoint(15, 226), QPoint(332, 289)), home},
        {QRect(QPoint(349, 227), QPoint(496, 246)), QStringLiteral("mailto:contact@") + host},
        {QRect(QPoint(349, 248), QPoint(496, 267)), home + QStringLiteral("auteur")},
        {QRect(QPoint(349, 270), QPoint(496, 289)), home + QStringLiteral("forum")},
        {QRect(QPoint(16, 351), QPoint(279, 583)), home + QStringLiteral("galerie")},
        {QRect(QPoint(287, 352), QPoint(496, 387)), home + QStringLiteral("boutique")},
        {QRect(QPoint(287, 394), QPoint(496, 431)), home + QStringLiteral("boutique/cours")},
    };
}

// The initialisers depend on the declaration order of the members: m_zones comes before m_picture,
// so the list is ready when its emptiness decides whether the link texts are drawn.
CAboutDlg::CAboutDlg(bool nouvelleVersion, QWidget* parent, const QString& site)
    : QDialog(parent)
    , m_bNouvelleVersion(nouvelleVersion)
    , m_zones(Zones(site))
    , m_picture(AboutPicture(nouvelleVersion, !m_zones.isEmpty()))
{
    setWindowTitle(QStringLiteral("À propos de Zizarir (64 bits)"));
    setAccessibleName(windowTitle());
    // Without tracking, Qt sends move events only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
    // The picture fills the top; the close button sits below it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, m_picture.height(), 8, 8);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("fermer"));
    // The Close button has the reject role, so pressing it emits rejected and not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The layout's height already counts the top margin reserved for the picture. A fixed size
    // keeps the picture and the button from drifting apart.
    setFixedSize(m_picture.width(), layout->sizeHint().height());
}

void CAboutDlg::paintEvent(QPaintEvent*)
{
    // Drawn unscaled at the origin, so mouse positions can be compared with the zones without
    // conversion.
    QPainter(this).drawImage(0, 0, m_picture);
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_bSurLien = std::any_of(m_zones.begin(), m_zones.end(), [&p](const Zone& z) { return Contains(z.rect, p); });
    setCursor(m_bSurLien ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    for (const Zone& z : m_zones) {
        if (Contains(z.rect, p)) {
            // Mail is allowed here because the zones, built by this class, include a mailto link.
            // The dialog stays open whatever the result.
            OpenWebLink(z.link, true, this);
            return;
        }
    }
}

// ---- CAboutDlgImage ---------------------------------------------------------------------

QList<CAboutDlgImage::Zone> CAboutDlgImage::ParseZones(const QString& linkText)
{
    QList<Zone> zones;
    if (linkText.trimmed().isEmpty())
        return zones;
    QString text = linkText;
    text.remove(QLatin1Char('\n'));
    for (QString line : text.split(QLatin1Char('\r'))) {
        if (line.isEmpty())
            continue;
        Zone zone;
        // Bounds are read in this order, each cut off the front of the line: "10;20;110;60;page"
        // gives left 10, top 20, right 110, bottom 60 and the link "page". A further ";" stays in
        // the link.
        int* numbers[] = {&zone.left, &zone.top, &zone.right, &zone.bottom};
        for (int* n : numbers) {
            const qsizetype p = line.indexOf(QLatin1Char(';'));
            // With no separator left, the remaining bounds stay 0: "10;20;page" gives a zone from
            // 10 to 0, which is kept but matches no point.
            if (p < 0)
                continue;
            *n = TextToInt(line.left(p));
            line.remove(0, p + 1);
        }
        zone.link = line;
        if (zone.left || zone.top || zone.right || zone.bottom)
            zones.append(zone);
    }
    return zones;
}

CAboutDlgImage::CAboutDlgImage(const QString& linkText, const QString& picturePath, QWidget* parent)
    : QDialog(parent)
    , m_zones(ParseZones(linkText))
    , m_pNePlusAfficher(new QCheckBox(QStringLiteral("Ne plus afficher"), this))
{
    setWindowTitle(QStringLiteral("Zizarir"));
    setAccessibleName(windowTitle());
    setMouseTracking(true);
    // A missing or unreadable picture leaves the box blank.
    QImageReader reader(picturePath);
    // The format is taken from the data, whatever the extension of the file name says.
    reader.setDecideFormatFromContent(true);
    m_picture = reader.read();
    // Painting and ZoneAt both use this origin, so the zones follow the picture if it is moved.
    m_ptOrigine = QPoint(0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    // A picture that failed to load has height and width 0, so the floor of 200 still gives the
    // dialog a usable size.
    layout->addSpacing(std::max(m_picture.height(), 200));
    layout->addWidget(m_pNePlusAfficher, 0, Qt::AlignRight);
    setMinimumWidth(std::max(m_picture.width(), 200));
    connect(m_pNePlusAfficher, &QCheckBox::toggled, this, [this](bool on) { m_bNePlusAfficher = on; });
}

int CAboutDlgImage::ZoneAt(const QPoint& dialogPoint) const
{
    // Zones are in picture pixels, so the origin is taken off first. Where zones overlap, the
    // earliest in the text wins.
    const QPoint p = dialogPoint - m_ptOrigine;
    for (qsizetype i = 0; i < m_zones.size(); ++i) {
        const Zone& z = m_zones.at(i);
        if (z.left <= p.x() && p.x() <= z.right && z.top <= p.y() && p.y() <= z.bottom)
            return int(i);
    }
    return -1;
}

void CAboutDlgImage::paintEvent(QPaintEvent*)
{
    if (!m_picture.isNull())
        QPainter(this).drawImage(m_ptOrigine, m_picture);
}

void CAboutDlgImage::mouseMoveEvent(QMouseEvent* event)
{
    m_bSurLien = ZoneAt(event->position().toPoint()) >= 0;
    setCursor(m_bSurLien ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CAboutDlgImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int zone = ZoneAt(event->position().toPoint());
    if (zone >= 0)
        OpenWebLink(m_zones.at(zone).link, false, this);
}

void ShowNewsPicture(const QString& linkText, const QString& picturePath, int number, ProfileService* profile,
                     QWidget* parent)
{
    CAboutDlgImage dialog(linkText, picturePath, parent);
    dialog.exec();
    // The result of exec is not looked at, only the box's state. Without a profile the choice is
    // dropped.
    if (dialog.NePlusAfficher() && profile)
        profile->WriteString(QStringLiteral("ZadivIdidiza"), QStringLiteral("Numero"), QString::number(number));
}
