// Records of entities, UML classes and associations: their bytes, the older layouts of the
// association, reloading through a model file's element stream and through undo, and the
// name counters a model file advances.
#include "mcd_fixture.h"

#include <QtEndian>

#include "platform/archive_error.h"

namespace {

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

QByteArray Word(quint16 v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); }

// The element's own record: what its Serialize writes after the common record.
QByteArray OwnRecord(CDrawObj& e)
{
    Archive common;
    common.SetDocument(e.m_pDoc);
    e.CDrawObj::Serialize(common);
    Archive whole;
    whole.SetDocument(e.m_pDoc);
    e.Serialize(whole);
    const QByteArray head = common.TakeData();
    QByteArray all = whole.TakeData();
    EXPECT_EQ(all.left(head.size()), head);
    return all.mid(head.size());
}

// A common record as files of `version` store it (kind as a word before version 7; no UML
// and MLD colours before 23, no second fills before 34, no view mask before 45).
QByteArray CommonRecord(int version, int kind, int id)
{
    QByteArray b = version < 7 ? Word(quint16(kind)) : Ints({kind});
    const int flags = version >= 23 ? 6 : 2;
    for (int i = 0; i < flags; ++i)
        b += Word(1);
    const int pens = version >= 23 ? 3 : 1;
    for (int i = 0; i < pens; ++i)
        b += Ints({0, 1, 1, 0}) + Ints({0, 0xC0C0C0, 0});
    b += Ints({id, 1, 1, 1, 1});
    if (version >= 2)
        b += Ints({6});
    if (version >= 34) {
        b += Word(1) + Word(1) + Word(1);
        for (int i = 0; i < 3; ++i)
            b += Ints({0, 0xC0C0C0, 0});
    }
    if (version >= 45)
        b += Ints({0});
    return b;
}

} // namespace

TEST_F(McdTest, EntityRecordIsAFlagsWordAndTheBox)
{
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    e->m_bFictive = 1;
    e->m_bModeleExterne = 1;
    e->m_rcEntite = CRect(100, 200, 260, 300);
    EXPECT_EQ(OwnRecord(*e), Word(3) + Ints({100, 200, 260, 300}));

    e->m_bFictive = 0;
    EXPECT_EQ(OwnRecord(*e), Word(2) + Ints({100, 200, 260, 300}));

    // Snapshots and the clipboard carry the top and the bottom once more.
    AlternateIdScope alternate(doc);
    EXPECT_EQ(OwnRecord(*e), Word(2) + Ints({100, 200, 260, 300, 200, 300}));
}

TEST_F(McdTest, UmlClassRecordIsTheEntityRecord)
{
    CDrawRelation* r = Association(QStringLiteral("Commande"));
    CDrawEntiteUML* uml = AssociationClass(r, CRect(10, 20, 40, 70));
    EXPECT_EQ(OwnRecord(*uml), Word(0) + Ints({10, 20, 40, 70}));
}

TEST_F(McdTest, AssociationRecordIsFortyBytesAndAnEmptyText)
{
    CDrawRelation* r = Association(QStringLiteral("Commande"), CPoint(300, 310));
    r->nDemiLargeur = 40;
    r->nDemiHauteur = 35;
    r->nRayon = 28;
    r->ptDecalageClasse = CPoint(-50, 150);
    r->bTableCorrespondance = 1;
    const QByteArray emptyText = QByteArray::fromHex("fffeff00");
    EXPECT_EQ(OwnRecord(*r), Ints({300, 310, 40, 35, -50, 150, 1, 28, 0, 0}) + emptyText);
    // The same in a snapshot.
    AlternateIdScope alternate(doc);
    EXPECT_EQ(OwnRecord(*r).size(), 44);
}

