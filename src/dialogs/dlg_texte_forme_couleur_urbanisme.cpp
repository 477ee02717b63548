/*
 * Recolours the selected elements of one kind, or changes their urbanisation views, without going
 * through their full dialog. The constructor copies the colours, default flags and view mask of
 * the one element it is given into the working members shared with TexteFormeCouleurs, and the two
 * buttons work on those. accept() then walks the view's whole selection, not just that element,
 * and writes to every segment of each chain, guided by the flags that tell what was modified. The
 * service at the end opens the dialog modally and reports whether it was confirmed.
 */
#include "dialogs/dlg_texte_forme_couleur_urbanisme.h"

#include <QDialogButtonBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <vector>

#include "dialogs/color_button_zizarir.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/texte_forme_vues.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/services/view_context.h"
#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"
#include "model/chain_walk.h"

CDlgTexteFormeCouleurUrbanisme::CDlgTexteFormeCouleurUrbanisme(ViewContext* view, CDrawObj* element, int category,
                                                               QWidget* parent)
    : QDialog(parent)
    , m_pView(view)
    , m_nCategorie(category)
    , m_pObjet(element)
    , m_boutonCouleur(new CMFCColorButtonZizarir(this))
    , m_boutonUrbanisation(new CMFCUrbanisationButtonZizarir(this))
    , m_infoBulle(this)
{
    // The category is a mask, so an entity is recognised by its bit; any other category gets the
    // urbanisation title and no colour choice.
    const bool entite = (category & DrawType::Entite) != 0;
    setWindowTitle(entite ? QStringLiteral("Couleurs") : QStringLiteral("Urbanisation"));
    if (entite) {
        m_bCouleurMcd = m_bCouleurUml = m_bCouleurMld = true;
        m_bCouleur2Mcd = m_bCouleur2Uml = true;
    }
    m_bUrbanisation = true;
    m_boutonCouleur->setObjectName(QStringLiteral("couleur"));
    m_boutonUrbanisation->setObjectName(QStringLiteral("urbanisation"));
    m_boutonCouleur->hide();
    m_boutonUrbanisation->hide();
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_boutonCouleur);
    row->addWidget(m_boutonUrbanisation);
    layout->addLayout(row);
    layout->addWidget(MakeOkCancelButtons(this));
    connect(m_boutonUrbanisation, &CMFCUrbanisationButtonZizarir::viewsChanged, this, [this] { UpdatePreview(); });

    // With no element, or one of another kind, neither button is set up and the working values
    // keep their defaults.
    if (m_pObjet && (m_pObjet->GetType() & m_nCategorie)) {
        // Bit n of the mask stands for view n, and bit 0 is left out: a mask of 6 (binary 110)
        // ticks views 1 and 2.
        for (int n = 1; n < kVues; ++n)
            m_bVues[std::size_t(n)] = (m_pObjet->m_nMasqueVues >> n) & 1;
        const int p = PresentationOfView(m_pView);
        m_couleurTrait = m_pObjet->GetPenColour(m_pView, false);
        m_couleurFond = m_pObjet->GetFillColour(m_pView, false);
        m_couleurFond2 = m_pObjet->GetFill2Colour(m_pView, false);
        m_bTraitDefaut = m_pObjet->m_bCouleurDoc[std::size_t(kPenFlags[p])] != 0;
        m_bFondDefaut = m_pObjet->m_bCouleurDoc[std::size_t(kFillFlags[p])] != 0;
        m_bFond2Defaut = m_pObjet->m_bCouleurDoc[std::size_t(kFill2Flags[p])] != 0;
        // Both arrays are indexed by presentation in the order MCD, UML, MLD, so p must lie within
        // 0 to 2. The second fill is not offered in the MLD.
        const bool couleur[] = {m_bCouleurMcd, m_bCouleurUml, m_bCouleurMld};
        const bool couleur2[] = {m_bCouleur2Mcd, m_bCouleur2Uml, false};
        if (couleur[p]) {
            m_boutonCouleur->SetOwner(this);
            m_boutonCouleur->SetOtherText(QStringLiteral("Autre..."));
            m_boutonCouleur->SetFirstColour(false, m_couleurFond, m_pObjet->GetFillColour(m_pView, true),
                                            QStringLiteral("Par défaut"));
            if (couleur2[p])
                m_boutonCouleur->SetSecondColour(m_couleurFond2, m_pObjet->GetFill2Colour(m_pView, true),
                                                 QStringLiteral("Par défaut"));
            m_boutonCouleur->show();
        }
        if (m_bUrbanisation)
            m_boutonUrbanisation->SetUp(Document(), this);
    }
    m_infoBulle.Create(this);
    UpdatePreview();
}

