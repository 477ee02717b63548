#pragma once
// One of the three texts every model element owns: its title (name lines and logical
// name), its body (attribute records, attached SQL script) or its comment. A text is an
// element of the document's list in its own right, tied to its owner.
#include <QString>
#include <QStringList>

#include "model/draw_obj.h"
#include "model/un_parametre.h"

enum TextKind { TEXT_TITLE = 0, TEXT_BODY = 1, TEXT_COMMENT = 2 };

class CDrawTexte : public CDrawObj {
public:
    CDrawTexte();
    CDrawTexte(CZizarirDoc* doc, const QString& text, CDrawObj* owner, int kind);
    CDrawTexte(CZizarirDoc* doc, const QStringList& lines, CDrawObj* owner, int kind);
    ~CDrawTexte() override;

    int nDecalageX = 0;
    int nDecalageY = 0;
    QStringList lstLignes;
    QStringList lstScript;
    int nPositionScript = 0;
    int nNature = TEXT_TITLE;
    QString strNomLogique;
    // Own records (attributes, leg items), written to the file; the text owns them.
    CPtrListParametre lstParametres;
    // Rows built at run time for the MLD presentation: inherited from a super-type, and
    // sent by the generator; owned, never written.
    CPtrListParametre lstAvantHerite;
    CPtrListParametre lstApresHerite;
    CPtrListParametre lstAvantMld;
    CPtrListParametre lstApresMld;

    void Serialize(Archive& ar) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    // A text goes with any linked element that is removed.
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
};
