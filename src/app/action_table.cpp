#include "app/action_table.h"

#include <QHash>

namespace {

// Commands carried out by the shell itself; the rest come with the diagram view, the
// dialogs, printing and the About boxes.
ActionRow Row(int id, const char* text, bool available = false, const char* shortcut = "", bool checkable = false)
{
    return ActionRow{id, QString::fromUtf8(text), QString::fromUtf8(shortcut), checkable, available};
}

std::vector<ActionRow> BuildTable()
{
    using namespace cmd;
    return {
        // Fichier
        Row(ID_FILE_NEW, "&Nouveau", true, "Ctrl+N"),
        Row(ID_FILE_OPEN, "&Ouvrir...", true, "Ctrl+O"),
        Row(ID_FILE_SAVE, "&Enregistrer", true, "Ctrl+S"),
        Row(ID_FILE_SAVE_AS, "Enregistrer &sous...", true),
        Row(ID_FILE_CLOSE, "&Fermer", true),
        Row(ID_FILE_PRINT, "&Imprimer", true, "Ctrl+P"),
        Row(ID_FILE_PRINT_DIRECT, "&Imprimer rapidement", true),
        Row(ID_FILE_PRINT_PREVIEW, "Aperçu &de l'impression", true),
        Row(ID_FILE_PRINT_SETUP, "Config&uration de l'impression", true),
        Row(ID_EDIT_EXPORT_MENU, "E&xporter", true),
        Row(ID_EDIT_EXPORT_CLIPBOARD, "&Modèle graphique vers le presse-papiers", true),
        Row(ID_EDIT_EXPORT_JPG, "Modèle &graphique au format image...", true),
        Row(ID_EDIT_EXPORT_MLD, "MLD &textuel au format XML...", true),
        Row(ID_EDIT_EXPORT_SQL, "&Script LDD au format TXT...", true),
        Row(ID_EDIT_SQL_MENU, "&Paramètres LDD"),
        Row(ID_EDIT_EXPORT_SGBD, "&Configuration du SGBD personnalisé", true),
        Row(IDC_EDIT_TYPES_PREDEF, "&Types libres prédéfinis", true),
        Row(IDC_EDIT_COMPL, "Compléments script &LDD", true),
        Row(ID_EDIT_VUES, "&Urbanisation", true, "Ctrl+U"),
        Row(ID_EDIT_RETRO, "&Rétroconception", true, "Ctrl+R"),
        Row(IDC_EDIT_A_PROPOS, "&À propos", true),
        Row(ID_EDIT_ANNULER_ZIZARIR, "Annuler", true, "Ctrl+Z|Alt+Backspace"),
        Row(ID_EDIT_RETABLIR_ZIZARIR, "Rétablir", true, "Ctrl+Y"),
        Row(ID_APP_EXIT, "&Quitter", true),
        Row(ID_APP_ABOUT, "À propos de Zizarir", true),
        Row(ID_NOUVELLE_VERSION, "Nouvelle version disponible", true),
        // Looks, with neutral names
        Row(ID_VIEW_APPLOOK_VS_2008, "Par défaut", true, "", true),
        Row(ID_VIEW_APPLOOK_OFF_2007_BLUE, "Style &bleu", true, "", true),
        Row(ID_VIEW_APPLOOK_OFF_2007_BLACK, "Style &noir", true, "", true),
        Row(ID_VIEW_APPLOOK_OFF_2007_SILVER, "Style a&rgenté", true, "", true),
        Row(ID_VIEW_APPLOOK_OFF_2007_AQUA, "Style cya&n", true, "", true),
        Row(ID_VIEW_APPLOOK_WINDOWS_7, "&Classique", true, "", true),
        // Formalisme: the three buttons show a picture; "." is their text
        Row(ID_MCD, ".", true, "", true),
        Row(ID_MCD_STANDARD, "Standard", true, "", true),
        Row(ID_MCD_FLECHE, "Flèche pour DF", true, "", true),
        Row(ID_MCD_SIMPLIFIE, "Asso simplifiée", true, "", true),
        Row(ID_UML, ".", true, "", true),
        Row(ID_UML_STANDARD, "Standard", true, "", true),
        Row(ID_UML_SIMPLIFIE, "Simplifié", true, "", true),
        Row(ID_MLD, ".", true, "", true),
        Row(ID_MLD_STANDARD, "Standard", true, "", true),
        Row(ID_MLD_CROWSFOOT, "Crow’s foot", true, "", true),
        // Affichage
        Row(ID_AFFICHER_RUBRIQUE, "Rubriques", true, "", true),
        Row(ID_AFFICHER_TYPE, "Types données", true, "", true),
        Row(ID_AFFICHER_TITRE, "Illustrations", true, "", true),
        Row(ID_ZOOM, "Zoom      100%", true),
        Row(ID_AJUSTER, "Ajuster à la fenêtre", true),
        Row(ID_MCD_ZOOM, "Zoom", true),
        Row(ID_ZOOM_50, "50%", true),
        Row(ID_ZOOM_100, "100%", true),
        Row(ID_ZOOM_150, "150%", true),
        // Pointeur
        Row(ID_DRAW_SELECT, "Sélection", true, "", true),
        Row(ID_DRAW_PROF, "Prof", true, "", true),
        // MCD
        Row(ID_DRAW_ENTITE, "Entité", true, "", true),
        Row(ID_DRAW_RELATION, "Association", true, "", true),
        Row(ID_DRAW_HERITAGE, "Héritage", true, "", true),
        Row(ID_DRAW_CONTRAINTE, "Contrainte", true, "", true),
        Row(ID_DRAW_CIF, "CIF", true, "", true),
        Row(ID_DRAW_REGLE, "Règle", true, "", true),
        Row(ID_DRAW_ARC, "Lien", true, "", true),
        Row(ID_DRAW_CASSER_ARC, "Cassure", true, "", true),
        Row(ID_DRAW_VIGNETTE, "Sous-modèle", true, "", true),
        // Illustration
        Row(ID_DRAW_TITRE, "Texte", true, "", true),
        Row(ID_DRAW_TRAIT, "Ligne", true, "", true),
        Row(ID_DRAW_FLECHE, "Flèche", true, "", true),
        Row(ID_DRAW_RECTANGLE, "Rectangle", true, "", true),
        Row(ID_DRAW_ELLIPSE, "Ellipse", true, "", true),
        Row(ID_DRAW_CRAYON, "Crayon", true, "", true),
        Row(ID_DRAW_IMAGE, "Image", true, "", true),
        // Edition: picture-only buttons; the text names them for screen readers and tooltips
        Row(ID_EDIT_CUT_ZIZARIR, "Couper", true, "Ctrl+X|Shift+Del"),
        Row(ID_EDIT_COPY_ZIZARIR, "Copier", true, "Ctrl+C|Ctrl+Ins"),
        Row(ID_EDIT_PASTE_ZIZARIR, "Coller", true, "Ctrl+V|Shift+Ins"),
        Row(ID_SELECT_EFFACER_ZIZARIR, "Supprimer", true, "Del"),
        Row(ID_TRANSFORMER_ASSOCIATION, "Transformer les associations en entités", true, "Ctrl+D"),
        Row(ID_SELECT_ALL, "Tout sélectionner", true),
        Row(ID_SELECT_INVERT, "Inverser la sélection", true),
        Row(ID_PREMIER, "Passer la sélection au premier plan", true),
        Row(ID_DEVANT, "Monter la sélection", true),
        Row(ID_LIBRE_PREMIER, "Passer toutes les illustrations au premier plan", true),
        Row(ID_DERNIER, "Passer la sélection au dernier plan", true),
        Row(ID_DERRIERE, "Descendre la sélection", true),
        Row(ID_LIBRE_DERNIER, "Passer toutes les illustrations au dernier plan", true),
        Row(ID_ALIGN_GAUCHE, "Aligner la sélection à gauche", true),
        Row(ID_ALIGN_CENTRE_X, "Centrer la sélection", true),
        Row(ID_ALIGN_DROITE, "Aligner la sélection à droite", true),
        Row(ID_ALIGN_HAUT, "Aligner la sélection en haut", true),
        Row(ID_ALIGN_CENTRE_Y, "Centrer la sélection", true),
        Row(ID_ALIGN_BAS, "Aligner la sélection en bas", true),
        Row(ID_GRILLE_100, "Activer la grille", true),
        Row(ID_GRILLE_50, "Activer la grille fine", true),
        Row(ID_GRILLE_0, "Désactiver la grille", true),
        Row(ID_ACTIVER_GRILLE, "Activer grille", true, "", true),
        Row(ID_AFFICHER_GRILLE, "Afficher grille", true, "", true),
        // Fenêtres
        Row(ID_EDIT_VUE_ACTIVE, "Vue", true),
        Row(ID_WINDOW_MANAGER, "Organiser", true),
        Row(ID_WINDOW_NEW, "&Nouvelle fenêtre", true),
        Row(ID_PROPRIETE, "Propriétés", true, "", true),
        Row(ID_MLD_TEXTUEL, "MLD textuel", true, "", true),
        Row(ID_SQL, "Script LDD", true, "", true),
        Row(ID_NEW_VIEW_WINDOW, "Nouvelle vue", true),
        // Keys only: the focus goes round the model's window and the panes.
        Row(ID_NEXT_PANE, "Volet suivant", true, "F6"),
        Row(ID_PREV_PANE, "Volet précédent", true, "Shift+F6"),
    };
}

} // namespace

const std::vector<ActionRow>& ActionTable()
{
    static const std::vector<ActionRow> table = BuildTable();
    return table;
}

const ActionRow* FindActionRow(int id)
{
    static const QHash<int, const ActionRow*> index = [] {
        QHash<int, const ActionRow*> h;
        for (const ActionRow& row : ActionTable())
            h.insert(row.id, &row);
        return h;
    }();
    return index.value(id, nullptr);
}

QString PlainText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&&" keeps one "&", "&x" keeps "x"
        plain.append(text.at(i));
    }
    return plain;
}
