#pragma once
// A generated conceptual model for the benchmarks: `count` entities, each with an
// identifier and two attributes, and between neighbours associations of every leg kind in
// turn: (0,n)-(1,n) with an attribute (a table of its own), (1,1)-(0,n) (a foreign key),
// a relative identifier (1,1)R-(0,n), (0,1)-(0,n) with "Récup clé primaire", and every
// tenth entity a ternary association. Elements are made directly, not through the creation
// tools, which re-check the whole model after each element.
#include <QString>

#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "shapes/draw_arc.h"
#include "support/link_chain.h"

namespace bench_model {

inline void AddTexts(CZizarirDoc& doc, CDrawObj* e, const QString& title)
{
    e->m_pTitre = new CDrawTexte(&doc, title, e, TEXT_TITLE);
    e->m_pCorps = new CDrawTexte(&doc, QString(), e, TEXT_BODY);
    e->m_pCommentaire = new CDrawTexte(&doc, QString(), e, TEXT_COMMENT);
    for (CDrawTexte* t : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire})
        doc.AddObject(t);
}

inline CUnParametre* AddAttribute(CDrawObj* owner, const QString& name, int identifier = 0)
{
    auto* a = new CUnParametre;
    a->strNom = name;
    a->bIdentifiant = identifier;
    a->bNotNull = identifier;
    owner->m_pCorps->lstParametres.append(a);
    return a;
}

// A leg of two nodes from `entity` to `association`, its head holding the cardinality item.
inline CDrawArc* AddLeg(CZizarirDoc& doc, CDrawEntite* entity, CDrawRelation* association, int card,
                        int relative = 0, int recup = 0, int place = 1)
{
    auto* head = MakeLinkChain<CDrawArc>(doc, entity, association);
    for (CUnParametre* item : head->m_pCorps->lstParametres) {
        if (item->nGenre != PARAM_CARDINALITE)
            continue;
        item->nCardinalite = card;
        item->bIdentifiantRelatif = relative;
        item->bRecupCle = recup;
        item->nPlaceCle = place;
    }
    return head;
}

inline CDrawEntite* AddEntity(CZizarirDoc& doc, int i)
{
    auto* e = new CDrawEntite(&doc, CRect(i % 50 * 200, i / 50 * 200, i % 50 * 200 + 120, i / 50 * 200 + 100));
    doc.AddObject(e);
    AddTexts(doc, e, QStringLiteral("Entité %1").arg(i));
    AddAttribute(e, QStringLiteral("id_%1").arg(i), 1);
    AddAttribute(e, QStringLiteral("nom_%1").arg(i));
    AddAttribute(e, QStringLiteral("date_%1").arg(i));
    return e;
}

inline CDrawRelation* AddAssociation(CZizarirDoc& doc, int i)
{
    auto* r = new CDrawRelation(&doc, CPoint(i % 50 * 200 + 100, i / 50 * 200 + 150));
    doc.AddObject(r);
    AddTexts(doc, r, QStringLiteral("Asso %1").arg(i));
    return r;
}

inline void Generate(CZizarirDoc& doc, int count)
{
    CDrawEntite* previous = nullptr;
    CDrawEntite* beforePrevious = nullptr;
    for (int i = 0; i < count; ++i) {
        CDrawEntite* e = AddEntity(doc, i);
        if (previous) {
            CDrawRelation* r = AddAssociation(doc, i);
            switch (i % 4) {
            case 0:
                AddLeg(doc, e, r, CARD_0_N, 0, 0, 1);
                AddLeg(doc, previous, r, CARD_1_N, 0, 0, 2);
                AddAttribute(r, QStringLiteral("quantité_%1").arg(i));
                break;
            case 1:
                AddLeg(doc, e, r, CARD_1_1);
                AddLeg(doc, previous, r, CARD_0_N);
                break;
            case 2:
                AddLeg(doc, e, r, CARD_1_1, 1);
                AddLeg(doc, previous, r, CARD_0_N);
                break;
            default:
                AddLeg(doc, e, r, CARD_0_1, 0, 1);
                AddLeg(doc, previous, r, CARD_0_N);
                break;
            }
        }
        if (beforePrevious && i % 10 == 9) {
            CDrawRelation* r = AddAssociation(doc, count + i);
            AddLeg(doc, e, r, CARD_0_N, 0, 0, 1);
            AddLeg(doc, previous, r, CARD_0_N, 0, 0, 2);
            AddLeg(doc, beforePrevious, r, CARD_1_N, 0, 0, 3);
        }
        beforePrevious = previous;
        previous = e;
    }
    for (CDrawObj* e : doc.m_objets)
        e->RegisterLinks(true);
}

} // namespace bench_model
