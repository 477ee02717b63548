/*
 * Shows a picture file, or a thumbnail of another model, inside a box. Reading a record ends in
 * LoadImage, which resolves the stored paths against the model's folder and leaves the pixels in
 * pImage; drawing, minimum sizes and proportions then depend on whether pImage is set. A thumbnail
 * without a readable picture gets a sheet from RenderModelSheet, which loads the other model,
 * attaches a temporary view and paints its elements. That load can meet further thumbnails, so a
 * per-thread depth counter stops the nesting.
 */
#include "shapes/draw_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

#include "common/constants.h"
#include "common/files.h"
#include "common/pen_helpers.h"
#include "common/text_helpers.h"
#include "common/text_measurer.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "platform/mul_div.h"
#include "shapes/illustration.h"
#include "shapes/illustration_art.h"

namespace {

constexpr int kFirstVersionWithStyle = 46;
constexpr int kFirstVersionWithModel = 47;
constexpr int kMinPicture = 20;
constexpr int kMinThumbnail = 100;

// Paths written on Windows ("D:\m\pic.png") are read with "/" separators.
QString Slashed(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool HasWindowsDrive(const QString& path)
{
    // Qt counts "C:/x" as relative on systems without drive letters, hence this separate test. It
    // expects "/" separators, so the path goes through Slashed first.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    return drive.match(path).hasMatch();
}

QString FolderOf(const QString& path)
{
    // Callers append a file name directly to the result, so the folder has to keep its final
    // separator.
    QString folder;
    SplitPath(Slashed(path), nullptr, &folder, nullptr, nullptr);
    return folder;
}

QString FileNameOf(const QString& path)
{
    QString name, extension;
    SplitPath(Slashed(path), nullptr, nullptr, &name, &extension);
    return name + extension;
}

// Nested thumbnails draw their sheets only one level deep: a model that shows itself
// would otherwise be read without end.
thread_local int g_sheetDepth = 0;

} // namespace

CDrawImage::CDrawImage()
{
    m_nKind = DrawKind::Image;
    m_bOmbre = 1;
    m_bTrait = 1;
    m_bCouleurDoc.fill(0);
    InitIllustrationPens(*this);
}

CDrawImage::CDrawImage(CZizarirDoc* doc, const CRect& r, bool thumbnail)
    : CDrawImage()
{
    m_pDoc = doc;
    rect = r;
    bVignette = thumbnail ? 1 : 0;
    if (!doc)
        return;
    const ModelSettings& s = doc->m_settings;
    nEpaisseur = s.ImageEpaisseur;
    nStyle = s.ImageStyle;
    nOmbre = s.ImageEpaisseurOmbre;
    crOmbre = s.ImageCouleurOmbre;
    TakeShapeColours(*this, s.ImageCouleurContour, s.ImageCouleurFond);
    m_bTrait = s.ImageAfficherContour ? 1 : 0;
    m_bFond = s.ImageAfficherFond ? 1 : 0;
    doc->SnapToGrid(rect);
    TakeActiveViewMask(*this, doc);
}

CDrawImage::~CDrawImage() = default;

// ---- Loading ------------------------------------------------------------------------------

QString CDrawImage::ResolvedPath(const QString& stored, const QString& modelFolder) const
{
    // With the model in "/m/", "pic.png" gives "/m/pic.png", and "D:\a\pic.png" gives "/m/pic.png"
    // too when that drive path does not exist. The stored text itself is left as it is.
    const QString path = Slashed(stored);
    // A bare name, or a path relative to the model, lies beside the model.
    if (QDir::isRelativePath(path) && !HasWindowsDrive(path))
        return modelFolder + path;
    // A full Windows path cannot exist here: the file is looked for beside the model.
    if (HasWindowsDrive(path) && !FileExists(path))
        return modelFolder + FileNameOf(path);
    return path;
}

void CDrawImage::LoadImage(CZizarirDoc* doc, bool adjustHeight)
{
    QString folder;
    if (doc) {
        folder = FolderOf(doc->GetPathName());
        const QString storedFolder = FolderOf(strFichier);
        // A picture that lies in the model's own folder is cut down to its bare name, so the link
        // still holds after the model and the picture are moved together. The folders are compared
        // without regard to case.
        if (!strFichier.isEmpty() && !storedFolder.isEmpty()
            && ToLowerCase(storedFolder) == ToLowerCase(folder))
            strFichier = FileNameOf(strFichier);
    }
    // The old picture goes first, so a failed read leaves no outdated pixels behind.
    pImage.reset();

    const QString working = ResolvedPath(strFichier, folder);
    // Only a plain file is read: a device or a pipe named by a model would never end.
    if (!strFichier.isEmpty() && QFileInfo(working).isFile()) {
        // A missing file does not get this far: it leaves pImage null without a message. The
        // warning below concerns a file that exists but cannot be decoded.
        QImageReader reader(working);
        // Applies the orientation stored in the file, so that width and height below are those of
        // the upright picture.
        reader.setAutoTransform(true);
        QImage picture = reader.read();
        if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
            pImage = std::make_unique<QImage>(std::move(picture));
        } else if (m_strEchecSignale != working) {
            // Said once for this picture; undo snapshots and pastes read it again silently.
            m_strEchecSignale = working;
            const bool alternate = doc && doc->m_bIdAlternatif;
            if (doc && !alternate && doc->Services().prompt)
                doc->Services().prompt->ShowMessage(
                    QStringLiteral("L'image \"%1\" ne peut pas être lue : le fichier est illisible ou n'est pas "
                                   "une image. L'élément garde son chemin.")
                        .arg(working),
                    UserPrompt::Icon::Warning);
        }
    }
    if (!pImage && bVignette) {
        // A thumbnail leaves this block with a picture in every case: the sheet of its model, or
        // the placeholder when the model is unnamed, not found, unreadable or met while another
        // sheet is being made.
        QImage sheet;
        const QString model = strModele.isEmpty() ? QString() : ResolvedPath(strModele, folder);
        if (!model.isEmpty() && g_sheetDepth == 0 && QFileInfo(model).isFile())
            sheet = RenderModelSheet(model);
        pImage = std::make_unique<QImage>(sheet.isNull() ? ThumbnailPlaceholderPicture() : sheet);
    }
    // The width is kept and the height follows the picture's proportions. A box 200 wide with a
    // picture of 400 by 300 gets a height of 300 * 200 / 400 = 150.
    if (pImage && adjustHeight && pImage->width() > 0)
        rect.bottom = rect.top + MulDiv(pImage->height(), rect.right - rect.left, pImage->width());
    ResetBoxLayout(*this);
}

