#pragma once
// The two codes of an element's class: `DrawKind`, which the model file stores, and
// `DrawType`, the bit mask every filter uses (selection, colours, tools, generator).

namespace DrawKind {
constexpr int Relation = 0x1;
constexpr int EntiteUML = 0x2;
constexpr int Entite = 0x4;
constexpr int Image = 0x8;
constexpr int Cif = 0x10;
constexpr int Arc = 0x20;
constexpr int Texte = 0x40;
constexpr int Titre = 0x80;
constexpr int Heritage = 0x100;
constexpr int ArcHeritage = 0x200;
constexpr int ArcHeritageUML = 0x400;
constexpr int Contrainte = 0x800;
constexpr int ArcContrainte = 0x1000;
constexpr int ArcCif = 0x2000;
constexpr int Regle = 0x4000;
constexpr int ArcRegle = 0x8000;
constexpr int Trait = 0x10000;
constexpr int Fleche = 0x20000;
constexpr int Rectangle = 0x40000;
constexpr int Ellipse = 0x80000;
constexpr int ArcObjetLibre = 0x100000;
constexpr int Prof = 0x200000;
constexpr int Crayon = 0x400000;

// Links of every class: added at the head of the element list so they are drawn first.
constexpr int MaskLinks = 0x10B620;
// UML class and UML generalisation link: derived, so adding or removing them does not
// mark the document modified.
constexpr int MaskDerivedUml = 0x402;
} // namespace DrawKind

namespace DrawType {
constexpr int Relation = 0x1;
constexpr int Entite = 0x2;
constexpr int Arc = 0x4;
constexpr int Texte = 0x8;
constexpr int Titre = 0x10;
constexpr int EntiteUML = 0x20;
constexpr int Image = 0x40;
constexpr int Heritage = 0x80;
constexpr int ArcHeritage = 0x100;
constexpr int ArcHeritageUML = 0x200;
constexpr int Contrainte = 0x400;
constexpr int ArcContrainte = 0x800;
constexpr int Cif = 0x1000;
constexpr int ArcCif = 0x2000;
constexpr int Regle = 0x4000;
constexpr int ArcRegle = 0x8000;
constexpr int Trait = 0x10000;
constexpr int Fleche = 0x20000;
constexpr int Rectangle = 0x40000;
constexpr int Ellipse = 0x80000;
constexpr int ArcObjetLibre = 0x100000;
constexpr int Prof = 0x200000;
constexpr int Crayon = 0x400000;

// Text block, picture, presenter figure, pencil stroke: the fill and border switches apply.
constexpr int MaskFillSwitches = 0x600050;
// Inheritance node, constraint, CIF: third membership pass.
constexpr int MaskThirdMembershipPass = 0x1480;
// Left out of the fourth membership pass.
constexpr int MaskNotInFourthPass = 0x16A3;
// UML class and UML generalisation link: the derived-UML reset.
constexpr int MaskDerivedUml = 0x220;
// Named model objects.
constexpr int MaskNamedModelObjects = 0x5483;
// Every link class.
constexpr int MaskLinks = Arc | ArcHeritage | ArcHeritageUML | ArcContrainte | ArcCif | ArcRegle
    | ArcObjetLibre;
// Shadow and colour groups.
constexpr int GroupText = Titre | Image | Trait | Fleche | Rectangle | Ellipse | Prof | Crayon;
constexpr int GroupEntity = Entite | EntiteUML | Heritage | Contrainte | Cif | Regle;
constexpr int GroupAssociation = Relation;
} // namespace DrawType

// Tool kinds beside the element types.
constexpr int TOOL_SELECT = 0x1000000;
constexpr int TOOL_CASSER_ARC = 0x1000002;
constexpr int TOOL_VIGNETTE = 0x1000003;

// The `DrawType` of a stored kind; 0 for a kind outside the table.
constexpr int DrawTypeFromKind(int kind)
{
    switch (kind) {
    case DrawKind::Relation: return DrawType::Relation;
    case DrawKind::EntiteUML: return DrawType::EntiteUML;
    case DrawKind::Entite: return DrawType::Entite;
    case DrawKind::Image: return DrawType::Image;
    case DrawKind::Cif: return DrawType::Cif;
    case DrawKind::Arc: return DrawType::Arc;
    case DrawKind::Texte: return DrawType::Texte;
    case DrawKind::Titre: return DrawType::Titre;
    case DrawKind::Heritage: return DrawType::Heritage;
    case DrawKind::ArcHeritage: return DrawType::ArcHeritage;
    case DrawKind::ArcHeritageUML: return DrawType::ArcHeritageUML;
    case DrawKind::Contrainte: return DrawType::Contrainte;
    case DrawKind::ArcContrainte: return DrawType::ArcContrainte;
    default:
        // From 0x2000 up the stored kind equals the type.
        if (kind >= 0x2000 && kind <= 0x400000 && (kind & (kind - 1)) == 0)
            return kind;
        return 0;
    }
}
