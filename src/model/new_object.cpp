/*
 * Gives a newly created element its numbered name, its three text elements and its links, then
 * refreshes the selection, caches and checks that depend on them. InitNewObject runs the whole
 * sequence and asks NameCounterOf which slot of the document's counters to advance. The order
 * matters: the texts must exist before they are laid out and linked, and the name is read back
 * only after MakeUniqueName has run.
 */
#include "model/new_object.h"

#include "common/number_helpers.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

int NameCounterOf(int kind)
{
    // The seven Arc kinds share one counter, as do the two Entite kinds: an EntiteUML created
    // right after an Entite numbered 3 gets 4.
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
    // Without an element or its document nothing changes, `name` included.
    if (!doc)
        return;
    // The counter is incremented before use, so one standing at 0 yields the suffix 1. A negative
    // result must not reach the array index; such a kind keeps its name unnumbered.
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
        // Walks a copy, so the loop stays valid if SelectWithLinked alters the view's own list.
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
    // Lays the texts out again, as the name may have changed since the first layout.
    element->ResetTextLayout(view);
    // An empty title leaves the caller with the numbered name.
    if (element->m_pTitre && !element->m_pTitre->lstLignes.isEmpty())
        name = element->m_pTitre->lstLignes.first();
}
