/*
 * Paints the pictures of the commands and of the notations as vector drawings, so no image files
 * are loaded. CommandIcon picks a drawing by command id and NotationPicture by picture number;
 * both hand a lambda to Draw, which sets up the canvas, runs the lambda at once and wraps the
 * result in a QIcon. Small shape helpers are shared by the drawings and leave their brush, and
 * some their pen, set on the painter, so the order of steps inside a lambda matters. Nothing is
 * cached, and a QGuiApplication must exist before the first call because QPixmap needs one.
 */
#include "app/ribbon_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

#include "app/action_table.h"

namespace {

// The pen colour that Draw sets before a drawing starts; a lambda that sets no pen of its own is
// outlined in it.
const QColor kInk(0x33, 0x44, 0x66);
const QColor kEntity(0xFF, 0xF2, 0xB3);
const QColor kAssociation(0xCF, 0xE8, 0xFF);
// Marks the part of a picture that carries its meaning, such as the moved box, the guide line or
// the direction of an export.
const QColor kAccent(0xD0, 0x50, 0x30);

// Paints on a 32 × 32 canvas, at twice that resolution for sharp scaling.
QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    // 64 pixels for 32 units: with the scale of 2 below, a drawing uses coordinates 0 to 32, and
    // the default pen of 1.6 units comes out 3.2 pixels wide.
    QPixmap pixmap(64, 64);
    // A new QPixmap holds undefined pixels, so it has to be cleared before anything is painted;
    // transparent lets the button's background show around the shapes.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(QPen(kInk, 1.6));
    // The lambda starts with the ink pen and no brush. It can change both freely, as the painter
    // lives only for this one picture.
    paint(p);
    // Painting has to finish before the pixmap is copied into the icon; the painter would
    // otherwise still be active on it.
    p.end();
    return QIcon(pixmap);
}

