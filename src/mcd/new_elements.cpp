#include "mcd/new_elements.h"

#include "common/number_helpers.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

int NameCounterOf(int kind)
{
    switch (kind) {
    case DrawKind::Arc:
    case DrawKind::ArcHeritage:
    case DrawKind::ArcHeritageUML:
    case DrawKind::ArcContrainte:
    case DrawKind::ArcCif:
    case DrawKind::ArcRegle:
    case DrawKind::ArcObjetLibre: return CZizarirDoc::CompteurLien;
    case DrawKind::Relation: return CZizarirDoc::CompteurRelation;
    case DrawKind::Titre: return CZizarirDoc::CompteurTitre;
    case DrawKind::Entite:
    case DrawKind::EntiteUML: return CZizarirDoc::CompteurEntite;
    case DrawKind::Image: return CZizarirDoc::CompteurImage;
    case DrawKind::Prof: return CZizarirDoc::CompteurProf;
    case DrawKind::Crayon: return CZizarirDoc::CompteurCrayon;
    case DrawKind::Heritage: return CZizarirDoc::CompteurHeritage;
    case DrawKind::Contrainte: return CZizarirDoc::CompteurContrainte;
    case DrawKind::Cif: return CZizarirDoc::CompteurCif;
    case DrawKind::Regle: return CZizarirDoc::CompteurRegle;
    case DrawKind::Rectangle: return CZizarirDoc::CompteurRectangle;
    case DrawKind::Ellipse: return CZizarirDoc::CompteurEllipse;
    case DrawKind::Trait: return CZizarirDoc::CompteurTrait;
    case DrawKind::Fleche: return CZizarirDoc::CompteurFleche;
    default: return -1;
    }
}

void InitNewObject(ViewContext* view, CDrawObj* element, QString& name, const QString& text)
{
    CZizarirDoc* doc = element ? element->m_pDoc : nullptr;
    if (!doc)
        return;
    if (const int counter = NameCounterOf(element->m_nKind); counter >= 0)
        name += QLatin1Char(' ') + IntToText(++doc->m_compteurs[std::size_t(counter)]);

    element->m_pTitre = new CDrawTexte(doc, name, element, TEXT_TITLE);
    doc->AddObject(element->m_pTitre);
    element->m_pCorps = new CDrawTexte(doc, text, element, TEXT_BODY);
    doc->AddObject(element->m_pCorps);
    element->m_pCommentaire = new CDrawTexte(doc, text, element, TEXT_COMMENT);
    doc->AddObject(element->m_pCommentaire);

    element->ApplyDocumentFonts();
    element->ResetTextLayout(view);
    element->RegisterLinks(true);
    for (CDrawObj* t : {static_cast<CDrawObj*>(element->m_pTitre), static_cast<CDrawObj*>(element->m_pCorps),
                        static_cast<CDrawObj*>(element->m_pCommentaire)})
        t->RegisterLinks(true);

    // The selection spreads again over what the new element links.
    if (view) {
        view->m_lstVisites.clear();
        const QList<CDrawObj*> selected = view->m_lstSelection;
        for (CDrawObj* e : selected)
            e->SelectWithLinked(view, nullptr);
        for (CDrawObj* e : view->m_lstMarques)
            e->InvalidateInView(view);
    }

    for (CDrawObj* e : doc->m_objets)
        e->InvalidateCaches();
    doc->CheckModel();
    doc->ResetUmlDerived();

    MakeUniqueName(element);
    element->OnDisplayChanged(view, 0);
    element->ResetTextLayout(view);
    if (element->m_pTitre && !element->m_pTitre->lstLignes.isEmpty())
        name = element->m_pTitre->lstLignes.first();
}

namespace {

// A new element of class T at `place` (a box or a point), named from `baseName` and the
// document's counter, with its three texts, as the creation tools make it.
template <class T, class Place>
T* AddNewElement(CZizarirDoc& doc, ViewContext* view, const Place& place, const QString& baseName)
{
    auto* element = new T(&doc, place);
    doc.AddObject(element);
    QString name = baseName;
    InitNewObject(view, element, name, QString());
    return element;
}

} // namespace

CDrawEntite* AddNewEntite(CZizarirDoc& doc, ViewContext* view, const CRect& r)
{
    return AddNewElement<CDrawEntite>(doc, view, r, BASE_NAME_ENTITE);
}

CDrawRelation* AddNewRelation(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawRelation>(doc, view, point, BASE_NAME_RELATION);
}

CDrawHeritage* AddNewHeritage(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawHeritage>(doc, view, point, BASE_NAME_HERITAGE);
}

CDrawRegle* AddNewRegle(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawRegle>(doc, view, point, BASE_NAME_REGLE);
}

CDrawCif* AddNewCif(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawCif>(doc, view, point, BASE_NAME_CIF);
}

CDrawContrainte* AddNewContrainte(CZizarirDoc& doc, ViewContext* view, CPoint point)
{
    return AddNewElement<CDrawContrainte>(doc, view, point, BASE_NAME_CONTRAINTE);
}
