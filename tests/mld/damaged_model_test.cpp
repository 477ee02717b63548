// A damaged model file of real conceptual elements: refused with one French message, or
// read whole, and then derived, written as MLD and SQL, saved and undone without a fault.
// The sanitizer build turns a bad read or a dangling link into a failure here.
#include "derivation_fixture.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <functional>

#include "mcd/draw_contrainte.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/generation_job.h"
#include "platform/archive.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_regle.h"
#include "support/mutation.h"

namespace {

const QString kTruncated = QStringLiteral("Impossible de lire le fichier « m.duz » : fin de fichier inattendue.");
const QString kMalformed = QStringLiteral("Impossible de lire le fichier « m.duz » : format de fichier inattendu.");
const QString kNotAModel = QStringLiteral("Impossible de lire le fichier « m.duz » : ce fichier n'est pas un modèle Zizarir.");

class DamagedModelTest : public DerivationTest {
protected:
    // Entities with identifiers and a relative one, a binary and a ternary association,
    // a CIF, a constraint, an inheritance node and a rule, each linked.
    QByteArray RichModelFile()
    {
        CDrawEntite* client = Entity(QStringLiteral("Client"), QStringLiteral("id_client"));
        CDrawEntite* commande = Entity(QStringLiteral("Commande"), QStringLiteral("num"));
        CDrawEntite* produit = Entity(QStringLiteral("Produit"), QStringLiteral("ref"));
        CDrawEntite* ligne = Entity(QStringLiteral("Ligne"), QStringLiteral("num_ligne"));
        CDrawEntite* societe = Entity(QStringLiteral("Societe"));
        Attribute(client, QStringLiteral("nom"));

        CDrawRelation* passer = Association(QStringLiteral("Passer"));
        Role(Leg(commande, passer, CARD_1_1), QStringLiteral("acheteur"));
        Leg(client, passer, CARD_0_N);

        CDrawRelation* contenir = Association(QStringLiteral("Contenir"));
        Attribute(contenir, QStringLiteral("quantite"));
        Leg(commande, contenir, CARD_1_N, 1);
        Leg(produit, contenir, CARD_0_N, 2);
        Leg(client, contenir, CARD_0_N, 3);
        Cif(contenir, {commande, produit}, {client});

        CDrawRelation* composer = Association(QStringLiteral("Composer"));
        Leg(ligne, composer, CARD_1_1)->SetRecupCle(1);
        Leg(commande, composer, CARD_1_N);

        auto* contrainte = Add(new CDrawContrainte(&doc, CPoint(500, 500)), QStringLiteral("X"));
        LinkNodes<CDrawArcContrainte>(contrainte, passer);
        LinkNodes<CDrawArcContrainte>(contrainte, contenir);

        auto* heritage = Add(new CDrawHeritage(&doc, CPoint(700, 100)), QStringLiteral("H"));
        heritage->BuildParameters();
        LinkNodes<CDrawArcHeritage>(client, heritage)->SetSurtype(1);
        LinkNodes<CDrawArcHeritage>(societe, heritage);

        auto* regle = Add(new CDrawRegle(&doc, CPoint(900, 100)), QStringLiteral("R"));
        regle->m_pCorps->lstScript = {QStringLiteral("-- règle")};
        LinkNodes<CDrawArcRegle>(regle, client);

        Archive ar;
        doc.Serialize(ar);
        return ar.TakeData();
    }

    FakeView& view() { return t.view; }

