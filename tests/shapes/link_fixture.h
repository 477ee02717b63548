#pragma once
// A document with entity-like and association-like elements, and links built between them
// as the link tool builds them: head attached to the first element, free bends, tail
// attached to the second, the head carrying the link's three texts and its default items.
#include <gtest/gtest.h>

#include <QList>

#include <vector>

#include "common/constants.h"
#include "model/draw_texte.h"
#include "platform/archive.h"
#include "shapes/draw_arc.h"
#include "support/fake_services.h"
#include "support/test_elements.h"

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestElements();
        doc.m_settings.nVersion = MODEL_FILE_VERSION;
    }

    TestElement* Entity(const QString& name) { return AddNamedElement(doc, DrawKind::Entite, name); }
    TestElement* Association(const QString& name) { return AddNamedElement(doc, DrawKind::Relation, name); }

    // A chain of class T from `from` to `to` through free bends at `bends`.
    template <typename T = CDrawArc>
    std::vector<T*> Link(CDrawObj* from, CDrawObj* to, const QList<CPoint>& bends = {})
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
        head->m_pTitre = new CDrawTexte(&doc, QStringLiteral("Lien"), head, TEXT_TITLE);
        head->m_pCorps = new CDrawTexte(&doc, QString(), head, TEXT_BODY);
        head->m_pCommentaire = new CDrawTexte(&doc, QString(), head, TEXT_COMMENT);
        for (CDrawTexte* text : {head->m_pTitre, head->m_pCorps, head->m_pCommentaire})
            doc.AddObject(text);
        head->BuildParameters();
        return nodes;
    }

    // The head's item list.
    static CPtrListParametre& Items(CDrawObj* node) { return node->GetBodyText()->lstParametres; }

    // The whole element list written as an element stream of the current version.
    QByteArray Save()
    {
        Archive out;
        out.SetDocument(&doc);
        out.SetFileVersion(MODEL_FILE_VERSION);
        doc.WriteElementStream(out, doc.m_objets);
        return out.TakeData();
    }

    // Reads a stream of a given version into `target`, which takes the elements.
    static ObjectList Load(CZizarirDoc& target, const QByteArray& bytes, int version = MODEL_FILE_VERSION)
    {
        Archive in(bytes);
        in.SetFileVersion(version);
        ObjectList read = target.ReadElementStream(in);
        target.m_objets = read;
        return read;
    }

    template <typename T>
    static QList<T*> OfClass(const ObjectList& elements)
    {
        QList<T*> found;
        for (CDrawObj* e : elements)
            if (auto* t = dynamic_cast<T*>(e); t && typeid(*e) == typeid(T))
                found.append(t);
        return found;
    }

    static int CountLinkNodes(const CZizarirDoc& d)
    {
        int count = 0;
        for (const CDrawObj* e : d.m_objets)
            if (dynamic_cast<const CDrawArc*>(e))
                ++count;
        return count;
    }

    TestDocument t;
    CZizarirDoc& doc = t.doc;
    FakeView& view = t.view;
};
