/*
 * Checks that an element's common record survives writing and reading at the current file version,
 * and that records of older versions load with sensible values for the fields they lack. OldRecord
 * builds the bytes of such a record, and Read loads them into an element under the version held in
 * the document's settings, so nVersion has to be set before each call to Read. The last tests
 * cover reading under alternate identifiers and the mapping from kind to type.
 */
#include <gtest/gtest.h>

#include "common/constants.h"
#include "platform/archive.h"
#include "platform/archive_error.h"
#include "support/fake_services.h"
#include "support/test_elements.h"

namespace {

// Writes the common record of one element as a file of version `version` lays it out.
QByteArray OldRecord(int version, int kind, int id)
{
    Archive ar;
    // The kind takes two bytes before version 7 and four from then on, so a wrong choice here
    // shifts every later field by two bytes.
    if (version < 7)
        ar.WriteWord(kind);
    else
        ar << qint32(kind);
    // The two flags differ so that a test can tell which of them filled a flag the record lacks.
    ar.WriteWord(0); // pen MCD from the document: no
    ar.WriteWord(1); // fill MCD from the document: yes
    if (version >= 23) {
        ar.WriteWord(1);
        ar.WriteWord(0);
        ar.WriteWord(1);
        ar.WriteWord(0);
    }
    // The width is a point, so w goes out twice: a pen takes 16 bytes and a fill 12.
    auto pen = [&](quint32 style, qint32 w, quint32 colour) { ar << style << w << w << colour; };
    auto brush = [&](quint32 style, quint32 colour, quint32 hatch) { ar << style << colour << hatch; };
    pen(0, 2, 0x112233);
    brush(0, 0x445566, 7);
    if (version >= 23) {
        pen(1, 3, 0x010101);
        brush(1, 0x020202, 0);
        pen(2, 4, 0x030303);
        brush(0, 0x040404, 0);
    }
    ar << qint32(id);
    ar << qint32(0) << qint32(1) << qint32(0) << qint32(1);
    // A version 1 record stops here at 54 bytes: 2 of kind, 4 of flags, 28 of pen and fill, 4 of
    // identifier and 16 of switches.
    if (version >= 2)
        ar << qint32(9);
    if (version >= 34) {
        ar.WriteWord(0);
        ar.WriteWord(1);
        ar.WriteWord(0);
        brush(0, 0x0A0A0A, 0);
        brush(0, 0x0B0B0B, 0);
        brush(0, 0x0C0C0C, 0);
    }
    if (version >= 45)
        ar << qint32(0x6);
    return ar.TakeData();
}

} // namespace

class CommonRecord : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestElements(); }

    // Reads a bare common record into a fresh element of `doc`.
    static std::unique_ptr<CDrawObj> Read(CZizarirDoc& doc, const QByteArray& bytes)
    {
        auto e = std::make_unique<CDrawObj>();
        Archive ar(bytes);
        ar.SetDocument(&doc);
        ar.SetFileVersion(doc.m_settings.nVersion);
        e->CDrawObj::Serialize(ar);
        // Bytes left over mean that the reader took fewer fields than this version holds, which
        // checks on single fields could miss.
        EXPECT_TRUE(ar.AtEnd());
        return e;
    }
};

TEST_F(CommonRecord, CurrentVersionRoundTrip)
{
    CZizarirDoc doc;
    CDrawObj original(&doc, DrawKind::Entite);
    original.m_nId = 42;
    // Neighbouring flags differ, so a flag read one place off changes the comparison.
    original.m_bCouleurDoc = {0, 1, 0, 1, 0, 1, 0, 1, 0};
    original.m_logpenUML = {PS_DASH, {3, 3}, 0x123456};
    original.m_logbrush2MLD = {BS_HATCHED, 0x654321, 0xDEADBEEF};
    original.m_bFond = 0;
    original.m_nMarge = 11;
    original.m_nMasqueVues = 0x12;

    Archive out;
    original.Serialize(out);
    // kind + 6 flags + 3 pens and fills + id + 4 switches + margin + 3 flags + 3 fills + mask
    const QByteArray bytes = out.TakeData();
    EXPECT_EQ(bytes.size(), 4 + 12 + 3 * 28 + 4 + 16 + 4 + 6 + 36 + 4);

    doc.m_settings.nVersion = MODEL_FILE_VERSION;
    auto copy = Read(doc, bytes);
    EXPECT_EQ(copy->m_nKind, DrawKind::Entite);
    EXPECT_EQ(copy->m_nId, 42);
    EXPECT_EQ(copy->m_bCouleurDoc, original.m_bCouleurDoc);
    EXPECT_EQ(copy->m_logpenUML.lopnStyle, PS_DASH);
    EXPECT_EQ(copy->m_logpenUML.lopnColor, 0x123456u);
    EXPECT_EQ(copy->m_logbrush2MLD.lbHatch, 0xDEADBEEFu);
    EXPECT_EQ(copy->m_logbrush2MLD.lbColor, 0x654321u);
    EXPECT_EQ(copy->m_bFond, 0);
    EXPECT_EQ(copy->m_nMarge, 11);
    EXPECT_EQ(copy->m_nMasqueVues, 0x12);
    EXPECT_EQ(copy->m_pDoc, &doc);
}

