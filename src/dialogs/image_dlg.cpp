/*
 * Adds two path fields, for thumbnails alone, to the shape dialog and carries their values between
 * the picture element, the dialog's members and the edits. LoadImageValues copies the paths from
 * the element, DoDataExchange moves them to or from the edits, and ApplyImageValues writes them
 * back and reloads the picture if one has changed. A browse field finds the document, and through
 * it the file chooser, by way of the dialog that owns it.
 */
#include "dialogs/image_dlg.h"

#include <QDialogButtonBox>
#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include "common/files.h"
#include "common/services/file_chooser.h"
#include "model/zizarir_doc.h"
#include "shapes/draw_image.h"

namespace {

// A null element or another kind of shape fails the cast and counts as no thumbnail.
bool IsThumbnail(CDrawObj* element)
{
    auto* image = dynamic_cast<CDrawImage*>(element);
    return image && image->bVignette;
}

} // namespace

CMFCEditBrowseCtrlZizarir::CMFCEditBrowseCtrlZizarir(int kind, CImageDlg* owner)
    : QLineEdit(owner)
    , m_nGenre(kind)
    , m_pDialogue(owner)
{
    QAction* browse = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("parcourir"));
    connect(browse, &QAction::triggered, this, &CMFCEditBrowseCtrlZizarir::OnBrowse);
}

void CMFCEditBrowseCtrlZizarir::OnBrowse()
{
    // A missing dialog or document gives a null chooser, so past the check below doc is known to
    // be set.
    CZizarirDoc* doc = m_pDialogue ? m_pDialogue->Document() : nullptr;
    FileChooser* chooser = doc ? doc->Services().files : nullptr;
    if (!chooser)
        return;
    // The chooser starts at the field's file (a relative path counts from the model's
    // folder), else in the program's start folder.
    QString start = text().trimmed();
    if (start.isEmpty())
        start = GetStartDirectory();
    else if (QFileInfo(start).isRelative() && !doc->GetPathName().isEmpty())
        start = QFileInfo(doc->GetPathName()).absoluteDir().filePath(start);
    // Stays empty on cancel, or for a kind other than 0 and 1, and the field then keeps its text.
    QString chosen;
    if (m_nGenre == 1)
        chosen = chooser->ChooseFileToOpen(QStringLiteral("Sélectionner une vignette"), start,
                                           QStringLiteral("Vignette (*.jpg, *.jpeg, *.bmp, *.png, *.gif) (*.jpg *.jpeg *.bmp *.png *.gif)"));
    else if (m_nGenre == 0)
        chosen = chooser->ChooseFileToOpen(QStringLiteral("Fichier Zizarir"), start, QStringLiteral("Fichiers Zizarir (*.Duz *.duz)"));
    if (!chosen.isEmpty())
        setText(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
}

CImageDlg::CImageDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CIllustrationShapeDlg(view, element, Forme::Image, parent)
{
    const bool vignette = IsThumbnail(element);
    setWindowTitle(vignette ? QStringLiteral("Vignette") : QStringLiteral("Image"));
    // For a plain picture both edit pointers stay null.
    if (!vignette)
        return;
    // The two path rows come first.
    QGridLayout* grid = Grid();
    auto* rows = new QGridLayout;
    m_editModele = new CMFCEditBrowseCtrlZizarir(0, this);
    m_editModele->setObjectName(QStringLiteral("modele"));
    m_editVignette = new CMFCEditBrowseCtrlZizarir(1, this);
    m_editVignette->setObjectName(QStringLiteral("vignette"));
    rows->addWidget(new QLabel(QStringLiteral("Modèle :"), this), 0, 0);
    rows->addWidget(m_editModele, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Vignette :"), this), 1, 0);
    rows->addWidget(m_editVignette, 1, 1);
    // The rows take the grid's place and push it down: with the grid at index 2, they go in at 2
    // and the grid moves to 3. If the grid is not found directly in the box, they go to the top.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        const int at = box->indexOf(grid);
        box->insertLayout(at < 0 ? 0 : at, rows);
    }
}

void CImageDlg::LoadImageValues()
{
    if (auto* image = dynamic_cast<CDrawImage*>(m_pObjet)) {
        m_strVignette = image->strFichier;
        m_strModele = image->strModele;
        m_bVignette = image->bVignette != 0;
    }
}

bool CImageDlg::DoDataExchange(bool save)
{
    ExchangeText(save, m_editModele, m_strModele);
    ExchangeText(save, m_editVignette, m_strVignette);
    return CIllustrationShapeDlg::DoDataExchange(save);
}

void CImageDlg::ApplyImageValues()
{
    auto* image = dynamic_cast<CDrawImage*>(m_pObjet);
    if (!image)
        return;
    // The picture is loaded again only when a path differs, so changing just the fill costs no
    // reload. Both paths are stored before LoadImage runs.
    if (image->strFichier != m_strVignette || image->strModele != m_strModele) {
        image->strFichier = m_strVignette;
        image->strModele = m_strModele;
        image->LoadImage(Document(), false);
    }
}