QString CDrawImage::ModelToOpen() const
{
    // An empty result means there is nothing to open: a plain picture, a thumbnail without a
    // model, or a model whose file is not found.
    if (!bVignette || strModele.isEmpty())
        return QString();
    const QString folder = m_pDoc ? FolderOf(m_pDoc->GetPathName()) : QString();
    const QString model = ResolvedPath(strModele, folder);
    return FileExists(model) ? model : QString();
}

// ---- Records ------------------------------------------------------------------------------

void CDrawImage::Serialize(Archive& ar)
{
    CDrawObj::Serialize(ar);
    const bool alternate = RecordsAlternateIds(ar);
    if (ar.IsStoring()) {
        // This word carries nothing, but the reader skips one at the same place, so it has to
        // stay.
        ar.WriteWord(0);
        ar << qint32(rect.left) << qint32(rect.top) << qint32(rect.right) << qint32(rect.bottom);
        ar << strFichier;
        ar << qint32(nEpaisseur) << qint32(nStyle) << qint32(nOmbre) << quint32(crOmbre);
        ar << strModele << qint32(bVignette);
        if (alternate)
            ar << qint32(rect.top) << qint32(rect.bottom);
        return;
    }
    // A stream without a version number is read with the current layout, that is, with the style
    // and model fields present.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    ar.ReadWord();
    ReadBox(ar, rect);
    strFichier = ar.ReadString();
    // Older records stop before these fields, which then keep the values the object was
    // constructed with.
    if (version >= kFirstVersionWithStyle) {
        nEpaisseur = ar.ReadInt();
        nStyle = ar.ReadInt();
        nOmbre = ar.ReadInt();
        crOmbre = COLORREF(ar.ReadInt());
    }
    if (version >= kFirstVersionWithModel) {
        strModele = ar.ReadString();
        bVignette = ar.ReadInt();
    }
    // The repeated top and bottom replace the ones read with the box. Streams without them are the
    // ones that advance the picture counter.
    if (alternate) {
        rect.top = ar.ReadCoordinate();
        rect.bottom = ar.ReadCoordinate();
    } else if (CZizarirDoc* doc = RecordDocument(ar)) {
        ++doc->m_compteurs[CZizarirDoc::CompteurImage];
    }
    // Comes last because it needs the paths and the thumbnail flag. The height is not adjusted, so
    // the recorded box is kept.
    LoadImage(RecordDocument(ar), false);
}