// Draws a filled box with a divider 35 % of the way down. For the box of ID_DRAW_ENTITE, top 6 and
// height 20, the divider lies at 6 + 7 = 13. The entity brush stays set afterwards, so a caller
// that fills something else must set its own brush after this call.
void EntityBox(QPainter& p, const QRectF& r)
{
    p.setBrush(kEntity);
    p.drawRect(r);
    const double y = r.top() + r.height() * 0.35;
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

void AssociationShape(QPainter& p, const QRectF& r)
{
    p.setBrush(kAssociation);
    // A corner radius of half the height turns the short sides into half circles: 28 × 14 gives a
    // radius of 7.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

// Draws a shaft and two barbs in the current pen, so callers choose colour and width beforehand.
// The barbs are 6 units long whatever the length of the shaft.
void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    // Runs backwards from the tip, because setLength and setAngle keep the first point of a QLineF
    // fixed; both barbs therefore start at the tip. For an arrow from (12, 16) to (20, 16) this
    // line has the angle 180, and the barbs get 208 and 152 degrees, ending near x = 14.7, about
    // 2.8 units above and below the shaft.
    const QLineF line(to, from);
    QLineF a = line;
    a.setLength(6);
    a.setAngle(line.angle() + 28);
    QLineF b = line;
    b.setLength(6);
    b.setAngle(line.angle() - 28);
    p.drawLine(a);
    p.drawLine(b);
}

// Draws a white sheet with lines of text in the current pen; the white brush remains set. Being
// filled, a second sheet hides what it overlaps, which the copy and paste pictures rely on.
void Page(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawRect(r);
    // The first line is 5 units below the top, the next ones follow every 4, and the last stays
    // more than 2 above the bottom. A sheet from 3 to 29 gets lines at 8, 12, 16, 20 and 24.
    for (double y = r.top() + 5; y < r.bottom() - 2; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// `where` is 0 for the left or top edge, 1 for the centre and 2 for the right or bottom edge.
// `vertical` makes the bars upright, so they are aligned along y and the guide line runs across.
// The accent pen is still set on return.
void AlignGlyph(QPainter& p, bool vertical, int where)
{
    // Two bars of different length aligned on one side or on their centre.
    const double lengths[2] = {22, 12};
    p.setBrush(kAssociation);
    for (int i = 0; i < 2; ++i) {
        // Start of the bar along the aligned axis, for lengths 22 and 12: both at 4 for edge 0; at
        // 5 and 10 for the centre, so both have their middle at 16; at 6 and 16 for edge 2, so
        // both end at 28.
        const double start = where == 1 ? 16 - lengths[i] / 2 : (where == 0 ? 4 : 28 - lengths[i]);
        // Across the aligned axis the bars take 6 to 14 and 18 to 26, leaving a gap of 4.
        const QRectF bar = vertical ? QRectF(6 + i * 12, start, 8, lengths[i]) : QRectF(start, 6 + i * 12, lengths[i], 8);
        p.drawRect(bar);
    }
    p.setPen(QPen(kAccent, 1.6));
    // The guide runs through the common centre, or one unit outside the common edge (3 beside 4,
    // 29 beside 28), so it does not run along the bars' outlines.
    const double guide = where == 1 ? 16 : (where == 0 ? 3 : 29);
    if (vertical)
        p.drawLine(QPointF(2, guide), QPointF(30, guide));
    else
        p.drawLine(QPointF(guide, 2), QPointF(guide, 30));
}

// `front` moves the accent colour to the upper box and turns the arrow upwards.
// `illustrationsOnly` adds a letter and `oneStep` adds the arrow; no caller asks for both.
void Stack(QPainter& p, bool front, bool illustrationsOnly, bool oneStep)
{
    // Two overlapping boxes; the highlighted one is the moved one.
    const QRectF back(4, 4, 16, 14), fore(12, 13, 16, 14);
    // The lower box is painted first and the other over it, so the overlap from (12, 13) to (20,
    // 18) always shows the upper box, whichever is highlighted.
    p.setBrush(front ? QColor(Qt::white) : kAccent);
    p.drawRect(back);
    p.setBrush(front ? kAccent : QColor(Qt::white));
    p.drawRect(fore);
    if (illustrationsOnly) {
        p.setPen(QPen(kInk, 1));
        // The letter sits in the upper box even when the lower one is highlighted, since there the
        // overlap cannot hide it.
        p.drawText(fore, Qt::AlignCenter, QStringLiteral("T"));
    }
    if (oneStep)
        Arrow(p, QPointF(28, front ? 10 : 2), QPointF(28, front ? 2 : 10));
}

} // namespace

// Returns a null QIcon for an id without a drawing, so callers can test isNull(). Ids listed
// together share one picture; where they differ in detail, the lambda captures `id` by value and
// decides while painting.
QIcon CommandIcon(int id)
{
    using namespace cmd;
    switch (id) {
    case ID_FILE_NEW:
        return Draw([](QPainter& p) { Page(p, QRectF(7, 3, 18, 26)); });
    case ID_FILE_OPEN:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0xF5, 0xD0, 0x6A));
            p.drawRect(QRectF(3, 9, 26, 18));
            p.drawRect(QRectF(3, 6, 10, 3));
        });
    case ID_FILE_SAVE:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0x5A, 0x7A, 0xB0));
            p.drawRect(QRectF(4, 4, 24, 24));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 4, 14, 9));
            p.drawRect(QRectF(8, 18, 16, 10));
        });
    case ID_FILE_SAVE_AS:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0x5A, 0x7A, 0xB0));
            p.drawRect(QRectF(4, 4, 20, 20));
            p.setPen(QPen(kAccent, 2.4));
            p.drawLine(QPointF(16, 29), QPointF(29, 16));
        });
    case ID_FILE_CLOSE:
        return Draw([](QPainter& p) {
            Page(p, QRectF(5, 3, 18, 24));
            p.setPen(QPen(kAccent, 2.6));
            p.drawLine(QPointF(18, 18), QPointF(28, 28));
            p.drawLine(QPointF(28, 18), QPointF(18, 28));
        });
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PRINT_SETUP:
        return Draw([id](QPainter& p) {
            // The sheet going in is painted before the body and the sheet coming out after it, so
            // the body covers the lower end of the first and the second lies on top.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 3, 14, 10));
            p.setBrush(QColor(0x9A, 0xA6, 0xB8));
            p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 20, 14, 9));
            // Only the preview gets a magnifying glass; the other three print commands look alike.
            if (id == ID_FILE_PRINT_PREVIEW) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(kAccent, 2));
                p.drawEllipse(QRectF(16, 15, 10, 10));
                p.drawLine(QPointF(25, 24), QPointF(30, 29));
            }
        });
    case ID_EDIT_EXPORT_MENU:
    case ID_EDIT_EXPORT_CLIPBOARD:
    case ID_EDIT_EXPORT_JPG:
    case ID_EDIT_EXPORT_MLD:
    case ID_EDIT_EXPORT_SQL:
        return Draw([](QPainter& p) {
            Page(p, QRectF(3, 3, 17, 24));
            // The pen changes after the sheet is drawn, so its outline and text lines stay in ink
            // and only the arrow is in the accent colour.
            p.setPen(QPen(kAccent, 2.2));
            Arrow(p, QPointF(14, 20), QPointF(29, 20));
        });
    case ID_EDIT_SQL_MENU:
    case ID_EDIT_EXPORT_SGBD:
    case IDC_EDIT_TYPES_PREDEF:
    case IDC_EDIT_COMPL:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0xC8, 0xD8, 0xE8));
            p.drawEllipse(QRectF(6, 3, 20, 7));
            // The body reaches from 6.5 to 26.5, the middles of the two ellipses (3 + 3.5 and 23 +
            // 3.5), so its sides meet their widest points. Painted in this order, it hides the
            // lower half of the top ellipse, and the bottom ellipse covers its lower edge.
            p.drawRect(QRectF(6, 6.5, 20, 20));
            p.drawEllipse(QRectF(6, 23, 20, 7));
        });
    case ID_EDIT_VUES:
        return Draw([](QPainter& p) {
            for (int i = 0; i < 3; ++i) {
                p.setBrush(i == 1 ? kEntity : kAssociation);
                // Each card is shifted by (5, 6) and covers part of the one before; the third
                // spans 13 to 31 across and 15 to 29 down, still inside the canvas.
                p.drawRect(QRectF(3 + i * 5, 3 + i * 6, 18, 14));
            }
        });
    case ID_EDIT_RETRO:
        return Draw([](QPainter& p) {
            Page(p, QRectF(3, 3, 13, 20));
            EntityBox(p, QRectF(18, 14, 12, 14));
            p.setPen(QPen(kAccent, 1.8));
            Arrow(p, QPointF(10, 27), QPointF(17, 27));
        });
    case IDC_EDIT_A_PROPOS:
    case ID_APP_ABOUT:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0x4A, 0x78, 0xC0));
            p.drawEllipse(QRectF(4, 4, 24, 24));
            p.setPen(QPen(Qt::white, 3));
            p.drawLine(QPointF(16, 14), QPointF(16, 23));
            // A point is as large as the pen is wide, so the width of 3 set above makes the dot as
            // thick as the stroke below it.
            p.drawPoint(QPointF(16, 9.5));
        });
    case ID_EDIT_ANNULER_ZIZARIR:
    case ID_EDIT_RETABLIR_ZIZARIR:
        return Draw([id](QPainter& p) {
            // The two pictures mirror each other about x = 16: each pair of x values below adds up
            // to 32, as 24 and 8 or 7 and 25, while the y values are shared. Change both values of
            // a pair together.
            const bool undo = id == ID_EDIT_ANNULER_ZIZARIR;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kInk, 2.4));
            QPainterPath path;
            path.moveTo(undo ? 24 : 8, 24);
            path.cubicTo(undo ? 30 : 2, 12, undo ? 18 : 14, 6, undo ? 8 : 24, 12);
            p.drawPath(path);
            Arrow(p, QPointF(undo ? 14 : 18, 9), QPointF(undo ? 7 : 25, 13));
        });
    case ID_APP_EXIT:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0xE8, 0xE8, 0xE8));
            p.drawRect(QRectF(4, 3, 14, 26));
            p.setPen(QPen(kAccent, 2.2));
            Arrow(p, QPointF(12, 16), QPointF(29, 16));
        });
    case ID_DRAW_SELECT:
        return Draw([](QPainter& p) {
            QPainterPath path;
            path.moveTo(8, 3);
            path.lineTo(8, 26);
            path.lineTo(13, 21);
            path.lineTo(17, 29);
            path.lineTo(20, 27);
            path.lineTo(16, 19);
            path.lineTo(23, 19);
            path.closeSubpath();
            p.setBrush(Qt::white);
            p.drawPath(path);
        });
    case ID_DRAW_PROF:
        return Draw([](QPainter& p) {
            p.setBrush(kEntity);
            p.drawEllipse(QRectF(11, 3, 10, 10));
            p.drawLine(QPointF(16, 13), QPointF(16, 22));
            p.drawLine(QPointF(8, 16), QPointF(24, 16));
            p.drawLine(QPointF(16, 22), QPointF(10, 30));
            p.drawLine(QPointF(16, 22), QPointF(22, 30));
        });
    case ID_DRAW_ENTITE:
        return Draw([](QPainter& p) { EntityBox(p, QRectF(3, 6, 26, 20)); });
    case ID_DRAW_RELATION:
        return Draw([](QPainter& p) { AssociationShape(p, QRectF(2, 9, 28, 14)); });
    case ID_DRAW_HERITAGE:
        return Draw([](QPainter& p) {
            EntityBox(p, QRectF(10, 2, 12, 9));
            EntityBox(p, QRectF(2, 21, 11, 9));
            EntityBox(p, QRectF(19, 21, 11, 9));
            // Needed after the boxes, as EntityBox leaves its own brush set.
            p.setBrush(kAccent);
            const QPointF tri[3] = {QPointF(16, 12), QPointF(12, 18), QPointF(20, 18)};
            p.drawPolygon(tri, 3);
            // Both branches leave the middle of the triangle's base and end on the top edges of
            // the lower boxes at y = 21.
            p.drawLine(QPointF(16, 18), QPointF(7, 21));
            p.drawLine(QPointF(16, 18), QPointF(25, 21));
        });
    case ID_DRAW_CONTRAINTE:
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(6, 6, 20, 20));
            p.drawText(QRectF(6, 6, 20, 20), Qt::AlignCenter, QStringLiteral("X"));
        });
    case ID_DRAW_CIF:
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(5, 5, 22, 22));
            QFont f = p.font();
            // Three letters need a small font to fit the circle of 22 units. A pixel size does not
            // depend on the screen's resolution; the painter's scale turns the 8 into 16 pixels of
            // the pixmap.
            f.setPixelSize(8);
            p.setFont(f);
            p.drawText(QRectF(5, 5, 22, 22), Qt::AlignCenter, QStringLiteral("CIF"));
        });
    case ID_DRAW_REGLE:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0xE0, 0xE0, 0x80));
            const QPointF hex[6] = {QPointF(9, 5), QPointF(23, 5), QPointF(30, 16),
                                    QPointF(23, 27), QPointF(9, 27), QPointF(2, 16)};
            p.drawPolygon(hex, 6);
            p.drawText(QRectF(2, 5, 28, 22), Qt::AlignCenter, QStringLiteral("R"));
        });
    case ID_DRAW_ARC:
        return Draw([](QPainter& p) {
            EntityBox(p, QRectF(2, 2, 11, 10));
            AssociationShape(p, QRectF(16, 22, 14, 8));
            // Joins the bottom of the box (2 + 10 = 12) to the top of the association at 22.
            p.drawLine(QPointF(8, 12), QPointF(22, 22));
        });
    case ID_DRAW_CASSER_ARC:
        return Draw([](QPainter& p) {
            // The bent line is to stay open; a brush would fill the triangle under it.
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF({QPointF(3, 27), QPointF(16, 8), QPointF(29, 27)}));
            p.setBrush(kAccent);
            // The square of 5 units is centred on the bend: 13.5 + 2.5 = 16 and 5.5 + 2.5 = 8. It
            // has to follow the bend if that moves.
            p.drawRect(QRectF(13.5, 5.5, 5, 5));
        });
    case ID_DRAW_VIGNETTE:
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3, 5, 26, 22));
            EntityBox(p, QRectF(6, 9, 9, 8));
            AssociationShape(p, QRectF(16, 18, 10, 6));
        });
    case ID_DRAW_TITRE:
        return Draw([](QPainter& p) {
            QFont f = p.font();
            f.setPixelSize(20);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("A"));
        });
    case ID_DRAW_TRAIT:
        return Draw([](QPainter& p) { p.drawLine(QPointF(4, 28), QPointF(28, 4)); });
    case ID_DRAW_FLECHE:
        return Draw([](QPainter& p) { Arrow(p, QPointF(4, 28), QPointF(28, 4)); });
    case ID_DRAW_RECTANGLE:
        return Draw([](QPainter& p) {
            p.setBrush(kAssociation);
            p.drawRect(QRectF(4, 8, 24, 16));
        });
    case ID_DRAW_ELLIPSE:
        return Draw([](QPainter& p) {
            p.setBrush(kAssociation);
            p.drawEllipse(QRectF(3, 7, 26, 18));
        });
    case ID_DRAW_CRAYON:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0xF5, 0xC0, 0x40));
            const QPointF pencil[4] = {QPointF(22, 3), QPointF(29, 10), QPointF(10, 29), QPointF(3, 22)};
            p.drawPolygon(pencil, 4);
            p.drawLine(QPointF(3, 22), QPointF(2, 30));
            p.drawLine(QPointF(10, 29), QPointF(2, 30));
        });
    case ID_DRAW_IMAGE:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0xD8, 0xEC, 0xFF));
            p.drawRect(QRectF(3, 5, 26, 22));
            p.setBrush(QColor(0x6A, 0xA8, 0x5A));
            const QPointF hill[3] = {QPointF(5, 25), QPointF(14, 13), QPointF(23, 25)};
            p.drawPolygon(hill, 3);
            p.setBrush(QColor(0xF5, 0xC0, 0x40));
            p.drawEllipse(QRectF(20, 8, 6, 6));
        });
    case ID_EDIT_CUT_ZIZARIR:
        return Draw([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(4, 20, 9, 9));
            p.drawEllipse(QRectF(19, 20, 9, 9));
            // Blades and handles are symmetrical about x = 16, where the two blades cross.
            p.drawLine(QPointF(11, 21), QPointF(22, 3));
            p.drawLine(QPointF(21, 21), QPointF(10, 3));
        });
    case ID_EDIT_COPY_ZIZARIR:
        return Draw([](QPainter& p) {
            Page(p, QRectF(4, 3, 16, 20));
            Page(p, QRectF(12, 9, 16, 20));
        });
    case ID_EDIT_PASTE_ZIZARIR:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(0xC8, 0x9A, 0x5A));
            p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
            Page(p, QRectF(13, 11, 15, 18));
        });
    case ID_SELECT_EFFACER_ZIZARIR:
        return Draw([](QPainter& p) {
            p.setPen(QPen(kAccent, 3.5));
            p.drawLine(QPointF(7, 7), QPointF(25, 25));
            p.drawLine(QPointF(25, 7), QPointF(7, 25));
        });
    case ID_SELECT_ALL:
    case ID_SELECT_INVERT:
        return Draw([id](QPainter& p) {
            // For ID_SELECT_ALL all four squares get the accent colour; for ID_SELECT_INVERT the
            // upper two are white and the lower two accented.
            p.setBrush(id == ID_SELECT_ALL ? kAccent : QColor(Qt::white));
            p.drawRect(QRectF(4, 4, 10, 10));
            p.setBrush(kAccent);
            p.drawRect(QRectF(18, 18, 10, 10));
            p.setBrush(id == ID_SELECT_ALL ? kAccent : QColor(Qt::white));
            p.drawRect(QRectF(18, 4, 10, 10));
            p.setBrush(kAccent);
            p.drawRect(QRectF(4, 18, 10, 10));
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            // The frame is painted last and encloses the squares, so with the accent brush still
            // set it would cover them all.
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1.5, 1.5, 29, 29));
        });
    case ID_PREMIER: return Draw([](QPainter& p) { Stack(p, true, false, false); });
    case ID_DEVANT: return Draw([](QPainter& p) { Stack(p, true, false, true); });
    case ID_LIBRE_PREMIER: return Draw([](QPainter& p) { Stack(p, true, true, false); });
    case ID_DERNIER: return Draw([](QPainter& p) { Stack(p, false, false, false); });
    case ID_DERRIERE: return Draw([](QPainter& p) { Stack(p, false, false, true); });
    case ID_LIBRE_DERNIER: return Draw([](QPainter& p) { Stack(p, false, true, false); });
    // The horizontal bars serve the three alignments along x, the upright ones the three along y;
    // the last argument selects first edge, centre or last edge.
    case ID_ALIGN_GAUCHE: return Draw([](QPainter& p) { AlignGlyph(p, false, 0); });
    case ID_ALIGN_CENTRE_X: return Draw([](QPainter& p) { AlignGlyph(p, false, 1); });
    case ID_ALIGN_DROITE: return Draw([](QPainter& p) { AlignGlyph(p, false, 2); });
    case ID_ALIGN_HAUT: return Draw([](QPainter& p) { AlignGlyph(p, true, 0); });
    case ID_ALIGN_CENTRE_Y: return Draw([](QPainter& p) { AlignGlyph(p, true, 1); });
    case ID_ALIGN_BAS: return Draw([](QPainter& p) { AlignGlyph(p, true, 2); });
    case ID_GRILLE_100:
    case ID_GRILLE_50:
    case ID_GRILLE_0:
        return Draw([id](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3, 3, 26, 26));
            // The square is 26 units wide, so 6.5 divides it into 4 cells a side and 3.25 into 8.
            const double step = id == ID_GRILLE_100 ? 6.5 : 3.25;
            // Leaves only the lambda: Draw still finishes, and the picture is the empty white
            // square.
            if (id == ID_GRILLE_0)
                return;
            p.setPen(QPen(kInk, 0.8));
            // One loop draws both directions, as the square has the same bounds in x and y. With
            // 6.5 the lines fall at 9.5, 16 and 22.5; the next value is exactly 29, which the
            // strict comparison excludes because the border is already there.
            for (double x = 3 + step; x < 29; x += step) {
                p.drawLine(QPointF(x, 3), QPointF(x, 29));
                p.drawLine(QPointF(3, x), QPointF(29, x));
            }
        });
    case ID_ACTIVER_GRILLE:
    case ID_AFFICHER_GRILLE:
        return Draw([id](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3, 3, 26, 26));
            // Set after the border, which therefore stays solid while the inner lines are dotted
            // for ID_AFFICHER_GRILLE.
            p.setPen(QPen(kInk, 1.6, id == ID_AFFICHER_GRILLE ? Qt::DotLine : Qt::SolidLine));
            for (double x = 3 + 6.5; x < 29; x += 6.5) {
                p.drawLine(QPointF(x, 3), QPointF(x, 29));
                p.drawLine(QPointF(3, x), QPointF(29, x));
            }
            if (id == ID_ACTIVER_GRILLE) {
                // A magnet's mark: the snap.
                p.setPen(QPen(kInk, 2.4));
                p.setBrush(Qt::NoBrush);
                // Qt counts arc angles in sixteenths of a degree, anticlockwise from three
                // o'clock. Starting at 180 and spanning 180 degrees gives the lower half of the
                // circle, a U.
                p.drawArc(QRectF(9, 9, 14, 14), 180 * 16, 180 * 16);
            }
        });
    case ID_EDIT_VUE_ACTIVE:
        // Shares the picture with the notations, so a change to number 28 also changes this
        // command.
        return NotationPicture(28);
    case ID_WINDOW_MANAGER:
    case ID_WINDOW_NEW:
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3, 4, 18, 15));
            p.drawRect(QRectF(11, 13, 18, 15));
            p.setBrush(kAssociation);
            // A strip 4 units high along the top of the front window, repeating its left, top and
            // width; the three must change together.
            p.drawRect(QRectF(11, 13, 18, 4));
        });
    case ID_NOUVELLE_VERSION:
        return Draw([](QPainter& p) {
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                // Ten corners 36 degrees apart alternate between radius 14 (the points) and 6 (the
                // notches), starting straight up.
                const double r = i % 2 ? 6.0 : 14.0, a = M_PI / 2 + i * M_PI / 5;
                // The sine is subtracted because y grows downwards: corner 0 lies at (16, 17 − 14)
                // = (16, 3), corner 1 near (12.5, 12.1). The centre is at 17 rather than 16
                // because the lowest points reach only about 28.3.
                const QPointF pt(16 + r * std::cos(a), 17 - r * std::sin(a));
                // Without moveTo the path would begin at (0, 0) and gain a stray edge from the
                // corner of the canvas.
                if (i == 0)
                    star.moveTo(pt);
                else
                    star.lineTo(pt);
            }
            star.closeSubpath();
            p.setBrush(QColor(0xF2, 0xB1, 0x34));
            p.drawPath(star);
        });
    default:
        return QIcon();
    }
}

