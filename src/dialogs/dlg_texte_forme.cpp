/*
 * Carries the common course of a dialog that edits one diagram element: texts, fonts, colours,
 * line width and view membership. InitDialog copies these from the element into members and fills
 * the fields; the colour and font handlers change members, not the element. On OK, accept reads
 * and checks the fields, has ApplyCommonValues write the members back, then measures, redraws and
 * records the change as one undo step. Run takes the same path without a window in automatic mode.
 * The helpers at the end move single values between widgets and members and refuse bad numbers.
 */
#include "dialogs/dlg_texte_forme.h"

#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include <vector>

#include "common/font_helpers.h"
#include "common/text_helpers.h"
#include "widgets/font_colour_dialog.h"
#include "model/layout_scope.h"
#include "dialogs/color_button_zizarir.h"
#include "dialogs/texte_forme_vues.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "model/chain_walk.h"

namespace {

// Alignment codes of the element's texts: left 0, centred 6, right 2.
constexpr int kAlignCodes[] = {0, 6, 2};

// The illustrations and pictures shape no logical model: their edits need no generation.
constexpr int kIllustrations = DrawType::Titre | DrawType::Image | DrawType::Trait | DrawType::Fleche
    | DrawType::Rectangle | DrawType::Ellipse | DrawType::Prof | DrawType::Crayon;

// Writes the text a box shows back into a text's lines, unless they already read as it: a
// new element's texts hold one empty line, which the box shows as no text.
void WriteShownText(QStringList& lines, const QString& text)
{
    if (JoinLines(lines, false) != text)
        lines = SplitLines(text);
}

void LoadFont(CTexteForme& forme, const FontBlock& block)
{
    forme.lfPolice = LOGFONTW{};
    AssignLogFont(forme.lfPolice, forme.couleur, block.lf, block.crTexte);
}

} // namespace

CDlgTexteForme::CDlgTexteForme(ViewContext* view, CDrawObj* element, int category, QWidget* parent)
    : QDialog(parent)
    , m_pView(view)
    , m_nCategorie(category)
    , m_pObjet(element)
    , m_boutonCouleur(new CMFCColorButtonZizarir(this))
    , m_boutonUrbanisation(new CMFCUrbanisationButtonZizarir(this))
    , m_infoBulle(this)
{
    m_boutonCouleur->hide();
    m_boutonUrbanisation->hide();
    connect(m_boutonUrbanisation, &CMFCUrbanisationButtonZizarir::viewsChanged, this, [this] { UpdatePreview(); });
}

CDlgTexteForme::~CDlgTexteForme() = default;

CZizarirDoc* CDlgTexteForme::Document() const
{
    return m_pObjet ? m_pObjet->m_pDoc : nullptr;
}

// m_nCategorie is a mask of type bits, so several types can be accepted. An element that matches
// none of them is neither loaded nor written.
bool CDlgTexteForme::AcceptsElement() const
{
    return m_pObjet && (m_pObjet->GetType() & m_nCategorie) != 0;
}

void CDlgTexteForme::SetAutoMode(bool autoMode, int, bool)
{
    m_bModeAuto = autoMode;
}

// In automatic mode no window is shown, so no showEvent comes and its steps are called by hand.
// When a check fails accept goes through reject, and result() tells the caller which way it ended.
int CDlgTexteForme::Run()
{
    if (!m_bModeAuto)
        return exec();
    // Hidden: the preset is applied and confirmed at once.
    InitDialog();
    OnDialogShown();
    accept();
    return result();
}

// A dialog can be shown more than once: m_bInitialise limits InitDialog to one pass and m_bPret
// does the same for OnDialogReady. The zero timer runs the latter from the event loop, after this
// event has been handled.
void CDlgTexteForme::showEvent(QShowEvent* event)
{
    InitDialog();
    QDialog::showEvent(event);
    if (!m_bPret) {
        m_bPret = true;
        QTimer::singleShot(0, this, &CDlgTexteForme::OnDialogReady);
    }
}

void CDlgTexteForme::OnDialogReady()
{
    OnDialogShown();
}

