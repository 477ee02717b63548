#pragma once
// Models with links for the link dialog tests, built as the tools build them.
#include <QAbstractButton>

#include "dialog_fixture.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/new_elements.h"
#include "model/draw_texte.h"
#include "mcd/draw_arc.h"
#include "mcd/leg_items.h"
#include "mcd/link_creation.h"

class LinkDialogTest : public DialogTest {
protected:
    CDrawEntite* Entity(int x) { return AddNewEntite(t.doc, &t.view, CRect(x, 300, x + 100, 360)); }
    CDrawRelation* Relation(int x) { return AddNewRelation(t.doc, &t.view, CPoint(x, 100)); }

    // A link from `from` to `to`, answered by its head.
    template <typename T = CDrawArc>
    T* Link(CDrawObj* from, CDrawObj* to, const QList<CPoint>& bends = {})
    {
        CDrawArc* made = CreateLink(t.doc, &t.view, from, from->GetCentre(&t.view), to, to->GetCentre(&t.view), bends);
        EXPECT_NE(made, nullptr);
        return made ? static_cast<T*>(made->GetHead()) : nullptr;
    }

    static CUnParametre* Item(CDrawObj* link, int genre)
    {
        return link->GetBodyText() ? FirstItemOfKind(link->GetBodyText()->lstParametres, genre) : nullptr;
    }

    static void SetCardinalite(CDrawArc* leg, int code, bool relatif = false)
    {
        CUnParametre* item = Item(leg, PARAM_CARDINALITE);
        item->nCardinalite = code;
        item->bIdentifiantRelatif = relatif;
    }

    static void AddAttribute(CDrawObj* element, const QString& name)
    {
        auto* item = new CUnParametre;
        item->strNom = name;
        element->GetBodyText()->lstParametres.append(item);
    }

    // The model as it stands is the start of the test: caches dropped, nothing to undo.
    void Settle()
    {
        for (CDrawObj* e : t.doc.m_objets)
            e->InvalidateCaches();
        t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        t.doc.SetModifiedFlag(false);
        t.launcher.jobs.clear();
        t.prompt.messages.clear();
        t.prompt.questions.clear();
    }

    // A click near the left edge, where a radio button or check box has its mark.
    static void Click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static void ClickOk(QDialog& dialog)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    }
};
