#include "model/draw_texte.h"

#include <QHash>
#include <QtEndian>

#include <array>

#include "common/constants.h"
#include "model/draw_kinds.h"
#include "model/model_settings.h"
#include "model/text_block_alignment.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/archive_error.h"
#include "platform/fixed_block.h"

#include <memory>

namespace {

// The first of the record's two spare integers carries a text block's horizontal
// alignment as this tag with the alignment code in its low byte; 0 (older files, a
// centred block, and every other text) means none, so centred, the default.
constexpr qint32 kOwnerAlignmentTag = 0x100;

// The alignment code a title's owner keeps in the title's record: a text block's
// horizontal alignment when left or right, tagged; 0 for a centred block, as every file
// written before the tag has it, and for any other text.
qint32 OwnerAlignmentField(const CDrawTexte& text)
{
    // The owner first: it lies near, where the nature lies far into the text.
    CDrawObj* owner = text.m_pProprietaire;
    if (!owner || owner->GetType() != DrawType::Titre || text.nNature != TEXT_TITLE)
        return 0;
    TextAlignments alignments;
    alignments.fill(-1);
    TextAnchors anchors;
    owner->CalcSize(nullptr, TEXT_TITLE, alignments, anchors);
    const int code = alignments[0];
    if (code != int(TA_LEFT) && code != int(TA_RIGHT))
        return 0;
    return kOwnerAlignmentTag | code;
}

int OwnerAlignmentOf(qint32 field)
{
    if ((field & ~0xFF) != kOwnerAlignmentTag)
        return -1;
    const int code = field & 0xFF;
    return code == int(TA_LEFT) || code == int(TA_CENTER) || code == int(TA_RIGHT) ? code : -1;
}

// The alignments read with titles' records and not yet taken by their blocks. Each thread
// reads its own streams.
QHash<const CDrawTexte*, int>& ReadAlignments()
{
    thread_local QHash<const CDrawTexte*, int> alignments;
    return alignments;
}

// Keeps the alignment a title's record holds in `field` for its block, when it holds one.
void RememberOwnerAlignment(const CDrawTexte* title, qint32 field)
{
    if (const int alignment = OwnerAlignmentOf(field); alignment >= 0)
        ReadAlignments().insert(title, alignment);
}

// The face name is read as its fixed 32 units, whatever they hold: nothing looks for a
// terminator here, and readers of the name stop at the end of the field. The record is
// taken in one read: every text holds four of them.
LOGFONTW ReadLogFont(Archive& ar)
{
    unsigned char bytes[sizeof(LOGFONTW)];
    ar.ReadRaw(bytes, qsizetype(sizeof bytes));
    LOGFONTW lf;
    lf.lfHeight = qFromLittleEndian<qint32>(bytes);
    lf.lfWidth = qFromLittleEndian<qint32>(bytes + 4);
    lf.lfEscapement = qFromLittleEndian<qint32>(bytes + 8);
    lf.lfOrientation = qFromLittleEndian<qint32>(bytes + 12);
    lf.lfWeight = qFromLittleEndian<qint32>(bytes + 16);
    lf.lfItalic = bytes[20];
    lf.lfUnderline = bytes[21];
    lf.lfStrikeOut = bytes[22];
    lf.lfCharSet = bytes[23];
    lf.lfOutPrecision = bytes[24];
    lf.lfClipPrecision = bytes[25];
    lf.lfQuality = bytes[26];
    lf.lfPitchAndFamily = bytes[27];
    for (int i = 0; i < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = char16_t(qFromLittleEndian<quint16>(bytes + 28 + 2 * i));
    return lf;
}

// A font block as the file stores it (flag, LOGFONTW, colour), then its LOGFONTW a second
// time: 192 bytes.
template<std::size_t N>
void PackFontBlock(FixedBlock<N>& out, const FontBlock& block)
{
    out.Int(block.bDefaut).LogFont(block.lf).UInt(quint32(block.crTexte)).LogFont(block.lf);
}

void ReadFontBlock(Archive& ar, FontBlock& block)
{
    block.bDefaut = ar.ReadInt();
    block.lf = ReadLogFont(ar);
    quint32 colour = 0;
    ar >> colour;
    block.crTexte = colour;
}

// Smallest stored attribute record: enough to refuse a count the bytes left cannot hold.
constexpr qsizetype kMinRecordBytes = 4;

} // namespace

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
    if (QHash<const CDrawTexte*, int>& alignments = ReadAlignments(); !alignments.isEmpty())
        alignments.remove(this);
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
        // The fixed tail of the record in one write: it is the bulk of every text's bytes.
        FixedBlock<12 + 2 * 192 + 2 + 4> tail;
        tail.Int(nDefilement).Int(OwnerAlignmentField(*this)).Int(0);
        // Each block's LOGFONTW is stored a second time after the block.
        PackFontBlock(tail, fbPolice);
        PackFontBlock(tail, fbPoliceCorps);
        tail.Word(nNature).Int(qint32(lstParametres.size()));
        tail.WriteTo(ar);
        for (CUnParametre* p : lstParametres)
            p->Serialize(ar);
        return;
    }

    // The element stream sets the version of what it reads.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    nDecalageX = ar.ReadCoordinate();
    nDecalageY = ar.ReadCoordinate();
    // A text read afresh takes the lists as they are read, without copying them.
    const auto appendRead = [&ar](QStringList& lines) {
        if (lines.isEmpty())
            lines = ar.ReadStringList();
        else
            lines += ar.ReadStringList();
    };
    appendRead(lstLignes);
    if (version > 13) {
        appendRead(lstScript);
        nPositionScript = ar.ReadInt();
    }
    if (version > 15)
        strNomLogique = ar.ReadString();
    if (QHash<const CDrawTexte*, int>& alignments = ReadAlignments(); !alignments.isEmpty())
        alignments.remove(this);
    if (version > 41) {
        nDefilement = ar.ReadInt();
        RememberOwnerAlignment(this, ar.ReadInt());
        ar.ReadInt(); // reserved
    }
    // The copy stored after each block is the one that stays.
    ReadFontBlock(ar, fbPolice);
    fbPolice.lf = ReadLogFont(ar);
    ReadFontBlock(ar, fbPoliceCorps);
    fbPoliceCorps.lf = ReadLogFont(ar);
    nNature = ar.ReadWord();

    DeleteParametreList(lstParametres);
    const qint32 count = ar.ReadInt();
    if (count > 0 && count > ar.BytesLeft() / kMinRecordBytes)
        throw ArchiveError(ArchiveError::Kind::BadFormat);
    if (count > 0)
        lstParametres.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        std::unique_ptr<CUnParametre> p = CUnParametre::ToBeRead();
        p->Serialize(ar);
        lstParametres.append(p.release());
    }
}