TEST_F(McdTest, OlderAssociationRecordsKeepTheDefaultsOfWhatTheyLack)
{
    const struct {
        int version;
        QByteArray tail;
        CPoint offset;
        int table;
        int radius;
    } cases[] = {
        {2, Ints({300, 310, 40, 35}), CPoint(-50, 150), 0, 0},
        {29, Ints({300, 310, 40, 35, -20, 80, 1}), CPoint(-20, 80), 1, 0},
        {51, Ints({300, 310, 40, 35, -20, 80, 1, 28, 7, 9}) + QByteArray::fromHex("fffeff03") + QByteArray("x\0y\0z\0", 6),
         CPoint(-20, 80), 1, 28},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = CommonRecord(c.version, DrawKind::Relation, 7) + c.tail;
        Archive in(bytes);
        in.SetDocument(&doc);
        in.SetFileVersion(c.version);
        CDrawRelation r;
        r.Serialize(in);
        EXPECT_TRUE(in.AtEnd()) << c.version;
        EXPECT_EQ(r.ptCentre, CPoint(300, 310)) << c.version;
        EXPECT_EQ(r.nDemiLargeur, 40) << c.version;
        EXPECT_EQ(r.nDemiHauteur, 35) << c.version;
        EXPECT_EQ(r.ptDecalageClasse, c.offset) << c.version;
        EXPECT_EQ(r.bTableCorrespondance, c.table) << c.version;
        EXPECT_EQ(r.nRayon, c.radius) << c.version;
    }
}

TEST_F(McdTest, RecordsCutShortAreRefusedAsEndOfFile)
{
    // An entity whose box stops after 10 of its 16 bytes, an association after 12 of 40.
    CDrawEntite entity;
    CDrawRelation association;
    const struct {
        CDrawObj* element;
        QByteArray bytes;
    } cases[] = {
        {&entity, CommonRecord(51, DrawKind::Entite, 3) + Word(0) + Ints({1, 2}) + QByteArray(2, '\0')},
        {&association, CommonRecord(51, DrawKind::Relation, 4) + Ints({300, 310, 40})},
    };
    for (const auto& c : cases) {
        Archive in(c.bytes);
        in.SetDocument(&doc);
        in.SetFileVersion(51);
        try {
            c.element->Serialize(in);
            ADD_FAILURE() << "read past the end";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.GetKind(), ArchiveError::Kind::EndOfFile);
        }
    }
}

