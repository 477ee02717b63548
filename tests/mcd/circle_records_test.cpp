// Records of the CIF and the constraint: their bytes, older CIF records without the reserved
// ints, records cut short, reloading through a model file's element stream (with the name
// counters it advances) and through undo (which advances none).
#include "circle_fixture.h"

#include <QtEndian>

#include "platform/archive_error.h"

namespace {

// Packs each value as four bytes, least significant first, whatever the byte order of the machine,
// so that the result can be compared directly with what an Archive writes. Ints({130}) gives 82 00
// 00 00.
QByteArray Ints(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (qint32 v : values) {
        char le[4];
        qToLittleEndian(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

// The length has to be given: built from the literal alone, the array would stop at the first zero
// byte and be empty.
const QByteArray kReservedWord("\0\0", 2);

// What an element's Serialize writes after the common record.
QByteArray OwnRecord(CDrawObj& e)
{
    // The element is written twice, once through the qualified base call, which bypasses the
    // override, and once through the virtual call. What the second has beyond the first is the
    // class's own part.
    Archive common;
    common.SetDocument(e.m_pDoc);
    e.CDrawObj::Serialize(common);
    Archive whole;
    whole.SetDocument(e.m_pDoc);
    e.Serialize(whole);
    const QByteArray head = common.TakeData();
    QByteArray all = whole.TakeData();
    // The cut below is by length, so it is right only if the whole record really begins with the
    // common one. This check reports a class that writes something ahead of it.
    EXPECT_EQ(all.left(head.size()), head);
    return all.mid(head.size());
}

// The common record of `e` followed by `tail`.
QByteArray WithCommon(CDrawObj& e, const QByteArray& tail)
{
    Archive common;
    common.SetDocument(e.m_pDoc);
    e.CDrawObj::Serialize(common);
    return common.TakeData() + tail;
}

// Low byte first, as in Ints: Word(1) gives 01 00.
QByteArray Word(quint16 v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); }

// A common record as files of a version from 7 to 22 store it (one pen and fill, two
// document-colour flags, no view mask).
QByteArray OldCommonRecord(int kind, int id)
{
    // The record comes to 60 bytes: 4 for the kind, 2 + 2 for the words, then 16, 12 and 24 for
    // the ints. The tail of a case must follow directly, since the reader finds the fields by
    // position alone.
    QByteArray b = Ints({kind}) + Word(1) + Word(1);
    b += Ints({0, 1, 1, 0}) + Ints({0, 0xC0C0C0, 0});
    b += Ints({id, 1, 1, 1, 1, 6});
    return b;
}

} // namespace

using CircleRecordsTest = CircleTest;

TEST_F(CircleRecordsTest, RecordsAreTheGeometryAndTheCifReserves)
{
    // Nearly every field gets a value of its own, so two fields written in the wrong order change
    // the bytes.
    CDrawCif* cif = Cif(CPoint(120, 130));
    cif->nRayon = 25;
    cif->rcLibelle = CRect(90, 120, 150, 140);
    cif->nReserve1 = 7;
    cif->nReserve2 = 8;
    EXPECT_EQ(OwnRecord(*cif), kReservedWord + Ints({120, 130, 25, 90, 120, 150, 140, 7, 8}));

    // Negative coordinates check that the sign survives: -40 is stored as D8 FF FF FF.
    CDrawContrainte* c = Constraint(CPoint(-40, 60));
    c->nRayon = 18;
    c->rcLibelle = CRect(-70, 50, -10, 70);
    EXPECT_EQ(OwnRecord(*c), kReservedWord + Ints({-40, 60, 18, -70, 50, -10, 70}));

    // Snapshots and the clipboard carry the same records.
    AlternateIdScope alternate(doc);
    // The reserved word and nine ints make 38 bytes for the CIF; the constraint has no reserves
    // and stops at seven ints, 30 bytes.
    EXPECT_EQ(OwnRecord(*cif).size(), 2 + 9 * 4);
    EXPECT_EQ(OwnRecord(*c).size(), 2 + 7 * 4);
}

TEST_F(CircleRecordsTest, CifsOlderThanVersion21KeepTheirReserveDefaults)
{
    // The version 20 tail has seven ints and expects the values a new CIF starts with, 1 and 0.
    // The version 21 tail adds 0 and 9, which differ from both defaults, so a reserve that was
    // skipped cannot pass for one that was read.
    const struct {
        int version;
        QByteArray tail;
        int reserve1;
        int reserve2;
    } cases[] = {
        {20, kReservedWord + Ints({1, 2, 3, 4, 5, 6, 7}), 1, 0},
        {21, kReservedWord + Ints({1, 2, 3, 4, 5, 6, 7, 0, 9}), 0, 9},
    };
    for (const auto& k : cases) {
        Archive in(OldCommonRecord(DrawKind::Cif, 5) + k.tail);
        in.SetDocument(&doc);
        in.SetFileVersion(k.version);
        CDrawCif cif;
        cif.Serialize(in);
        // Being at the end proves the version gate from both sides: reading the reserves at
        // version 20 would run past the data, and skipping them at 21 would leave 8 bytes.
        EXPECT_TRUE(in.AtEnd()) << k.version;
        EXPECT_EQ(cif.ptCentre, CPoint(1, 2));
        EXPECT_EQ(cif.nRayon, 3);
        EXPECT_EQ(cif.rcLibelle, CRect(4, 5, 6, 7));
        EXPECT_EQ(cif.nReserve1, k.reserve1) << k.version;
        EXPECT_EQ(cif.nReserve2, k.reserve2) << k.version;
    }
}

TEST_F(CircleRecordsTest, RecordsCutShortAreRefusedAsEndOfFile)
{
    CDrawCif* cif = Cif();
    CDrawContrainte* c = Constraint();
    CDrawCif cifRead;
    CDrawContrainte constraintRead;
    // Each record is cut at another depth: after half of the centre's second coordinate, after
    // five of the constraint's seven ints, and after eight of the CIF's nine.
    const struct {
        CDrawObj* element;
        QByteArray bytes;
    } cases[] = {
        {&cifRead, WithCommon(*cif, kReservedWord + Ints({1}) + QByteArray(2, '\0'))},   // centre cut
        {&constraintRead, WithCommon(*c, kReservedWord + Ints({1, 2, 3, 4, 5}))},         // label box cut
        {&cifRead, WithCommon(*cif, kReservedWord + Ints({1, 2, 3, 4, 5, 6, 7, 8}))},     // second reserve missing
    };
    for (const auto& k : cases) {
        Archive in(k.bytes);
        in.SetDocument(&doc);
        // The common part was just written in the current format, so it has to be read as the
        // current version. That version also makes the CIF expect both reserves, which the third
        // case depends on.
        in.SetFileVersion(MODEL_FILE_VERSION);
        try {
            k.element->Serialize(in);
            ADD_FAILURE() << "read past the end";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.GetKind(), ArchiveError::Kind::EndOfFile);
        }
    }
}

TEST_F(CircleRecordsTest, ModelFileStreamReloadsThemAndTheirLinks)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawCif* cif = Cif(CPoint(120, 130));
    cif->nReserve2 = 4;
    CifLink(cif, passer);
    CifLink(cif, e[0], true, QStringLiteral("acheteur"));
    CDrawContrainte* c = Constraint(CPoint(500, 130));
    c->m_pCorps->lstParametres.first()->nTypeContrainte = CONTRAINTE_I;
    ConstraintLink(c, passer, true);
    // A second CIF without links, so that the counter has to reach 2 and the next name is Cif 3.
    Cif();

