/*
 * Builds one constant table of commands and the lookups on it. Each row pairs an id and its texts
 * with a handler, a callable that already holds its member function and arguments and needs only
 * its receiver. Small helpers make the handlers, one per receiver class, and others make the kinds
 * of row, so the table itself reads as a plain list. The table is built on first use and never
 * changed afterwards, which lets FindActionRow index it by address and hand out pointers into it.
 */
#include "app/action_table.h"

#include <QHash>

#include <functional>

#include "app/main_frame.h"
#include "app/zizarir_app.h"
#include "app/zizarir_doc_manager.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"

namespace {

// The handler of a row: a member function of its receiver, with the arguments it is given.
template <class Receiver, class Member, class... Args>
ActionHandler Bind(Member member, Args... args)
{
    // Naming the std::function type picks the alternative of the variant, and so the kind of
    // receiver the handler can run on; a class without an alternative does not compile. The
    // arguments are copied into the lambda, so they are the same at each run and must not refer to
    // anything short-lived. std::invoke's result is dropped, so members that return a value, such
    // as QWidget's close, fit as well.
    return ActionHandler(std::in_place_type<std::function<void(Receiver&)>>,
                         [member, args...](Receiver& receiver) { std::invoke(member, receiver, args...); });
}

// The receiver class is named here and not deduced from the member: a pointer to an inherited
// function carries the type of the base class, which is not one of the variant's receivers. The
// three helpers that follow do the same for their own class.
template <class Member, class... Args>
ActionHandler Frame(Member member, Args... args)
{
    return Bind<CMainFrame>(member, args...);
}

template <class Member, class... Args>
ActionHandler Documents(Member member, Args... args)
{
    return Bind<CZizarirDocManager>(member, args...);
}

template <class Member, class... Args>
ActionHandler App(Member member, Args... args)
{
    return Bind<CZizarirApp>(member, args...);
}

template <class Member, class... Args>
ActionHandler View(Member member, Args... args)
{
    // A member pointer carries no default arguments, so a row has to spell out each one its
    // function takes. An overloaded function cannot be named this way without a cast.
    return Bind<CZizarirView>(member, args...);
}

ActionRow Row(int id, ActionHandler handler, const char* text, const char* shortcut = "")
{
    // The values follow the field order of ActionRow: the three flags are checkable, available and
    // control. A new field in the middle of the struct would shift them. The texts are decoded as
    // UTF-8, which the accented labels need.
    return ActionRow{id, QString::fromUtf8(text), QString::fromUtf8(shortcut), false, true, false, std::move(handler)};
}

// A check box or a radio item: its mark follows the state it shows.
ActionRow Check(int id, ActionHandler handler, const char* text)
{
    ActionRow row = Row(id, std::move(handler), text);
    // Only the flag is set here; the mark itself has to be updated by whoever owns the action.
    row.checkable = true;
    return row;
}

// A control of the ribbon that acts through its own widget; the row gives its text and
// its enabled state.
ActionRow Control(int id, const char* text)
{
    // Empty braces select std::monostate, the first alternative of the variant, so there is no
    // function to run. The row stays available, unlike one made by Unbuilt.
    ActionRow row = Row(id, {}, text);
    row.control = true;
    return row;
}

// Shown disabled: the command is not built.
ActionRow Unbuilt(int id, const char* text)
{
    // No handler is bound, so the command needs no member function to exist yet. To build it,
    // replace the call with Row and a handler.
    ActionRow row = Row(id, {}, text);
    row.available = false;
    return row;
}

// Several rows may share a handler, as the three About commands do, but each needs an id of its
// own, because FindActionRow can return just one row per id.
std::vector<ActionRow> BuildTable()
{
    using namespace cmd;
    using Docs = CZizarirDocManager;
    using V = CZizarirView;
    // The id serves twice, as the row's key and as the argument of OnChooseTool, so one member
    // function handles all the drawing tools: the row for ID_DRAW_ENTITE calls
    // OnChooseTool(ID_DRAW_ENTITE).
    const auto tool = [](int id, const char* text) { return Check(id, View(&V::OnChooseTool, id), text); };
    // Where rows share a member function, their arguments tell them apart and must agree with
    // their texts. OnZOrder gets 1 for the front, 2 for the back, 3 for one step up and 4 for one
    // step down, with true when all illustrations are meant; OnAlign gets 1 to 3 for left, centre
    // and right, then 4 to 6 for top, centre and bottom. The look commands pass their own id, as
    // the tools do.
    return {
        // Fichier
        Row(ID_FILE_NEW, Documents(&Docs::OnFileNew), "&Nouveau", "Ctrl+N"),
        Row(ID_FILE_OPEN, Documents(&Docs::OnFileOpen), "&Ouvrir...", "Ctrl+O"),
        Row(ID_FILE_SAVE, Documents(&Docs::OnSaveActive), "&Enregistrer", "Ctrl+S"),
        Row(ID_FILE_SAVE_AS, Documents(&Docs::OnSaveActiveAs), "Enregistrer &sous..."),
        Row(ID_FILE_CLOSE, Documents(&Docs::OnCloseActive), "&Fermer"),
        Row(ID_FILE_PRINT, View(&V::OnFilePrint), "&Imprimer", "Ctrl+P"),
        Row(ID_FILE_PRINT_DIRECT, Documents(&Docs::OnPrintDirect), "&Imprimer rapidement"),
        Row(ID_FILE_PRINT_PREVIEW, View(&V::OnFilePrintPreview), "Aperçu &de l'impression"),
        Row(ID_FILE_PRINT_SETUP, Documents(&Docs::OnPrintSetup), "Config&uration de l'impression"),
        Row(ID_EDIT_EXPORT_MENU, View(&V::ExportPicture, true), "E&xporter"),
        Row(ID_EDIT_EXPORT_CLIPBOARD, View(&V::ExportPicture, true), "&Modèle graphique vers le presse-papiers"),
        Row(ID_EDIT_EXPORT_JPG, View(&V::ExportPicture, false), "Modèle &graphique au format image..."),
        Row(ID_EDIT_EXPORT_MLD, View(&V::ExportMldXml), "MLD &textuel au format XML..."),
        Row(ID_EDIT_EXPORT_SQL, View(&V::ExportSqlVba), "&Script LDD au format TXT..."),
        Unbuilt(ID_EDIT_SQL_MENU, "&Paramètres LDD"),
        Row(ID_EDIT_EXPORT_SGBD, Documents(&Docs::OnSgbdPerso), "&Configuration du SGBD personnalisé"),
        Row(IDC_EDIT_TYPES_PREDEF, Documents(&Docs::OnTypesLibres), "&Types libres prédéfinis"),
        Row(IDC_EDIT_COMPL, Documents(&Docs::OnComplementsScript), "Compléments script &LDD"),
        Row(ID_EDIT_VUES, Documents(&Docs::OnVuesUrbanisme), "&Urbanisation", "Ctrl+U"),
        Row(ID_EDIT_RETRO, Documents(&Docs::OnRetro), "&Rétroconception", "Ctrl+R"),
        Row(IDC_EDIT_A_PROPOS, App(&CZizarirApp::OnAppAbout), "&À propos"),
        Row(ID_EDIT_ANNULER_ZIZARIR, View(&V::OnUndo), "Annuler", "Ctrl+Z|Alt+Backspace"),
        Row(ID_EDIT_RETABLIR_ZIZARIR, View(&V::OnRedo), "Rétablir", "Ctrl+Y"),
        Row(ID_APP_EXIT, Frame(&CMainFrame::close), "&Quitter"),
        Row(ID_APP_ABOUT, App(&CZizarirApp::OnAppAbout), "À propos de Zizarir"),
        Row(ID_NOUVELLE_VERSION, App(&CZizarirApp::OnAppAbout), "Nouvelle version disponible"),
        // Looks, with neutral names
        Check(ID_VIEW_APPLOOK_VS_2008, Frame(&CMainFrame::OnApplicationLook, ID_VIEW_APPLOOK_VS_2008), "Par défaut"),
        Check(ID_VIEW_APPLOOK_OFF_2007_BLUE, Frame(&CMainFrame::OnApplicationLook, ID_VIEW_APPLOOK_OFF_2007_BLUE),
              "Style &bleu"),
        Check(ID_VIEW_APPLOOK_OFF_2007_BLACK, Frame(&CMainFrame::OnApplicationLook, ID_VIEW_APPLOOK_OFF_2007_BLACK),
              "Style &noir"),
        Check(ID_VIEW_APPLOOK_OFF_2007_SILVER, Frame(&CMainFrame::OnApplicationLook, ID_VIEW_APPLOOK_OFF_2007_SILVER),
              "Style a&rgenté"),
        Check(ID_VIEW_APPLOOK_OFF_2007_AQUA, Frame(&CMainFrame::OnApplicationLook, ID_VIEW_APPLOOK_OFF_2007_AQUA),
              "Style cya&n"),
        Check(ID_VIEW_APPLOOK_WINDOWS_7, Frame(&CMainFrame::OnApplicationLook, ID_VIEW_APPLOOK_WINDOWS_7),
              "&Classique"),
        // Formalisme: the three buttons show a picture; "." is their text
        Check(ID_MCD, View(&V::OnMcd), "."),
        Check(ID_MCD_STANDARD, View(&V::OnMcdNotation, 0), "Standard"),
        Check(ID_MCD_FLECHE, View(&V::OnMcdNotation, 1), "Flèche pour DF"),
        Check(ID_MCD_SIMPLIFIE, View(&V::OnMcdNotation, 2), "Asso simplifiée"),
        Check(ID_UML, View(&V::OnUml), "."),
        Check(ID_UML_STANDARD, View(&V::OnUmlNotation, 0), "Standard"),
        Check(ID_UML_SIMPLIFIE, View(&V::OnUmlNotation, 1), "Simplifié"),
        Check(ID_MLD, View(&V::OnMld), "."),
        Check(ID_MLD_STANDARD, View(&V::OnMldNotation, 0), "Standard"),
        Check(ID_MLD_CROWSFOOT, View(&V::OnMldNotation, 1), "Crow’s foot"),
        // Affichage
        Check(ID_AFFICHER_RUBRIQUE, View(&V::ToggleDisplay, V::DisplaySwitch::Attributes), "Rubriques"),
        Check(ID_AFFICHER_TYPE, View(&V::ToggleDisplay, V::DisplaySwitch::DataTypes), "Types données"),
        Check(ID_AFFICHER_TITRE, View(&V::ToggleDisplay, V::DisplaySwitch::Illustrations), "Illustrations"),
        Control(ID_ZOOM, "Zoom      100%"),
        Row(ID_AJUSTER, View(&V::ZoomToFit, false), "Ajuster à la fenêtre"),
        Control(ID_MCD_ZOOM, "Zoom"),
        Row(ID_ZOOM_50, View(&V::ZoomAroundCentre, 50), "50%"),
        Row(ID_ZOOM_100, View(&V::ZoomAroundCentre, 100), "100%"),
        Row(ID_ZOOM_150, View(&V::ZoomAroundCentre, 150), "150%"),
        // Pointeur
        tool(ID_DRAW_SELECT, "Sélection"),
        tool(ID_DRAW_PROF, "Prof"),
        // MCD
        tool(ID_DRAW_ENTITE, "Entité"),
        tool(ID_DRAW_RELATION, "Association"),
        tool(ID_DRAW_HERITAGE, "Héritage"),
        tool(ID_DRAW_CONTRAINTE, "Contrainte"),
        tool(ID_DRAW_CIF, "CIF"),
        tool(ID_DRAW_REGLE, "Règle"),
        tool(ID_DRAW_ARC, "Lien"),
        tool(ID_DRAW_CASSER_ARC, "Cassure"),
        tool(ID_DRAW_VIGNETTE, "Sous-modèle"),
        // Illustration
        tool(ID_DRAW_TITRE, "Texte"),
        tool(ID_DRAW_TRAIT, "Ligne"),
        tool(ID_DRAW_FLECHE, "Flèche"),
        tool(ID_DRAW_RECTANGLE, "Rectangle"),
        tool(ID_DRAW_ELLIPSE, "Ellipse"),
        tool(ID_DRAW_CRAYON, "Crayon"),
        tool(ID_DRAW_IMAGE, "Image"),
        // Edition: picture-only buttons; the text names them for screen readers and tooltips
        Row(ID_EDIT_CUT_ZIZARIR, View(&V::CutSelection), "Couper", "Ctrl+X|Shift+Del"),
        Row(ID_EDIT_COPY_ZIZARIR, View(&V::CopySelection), "Copier", "Ctrl+C|Ctrl+Ins"),
        Row(ID_EDIT_PASTE_ZIZARIR, View(&V::PasteClipboard), "Coller", "Ctrl+V|Shift+Ins"),
        Row(ID_SELECT_EFFACER_ZIZARIR, View(&V::DeleteSelection), "Supprimer", "Del"),
        Row(ID_TRANSFORMER_ASSOCIATION, View(&V::TransformAssociations), "Transformer les associations en entités",
            "Ctrl+D"),
        Row(ID_SELECT_ALL, View(&V::SelectAll), "Tout sélectionner"),
        Row(ID_SELECT_INVERT, View(&V::InvertSelection), "Inverser la sélection"),
        Row(ID_PREMIER, View(&V::OnZOrder, 1, false), "Passer la sélection au premier plan"),
        Row(ID_DEVANT, View(&V::OnZOrder, 3, false), "Monter la sélection"),
        Row(ID_LIBRE_PREMIER, View(&V::OnZOrder, 1, true), "Passer toutes les illustrations au premier plan"),
        Row(ID_DERNIER, View(&V::OnZOrder, 2, false), "Passer la sélection au dernier plan"),
        Row(ID_DERRIERE, View(&V::OnZOrder, 4, false), "Descendre la sélection"),
        Row(ID_LIBRE_DERNIER, View(&V::OnZOrder, 2, true), "Passer toutes les illustrations au dernier plan"),
        Row(ID_ALIGN_GAUCHE, View(&V::OnAlign, 1), "Aligner la sélection à gauche"),
        Row(ID_ALIGN_CENTRE_X, View(&V::OnAlign, 2), "Centrer la sélection"),
        Row(ID_ALIGN_DROITE, View(&V::OnAlign, 3), "Aligner la sélection à droite"),
        Row(ID_ALIGN_HAUT, View(&V::OnAlign, 4), "Aligner la sélection en haut"),
        Row(ID_ALIGN_CENTRE_Y, View(&V::OnAlign, 5), "Centrer la sélection"),
        Row(ID_ALIGN_BAS, View(&V::OnAlign, 6), "Aligner la sélection en bas"),
        Row(ID_GRILLE_100, View(&V::SetGrid, true, false), "Activer la grille"),
        Row(ID_GRILLE_50, View(&V::SetGrid, true, true), "Activer la grille fine"),
        Row(ID_GRILLE_0, View(&V::SetGrid, false, false), "Désactiver la grille"),
        Check(ID_ACTIVER_GRILLE, View(&V::ToggleSnap), "Activer grille"),
        Check(ID_AFFICHER_GRILLE, View(&V::ToggleGridShown), "Afficher grille"),
        // Fenêtres
        Row(ID_EDIT_VUE_ACTIVE, View(&V::OnVueActive), "Vue"),
        Row(ID_WINDOW_MANAGER, Frame(&CMainFrame::OnWindowManager), "Organiser"),
        Row(ID_WINDOW_NEW, Documents(&Docs::OnNewViewWindow, true), "&Nouvelle fenêtre"),
        Check(ID_PROPRIETE, Frame(&CMainFrame::ShowPane, ID_PROPRIETE), "Propriétés"),
        Check(ID_MLD_TEXTUEL, Frame(&CMainFrame::ShowPane, ID_MLD_TEXTUEL), "MLD textuel"),
        Check(ID_SQL, Frame(&CMainFrame::ShowPane, ID_SQL), "Script LDD"),
        Row(ID_NEW_VIEW_WINDOW, Documents(&Docs::OnNewViewWindow, false), "Nouvelle vue"),
        // Keys only: the focus goes round the model's window and the panes.
        Row(ID_NEXT_PANE, Frame(&CMainFrame::FocusNextPane, true), "Volet suivant", "F6"),
        Row(ID_PREV_PANE, Frame(&CMainFrame::FocusNextPane, false), "Volet précédent", "Shift+F6"),
    };
}

} // namespace

const std::vector<ActionRow>& ActionTable()
{
    // A local static is built by the first call, and C++ makes other threads wait for it. Being
    // const, the vector never reallocates, so references to its rows hold until the program ends.
    static const std::vector<ActionRow> table = BuildTable();
    return table;
}

const ActionRow* FindActionRow(int id)
{
    // Built once from the table, whose rows it points to without owning them. The table is
    // complete before this index is, so it is also destroyed after it.
    static const QHash<int, const ActionRow*> index = [] {
        QHash<int, const ActionRow*> h;
        for (const ActionRow& row : ActionTable())
            h.insert(row.id, &row);
        return h;
    }();
    // An unknown id gives a null pointer, which the caller has to check for.
    return index.value(id, nullptr);
}

// Copies the text and drops each "&" that marks the character after it: "E&xporter" becomes
// "Exporter" and "A && B" becomes "A & B". Other characters, including the dots of "&Ouvrir...",
// are kept.
QString PlainText(const QString& text)
{
    QString plain;
    // The result is never longer than the input, so one allocation is enough.
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bound check keeps a lone "&" at the very end as it is, and ensures that the index is
        // still valid after the skip.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&&" keeps one "&", "&x" keeps "x"
        plain.append(text.at(i));
    }
    return plain;
}
