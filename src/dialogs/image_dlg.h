#pragma once
// The property dialog of a picture: the outline, fill and shadow of the shape dialogs and,
// for a thumbnail standing for another model, the paths of that model and of its picture,
// each with a browse button.
#include <QLineEdit>

#include "dialogs/illustration_shape_dlg.h"

class CImageDlg;

// A path field whose button opens the file chooser on models (kind 0) or pictures (1).
class CMFCEditBrowseCtrlZizarir : public QLineEdit {
    Q_OBJECT
public:
    CMFCEditBrowseCtrlZizarir(int kind, CImageDlg* owner);
    void OnBrowse();

protected:
    int m_nGenre;
    CImageDlg* m_pDialogue;
};

class CImageDlg : public CIllustrationShapeDlg {
    Q_OBJECT
public:
    CImageDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);

    bool DoDataExchange(bool save) override;

protected:
    QString m_strModele;
    QString m_strVignette;
    bool m_bVignette = false;
    CMFCEditBrowseCtrlZizarir* m_editModele = nullptr;
    CMFCEditBrowseCtrlZizarir* m_editVignette = nullptr;

protected:
    void LoadImageValues() override;
    void ApplyImageValues() override;
};