    TestDocument other;
    other.doc.m_settings.Reset();
    const ObjectList read = Load(other.doc, Save());
    const auto cifs = OfClass<CDrawCif>(read);
    const auto constraints = OfClass<CDrawContrainte>(read);
    ASSERT_EQ(cifs.size(), 2);
    ASSERT_EQ(constraints.size(), 1);
    EXPECT_EQ(cifs[0]->ptCentre, cif->ptCentre);
    EXPECT_EQ(cifs[0]->nRayon, cif->nRayon);
    EXPECT_EQ(cifs[0]->rcLibelle, cif->rcLibelle);
    EXPECT_EQ(cifs[0]->nReserve1, 1);
    EXPECT_EQ(cifs[0]->nReserve2, 4);
    EXPECT_EQ(cifs[0]->GetName(), QStringLiteral("Cif 1"));
    EXPECT_EQ(constraints[0]->ptCentre, c->ptCentre);
    EXPECT_EQ(constraints[0]->rcLibelle, c->rcLibelle);
    EXPECT_EQ(constraints[0]->GetTypeContrainte(), CONTRAINTE_I);

    // The links come back: the reloaded CIF lacks only an emitter.
    for (CDrawObj* o : read)
        o->InvalidateCaches();
    EXPECT_EQ(Messages(cifs[0]), QStringList{QString::fromUtf8("Aucun émetteur n\u2019étant indiqué, toutes les entités "
                                                               "non ciblées sont considérées comme des émetteurs")});
    ObjectList links;
    cifs[0]->GetLiens(links);
    EXPECT_EQ(links.size(), 2);

    // Two CIFs and a constraint advance their counters: new ones are numbered after them.
    EXPECT_EQ(other.doc.m_compteurs[CZizarirDoc::CompteurCif], 2);
    EXPECT_EQ(other.doc.m_compteurs[CZizarirDoc::CompteurContrainte], 1);
    EXPECT_EQ(AddNewCif(other.doc, &other.view, CPoint(0, 0))->GetName(), QStringLiteral("Cif 3"));
    EXPECT_EQ(AddNewContrainte(other.doc, &other.view, CPoint(0, 0))->m_pTitre->lstLignes,
              QStringList{QStringLiteral("Contrainte 2")});
}

TEST_F(CircleRecordsTest, UndoRestoresTheGeometryWithoutAdvancingTheCounters)
{
    CDrawCif* cif = Cif(CPoint(100, 100));
    CDrawContrainte* c = Constraint(CPoint(300, 100));
    const int radius = cif->nRayon;
    // The first snapshot is the state the undo goes back to; the second, after the two edits, is
    // the one it leaves.
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    cif->MoveBy(CSize(50, 0), &view);
    // The handle is dropped 90 below the centre (300, 100), which would make the radius 90. The
    // check after the undo looks for that value to be gone.
    c->MoveHandleTo(1, CPoint(300, 190), &view);
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const auto counters = doc.m_compteurs;

    doc.UndoRedo(true);
    // The elements are looked up again in the model, because undo rebuilds them from the snapshot
    // and the earlier pointers must not be used after it.
    const auto cifs = OfClass<CDrawCif>(doc.m_objets);
    const auto constraints = OfClass<CDrawContrainte>(doc.m_objets);
    ASSERT_EQ(cifs.size(), 1);
    ASSERT_EQ(constraints.size(), 1);
    EXPECT_EQ(cifs[0]->ptCentre, CPoint(100, 100));
    EXPECT_EQ(cifs[0]->nRayon, radius);
    EXPECT_NE(constraints[0]->nRayon, 90);
    EXPECT_EQ(doc.m_compteurs, counters);
}
