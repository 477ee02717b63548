// The element's record in a model file: its pens, brushes and colour flags, and its links.
#include "model/draw_obj.h"

#include "common/constants.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/fixed_block.h"

namespace {

void ReadPen(Archive& ar, LOGPEN& pen)
{
    quint32 style = 0, colour = 0;
    qint32 x = 0, y = 0;
    ar >> style >> x >> y >> colour;
    pen.lopnStyle = style;
    pen.lopnWidth = {x, y};
    pen.lopnColor = colour;
}

// A brush is stored as three 32-bit values; the hatch keeps its low 32 bits.
void ReadBrush(Archive& ar, LOGBRUSH& brush)
{
    quint32 style = 0, colour = 0, hatch = 0;
    ar >> style >> colour >> hatch;
    brush.lbStyle = style;
    brush.lbColor = colour;
    brush.lbHatch = hatch;
}

int ReadFlag(Archive& ar) { return ar.ReadWord(); }

// Pens, brushes and flags as the file stores them: 16, 12 and 2 bytes.
template<std::size_t N>
void PackPen(FixedBlock<N>& out, const LOGPEN& pen)
{
    out.UInt(quint32(pen.lopnStyle)).Int(pen.lopnWidth.x).Int(pen.lopnWidth.y).UInt(quint32(pen.lopnColor));
}

template<std::size_t N>
void PackBrush(FixedBlock<N>& out, const LOGBRUSH& brush)
{
    out.UInt(quint32(brush.lbStyle)).UInt(quint32(brush.lbColor)).UInt(quint32(brush.lbHatch & 0xFFFFFFFFu));
}

template<std::size_t N>
void PackFlag(FixedBlock<N>& out, int flag) { out.Word(flag ? 1 : 0); }

} // namespace

void CDrawObj::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        // The whole record is fixed-size: one write.
        FixedBlock<170> block;
        block.Int(m_nKind);
        for (const int slot : {PenMCD, FillMCD, PenUML, FillUML, PenMLD, FillMLD})
            PackFlag(block, m_bCouleurDoc[slot]);
        PackPen(block, m_logpenMCD);
        PackBrush(block, m_logbrushMCD);
        PackPen(block, m_logpenUML);
        PackBrush(block, m_logbrushUML);
        PackPen(block, m_logpenMLD);
        PackBrush(block, m_logbrushMLD);
        block.Int(m_nId);
        block.Int(m_bFondDoc).Int(m_bTraitDoc).Int(m_bFond).Int(m_bTrait);
        block.Int(m_nMarge);
        for (const int slot : {Fill2MCD, Fill2UML, Fill2MLD})
            PackFlag(block, m_bCouleurDoc[slot]);
        PackBrush(block, m_logbrush2MCD);
        PackBrush(block, m_logbrush2UML);
        PackBrush(block, m_logbrush2MLD);
        block.Int(m_nMasqueVues);
        block.WriteTo(ar);
        return;
    }

    CZizarirDoc* doc = ar.GetDocument();
    m_pDoc = doc;
    // The document sets the version of what is read: the file's, or the current one for
    // a snapshot or a paste.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;

    m_nKind = version < 7 ? ar.ReadWord() : ar.ReadInt();
    m_bCouleurDoc[PenMCD] = ReadFlag(ar);
    m_bCouleurDoc[FillMCD] = ReadFlag(ar);
    if (version >= 23) {
        m_bCouleurDoc[PenUML] = ReadFlag(ar);
        m_bCouleurDoc[FillUML] = ReadFlag(ar);
        m_bCouleurDoc[PenMLD] = ReadFlag(ar);
        m_bCouleurDoc[FillMLD] = ReadFlag(ar);
    } else {
        m_bCouleurDoc[PenUML] = m_bCouleurDoc[PenMLD] = m_bCouleurDoc[PenMCD];
        m_bCouleurDoc[FillUML] = m_bCouleurDoc[FillMLD] = m_bCouleurDoc[FillMCD];
    }
    ReadPen(ar, m_logpenMCD);
    ReadBrush(ar, m_logbrushMCD);
    if (version >= 23) {
        ReadPen(ar, m_logpenUML);
        ReadBrush(ar, m_logbrushUML);
        ReadPen(ar, m_logpenMLD);
        ReadBrush(ar, m_logbrushMLD);
    } else {
        m_logpenUML = m_logpenMLD = m_logpenMCD;
        m_logbrushUML = m_logbrushMLD = m_logbrushMCD;
    }
    const int id = ar.ReadInt();
    if (doc && doc->m_bIdAlternatif) {
        m_nIdAlternatif = id;
        doc->AddObject(this);
    } else {
        m_nId = id;
    }
    m_bFondDoc = ar.ReadInt();
    m_bTraitDoc = ar.ReadInt();
    m_bFond = ar.ReadInt();
    m_bTrait = ar.ReadInt();
    m_nMarge = version >= 2 ? ar.ReadCoordinate() : 6;
    if (version >= 34) {
        m_bCouleurDoc[Fill2MCD] = ReadFlag(ar);
        m_bCouleurDoc[Fill2UML] = ReadFlag(ar);
        m_bCouleurDoc[Fill2MLD] = ReadFlag(ar);
        ReadBrush(ar, m_logbrush2MCD);
        ReadBrush(ar, m_logbrush2UML);
        ReadBrush(ar, m_logbrush2MLD);
    } else {
        m_bCouleurDoc[Fill2MCD] = m_bCouleurDoc[FillMCD];
        m_bCouleurDoc[Fill2UML] = m_bCouleurDoc[FillUML];
        m_bCouleurDoc[Fill2MLD] = m_bCouleurDoc[FillMLD];
        m_logbrush2MCD = m_logbrushMCD;
        m_logbrush2UML = m_logbrushUML;
        m_logbrush2MLD = m_logbrushMLD;
    }
    if (version >= 45)
        m_nMasqueVues = ar.ReadInt();
}