void CDlgTexteForme::InitDialog()
{
    if (m_bInitialise)
        return;
    for (CTexteForme& forme : m_texteForme)
        forme.lfPolice = LOGFONTW{};
    m_strNomLogique.clear();
    m_strNomLogiqueInitial.clear();

    // A text that belongs to an element stands for its owner, so the owner is edited.
    // ApplyCommonValues makes the same step before writing.
    if (m_pObjet && m_pObjet->m_nKind == DrawKind::Texte && m_pObjet->m_pProprietaire)
        m_pObjet = m_pObjet->m_pProprietaire;

    if (AcceptsElement()) {
        // View n is bit n of the mask: 6 (binary 110) checks views 1 and 2. Bit 0 is not read.
        for (int n = 1; n < kVues; ++n)
            m_bVues[std::size_t(n)] = (m_pObjet->m_nMasqueVues >> n) & 1;
        LoadFromSelection();

        if (CDrawTexte* titre = m_pObjet->GetTitleText()) {
            CTexteForme& forme = m_texteForme[TexteTitre];
            forme.strTexte = JoinLines(titre->lstLignes, false);
            forme.bPoliceDefaut = titre->fbPolice.bDefaut;
            LoadFont(forme, titre->fbPolice);
            m_strNomLogique = m_strNomLogiqueInitial = titre->strNomLogique;
        }
        if (CDrawTexte* corps = m_pObjet->GetBodyText()) {
            CTexteForme& forme = m_texteForme[TexteCorps];
            CopyParametreList(forme.listeParametres, corps->lstParametres);
            forme.bPoliceDefaut = corps->fbPolice.bDefaut;
            LoadFont(forme, corps->OwnFontBlock());
        }
        if (CDrawTexte* commentaire = m_pObjet->GetCommentText()) {
            CTexteForme& forme = m_texteForme[TexteCommentaire];
            forme.strTexte = JoinLines(commentaire->lstLignes, false);
            forme.bPoliceDefaut = commentaire->fbPolice.bDefaut;
            LoadFont(forme, commentaire->OwnFontBlock());
        }

        // p selects the presentation in each table here, in the order MCD, UML, MLD, and must be
        // 0, 1 or 2. The width and default flags are thus those of the view the dialog was opened
        // from.
        const int p = PresentationOfView(m_pView);
        const LOGPEN* pens[] = {&m_pObjet->m_logpenMCD, &m_pObjet->m_logpenUML, &m_pObjet->m_logpenMLD};
        m_nEpaisseur = pens[p]->lopnWidth.x;
        m_couleurTrait = m_pObjet->GetPenColour(m_pView, false);
        m_couleurFond = m_pObjet->GetFillColour(m_pView, false);
        m_couleurFond2 = m_pObjet->GetFill2Colour(m_pView, false);
        m_bAfficherFondDefaut = m_pObjet->m_bFondDoc != 0;
        m_bAfficherTraitDefaut = m_pObjet->m_bTraitDoc != 0;
        m_bAfficherFond = m_pObjet->m_bFond != 0;
        m_bAfficherTrait = m_pObjet->m_bTrait != 0;
        m_bTraitDefaut = m_pObjet->m_bCouleurDoc[std::size_t(kPenFlags[p])] != 0;
        m_bFondDefaut = m_pObjet->m_bCouleurDoc[std::size_t(kFillFlags[p])] != 0;
        m_bFond2Defaut = m_pObjet->m_bCouleurDoc[std::size_t(kFill2Flags[p])] != 0;

        const bool couleur[] = {m_bCouleurMcd, m_bCouleurUml, m_bCouleurMld};
        const bool couleur2[] = {m_bCouleur2Mcd, m_bCouleur2Uml, m_bCouleur2Mld};
        // The button's first colour is the line or the fill, depending on m_bCouleurTrait. The
        // second fill is only added beside a first colour; without one the button stays hidden.
        if (couleur[p]) {
            m_boutonCouleur->SetOwner(this);
            m_boutonCouleur->SetOtherText(QStringLiteral("Autre..."));
            if (m_bCouleurTrait)
                m_boutonCouleur->SetFirstColour(true, m_couleurTrait, m_pObjet->GetPenColour(m_pView, true),
                                                QStringLiteral("Par défaut"));
            else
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

    m_bInitialise = true;
    m_infoBulle.Create(this);
    InitControls();
    DoDataExchange(false);
    UpdatePreview();
}

// No field is exchanged at this level, so both directions succeed. True reads the fields into the
// members, false shows the members; accept takes a false result as a refused field.
bool CDlgTexteForme::DoDataExchange(bool)
{
    return true;
}

void CDlgTexteForme::OnValuesChanged()
{
    DoDataExchange(true);
    UpdatePreview();
}

void CDlgTexteForme::UpdatePreview()
{
    if (!m_bUrbanisation || !Document())
        return;
    const QStringList names = CheckedViewNames(*this, *Document());
    m_infoBulle.AddTool(names.join(QLatin1Char('\n')), QStringLiteral("Urbanisation :"), m_boutonUrbanisation);
}

void CDlgTexteForme::accept()
{
    // An invalid field stops here with the focus on it: nothing is written.
    if (!DoDataExchange(true)) {
        // Nobody can correct a field in automatic mode, so the hidden dialog ends as rejected; a
        // visible one stays open.
        if (m_bModeAuto)
            reject();
        return;
    }
    // The preset comes after the field read, which could overwrite it, and before Validate, so
    // that it is checked like typed values.
    if (m_bModeAuto)
        ApplyAutoPreset();
    if (!Validate()) {
        if (m_bModeAuto)
            reject();
        return;
    }

    CZizarirDoc* doc = Document();
    // The undo state before the edit is the model as the dialog found it.
    if (doc)
        doc->FlushCommit();
    // What the dialog writes is then all that changes, unless a gesture cut short had
    // changed the model before it.
    const bool atNewestState = doc && doc->AtNewestUndoState();
    // Both are taken before ApplyCommonValues writes anything: the settings to compare with
    // afterwards, the modified flag to put back if nothing really changed. The optional is filled
    // whenever doc is not null, which the dereference below relies on.
    const std::optional<ModelSettings> settingsBefore = doc ? std::optional(doc->m_settings) : std::nullopt;
    const bool modifiedBefore = doc && doc->IsModified();
    // Qt stacks override cursors, so the restoreOverrideCursor below must match this call; a
    // return added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyCommonValues();
    if (doc) {
        // What the element's new texts can move is measured again; a change of the model's
        // settings can move everything.
        const bool settingsChanged = doc->m_settings != *settingsBefore;
        const ObjectList edited = settingsChanged || !m_pObjet ? doc->m_objets : LayoutNeighbourhood(*doc, {m_pObjet});
        for (CDrawObj* e : edited)
            e->ResetLayoutCache(true);
        // The boxes take their new texts before the step is recorded: the step holds them.
        doc->MeasureAgain(edited, doc->Views().contains(m_pView) ? m_pView : doc->GetActiveView());
        if (m_pView && !doc->Views().contains(m_pView))
            m_pView->InvalidateElements(edited);
        doc->UpdateViewsOf(edited);
        // One dialog, one undo step; nothing changed, nothing recorded. Writing the values
        // may set the modified flag on its own: only a real change keeps it. The model is
        // its newest undo state either way.
        const bool regenerate = (m_nCategorie & ~kIllustrations) != 0;
        // The commit gets the edited list as the extent of the change only if the model was at its
        // newest undo state, the settings are equal and the dialog writes nothing but its element.
        // Otherwise it gets null, as changes may lie elsewhere.
        const bool extentKnown = atNewestState && !settingsChanged && m_pObjet && WritesOnlyItsElement();
        // CommitIfChanged must stand first in the test: after a true settingsChanged, || would
        // skip the commit. A category of Titre | Image has no bit outside kIllustrations and
        // records a snapshot; adding Entite makes it regenerate.
        if (doc->CommitIfChanged(regenerate ? CZizarirDoc::Commit::Regenerate : CZizarirDoc::Commit::Snapshot,
                                 extentKnown ? &edited : nullptr)
            || settingsChanged)
            doc->SetModifiedMark(true);
        else
            doc->SetModifiedMark(modifiedBefore);
    }
    QApplication::restoreOverrideCursor();
    QDialog::accept();
}

// Writes the members back to the element and expects the fields to have been read and checked, as
// accept does. Lines and colours go to each segment of the chain, the texts only to m_pObjet.
void CDlgTexteForme::ApplyCommonValues()
{
    if (m_pObjet && m_pObjet->m_nKind == DrawKind::Texte && m_pObjet->m_pProprietaire)
        m_pObjet = m_pObjet->m_pProprietaire;
    if (!AcceptsElement())
        return;
    const std::vector<CDrawObj*> chain = ChainFromLast(m_pObjet);

    if (m_bUrbanisation && m_bVuesModifiees) {
        ApplyViewMembership(*this, chain);
    }
    if (CZizarirDoc* doc = Document()) {
        for (CDrawObj* e : doc->m_objets)
            e->InvalidateCaches();
    }
    ApplyToSelection();

    const int p = PresentationOfView(m_pView);
    for (CDrawObj* segment : chain) {
        // A width of 0 leaves the pens alone. Any other goes to all four pens, although it was
        // read from one presentation's pen, so MCD, UML and MLD end with the same width.
        if (m_nEpaisseur != 0) {
            for (LOGPEN* pen : {&segment->m_logpen, &segment->m_logpenMCD, &segment->m_logpenUML, &segment->m_logpenMLD})
                pen->lopnWidth = GdiPoint{m_nEpaisseur, m_nEpaisseur};
        }
        // The fill flags are written only after a change; the line's flag and the four display
        // flags are written each time, so the chain's other segments take the values held for the
        // edited element.
        if (m_bFondModifie)
            segment->m_bCouleurDoc[std::size_t(kFillFlags[p])] = m_bFondDefaut;
        if (m_bFond2Modifie)
            segment->m_bCouleurDoc[std::size_t(kFill2Flags[p])] = m_bFond2Defaut;
        segment->m_bCouleurDoc[std::size_t(kPenFlags[p])] = m_bTraitDefaut;
        segment->m_bFondDoc = m_bAfficherFondDefaut;
        segment->m_bTraitDoc = m_bAfficherTraitDefaut;
        segment->m_bFond = m_bAfficherFond;
        segment->m_bTrait = m_bAfficherTrait;
        // A colour is stored only if it was changed and the default is not chosen. With
        // m_bFondModifie and m_bFondDefaut both true, only the flag is written and the segment's
        // own colour stays.
        if (m_bFondModifie && !m_bFondDefaut)
            segment->SetFillColour(m_pView, m_couleurFond);
        if (m_bFond2Modifie && !m_bFond2Defaut)
            segment->SetFill2Colour(m_pView, m_couleurFond2);
        if (m_bTraitModifie && !m_bTraitDefaut)
            segment->SetPenColour(m_pView, m_couleurTrait);
    }

    if (CDrawTexte* titre = m_pObjet->GetTitleText()) {
        const CTexteForme& forme = m_texteForme[TexteTitre];
        titre->fbPolice.bDefaut = forme.bPoliceDefaut;
        if (forme.bPoliceModifiee)
            titre->SetFont(forme.lfPolice, forme.couleur);
        // An emptied name keeps the old one.
        if (!forme.strTexte.isEmpty())
            WriteShownText(titre->lstLignes, forme.strTexte);
        titre->strNomLogique = m_strNomLogique;
    }
    if (CDrawTexte* corps = m_pObjet->GetBodyText()) {
        const CTexteForme& forme = m_texteForme[TexteCorps];
        corps->fbPolice.bDefaut = forme.bPoliceDefaut;
        if (forme.bPoliceModifiee)
            corps->SetFont(forme.lfPolice, forme.couleur);
        CopyParametreList(corps->lstParametres, forme.listeParametres);
    }
    if (CDrawTexte* commentaire = m_pObjet->GetCommentText())
        WriteShownText(commentaire->lstLignes, m_texteForme[TexteCommentaire].strTexte);
}

void CDlgTexteForme::OnColourPen()
{
    if (PickColour(m_couleurTrait, this)) {
        m_bTraitModifie = true;
        OnValuesChanged();
    }
}

void CDlgTexteForme::OnColourFill()
{
    if (PickColour(m_couleurFond, this)) {
        // Both fills count as changed although only the first was picked. ApplyCommonValues then
        // also writes the second fill's default flag and, unless that is set, the m_couleurFond2
        // the dialog holds.
        m_bFondModifie = m_bFond2Modifie = true;
        OnValuesChanged();
    }
}

void CDlgTexteForme::OnFont()
{
    // Only the title's font is picked here. Without bPoliceModifiee, ApplyCommonValues would leave
    // the element's font as it was.
    CTexteForme& forme = m_texteForme[TexteTitre];
    if (PickFont(forme.lfPolice, forme.couleur, this)) {
        forme.bPoliceModifiee = true;
        OnValuesChanged();
    }
}

// Both arguments are type bits: own for the element being named, other for the one that has the
// name already. Entite and Relation give "Nom de l'entité déjà existant dans une association";
// Entite twice gives "Nom de l'entité déjà existant dans une autre entité".
QString CDlgTexteForme::FormatNomDejaExistant(int own, int other)
{
    const QString autre = own == other ? QStringLiteral("autre ") : QString();
    QString place;
    // The later test wins when several bits are set.
    const std::pair<int, QString> places[] = {
        {DrawType::Entite, QStringLiteral("dans une ") + autre + QStringLiteral("entité")},
        {DrawType::Relation, QStringLiteral("dans une ") + autre + QStringLiteral("association")},
        {DrawType::Contrainte, QStringLiteral("dans une ") + autre + QStringLiteral("contrainte")},
        {DrawType::Cif, QStringLiteral("dans une ") + autre + QStringLiteral("cif")},
        {DrawType::Heritage, QStringLiteral("dans un ") + autre + QStringLiteral("héritage")},
        {DrawType::Regle, QStringLiteral("dans une ") + autre + QStringLiteral("règle")},
    };
    for (const auto& [bit, text] : places) {
        if (other & bit)
            place = text;
    }
    QString message = place;
    const std::pair<int, QString> heads[] = {
        {DrawType::Entite, QStringLiteral("Nom de l'entité déjà existant ")},
        {DrawType::Relation, QStringLiteral("Nom de l'association déjà existant ")},
        {DrawType::Contrainte, QStringLiteral("Nom de la contrainte déjà existant ")},
        {DrawType::Cif, QStringLiteral("Nom de la cif déjà existant ")},
        {DrawType::Heritage, QStringLiteral("Nom de l'héritage déjà existant ")},
        {DrawType::Regle, QStringLiteral("Nom de la règle déjà existant ")},
    };
    // Each matching bit puts its head in front, so own should carry a single bit. With none of
    // these bits the message is the place alone.
    for (const auto& [bit, text] : heads) {
        if (own & bit)
            message.prepend(text);
    }
    return message;
}

// ---- Field helpers ------------------------------------------------------------------------

void CDlgTexteForme::ExchangeText(bool save, QLineEdit* edit, QString& value)
{
    // A null field leaves the value untouched. The other helpers follow the same rule, and the
    // number ones then return true so that an absent field does not block OK.
    if (!edit)
        return;
    if (save)
        value = edit->text();
    else
        edit->setText(value);
}

void CDlgTexteForme::ExchangeText(bool save, QPlainTextEdit* edit, QString& value)
{
    if (!edit)
        return;
    if (save) {
        value = edit->toPlainText();
        // The widget separates lines with a line feed alone, the value with carriage return and
        // line feed. Loading does the reverse, so an unedited text with such line ends comes back
        // the same.
        value.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    } else {
        QString shown = value;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        edit->setPlainText(shown);
    }
}

void CDlgTexteForme::ExchangeCheck(bool save, QAbstractButton* box, bool& value)
{
    if (!box)
        return;
    if (save)
        value = box->isChecked();
    else
        box->setChecked(value);
}

// Any value but 0 shows as checked and is read back as 1, so a 2 becomes 1 even if the box was not
// touched.
void CDlgTexteForme::ExchangeCheck(bool save, QAbstractButton* box, int& value)
{
    if (!box)
        return;
    if (save)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

// Blanks around the number are accepted and both limits are included. With limits 1 and 10, " 7 "
// gives 7, while "12", "7a" and an empty field are refused and value keeps its old number. Showing
// a value does not check the range.
bool CDlgTexteForme::ExchangeNumber(bool save, QLineEdit* edit, int& value, int minimum, int maximum)
{
    if (!edit)
        return true;
    if (!save) {
        edit->setText(QString::number(value));
        return true;
    }
    bool ok = false;
    const int number = edit->text().trimmed().toInt(&ok);
    if (!ok || number < minimum || number > maximum)
        return Refuse(edit, QStringLiteral("Entrez un nombre entier compris entre %1 et %2.").arg(minimum).arg(maximum));
    value = number;
    return true;
}

bool CDlgTexteForme::ExchangeNumber(bool save, QSpinBox* spin, int& value)
{
    if (!spin)
        return true;
    if (!save) {
        spin->setValue(value);
        return true;
    }
    // An emptied or half-typed box has no acceptable input; it is refused, with the box's own
    // limits named in the message, and value is left alone.
    if (!spin->hasAcceptableInput())
        return Refuse(spin, QStringLiteral("Entrez un nombre entier compris entre %1 et %2.")
                                .arg(spin->minimum())
                                .arg(spin->maximum()));
    value = spin->value();
    return true;
}

// Returns false each time so that a caller can refuse and leave in one statement. The focus is set
// after the message, which may take it away, and the text is selected so that typing replaces it.
bool CDlgTexteForme::Refuse(QWidget* field, const QString& message)
{
    ShowMessage(message);
    if (field) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        else if (auto* spin = qobject_cast<QSpinBox*>(field))
            spin->selectAll();
    }
    return false;
}

// The document's prompt service comes first; without an element, a document or that service, a Qt
// message box over the dialog is used instead.
void CDlgTexteForme::ShowMessage(const QString& message)
{
    CZizarirDoc* doc = Document();
    if (doc && doc->Services().prompt)
        doc->Services().prompt->ShowMessage(message, UserPrompt::Icon::Warning);
    else
        QMessageBox::warning(this, QStringLiteral("Zizarir"), message);
}
