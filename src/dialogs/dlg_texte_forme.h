#pragma once
// Base of the dialogs that edit one diagram element (entity, association, links, CIF,
// constraint, inheritance, rule, illustrations, picture). It copies the element's colours,
// pen width, display flags, urbanisation membership and its three texts (name, body with
// its records, comment) into working members; the fields edit only those; OK reads the
// fields (stopping at the first invalid one, which takes the focus), validates, writes
// everything back into the element and every segment of its chain, refreshes the windows
// and records the edit as one undo step. Cancel writes nothing.
//
// A dialog derived from it builds its own fields and passes the category (the DrawType of
// the elements it edits); it adds its members through the virtual operations below and
// binds its fields in DoDataExchange.
#include <QDialog>
#include <QString>

#include <array>

#include "dialogs/texte_forme_couleurs.h"
#include "model/un_parametre.h"
#include "platform/gdi_types.h"
#include "widgets/info_bulle.h"

class CDrawObj;
class CMFCColorButtonZizarir;
class CMFCUrbanisationButtonZizarir;
class CZizarirDoc;
class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class ViewContext;

// The working copy of one of the element's texts.
struct CTexteForme {
    CTexteForme() = default;
    ~CTexteForme() { DeleteParametreList(listeParametres); }
    CTexteForme(const CTexteForme&) = delete;
    CTexteForme& operator=(const CTexteForme&) = delete;

    int bPoliceDefaut = 0;          // the text takes the document's font
    LOGFONTW lfPolice{};            // the font shown and edited
    COLORREF couleur = 0;           // its colour
    QString strTexte;               // the lines joined with CR LF
    CPtrListParametre listeParametres; // copies of the body's records; owned
    bool bPoliceModifiee = false;   // the font was changed in the dialog
};

class CDlgTexteForme : public QDialog, public TexteFormeCouleurs {
    Q_OBJECT
public:
    enum { TexteTitre = 0, TexteCorps = 1, TexteCommentaire = 2 };

    // `view` is the window the dialog was opened from (its presentation picks the colours
    // edited); `element` the element, or one of its texts, which stands for its owner.
    CDlgTexteForme(ViewContext* view, CDrawObj* element, int category, QWidget* parent = nullptr);
    ~CDlgTexteForme() override;

    // Runs the dialog modally; in auto mode it stays hidden and confirms itself.
    int Run();
    // Copies the element into the working members and fills the fields; runs once, when
    // the dialog is first shown (or run in auto mode).
    void InitDialog();
    // OK: read, validate, apply, refresh, one undo step.
    void accept() override;

    // ---- What a dialog adds -------------------------------------------------------------
    // Copies the element's own values of its kind into the dialog's members.
    virtual void LoadFromSelection() {}
    // Derives what needs the base's copies, once the fields exist.
    virtual void InitControls() {}
    // Auto mode; a dialog with a preset keeps it too.
    virtual void SetAutoMode(bool autoMode, int preset, bool secondPreset);
    // Imposes the preset on the members (auto mode only, before validation).
    virtual void ApplyAutoPreset() {}
    // Checks the members; a refusal shows its message, focuses its field (Refuse) and
    // returns false.
    virtual bool Validate() { return true; }
    // Writes the dialog's own members into the element (once, before the common values).
    virtual void ApplyToSelection() {}
    // Whether the dialog writes nothing but its element's chain and texts (the common values
    // and ApplyToSelection): the model is then derived around them when that is enough.
    virtual bool WritesOnlyItsElement() const { return false; }
    // Refreshes a preview or the enabling; the base refreshes the urbanisation tip.
    virtual void UpdatePreview();
    // Once the dialog is on the screen.
    virtual void OnDialogShown() {}
    // Fields to members (`save`) or members to fields. Reading stops at the first field
    // that holds no valid value and returns false (the field has the focus).
    virtual bool DoDataExchange(bool save);

    // The fields changed: read them, then refresh the preview.
    void OnValuesChanged();
    // Writes the working values into the element and every segment of its chain.
    void ApplyCommonValues();

    // The colour and font choosers of the "Couleur" and "Police" buttons.
    void OnColourPen();
    void OnColourFill();
    void OnFont();

    // The message of a name already taken: `own` the dialog's category, `other` the type
    // of the element bearing the name ("Nom de la cif déjà existant dans une autre cif").
    static QString FormatNomDejaExistant(int own, int other);

    CZizarirDoc* Document() const;
    CMFCColorButtonZizarir* ColourButton() const { return m_boutonCouleur; }
    CMFCUrbanisationButtonZizarir* UrbanisationButton() const { return m_boutonUrbanisation; }
    CInfoBulle& InfoBulle() { return m_infoBulle; }

protected:
    // ---- Working members ----------------------------------------------------------------
    ViewContext* m_pView;
    int m_nCategorie;
    CDrawObj* m_pObjet;
    int m_nEpaisseur = 0;             // pen width; 0 leaves the element's
    bool m_bAfficherFondDefaut = false;
    bool m_bAfficherTraitDefaut = false;
    bool m_bAfficherFond = false;
    bool m_bAfficherTrait = false;
    int m_nAlignement = 0;            // 0 left, 1 centred, 2 right
    bool m_bInitialise = false;
    // The colour button is offered in these presentations, with the second fill too in
    // those; its first colour is the outline (links) or the fill.
    bool m_bCouleurMcd = false, m_bCouleurUml = false, m_bCouleurMld = false;
    bool m_bCouleur2Mcd = false, m_bCouleur2Uml = false, m_bCouleur2Mld = false;
    bool m_bCouleurTrait = false;
    bool m_bUrbanisation = false;
    bool m_bModeAuto = false;
    std::array<CTexteForme, 3> m_texteForme;
    QString m_strNomLogique;
    QString m_strNomLogiqueInitial;

    void showEvent(QShowEvent* event) override;

    // Field helpers for DoDataExchange.
    static void ExchangeText(bool save, QLineEdit* edit, QString& value);
    // Multi-line texts are kept with CR LF line ends.
    static void ExchangeText(bool save, QPlainTextEdit* edit, QString& value);
    static void ExchangeCheck(bool save, QAbstractButton* box, bool& value);
    // A switch the model keeps as 0 or 1.
    static void ExchangeCheck(bool save, QAbstractButton* box, int& value);
    // A whole number within minimum..maximum; false (refused) when the field holds none.
    bool ExchangeNumber(bool save, QLineEdit* edit, int& value, int minimum, int maximum);
    bool ExchangeNumber(bool save, QSpinBox* spin, int& value);
    // Shows `message`, gives `field` the focus with its text selected, and returns false.
    bool Refuse(QWidget* field, const QString& message);
    // A message box of the dialog.
    void ShowMessage(const QString& message);

    CMFCColorButtonZizarir* m_boutonCouleur;
    CMFCUrbanisationButtonZizarir* m_boutonUrbanisation;
    CInfoBulle m_infoBulle;

private:
    bool AcceptsElement() const;
    void OnDialogReady();
    bool m_bPret = false;
};
