// Link chains as model data: records, version gate, ends, orientation, copy, removal,
// cascade presets and urbanisation membership.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "model/generation_job.h"
#include "model/layout_scope.h"
#include "platform/class_registry.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_objet_libre.h"
#include "mcd/draw_arc_regle.h"
#include "mcd/leg_items.h"
#include "link_fixture.h"

namespace {

// An end element that goes with a copy only when it is selected itself, as model
// elements do.
class SelectedOnlyElement : public TestElement {
public:
    using TestElement::TestElement;
    // Without a view there is no selection, so the answer is false.
    bool IsInSelection(ViewContext* view) override { return view && view->IsSelected(this); }
};

// Picks the first node of each chain, so the size of the result is the number of links and not of
// nodes.
QList<CDrawArc*> Heads(const QList<CDrawArc*>& nodes)
{
    QList<CDrawArc*> heads;
    for (CDrawArc* n : nodes)
        if (!n->m_pPrecedent)
            heads.append(n);
    return heads;
}

} // namespace

// ---- Records ----------------------------------------------------------------------------

TEST_F(LinkTest, LegsAndTypedLinksSurviveSaveAndReload)
{
    TestElement* client = Entity(QStringLiteral("Client"));
    TestElement* passer = Association(QStringLiteral("Passer"));
    // One bend makes a chain of three nodes: the head on Client, the bend, the tail on Passer.
    // Properties of the link are set on the head.
    auto leg = Link(client, passer, {CPoint(40, 60)});
    CDrawArc* head = leg.front();
    CUnParametre* card = Items(head).first();
    card->nCardinalite = CARD_1_1;
    card->bIdentifiantRelatif = 1;
    // The spaces around the role are deliberate: the reloaded label must still have them, so
    // nothing may trim the text on the way.
    head->SetRole(QStringLiteral(" acheteur "), 1, 0, 1);
    head->complement.bOnDeleteCascade = 1;
    head->complement.bAutre = 1;
    head->complement.strAutre = QStringLiteral("ON DELETE SET NULL");

    TestElement* cif = AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF"));
    auto cifLink = Link<CDrawArcCif>(cif, client);
    cifLink.front()->SetCible(1);
    Items(cifLink.front()).first()->strLibelle = QStringLiteral("rôle");
    TestElement* contrainte = AddNamedElement(doc, DrawKind::Contrainte, QStringLiteral("X"));
    Link<CDrawArcContrainte>(contrainte, passer);
    TestElement* regle = AddNamedElement(doc, DrawKind::Regle, QStringLiteral("R1"));
    Link<CDrawArcRegle>(regle, cif);
    TestElement* note = AddNamedElement(doc, DrawKind::Titre, QStringLiteral("Note"));
    Link<CDrawArcObjetLibre>(note, regle, {CPoint(-5, 7)});

    // Every class of link draws its number from the same counter, so the search takes all nodes
    // that are a CDrawArc or derive from it.
    int highestLinkId = 0;
    for (CDrawObj* e : doc.m_objets)
        if (dynamic_cast<CDrawArc*>(e))
            highestLinkId = std::max(highestLinkId, e->m_nId);

    CZizarirDoc other;
    // Set low so that the load has to raise it to the highest number read.
    other.m_compteurs[CZizarirDoc::CompteurLien] = 1;
    const ObjectList read = Load(other, Save());
    EXPECT_EQ(other.m_compteurs[CZizarirDoc::CompteurLien], highestLinkId);

    // The leg: three nodes in chain order, ends, anchors, complement and items.
    const QList<CDrawArc*> legNodes = OfClass<CDrawArc>(read);
    // Three although typed links were saved too: OfClass picks the exact class here, so the
    // derived nodes are left out.
    ASSERT_EQ(legNodes.size(), 3);
    ASSERT_EQ(Heads(legNodes).size(), 1);
    // The order of the nodes in the loaded list is not relied on: the head is found by its missing
    // predecessor and the others by following the chain from it.
    CDrawArc* h = Heads(legNodes).first();
    ASSERT_TRUE(h->m_pSuivant && h->m_pSuivant->m_pSuivant);
    auto* bend = static_cast<CDrawArc*>(h->m_pSuivant);
    auto* tail = static_cast<CDrawArc*>(bend->m_pSuivant);
    EXPECT_EQ(tail->m_pSuivant, nullptr);
    EXPECT_EQ(TitleOf(h->m_pProprietaire), QStringLiteral("Client"));
    EXPECT_EQ(TitleOf(tail->m_pProprietaire), QStringLiteral("Passer"));
    // A bend belongs to no element; its anchor number 0 and its own point place it instead.
    EXPECT_EQ(bend->m_pProprietaire, nullptr);
    EXPECT_EQ(h->rattach.nAncre, 1);
    EXPECT_EQ(bend->rattach.nAncre, 0);
    EXPECT_EQ(bend->rattach.pt, CPoint(40, 60));
    EXPECT_EQ(h->complement.bOnDeleteCascade, 1);
    EXPECT_EQ(h->complement.bOnUpdateCascade, 0);
    EXPECT_EQ(h->complement.bAutre, 1);
    EXPECT_EQ(h->complement.strAutre, QStringLiteral("ON DELETE SET NULL"));
    ASSERT_EQ(Items(tail).size(), 2); // every node answers the head's items
    EXPECT_EQ(tail->GetShortLabel(Items(tail)[0]), QStringLiteral("1,1(R)"));
    EXPECT_EQ(tail->GetShortLabel(Items(tail)[1]), QStringLiteral(" acheteur "));
    EXPECT_EQ(TitleOf(tail->GetRelation()), QStringLiteral("Passer"));
    EXPECT_EQ(TitleOf(bend->GetEntite()), QStringLiteral("Client"));

    // The typed links keep their classes, kinds and items.
    const QList<CDrawArcCif*> cifNodes = OfClass<CDrawArcCif>(read);
    ASSERT_EQ(cifNodes.size(), 2);
    EXPECT_EQ(cifNodes[0]->m_nKind, DrawKind::ArcCif);
    // The target flag and the label were set on the head and are asked here of the other node, so
    // the answer has to come through the chain.
    EXPECT_EQ(cifNodes[1]->GetCible(), 1);
    EXPECT_EQ(cifNodes[1]->GetLibelle(), QStringLiteral("rôle"));
    EXPECT_EQ(TitleOf(cifNodes[1]->GetCif()), QStringLiteral("CIF"));
    const QList<CDrawArcContrainte*> constraintNodes = OfClass<CDrawArcContrainte>(read);
    ASSERT_EQ(constraintNodes.size(), 2);
    EXPECT_EQ(constraintNodes[0]->m_nKind, DrawKind::ArcContrainte);
    EXPECT_EQ(TitleOf(constraintNodes[0]->GetContrainte()), QStringLiteral("X"));
    const QList<CDrawArcRegle*> ruleNodes = OfClass<CDrawArcRegle>(read);
    ASSERT_EQ(ruleNodes.size(), 2);
    EXPECT_EQ(TitleOf(ruleNodes[0]->GetCif()), QStringLiteral("CIF"));
    const QList<CDrawArcObjetLibre*> freeNodes = OfClass<CDrawArcObjetLibre>(read);
    ASSERT_EQ(freeNodes.size(), 3);
    EXPECT_EQ(TitleOf(freeNodes[0]->GetRegle()), QStringLiteral("R1"));
    // The link made between illustrations has one item from its creation, of a kind of its own;
    // the test added none.
    ASSERT_EQ(Items(freeNodes[0]).size(), 1);
    EXPECT_EQ(Items(freeNodes[0]).first()->nGenre, int(PARAM_OBJET_LIBRE));
}

