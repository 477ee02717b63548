#include "dialogs/link_dialogs.h"

#include "dialogs/dlg_elements_mcd.h"
#include "dialogs/lien_autres_dlg.h"
#include "dialogs/lien_dlg.h"
#include "model/draw_kinds.h"
#include "model/zizarir_doc.h"
#include "shapes/draw_arc.h"
#include "view/element_dialogs.h"
#include "view/zizarir_view.h"

namespace {

template <typename Dialog>
void Register(int drawType)
{
    RegisterElementDialog(drawType, [](const ElementDialogRequest& request) {
        Dialog dialog(request.view, request.element, request.view);
        return dialog.Run() == QDialog::Accepted;
    });
}

} // namespace

void RegisterLinkDialogs()
{
    RegisterElementDialog(DrawType::Arc, [](const ElementDialogRequest& request) {
        auto* clicked = dynamic_cast<CDrawArc*>(request.clicked);
        if (clicked)
            clicked = static_cast<CDrawArc*>(clicked->GetHead());
        CLienDlg dialog(request.view, request.element, clicked, request.view);
        return dialog.Run() == QDialog::Accepted;
    });
    Register<CLienHeritageDlg>(DrawType::ArcHeritage);
    Register<CLienCifDlg>(DrawType::ArcCif);
    Register<CLienContrainteDlg>(DrawType::ArcContrainte);
    for (int type : {DrawType::ArcRegle, DrawType::ArcObjetLibre}) {
        RegisterElementDialog(type, [type](const ElementDialogRequest& request) {
            CLienObjetLibreDlg dialog(request.view, request.element, type, request.view);
            return dialog.Run() == QDialog::Accepted;
        });
    }
    Register<CCifDlg>(DrawType::Cif);
    Register<CContrainteDlg>(DrawType::Contrainte);
    Register<CHeritageDlg>(DrawType::Heritage);
    Register<CRegleDlg>(DrawType::Regle);
}
