#pragma once
// An owner of element texts for layout tests: it places its texts at anchors and with
// alignments the test sets, shows its records by their names, and answers the owner
// questions of the texts (body box, margins, fictive, logical names) as the test says.
// A window that measures with fixed metrics goes with it.
#include <QSet>

#include "model/draw_texte.h"
#include "support/fake_services.h"
#include "support/measuring_view.h"
#include "support/test_elements.h"

class TextOwnerElement : public TestElement, public TextOwner {
public:
    TextOwnerElement(CZizarirDoc* doc, int kind) : TestElement(doc, kind) {}

    // Per text kind (title, body): alignment codes and anchors, in the owners' order.
    std::array<TextAlignments, 2> alignments{};
    std::array<TextAnchors, 2> anchors{};
    // Every anchor of a kind at one point, every presentation with the same alignment.
    void PlaceText(int kind, CPoint anchor, int horizontal, int vertical)
    {
        anchors[std::size_t(kind)].fill(anchor);
        for (std::size_t i = 0; i < 6; i += 2) {
            alignments[std::size_t(kind)][i] = horizontal;
            alignments[std::size_t(kind)][i + 1] = vertical;
        }
    }

    int CalcSize(ViewContext*, int textKind, TextAlignments& a, TextAnchors& p, CDrawObj*) override
    {
        ++calcSizeCalls;
        if (textKind == TEXT_TITLE || textKind == TEXT_BODY) {
            a = alignments[std::size_t(textKind)];
            p = anchors[std::size_t(textKind)];
        }
        return 0;
    }

    // Rows: the record's name in MCD, "+ " and the name in UML, the logical name (else
    // the name) in MLD; names in `redRows` are flagged red; `hidden` rows answer the
    // hiding marker. The data type is the record's free type text.
    QString GetShortLabel(CUnParametre* p) override { return hidden.contains(p->strNom) ? QStringLiteral("nepasafficher") : p->strNom; }
    QString GetLabel(CUnParametre* p, int& flag) override
    {
        flag = redRows.contains(p->strNom) ? 1 : 0;
        return hidden.contains(p->strNom) ? QStringLiteral("nepasafficher") : QStringLiteral("+ ") + p->strNom;
    }
    QString GetAltLabel(CUnParametre* p, int& flag) override
    {
        flag = redRows.contains(p->strNom) ? 1 : 0;
        if (hidden.contains(p->strNom))
            return QStringLiteral("nepasafficher");
        return p->strNomLogique.isEmpty() ? p->strNom : p->strNomLogique;
    }
    QString GetAttributeSqlType(CUnParametre* p) override { return p->strTypeLibre; }
    QString GetLogicalName(int) override { return logicalName; }
    QString GetLogicalTitle(int) override { return logicalTitle; }
    int GetBodyHeight() override { return bodyHeight; }
    int GetBodyWidth() override { return bodyWidth; }
    bool HasBodyLines() override { return hasBodyLines; }
    bool HasCommentLines() override { return hasCommentLines; }
    bool IsDF() override { return isDF; }
    bool TextHasHandles() override { return textHandles; }

    // Title lines lose their "#" (a masking character).
    void TransformName(QString& line) override { line.remove(QLatin1Char('#')); }
    void GetTextLayout(ViewContext*, bool, bool uml, bool mld, bool, CSize& m1, CSize& m2) override
    {
        const std::size_t p = uml ? 1 : (mld ? 2 : 0);
        m1 = margin1[p];
        m2 = margin2[p];
    }
    bool IsFictive() override { return fictive; }

    using TestElement::TransformName;
    using TestElement::GetTextLayout;

    QSet<QString> redRows;
    QSet<QString> hidden;
    QString logicalName;
    QString logicalTitle;
    int bodyHeight = -1;
    int bodyWidth = -1;
    bool hasBodyLines = true;
    bool hasCommentLines = false;
    bool isDF = true;
    bool textHandles = false;
    bool fictive = false;
    std::array<CSize, 3> margin1{};
    std::array<CSize, 3> margin2{};
    int calcSizeCalls = 0;
};

// Adds an owner with its three texts, as the creation tools do.
inline TextOwnerElement* AddTextOwner(CZizarirDoc& doc, int kind, const QString& name)
{
    auto* e = new TextOwnerElement(&doc, kind);
    doc.AddObject(e);
    e->m_pTitre = new CDrawTexte(&doc, name, e, TEXT_TITLE);
    e->m_pCorps = new CDrawTexte(&doc, QString(), e, TEXT_BODY);
    e->m_pCommentaire = new CDrawTexte(&doc, QString(), e, TEXT_COMMENT);
    doc.AddObject(e->m_pTitre);
    doc.AddObject(e->m_pCorps);
    doc.AddObject(e->m_pCommentaire);
    return e;
}

// A record for a body: a name, a free type text and the marks that make a row bold.
inline CUnParametre* AddRecord(CPtrListParametre& list, const QString& name, const QString& type = QString(),
                               bool identifier = false)
{
    auto* p = new CUnParametre;
    p->strNom = name;
    p->strTypeLibre = type;
    p->bIdentifiant = identifier ? 1 : 0;
    list.append(p);
    return p;
}
