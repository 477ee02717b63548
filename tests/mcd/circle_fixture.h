#pragma once
// Models with CIFs and inter-association constraints: entities, associations with legs of
// given cardinalities and roles, and CIF or constraint links made as the link tool makes
// them (head on the first element, tail on the second, the head holding the texts and the
// item), with the messages the elements record for the textual MLD.
#include <QStringList>

#include <vector>

#include "support/link_chain.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_contrainte.h"
#include "mcd_fixture.h"
#include "tables/mld_table_content.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"

class CircleTest : public McdTest {
protected:
    // A chain of class T from `from` to `to`; answers its head.
    template <typename T>
    T* Link(CDrawObj* from, CDrawObj* to)
    {
        auto* head = MakeLinkChain<T>(doc, from, to);
        Changed();
        return head;
    }

    // A leg of cardinality `code` (free texts for CARD_LIBRE) with an optional role.
    CDrawArc* Leg(CDrawEntite* entity, CDrawRelation* association, int code = CARD_0_N,
                  const QString& role = QString(), const QString& max = QString())
    {
        CDrawArc* head = Link<CDrawArc>(entity, association);
        CUnParametre* item = head->GetBodyText()->lstParametres.first();
        item->nCardinalite = code;
        item->strCardMin = QStringLiteral("0");
        item->strCardMax = max;
        if (!role.isEmpty())
            head->SetRole(role, 1, 0, 0);
        Changed();
        return head;
    }

    CDrawArcCif* CifLink(CDrawCif* cif, CDrawObj* to, bool target = false, const QString& label = QString())
    {
        auto* head = Link<CDrawArcCif>(cif, to);
        head->SetCible(target ? 1 : 0);
        head->GetBodyText()->lstParametres.first()->strLibelle = label;
        Changed();
        return head;
    }

    CDrawArcContrainte* ConstraintLink(CDrawContrainte* c, CDrawObj* to, bool target = false)
    {
        auto* head = Link<CDrawArcContrainte>(c, to);
        head->SetCible(target ? 1 : 0);
        Changed();
        return head;
    }

    // An association "name" with three (0,n) legs to three new entities A, B, C.
    CDrawRelation* Ternary(const QString& name, std::vector<CDrawEntite*>& entities)
    {
        CDrawRelation* r = Association(name, CPoint(400, 300));
        for (const char* n : {"A", "B", "C"}) {
            entities.push_back(Entity(QString::fromLatin1(n)));
            Leg(entities.back(), r);
        }
        return r;
    }

    // A new CIF or constraint with its default body record, which a window that measures
    // would add when it first lays the body out.
    CDrawCif* Cif(CPoint centre = CPoint(200, 400))
    {
        CDrawCif* cif = AddNewCif(doc, &view, centre);
        cif->BuildParameters();
        return cif;
    }
    CDrawContrainte* Constraint(CPoint centre = CPoint(200, 400))
    {
        CDrawContrainte* c = AddNewContrainte(doc, &view, centre);
        c->BuildParameters();
        return c;
    }

    // Drops every cache, as the document does after each change.
    void Changed()
    {
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
    }

    // The messages an element records for the textual MLD, in order; each must be a
    // warning owned by the element.
    static QStringList Messages(CDrawObj* element, bool* kept = nullptr)
    {
        MldTableContent content;
        const bool answer = element->CheckMldTable(content);
        if (kept)
            *kept = answer;
        QStringList messages;
        for (const auto& column : content.lstColonnes) {
            messages.append(column->strNom);
            EXPECT_EQ(column->bAvertissement, 1) << column->strNom.toStdString();
            EXPECT_EQ(column->bErreur, 0) << column->strNom.toStdString();
        }
        EXPECT_EQ(answer, !messages.isEmpty());
        if (!messages.isEmpty()) {
            EXPECT_EQ(content.pSource, element);
        }
        return messages;
    }
};
