#pragma once
// Link chains as the link tool makes them, for tests and benchmarks that build models in
// code: a head node on `from`, free bends, a tail node on `to`, the head holding the link's
// three texts and its default items (the cardinality item of a leg, the role item...).
#include <QList>
#include <QString>

#include <vector>

#include "platform/geometry.h"

#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"

template <typename T>
std::vector<T*> MakeLinkNodes(CZizarirDoc& doc, CDrawObj* from, CDrawObj* to, const QList<CPoint>& bends = {},
                              const QString& title = QString())
{
    std::vector<T*> nodes;
    auto add = [&](CDrawObj* owner, const CPoint& point) {
        auto* node = new T(&doc);
        doc.AddObject(node);
        if (owner) {
            node->SetOwner(owner);
            node->rattach.nAncre = 1;
        }
        node->rattach.pt = point;
        if (!nodes.empty()) {
            nodes.back()->SetNext(node);
            node->SetPrevious(nodes.back());
        }
        nodes.push_back(node);
    };
    add(from, CPoint(0, 0));
    for (const CPoint& bend : bends)
        add(nullptr, bend);
    add(to, CPoint(0, 0));

    T* head = nodes.front();
    head->m_pTitre = new CDrawTexte(&doc, title, head, TEXT_TITLE);
    head->m_pCorps = new CDrawTexte(&doc, QString(), head, TEXT_BODY);
    head->m_pCommentaire = new CDrawTexte(&doc, QString(), head, TEXT_COMMENT);
    for (CDrawTexte* text : {head->m_pTitre, head->m_pCorps, head->m_pCommentaire})
        doc.AddObject(text);
    head->BuildParameters();
    return nodes;
}

// The head of a link of two nodes (no bend).
template <typename T>
T* MakeLinkChain(CZizarirDoc& doc, CDrawObj* from, CDrawObj* to)
{
    return MakeLinkNodes<T>(doc, from, to).front();
}

// The cardinality item of a leg's head; null when it has none.
inline CUnParametre* CardinalityItem(CDrawObj* head)
{
    for (CUnParametre* item : head->m_pCorps->lstParametres)
        if (item->nGenre == PARAM_CARDINALITE)
            return item;
    return nullptr;
}
