/*
 * Gives a line vertex the arrow kind and the document's arrow settings; the geometry stays with
 * the line class it extends.
 */
#include "shapes/draw_fleche.h"

#include "model/model_settings.h"
#include "model/zizarir_doc.h"

CDrawFleche::CDrawFleche() { m_nKind = DrawKind::Fleche; }

CDrawFleche::CDrawFleche(CZizarirDoc* doc)
    : CDrawTrait(doc)
{
    // Set after the base constructor has run, since that one builds a plain line.
    m_nKind = DrawKind::Fleche;
    if (!doc)
        return;
    const ModelSettings& s = doc->m_settings;
    nEpaisseur = s.FlecheEpaisseur;
    nStyle = s.FlecheStyle;
    bLissage = s.FlecheLissageCassure;
    nTailleFleche = s.FlecheTaille;
    nFormeFleche = s.FlecheForme;
    for (LOGPEN* pen : {&m_logpen, &m_logpenMCD, &m_logpenUML, &m_logpenMLD})
        pen->lopnColor = s.FlecheCouleur;
}

int CDrawFleche::GetType() const { return DrawType::Fleche; }

CDrawObj* CDrawFleche::CopyTo(CDrawObj* target, CloneList& list)
{
    if (target)
        return nullptr;
    CDrawFleche* copy = MakeClone<CDrawFleche>(list);
    // The clone still needs the vertex data, which is copied separately.
    CopyVertexTo(*copy);
    return copy;
}
