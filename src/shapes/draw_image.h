#pragma once
// A picture file (jpg, jpeg, bmp, png or gif) stretched into a box; as a sub-model
// thumbnail it stands for another model file, showing a chosen picture, else that model's
// sheet, else a placeholder page. A picture lying in the model's folder is stored by its
// bare name, so that a model and its pictures can move together.
#include <QImage>
#include <QString>

#include <memory>

#include "shapes/box_shape.h"

class CDrawImage : public CBoxShape {
public:
    // The empty picture the class factory creates before reading a record.
    CDrawImage();
    // A new picture (or thumbnail) of the creation tools at `r` (snapped to the grid) with
    // the document's last used style, member of the active window's urbanisation views.
    CDrawImage(CZizarirDoc* doc, const CRect& r, bool thumbnail = false);
    ~CDrawImage() override;

    QString strFichier;          // picture: a bare name (beside the model) or a full path
    int nEpaisseur = 1;          // outline width, 1 to 5
    int nStyle = 0;              // outline style code
    int nOmbre = 5;              // shadow size, 0 to 20
    COLORREF crOmbre = 0xC0C0C0;
    QString strModele;           // the model a thumbnail stands for
    int bVignette = 0;           // a sub-model thumbnail
    std::unique_ptr<QImage> pImage; // the picture shown, none when there is nothing to show
    // Set while a new thumbnail is sized by its creation drag: it keeps at least the size
    // of its picture.
    int bEnCreation = 0;

    // Resolves the stored path against the model's folder (storing a picture of that
    // folder by its bare name) and loads the picture; a thumbnail without a readable
    // picture shows its model's sheet, or the placeholder. With `adjustHeight` the box
    // takes the picture's proportions at its current width. A file that exists but cannot
    // be read as a picture is reported once, through the document's prompt.
    void LoadImage(CZizarirDoc* doc, bool adjustHeight);
    // The model file a thumbnail opens, resolved against the model's folder; empty when
    // the element is not a thumbnail or that file does not exist.
    QString ModelToOpen() const;

    // The common record, a reserved word, the box, the picture path, its style (from
    // version 46), the model path and the thumbnail flag (from version 47); in a snapshot
    // or clipboard stream the top and the bottom once more. The picture is loaded after.
    void Serialize(Archive& ar) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsFillShown() const override;
    bool IsOutlineShown() const override;
    // Corner handles keep the proportions of the box.
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IsVisible(ViewContext* view) override;
    bool IsShownInView(ViewContext* view) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    int GetType() const override;
    int GetShadowSize(bool shadowPass) override;
    QString GetCommentString() override;

private:
    // The stored path with "/" separators, resolved against the model's folder.
    QString ResolvedPath(const QString& stored, const QString& modelFolder) const;
    QString m_strEchecSignale; // the unreadable picture already reported
};

// The text a picture without a picture shows.
inline const QString kTexteSansImage = QStringLiteral("Veuillez sélectionner une image");

// The sheet of the model file at `path`, drawn as its first window would show it, at most
// `maxSide` pixels on its longer side; a null image when the file cannot be read as a
// model.
QImage RenderModelSheet(const QString& path, int maxSide = 800);
