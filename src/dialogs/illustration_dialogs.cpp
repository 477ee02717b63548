// The property dialogs of the illustrations, by the type of the element double-clicked.
#include "dialogs/illustration_dialogs.h"

#include "dialogs/illustration_shape_dlg.h"
#include "dialogs/image_dlg.h"
#include "dialogs/titre_dlg.h"
#include "model/draw_kinds.h"
#include "model/zizarir_doc.h"
#include "dialogs/element_dialogs.h"

namespace {

// Builds a runner for one dialog class. Every request gets a fresh Dialog that dies when the
// runner returns, so no state passes from one opening to the next, and true comes back only for
// QDialog::Accepted.
template <class Dialog>
ElementDialogRunner Runner()
{
    return [](const ElementDialogRequest& request) {
        Dialog dialog(request.view, request.element, DialogParent(request));
        return dialog.Run() == QDialog::Accepted;
    };
}

} // namespace

// Ties each illustration type to its dialog class; the constructors must take view, element and
// parent for Runner to compile.
void RegisterIllustrationDialogs()
{
    RegisterElementDialog(DrawType::Titre, Runner<CTitreDlg>());
    RegisterElementDialog(DrawType::Rectangle, Runner<CRectangleDlg>());
    RegisterElementDialog(DrawType::Ellipse, Runner<CEllipseDlg>());
    RegisterElementDialog(DrawType::Trait, Runner<CTraitDlg>());
    RegisterElementDialog(DrawType::Fleche, Runner<CFlecheDlg>());
    RegisterElementDialog(DrawType::Crayon, Runner<CCrayonDlg>());
    RegisterElementDialog(DrawType::Image, Runner<CImageDlg>());
}
