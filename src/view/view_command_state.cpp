/*
 * Works out on request, storing nothing, whether a window command is enabled and whether it is
 * ticked, from the view's flags and selection and the document's grid and undo state. The id picks
 * a case in a switch; an id without one is enabled and unticked.
 */
#include "view/view_command_state.h"

#include "view/command_ids.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

const QList<int>& ViewStateCommands()
{
    using namespace cmd;
    static const QList<int> ids = {ID_AFFICHER_RUBRIQUE, ID_AFFICHER_TYPE, ID_AFFICHER_TITRE, ID_SELECT_ALL,
                                   ID_SELECT_INVERT, ID_GRILLE_100, ID_GRILLE_50, ID_GRILLE_0, ID_ACTIVER_GRILLE,
                                   ID_AFFICHER_GRILLE, ID_ALIGN_GAUCHE,
                                   ID_ALIGN_CENTRE_X, ID_ALIGN_DROITE, ID_ALIGN_HAUT, ID_ALIGN_CENTRE_Y, ID_ALIGN_BAS,
                                   ID_PREMIER, ID_DERNIER, ID_DEVANT, ID_DERRIERE, ID_LIBRE_PREMIER, ID_LIBRE_DERNIER,
                                   ID_EDIT_ANNULER_ZIZARIR, ID_EDIT_RETABLIR_ZIZARIR};
    return ids;
}

bool ViewCommandEnabled(int commandId, const ViewContext* view, const CZizarirDoc* doc)
{
    using namespace cmd;
    if (!view || !doc)
        return false;
    const bool snap = doc->m_bMagnetisme != 0, fine = doc->m_bDemiGrille != 0;
    switch (commandId) {
    // The grid choice already in force is disabled: with snap true and fine false, ID_GRILLE_100
    // is refused while ID_GRILLE_50 and ID_GRILLE_0 stay available.
    case ID_GRILLE_100: return !(snap && !fine);
    case ID_GRILLE_50: return !(snap && fine);
    case ID_GRILLE_0: return snap;
    case ID_ALIGN_GAUCHE: case ID_ALIGN_CENTRE_X: case ID_ALIGN_DROITE:
    case ID_ALIGN_HAUT: case ID_ALIGN_CENTRE_Y: case ID_ALIGN_BAS:
        // Aligning needs a second element to align with.
        return view->m_lstSelection.size() >= 2;
    case ID_PREMIER: case ID_DERNIER: case ID_DEVANT: case ID_DERRIERE:
    case ID_SELECT_INVERT:
        return !view->m_lstSelection.isEmpty();
    case ID_EDIT_ANNULER_ZIZARIR: return doc->CanUndo();
    case ID_EDIT_RETABLIR_ZIZARIR: return doc->CanRedo();
    default: return true;
    }
}

bool ViewCommandChecked(int commandId, const ViewContext* view, const CZizarirDoc* doc)
{
    using namespace cmd;
    // A null document unticks the two grid commands alone; the display ticks come from the view.
    if (!view)
        return false;
    switch (commandId) {
    case ID_ACTIVER_GRILLE: return doc && doc->m_bMagnetisme != 0;
    case ID_AFFICHER_GRILLE: return doc && doc->m_bAfficherGrille != 0;
    case ID_AFFICHER_RUBRIQUE: return view->m_bAfficherRubrique != 0;
    case ID_AFFICHER_TYPE: return view->m_bAfficherType != 0;
    case ID_AFFICHER_TITRE: return view->m_bAfficherTitre != 0;
    default: return false;
    }
}