CZizarirDoc* CDrawObj::RecordDocument(const Archive& ar) const
{
    return ar.GetDocument() ? ar.GetDocument() : m_pDoc;
}

bool CDrawObj::RecordsAlternateIds(const Archive& ar) const
{
    const CZizarirDoc* doc = RecordDocument(ar);
    return doc && doc->m_bIdAlternatif;
}

void CDrawObj::SerializeLinks(Archive& ar)
{
    if (ar.IsStoring()) {
        auto idOf = [](const CDrawObj* e) { return qint32(e ? e->m_nId : 0); };
        const CDrawObj* previous = m_pPrecedent;
        const CDrawObj* next = m_pSuivant;
        if (m_pDoc && m_pDoc->m_bIdAlternatif) {
            // Only the elements being written count: a copied part of a chain stays a chain.
            while (previous && !m_pDoc->IsInTempList(previous))
                previous = previous->m_pPrecedent;
            while (next && !m_pDoc->IsInTempList(next))
                next = next->m_pSuivant;
        }
        ar << idOf(m_pTitre) << idOf(m_pCorps) << idOf(m_pCommentaire) << idOf(previous) << idOf(next)
           << idOf(m_pProprietaire);
        return;
    }

    const int title = ar.ReadInt();
    const int body = ar.ReadInt();
    const int comment = ar.ReadInt();
    const int previous = ar.ReadInt();
    const int next = ar.ReadInt();
    const int owner = ar.ReadInt();
    const auto textOf = [this](int number) {
        CDrawObj* e = FindByNumber(number);
        return e ? e->AsText() : nullptr;
    };
    m_pTitre = textOf(title);
    m_pCorps = textOf(body);
    m_pCommentaire = textOf(comment);
    m_pPrecedent = FindByNumber(previous);
    m_pSuivant = FindByNumber(next);
    m_pProprietaire = FindByNumber(owner);

    // The later nodes of a link or line answer their head's texts and have none of their
    // own: giving them some would change the model at every first reload and undo.
    if (m_nKind == DrawKind::Texte || !m_pDoc || m_pPrecedent)
        return;
    // A model whose texts were lost still loads, with "???" names.
    const struct { CDrawTexte** text; int kind; const char16_t* line; } missing[] = {
        {&m_pTitre, TEXT_TITLE, u"???"}, {&m_pCorps, TEXT_BODY, u""}, {&m_pCommentaire, TEXT_COMMENT, u""},
    };
    for (const auto& m : missing) {
        if (*m.text)
            continue;
        auto* text = new CDrawTexte(m_pDoc, QString::fromUtf16(m.line), this, m.kind);
        *m.text = text;
        m_pDoc->AddObject(text);
    }
}

CDrawObj* CDrawObj::FindByNumber(int number) const
{
    if (number < 1 || !m_pDoc)
        return nullptr;
    return m_pDoc->FindByNumber(number);
}
