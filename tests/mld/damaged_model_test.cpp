// A damaged model file of real conceptual elements: refused with one French message, or
// read whole, and then derived, written as MLD and SQL, saved and undone without a fault.
// The sanitizer build turns a bad read or a dangling link into a failure here.
#include "derivation_fixture.h"

#include <atomic>
#include <functional>

#include "mcd/draw_contrainte.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/generation_job.h"
#include "platform/archive.h"
#include "shapes/draw_arc_contrainte.h"
#include "shapes/draw_arc_heritage.h"
#include "shapes/draw_arc_regle.h"
#include "support/mutation.h"

namespace {

const QString kTruncated = QStringLiteral("Impossible de lire le fichier « m.duz » : fin de fichier inattendue.");
const QString kMalformed = QStringLiteral("Impossible de lire le fichier « m.duz » : format de fichier inattendu.");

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

    // What the user's next steps do with an opened model: the change notification with
    // its job, run to the end, then a save and an undo.
    static void UseOpenedModel(TestDocument& opened)
    {
        CZizarirDoc& d = opened.doc;
        d.Checkpoint(true, true);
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
        d.Checkpoint(false, true);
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
                EXPECT_TRUE(opened.prompt.messages.first() == kTruncated || opened.prompt.messages.first() == kMalformed)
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

} // namespace