TEST_F(McdTest, ModelFileStreamReloadsElementsAndAdvancesTheNameCounters)
{
    CDrawEntite* client = Entity(QStringLiteral("Client"), CRect(100, 200, 260, 300));
    client->m_bFictive = 1;
    AddAttribute(client, QStringLiteral("id"))->bIdentifiant = 1;
    AddAttribute(client, QStringLiteral("nom"));
    CDrawEntite* produit = Entity(QStringLiteral("Produit"), CRect(400, 200, 520, 320));
    produit->m_bModeleExterne = 1;
    CDrawRelation* commande = Association(QStringLiteral("Commande"), CPoint(300, 500));
    commande->bTableCorrespondance = 1;
    commande->ptDecalageClasse = CPoint(-30, 70);
    AddAttribute(commande, QStringLiteral("quantité"));
    AssociationClass(commande, CRect(270, 570, 330, 640));

    const QByteArray bytes = Save();
    TestDocument other;
    other.doc.m_settings.Reset();
    const ObjectList read = Load(other.doc, bytes);
    ASSERT_EQ(read.size(), doc.m_objets.size());

    const auto entities = OfClass<CDrawEntite>(read);
    ASSERT_EQ(entities.size(), 2);
    EXPECT_EQ(entities[0]->GetName(), QStringLiteral("Client"));
    EXPECT_EQ(entities[0]->m_rcEntite, CRect(100, 200, 260, 300));
    EXPECT_EQ(entities[0]->m_bFictive, 1);
    EXPECT_EQ(entities[0]->m_bModeleExterne, 0);
    ASSERT_EQ(entities[0]->m_pCorps->lstParametres.size(), 2);
    EXPECT_EQ(entities[0]->m_pCorps->lstParametres[0]->strNom, QStringLiteral("id"));
    EXPECT_EQ(entities[0]->m_pCorps->lstParametres[0]->bIdentifiant, 1);
    EXPECT_EQ(entities[1]->m_rcEntite, CRect(400, 200, 520, 320));
    EXPECT_EQ(entities[1]->m_bModeleExterne, 1);

    const auto associations = OfClass<CDrawRelation>(read);
    ASSERT_EQ(associations.size(), 1);
    EXPECT_EQ(associations[0]->GetName(), QStringLiteral("Commande"));
    EXPECT_EQ(associations[0]->ptCentre, CPoint(300, 500));
    EXPECT_EQ(associations[0]->nDemiLargeur, commande->nDemiLargeur);
    EXPECT_EQ(associations[0]->nDemiHauteur, commande->nDemiHauteur);
    EXPECT_EQ(associations[0]->ptDecalageClasse, CPoint(-30, 70));
    EXPECT_EQ(associations[0]->bTableCorrespondance, 1);

    const auto classes = OfClass<CDrawEntiteUML>(read);
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes[0]->m_rcEntite, CRect(270, 570, 330, 640));
    EXPECT_EQ(classes[0]->GetRelation(), associations[0]);
    EXPECT_EQ(associations[0]->GetClasseAssociation(), classes[0]);

    // Two entities and a UML class advance the entity counter, the association its own.
    EXPECT_EQ(other.doc.m_compteurs[CZizarirDoc::CompteurEntite], 3);
    EXPECT_EQ(other.doc.m_compteurs[CZizarirDoc::CompteurRelation], 1);
    EXPECT_EQ(AddNewEntite(other.doc, &other.view, CRect(0, 0, 0, 0))->GetName(), QStringLiteral("Entité 4"));
    EXPECT_EQ(AddNewRelation(other.doc, &other.view, CPoint(0, 0))->GetName(), QStringLiteral("Asso 2"));
}

// A large model's undo state is written by several threads at once, each slice of the list
// from the classes and numbering the elements before it leave (here the association's class
// is first named in the last slice): the bytes are those of the state written by one thread,
// and so is the next state, taken from the records of the sliced one.
TEST_F(McdTest, AnUndoStateWrittenInSlicesIsTheStateWrittenWhole)
{
    std::vector<CDrawEntite*> entities;
    for (int i = 0; i < 6; ++i)
        entities.push_back(Entity(QStringLiteral("E%1").arg(i), CRect(100 + 200 * i, 100, 250 + 200 * i, 200)));
    Association(QStringLiteral("Lier"), CPoint(500, 500));
    const auto recordWhole = [this] {
        doc.m_nParallelSlice = 1 << 30;
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        return doc.m_undoStack.last().bytes;
    };
    const QByteArray before = recordWhole();

    doc.m_nParallelSlice = 3; // 28 elements: four slices of seven
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    EXPECT_EQ(doc.m_undoStack.last().bytes, before);

    entities[4]->MoveBy(CSize(0, 40), &view);
    doc.RequestCommit(CZizarirDoc::Commit::Snapshot, ObjectList{entities[4]});
    doc.FlushCommit();
    const QByteArray moved = doc.m_undoStack.last().bytes;
    EXPECT_NE(moved, before);
    EXPECT_EQ(recordWhole(), moved);

    doc.m_nParallelSlice = 3;
    doc.UndoRedo(true);
    doc.UndoRedo(true);
    EXPECT_EQ(recordWhole(), before);
}

