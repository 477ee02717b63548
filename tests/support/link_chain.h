#pragma once
// Link chains as the link tool makes them, for tests and benchmarks that build models in
// code: a head node on `from`, a tail node on `to`, the head holding the link's three texts
// and its default items (the cardinality item of a leg, the role item...).
#include <QString>

#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"

template <typename T>
T* MakeLinkChain(CZizarirDoc& doc, CDrawObj* from, CDrawObj* to)
{
    auto* head = new T(&doc);
    auto* tail = new T(&doc);
    doc.AddObject(head);
    doc.AddObject(tail);
    head->SetOwner(from);
    head->rattach.nAncre = 1;
    tail->SetOwner(to);
    tail->rattach.nAncre = 1;
    head->SetNext(tail);
    tail->SetPrevious(head);
    head->m_pTitre = new CDrawTexte(&doc, QString(), head, TEXT_TITLE);
    head->m_pCorps = new CDrawTexte(&doc, QString(), head, TEXT_BODY);
    head->m_pCommentaire = new CDrawTexte(&doc, QString(), head, TEXT_COMMENT);
    for (CDrawTexte* text : {head->m_pTitre, head->m_pCorps, head->m_pCommentaire})
        doc.AddObject(text);
    head->BuildParameters();
    return head;
}

// The cardinality item of a leg's head; null when it has none.
inline CUnParametre* CardinalityItem(CDrawObj* head)
{
    for (CUnParametre* item : head->m_pCorps->lstParametres)
        if (item->nGenre == PARAM_CARDINALITE)
            return item;
    return nullptr;
}
