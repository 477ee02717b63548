// Exports of a model: the drawing as a picture file or on the clipboard, the textual MLD as
// XML and the SQL script for Access.
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "view/picture_export.h"
#include "common/files.h"
#include "model/draw_kinds.h"
#include "common/services/file_chooser.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "view/zizarir_view.h"
#include "view/drawing_extent.h"

namespace {

// Exports the model as a picture, as XML or as an SQL script. Both paths settle the target first,
// through AskExportFile and ConfirmReplace, and stop quietly if the user gives up. ExportPicture
// then has RenderPicture draw the sheet and sends the image to the clipboard or a file, while
// ExportText leaves the writing to the document's Regenerate. RenderPicture works on the live
// document: it rescales sizes, pens and zoom, draws, and puts them back, so nothing may return
// between those two steps.
const QString kMemoire = QStringLiteral("Mémoire insuffisante pour cette résolution");
const QString kErreurMld = QStringLiteral("Erreur dans le MLD : impossible d'exporter le MLD textuel ");

// Beyond this many pixels (1 GiB of picture) the memory is not asked for at all.
constexpr qint64 kMaxPixels = qint64(1) << 28;

// The question before replacing a file; true to go on.
bool ConfirmReplace(CZizarirDoc* doc, const QString& path)
{
    // exists() follows a symbolic link and is false when its target is gone, so the link itself is
    // tested too and a dangling one still raises the question.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    UserPrompt* prompt = doc->Services().prompt;
    // Without a prompt service the answer is no, so an existing file is never replaced unasked.
    return prompt && prompt->AskYesNoDefaultNo(path + QStringLiteral("  existe déjà.\nVoulez-vous le remplacer ?"));
}

void Tell(CZizarirDoc* doc, const QString& text, UserPrompt::Icon icon)
{
    if (UserPrompt* prompt = doc->Services().prompt)
        prompt->ShowMessage(text, icon);
}

} // namespace

// Returns the chosen path, or an empty string when there is no chooser or the user cancels. The
// picture flag decides where a missing extension comes from: the filter picked in the dialog, or
// the given suffix.
QString CZizarirView::AskExportFile(const QString& title, const QString& filter, const QString& suffix, bool picture)
{
    FileChooser* chooser = m_pDoc ? m_pDoc->Services().files : nullptr;
    if (!chooser)
        return {};
    // The model's own name in its folder; a model never saved starts in the start folder.
    const QString model = m_pDoc->GetPathName();
    QString suggested = GetStartDirectory();
    if (!model.isEmpty()) {
        // A model "ventes" in some folder with the suffix ".xml" is suggested as "ventes.xml" in
        // that same folder. Pictures pass an empty suffix, so no extension is suggested.
        QString drive, folder, name, extension;
        SplitPath(model, &drive, &folder, &name, &extension);
        suggested = drive + folder + name + suffix;
    }
    int filterIndex = 0;
    QString chosen = chooser->ChooseExportFile(title, suggested, ToChooserFilter(filter), filterIndex);
    if (chosen.trimmed().isEmpty())
        return {};
    QString folder, name, extension;
    SplitPath(chosen, nullptr, &folder, &name, &extension);
    if (extension.isEmpty() || extension == QLatin1String("."))
        chosen = folder + name + (picture ? PictureExtensionOfFilter(filterIndex) : suffix);
    return chosen;
}

void CZizarirView::ExportPicture(bool toClipboard)
{
    if (!m_pDoc)
        return;
    CZizarirDoc* doc = m_pDoc;
    QString path;
    PictureFormat format = PictureFormat::None;
    if (!toClipboard) {
        path = AskExportFile(QStringLiteral("Exporter le modèle"),
                             QStringLiteral("jpeg (*.jpg, *.jpeg)|*.jpg; *.jpeg|bmp (*.bmp)|*.bmp|png (*.png)|*.png|"
                                            "gif (*.gif)|*.gif||"),
                             QString(), true);
        if (path.isEmpty())
            return;
        format = PictureFormatOfName(path);
        // An extension that matches no picture format ends the export before the question about
        // replacing.
        if (format == PictureFormat::None || !ConfirmReplace(doc, path))
            return;
    }
    const int resolution = std::clamp(int(doc->m_settings.ResolutionExport), 96, 1200);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage image = RenderPicture(resolution);
    QApplication::restoreOverrideCursor();
    // A null image means that the size was over the limit or the memory could not be obtained.
    if (image.isNull()) {
        Tell(doc, kMemoire, UserPrompt::Icon::Warning);
        return;
    }
    if (toClipboard) {
        QApplication::clipboard()->setImage(image);
        return;
    }
    const QString error = WritePictureFile(image, path, format, resolution);
    if (!error.isEmpty())
        Tell(doc, error, UserPrompt::Icon::Error);
}