TEST_F(CommonRecord, OlderVersionsGetTheirDefaults)
{
    CZizarirDoc doc;

    doc.m_settings.nVersion = 22;
    auto v22 = Read(doc, OldRecord(22, DrawKind::Relation, 3));
    // Version 22 holds a single pen and fill with their two flags, and the UML and MLD sides are
    // expected to repeat them.
    EXPECT_EQ(v22->m_logpenUML.lopnColor, 0x112233u);
    EXPECT_EQ(v22->m_logpenMLD.lopnWidth.x, 2);
    EXPECT_EQ(v22->m_logbrushMLD.lbColor, 0x445566u);
    EXPECT_EQ(v22->m_bCouleurDoc[CDrawObj::PenUML], 0);
    EXPECT_EQ(v22->m_bCouleurDoc[CDrawObj::FillMLD], 1);

    doc.m_settings.nVersion = 33;
    auto v33 = Read(doc, OldRecord(33, DrawKind::Relation, 3));
    // Version 33 has no second fills, so they follow the first fill of the same presentation, flag
    // included.
    EXPECT_EQ(v33->m_logbrush2UML.lbColor, v33->m_logbrushUML.lbColor);
    EXPECT_EQ(v33->m_bCouleurDoc[CDrawObj::Fill2UML], v33->m_bCouleurDoc[CDrawObj::FillUML]);

    doc.m_settings.nVersion = 44;
    auto v44 = Read(doc, OldRecord(44, DrawKind::Relation, 3));
    // The visibility mask only comes with version 45; a version 44 record leaves it at 0 but does
    // carry its own second fills.
    EXPECT_EQ(v44->m_nMasqueVues, 0);
    EXPECT_EQ(v44->m_logbrush2MCD.lbColor, 0x0A0A0Au);

    doc.m_settings.nVersion = 1;
    auto v1 = Read(doc, OldRecord(1, DrawKind::Relation, 3));
    EXPECT_EQ(v1->m_nMarge, 6);
    EXPECT_EQ(v1->m_nKind, DrawKind::Relation);

    doc.m_settings.nVersion = 6;
    // 0x8000 is the top bit of a 16-bit word: widened as a signed number it would become negative
    // and match no kind.
    auto v6 = Read(doc, OldRecord(6, 0x8000, 3));
    EXPECT_EQ(v6->m_nKind, 0x8000);
    EXPECT_EQ(v6->GetType(), DrawType::ArcRegle);
}

TEST_F(CommonRecord, AlternateIdentifierModeGivesANewIdentifier)
{
    CZizarirDoc doc;
    for (int i = 0; i < 5; ++i)
        doc.AddObject(new TestElement(&doc, DrawKind::Entite));
    doc.m_settings.nVersion = MODEL_FILE_VERSION;
    AlternateIdScope alternate(doc);
    // A plain pointer, not deleted here, because reading in this mode puts the element into the
    // document's list.
    auto* e = new CDrawObj;
    Archive ar(OldRecord(MODEL_FILE_VERSION, DrawKind::Entite, 77));
    ar.SetDocument(&doc);
    ar.SetFileVersion(MODEL_FILE_VERSION);
    e->Serialize(ar); // joins the document as it is read
    // Five elements are already there, so the new one gets 6, and the 77 from the record is kept
    // apart as the alternate identifier.
    EXPECT_EQ(e->m_nId, 6);
    EXPECT_EQ(e->m_nIdAlternatif, 77);
    EXPECT_EQ(doc.m_objets.last(), e);
}

TEST_F(CommonRecord, UnknownKindMatchesNoFilter)
{
    // 0x3 sets two bits at once and 0x800000 a single one; neither has a type, and the answer for
    // both is 0.
    EXPECT_EQ(DrawTypeFromKind(0x3), 0);
    EXPECT_EQ(DrawTypeFromKind(0x800000), 0);
    EXPECT_EQ(DrawTypeFromKind(DrawKind::Entite), DrawType::Entite);
    EXPECT_EQ(DrawTypeFromKind(DrawKind::EntiteUML), DrawType::EntiteUML);
    EXPECT_EQ(DrawTypeFromKind(DrawKind::ArcCif), DrawType::ArcCif);
}