CDrawObj* CDrawImage::CopyTo(CDrawObj* target, CloneList& list)
{
    if (target)
        return nullptr;
    CDrawImage* copy = MakeClone<CDrawImage>(list);
    copy->strFichier = strFichier;
    copy->strModele = strModele;
    copy->nEpaisseur = nEpaisseur;
    copy->nStyle = nStyle;
    copy->nOmbre = nOmbre;
    copy->crOmbre = crOmbre;
    copy->bVignette = bVignette;
    return copy;
}

// ---- Drawing ------------------------------------------------------------------------------

void CDrawImage::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!IsVisible(view))
        return;
    // A shadow is cast by the filled box, so without a visible fill or a shadow size this pass has
    // nothing to draw.
    if (shadow && !(IsFillShown() && nOmbre > 0))
        return;
    if (!IsRectVisible(dc, GetRect(view)))
        return;
    CDrawObj::Draw(view, dc, shadow);
    DrawObject(view, dc, shadow);
}

void CDrawImage::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    const int s = GetShadowSize(shadow);
    m_nOmbre = s;
    if (shadow && s < 1)
        return;
    m_logpen.lopnWidth = {nEpaisseur, nEpaisseur};
    CRect r = Normalised(rect);
    // Rectangle leaves out the right and bottom edges, as GDI does, so the box grows by one to
    // have its border on the stored coordinates.
    ++r.right;
    ++r.bottom;
    // A shadow of size 4 is shifted by 5 in both directions.
    if (s > 0)
        r.OffsetRect(s + 1, s + 1);

    if (IsFillShown() || shadow) {
        // The null pen keeps a border from being drawn with the fill; the previous brush and pen
        // are put back afterwards.
        const GdiPen previousPen = dc.SelectPen(GdiPen::null());
        const GdiBrush previousBrush =
            dc.SelectBrush(shadow ? GdiBrush::solid(crOmbre) : GdiBrush::fromLogBrush(m_logbrush));
        dc.Rectangle(r);
        dc.SelectBrush(previousBrush);
        dc.SelectPen(previousPen);
    }
    if (shadow)
        return;

    const CRect box = Normalised(rect);
    if (pImage && box.Width() > 0 && box.Height() > 0 && dc.painter()) {
        // Only the visible part of a stretched picture is drawn.
        CRect clip = dc.GetClipBox();
        // The small margin keeps the edge of the repainted area covered when coordinates are
        // rounded.
        clip.InflateRect(3, 3);
        CRect target;
        if (target.IntersectRect(clip, box)) {
            const int w = pImage->width();
            const int h = pImage->height();
            // Maps the visible part of the box back to picture pixels. For a box from 0 to 100, a
            // picture 400 wide and a target from 50 to 100, the columns run from 200 to 399. The
            // -1 is there because a QRect built from two points includes the second one.
            const QRect source(QPoint(MulDiv(target.left - box.left, w, box.Width()),
                                      MulDiv(target.top - box.top, h, box.Height())),
                               QPoint(MulDiv(target.right - box.left, w, box.Width()) - 1,
                                      MulDiv(target.bottom - box.top, h, box.Height()) - 1));
            QPainter* painter = dc.painter();
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawImage(dc.LPtoDP(target).toQRect(), *pImage, source);
            painter->restore();
        }
    }
    // Emphasis draws the frame even when the outline is switched off. Without a picture the frame
    // is drawn too, so the empty box stays visible.
    if (pImage && !IsOutlineShown() && !m_bEmphase)
        return;

    GdiPen pen;
    // The empty box ignores the chosen width and style and gets a plain solid line of width 1.
    const bool made = pImage
        ? CreateStylePen(pen, PenStyleOfLineStyle(nStyle), nEpaisseur, m_logpen.lopnColor, kPasTiret)
        : CreateStylePen(pen, PS_SOLID, 1, m_logpen.lopnColor, kPasTiret);
    if (made) {
        const GdiPen previousPen = dc.SelectPen(pen);
        const GdiBrush previousBrush = dc.SelectBrush(GdiBrush::null());
        BeginEmphasis(view, dc, false);
        dc.Rectangle(r);
        EndEmphasis(dc);
        dc.SelectBrush(previousBrush);
        dc.SelectPen(previousPen);
    }
    if (!pImage && m_pDoc) {
        // The font, colour, background mode and alignment belong to the shared context, so each is
        // remembered here and put back after the text.
        const LOGFONTW previousFont = dc.SelectFont(m_pDoc->m_settings.PoliceTexte);
        const COLORREF previousColour = dc.SetTextColor(0);
        const int previousMode = dc.SetBkMode(TRANSPARENT);
        const std::uint32_t previousAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
        dc.TextOut((box.left + box.right) / 2, (box.top + box.bottom) / 2 - 10, kTexteSansImage);
        dc.SetTextAlign(previousAlign);
        dc.SetBkMode(previousMode);
        dc.SetTextColor(previousColour);
        dc.SelectFont(previousFont);
    }
}

