/*
 * Builds a window's own set of mouse tools, finds the one that answers a kind, and clears what an
 * interrupted gesture left in them.
 */
#include "view/view_tools.h"

#include "model/draw_kinds.h"

ViewTools::ViewTools()
    : m_link(DrawType::Arc, 1, 1, 1)
    , m_line(DrawType::Trait, 0, 0, 0)
    , m_arrow(DrawType::Fleche, 0, 0, 0)
    , m_titre(DrawType::Titre, 13066)
    , m_rectangle(DrawType::Rectangle, 13061)
    , m_ellipse(DrawType::Ellipse, 13063)
    , m_image(DrawType::Image, 13054)
    , m_vignette(TOOL_VIGNETTE, 13054)
    , m_prof(DrawType::Prof, 13064)
    , m_crayon(DrawType::Crayon, 13067)
{
}

CToolBase* ViewTools::ForKind(int kind)
{
    switch (kind) {
    case TOOL_SELECT: return &m_select;
    case DrawType::Entite: return &m_entite;
    case DrawType::Relation: return &m_relation;
    case DrawType::Heritage: return &m_heritage;
    case DrawType::Cif: return &m_cif;
    case DrawType::Contrainte: return &m_contrainte;
    case DrawType::Regle: return &m_regle;
    case DrawType::Arc:
    // Making and breaking a link share one tool object, hence one list of bend points and one
    // click count.
    case TOOL_CASSER_ARC: return &m_link;
    case DrawType::Trait: return &m_line;
    case DrawType::Fleche: return &m_arrow;
    case DrawType::Titre: return &m_titre;
    case DrawType::Rectangle: return &m_rectangle;
    case DrawType::Ellipse: return &m_ellipse;
    case DrawType::Image: return &m_image;
    case TOOL_VIGNETTE: return &m_vignette;
    case DrawType::Prof: return &m_prof;
    case DrawType::Crayon: return &m_crayon;
    default: return nullptr;
    }
}

bool ViewTools::Answers(int kind)
{
    // The question needs no window: a single probe, built at the first call, stands for every set
    // of tools.
    static ViewTools probe;
    return probe.ForKind(kind) != nullptr;
}

void ViewTools::Forget()
{
    gesture = ToolGesture();
    // These tools keep their points and clicks outside the gesture record, so resetting that
    // record alone would leave a half-drawn line pending.
    for (CToolArc* tool : {&m_link, &m_line, &m_arrow}) {
        tool->bendPoints.clear();
        tool->nClicks = 0;
    }
    m_select.sizeSnapRest = CSize(0, 0);
}
