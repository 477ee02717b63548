#pragma once
// New links, lines and arrows as the link, line and arrow tools end their gestures: the
// link class chosen from the kinds of its two end elements, the chain built through the
// bend points the user clicked, named from the document's counters and selected.
#include <QList>
#include <QString>

#include "platform/geometry.h"

class CDrawArc;
class CDrawObj;
class CDrawTrait;
class CZizarirDoc;
class ViewContext;

// The stored kinds of the elements that may end a link started on an element of stored
// kind `startKind`; an entity may end a link from an entity when `entityPair` is set.
int LinkEndMask(int startKind, bool entityPair);

// The class (stored kind) of a link between elements of the two stored kinds, and the
// base name and text its head is named with.
struct LinkClassChoice {
    int kind = 0;
    QString baseName;
    QString text;
};
LinkClassChoice ChooseLinkClass(int startKind, int endKind);

// A bend point or the start of a line as the tools keep it: on the grid when the document
// snaps.
CPoint SnapToolPoint(const CZizarirDoc& doc, CPoint point);

// A new link from `from` to `to` through free bends at `bends`: its class from the two
// kinds, its head attached to `from` where a link leaving it at `fromPoint` attaches, its
// tail to `to` at `toPoint`, named ("Lien N", "A_F N"... from the one link counter), its
// typed items set up as the tool sets them, the tail selected. Null, and nothing changed,
// when the two elements refuse each other or are one element.
CDrawArc* CreateLink(CZizarirDoc& doc, ViewContext* view, CDrawObj* from, CPoint fromPoint, CDrawObj* to,
                     CPoint toPoint, const QList<CPoint>& bends);

// A new line (`kind` DrawKind::Trait) or arrow (DrawKind::Fleche) through `points` (two at
// least), with the document's defaults, named "Trait N" or "Flèche N", the tail selected.
// Null for fewer than two points.
CDrawTrait* CreatePolyline(CZizarirDoc& doc, ViewContext* view, int kind, const QList<CPoint>& points);