TEST_F(LinkTest, RecordBytesAreTheComplementThenTheAnchorAfterTheLinksPass)
{
    // The node is written on its own, never added to the document, so it has no owner, neighbours
    // or texts to record.
    CDrawArc node(&doc);
    node.complement.bOnDeleteCascade = 1;
    node.complement.bAutre = 1;
    node.complement.strAutre = QStringLiteral("X");
    // Chosen for the bytes: -3 is FD FF FF FF, and 70000 is 0x11170, stored as 70 11 01 00, which
    // would not fit in 16 bits.
    node.rattach.pt = CPoint(-3, 70000);

    Archive common;
    node.CDrawObj::Serialize(common);
    // The text is encoded by an Archive of its own, so the test fixes where the string stands
    // without repeating how strings are stored.
    Archive text;
    text.WriteString(QStringLiteral("X"));
    Archive record;
    node.Serialize(record);
    const QByteArray bytes = record.TakeData();
    // After the common part come three ints of four bytes, delete cascade 1, update cascade 0,
    // other 1, and then the text.
    const QByteArray expected = common.TakeData()
        + QByteArray::fromHex("01000000" "00000000" "01000000") + text.TakeData();
    // Compared as hexadecimal so that a failure prints readable bytes.
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    // Pointers and anchor are not part of the record above: they are written by a separate call,
    // which needs the document. With no element to refer to, the six numbers make 24 zero bytes.
    Archive links;
    links.SetDocument(&doc);
    node.SerializeLinks(links);
    // Six element numbers (none here), then the anchor: WORD state, point, DWORD 0.
    EXPECT_EQ(links.TakeData().toHex(),
              QByteArray(24, '\0').toHex() + QByteArray("0000" "fdffffff" "70110100" "00000000"));
}

