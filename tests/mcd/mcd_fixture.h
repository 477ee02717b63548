#pragma once
// A document with the default settings, one window, and entities and associations made
// as the creation tools make them; element streams written and read as a model file does.
#include <gtest/gtest.h>

#include <QList>

#include <memory>

#include "common/constants.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_entite_uml.h"
#include "mcd/draw_relation.h"
#include "mcd/new_elements.h"
#include "model/draw_texte.h"
#include "platform/archive.h"
#include "support/element_stream.h"
#include "support/fake_services.h"

enum class Shown { MCD, UML, MLD };

inline void Show(ViewContext& view, Shown p)
{
    view.m_bUML = p == Shown::UML;
    view.m_bMLD = p == Shown::MLD;
}

class McdTest : public ::testing::Test {
protected:
    void SetUp() override { doc.m_settings.Reset(); }

    // A new entity named `name` (the tool's name is replaced).
    CDrawEntite* Entity(const QString& name, const CRect& r = CRect(100, 100, 200, 200))
    {
        CDrawEntite* e = AddNewEntite(doc, &view, r);
        e->m_pTitre->lstLignes = QStringList{name};
        return e;
    }

    CDrawRelation* Association(const QString& name, CPoint centre = CPoint(300, 300))
    {
        CDrawRelation* r = AddNewRelation(doc, &view, centre);
        r->m_pTitre->lstLignes = QStringList{name};
        return r;
    }

    // A UML association class of `owner` at `box`, with a copy of its title.
    CDrawEntiteUML* AssociationClass(CDrawRelation* owner, const CRect& box)
    {
        auto* uml = new CDrawEntiteUML;
        doc.AddObject(uml);
        uml->SetOwner(owner);
        uml->m_rcEntite = box;
        QString name = QStringLiteral("a");
        InitNewObject(nullptr, uml, name, QStringLiteral("b"));
        uml->m_pTitre->lstLignes = owner->m_pTitre->lstLignes;
        uml->m_rcEntite = box;
        return uml;
    }

    // An entity without texts: its box is the only thing that sizes it.
    CDrawEntite* BareEntity(const CRect& r)
    {
        auto* e = new CDrawEntite(&doc, r);
        doc.AddObject(e);
        return e;
    }

    CDrawRelation* BareAssociation(CPoint centre)
    {
        auto* r = new CDrawRelation(&doc, centre);
        doc.AddObject(r);
        return r;
    }

    static CUnParametre* AddAttribute(CDrawObj* owner, const QString& name)
    {
        auto* a = new CUnParametre;
        a->strNom = name;
        owner->m_pCorps->lstParametres.append(a);
        return a;
    }

    // The whole element list as a model file stores it.
    QByteArray Save() { return SaveElementStream(doc); }

    // Reads a stream of a model file into `target`, which takes the elements.
    static ObjectList Load(CZizarirDoc& target, const QByteArray& bytes, int version = MODEL_FILE_VERSION)
    {
        return LoadElementStream(target, bytes, version);
    }

    TestDocument t;
    CZizarirDoc& doc = t.doc;
    FakeView& view = t.view;
};
