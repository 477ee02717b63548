#pragma once
// A generated conceptual model for the benchmarks: `count` entities, each with an
// identifier and two attributes, and between neighbours associations of every leg kind in
// turn: (0,n)-(1,n) with an attribute (a table of its own), (1,1)-(0,n) (a foreign key),
// a relative identifier (1,1)R-(0,n), (0,1)-(0,n) with "Récup clé primaire", and every
// tenth entity a ternary association; GenerateWithEveryLegKind adds the other leg kinds.
// Elements are made directly, not through the creation tools, which re-check the whole
// model after each element.
#include <QString>

#include <algorithm>
#include <vector>

#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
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

// Entities and associations stand in cells of 200 x 200, numbered row by row, `columns` to a
// row. A model file holds coordinates within 100,000 of the origin: ColumnsFor widens the rows
// of a large model so that every cell its generation numbers stays within them.
constexpr int kCell = 200;
constexpr int kFarthest = 100000;

// The cells Generate and AddOtherLegKinds number for `count` entities: an entity and an
// association each below 2 * count, then the other leg kinds' entities and associations.
inline int CellsFor(int count)
{
    return 2 * count + count / 7 + count / 11 + count / 13 + 8;
}

// 50 a row, as the benchmarks' figures were always measured, until the rows would reach past
// the coordinates a file holds; then as many a row as keeps the last row within them.
inline int ColumnsFor(int count)
{
    const int rows = kFarthest / kCell - 2;
    return std::max(50, (CellsFor(count) + rows - 1) / rows);
}

inline CDrawEntite* AddEntity(CZizarirDoc& doc, int i, int columns = 50)
{
    const int x = i % columns * kCell;
    const int y = i / columns * kCell;
    auto* e = new CDrawEntite(&doc, CRect(x, y, x + 120, y + 100));
    doc.AddObject(e);
    AddTexts(doc, e, QStringLiteral("Entité %1").arg(i));
    AddAttribute(e, QStringLiteral("id_%1").arg(i), 1);
    AddAttribute(e, QStringLiteral("nom_%1").arg(i));
    AddAttribute(e, QStringLiteral("date_%1").arg(i));
    return e;
}

inline CDrawRelation* AddAssociation(CZizarirDoc& doc, int i, int columns = 50)
{
    auto* r = new CDrawRelation(&doc, CPoint(i % columns * kCell + 100, i / columns * kCell + 150));
    doc.AddObject(r);
    AddTexts(doc, r, QStringLiteral("Asso %1").arg(i));
    return r;
}

inline void Generate(CZizarirDoc& doc, int count)
{
    const int columns = ColumnsFor(count);
    CDrawEntite* previous = nullptr;
    CDrawEntite* beforePrevious = nullptr;
    for (int i = 0; i < count; ++i) {
        CDrawEntite* e = AddEntity(doc, i, columns);
        if (previous) {
            CDrawRelation* r = AddAssociation(doc, i, columns);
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
            CDrawRelation* r = AddAssociation(doc, count + i, columns);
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

// Beside the kinds of Generate: fictive entities folded into association tables,
// correspondence tables with a (0,1) leg, CIF-targeted legs and free cardinalities.
inline void AddOtherLegKinds(CZizarirDoc& doc)
{
    std::vector<CDrawEntite*> entities;
    for (CDrawObj* e : doc.m_objets)
        if (auto* entity = dynamic_cast<CDrawEntite*>(e))
            entities.push_back(entity);
    const int count = int(entities.size());
    const int columns = ColumnsFor(count);
    int next = 2 * count;
    for (int i = 0; i + 2 < count; i += 7) {
        CDrawEntite* day = AddEntity(doc, next, columns);
        day->m_bFictive = 1;
        // A fictive class keeps only its identifier.
        for (int k = 1; k < day->m_pCorps->lstParametres.size(); ++k)
            day->m_pCorps->lstParametres[k]->bIdentifiant = 1;
        CDrawRelation* r = AddAssociation(doc, next++, columns);
        AddLeg(doc, entities[i], r, CARD_0_N, 0, 0, 1);
        AddLeg(doc, day, r, CARD_0_N, 0, 0, 2);
    }
    for (int i = 3; i + 1 < count; i += 11) {
        CDrawRelation* r = AddAssociation(doc, next++, columns);
        r->bTableCorrespondance = 1;
        AddLeg(doc, entities[i], r, CARD_0_1);
        AddLeg(doc, entities[i + 1], r, CARD_1_1);
    }
    for (int i = 5; i + 2 < count; i += 13) {
        CDrawRelation* r = AddAssociation(doc, next++, columns);
        AddLeg(doc, entities[i], r, CARD_0_N, 0, 0, 1);
        AddLeg(doc, entities[i + 1], r, CARD_LIBRE, 0, 0, 2);
        CDrawArc* targeted = AddLeg(doc, entities[i + 2], r, CARD_1_N, 0, 0, 3);
        for (CUnParametre* item : targeted->m_pCorps->lstParametres)
            if (item->nGenre == PARAM_CARDINALITE)
                item->bEntiteCibleeCif = 1;
    }
    for (CDrawObj* e : doc.m_objets)
        e->RegisterLinks(true);
}

// The model of Generate with every leg kind.
inline void GenerateWithEveryLegKind(CZizarirDoc& doc, int count)
{
    Generate(doc, count);
    AddOtherLegKinds(doc);
}

} // namespace bench_model
