#pragma once
// A small element class for model tests: a box with a rectangle and one value of its own,
// that takes part in the logical model when its kind is an entity's or an association's,
// and link segments that go with their chain.
#include <memory>

#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/class_registry.h"

class TestElement : public CDrawObj {
public:
    TestElement() = default;
    TestElement(CZizarirDoc* doc, int kind, const CRect& r = CRect(0, 0, 100, 50))
        : CDrawObj(doc, kind)
        , rect(r)
    {
    }

    CRect rect{0, 0, 100, 50};
    int value = 0;

    void Serialize(Archive& ar) override
    {
        CDrawObj::Serialize(ar);
        if (ar.IsStoring()) {
            ar << qint32(rect.left) << qint32(rect.top) << qint32(rect.right) << qint32(rect.bottom) << qint32(value);
        } else {
            rect.left = ar.ReadInt();
            rect.top = ar.ReadInt();
            rect.right = ar.ReadInt();
            rect.bottom = ar.ReadInt();
            value = ar.ReadInt();
        }
    }

    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override
    {
        if (!target) {
            auto made = std::make_unique<TestElement>(m_pDoc, m_nKind);
            target = made.get();
            list.push_back(std::move(made));
        }
        auto* copy = static_cast<TestElement*>(target);
        copy->rect = rect;
        copy->value = value;
        return CDrawObj::CopyTo(copy, list);
    }

    bool IsInLogicalModel() override
    {
        return m_nKind == DrawKind::Entite || m_nKind == DrawKind::Relation || m_nKind == DrawKind::Arc;
    }

    void CalcRects(ViewContext*, RectSet& rects) override { rects.fill(rect); }

    // Its texts sit at its top left corner, aligned on their top left.
    int CalcSize(ViewContext*, int, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*) override
    {
        alignments.fill(0);
        anchors.fill(rect.TopLeft());
        return 0;
    }

    void MoveBy(const CSize& offset, ViewContext* view) override
    {
        rect.OffsetRect(offset.cx, offset.cy);
        ResetLayoutCache(true);
        CDrawObj::MoveBy(offset, view);
    }

    // Link segments go with the rest of their chain and with the elements they end at.
    bool MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) override
    {
        return m_nKind == DrawKind::Arc && other && (other == m_pPrecedent || other == m_pSuivant || other == m_pProprietaire);
    }
};

inline void RegisterTestElements()
{
    RegisterSerialClass<TestElement>("CTestElement");
}

// Adds an element as the creation tools do: identifier, then its three texts.
inline TestElement* AddNamedElement(CZizarirDoc& doc, int kind, const QString& name,
                                    const CRect& r = CRect(0, 0, 100, 50))
{
    auto* e = new TestElement(&doc, kind, r);
    doc.AddObject(e);
    e->m_pTitre = new CDrawTexte(&doc, name, e, TEXT_TITLE);
    e->m_pCorps = new CDrawTexte(&doc, QString(), e, TEXT_BODY);
    e->m_pCommentaire = new CDrawTexte(&doc, QString(), e, TEXT_COMMENT);
    doc.AddObject(e->m_pTitre);
    doc.AddObject(e->m_pCorps);
    doc.AddObject(e->m_pCommentaire);
    return e;
}

inline QString TitleOf(const CDrawObj* e)
{
    return e->m_pTitre && !e->m_pTitre->lstLignes.isEmpty() ? e->m_pTitre->lstLignes.first() : QString();
}