TEST_F(LinkTest, FilesBeforeVersion39HaveNoComplement)
{
    // Two free nodes and nothing else, so that the stream holds only link records.
    doc.m_settings.AfficherCascade = 4;
    // Setting 4 is in force when the nodes are constructed, so both cascades start at 1. A
    // complement that is not read then shows as 0.
    auto* first = new CDrawArc(&doc);
    auto* second = new CDrawArc(&doc);
    doc.AddObject(first);
    doc.AddObject(second);
    // The chain is doubly linked and each direction is set by its own call; leaving one out would
    // give two heads or a broken walk.
    first->SetNext(second);
    second->SetPrevious(first);
    first->rattach.pt = CPoint(11, 12);
    second->rattach.pt = CPoint(21, 22);
    // Set on the first node alone, and without bAutre: the text is stored whether or not its flag
    // is on.
    first->complement.strAutre = QStringLiteral("ON DELETE SET NULL");
    const std::vector<CDrawArc*> nodes{first, second};

    Archive out;
    out.SetDocument(&doc);
    // Writes the element stream by itself, so the bytes hold these two nodes and no texts or end
    // elements.
    doc.WriteElementStream(out, ObjectList{first, second});
    const QByteArray current = out.TakeData();

    // The same stream as files before version 45 hold it (no view mask at the end of the
    // common record), and before version 39 (no complement after it either).
    auto older = [&](bool withComplement) {
        QByteArray bytes = current;
        // Moves forward with the loop, so that the second node is searched for from the place of
        // the first and not from the start of the stream.
        qsizetype from = 0;
        for (CDrawArc* n : nodes) {
            Archive common;
            n->CDrawObj::Serialize(common);
            Archive complement;
            n->complement.Serialize(complement);
            const QByteArray c = common.TakeData();
            const QByteArray k = complement.TakeData();
            // Both parts are searched for together, which fixes the place where the common record
            // ends and the complement begins.
            const qsizetype at = bytes.indexOf(c + k, from);
            EXPECT_GE(at, 0);
            // The view mask is the last four bytes of the common record, directly before the
            // complement, so one removal takes both. With a common record of 64 bytes and a
            // complement of 16, a file before version 39 loses 20 bytes from offset 60, one before
            // version 45 just 4.
            bytes.remove(at + c.size() - 4, 4 + (withComplement ? 0 : k.size()));
            from = at;
        }
        return bytes;
    };

    struct Case { int version; QByteArray bytes; int cascade; QString autre; };
    // The three versions stand on either side of the gate at 39 and at the current format. At 38
    // nothing was stored, so the cascades come back as 0 although they were 1 in the model.
    const Case cases[] = {
        {38, older(false), 0, QString()},
        {39, older(true), 1, QStringLiteral("ON DELETE SET NULL")},
        {MODEL_FILE_VERSION, current, 1, QStringLiteral("ON DELETE SET NULL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CZizarirDoc other;
        const QList<CDrawArc*> read = OfClass<CDrawArc>(Load(other, c.bytes, c.version));
        ASSERT_EQ(read.size(), 2);
        // Both nodes must again form one chain, which shows that the links pass was read from the
        // right place too.
        const QList<CDrawArc*> heads = Heads(read);
        ASSERT_EQ(heads.size(), 1);
        CDrawArc* head = heads.first();
        auto* tail = dynamic_cast<CDrawArc*>(head->m_pSuivant);
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(head->complement.bOnDeleteCascade, c.cascade);
        EXPECT_EQ(head->complement.bOnUpdateCascade, c.cascade);
        // The flag stays 0 in all three cases, even where the text comes back: one is not derived
        // from the other.
        EXPECT_EQ(head->complement.bAutre, 0);
        EXPECT_EQ(head->complement.strAutre, c.autre);
        // The records after the complement still line up.
        EXPECT_EQ(head->rattach.pt, CPoint(11, 12));
        EXPECT_EQ(tail->rattach.pt, CPoint(21, 22));
    }
}

TEST_F(LinkTest, LoadingNeverLowersTheLinkCounter)
{
    Link(Entity(QStringLiteral("A")), Association(QStringLiteral("R")));
    const QByteArray bytes = Save();
    CZizarirDoc other;
    // Well above any number in the saved file. With the test that starts from 1, this fixes the
    // rule: the counter ends at the larger of its own value and the highest number read.
    other.m_compteurs[CZizarirDoc::CompteurLien] = 500;
    Load(other, bytes);
    EXPECT_EQ(other.m_compteurs[CZizarirDoc::CompteurLien], 500);
}

TEST_F(LinkTest, UndoRestoresLinksFromTheSnapshot)
{
    TestElement* client = Entity(QStringLiteral("Client"));
    TestElement* passer = Association(QStringLiteral("Passer"));
    auto leg = Link(client, passer, {CPoint(40, 60)});
    leg.front()->complement.bOnUpdateCascade = 1;
    // The first flag is 0 here, so the role is kept but hidden from the short label; the checks
    // after the undo read it through both labels.
    leg.front()->SetRole(QStringLiteral("acheteur"), 0, 1, 0);
    Link<CDrawArcCif>(AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF")), client).front()->SetCible(1);
    // This is the state expected back. The edits that follow change the role, its flag and the
    // cascade, so each of them has to be undone.
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    leg.front()->SetRole(QStringLiteral("vendeur"), 1, 1, 0);
    leg.front()->complement.bOnUpdateCascade = 0;
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);

    doc.UndoRedo(true);

    // The nodes held in `leg` belong to the state that was left, so the chain is taken afresh from
    // the model. The CIF link does not count here, its class being another.
    const QList<CDrawArc*> heads = Heads(OfClass<CDrawArc>(doc.m_objets));
    ASSERT_EQ(heads.size(), 1);
    CDrawArc* head = heads.first();
    EXPECT_EQ(head->CountChain(), 3);
    EXPECT_EQ(head->complement.bOnUpdateCascade, 1);
    EXPECT_EQ(static_cast<CDrawArc*>(head->m_pSuivant)->rattach.pt, CPoint(40, 60));
    ASSERT_EQ(Items(head).size(), 2);
    int flag = 0;
    // A role that is not displayed answers the marker text as its short label and its real text as
    // its alternative one.
    EXPECT_EQ(head->GetShortLabel(Items(head)[1]), TEXT_NE_PAS_AFFICHER);
    EXPECT_EQ(head->GetAltLabel(Items(head)[1], flag), QStringLiteral("acheteur"));
    EXPECT_EQ(TitleOf(head->GetEntite()), QStringLiteral("Client"));
    const QList<CDrawArcCif*> cifNodes = OfClass<CDrawArcCif>(doc.m_objets);
    ASSERT_EQ(cifNodes.size(), 2);
    EXPECT_EQ(cifNodes[0]->GetCible(), 1);
}

// ---- Construction and copies ------------------------------------------------------------

TEST_F(LinkTest, CascadePresetsFollowTheDocumentSetting)
{
    struct Case { int setting; int onDelete; int onUpdate; };
    // Settings 0 and 1 preset nothing, 2 presets the delete cascade, 3 the update cascade and 4
    // both.
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {4, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        doc.m_settings.AfficherCascade = c.setting;
        // The preset is applied by the constructor, so the links have to be made after the setting
        // is changed, afresh in each round.
        const CDrawArc leg(&doc);
        const CDrawArc inheritance(&doc, DrawKind::ArcHeritage);
        const CDrawArcCif cif(&doc);
        // The cast brings the CIF link to the type of the others, as the list needs a single one.
        for (const CDrawArc* link : {&leg, &inheritance, static_cast<const CDrawArc*>(&cif)}) {
            EXPECT_EQ(link->complement.bOnDeleteCascade, c.onDelete);
            EXPECT_EQ(link->complement.bOnUpdateCascade, c.onUpdate);
            EXPECT_EQ(link->complement.bAutre, 0);
        }
    }
    // The class factory's node and a link between illustrations get no preset.
    const CDrawArc loaded;
    // The loop ended with setting 4, so the empty complement shows that this class ignores the
    // setting, not that the setting was off.
    const CDrawArcObjetLibre illustration(&doc);
    EXPECT_EQ(loaded.complement, CComplementCleEtrangere());
    EXPECT_EQ(illustration.complement, CComplementCleEtrangere());
    EXPECT_EQ(loaded.m_nKind, DrawKind::Arc);
    EXPECT_EQ(loaded.GetType(), DrawType::Arc);
}

TEST_F(LinkTest, CopyToGivesANodeWithoutPointersIntoTheModel)
{
    TestElement* client = Entity(QStringLiteral("Client"));
    TestElement* passer = Association(QStringLiteral("Passer"));
    auto first = Link(client, passer);
    auto second = Link(Entity(QStringLiteral("Produit")), passer);
    CDrawArc* head = first.front();
    head->complement.bOnUpdateCascade = 1;
    head->complement.strAutre = QStringLiteral("SET NULL");
    head->bFusionUML = 1;
    head->bFusionPrincipal = 1;
    // The merge pointers refer to nodes of the live model. The copy may keep the flags but none of
    // these pointers.
    head->pFusionAutre = second.back();
    head->pFusionDebutUML = head;
    head->pFusionSuiteUML = second.back();
    head->rattach.pt = CPoint(3, 4);
    ASSERT_EQ(head->GetRelation(), passer); // fills a cache the copy must not share

    CloneList list;
    // Given the node itself as first argument, CopyTo makes no copy and leaves the list empty.
    EXPECT_EQ(head->CopyTo(head, list), nullptr);
    EXPECT_TRUE(list.empty());

    // The list owns the clones; the pointer returned refers to its first entry and is valid as
    // long as the list is.
    auto* copy = dynamic_cast<CDrawArc*>(head->CopyTo(nullptr, list));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(list.size(), 4u); // the node, then its three texts
    EXPECT_EQ(list.front().get(), copy);
    // The exact class is compared, since the cast above would also accept a derived one.
    EXPECT_EQ(typeid(*copy), typeid(CDrawArc));
    EXPECT_EQ(copy->rattach.nAncre, 1);
    EXPECT_EQ(copy->rattach.pt, CPoint(3, 4));
    EXPECT_EQ(copy->complement, head->complement);
    EXPECT_EQ(copy->bFusionUML, 1);
    EXPECT_EQ(copy->bFusionPrincipal, 1);
    for (CDrawArc* p : {copy->pFusionAutre, copy->pFusionDebutUML, copy->pFusionSuiteUML, copy->pFusionDebutMLD,
                        copy->pFusionSuiteMLD})
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(copy->m_pProprietaire, nullptr);
    EXPECT_EQ(copy->m_pSuivant, nullptr);
    // The copy starts with its cache marked as not computed. A copied one would go on answering
    // the association of the source model.
    EXPECT_EQ(copy->relationCache.bCalcule, 0);
    ASSERT_NE(copy->m_pCorps, nullptr);
    // The body is a text of its own with its own item list, so changing an item of the copy does
    // not reach the original.
    EXPECT_NE(copy->m_pCorps, head->m_pCorps);
    EXPECT_EQ(copy->m_pCorps->lstParametres.size(), 1);

    // A typed link copies its class and anchor, not the complement.
    TestElement* cif = AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF"));
    auto cifLink = Link<CDrawArcCif>(cif, client);
    // Makes the source differ from the default, so that the default complement found in the copy
    // means it was not copied.
    cifLink.front()->complement.bAutre = 1;
    CloneList typed;
    CDrawObj* typedCopy = cifLink.front()->CopyTo(nullptr, typed);
    ASSERT_NE(typedCopy, nullptr);
    EXPECT_EQ(typeid(*typedCopy), typeid(CDrawArcCif));
    EXPECT_EQ(static_cast<CDrawArcCif*>(typedCopy)->complement, CComplementCleEtrangere());
    EXPECT_EQ(static_cast<CDrawArcCif*>(typedCopy)->rattach.nAncre, 1);
}

TEST_F(LinkTest, GenerationJobsCloneLegsCifAndConstraintLinksOnly)
{
    TestElement* client = Entity(QStringLiteral("Client"));
    TestElement* passer = Association(QStringLiteral("Passer"));
    TestElement* cif = AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF"));
    TestElement* regle = AddNamedElement(doc, DrawKind::Regle, QStringLiteral("R"));
    // The bend gives this leg three nodes against two for the other links, which the counts below
    // depend on.
    Link(client, passer, {CPoint(1, 1)});
    Link<CDrawArcCif>(cif, passer);
    Link<CDrawArcContrainte>(AddNamedElement(doc, DrawKind::Contrainte, QStringLiteral("X")), passer);
    Link<CDrawArcRegle>(regle, cif);
    Link<CDrawArcObjetLibre>(AddNamedElement(doc, DrawKind::Titre, QStringLiteral("Note")), regle);

    doc.Regenerate();
    // The launcher of the test keeps the job instead of hiding it, so its snapshot can be examined
    // here.
    ASSERT_EQ(t.launcher.jobs.size(), 1u);
    const CZizarirDoc& snapshot = *t.launcher.jobs[0]->Snapshot();
    // Counts nodes by kind, not links. Comparing the whole map also proves that the rule link and
    // the free link left no entry in it.
    QMap<int, int> kinds;
    for (const CDrawObj* clone : snapshot.m_objets)
        if (dynamic_cast<const CDrawArc*>(clone))
            ++kinds[clone->m_nKind];
    // Three nodes for the leg with its bend, two each for the CIF link and the constraint link.
    const QMap<int, int> expected{{DrawKind::Arc, 3}, {DrawKind::ArcCif, 2}, {DrawKind::ArcContrainte, 2}};
    EXPECT_EQ(kinds, expected);

    // The cloned leg finds its cloned ends.
    const QSet<const CDrawObj*> live(doc.m_objets.begin(), doc.m_objets.end());
    for (CDrawObj* clone : snapshot.m_objets) {
        // One check per leg is enough, so the nodes that have a predecessor are passed over.
        if (clone->m_nKind != DrawKind::Arc || clone->m_pPrecedent)
            continue;
        auto* leg = static_cast<CDrawArc*>(clone);
        ASSERT_NE(leg->GetEntite(), nullptr);
        EXPECT_FALSE(live.contains(leg->GetEntite()));
        EXPECT_EQ(TitleOf(leg->GetEntite()), QStringLiteral("Client"));
        EXPECT_EQ(TitleOf(leg->GetRelation()), QStringLiteral("Passer"));
    }
}

// ---- Ends and orientation ---------------------------------------------------------------

TEST_F(LinkTest, EveryNodeFindsTheSameEndsBeforeAndAfterOrientation)
{
    TestElement* client = Entity(QStringLiteral("Client"));
    TestElement* passer = Association(QStringLiteral("Passer"));
    // Drawn from the association to the entity, the reverse of the other legs, so that there is
    // something to turn round.
    auto nodes = Link(passer, client, {CPoint(50, 70)});
    nodes.front()->rattach.pt = CPoint(1, 2);
    nodes.back()->rattach.pt = CPoint(8, 9);

    // The ends are found by kind and not by position: the head, the bend and the tail give the
    // same two answers.
    for (CDrawArc* n : nodes) {
        EXPECT_EQ(n->GetRelation(), passer);
        EXPECT_EQ(n->GetEntite(), client);
    }

    // The argument is the kind of element wanted at the tail. It is already there, so neither
    // owners nor points move.
    nodes.front()->OrientTo(DrawType::Entite); // the entity is already at the tail
    EXPECT_EQ(nodes.back()->m_pProprietaire, client);
    EXPECT_EQ(nodes.front()->rattach.pt, CPoint(1, 2));

    // Asked of the bend, yet it turns the whole chain: the call works from any node.
    nodes[1]->OrientTo(DrawType::Relation);
    for (CDrawArc* n : nodes)
        n->InvalidateCaches();
    EXPECT_EQ(nodes.front()->m_pProprietaire, client);
    EXPECT_EQ(nodes.back()->m_pProprietaire, passer);
    EXPECT_EQ(nodes[1]->m_pProprietaire, nullptr);
    // Each end's point goes with its owner: (1, 2) and (8, 9) have changed places, while the bend
    // between them has kept its own.
    EXPECT_EQ(nodes.front()->rattach.pt, CPoint(8, 9));
    EXPECT_EQ(nodes.back()->rattach.pt, CPoint(1, 2));
    EXPECT_EQ(nodes[1]->rattach.pt, CPoint(50, 70));
    EXPECT_EQ(nodes[1]->rattach.nAncre, 0);
    // The nodes keep their places; the head keeps the texts.
    EXPECT_EQ(nodes.front()->m_pSuivant, nodes[1]);
    EXPECT_EQ(TitleOf(nodes.back()->GetHead()), QStringLiteral("Lien"));
    // The linked-element lists follow the owners.
    EXPECT_TRUE(passer->m_liens.contains(nodes.back()));
    EXPECT_FALSE(passer->m_liens.contains(nodes.front()));
    EXPECT_TRUE(client->m_liens.contains(nodes.front()));
    for (CDrawArc* n : nodes) {
        EXPECT_EQ(n->GetRelation(), passer);
        EXPECT_EQ(n->GetEntite(), client);
    }
}

TEST_F(LinkTest, AChainWithoutElementAtAnEndHasNoSuchEndAndKeepsItsOrientation)
{
    TestElement* client = Entity(QStringLiteral("Client"));
    auto nodes = Link(client, nullptr);
    nodes.back()->rattach.pt = CPoint(30, 30);
    EXPECT_EQ(nodes.back()->GetRelation(), nullptr);
    EXPECT_EQ(nodes.back()->GetEntite(), client);
    // No association can be brought to the tail, so the chain is left as it was instead of moving
    // Client there.
    nodes.front()->OrientTo(DrawType::Relation);
    EXPECT_EQ(nodes.front()->m_pProprietaire, client);
    EXPECT_EQ(nodes.back()->rattach.pt, CPoint(30, 30));

    // A link between two entities has no association either, at any node.
    auto between = Link(client, Entity(QStringLiteral("Produit")), {CPoint(5, 5)});
    EXPECT_EQ(between[1]->GetRelation(), nullptr);
    // Both ends are entities, so either would fit; the one at the head is answered.
    EXPECT_EQ(between[1]->GetEntite(), client);
}

// An end element that places the anchor of a link reaching it: it keeps what it was
// given and, when asked, turns the anchor into a free point where the pointer is.
class AnchoringElement : public TestElement {
public:
    using TestElement::TestElement;
    // Records what it receives before it changes anything, so the test can see the state the node
    // was in at the moment of the call.
    int InitLinkAnchor(const CPoint& point, CRattach& anchor) override
    {
        given = point;
        numberGiven = anchor.nAncre;
        if (freePoint) {
            anchor.nAncre = 0;
            anchor.pt = point;
        }
        return answer;
    }
    // Starting values that no call in the test passes, so an anchor that was not asked for cannot
    // look like one that was.
    CPoint given{-1, -1};
    int numberGiven = -1;
    bool freePoint = false;
    // An unusual value, to show that it is handed back unchanged by the node.
    int answer = 7;
};

TEST_F(LinkTest, AttachToNearestTakesTheElementTheFinderGives)
{
    auto* passer = new AnchoringElement(&doc, DrawKind::Relation);
    doc.AddObject(passer);
    TestElement* client = Entity(QStringLiteral("Client"));
    CDrawArc node(&doc);
    node.rattach.pt = CPoint(30, 40);
    QList<int> masks;
    // Stands in for the search under the pointer: it notes each mask and prefers the entity when
    // the mask admits both kinds. The mask therefore decides which element the node gets.
    auto finder = [&](ViewContext*, const CPoint&, int mask) -> CDrawObj* {
        masks.append(mask);
        return mask & DrawKind::Entite ? client : (mask & DrawKind::Relation ? passer : nullptr);
    };

    // The element prepares the anchor from the pointer, once the node is its own with
    // anchor number 1, and its answer is the answer.
    EXPECT_EQ(node.AttachToNearest(&view, CPoint(4, 5), DrawKind::Relation, finder), 7);
    EXPECT_EQ(node.m_pProprietaire, passer);
    EXPECT_EQ(passer->given, CPoint(4, 5));
    EXPECT_EQ(passer->numberGiven, 1);
    EXPECT_EQ(node.rattach.nAncre, 1);
    EXPECT_TRUE(passer->m_liens.contains(&node));
    // The pointer is not the anchor's point: only the element places it.
    EXPECT_EQ(node.rattach.pt, CPoint(30, 40));

    // Without a mask the node looks for its owner's kind again; this time the element
    // makes the anchor a free point at the pointer.
    passer->freePoint = true;
    passer->answer = 0;
    // Mask 0 with an owner: the kind of that owner is searched for, which is why Relation stands
    // twice in the list of masks checked below.
    EXPECT_EQ(node.AttachToNearest(&view, CPoint(8, 9), 0, finder), 0);
    EXPECT_EQ(node.rattach.nAncre, 0);
    EXPECT_EQ(node.rattach.pt, CPoint(8, 9));
    node.SetOwner(nullptr);
    // Without owner either, for any kind a link may end on; an element that does not
    // place anchors answers 0 and leaves the point.
    node.rattach.pt = CPoint(30, 40);
    EXPECT_EQ(node.AttachToNearest(&view, CPoint(4, 5), 0, finder), 0);
    // The wide mask also admits entities, so the finder now gives Client and the node changes
    // owner.
    EXPECT_EQ(node.m_pProprietaire, client);
    EXPECT_EQ(node.rattach.nAncre, 1);
    EXPECT_EQ(node.rattach.pt, CPoint(30, 40));
    // Read in order, the masks show the three sources: the caller's, the owner's kind, and the set
    // of kinds used when there is neither.
    EXPECT_EQ(masks, (QList<int>{DrawKind::Relation, DrawKind::Relation, 0x6C499D}));
    EXPECT_FALSE(passer->m_liens.contains(&node));
    node.SetOwner(nullptr);
    // The finder has nothing for this kind: the node stays without owner and the answer is 0.
    EXPECT_EQ(node.AttachToNearest(&view, CPoint(4, 5), DrawKind::Image, finder), 0);
    EXPECT_EQ(node.m_pProprietaire, nullptr);
}

TEST_F(LinkTest, ARectangleMeetsANodesSquareOrItsIncomingSegment)
{
    // Two free nodes at (0, 0) and (200, 0).
    auto nodes = Link(nullptr, nullptr);
    CDrawArc* head = nodes.front();
    CDrawArc* tail = nodes.back();
    // The segment runs along the horizontal axis from (0, 0) to (200, 0) and belongs to the tail,
    // being the one that comes into it. The head has no incoming segment and can be met at its own
    // point alone.
    tail->rattach.pt = CPoint(200, 0);

    struct Case {
        const char* name;
        CRect rect;
        bool headMeets;
        bool tailMeets;
        // Set to 1 when the segment was met away from the node's square. A rectangle on the tail's
        // point also crosses the segment, but the square counts first and the value stays 0.
        int tailSegmentHit;
    };
    // The segment has a tolerance between 3 and 5: a rectangle starting 3 below the line meets it,
    // one starting 5 below does not. The second case gives the corners in reverse, which must not
    // change the answer.
    const Case cases[] = {
        {"across the middle of the segment", CRect(90, -10, 110, 10), false, true, 1},
        {"given right to left, bottom to top", CRect(110, 10, 90, -10), false, true, 1},
        {"on the head's point", CRect(-3, -3, 3, 3), true, false, 0},
        {"touching the head's square only", CRect(5, 5, 20, 20), true, false, 0},
        {"on the tail's point", CRect(195, -3, 205, 3), false, true, 0},
        {"a corner 3 below the segment", CRect(100, 3, 110, 13), false, true, 1},
        {"a corner 5 below the segment", CRect(100, 5, 110, 15), false, false, 0},
        {"beyond the tail", CRect(220, -10, 240, 10), false, false, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, since a call that meets no segment leaves the value as it was
        // given.
        int headHit = 0;
        int tailHit = 0;
        EXPECT_EQ(head->IntersectsRect(c.rect, &view, &headHit), c.headMeets) << c.name;
        EXPECT_EQ(headHit, 0) << c.name;
        EXPECT_EQ(tail->IntersectsRect(c.rect, &view, &tailHit), c.tailMeets) << c.name;
        EXPECT_EQ(tailHit, c.tailSegmentHit) << c.name;
    }
}

// ---- Copy and removal -------------------------------------------------------------------

TEST_F(LinkTest, ALinkIsCopiedOnlyWithBothItsEnds)
{
    // Pasting creates elements from the class names in the stream, so the test's own class has to
    // be registered before the first copy.
    RegisterSerialClass<SelectedOnlyElement>("CTestSelectedOnly");
    auto addEnd = [&](int kind, const QString& name) {
        auto* e = new SelectedOnlyElement(&doc, kind);
        doc.AddObject(e);
        // The title is what identifies the pasted end elements later; it has to be in the document
        // as well as in the element to be copied with it.
        e->m_pTitre = new CDrawTexte(&doc, name, e, TEXT_TITLE);
        doc.AddObject(e->m_pTitre);
        return e;
    };
    SelectedOnlyElement* client = addEnd(DrawKind::Entite, QStringLiteral("Client"));
    SelectedOnlyElement* passer = addEnd(DrawKind::Relation, QStringLiteral("Passer"));
    // Two bends, four nodes in all, so that one bend can be selected and the other left out.
    auto nodes = Link(client, passer, {CPoint(10, 10), CPoint(20, 20)});

    struct Case { const char* name; QList<CDrawObj*> selection; int nodesPasted; };
    // The end nodes follow their elements and need not be selected; a bend goes along if it is
    // selected. With one bend chosen that makes 2 + 1 = 3 nodes. With no node chosen, or with an
    // end element left out, nothing of the link is copied.
    const Case cases[] = {
        {"both ends and one bend", {client, passer, nodes[1]}, 3},
        {"both ends and every node", {client, passer, nodes[0], nodes[1], nodes[2], nodes[3]}, 4},
        {"one end and every node", {client, nodes[0], nodes[1], nodes[2], nodes[3]}, 0},
        {"both ends, no node", {client, passer}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_lstSelection = c.selection;
        const QByteArray stream = doc.Copy(&view);
        // A fresh document for each case, so that the nodes counted come from this paste.
        TestDocument target;
        ASSERT_TRUE(target.doc.Paste(&target.view, stream));
        EXPECT_EQ(CountLinkNodes(target.doc), c.nodesPasted);
        if (c.nodesPasted) {
            const QList<CDrawArc*> heads = Heads(OfClass<CDrawArc>(target.doc.m_objets));
            ASSERT_EQ(heads.size(), 1);
            // All pasted nodes lie in one chain, so the neighbours of a bend that was left out
            // have been joined to each other.
            EXPECT_EQ(heads.first()->CountChain(), c.nodesPasted);
            EXPECT_EQ(TitleOf(heads.first()->GetEntite()), QStringLiteral("Client"));
            EXPECT_EQ(TitleOf(heads.first()->GetRelation()), QStringLiteral("Passer"));
        }
    }
}

TEST_F(LinkTest, RemovalTakesWholeChainsAndRejoinsAroundABend)
{
    // `bends` is the number of nodes between the two ends, `nodesLeft` what should remain of the
    // link in the document.
    struct Case { const char* name; int bends; int removed; int nodesLeft; };
    // removed: 0 the entity, 1 the head, 2 the first bend, 3 the tail
    const Case cases[] = {
        {"entity of a two-node leg", 0, 0, 0},
        {"head of a two-node leg", 0, 1, 0},
        {"entity of a leg with a bend", 1, 0, 0},
        {"tail of a leg with a bend", 1, 3, 0},
        {"bend of a leg with one bend", 1, 2, 2},
        {"bend of a leg with two bends", 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument d;
        TestElement* client = AddNamedElement(d.doc, DrawKind::Entite, QStringLiteral("Client"));
        TestElement* passer = AddNamedElement(d.doc, DrawKind::Relation, QStringLiteral("Passer"));
        std::vector<CDrawArc*> nodes;
        // The chain is built by hand in a document of its own. With one bend the index runs from 0
        // to 2: node 0 goes on Client, node 2 on Passer, node 1 stays free.
        for (int i = 0; i < c.bends + 2; ++i) {
            auto* n = new CDrawArc(&d.doc);
            d.doc.AddObject(n);
            const bool end = i == 0 || i == c.bends + 1;
            if (end) {
                n->SetOwner(i == 0 ? client : passer);
                n->rattach.nAncre = 1;
            }
            if (!nodes.empty()) {
                // Both directions are set as each node is added, so the chain is complete at every
                // step of the loop.
                nodes.back()->SetNext(n);
                n->SetPrevious(nodes.back());
            }
            nodes.push_back(n);
        }
        // The cast gives the conditional expression a type that fits the element and the nodes
        // alike.
        CDrawObj* target = c.removed == 0 ? static_cast<CDrawObj*>(client)
                         : c.removed == 1 ? nodes.front()
                         : c.removed == 2 ? nodes[1]
                                          : nodes.back();
        d.doc.RemoveObject(&d.view, target, true);

        // Losing an end element or an end node takes the whole link. Losing a bend takes that node
        // alone: three nodes leave two, four leave three.
        EXPECT_EQ(CountLinkNodes(d.doc), c.nodesLeft);
        EXPECT_TRUE(d.doc.Contains(passer));
        // The stored node pointers may be used only in this branch, where the chain survives; in
        // the other cases its nodes have gone from the model.
        if (c.nodesLeft) {
            // The chain is whole again, from the entity to the association.
            EXPECT_EQ(nodes.front()->CountChain(), c.nodesLeft);
            EXPECT_EQ(nodes.front()->GetTail(), nodes.back());
            EXPECT_EQ(nodes.back()->GetEntite(), client);
        }
        for (CDrawObj* e : d.doc.m_objets) {
            EXPECT_FALSE(e->IsSingleSegment() && dynamic_cast<CDrawArc*>(e));
            // The target is used here for its address alone. An element that still listed it would
            // keep a link to something no longer in the model.
            EXPECT_FALSE(e->m_liens.contains(target));
        }
    }
}

TEST_F(LinkTest, RemovingALegLeavesNoMergedPointerToIt)
{
    TestElement* passer = Association(QStringLiteral("Passer"));
    auto first = Link(Entity(QStringLiteral("Client")), passer);
    auto second = Link(Entity(QStringLiteral("Produit")), passer);
    // The merge is set up by hand in both directions, on every node, so that removing one leg
    // leaves several references to be cleared on the other.
    for (CDrawArc* n : first) {
        n->bFusionUML = n->bFusionPrincipal = 1;
        n->pFusionAutre = second.back();
    }
    for (CDrawArc* n : second) {
        n->bFusionUML = 1;
        n->pFusionAutre = first.front();
    }
    // The drawing order of the merged line also leads to the second leg, through a pointer
    // separate from the partner.
    first.front()->pFusionDebutUML = first.front();
    first.front()->pFusionSuiteUML = second.back();

    // The head is removed, but the references held by the first leg point to the tail as well as
    // the head. Clearing those to the removed node alone would not be enough.
    doc.RemoveObject(&view, second.front(), true);

    ASSERT_EQ(CountLinkNodes(doc), 2);
    for (CDrawArc* n : first) {
        EXPECT_EQ(n->pFusionAutre, nullptr);
        EXPECT_EQ(n->pFusionSuiteUML, nullptr);
        // The flag goes with the pointer: a leg still marked as merged would be treated as having
        // a partner.
        EXPECT_EQ(n->bFusionUML, 0);
    }
    // Selecting the remaining leg in UML reaches nothing that was removed.
    view.m_bUML = 1;
    // Selection follows the merge in this presentation, so a pointer left behind would be followed
    // here.
    first.front()->SelectWithLinked(&view, first.front());
    EXPECT_TRUE(view.m_lstMarques.contains(first.back()));
}

TEST_F(LinkTest, SelectingAMergedLegSelectsItsPartnerInThatPresentationOnly)
{
    TestElement* passer = Association(QStringLiteral("Passer"));
    auto first = Link(Entity(QStringLiteral("Client")), passer);
    auto second = Link(Entity(QStringLiteral("Produit")), passer);
    // Selection does not run through the association in these tests: keep it out.
    passer->m_liens.clear();
    first.front()->bFusionMLD = 1;
    // The partner is given by its tail, while the check below looks at its head: selection has to
    // spread along the whole partner chain.
    first.front()->pFusionAutre = second.back();

    view.m_bMLD = 1;
    first.front()->SelectWithLinked(&view, first.front());
    EXPECT_TRUE(view.m_lstMarques.contains(second.front()));

    // The marks of the first selection would otherwise still be there and hide the difference
    // between the presentations.
    view.ClearSelectionLists();
    view.m_bMLD = 0;
    view.m_bUML = 1;
    first.front()->SelectWithLinked(&view, first.front());
    // The merge was flagged for the MLD alone, so the same partner pointer is not followed in UML.
    EXPECT_FALSE(view.m_lstMarques.contains(second.front()));
    // A link's own label does not select it.
    EXPECT_FALSE(first.front()->AcceptsLinkedSelection(&view, first.front(), first.front()->m_pCorps));
    EXPECT_TRUE(first.front()->AcceptsLinkedSelection(&view, nullptr, nullptr));
}

// ---- Urbanisation views -----------------------------------------------------------------

TEST_F(LinkTest, ALinkBelongsToTheViewsBothItsEndsBelongTo)
{
    doc.m_nVueMax = 3;
    // View n is bit n of the mask, so views 1, 2 and 3 have the values 2, 4 and 8.
    constexpr int view2 = 1 << 2, view3 = 1 << 3, view1 = 1 << 1;
    TestElement* client = Entity(QStringLiteral("Client"));
    TestElement* passer = Association(QStringLiteral("Passer"));
    // Client lacks view 1 and Passer lacks view 2; view 3 is the one they share.
    client->m_nMasqueVues = 1 | view2 | view3;
    passer->m_nMasqueVues = 1 | view1 | view3;
    auto nodes = Link(client, passer, {CPoint(5, 5)});

    // Updates come to every node of a chain, but the head leaves the mask at 0 and the work is
    // done at the tail.
    nodes.front()->UpdateViewMembership(); // only the tail computes
    EXPECT_EQ(nodes.front()->m_nMasqueVues, 0);
    nodes.back()->UpdateViewMembership();
    // Every bit is set except those of the views that either end lacks: 2 | 4 is 6, and its
    // complement is 0xFFFFFFF9, or -7 as an int. The complement is taken unsigned and then
    // converted.
    const int expected = int(~std::uint32_t(view1 | view2));
    for (CDrawArc* n : nodes)
        EXPECT_EQ(n->m_nMasqueVues, expected);
    // The link shows in the view both ends belong to, and not in view 2, which Client alone
    // belongs to.
    view.m_nMasqueVues = view3;
    EXPECT_TRUE(nodes.front()->IsInActiveView(&view));
    view.m_nMasqueVues = view2;
    EXPECT_FALSE(nodes.front()->IsInActiveView(&view));

    // With one end missing only the other end's views count.
    auto loose = Link(client, nullptr);
    // The tail computes even without an owner. Client lacks view 1 alone, so the mask is the
    // complement of 2.
    loose.back()->UpdateViewMembership();
    EXPECT_EQ(loose.front()->m_nMasqueVues, int(~std::uint32_t(view1)));
}

// ---- Geometry of a node -----------------------------------------------------------------

namespace {

// An element whose links attach at its centre.
class BoxElement : public TestElement {
public:
    using TestElement::TestElement;
    // The centre is what a link attached to the element takes as its end point: for the box used
    // below, (150, 120).
    CPoint GetCentre(ViewContext*) override { return rect.CenterPoint(); }
};

} // namespace

TEST_F(LinkTest, AttachedNodesFollowTheirElementAndFreeNodesTheirPoint)
{
    // From the centre of the box at (150, 120) the chain goes to a bend at (300, 50) and then to a
    // free end, so attached and free nodes can be compared in one link.
    auto* box = new BoxElement(&doc, DrawKind::Entite, CRect(100, 100, 200, 140));
    doc.AddObject(box);
    auto nodes = Link(box, nullptr, {CPoint(300, 50)});
    CDrawArc* head = nodes.front();
    CDrawArc* bend = nodes[1];
    CDrawArc* end = nodes.back();
    end->rattach.pt = CPoint(300, 200);

    EXPECT_EQ(head->GetLinkPoint(&view), CPoint(150, 120));
    EXPECT_EQ(head->GetHandle(1), CPoint(150, 120));
    // The node attached to an element has a handle of 8, the bend a larger one of 12.
    EXPECT_EQ(head->GetHandleSize(), 8);
    EXPECT_EQ(bend->GetHandleSize(), 12);
    EXPECT_EQ(bend->GetHandleCount(), 1);

    head->MoveBy(CSize(10, 10), &view); // its element places it
    EXPECT_EQ(head->GetLinkPoint(&view), CPoint(150, 120));
    // A free node adds the offset to its point: (300, 50) becomes (310, 40).
    bend->MoveBy(CSize(10, -10), &view);
    EXPECT_EQ(bend->GetCentre(&view), CPoint(310, 40));
    bend->MoveHandleTo(1, CPoint(250, 60), &view);
    EXPECT_EQ(bend->GetLinkPoint(&view), CPoint(250, 60));

    // A node's box is its incoming segment's, 5 wider; the head has none.
    EXPECT_TRUE(IsSentinel(head->GetRect(&view)));
    // The incoming segment runs from (150, 120) to (250, 60); widened by 5 on every side it gives
    // 145, 55, 255, 125.
    EXPECT_EQ(bend->GetRect(&view), CRect(145, 55, 255, 125));
    EXPECT_EQ(end->GetRect(&view), CRect(245, 55, 305, 205));
    // Rounded bends reach into the segment before.
    doc.m_settings.CassureArrondie = 10;
    // The box is kept once computed, so a change of setting shows only after the cache is reset.
    end->ResetLayoutCache(true);
    // The box now covers both segments, hence the left side at 145, which comes from the segment
    // before. The right and bottom sides are one further out than the 305 and 205 found without
    // rounding.
    EXPECT_EQ(end->GetRect(&view), CRect(145, 55, 306, 206));

    // A print scales free points only, and gives them back afterwards.
    for (CDrawArc* n : nodes)
        n->SavePenWidths();
    for (CDrawArc* n : nodes)
        n->ScalePenWidths(1.5);
    // (250, 60) times 1.5 is (375, 90). The attached head takes its place from the element and is
    // not scaled a second time.
    EXPECT_EQ(bend->rattach.pt, CPoint(375, 90));
    EXPECT_EQ(head->GetLinkPoint(&view), CPoint(150, 120));
    for (CDrawArc* n : nodes)
        n->RestorePenWidths();
    // The point saved before scaling comes back exactly, with no division that could round it.
    // Saving therefore has to come before scaling.
    EXPECT_EQ(bend->rattach.pt, CPoint(250, 60));
    EXPECT_EQ(end->rattach.pt, CPoint(300, 200));
}

// A long run of links each attached at both ends to the one before it: whether the last
// is in the selection is answered without exhausting the stack, and one unselected link
// anywhere down the run leaves it out.
TEST_F(LinkTest, LinksOnLinksAreCheckedWithoutDeepRecursion)
{
    auto* a = new SelectedOnlyElement(&doc, DrawKind::Entite);
    auto* b = new SelectedOnlyElement(&doc, DrawKind::Entite);
    doc.AddObject(a);
    doc.AddObject(b);
    view.m_lstSelection = {a, b};
    // The first link joins the two elements; the ones after it have no element of their own and
    // lead back to it step by step.
    std::vector<CDrawArc*> heads{Link(a, b).front()};
    // Both ends of a new link go to the link before it, so a check that followed each end afresh
    // would double its work at every step as well as nesting 40000 calls deep.
    for (int i = 0; i < 40000; ++i)
        heads.push_back(Link(heads.back(), heads.back()).front());
    for (CDrawArc* head : heads)
        view.m_lstSelection.append(head);

    EXPECT_TRUE(heads.back()->IsInSelection(&view));
    // The link taken out is near the beginning, 39995 steps away from the one that is asked, so
    // the answer has to be carried along almost the whole run.
    view.m_lstSelection.removeAll(heads[5]);
    EXPECT_FALSE(heads.back()->IsInSelection(&view));
}

// ---- What an edit lays out again ----------------------------------------------------------

TEST_F(LinkTest, AnEditReachesItsLinksWholeChainsAndTheirTextsInTheModelsOrder)
{
    TestElement* a = Entity(QStringLiteral("A"));
    TestElement* r = Association(QStringLiteral("R"));
    TestElement* far = Entity(QStringLiteral("Loin"));
    const std::vector<CDrawArc*> leg = Link(a, r, {CPoint(40, 60)});
    // The other leg of the association marks the limit: an edit of A goes along its own links but
    // not through the association to Loin, and R itself is not in the expected set.
    Link(r, far);
    CDrawArc* head = leg.front();
    // Ten elements: A with its three texts, the three nodes of the leg, and the three texts of the
    // leg's head. The texts of a link hang on the head alone.
    const QSet<CDrawObj*> reached{a, a->m_pTitre, a->m_pCorps, a->m_pCommentaire, leg[0], leg[1], leg[2],
                                  head->m_pTitre, head->m_pCorps, head->m_pCommentaire};
    // Computed anew at each call, since the last step of the test reorders the model's list and
    // the expected order changes with it.
    const auto inModelOrder = [&] {
        ObjectList expected;
        for (CDrawObj* e : doc.m_objets)
            if (reached.contains(e))
                expected.append(e);
        return expected;
    };
    // The same two questions are asked in each state, so the answer may not depend on whether the
    // elements know their places.
    const auto check = [&](const char* state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(LayoutNeighbourhood(doc, {a}), inModelOrder());
        EXPECT_EQ(LayoutNeighbourhood(doc, {a->m_pTitre}), inModelOrder()) << "a text stands for its owner";
    };
    check("places never told");
    // A whole undo state tells each element its place in the model's list.
    doc.SetTempList(doc.m_objets);
    // Positions can stand for the order only if no element occurs twice in the list, which is made
    // certain before going on.
    ASSERT_TRUE(doc.TempListHoldsEachOnce());
    // Ends the temporary list; the places told to the elements remain, and the next check runs
    // with them.
    doc.SetTempList();
    check("places told");
    // Moving a text to the front makes the places told earlier wrong for it and for those it
    // passed. The result must follow the list as it is now.
    doc.m_objets.move(doc.m_objets.indexOf(head->m_pTitre), 0);
    check("the list changed since");
}
