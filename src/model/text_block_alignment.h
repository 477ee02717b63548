#pragma once
// A text block keeps its horizontal alignment in its title's record, its own record having
// no room for it. The title's record is read in the object pass, before the block knows its
// title; the alignment read waits here until the block's links pass takes it.
class CDrawTexte;

// The alignment code (TA_LEFT, TA_CENTER or TA_RIGHT) read with `title`'s record, forgotten
// once taken; -1 when the record held none.
int TakeReadTextBlockAlignment(const CDrawTexte* title);

// Forgets every alignment read and not taken, as a read of elements ends: nothing takes one
// afterwards, and the texts may then be destroyed on another thread than the reading one,
// whose table this is.
void ForgetReadTextBlockAlignments();
