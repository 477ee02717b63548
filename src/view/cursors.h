#pragma once
// The mouse cursors of the diagram windows. A tool names its cursor either by a resource
// number (our own pictures, one per creation tool and one for the link-break mode) or by a
// system cursor name; both resolve here to what the window shows.
#include <QCursor>
#include <QString>

struct CursorRecord;

// The picture cursor of a resource number; the arrow for a number without a picture.
QCursor ResourceCursor(int resourceId);
// The cursor of a system name ("IDC_SIZEALL"…); the arrow for an empty or unknown name.
QCursor SystemCursor(const QString& name);
// What a document's current cursor shows.
QCursor CursorOf(const CursorRecord& record);
// Whether a resource number has its own picture.
bool HasCursorPicture(int resourceId);
