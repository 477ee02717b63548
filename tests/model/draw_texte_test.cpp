/*
 * Pins down the stored form of a text element and its behaviour in memory. The fixture builds a
 * fully filled text, writes it to bytes and reads bytes back at a chosen file version, while free
 * helpers lay out fonts and old records by hand so that expected bytes do not come from the class
 * under test. On that base the tests cover round trips, older layouts, damaged input, copying,
 * scaling for an export and the tie between a text and its owner.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/constants.h"
#include "platform/archive.h"
#include "platform/archive_error.h"
#include "platform/gdi_qt.h"
#include "support/fake_services.h"
#include "support/test_elements.h"

namespace {

// Sets weight, italic, quality and family to values other than zero, so that a field lost or moved
// in a record shows up when two fonts are compared.
LOGFONTW Font(int height, const char16_t* face)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfQuality = 5;
    lf.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
    setFaceName(lf, QStringView(face));
    return lf;
}

// Lays a font out field by field in 92 bytes: five 32-bit integers (20), eight single bytes (8)
// and 32 face name units of two bytes (64). The offsets in the tail tests rest on this size.
// Comparing two fonts through these bytes also covers whatever follows the terminator in the face
// name.
QByteArray LogFontBytes(const LOGFONTW& lf)
{
    Archive ar;
    ar << qint32(lf.lfHeight) << qint32(lf.lfWidth) << qint32(lf.lfEscapement) << qint32(lf.lfOrientation)
       << qint32(lf.lfWeight) << quint8(lf.lfItalic) << quint8(lf.lfUnderline) << quint8(lf.lfStrikeOut)
       << quint8(lf.lfCharSet) << quint8(lf.lfOutPrecision) << quint8(lf.lfClipPrecision) << quint8(lf.lfQuality)
       << quint8(lf.lfPitchAndFamily);
    for (const char16_t unit : lf.lfFaceName)
        ar << quint16(unit);
    return ar.TakeData();
}

// The record is allocated here and belongs to the list it is put in. The tests empty such a list
// with DeleteParametreList, since clearing a list of plain pointers would leave the records
// allocated.
CUnParametre* Record(const char* name)
{
    auto* p = new CUnParametre;
    p->strNom = QString::fromUtf8(name);
    return p;
}

QStringList Names(const CPtrListParametre& list)
{
    QStringList names;
    for (const CUnParametre* p : list)
        names.append(p->strNom);
    return names;
}

// The common record of an element as a file of an old version lays it out (versions
// 7 to 44).
QByteArray OldCommonRecord(int version, int id)
{
    // The size follows from the version. Before 23 it is 4 + 2*2 + 28 + 24 = 60 bytes, from 23 it
    // is 4 + 6*2 + 3*28 + 24 = 124, and from 34 three more words and three fills of 12 bytes bring
    // it to 166.
    Archive ar;
    ar << qint32(DrawKind::Texte);
    const int flags = version >= 23 ? 6 : 2;
    for (int i = 0; i < flags; ++i)
        ar.WriteWord(1);
    // Each block here is a pen of 16 bytes followed by a fill of 12. From version 23 there is one
    // per presentation, before that a single one.
    const int presentations = version >= 23 ? 3 : 1;
    for (int i = 0; i < presentations; ++i)
        ar << quint32(PS_SOLID) << qint32(1) << qint32(1) << quint32(0) << quint32(BS_SOLID) << quint32(0xC0C0C0)
           << quint32(0);
    ar << qint32(id) << qint32(1) << qint32(1) << qint32(1) << qint32(1) << qint32(6);
    // The second fills came later than the first ones, so they stand after the identifier and the
    // integers that follow it, not beside the fill of the same presentation.
    if (version >= 34) {
        for (int i = 0; i < 3; ++i)
            ar.WriteWord(1);
        for (int i = 0; i < 3; ++i)
            ar << quint32(BS_SOLID) << quint32(0xC0C0C0) << quint32(0);
    }
    return ar.TakeData();
}

} // namespace

class DrawTexteRecord : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestElements(); }

    // The text read from `bytes` as a file of `version` holds it.
    std::unique_ptr<CDrawTexte> Read(const QByteArray& bytes, int version)
    {
        // The text starts from its default state, so an item that the given version does not hold
        // must show its default after the read. The version has to be set before Serialize,
        // because it decides which items are expected.
        auto text = std::make_unique<CDrawTexte>();
        Archive ar(bytes);
        ar.SetDocument(&doc);
        ar.SetFileVersion(version);
        text->Serialize(ar);
        // Catches a reader that takes too little: leftover bytes would shift whatever follows the
        // text in a real file. A reader that takes too much ends in an ArchiveError instead.
        EXPECT_TRUE(ar.AtEnd()) << ar.BytesLeft() << " bytes left";
        return text;
    }

    static QByteArray Write(CDrawTexte& text)
    {
        // No version is set on this archive, so the text is written in the current layout, the one
        // the tests read back with MODEL_FILE_VERSION.
        Archive ar;
        text.Serialize(ar);
        return ar.TakeData();
    }

    // A comment text with every stored item set.
    std::unique_ptr<CDrawTexte> Full()
    {
        // The values are picked to expose slips: a negative offset, a letter outside ASCII, an
        // empty last script line, two different fonts and two different colours. A reader that
        // swaps the fonts or drops the empty line would not pass the round trip.
        auto text = std::make_unique<CDrawTexte>(&doc, QStringList{QStringLiteral("Ligne 1"), QStringLiteral("Ligne é")},
                                                 nullptr, TEXT_COMMENT);
        text->m_nId = 12;
        text->nDecalageX = -7;
        text->nDecalageY = 15;
        text->nDefilement = 24;
        text->lstScript = {QStringLiteral("CREATE VIEW v;"), QString()};
        text->nPositionScript = 4;
        text->strNomLogique = QStringLiteral("NOM_LOGIQUE");
        // The leading 0 clears bDefaut, which a new text has at 1, so the round trip also shows
        // that the flag itself is stored.
        text->fbPolice = {0, Font(-13, u"Tahoma"), 0x00112233};
        text->fbPoliceCorps = {0, Font(-16, u"Segoe UI"), 0x00445566};
        text->lstParametres = {Record("code"), Record("libellé")};
        // These two lists are filled although a file does not hold them: the round trip expects
        // them empty, the copy test expects them carried over.
        text->lstAvantMld = {Record("derived")};
        text->lstApresHerite = {Record("inherited")};
        return text;
    }

    TestDocument t;
    CZizarirDoc& doc = t.doc;
};

TEST_F(DrawTexteRecord, RoundTripAtTheCurrentVersion)
{
    auto original = Full();
    const QByteArray bytes = Write(*original);
    auto copy = Read(bytes, MODEL_FILE_VERSION);

    EXPECT_EQ(copy->m_nKind, DrawKind::Texte);
    EXPECT_EQ(copy->GetType(), DrawType::Texte);
    EXPECT_EQ(copy->m_nId, 12);
    EXPECT_EQ(copy->nDecalageX, -7);
    EXPECT_EQ(copy->nDecalageY, 15);
    EXPECT_EQ(copy->nDefilement, 24);
    EXPECT_EQ(copy->lstLignes, original->lstLignes);
    EXPECT_EQ(copy->lstScript, original->lstScript);
    EXPECT_EQ(copy->nPositionScript, 4);
    EXPECT_EQ(copy->strNomLogique, QStringLiteral("NOM_LOGIQUE"));
    EXPECT_EQ(copy->nNature, TEXT_COMMENT);
    // Pairs each font block read with the one written, so that title and body font go through the
    // same three checks.
    for (const auto& [read, written] : {std::pair{&copy->fbPolice, &original->fbPolice},
                                        std::pair{&copy->fbPoliceCorps, &original->fbPoliceCorps}}) {
        EXPECT_EQ(read->bDefaut, 0);
        EXPECT_EQ(read->crTexte, written->crTexte);
        EXPECT_EQ(LogFontBytes(read->lf), LogFontBytes(written->lf));
    }
    EXPECT_EQ(faceNameOf(copy->fbPoliceCorps.lf), QStringLiteral("Segoe UI"));
    EXPECT_EQ(Names(copy->lstParametres), (QStringList{QStringLiteral("code"), QStringLiteral("libellé")}));
    // The run-time rows are never stored.
    EXPECT_TRUE(copy->lstAvantMld.isEmpty());
    EXPECT_TRUE(copy->lstApresHerite.isEmpty());
    EXPECT_TRUE(copy->lstAvantHerite.isEmpty());
    EXPECT_TRUE(copy->lstApresMld.isEmpty());
}

// Each font takes 192 bytes: flag 4, font 92, colour 4 and the repeated font 92. The kind (a
// 2-byte word) and the record count (4 bytes) make the last 6. The records are deleted first,
// because they would follow the count and the tail could then no longer be found from the end.
TEST_F(DrawTexteRecord, TailHoldsEachLogFontTwiceThenTheKindAsAWord)
{
    auto text = Full();
    DeleteParametreList(text->lstParametres);
    const QByteArray bytes = Write(*text);

    // ... fbPolice (flag, LOGFONTW, colour), LOGFONTW, fbPoliceCorps, LOGFONTW, kind, count.
    const qsizetype fonts = bytes.size() - 6 - 2 * 192;
    const QByteArray police = LogFontBytes(text->fbPolice.lf);
    const QByteArray corps = LogFontBytes(text->fbPoliceCorps.lf);
    // Offsets inside a block: the flag at 0, the font at 4, the colour at 96 and the second copy
    // at 100. Integers are stored low byte first, so the colour 0x00112233 appears as 33 22 11 00.
    EXPECT_EQ(bytes.mid(fonts, 4), QByteArray::fromHex("00000000"));
    EXPECT_EQ(bytes.mid(fonts + 4, 92), police);
    EXPECT_EQ(bytes.mid(fonts + 96, 4), QByteArray::fromHex("33221100"));
    EXPECT_EQ(bytes.mid(fonts + 100, 92), police);
    EXPECT_EQ(bytes.mid(fonts + 192 + 4, 92), corps);
    EXPECT_EQ(bytes.mid(fonts + 192 + 96, 4), QByteArray::fromHex("66554400"));
    EXPECT_EQ(bytes.mid(fonts + 192 + 100, 92), corps);
    // The kind TEXT_COMMENT as the word 2, then a count of zero.
    EXPECT_EQ(bytes.right(6), QByteArray::fromHex("020000000000"));
    // Just before the fonts: the scroll offset and the two reserved integers.
    EXPECT_EQ(bytes.mid(fonts - 12, 12), QByteArray::fromHex("180000000000000000000000"));
}

// The file holds the font twice and the reader must end up with the second copy. The two are made
// to differ here, which the writer itself does not do, so the test can tell which one was kept.
TEST_F(DrawTexteRecord, TheSecondLogFontCopyWinsAndItsFaceNameIsBounded)
{
    auto text = Full();
    DeleteParametreList(text->lstParametres);
    QByteArray bytes = Write(*text);
    const qsizetype start = bytes.size() - 6 - 2 * 192;

    // The second copy of the title font: another height and a face name of 32 units
    // without a terminator.
    LOGFONTW second = Font(-40, u"");
    // Fills the whole array, leaving no room for a zero unit. The name has to end with the array
    // at 32 characters instead of running on into the memory behind it.
    std::fill(std::begin(second.lfFaceName), std::end(second.lfFaceName), u'W');
    bytes.replace(start + 100, 92, LogFontBytes(second));
    auto copy = Read(bytes, MODEL_FILE_VERSION);
    EXPECT_EQ(copy->fbPolice.lf.lfHeight, -40);
    EXPECT_EQ(faceNameOf(copy->fbPolice.lf), QString(32, QLatin1Char('W')));
    EXPECT_EQ(copy->fbPolice.crTexte, 0x00112233u); // the block's own colour stays
    // The body block starts 192 bytes further on, and the replacement is as long as what it
    // replaces, so this font must come through unchanged.
    EXPECT_EQ(copy->fbPoliceCorps.lf.lfHeight, -16);
}

TEST_F(DrawTexteRecord, OlderVersionsReadTheirItemsAndKeepTheDefaults)
{
    const LOGFONTW title = Font(-11, u"Arial");
    const LOGFONTW body = Font(-12, u"Terminal");
    // The rows stand on both sides of each change of layout: the script and its position arrive
    // with version 14, the logical name with 16 and the scroll offset with 42. A threshold moved
    // by one version would fail on one of these rows.
    const struct { int version; bool script, logical, scroll; } cases[] = {
        {13, false, false, false}, {14, true, false, false}, {15, true, false, false},
        {16, true, true, false},   {41, true, true, false},  {42, true, true, true},
    };
    for (const auto& c : cases) {
        Archive ar;
        const QByteArray common = c.version >= 45 ? QByteArray() : OldCommonRecord(c.version, 7);
        ar.WriteRaw(common.constData(), common.size());
        // From here on the items are written in the order of the record, which no tag marks: a
        // single item too many or too few would shift the ones behind it.
        ar << qint32(3) << qint32(-4);
        ar.WriteStringList({QStringLiteral("Client")});
        if (c.script) {
            ar.WriteStringList({QStringLiteral("DROP TABLE x;")});
            ar << qint32(2);
        }
        if (c.logical)
            ar.WriteString(QStringLiteral("CLI"));
        // The two integers after the scroll offset are reserved. They are not zero here, so the
        // row shows that the reader steps over them whatever they hold.
        if (c.scroll)
            ar << qint32(30) << qint32(77) << qint32(88);
        // Title first, then body, each with its flag, font, colour and second font copy. The
        // layout of this part is the same for the six versions.
        for (const LOGFONTW& lf : {title, body}) {
            ar << qint32(0);
            const QByteArray font = LogFontBytes(lf);
            ar.WriteRaw(font.constData(), font.size());
            ar << quint32(0x00ABCDEF);
            ar.WriteRaw(font.constData(), font.size());
        }
        ar.WriteWord(TEXT_BODY);
        ar << qint32(0);

        auto text = Read(ar.TakeData(), c.version);
        const std::string v = std::to_string(c.version);
        EXPECT_EQ(text->m_nId, 7) << v;
        EXPECT_EQ(text->nDecalageX, 3) << v;
        EXPECT_EQ(text->nDecalageY, -4) << v;
        EXPECT_EQ(text->lstLignes, QStringList{QStringLiteral("Client")}) << v;
        // An item that the version lacks must keep the value of a new text: no script lines,
        // position 0, no logical name and scroll offset 0.
        EXPECT_EQ(text->lstScript, c.script ? QStringList{QStringLiteral("DROP TABLE x;")} : QStringList()) << v;
        EXPECT_EQ(text->nPositionScript, c.script ? 2 : 0) << v;
        EXPECT_EQ(text->strNomLogique, c.logical ? QStringLiteral("CLI") : QString()) << v;
        EXPECT_EQ(text->nDefilement, c.scroll ? 30 : 0) << v;
        EXPECT_EQ(faceNameOf(text->fbPolice.lf), QStringLiteral("Arial")) << v;
        EXPECT_EQ(faceNameOf(text->fbPoliceCorps.lf), QStringLiteral("Terminal")) << v;
        EXPECT_EQ(text->fbPoliceCorps.crTexte, 0x00ABCDEFu) << v;
        EXPECT_EQ(text->nNature, TEXT_BODY) << v;
    }
}

TEST_F(DrawTexteRecord, RecordCounts)
{
    auto text = Full();
    const QByteArray bytes = Write(*text);
    // The count follows the kind; with two records the tail is not at the end.
    DeleteParametreList(text->lstParametres);
    // Written without records, the text ends with the count, so its offset is the size minus 4.
    // What precedes the count does not depend on the records, so the same offset holds for
    // `bytes`, which has two of them.
    const qsizetype countAt = Write(*text).size() - 4;

    // A negative count reads no record.
    QByteArray negative = bytes.left(countAt) + QByteArray::fromHex("ffffffff");
    // The two records were cut off together with the old count, so the end-of-data check in Read
    // also confirms that -1 consumes nothing more.
    EXPECT_TRUE(Read(negative, MODEL_FILE_VERSION)->lstParametres.isEmpty());

    // A count the bytes left cannot hold is refused before anything is read.
    QByteArray huge = bytes;
    // The bytes are 0x7fffffff with the low byte first: 2147483647 records, while only two follow.
    huge.replace(countAt, 4, QByteArray::fromHex("ffffff7f"));
    auto victim = std::make_unique<CDrawTexte>();
    Archive ar(huge);
    ar.SetDocument(&doc);
    ar.SetFileVersion(MODEL_FILE_VERSION);
    // Written as try and catch because the kind of the error matters, not just that something was
    // thrown.
    try {
        victim->Serialize(ar);
        ADD_FAILURE() << "an impossible count was accepted";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.GetKind(), ArchiveError::Kind::BadFormat);
    }
}

TEST_F(DrawTexteRecord, EveryCutShortRecordFailsCleanly)
{
    auto text = Full();
    const QByteArray bytes = Write(*text);
    // Tries each length from 0 up to one byte short of the full record, so the cut falls inside
    // each item in turn, strings and counts included.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        // A fresh text for each length, since a read that stops halfway may leave some items
        // already filled. Its destructor then also runs on such a half-read text.
        auto victim = std::make_unique<CDrawTexte>();
        Archive ar(bytes.left(size));
        ar.SetDocument(&doc);
        ar.SetFileVersion(MODEL_FILE_VERSION);
        try {
            victim->Serialize(ar);
            ADD_FAILURE() << "a record of " << size << " bytes was read";
        } catch (const ArchiveError& e) {
            // Cut inside the records, the count itself looks impossible.
            EXPECT_NE(e.GetKind(), ArchiveError::Kind::WriteFailed) << size;
        }
    }
}

TEST_F(DrawTexteRecord, CopyIsDeepAndKeepsTheTargetsBodyFont)
{
    auto source = Full();
    source->nNature = TEXT_BODY;
    // The target starts with its own lines, script and record, so the checks below show that a
    // copy replaces them and does not append to them.
    CDrawTexte target(&doc, QStringList{QStringLiteral("old")}, nullptr, TEXT_TITLE);
    target.lstScript = {QStringLiteral("old script")};
    target.lstParametres = {Record("old")};

    CloneList list;
    // Copying into a given target hands that target back and adds nothing to the clone list, which
    // is for objects newly made.
    EXPECT_EQ(source->CopyTo(&target, list), &target);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(target.lstLignes, source->lstLignes);
    EXPECT_EQ(target.lstScript, source->lstScript);
    EXPECT_EQ(target.nDecalageX, -7);
    EXPECT_EQ(target.nDecalageY, 15);
    EXPECT_EQ(target.nDefilement, 24);
    EXPECT_EQ(target.nPositionScript, 4);
    EXPECT_EQ(target.strNomLogique, QStringLiteral("NOM_LOGIQUE"));
    EXPECT_EQ(target.nNature, TEXT_BODY);
    EXPECT_EQ(target.fbPolice.bDefaut, 0);
    EXPECT_EQ(LogFontBytes(target.fbPolice.lf), LogFontBytes(source->fbPolice.lf));
    EXPECT_EQ(target.fbPolice.crTexte, 0x00112233u);
    // The body font is the one item left alone: the source has its own font there, yet the target
    // keeps the default flag and the zeroed font it was built with.
    EXPECT_EQ(target.fbPoliceCorps.bDefaut, 1);
    EXPECT_EQ(LogFontBytes(target.fbPoliceCorps.lf), LogFontBytes(LOGFONTW{}));
    EXPECT_EQ(Names(target.lstParametres), (QStringList{QStringLiteral("code"), QStringLiteral("libellé")}));
    // Unlike a file record, a copy in memory does carry the run-time rows.
    EXPECT_EQ(Names(target.lstAvantMld), QStringList{QStringLiteral("derived")});
    EXPECT_EQ(Names(target.lstApresHerite), QStringList{QStringLiteral("inherited")});
    // The copy owns records of its own.
    EXPECT_NE(target.lstParametres.first(), source->lstParametres.first());
    source->lstParametres.first()->strNom = QStringLiteral("changed");
    EXPECT_EQ(target.lstParametres.first()->strNom, QStringLiteral("code"));

    // Without a target a text makes no copy of itself. An element does, as the next test shows,
    // and copies its texts along with it.
    EXPECT_EQ(source->CopyTo(nullptr, list), nullptr);
}

TEST_F(DrawTexteRecord, AnElementsCopyGetsCopiesOfItsThreeTexts)
{
    TestElement* e = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"));
    e->m_pCorps->lstParametres = {Record("numéro")};
    e->m_pCorps->lstScript = {QStringLiteral("script")};
    e->m_pCommentaire->lstLignes = {QStringLiteral("a"), QStringLiteral("b")};

    CloneList list;
    CDrawObj* copy = e->CopyTo(nullptr, list);
    // One entry for the element and one for each of its three texts, the element first.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front().get(), copy);
    // The copies are linked once all are made, as a job links its copies.
    for (const auto& made : list)
        made->RegisterLinks(true);
    for (CDrawTexte* text : {copy->m_pTitre, copy->m_pCorps, copy->m_pCommentaire}) {
        ASSERT_NE(text, nullptr);
        // Owner and links must point to the new element. A link still leading to the source would
        // tie the two together, and removing one could reach the other.
        EXPECT_EQ(text->m_pProprietaire, copy);
        EXPECT_TRUE(copy->m_liens.contains(text));
        EXPECT_EQ(text->m_liens, ObjectList{copy});
    }
    EXPECT_EQ(copy->m_pTitre->lstLignes, QStringList{QStringLiteral("Client")});
    EXPECT_EQ(copy->m_pCorps->nNature, TEXT_BODY);
    EXPECT_EQ(Names(copy->m_pCorps->lstParametres), QStringList{QStringLiteral("numéro")});
    EXPECT_NE(copy->m_pCorps->lstParametres.first(), e->m_pCorps->lstParametres.first());
    EXPECT_EQ(copy->m_pCorps->lstScript, QStringList{QStringLiteral("script")});
    EXPECT_EQ(copy->m_pCommentaire->lstLignes, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(copy->GetCommentString(), QStringLiteral("a\r\nb"));
}

TEST_F(DrawTexteRecord, ScalingForAnExportAndBack)
{
    auto text = Full();
    text->m_logpenUML.lopnWidth = {3, 3};
    text->nDecalageX = 7;
    text->nDecalageY = -7;
    text->nDefilement = 5;
    text->m_bAscenseur = 1;

    text->SavePenWidths();
    // Cleared after the save, so the 1 found after scaling can only come from the saved state.
    text->m_bAscenseur = 0; // a layout while the document is scaled must not change it
    // Halves go towards zero on both sides: 3 * 1.5 = 4.5 gives 4, -7 * 1.5 = -10.5 gives -10 and
    // the title height -13 * 1.5 = -19.5 gives -19.
    text->ScalePenWidths(1.5);
    EXPECT_EQ(text->m_logpenUML.lopnWidth.x, 4);
    EXPECT_EQ(text->nDecalageX, 10);  // 10.5 stays 10
    EXPECT_EQ(text->nDecalageY, -10);
    EXPECT_EQ(text->nDefilement, 7);  // 7.5 stays 7
    EXPECT_EQ(text->fbPolice.lf.lfHeight, -19);
    EXPECT_EQ(text->fbPoliceCorps.lf.lfHeight, -24);
    EXPECT_EQ(text->m_bAscenseur, 1);

    // A second scaling builds on the current values, not on the saved ones: 10 * 1.7 = 17, whereas
    // the saved 7 would give 11.9. Restoring must therefore go back to the saved numbers, since
    // the rounding cannot be undone by dividing.
    text->ScalePenWidths(1.7);
    EXPECT_EQ(text->nDecalageX, 17);
    text->m_bAscenseur = 0;
    text->RestorePenWidths();
    EXPECT_EQ(text->m_logpenUML.lopnWidth.x, 3);
    EXPECT_EQ(text->nDecalageX, 7);
    EXPECT_EQ(text->nDecalageY, -7);
    EXPECT_EQ(text->nDefilement, 5);
    EXPECT_EQ(text->fbPolice.lf.lfHeight, -13);
    EXPECT_EQ(text->fbPoliceCorps.lf.lfHeight, -16);
    EXPECT_EQ(text->m_bAscenseur, 1);
}

TEST_F(DrawTexteRecord, ConstructionTiesTheTextToItsOwner)
{
    CDrawTexte bare;
    EXPECT_EQ(bare.m_nKind, DrawKind::Texte);
    EXPECT_EQ(bare.fbPolice.bDefaut, 1);
    EXPECT_EQ(bare.fbPoliceCorps.bDefaut, 1);
    EXPECT_EQ(LogFontBytes(bare.fbPolice.lf), QByteArray(92, '\0'));
    EXPECT_EQ(bare.nNature, TEXT_TITLE);
    EXPECT_TRUE(bare.lstLignes.isEmpty());

    TestElement* owner = AddNamedElement(doc, DrawKind::Relation, QStringLiteral("Passer"));
    CDrawTexte text(&doc, QStringLiteral("note"), owner, TEXT_COMMENT);
    EXPECT_EQ(text.m_pProprietaire, owner);
    // The constructor alone makes the link on both sides; the text has not been added to the
    // document.
    EXPECT_EQ(text.m_liens, ObjectList{owner});
    EXPECT_TRUE(owner->m_liens.contains(&text));
    EXPECT_EQ(text.lstLignes, QStringList{QStringLiteral("note")});
    EXPECT_EQ(text.nNature, TEXT_COMMENT);
    // A text goes with whatever linked element is removed, never on its own request.
    EXPECT_TRUE(text.MustBeRemovedWith(nullptr, owner, owner));
    EXPECT_FALSE(text.MustBeRemovedWith(nullptr, nullptr, nullptr));
    // The text is a local while its owner lives on in the document, so the link is cut before the
    // text goes out of scope and leaves a dangling pointer.
    owner->SetLinked(&text, false);
}
