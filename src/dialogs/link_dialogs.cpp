/*
 * Ties each link-related draw type to the dialog that edits it, by registering callbacks that run
 * later. Each callback builds its dialog on the stack from the request, runs it modally and
 * returns true only if the user accepted.
 */
#include "dialogs/link_dialogs.h"

#include "dialogs/dlg_elements_mcd.h"
#include "dialogs/lien_autres_dlg.h"
#include "dialogs/lien_dlg.h"
#include "model/draw_kinds.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "dialogs/element_dialogs.h"

namespace {

// Covers the dialogs whose constructor takes just view, element and parent; those needing another
// argument register their own lambda below.
template <typename Dialog>
void Register(int drawType)
{
    RegisterElementDialog(drawType, [](const ElementDialogRequest& request) {
        Dialog dialog(request.view, request.element, DialogParent(request));
        return dialog.Run() == QDialog::Accepted;
    });
}

} // namespace

void RegisterLinkDialogs()
{
    RegisterElementDialog(DrawType::Arc, [](const ElementDialogRequest& request) {
        auto* clicked = dynamic_cast<CDrawArc*>(request.clicked);
        // Whichever segment was clicked, the dialog gets the head of its chain; a request without
        // a clicked arc passes null.
        if (clicked)
            clicked = static_cast<CDrawArc*>(clicked->GetHead());
        CLienDlg dialog(request.view, request.element, clicked, DialogParent(request));
        return dialog.Run() == QDialog::Accepted;
    });
    Register<CLienHeritageDlg>(DrawType::ArcHeritage);
    Register<CLienCifDlg>(DrawType::ArcCif);
    Register<CLienContrainteDlg>(DrawType::ArcContrainte);
    for (int type : {DrawType::ArcRegle, DrawType::ArcObjetLibre}) {
        // The type is captured by value because the callback outlives the loop variable.
        RegisterElementDialog(type, [type](const ElementDialogRequest& request) {
            CLienObjetLibreDlg dialog(request.view, request.element, type, DialogParent(request));
            return dialog.Run() == QDialog::Accepted;
        });
    }
    Register<CCifDlg>(DrawType::Cif);
    Register<CContrainteDlg>(DrawType::Contrainte);
    Register<CHeritageDlg>(DrawType::Heritage);
    Register<CRegleDlg>(DrawType::Regle);
}