// A state far larger than the last one (a paste into a small model) is written in slices,
// each buffer given room for its slice from its first records: records that grow along the
// list outgrow that room, and the bytes are still those of the state written by one thread.
TEST_F(McdTest, AStateFarLargerThanTheLastIsWrittenInSlicesAsWhole)
{
    Entity(QStringLiteral("Seule"));
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    for (int i = 0; i < 160; ++i) {
        const QString tail(i < 100 ? 0 : 8 * i, QLatin1Char('x'));
        Entity(QStringLiteral("E%1").arg(i) + tail, CRect(100 + 200 * (i % 20), 300 + 200 * (i / 20), 250 + 200 * (i % 20), 400 + 200 * (i / 20)));
    }
    doc.m_nParallelSlice = 100;
    ASSERT_GE(doc.m_objets.size(), 2 * doc.m_nParallelSlice); // two slices at least
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const QByteArray sliced = doc.m_undoStack.last().bytes;

    doc.m_nParallelSlice = 1 << 30;
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    EXPECT_EQ(doc.m_undoStack.last().bytes, sliced);
    EXPECT_GT(sliced.size(), 160 * 800);
}

// The scratch list of a state is the model's list, shared. When the model's list has
// changed in place since the last state (or a new list took the old one's memory, as after
// an undo), same memory and same size must not make the old list's index, nor the places
// its elements were told, stand for the new: the links of a state are written by them, and
// a stale index broke every chain.
TEST_F(McdTest, TheScratchListIndexFollowsAListChangedInItsOwnMemory)
{
    CDrawEntite* first = Entity(QStringLiteral("A"), CRect(100, 100, 250, 200));
    CDrawEntite* second = Entity(QStringLiteral("B"), CRect(400, 100, 550, 200));
    CDrawEntite* outside = Entity(QStringLiteral("C"), CRect(700, 100, 850, 200));
    doc.DetachObject(outside);
    for (const bool told : {false, true}) {
        doc.SetTempList(doc.m_objets);
        if (told) {
            EXPECT_TRUE(doc.TempListHoldsEachOnce());
        }
        ASSERT_TRUE(doc.IsInTempList(first));
        ASSERT_FALSE(doc.IsInTempList(outside));
        doc.SetTempList();

        const qsizetype at = doc.m_objets.indexOf(first);
        const void* memory = doc.m_objets.constData();
        doc.m_objets[at] = outside;
        ASSERT_EQ(doc.m_objets.constData(), memory);
        doc.SetTempList(doc.m_objets);
        EXPECT_TRUE(doc.IsInTempList(outside)) << told;
        EXPECT_FALSE(doc.IsInTempList(first)) << told;
        doc.SetTempList();
        doc.m_objets[at] = first;
    }

    // A list holding an element twice says so, and still answers for every element.
    doc.SetTempList({first, second, first});
    EXPECT_FALSE(doc.TempListHoldsEachOnce());
    EXPECT_TRUE(doc.IsInTempList(first));
    EXPECT_TRUE(doc.IsInTempList(second));
    EXPECT_FALSE(doc.IsInTempList(outside));
    doc.SetTempList();
    doc.m_objets.append(outside); // back in the model, which owns it
}

TEST_F(McdTest, UndoRestoresTheBoxesWithoutAdvancingTheCounters)
{
    CDrawEntite* client = Entity(QStringLiteral("Client"), CRect(100, 200, 260, 300));
    CDrawRelation* commande = Association(QStringLiteral("Commande"), CPoint(300, 500));
    commande->nDemiLargeur = 44;
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    client->MoveBy(CSize(50, 0), &view);
    commande->MoveBy(CSize(0, 20), &view);
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const auto counters = doc.m_compteurs;

    doc.UndoRedo(true);
    const auto entities = OfClass<CDrawEntite>(doc.m_objets);
    const auto associations = OfClass<CDrawRelation>(doc.m_objets);
    ASSERT_EQ(entities.size(), 1);
    ASSERT_EQ(associations.size(), 1);
    EXPECT_EQ(entities[0]->m_rcEntite, CRect(100, 200, 260, 300));
    EXPECT_EQ(entities[0]->GetName(), QStringLiteral("Client"));
    EXPECT_EQ(associations[0]->ptCentre, CPoint(300, 500));
    EXPECT_EQ(associations[0]->nDemiLargeur, 44);
    EXPECT_EQ(doc.m_compteurs, counters);
}
