#pragma once
// A text block keeps its horizontal alignment in its title's record, its own record having
// no room for it. The title's record is read in the object pass, before the block knows its
// title; the alignment read waits here until the block's links pass takes it.
#include <QList>

class CDrawObj;
class CDrawTexte;

// The alignment code (TA_LEFT, TA_CENTER or TA_RIGHT) read with `title`'s record, forgotten
// once taken; -1 when the record held none.
int TakeReadTextBlockAlignment(const CDrawTexte* title);

// Forgets what was read for the texts among `elements`, before they are destroyed on another
// thread (what is read waits in the reading thread's own table).
void ForgetReadTextBlockAlignments(const QList<CDrawObj*>& elements);
