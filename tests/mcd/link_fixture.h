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
#include "mcd/draw_arc.h"
#include "support/element_stream.h"
#include "support/fake_services.h"
#include "support/link_chain.h"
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
        return MakeLinkNodes<T>(doc, from, to, bends, QStringLiteral("Lien"));
    }

    // The head's item list.
    static CPtrListParametre& Items(CDrawObj* node) { return node->GetBodyText()->lstParametres; }

    // The whole element list written as an element stream of the current version.
    QByteArray Save() { return SaveElementStream(doc); }

    // Reads a stream of a given version into `target`, which takes the elements.
    static ObjectList Load(CZizarirDoc& target, const QByteArray& bytes, int version = MODEL_FILE_VERSION)
    {
        return LoadElementStream(target, bytes, version);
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