bool CDrawImage::IsFillShown() const { return m_bFond != 0; }
bool CDrawImage::IsOutlineShown() const { return m_bTrait != 0; }

// ---- Geometry -----------------------------------------------------------------------------

void CDrawImage::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    CRect& r = rect;
    // The even handles move one side freely and may change the proportions; the corners in the
    // default branch keep them.
    switch (handle) {
    case 2: r.bottom = point.y; break;
    case 4: r.left = point.x; break;
    case 6: r.top = point.y; break;
    case 8: r.right = point.x; break;
    default: {
        // Any number other than 2 to 8 counts as corner 1, the bottom right one. Corner 3 is
        // bottom left, 5 top left and 7 top right.
        const int corner = (handle == 3 || handle == 5 || handle == 7) ? handle : 1;
        // The corner opposite the handle stays; the point keeps 20 units from it.
        const bool left = corner == 3 || corner == 5;
        const bool top = corner == 5 || corner == 7;
        const int fx = left ? r.right : r.left;
        const int fy = top ? r.bottom : r.top;
        const int px = left ? std::min(point.x, fx - kMinPicture) : std::max(point.x, fx + kMinPicture);
        const int py = top ? std::min(point.y, fy - kMinPicture) : std::max(point.y, fy + kMinPicture);
        const int dx = std::abs(px - fx);
        const int dy = std::abs(py - fy);
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        int width = dx;
        int height = dy;
        if (w > 0 && h > 0) {
            // The side that was pulled further decides, and the other follows. With a 200 by 100
            // box pulled to 300 by 100, 100 * 200 is less than 300 * 100, so the height becomes
            // 150. The 64-bit products avoid an overflow on large coordinates.
            if (std::int64_t(dy) * w < std::int64_t(dx) * h)
                height = MulDiv(dx, h, w);
            else
                width = MulDiv(dy, w, h);
        }
        if (left)
            r.left = fx - width;
        else
            r.right = fx + width;
        if (top)
            r.top = fy - height;
        else
            r.bottom = fy + height;
        break;
    }
    }
    ResetBoxLayout(*this);
    CDrawObj::MoveHandleTo(handle, point, view);
}

// A thumbnail stays shown when the title switch, which hides plain pictures, is off.
bool CDrawImage::IsShownInView(ViewContext* view) { return bVignette || !view || view->m_bAfficherTitre; }

bool CDrawImage::IsVisible(ViewContext* view)
{
    return IsShownInView(view) && IsInActiveView(view) && IsShownInMld(view);
}

bool CDrawImage::IsSelectable(ViewContext* view) { return IsVisible(view); }

