#pragma once
// The quick dialog of an entity ("Couleurs") or a presenter figure ("Urbanisation"): only
// the colours and the urbanisation views of the selected elements of its kind, without
// the full property dialog. Everything is written on OK, to every selected element of
// the category; Cancel writes nothing. The caller records the undo step.
#include <QDialog>

#include "dialogs/texte_forme_couleurs.h"
#include "model/services/dialog_service.h"
#include "widgets/info_bulle.h"

class CDrawObj;
class CMFCColorButtonZizarir;
class CMFCUrbanisationButtonZizarir;
class CZizarirDoc;
class ViewContext;

class CDlgTexteFormeCouleurUrbanisme : public QDialog, public TexteFormeCouleurs {
    Q_OBJECT
public:
    // `category` 2 (entity: colours and views) or 0x200000 (presenter figure: views).
    CDlgTexteFormeCouleurUrbanisme(ViewContext* view, CDrawObj* element, int category, QWidget* parent = nullptr);

    void accept() override;

    CMFCColorButtonZizarir* ColourButton() const { return m_boutonCouleur; }
    CMFCUrbanisationButtonZizarir* UrbanisationButton() const { return m_boutonUrbanisation; }

protected:
    ViewContext* m_pView;
    int m_nCategorie;
    CDrawObj* m_pObjet;
    bool m_bCouleurMcd = false, m_bCouleurUml = false, m_bCouleurMld = false;
    bool m_bCouleur2Mcd = false, m_bCouleur2Uml = false;
    bool m_bUrbanisation = false;

private:
    CZizarirDoc* Document() const;
    void UpdatePreview();

    CMFCColorButtonZizarir* m_boutonCouleur;
    CMFCUrbanisationButtonZizarir* m_boutonUrbanisation;
    CInfoBulle m_infoBulle;
};

// The element dialogs the model opens itself, shown for real.
class CDialogServiceZizarir : public DialogService {
public:
    explicit CDialogServiceZizarir(QWidget* parent = nullptr) : m_pParent(parent) {}
    bool EditColoursAndViews(ViewContext* view, CDrawObj* element, int categoryMask, int dialogTemplate) override;

private:
    QWidget* m_pParent;
};