// Draws the picture of a given number. Numbers without a case, among them 26 and 27, give a null
// QIcon.
QIcon NotationPicture(int index)
{
    switch (index) {
    case 19: // entity, association and legs with cardinalities
    case 20:
    case 21:
        return Draw([index](QPainter& p) {
            EntityBox(p, QRectF(1, 10, 11, 12));
            // In 21 a plain line joins the boxes; 19 and 20 put an association between them, and
            // 20 also gets an arrow underneath.
            if (index == 21) {
                p.drawLine(QPointF(12, 16), QPointF(20, 16));
            } else {
                AssociationShape(p, QRectF(13, 12, 10, 8));
                p.drawLine(QPointF(12, 16), QPointF(13, 16));
                p.drawLine(QPointF(23, 16), QPointF(20, 16));
            }
            // Painted after the middle part, so it covers what reaches beyond x = 20; the
            // association extends from 13 to 23.
            EntityBox(p, QRectF(20, 10, 11, 12));
            if (index == 20) {
                p.setPen(QPen(kAccent, 1.6));
                Arrow(p, QPointF(6, 28), QPointF(26, 28));
            }
        });
    case 22:
    case 23:
        return Draw([index](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 3, 24, 26));
            p.drawLine(QPointF(4, 10), QPointF(28, 10));
            if (index == 22)
                p.drawLine(QPointF(4, 22), QPointF(28, 22));
            p.setPen(QPen(kInk, 1));
            // In 22 the rows stop at 21, above the second divider at 22, giving 13, 16 and 19; in
            // 23, which has no such divider, they go on to 22 and 25.
            for (double y = 13; y < (index == 22 ? 21 : 28); y += 3)
                p.drawLine(QPointF(7, y), QPointF(20, y));
        });
    case 24:
    case 25:
        return Draw([index](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1, 4, 11, 24));
            p.drawRect(QRectF(20, 4, 11, 24));
            p.drawLine(QPointF(1, 9), QPointF(12, 9));
            p.drawLine(QPointF(20, 9), QPointF(31, 9));
            if (index == 24) {
                p.setPen(QPen(kAccent, 1.6));
                Arrow(p, QPointF(12, 16), QPointF(20, 16));
            } else {
                p.drawLine(QPointF(12, 16), QPointF(20, 16));
                // In 25 the link splits halfway across the gap, at x = 16, and meets the right box
                // at y = 12, 16 and 20.
                p.drawLine(QPointF(16, 16), QPointF(20, 12));
                p.drawLine(QPointF(16, 16), QPointF(20, 20));
            }
        });
    case 28:
    case 29:
        return Draw([index](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(2, 8, 28, 16));
            // 28 and 29 differ in the colour of the inner circle and in the stroke across the
            // whole picture, which is drawn last to lie on top.
            p.setBrush(index == 28 ? kInk : kAccent);
            p.drawEllipse(QRectF(11, 11, 10, 10));
            if (index == 29) {
                p.setPen(QPen(kAccent, 2));
                p.drawLine(QPointF(4, 28), QPointF(28, 4));
            }
        });
    default:
        return QIcon();
    }
}
