#pragma once
// One of the three texts every model element owns: its title (name lines and logical
// name), its body (attribute records, attached SQL script) or its comment. A text is an
// element of the document's list in its own right, tied to its owner.
#include <QString>
#include <QStringList>

#include "model/draw_obj.h"
#include "model/un_parametre.h"
#include "platform/gdi_types.h"

enum TextKind { TEXT_TITLE = 0, TEXT_BODY = 1, TEXT_COMMENT = 2 };

// A text's own font and colour. With `bDefaut` set the text takes the document's font
// and colour for its owner's type and its kind instead.
struct FontBlock {
    std::int32_t bDefaut = 1;
    LOGFONTW lf;      // the face name is a fixed field, not always terminated: read it
                      // with faceNameOf
    COLORREF crTexte = 0;
};

class CDrawTexte : public CDrawObj {
public:
    // The empty text the class factory creates before reading a record.
    CDrawTexte();
    // A text of `kind` holding one line, tied to `owner` when one is given.
    CDrawTexte(CZizarirDoc* doc, const QString& text, CDrawObj* owner, int kind);
    // The same with its lines.
    CDrawTexte(CZizarirDoc* doc, const QStringList& lines, CDrawObj* owner, int kind);
    ~CDrawTexte() override;

    FontBlock fbPolice;       // a title's or a comment's font and colour
    FontBlock fbPoliceCorps;  // a body's font and colour
    // Offset from the anchor the owner gives, in logical units.
    int nDecalageX = 0;
    int nDecalageY = 0;
    // Vertical scroll offset of a body inside its owner's box; never below 0.
    int nDefilement = 0;
    QStringList lstLignes;    // name lines of a title, comment lines of a comment
    QStringList lstScript;    // SQL script attached to the element (body)
    int nPositionScript = 0;  // "Position :" of the attached script
    int nNature = TEXT_TITLE; // TextKind
    // Own records (attributes, leg items), written to the file; the text owns them.
    CPtrListParametre lstParametres;
    // Rows built at run time for the MLD presentation: inherited from a super-type, and
    // sent by the generator; owned, never written.
    CPtrListParametre lstAvantHerite;
    CPtrListParametre lstApresHerite;
    CPtrListParametre lstAvantMld;
    CPtrListParametre lstApresMld;
    QString strNomLogique;    // "Nom logique :" (title)
    // Whether the layout found something to show in each presentation.
    int bVisibleMcd = 0;
    int bVisibleUml = 0;
    int bVisibleMld = 0;
    // Sizes kept while the document is scaled for a picture export.
    int nHauteurPoliceSauvee = 0;
    int nHauteurPoliceCorpsSauvee = 0;
    int nDecalageXSauve = 0;
    int nDecalageYSauve = 0;
    int nDefilementSauve = 0;
    int bAscenseurSauve = 0;

    void Serialize(Archive& ar) override;
    // Copies into an existing text (nothing without one): offsets, scroll, the title font
    // block, lines, script, logical name, kind and deep copies of the five record lists.
    // The body font block is not copied: the target keeps its own.
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    // A text goes with any linked element that is removed.
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    // Around a picture export: the pens, both font heights, the offsets, the scroll offset
    // and the scroll-bar flag are saved, scaled, and restored.
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
};
