#pragma once
// The tools of one diagram window and the gesture under way in it. Each window owns its
// own, so that a gesture never reaches another window, dies with its window, and can be
// ended before the document replaces its elements (undo, redo, reload, close).
#include "view/illustration_tools.h"
#include "view/link_tools.h"

class ViewTools {
public:
    ViewTools();

    // The gesture of the window's mouse: its points, mode and the elements it handles.
    ToolGesture gesture;

    CToolSelect& Select() { return m_select; }
    CToolArc& Link() { return m_link; }
    CToolArc& Line() { return m_line; }
    CToolArc& Arrow() { return m_arrow; }
    // The tool that creates `kind` (the select tool for TOOL_SELECT); null when no tool
    // answers it.
    CToolBase* ForKind(int kind);
    // Whether some tool answers `kind`.
    static bool Answers(int kind);

    // Lets go of every element the gesture and the tools hold and ends the gesture: the
    // next move or release finds nothing under way.
    void Forget();

private:
    CToolSelect m_select;
    CToolEntite m_entite;
    CToolRelation m_relation;
    CToolHeritage m_heritage;
    CToolCif m_cif;
    CToolContrainte m_contrainte;
    CToolRegle m_regle;
    CToolArc m_link;
    CToolArc m_line;
    CToolArc m_arrow;
    CToolIllustration m_titre;
    CToolIllustration m_rectangle;
    CToolIllustration m_ellipse;
    CToolIllustration m_image;
    CToolIllustration m_vignette;
    CToolIllustration m_prof;
    CToolIllustration m_crayon;
};
