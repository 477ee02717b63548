#include "model/draw_texte.h"

#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

#include <memory>

CDrawTexte::CDrawTexte()
{
    m_nKind = DrawKind::Texte;
}

CDrawTexte::CDrawTexte(CZizarirDoc* doc, const QString& text, CDrawObj* owner, int kind)
    : CDrawTexte(doc, QStringList{text}, owner, kind)
{
}

CDrawTexte::CDrawTexte(CZizarirDoc* doc, const QStringList& lines, CDrawObj* owner, int kind)
    : CDrawObj(doc, DrawKind::Texte)
    , lstLignes(lines)
    , nNature(kind)
{
    if (owner) {
        m_pProprietaire = owner;
        SetLinked(owner, true);
        owner->SetLinked(this, true);
    }
}

CDrawTexte::~CDrawTexte()
{
    for (CPtrListParametre* list : {&lstParametres, &lstAvantHerite, &lstApresHerite, &lstAvantMld, &lstApresMld})
        DeleteParametreList(*list);
}

void CDrawTexte::Serialize(Archive& ar)
{
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << qint32(nDecalageX) << qint32(nDecalageY);
        ar.WriteStringList(lstLignes);
        ar.WriteStringList(lstScript);
        ar << qint32(nPositionScript);
        ar.WriteString(strNomLogique);
        ar.WriteWord(nNature);
        ar << qint32(lstParametres.size());
        for (CUnParametre* p : lstParametres)
            p->Serialize(ar);
    } else {
        nDecalageX = ar.ReadInt();
        nDecalageY = ar.ReadInt();
        lstLignes = ar.ReadStringList();
        lstScript = ar.ReadStringList();
        nPositionScript = ar.ReadInt();
        strNomLogique = ar.ReadString();
        nNature = ar.ReadWord();
        DeleteParametreList(lstParametres);
        const int count = ar.ReadInt();
        if (count < 0 || count > ar.BytesLeft())
            throw ArchiveError(ArchiveError::Kind::BadFormat);
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<CUnParametre>();
            p->Serialize(ar);
            lstParametres.append(p.release());
        }
    }
}

CDrawObj* CDrawTexte::CopyTo(CDrawObj* target, CloneList& list)
{
    auto* text = dynamic_cast<CDrawTexte*>(target);
    if (!text)
        return nullptr;
    CopyBaseTo(text, list);
    text->nDecalageX = nDecalageX;
    text->nDecalageY = nDecalageY;
    text->lstLignes = lstLignes;
    text->lstScript = lstScript;
    text->nPositionScript = nPositionScript;
    text->strNomLogique = strNomLogique;
    text->nNature = nNature;
    CopyParametreList(text->lstParametres, lstParametres);
    CopyParametreList(text->lstAvantHerite, lstAvantHerite);
    CopyParametreList(text->lstApresHerite, lstApresHerite);
    CopyParametreList(text->lstAvantMld, lstAvantMld);
    CopyParametreList(text->lstApresMld, lstApresMld);
    return text;
}

bool CDrawTexte::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other)
{
    return other != nullptr;
}
