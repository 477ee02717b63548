#pragma once
// Starting a custom database profile from a built-in system: its 27 type texts written by
// the generator's own type naming, every size left as "?" and followed by a mark " \N"
// giving the default size, so that new attributes read their sizes from it.
class SgbdPerso;

// Refills the type texts (1 to 27) of `profile` from system `sgbd` (0 to 8); the display
// name and the texts 28 to 32 stay. Another code changes nothing.
void FillSgbdPersoFrom(SgbdPerso& profile, int sgbd);
