#pragma once
// Conceptual elements built in code, each with its three texts, for the tests and the
// programs that need a model: entities with their identifier, associations, attributes and
// legs with their cardinality and key place.
#include <QString>

#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "support/link_chain.h"

class ModelBuilder {
public:
    explicit ModelBuilder(CZizarirDoc& doc)
        : doc(doc)
    {
    }

    template <typename T>
    T* Add(T* element, const QString& title)
    {
        doc.AddObject(element);
        element->m_pTitre = new CDrawTexte(&doc, title, element, TEXT_TITLE);
        element->m_pCorps = new CDrawTexte(&doc, QString(), element, TEXT_BODY);
        element->m_pCommentaire = new CDrawTexte(&doc, QString(), element, TEXT_COMMENT);
        for (CDrawTexte* text : {element->m_pTitre, element->m_pCorps, element->m_pCommentaire})
            doc.AddObject(text);
        return element;
    }

    static CUnParametre* Attribute(CDrawObj* owner, const QString& name, int identifier = 0)
    {
        auto* a = new CUnParametre;
        a->strNom = name;
        a->bIdentifiant = identifier;
        owner->m_pCorps->lstParametres.append(a);
        return a;
    }

    // An entity whose identifier is `id` (none when empty).
    CDrawEntite* Entity(const QString& name, const QString& id = QString())
    {
        auto* e = Add(new CDrawEntite(&doc, CRect(0, 0, 100, 100)), name);
        if (!id.isEmpty())
            Attribute(e, id, 1);
        return e;
    }

    CDrawRelation* Association(const QString& name)
    {
        return Add(new CDrawRelation(&doc, CPoint(300, 300)), name);
    }

    CDrawArc* Leg(CDrawEntite* entity, CDrawRelation* association, int code, int place = 1)
    {
        CDrawArc* head = MakeLinkChain<CDrawArc>(doc, entity, association);
        CUnParametre* card = CardinalityItem(head);
        card->nCardinalite = code;
        card->nPlaceCle = place;
        return head;
    }

    CZizarirDoc& doc;
};