void CDrawTexte::AppendCheckedState(QList<int>& state) const
{
    // The checks of an association set these on the cardinalities of its legs.
    CDrawObj::AppendCheckedState(state);
    for (const CUnParametre* item : lstParametres)
        if (item)
            state << item->bEntiteCibleeCif << item->bRecupCle;
}

void CDrawTexte::NoteRecordRead()
{
    RememberOwnerAlignment(this, OwnerAlignmentField(*this));
}

int TakeReadTextBlockAlignment(const CDrawTexte* title)
{
    QHash<const CDrawTexte*, int>& alignments = ReadAlignments();
    const auto it = alignments.find(title);
    if (it == alignments.end())
        return -1;
    const int code = it.value();
    alignments.erase(it);
    return code;
}

void ForgetReadTextBlockAlignments()
{
    ReadAlignments().clear();
}

CDrawObj* CDrawTexte::CopyTo(CDrawObj* target, CloneList& list)
{
    CDrawTexte* text = target ? target->AsText() : nullptr;
    if (!text)
        return nullptr;
    CopyBaseTo(text, list);
    text->nDecalageX = nDecalageX;
    text->nDecalageY = nDecalageY;
    text->nDefilement = nDefilement;
    text->fbPolice = fbPolice;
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

void CDrawTexte::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    nHauteurPoliceSauvee = fbPolice.lf.lfHeight;
    nHauteurPoliceCorpsSauvee = fbPoliceCorps.lf.lfHeight;
    nDecalageXSauve = nDecalageX;
    nDecalageYSauve = nDecalageY;
    nDefilementSauve = nDefilement;
    bAscenseurSauve = m_bAscenseur;
}

void CDrawTexte::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    fbPolice.lf.lfHeight = nHauteurPoliceSauvee;
    fbPoliceCorps.lf.lfHeight = nHauteurPoliceCorpsSauvee;
    nDecalageX = nDecalageXSauve;
    nDecalageY = nDecalageYSauve;
    nDefilement = nDefilementSauve;
    m_bAscenseur = bAscenseurSauve;
    m_dEchelle = 0;
    ResetLayoutCache(true);
}

void CDrawTexte::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    nDecalageX = ScaleSize(nDecalageX, factor);
    nDecalageY = ScaleSize(nDecalageY, factor);
    nDefilement = ScaleSize(nDefilement, factor);
    fbPolice.lf.lfHeight = ScaleSize(fbPolice.lf.lfHeight, factor);
    fbPoliceCorps.lf.lfHeight = ScaleSize(fbPoliceCorps.lf.lfHeight, factor);
    // The scaled layout must not lose or gain a scroll bar.
    m_bAscenseur = bAscenseurSauve;
    m_dEchelle = (IsScaled() ? m_dEchelle : 1.0) * factor;
    ResetLayoutCache(true);
}
