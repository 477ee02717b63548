#pragma once
// The ids of the commands of the main window, by which the ribbon, the menus, the keys and
// the diagram window's command state refer to them. The main window's action table gives
// each its text, its keys and its handler.

namespace cmd {
// Fichier
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_EDIT_EXPORT_MENU = 33137;
constexpr int ID_EDIT_EXPORT_CLIPBOARD = 33138;
constexpr int ID_EDIT_EXPORT_JPG = 33136;
constexpr int ID_EDIT_EXPORT_MLD = 33187;
constexpr int ID_EDIT_EXPORT_SQL = 33154;
constexpr int ID_EDIT_SQL_MENU = 33190;
constexpr int ID_EDIT_EXPORT_SGBD = 33191;
constexpr int IDC_EDIT_TYPES_PREDEF = 33194;
constexpr int IDC_EDIT_COMPL = 33192;
constexpr int ID_EDIT_VUES = 33200;
constexpr int ID_EDIT_RETRO = 33207;
constexpr int IDC_EDIT_A_PROPOS = 33193;
constexpr int ID_EDIT_ANNULER_ZIZARIR = 33139;
constexpr int ID_EDIT_RETABLIR_ZIZARIR = 33134;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_APP_ABOUT = 57664;
// Shown at the end of the tab row once a newer version is known; opens the About box.
constexpr int ID_NOUVELLE_VERSION = 33188;
// Looks
constexpr int ID_VIEW_APPLOOK_VS_2008 = 210;
constexpr int ID_VIEW_APPLOOK_OFF_2007_BLUE = 215;
constexpr int ID_VIEW_APPLOOK_OFF_2007_BLACK = 216;
constexpr int ID_VIEW_APPLOOK_OFF_2007_SILVER = 217;
constexpr int ID_VIEW_APPLOOK_OFF_2007_AQUA = 218;
constexpr int ID_VIEW_APPLOOK_WINDOWS_7 = 219;
// Formalisme
constexpr int ID_MCD = 33180;
constexpr int ID_MCD_STANDARD = 33110;
constexpr int ID_MCD_FLECHE = 33111;
constexpr int ID_MCD_SIMPLIFIE = 33112;
constexpr int ID_UML = 33148;
constexpr int ID_UML_STANDARD = 33113;
constexpr int ID_UML_SIMPLIFIE = 33114;
constexpr int ID_MLD = 32788;
constexpr int ID_MLD_STANDARD = 33115;
constexpr int ID_MLD_CROWSFOOT = 33116;
// Affichage
constexpr int ID_AFFICHER_RUBRIQUE = 33108;
constexpr int ID_AFFICHER_TYPE = 33126;
constexpr int ID_AFFICHER_TITRE = 33130;
constexpr int ID_ZOOM = 33182;
constexpr int ID_AJUSTER = 33181;
constexpr int ID_MCD_ZOOM = 32783;
constexpr int ID_ZOOM_50 = 33128;
constexpr int ID_ZOOM_100 = 32790;
constexpr int ID_ZOOM_150 = 33129;
// Pointeur, MCD, Illustration
constexpr int ID_DRAW_SELECT = 32773;
constexpr int ID_DRAW_PROF = 33195;
constexpr int ID_DRAW_ENTITE = 32771;
constexpr int ID_DRAW_RELATION = 32772;
constexpr int ID_DRAW_HERITAGE = 33163;
constexpr int ID_DRAW_CONTRAINTE = 33164;
constexpr int ID_DRAW_CIF = 33165;
constexpr int ID_DRAW_REGLE = 33166;
constexpr int ID_DRAW_ARC = 33173;
constexpr int ID_DRAW_CASSER_ARC = 32775;
constexpr int ID_DRAW_VIGNETTE = 33143;
constexpr int ID_DRAW_TITRE = 32776;
constexpr int ID_DRAW_TRAIT = 33167;
constexpr int ID_DRAW_FLECHE = 33171;
constexpr int ID_DRAW_RECTANGLE = 33168;
constexpr int ID_DRAW_ELLIPSE = 33170;
constexpr int ID_DRAW_CRAYON = 33196;
constexpr int ID_DRAW_IMAGE = 33172;
// Edition
constexpr int ID_EDIT_CUT_ZIZARIR = 33132;
constexpr int ID_EDIT_COPY_ZIZARIR = 33109;
constexpr int ID_EDIT_PASTE_ZIZARIR = 33133;
constexpr int ID_SELECT_EFFACER_ZIZARIR = 33250;
constexpr int ID_SELECT_ALL = 33197;
constexpr int ID_SELECT_INVERT = 33185;
// Not on the ribbon: Ctrl+D turns the selected associations into entities.
constexpr int ID_TRANSFORMER_ASSOCIATION = 33251;
constexpr int ID_PREMIER = 33120;
constexpr int ID_DEVANT = 33122;
constexpr int ID_LIBRE_PREMIER = 33199;
constexpr int ID_DERNIER = 33121;
constexpr int ID_DERRIERE = 33123;
constexpr int ID_LIBRE_DERNIER = 33198;
constexpr int ID_ALIGN_GAUCHE = 33155;
constexpr int ID_ALIGN_CENTRE_X = 33157;
constexpr int ID_ALIGN_DROITE = 33158;
constexpr int ID_ALIGN_HAUT = 33159;
constexpr int ID_ALIGN_CENTRE_Y = 33160;
constexpr int ID_ALIGN_BAS = 33161;
constexpr int ID_GRILLE_100 = 33212;
constexpr int ID_GRILLE_50 = 33213;
constexpr int ID_GRILLE_0 = 33214;
constexpr int ID_ACTIVER_GRILLE = 32785;
constexpr int ID_AFFICHER_GRILLE = 32786;
// Fenêtres
constexpr int ID_EDIT_VUE_ACTIVE = 33222;
constexpr int ID_WINDOW_MANAGER = 131;
constexpr int ID_WINDOW_NEW = 57648;
constexpr int ID_PROPRIETE = 32787;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_MLD_TEXTUEL = 33149;
constexpr int ID_SQL = 33147;
// Not on the ribbon: a further window on the active document, without tiling.
constexpr int ID_NEW_VIEW_WINDOW = 33221;
// The drop-down of "Vue": "Globale", then one command per urbanisation view.
constexpr int ID_VUE_GLOBALE = 33223;
constexpr int ID_VUE_PREMIERE = 33224;
constexpr int ID_VUE_DERNIERE = 33243;
} // namespace cmd