    // What the user's next steps do with an opened model: the change notification with
    // its job, run to the end, then a save and an undo.
    static void UseOpenedModel(TestDocument& opened)
    {
        CZizarirDoc& d = opened.doc;
        d.CommitEdit(CZizarirDoc::Commit::Regenerate);
        std::atomic<quint64> newest{0};
        std::atomic<bool> closing{false};
        for (const auto& job : opened.launcher.jobs) {
            newest.store(job->id);
            const GenerationResult result = RunGenerationJob(*job, StopToken(newest, closing, job->id, false));
            EXPECT_FALSE(result.stopped);
        }
        opened.launcher.jobs.clear();
        Archive ar;
        d.Serialize(ar);
        EXPECT_FALSE(ar.TakeData().isEmpty());
        d.CommitEdit(CZizarirDoc::Commit::Snapshot);
        d.UndoRedo(true);
    }
};

TEST_F(DamagedModelTest, IsRefusedWithOneMessageOrReadAndUsedWithoutFault)
{
    const QByteArray original = RichModelFile();
    {
        // The intact file reads back and derives the same tables.
        const QStringList tables = Derive(false);
        TestDocument opened;
        ASSERT_TRUE(opened.doc.LoadModel(original, QStringLiteral("m.duz")));
        for (CDrawObj* e : opened.doc.m_objets)
            e->InvalidateCaches();
        MldContext again;
        BuildMldTables(again, {opened.doc.m_objets.begin(), opened.doc.m_objets.end()}, 0);
        EXPECT_EQ(MldLines(again), tables);
    }

    testsupport::MutationOptions options;
    options.byteValues = {0x00, 0xFF};
    options.ffRunLengths = {6};
    options.randomMutations = 400;
    // The file is some tens of kilobytes, mostly texts' font blocks: a sample of positions
    // spread over it keeps the test in seconds.
    options.stride = 41;
    int used = 0;
    const testsupport::MutationStats stats = testsupport::forEachMutation(original, [&](const QByteArray& damaged) {
        TestDocument opened;
        if (!opened.doc.LoadModel(damaged, QStringLiteral("m.duz"))) {
            EXPECT_EQ(opened.prompt.messages.size(), 1);
            if (!opened.prompt.messages.isEmpty()) {
                EXPECT_TRUE(opened.prompt.messages.first() == kTruncated || opened.prompt.messages.first() == kMalformed
                        || opened.prompt.messages.first() == kNotAModel)
                    << opened.prompt.messages.first().toStdString();
            }
            return false;
        }
        // Using every accepted copy would take minutes; a sample covers the paths.
        if (++used % 7 == 0)
            UseOpenedModel(opened);
        return true;
    }, options);
    EXPECT_GT(stats.refused, 0);
    EXPECT_GT(stats.accepted, 0);

    // A truncated file gives the truncation message.
    TestDocument opened;
    EXPECT_FALSE(opened.doc.LoadModel(original.left(original.size() / 2), QStringLiteral("m.duz")));
    ASSERT_EQ(opened.prompt.messages.size(), 1);
    EXPECT_EQ(opened.prompt.messages.first(), kTruncated);
}

// Damage that random bytes rarely make but that each crashed a later step: made in memory,
// written by the ordinary writer (which writes whatever it is given), and read back.
TEST_F(DamagedModelTest, LinksNoWriterMakesAreRefused)
{
    RichModelFile();
    QList<CDrawObj*> entities;
    QList<CDrawObj*> nodes;
    for (CDrawObj* e : doc.m_objets) {
        if (e->m_nKind == DrawKind::Entite)
            entities.append(e);
        if (dynamic_cast<CDrawArc*>(e))
            nodes.append(e);
    }
    ASSERT_GE(entities.size(), 2);
    // The heads of two links.
    QList<CDrawObj*> heads;
    for (CDrawObj* n : nodes)
        if (!n->m_pPrecedent && n->m_pSuivant)
            heads.append(n);
    ASSERT_GE(heads.size(), 2);
    CDrawObj* const linkNode = heads[0];
    CDrawObj* const otherLink = heads[1];
    CDrawTexte* const ownBody = entities[1]->m_pCorps;

    const struct {
        const char* what;
        std::function<void()> damage;
        std::function<void()> repair;
    } cases[] = {
        {"a text held by two elements",
         [&] { entities[1]->m_pCorps = entities[0]->m_pCorps; },
         [&] { entities[1]->m_pCorps = ownBody; }},
        {"a text with a text of its own",
         [&] { entities[0]->m_pTitre->m_pTitre = entities[1]->m_pTitre; },
         [&] { entities[0]->m_pTitre->m_pTitre = nullptr; }},
        {"a segment whose next does not point back",
         [&] { std::swap(linkNode->m_pSuivant, otherLink->m_pSuivant); },
         [&] { std::swap(linkNode->m_pSuivant, otherLink->m_pSuivant); }},
    };
    for (const auto& c : cases) {
        c.damage();
        Archive ar;
        doc.Serialize(ar);
        c.repair();
        TestDocument opened;
        EXPECT_FALSE(opened.doc.LoadModel(ar.TakeData(), QStringLiteral("m.duz"))) << c.what;
        EXPECT_EQ(opened.prompt.messages, QStringList{kMalformed}) << c.what;
    }
}

// A text sits in the slot of the element that owns it: removing the owner frees the text.
// Files whose slots hold a text owned by another element (a lone segment that loading
// removes, most harmfully) are refused.
TEST_F(DamagedModelTest, TextsInTheSlotsOfElementsThatDoNotOwnThemAreRefused)
{
    const auto loneSegment = [this] {
        auto* segment = new CDrawArc(&doc);
        doc.AddObject(segment);
        segment->rattach.nAncre = 1;
        return segment;
    };
    const auto textOf = [this](CDrawObj* owner) {
        auto* text = new CDrawTexte(&doc, QStringLiteral("t"), owner, TEXT_TITLE);
        doc.AddObject(text);
        return text;
    };
    CDrawEntite* client = Entity(QStringLiteral("Client"), QStringLiteral("id"));
    CDrawRelation* passer = Association(QStringLiteral("Passer"));
    CDrawArc* leg = Leg(client, passer, CARD_0_N);

    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"a link's title owned by a lone segment",
         [&] { leg->m_pTitre->m_pProprietaire = loneSegment(); }},
        {"an entity's title owned by a lone segment",
         [&] { client->m_pTitre->m_pProprietaire = loneSegment(); }},
        {"segments owned in a chain, the last one's title owned by the first",
         [&] {
             CDrawArc* first = loneSegment();
             CDrawArc* second = loneSegment();
             CDrawArc* third = loneSegment();
             second->m_pProprietaire = first;
             third->m_pProprietaire = second;
             third->m_pTitre = textOf(first);
         }},
    };
    for (const auto& c : cases) {
        const QByteArray intact = [&] { Archive ar; doc.Serialize(ar); return ar.TakeData(); }();
        c.damage();
        Archive ar;
        doc.Serialize(ar);
        // The next case starts from the intact model.
        ASSERT_TRUE(doc.LoadModel(intact, QStringLiteral("m.duz")));
        leg = nullptr;
        client = nullptr;
        for (CDrawObj* e : doc.m_objets) {
            if (e->m_nKind == DrawKind::Entite)
                client = static_cast<CDrawEntite*>(e);
            else if (auto* arc = dynamic_cast<CDrawArc*>(e); arc && arc->m_pTitre)
                leg = arc;
        }
        ASSERT_TRUE(client && leg);

        TestDocument opened;
        EXPECT_FALSE(opened.doc.LoadModel(ar.TakeData(), QStringLiteral("m.duz"))) << c.what;
        EXPECT_EQ(opened.prompt.messages, QStringList{kMalformed}) << c.what;
    }
}

