#pragma once
// Conceptual models built in code for the derivation tests: entities with identifiers,
// associations, legs with their cardinality and role items, CIFs and their links; and what
// the user sees of the derived model, the textual MLD lines.
#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include "support/link_chain.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "tables/mld_context.h"
#include "mld/mld_tables.h"
#include "mld/mld_writer.h"
#include "mld/styled_text.h"
#include "model/draw_texte.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "support/fake_services.h"
#include "support/model_builder.h"
#include "support/qt_printers.h"
#include "support/test_elements.h"

// The document the fixture builds in, made before the builder that reaches it.
struct DerivationDocument {
    TestDocument t;
};

class DerivationTest : public ::testing::Test, protected DerivationDocument, protected ModelBuilder {
protected:
    DerivationTest()
        : ModelBuilder(t.doc)
    {
    }

    void SetUp() override
    {
        RegisterTestElements();
        doc.m_settings.Reset();
    }

    // A role "suffix" on the leg: its group carries the role, which tells groups apart.
    static void Role(CDrawArc* leg, const QString& role) { leg->SetRole(role, 1, 1, 0); }

    static CUnParametre* Card(CDrawObj* head)
    {
        for (CUnParametre* item : head->GetBodyText()->lstParametres)
            if (item->nGenre == PARAM_CARDINALITE)
                return item;
        return nullptr;
    }

    // A CIF of `association` with its links to entities (`targets` marks the links to its
    // target).
    CDrawCif* Cif(CDrawRelation* association, const std::vector<CDrawEntite*>& sources,
                  const std::vector<CDrawEntite*>& targets)
    {
        auto* cif = Add(new CDrawCif(&doc, CPoint(0, 0)), QStringLiteral("CIF"));
        LinkNodes<CDrawArcCif>(cif, association);
        for (CDrawEntite* e : sources)
            LinkNodes<CDrawArcCif>(cif, e);
        for (CDrawEntite* e : targets)
            LinkNodes<CDrawArcCif>(cif, e)->SetCible(1);
        return cif;
    }

    // Drops every cache, as the document does after each change.
    void Changed()
    {
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
    }

    std::vector<CDrawObj*> Elements() const { return {doc.m_objets.begin(), doc.m_objets.end()}; }

    // The textual MLD of the derived tables, one line per table; with `styled`, each run
    // written {style:text}: 2 key columns, 3 borrowed keys in the key, 4 foreign keys, 5
    // unique foreign keys, 7 other columns, 15 warnings.
    static QStringList MldLines(MldContext& mld, bool styled = false)
    {
        const MldWriter writer(0, 0);
        QStringList lines;
        for (const auto& table : mld.lstTables) {
            if (table->bExterne)
                continue;
            StyledText text;
            writer.WriteMldTable(*table, text, 0, nullptr, nullptr);
            QString line = text.Text();
            if (styled) {
                line.clear();
                qsizetype position = 0;
                for (const StyledRun& run : text.Runs()) {
                    line += text.Text().mid(position, run.start - position);
                    line += QStringLiteral("{%1:%2}").arg(run.style).arg(text.Text().mid(run.start, run.end - run.start));
                    position = run.end;
                }
                line += text.Text().mid(position);
            }
            if (line.endsWith(QLatin1Char('\n')))
                line.chop(1);
            lines.append(line);
        }
        return lines;
    }

    // Derives the document's elements (live, as a job's clones would be) in comment mode 0.
    QStringList Derive(bool styled = true)
    {
        Changed();
        mld = std::make_unique<MldContext>();
        BuildMldTables(*mld, Elements(), 0);
        return MldLines(*mld, styled);
    }

    int ErrorIndicator()
    {
        int error = 0, warning = 0, external = 0;
        return CheckMldTables(*mld, error, warning, external);
    }

    std::unique_ptr<MldContext> mld;

    // Link chains of any class, for the tests that need one of their own.
    template <typename T>
    T* LinkNodes(CDrawObj* from, CDrawObj* to)
    {
        auto* head = MakeLinkChain<T>(doc, from, to);
        return head;
    }
};
