#pragma once
// What the colour and urbanisation buttons of an element dialog read and write: the
// dialog's working colours with their document-colour and changed flags, and its working
// urbanisation view membership. The element dialogs and the quick colours dialog hold one.
#include <array>

#include "model/draw_obj.h"
#include "platform/gdi_types.h"

struct TexteFormeCouleurs {
    // Colours of the element; -1 (all bits) after the automatic choice, which the matching
    // document-colour flag then makes of no effect.
    COLORREF m_couleurTrait = 0;
    COLORREF m_couleurFond = 0;
    COLORREF m_couleurFond2 = 0;
    // The colour follows the document in the window's presentation.
    bool m_bTraitDefaut = false;
    bool m_bFondDefaut = false;
    bool m_bFond2Defaut = false;
    // The user picked that colour.
    bool m_bTraitModifie = false;
    bool m_bFondModifie = false;
    bool m_bFond2Modifie = false;
    // Membership in urbanisation view n (1 to 20; 0 unused) and whether it was changed.
    static constexpr int kVues = 21;
    std::array<bool, kVues> m_bVues{};
    bool m_bVuesModifiees = false;
};

// The document-colour flag of the pen, the fill and the second fill in each presentation
// (conceptual, UML, logical), as PresentationOfView numbers them.
inline constexpr int kPenFlags[] = {CDrawObj::PenMCD, CDrawObj::PenUML, CDrawObj::PenMLD};
inline constexpr int kFillFlags[] = {CDrawObj::FillMCD, CDrawObj::FillUML, CDrawObj::FillMLD};
inline constexpr int kFill2Flags[] = {CDrawObj::Fill2MCD, CDrawObj::Fill2UML, CDrawObj::Fill2MLD};