QImage CZizarirView::RenderPicture(int resolution)
{
    if (!m_pDoc)
        return {};
    CZizarirDoc* doc = m_pDoc;
    // Sizes are scaled relative to 96 dpi: 96 gives 1.0 and 300 gives 3.125.
    const double factor = std::clamp(resolution, 96, 1200) / 96.0;
    // Neither handles nor emphasis in the picture.
    Select(nullptr, false, false, true);
    const CSize zoomNum = m_zoomNum, zoomDen = m_zoomDen;
    m_zoomNum = CSize(100, 100);
    m_zoomDen = CSize(100, 100);

    // The sizes are saved before anything is scaled, and each element saves its pen widths before
    // scaling them, so the restore does not depend on dividing by the factor.
    const CZizarirDoc::ScaledSizes saved = doc->SaveScaledSizes();
    doc->m_bEchelle = 0;
    doc->m_dZoom = 1.0;
    doc->ScaleSettings(factor);
    const ObjectList elements = doc->m_objets;
    for (CDrawObj* e : elements) {
        e->SavePenWidths();
        e->ScalePenWidths(factor);
        e->ResetLayoutCache(true);
    }
    for (CDrawObj* e : elements)
        if (e->GetType() & DrawType::Texte) {
            e->GetRect(this);
            e->GetVisibleRect(this);
            e->GetScrollRect(this);
        }
    for (CDrawObj* e : elements)
        e->ResetLayoutCache(true);

    // What the window shows, in model units.
    const auto [left, top, right, bottom] = MeasureDrawing(elements, this, true);
    // Model units become pixels at m_nDpi, with a margin of 5 pixels. At 144 dpi, left = 40 gives
    // 55 and right = 400 gives 605, a width of 550. Left and top do not go below 0.
    const double m = m_nDpi / 96.0;
    const int L = std::max(int(m * left) - 5, 0), T = std::max(int(m * top) - 5, 0);
    const int R = int(m * right) + 5, B = int(m * bottom) + 5;

    // Only the cropped part is drawn: the same picture as the whole area cut afterwards.
    QImage image;
    // The product is computed in 64 bits, as two large sides would overflow an int. 16384 by 16384
    // is just allowed; 20000 by 20000 leaves the image null, and the restore below still runs.
    if (R > L && B > T && qint64(R - L) * (B - T) <= kMaxPixels)
        image = QImage(R - L, B - T, QImage::Format_RGB32);
    if (!image.isNull()) {
        Extents e;
        e.windowExt = CSize(96, 96);
        e.viewportExt = CSize(m_nDpi, m_nDpi);
        // The negative origin brings the cropped part's top left corner to pixel (0, 0).
        e.viewportOrg = CPoint(-L, -T);
        m_printExtents = e;
        m_bPrintMapping = true;
        QPainter painter(&image);
        {
            // The inner block destroys the draw context before the painter it uses is ended.
            DrawContext dc(&painter, m_nDpi, m_nDpi);
            ApplyExtents(dc, e);
            DrawSheet(dc, CRect(0, 0, image.width(), image.height()), true);
        }
        painter.end();
        m_bPrintMapping = false;
    }

    // Everything as it was, whatever happened.
    doc->RestoreScaledSizes(saved);
    // This also runs when no image was made. Layout caches are dropped because they were computed
    // with the scaled sizes.
    for (CDrawObj* e : elements) {
        e->RestorePenWidths();
        e->ResetLayoutCache(true);
        e->GetRect(this);
    }
    for (CDrawObj* e : elements)
        e->ResetLayoutCache(true);
    doc->SetModifiedFlag(true);
    m_zoomNum = zoomNum;
    m_zoomDen = zoomDen;
    m_bPaintBoundsValid = false;
    doc->UpdateAllViews(nullptr);
    return image;
}

void CZizarirView::ExportText(bool xml)
{
    if (!m_pDoc)
        return;
    // Checked before a file is asked for, so the user does not choose a name for an export that
    // cannot be made.
    if (m_pDoc->m_nErreursMLD.load() != 0) {
        Tell(m_pDoc, kErreurMld, UserPrompt::Icon::Error);
        return;
    }
    const QString path = xml ? AskExportFile(QStringLiteral("Exporter le MLD textuel"),
                                             QStringLiteral("Format Xml (*.xml)|*.xml||"), QStringLiteral(".xml"), false)
                             : AskExportFile(QStringLiteral("Exporter le script SQL pour VB-Access"),
                                             QStringLiteral("Texte (*.txt)|*.txt||"), QStringLiteral(".txt"), false);
    if (path.isEmpty() || !ConfirmReplace(m_pDoc, path))
        return;
    // The generation job writes the file and says how it went.
    m_pDoc->Regenerate(xml ? path : QString(), xml ? QString() : path);
}

void CZizarirView::ExportMldXml() { ExportText(true); }

void CZizarirView::ExportSqlVba() { ExportText(false); }