CZizarirDoc* CDlgTexteFormeCouleurUrbanisme::Document() const
{
    return m_pObjet ? m_pObjet->m_pDoc : nullptr;
}

void CDlgTexteFormeCouleurUrbanisme::UpdatePreview()
{
    if (!m_bUrbanisation || !Document())
        return;
    const QStringList names = CheckedViewNames(*this, *Document());
    m_infoBulle.AddTool(names.join(QLatin1Char('\n')), QStringLiteral("Urbanisation :"), m_boutonUrbanisation);
}

void CDlgTexteFormeCouleurUrbanisme::accept()
{
    CZizarirDoc* doc = Document();
    // With no document or view there is nothing to write to, but the dialog still closes as
    // confirmed.
    if (!doc || !m_pView) {
        QDialog::accept();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int p = PresentationOfView(m_pView);
    // A copy: the selection must not change under the loop.
    const QList<CDrawObj*> selection = m_pView->m_lstSelection;
    for (CDrawObj* element : selection) {
        // The selection may mix kinds; elements outside the category are left alone.
        if (!(element->GetType() & m_nCategorie))
            continue;
        const std::vector<CDrawObj*> chain = ChainFromLast(element);
        if (m_bUrbanisation && m_bVuesModifiees) {
            ApplyViewMembership(*this, chain);
        }
        for (CDrawObj* e : doc->m_objets)
            e->InvalidateCaches();
        for (CDrawObj* segment : chain) {
            // A fill nobody touched is skipped, so entities of different fills keep them when only
            // their views change. Returning to the default sets the flag alone and leaves the
            // stored colour; a custom fill clears the flag here and stores its colour below.
            if (m_bFondModifie)
                segment->m_bCouleurDoc[std::size_t(kFillFlags[p])] = m_bFondDefaut;
            if (m_bFond2Modifie)
                segment->m_bCouleurDoc[std::size_t(kFill2Flags[p])] = m_bFond2Defaut;
            segment->m_bCouleurDoc[std::size_t(kPenFlags[p])] = m_bTraitDefaut;
            if (!m_bFondDefaut && m_bFondModifie)
                segment->SetFillColour(m_pView, m_couleurFond);
            if (!m_bFond2Defaut && m_bFond2Modifie)
                segment->SetFill2Colour(m_pView, m_couleurFond2);
            if (!m_bTraitDefaut && m_bTraitModifie)
                segment->SetPenColour(m_pView, m_couleurTrait);
        }
    }
    // Done once, after the last chain is written and before the windows are refreshed, so that
    // they lay out the new values.
    for (CDrawObj* e : doc->m_objets)
        e->ResetLayoutCache(true);
    doc->SetModifiedFlag(true);
    m_pView->InvalidateAllElements();
    doc->UpdateAllViews();
    QApplication::restoreOverrideCursor();
    QDialog::accept();
}

// The last argument is ignored: the category alone decides the title and the buttons.
bool CDialogServiceZizarir::EditColoursAndViews(ViewContext* view, CDrawObj* element, int categoryMask, int)
{
    // A presenter figure's dialog is only worth opening when there are views to join.
    if ((categoryMask & DrawType::Prof) && element && element->m_pDoc && element->m_pDoc->m_vuesUrbanisme.isEmpty())
        return false;
    CDlgTexteFormeCouleurUrbanisme dialog(view, element, categoryMask, m_pParent);
    return dialog.exec() == QDialog::Accepted;
}