// Segments owned by one another, none with a neighbour: loading removes them all, each
// removal asking the other to go, and the removal ends.
TEST_F(DamagedModelTest, LoneSegmentsOwnedByOneAnotherAreRemovedOnce)
{
    Entity(QStringLiteral("Client"), QStringLiteral("id"));
    QList<CDrawArc*> segments;
    for (int i = 0; i < 3; ++i) {
        auto* segment = new CDrawArc(&doc);
        doc.AddObject(segment);
        segment->rattach.nAncre = 1;
        if (!segments.isEmpty())
            segment->m_pProprietaire = segments.last();
        segments.append(segment);
    }
    Archive ar;
    doc.Serialize(ar);

    TestDocument opened;
    ASSERT_TRUE(opened.doc.LoadModel(ar.TakeData(), QStringLiteral("m.duz")));
    EXPECT_EQ(opened.prompt.messages, QStringList());
    QStringList kinds;
    for (CDrawObj* e : opened.doc.m_objets)
        kinds.append(QString::number(e->m_nKind, 16));
    // The entity and its three texts.
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("4"), QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("40")}));
    UseOpenedModel(opened);
}

// A position far beyond any sheet, in a file or a pasted stream, is refused with the
// reader's message before any layout arithmetic runs on it; the model stays as it was.
TEST_F(DamagedModelTest, CoordinatesBeyondAnySheetAreRefused)
{
    const QString kPasteRefused = QStringLiteral("Impossible de coller : données du presse-papiers inattendues.");
    CDrawEntite* client = Entity(QStringLiteral("Client"), QStringLiteral("id"));
    CDrawRelation* passer = Association(QStringLiteral("Passer"));
    Leg(client, passer, CARD_0_N);
    const CPoint centre = passer->ptCentre;
    const CRect box = client->m_rcEntite;
    Archive intact;
    doc.Serialize(intact);
    const QByteArray model = intact.TakeData();

    const struct {
        int value;
        bool accepted;
    } cases[] = {{Archive::kCoordinateLimit, true}, {-Archive::kCoordinateLimit, true},
                 {Archive::kCoordinateLimit + 1, false}, {2000000000, false}, {-2000000000, false}};
    for (const auto& c : cases) {
        for (const bool entity : {false, true}) {
            if (entity)
                client->m_rcEntite.right = c.value;
            else
                passer->ptCentre.x = c.value;
            Archive file;
            doc.Serialize(file);
            view().ClearSelectionLists();
            view().m_lstSelection = {entity ? static_cast<CDrawObj*>(client) : passer};
            const QByteArray stream = doc.Copy(&view());
            passer->ptCentre = centre;
            client->m_rcEntite = box;

            TestDocument opened;
            EXPECT_EQ(opened.doc.LoadModel(file.TakeData(), QStringLiteral("m.duz")), c.accepted) << c.value;
            EXPECT_EQ(opened.prompt.messages, c.accepted ? QStringList() : QStringList{kMalformed}) << c.value;

            // Pasted into a model of its own, which keeps its elements when refused.
            TestDocument target;
            ASSERT_TRUE(target.doc.LoadModel(model, QStringLiteral("m.duz")));
            const qsizetype before = target.doc.m_objets.size();
            // The pointer at the far corner would put the pasted group past the limit.
            target.view.mouse = CPoint(Archive::kCoordinateLimit, Archive::kCoordinateLimit);
            EXPECT_EQ(target.doc.Paste(&target.view, stream), c.accepted) << c.value;
            EXPECT_EQ(target.prompt.messages, c.accepted ? QStringList() : QStringList{kPasteRefused}) << c.value;
            if (!c.accepted) {
                EXPECT_EQ(target.doc.m_objets.size(), before) << c.value;
                continue;
            }
            EXPECT_GT(target.doc.m_objets.size(), before) << c.value;
            // What was pasted stays where a saved model can hold it.
            Archive saved;
            target.doc.Serialize(saved);
            TestDocument reread;
            EXPECT_TRUE(reread.doc.LoadModel(saved.TakeData(), QStringLiteral("m.duz"))) << c.value;
            EXPECT_EQ(reread.prompt.messages, QStringList()) << c.value;
        }
    }
}

