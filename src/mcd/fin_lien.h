#pragma once
// How a link chain ends in one presentation: visibility, dashes and the markers at both
// ends. The tail node of a chain keeps one per presentation and the drawing fills it.

class CDrawArc;

// End marker codes.
constexpr int FIN_AUCUNE = 0;        // none
constexpr int FIN_FLECHE = 1;        // arrow head filled with the line colour
constexpr int FIN_TRIANGLE = 2;      // arrow head filled white (UML generalisation)
constexpr int FIN_LOSANGE = 3;       // diamond filled with the line colour (UML composition)
constexpr int FIN_PATTE_CORBEAU = 4; // crow's foot; its glyph code is the size

struct FinLien {
    int bCalcule = 0;
    int bFusion = 0;       // draws a merged path with the partner leg
    int bVisible = 0;
    int bTirets = 0;
    int nFinA = FIN_AUCUNE;
    int nFinB = FIN_AUCUNE;
    int nTailleA = -1;
    int nTailleB = -1;
    int nNatureA = 0;      // stored kind of the element marker A is drawn at (0: the tail's end)
    int nNatureB = 0;      // the same for marker B (0: the head's end)
    CDrawArc* pTete = nullptr;  // merged path: head of this chain
    CDrawArc* pAutre = nullptr; // merged path: tail of the partner leg
    int bTiretsAutre = 0;
    // The partner's markers, sizes and kinds, in the order A, B, size A, size B, kind A, kind B.
    int nFinAAutre = FIN_AUCUNE;
    int nFinBAutre = FIN_AUCUNE;
    int nTailleAAutre = -1;
    int nTailleBAutre = -1;
    int nNatureAAutre = 0;
    int nNatureBAutre = 0;
};