int CDrawImage::CalcSize(ViewContext*, int, TextAlignments&, TextAnchors& anchors, CDrawObj*)
{
    // The box holds no text of its own to measure, so every anchor is simply its centre.
    anchors.fill(CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    return 0;
}

void CDrawImage::OnDisplayChanged(ViewContext* view, int handle)
{
    ResetTextLayout(view);
    CRect& r = rect;
    if (pImage) {
        const int minimum = bVignette ? kMinThumbnail : kMinPicture;
        // The side being dragged is the one that gives way. A thumbnail from 300 to 350 pulled by
        // handle 8 gets its right side at 400, while its left side stays.
        if (r.right - r.left < minimum) {
            if (handle == 4)
                r.left = r.right - minimum;
            else if (handle == 8)
                r.right = r.left + minimum;
        }
        if (r.bottom - r.top < minimum) {
            if (handle == 6)
                r.top = r.bottom - minimum;
            else if (handle == 2)
                r.bottom = r.top + minimum;
        }
        // While it is being created, a thumbnail grows to at least the size of its picture; later
        // it can be made smaller, down to the minimum.
        if (bVignette && bEnCreation) {
            r.right = std::max(r.right, r.left + pImage->width());
            r.bottom = std::max(r.bottom, r.top + pImage->height());
        }
    } else if (m_pDoc) {
        // Without a picture the box has to hold the replacement text, with 30 units to spare in
        // width and 10 in height.
        const CSize text = QtTextMeasurer().TextExtent(m_pDoc->m_settings.PoliceTexte, kTexteSansImage);
        r.right = std::max(r.right, r.left + text.cx + 30);
        r.bottom = std::max(r.bottom, r.top + text.cy + 10);
    }
    ResetBoxLayout(*this);
}

int CDrawImage::GetType() const { return DrawType::Image; }

int CDrawImage::GetShadowSize(bool shadowPass) { return shadowPass && IsFillShown() ? nOmbre : 0; }

QString CDrawImage::GetCommentString()
{
    // A thumbnail is described by the model it shows; a plain picture, or a thumbnail without a
    // model, by its picture file.
    if (bVignette && !strModele.isEmpty())
        return strModele;
    return strFichier;
}

// ---- The sheet of another model -------------------------------------------------------------

namespace {

// A window of the model read for its sheet: its first window's display switches, fonts
// measured as the diagram view measures them.
class SheetView : public ViewContext, public TextMeasuringView {
public:
    const TextMeasurer& GetTextMeasurer() const override { return m_measurer; }

private:
    QtTextMeasurer m_measurer;
};

} // namespace

QImage RenderModelSheet(const QString& path, int maxSide)
{
    QFile file(path);
    // Every failure, from an unreadable file to a model with nothing visible, returns a null
    // image, which LoadImage replaces with the placeholder.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Raised before the model is loaded, because its own thumbnails load during that step and must
    // find the counter above zero. The guard lowers it again on each way out, after the model
    // declared below it has been destroyed.
    ++g_sheetDepth;
    struct Leave {
        ~Leave() { --g_sheetDepth; }
    } leave;

    CZizarirDoc model;
    if (!model.LoadModel(bytes, path))
        return {};
    model.SetPathName(path);
    SheetView view;
    view.m_bAfficherTitre = model.m_settings.AfficherTitre;
    view.m_bAfficherRubrique = model.m_settings.AfficherRubrique;
    view.m_bAfficherType = model.m_settings.AfficherType;
    model.AttachView(&view);
    // Declared after the model and the view, so it is destroyed first and detaches the view while
    // both still exist.
    struct Detach {
        CZizarirDoc& doc;
        SheetView& view;
        ~Detach() { doc.DetachView(&view); }
    } detach{model, view};

    // Drops layouts worked out during loading, so that the rectangles asked for below are measured
    // with this view's fonts and switches.
    for (CDrawObj* e : model.m_objets)
        e->ResetLayoutCache(true);
    CRect bounds;
    bool any = false;
    for (CDrawObj* e : model.m_objets) {
        if (!e->IsVisible(&view))
            continue;
        const CRect r = e->GetRect(&view);
        if (IsSentinel(r) || r.IsRectEmpty())
            continue;
        // The first rectangle starts the union as it is; joining it to the empty initial one would
        // stretch the sheet to the coordinate origin.
        bounds = any ? CRect(std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                             std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom))
                     : r;
        any = true;
    }
    if (!any)
        return {};
    constexpr int kMargin = 10;
    bounds.InflateRect(kMargin, kMargin);
    const int longest = std::max(bounds.Width(), bounds.Height());
    // The drawing is reduced to fit but not enlarged. Bounds of 1600 by 800 with maxSide 400 give
    // 25 percent and a sheet of 400 by 200, while bounds of 300 stay at 100 percent.
    const int percent = std::clamp(MulDiv(maxSide, 100, std::max(longest, 1)), 1, 100);
    const QSize size(std::max(1, MulDiv(bounds.Width(), percent, 100)), std::max(1, MulDiv(bounds.Height(), percent, 100)));

    QImage sheet(size, QImage::Format_ARGB32);
    sheet.fill(QColor(255, 255, 255));
    {
        // The inner block ends the painter before the sheet is returned.
        QPainter painter(&sheet);
        DrawContext dc(&painter, 96, 96);
        // The origin is scaled by the same percentage, so that the corner of the bounds lands on
        // the sheet's first pixel.
        dc.SetZoomMapping(percent, 100, CPoint(MulDiv(bounds.left, percent, 100), MulDiv(bounds.top, percent, 100)));
        // The shadows of the whole model are painted before any element, so a shadow does not
        // cover a neighbour.
        for (const bool shadow : {true, false})
            for (CDrawObj* e : model.m_objets)
                e->Draw(&view, dc, shadow);
    }
    return sheet;
}