// Two elements of a file sharing a number: references go to the first, and the second
// gets a number of its own, so that whatever order a later save writes the elements in,
// the saved model reads back with the same texts in the same slots.
TEST_F(DamagedModelTest, ElementsSharingANumberAreNumberedApart)
{
    CDrawEntite* client = Entity(QStringLiteral("Client"), QStringLiteral("id"));
    CDrawEntite* produit = Entity(QStringLiteral("Produit"), QStringLiteral("ref"));
    // A stray text, after both entities, numbered as the first entity's title.
    auto* stray = new CDrawTexte(&doc, QStringLiteral("égaré"), produit, TEXT_COMMENT);
    doc.AddObject(stray);
    stray->m_nId = client->m_pTitre->m_nId;
    Archive ar;
    doc.Serialize(ar);

    TestDocument opened;
    ASSERT_TRUE(opened.doc.LoadModel(ar.TakeData(), QStringLiteral("m.duz")));
    QSet<int> numbers;
    QStringList titles;
    for (CDrawObj* e : opened.doc.m_objets) {
        numbers.insert(e->m_nId);
        if (e->m_nKind == DrawKind::Entite)
            titles.append(e->m_pTitre->lstLignes.join(u'/'));
    }
    EXPECT_EQ(numbers.size(), opened.doc.m_objets.size());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Client"), QStringLiteral("Produit")}));

    // Written in another order (the stray text first), the model reads back the same.
    ObjectList reordered = opened.doc.m_objets;
    std::rotate(reordered.begin(), reordered.end() - 1, reordered.end());
    opened.doc.m_objets = reordered;
    Archive saved;
    opened.doc.Serialize(saved);
    TestDocument again;
    ASSERT_TRUE(again.doc.LoadModel(saved.TakeData(), QStringLiteral("m.duz")));
    QStringList againTitles;
    for (CDrawObj* e : again.doc.m_objets)
        if (e->m_nKind == DrawKind::Entite)
            againTitles.append(e->m_pTitre->lstLignes.join(u'/'));
    EXPECT_EQ(againTitles, titles);
}

} // namespace
