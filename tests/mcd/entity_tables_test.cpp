// The entity's table in the logical model: its own key and plain columns, the keys it
// receives over its legs (foreign keys, relative identifiers, claimed (0,1) legs, keys
// folded through fictive entities), the error markers, and the fictive-class rules.
#include <QStringList>

#include <memory>
#include <vector>

#include "support/link_chain.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd_fixture.h"
#include "tables/mld_context.h"
#include "tables/mld_table_content.h"
#include "mcd/draw_arc.h"

namespace {

// The cardinality of one leg as the tests write it: Leg copies `code` to nCardinalite and
// `relatif` to bIdentifiantRelatif. The latter defaults to 0, so C11 is a plain (1,1) leg and C11R
// one that makes the entity's key depend on the opposite one.
struct Card {
    int code;
    int relatif = 0;
};

const Card C01{CARD_0_1};
const Card C11{CARD_1_1};
const Card C11R{CARD_1_1, 1};
const Card C0N{CARD_0_N};
const Card C1N{CARD_1_N};

// Lists the table's own key columns in stored order, so a comparison checks the order too. Keys
// received from other entities sit in lstSousTables and lstSousTables2 and do not show here; a
// test has to descend into them.
QStringList KeyNames(const MldTableContent& c)
{
    QStringList names;
    for (const auto& col : c.lstColonnes)
        names << col->strNom;
    return names;
}

// The table's columns outside the key, which the content keeps in lstIndex in spite of that name.
QStringList PlainNames(const MldTableContent& c)
{
    QStringList names;
    for (const auto& idx : c.lstIndex)
        names << idx->strNom;
    return names;
}

// Builds small models by hand and asks an entity for its table. The context lives as long as the
// test and remembers which legs have been claimed, so successive Build calls in a test belong to
// one run; a test that needs a new run makes its own MldContext.
class EntityTablesTest : public McdTest {
protected:
    // A leg from `entity` to `association` as the link tool makes it (head on the entity,
    // tail on the association), its cardinality item set to `card` and `place`.
    CDrawArc* Leg(CDrawEntite* entity, CDrawRelation* association, Card card, int place = 1)
    {
        auto* head = MakeLinkChain<CDrawArc>(doc, entity, association);
        // The body's list can hold parameters of other kinds, so the cardinality is found by its
        // kind and not by its position.
        for (CUnParametre* item : head->m_pCorps->lstParametres)
            if (item->nGenre == PARAM_CARDINALITE) {
                item->nCardinalite = card.code;
                item->bIdentifiantRelatif = card.relatif;
                item->nPlaceCle = place;
            }
        // The item was written directly, after the chain had been made, so what the elements
        // cached before must be dropped.
        Changed();
        return head;
    }

    // A binary association between `a` and `b`.
    CDrawRelation* Link(CDrawEntite* a, Card ca, CDrawEntite* b, Card cb, CDrawArc** legA = nullptr,
                        CDrawArc** legB = nullptr)
    {
        // The counter keeps association names distinct within a test (R1, R2, ...), even where a
        // loop creates entities of the same name again.
        CDrawRelation* r = Association(QStringLiteral("R%1").arg(++m_associations));
        // The leg of `a` is made before that of `b`. Both may be the same entity, which gives a
        // reflexive association.
        CDrawArc* la = Leg(a, r, ca);
        CDrawArc* lb = Leg(b, r, cb);
        if (legA)
            *legA = la;
        if (legB)
            *legB = lb;
        return r;
    }

    // Adds an identifier attribute. `place` decides its rank in the key, whatever the order of
    // creation: places 2 then 1 come out reversed.
    static CUnParametre* Id(CDrawEntite* e, const QString& name, int place = 1)
    {
        CUnParametre* a = AddAttribute(e, name);
        a->bIdentifiant = 1;
        a->nPlaceCle = place;
        return a;
    }

    CDrawEntite* EntityWithId(const QString& name, const QString& id)
    {
        CDrawEntite* e = Entity(name);
        Id(e, id);
        return e;
    }

    // Must follow direct writes to fields of legs, items or associations and come before the next
    // Build, which could otherwise work from values cached earlier.
    void Changed()
    {
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
    }

    // The entity's table as the generator asks for it.
    bool Build(CDrawEntite* e, MldTableContent& content, const std::vector<CDrawObj*>* done = nullptr)
    {
        // Without `done` this is the final pass, which completes whatever has been built so far.
        // With it, the result is false while a key has to come from an entity that is not in the
        // list, and the caller is expected to ask again later.
        return e->BuildClePrimaire(&context, &content, done, nullptr, false, nullptr, false, false, QString(), 0);
    }

    MldContext context;
    int m_associations = 0;
};

} // namespace

TEST_F(EntityTablesTest, OwnKeyByPlaceAndPlainColumnsWithTheirMarks)
{
    CDrawEntite* e = Entity(QStringLiteral("Client"));
    // Created first but placed second, so the expected order code, id shows that the place
    // decides.
    CUnParametre* id = Id(e, QStringLiteral("id"), 2);
    id->strAutreIndex = QStringLiteral("ak1");
    Id(e, QStringLiteral("code"), 1);
    CUnParametre* nom = AddAttribute(e, QStringLiteral("nom"));
    nom->bNotNull = 1;
    nom->bUnique = 1;
    nom->strAutreIndex = QStringLiteral("ix");
    AddAttribute(e, QStringLiteral("ville"));

    MldTableContent t;
    EXPECT_TRUE(Build(e, t));
    EXPECT_EQ(KeyNames(t), (QStringList{"code", "id"}));
    EXPECT_EQ(t.lstColonnes[0]->strGroupesCleAlt, QStringLiteral("suppz"));
    // The attribute's own group comes first and the one given to key columns is joined to it with
    // a bar; `code`, with no group of its own, has the latter alone.
    EXPECT_EQ(t.lstColonnes[1]->strGroupesCleAlt, QStringLiteral("ak1|suppz"));
    EXPECT_EQ(t.lstColonnes[1]->pSource, id);
    EXPECT_EQ(t.lstColonnes[1]->nOrdre, 2);
    EXPECT_EQ(PlainNames(t), (QStringList{"nom", "ville"}));
    EXPECT_EQ(t.lstIndex[0]->bNotNull, 1);
    EXPECT_EQ(t.lstIndex[0]->bUnique, 1);
    EXPECT_EQ(t.lstIndex[0]->strGroupesCleAlt, QStringLiteral("ix"));
    EXPECT_EQ(t.lstIndex[1]->bNotNull, 0);
    EXPECT_EQ(t.lstIndex[1]->bUnique, 0);
    EXPECT_EQ(t.pSource, e);
    EXPECT_TRUE(t.lstSousTables.empty());
    EXPECT_TRUE(t.lstSousTables2.empty());
}

TEST_F(EntityTablesTest, EntityWithoutKeyGetsTheMissingKeyMarker)
{
    CDrawEntite* e = Entity(QStringLiteral("Journal"));
    // A plain attribute that already bears the marker's name, so the marker has to give way:
    // CLE_ABSENTE becomes CLE_ABSENTE_1, then ***CLE_ABSENTE_1***. Framed first, it would have met
    // no clash and kept its name.
    AddAttribute(e, QStringLiteral("CLE_ABSENTE"));
    MldTableContent t;
    EXPECT_TRUE(Build(e, t));
    // The marker's name is made unique before it is framed.
    EXPECT_EQ(KeyNames(t), QStringList{"***CLE_ABSENTE_1***"});
    EXPECT_EQ(t.lstColonnes[0]->bErreur, 1);
    // The marker stands for no attribute, so code that follows a column back to its source must
    // expect null.
    EXPECT_EQ(t.lstColonnes[0]->pSource, nullptr);
    // The writers count the marker.
    EXPECT_EQ(t.CountColonnes(), 1);

    CDrawEntite* f = Entity(QStringLiteral("Fictive"));
    f->m_bFictive = 1;
    MldTableContent none;
    // A fictive entity has no key here either, yet gets no marker: the call succeeds and leaves
    // the content untouched, without even a source.
    EXPECT_TRUE(Build(f, none));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.pSource, nullptr);
}

TEST_F(EntityTablesTest, WeakEntityOverOneRelativeLegTowardsManyHasAnIncompleteKey)
{
    CDrawEntite* parent = EntityWithId(QStringLiteral("Parent"), QStringLiteral("pid"));
    CDrawEntite* weak = Entity(QStringLiteral("Ligne"));
    // The parent's key alone tells one line from another only if a parent has a single line. Its
    // leg is (1,N), so several lines could share a pid, and the key is marked incomplete. Compare
    // P2 in the roles test, whose opposite leg is (0,1) and which gets no marker.
    Link(weak, C11R, parent, C1N);

    MldTableContent t;
    EXPECT_TRUE(Build(weak, t));
    EXPECT_EQ(KeyNames(t), QStringList{"***CLE_INCOMPLETE***"});
    EXPECT_EQ(t.lstColonnes[0]->bErreur, 1);
    // A key received over a relative leg goes to lstSousTables, as part of the primary key; one
    // received over a plain leg goes to lstSousTables2, as a foreign key.
    ASSERT_EQ(t.lstSousTables.size(), 1u);
    const MldTableContent& key = *t.lstSousTables[0];
    EXPECT_EQ(KeyNames(key), QStringList{"pid"});
    EXPECT_EQ(key.lstColonnes[0]->strGroupesCleAlt, QStringLiteral("suppz|suppz"));
    EXPECT_EQ(key.pSource, parent);
    EXPECT_EQ(key.bNotNull, 1);
    EXPECT_TRUE(t.lstSousTables2.empty());

    // With an identifier of its own the key is sound.
    Id(weak, QStringLiteral("num"));
    MldTableContent sound;
    // The marker disappears but the parent's key stays in the key group: the full key is now num
    // with pid.
    EXPECT_TRUE(Build(weak, sound));
    EXPECT_EQ(KeyNames(sound), QStringList{"num"});
    ASSERT_EQ(sound.lstSousTables.size(), 1u);
    EXPECT_EQ(KeyNames(*sound.lstSousTables[0]), QStringList{"pid"});
}

TEST_F(EntityTablesTest, OneOneLegGivesMandatoryForeignKeyUniqueOnlyTowardsZeroOne)
{
    // `opposite` is the cardinality on P's side and `index` the index name set on that leg. An
    // empty name falls back to suppz towards many; towards (0,1) a group made from the
    // association's identifier is added, or stands alone when there is no name.
    const struct {
        Card opposite;
        const char* index;
        int unique;
        const char* groups; // ID: the association's identifier
    } cases[] = {
        {C0N, "", 0, "suppz"},
        {C1N, "fk_p", 0, "fk_p"},
        {C01, "", 1, "bidonzarcID1"},
        {C01, "fk_p", 1, "fk_p|bidonzarcID1"},
    };
    for (const auto& c : cases) {
        CDrawEntite* p = EntityWithId(QStringLiteral("P"), QStringLiteral("pid"));
        CDrawEntite* e = EntityWithId(QStringLiteral("E"), QStringLiteral("eid"));
        CDrawArc* toP = nullptr;
        CDrawRelation* r = Link(e, C11, p, c.opposite, nullptr, &toP);
        // The index name and the clauses are set on the leg of the referenced entity P, not on
        // that of E, which receives the key.
        toP->SetIndexName(QString::fromUtf8(c.index));
        toP->complement.bOnDeleteCascade = 1;
        toP->complement.bAutre = 1;
        toP->complement.strAutre = QStringLiteral("DEFERRABLE");
        Changed();

        MldTableContent t;
        EXPECT_TRUE(Build(e, t));
        EXPECT_EQ(KeyNames(t), QStringList{"eid"});
        ASSERT_EQ(t.lstSousTables2.size(), 1u) << c.opposite.code;
        const MldTableContent& fk = *t.lstSousTables2[0];
        EXPECT_EQ(KeyNames(fk), QStringList{"pid"});
        // With an association identifier of 12, the last case expects fk_p|bidonzarc121. The
        // replacement is case-sensitive, so the lower-case letters in bidonzarc are left alone.
        EXPECT_EQ(fk.lstColonnes[0]->strGroupesCleAlt, QString::fromUtf8(c.groups).replace(QStringLiteral("ID"), QString::number(r->m_nId)))
            << c.opposite.code << " " << c.index;
        // E takes part exactly once, so the reference is mandatory. It is unique when P's leg is
        // (0,1), since a given P can then be referenced by one E at most.
        EXPECT_EQ(fk.bNotNull, 1);
        EXPECT_EQ(fk.bUnique, c.unique) << c.opposite.code;
        EXPECT_EQ(fk.strMasqueCle, QStringLiteral("[FK]"));
        EXPECT_EQ(fk.pParent, &t);
        EXPECT_EQ(fk.pSource, p);
        EXPECT_EQ(fk.bOnDeleteCascade, 1);
        EXPECT_EQ(fk.bOnUpdateCascade, 0);
        EXPECT_EQ(fk.bAutreClause, 1);
        EXPECT_EQ(fk.strAutreClause, QStringLiteral("DEFERRABLE"));
        EXPECT_TRUE(t.lstSousTables.empty());
    }
}

TEST_F(EntityTablesTest, FirstClaimedZeroOneLegTakesTheKey)
{
    CDrawEntite* a = EntityWithId(QStringLiteral("A"), QStringLiteral("aid"));
    CDrawEntite* b = EntityWithId(QStringLiteral("B"), QStringLiteral("bid"));
    CDrawArc* legA = nullptr;
    CDrawArc* legB = nullptr;
    CDrawRelation* r = Link(a, C01, b, C01, &legA, &legB);
    // Both sides claim the other's key. If both got it, the same association would be stored in
    // two tables, so the context lets one of them through.
    legA->SetRecupCle(1);
    legB->SetRecupCle(1);
    Changed();

    // B asks first in this run: it keeps the key, A gets nothing.
    MldTableContent tb;
    EXPECT_TRUE(Build(b, tb));
    ASSERT_EQ(tb.lstSousTables2.size(), 1u);
    EXPECT_EQ(KeyNames(*tb.lstSousTables2[0]), QStringList{"aid"});
    // Optional, as B's minimum is 0, and unique, as A's maximum is 1.
    EXPECT_EQ(tb.lstSousTables2[0]->bNotNull, 0);
    EXPECT_EQ(tb.lstSousTables2[0]->bUnique, 1);
    MldTableContent ta;
    EXPECT_TRUE(Build(a, ta));
    EXPECT_TRUE(ta.lstSousTables2.empty());
    // The run keeps a record of the granted claim, the leg and its association; A's refused
    // request adds nothing to it.
    ASSERT_EQ(context.lstParcourus.size(), 1u);
    EXPECT_EQ(context.lstParcourus[0]->pPatte, legB);
    EXPECT_EQ(context.lstParcourus[0]->pRelation, r);

    // In a new run A asks first.
    MldContext other;
    // Same model, other order of calls, other owner: the outcome depends on which table is built
    // first within a context, so changing the generator's order can move foreign keys.
    MldTableContent ta2;
    EXPECT_TRUE(a->BuildClePrimaire(&other, &ta2, nullptr, nullptr, false, nullptr, false, false, QString(), 0));
    ASSERT_EQ(ta2.lstSousTables2.size(), 1u);
    EXPECT_EQ(KeyNames(*ta2.lstSousTables2[0]), QStringList{"bid"});

    // An entity of an external model never takes a key over a (0,1) leg.
    MldContext third;
    // Asked first in a fresh context, so no earlier claim can be the reason for the refusal.
    a->m_bModeleExterne = 1;
    MldTableContent external;
    EXPECT_TRUE(a->BuildClePrimaire(&third, &external, nullptr, nullptr, false, nullptr, false, false, QString(), 0));
    EXPECT_TRUE(external.lstSousTables2.empty());
}

TEST_F(EntityTablesTest, ZeroOneLegTakesNoKeyBesideAOneOneLeg)
{
    CDrawEntite* a = EntityWithId(QStringLiteral("A"), QStringLiteral("aid"));
    CDrawEntite* b = EntityWithId(QStringLiteral("B"), QStringLiteral("bid"));
    CDrawEntite* c = EntityWithId(QStringLiteral("C"), QStringLiteral("cid"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    CDrawArc* legA = Leg(a, r, C01);
    Leg(b, r, C0N);
    Leg(c, r, C11);
    // A claims the key and nobody has claimed before it; it is refused because C's (1,1) leg
    // already carries the association.
    legA->SetRecupCle(1);
    Changed();

    MldTableContent ta;
    EXPECT_TRUE(Build(a, ta));
    EXPECT_TRUE(ta.lstSousTables2.empty());

    // The (1,1) side receives both other keys; A's, over a (0,1) leg, is unique.
    MldTableContent tc;
    EXPECT_TRUE(Build(c, tc));
    // The received keys follow the order in which the legs were made, A's before B's.
    ASSERT_EQ(tc.lstSousTables2.size(), 2u);
    EXPECT_EQ(KeyNames(*tc.lstSousTables2[0]), QStringList{"aid"});
    EXPECT_EQ(tc.lstSousTables2[0]->bUnique, 1);
    EXPECT_EQ(KeyNames(*tc.lstSousTables2[1]), QStringList{"bid"});
    EXPECT_EQ(tc.lstSousTables2[1]->bUnique, 0);
}

TEST_F(EntityTablesTest, AssociationWithItsOwnTablePassesNoKey)
{
    CDrawEntite* p = EntityWithId(QStringLiteral("P"), QStringLiteral("pid"));
    CDrawEntite* e = EntityWithId(QStringLiteral("E"), QStringLiteral("eid"));
    CDrawRelation* r = Link(e, C11R, p, C0N);
    // The relative (1,1) leg would otherwise bring pid into E's key. Once the association has its
    // own table, neither list of received keys gets anything.
    r->bTableCorrespondance = 1;
    Changed();

    MldTableContent t;
    EXPECT_TRUE(Build(e, t));
    EXPECT_EQ(KeyNames(t), QStringList{"eid"});
    EXPECT_TRUE(t.lstSousTables.empty());
    EXPECT_TRUE(t.lstSousTables2.empty());
}

TEST_F(EntityTablesTest, KeyThroughFictiveEntityIsFoldedIntoTheTable)
{
    // Non-relative leg: plain columns of the table itself, unique when one-to-one.
    const struct {
        Card opposite;
        int unique;
    } plain[] = {{C01, 1}, {C0N, 0}};
    for (const auto& c : plain) {
        CDrawEntite* f = Entity(QStringLiteral("F"));
        CUnParametre* fid = Id(f, QStringLiteral("fid"));
        fid->bNotNull = 1;
        f->m_bFictive = 1;
        CDrawEntite* e = EntityWithId(QStringLiteral("E"), QStringLiteral("eid"));
        Link(e, C11, f, c.opposite);

        MldTableContent t;
        EXPECT_TRUE(Build(e, t));
        EXPECT_EQ(KeyNames(t), QStringList{"eid"});
        // Although fid identifies F, it arrives as an ordinary column of E, because the leg is not
        // relative. No sub-table is made, as there is no table for F to refer to.
        EXPECT_EQ(PlainNames(t), QStringList{"fid"});
        EXPECT_EQ(t.lstIndex[0]->bUnique, c.unique) << c.opposite.code;
        EXPECT_EQ(t.lstIndex[0]->bNotNull, 1);
        EXPECT_EQ(t.lstIndex[0]->bFictif, 1);
        EXPECT_TRUE(t.lstSousTables2.empty());
        // What the fold changed in the content is put back.
        EXPECT_EQ(t.bUnique, 0);
        EXPECT_EQ(t.nOrdre, 0);
        EXPECT_EQ(t.pSource, e);
    }

    // Relative legs: key columns ordered by the fictive entity's leg place x 256 + the
    // attribute's place, ahead of the entity's own key.
    CDrawEntite* f1 = Entity(QStringLiteral("F1"));
    Id(f1, QStringLiteral("x"), 1);
    f1->m_bFictive = 1;
    CDrawEntite* f2 = Entity(QStringLiteral("F2"));
    Id(f2, QStringLiteral("y"), 2);
    Id(f2, QStringLiteral("z"), 1);
    f2->m_bFictive = 1;
    CDrawEntite* e = EntityWithId(QStringLiteral("Weak"), QStringLiteral("w"));
    CDrawArc* toF1 = nullptr;
    CDrawArc* toF2 = nullptr;
    Link(e, C11R, f1, C0N, nullptr, &toF1);
    Link(e, C11R, f2, C0N, nullptr, &toF2);
    // Places run against the order of creation, F2 before F1, so the expected result cannot come
    // from the order of the links.
    toF1->SetPlaceCle(2);
    toF2->SetPlaceCle(1);
    Changed();

    MldTableContent t;
    EXPECT_TRUE(Build(e, t));
    EXPECT_EQ(KeyNames(t), (QStringList{"z", "y", "x", "w"}));
    std::vector<int> orders;
    for (const auto& col : t.lstColonnes)
        orders.push_back(col->nOrdre);
    // z is 1 x 256 + 1 = 257, y is 1 x 256 + 2 = 258 and x is 2 x 256 + 1 = 513. The entity's own
    // w keeps its bare place, 1, yet stays last: sorting the finished list by nOrdre would break
    // the expected order.
    EXPECT_EQ(orders, (std::vector<int>{257, 258, 513, 1}));
    EXPECT_TRUE(t.lstSousTables.empty());
    EXPECT_TRUE(t.lstIndex.empty());
}

TEST_F(EntityTablesTest, RolesSuffixRenameAndCompose)
{
    // Suffixing appends the role to the column's name and renaming replaces the name with it. With
    // neither flag the role leaves no trace, in the column or in the constraint's name.
    const struct {
        int suffix, rename;
        const char* column;
        const char* constraint;
    } cases[] = {
        {1, 0, "pid_resp", "resp"},
        {0, 1, "resp", "resp"},
        {0, 0, "pid", ""},
    };
    for (const auto& c : cases) {
        CDrawEntite* p = EntityWithId(QStringLiteral("P"), QStringLiteral("pid"));
        CDrawEntite* e = EntityWithId(QStringLiteral("E"), QStringLiteral("eid"));
        CDrawArc* toP = nullptr;
        Link(e, C11, p, C0N, nullptr, &toP);
        toP->SetRole(QStringLiteral("resp"), 1, c.suffix, c.rename);
        Changed();

        MldTableContent t;
        EXPECT_TRUE(Build(e, t));
        ASSERT_EQ(t.lstSousTables2.size(), 1u);
        const MldTableContent& fk = *t.lstSousTables2[0];
        EXPECT_EQ(KeyNames(fk), QStringList{QString::fromUtf8(c.column)}) << c.suffix << c.rename;
        EXPECT_EQ(fk.lstColonnes[0]->strNomContrainte, QString::fromUtf8(c.constraint));
        EXPECT_EQ(fk.bRenommerCle, c.rename);
    }

    // A key received over role b into a group itself received over role a is named
    // with b, then a.
    CDrawEntite* q = EntityWithId(QStringLiteral("Q"), QStringLiteral("q"));
    CDrawEntite* p = Entity(QStringLiteral("P2"));
    CDrawEntite* e = EntityWithId(QStringLiteral("E2"), QStringLiteral("e"));
    CDrawArc* toP = nullptr;
    CDrawArc* toQ = nullptr;
    Link(e, C11, p, C0N, nullptr, &toP);
    // P2 has no identifier, so the key it passes to E2 is the one it gets from Q. The role b is
    // met on this inner leg and a on the outer one, which gives b_a and the column q_b_a.
    Link(p, C11R, q, C01, nullptr, &toQ);
    toP->SetRole(QStringLiteral("a"), 1, 1, 0);
    toQ->SetRole(QStringLiteral("b"), 1, 1, 0);
    Changed();

    MldTableContent t;
    EXPECT_TRUE(Build(e, t));
    ASSERT_EQ(t.lstSousTables2.size(), 1u);
    const MldTableContent& fk = *t.lstSousTables2[0];
    EXPECT_EQ(fk.strRole, QStringLiteral("a"));
    ASSERT_EQ(fk.lstSousTables.size(), 1u);
    EXPECT_EQ(fk.lstSousTables[0]->strRole, QStringLiteral("b_a"));
    EXPECT_EQ(KeyNames(*fk.lstSousTables[0]), QStringList{"q_b_a"});
    // P has no key of its own but Q's key is in its key group: no marker.
    EXPECT_EQ(KeyNames(fk), QStringList{});
}

TEST_F(EntityTablesTest, BorrowedKeyWaitsForItsEntityUntilTheFinalPass)
{
    CDrawEntite* p = EntityWithId(QStringLiteral("P"), QStringLiteral("pid"));
    CDrawEntite* e = EntityWithId(QStringLiteral("E"), QStringLiteral("eid"));
    Link(e, C11, p, C0N);

    std::vector<CDrawObj*> done;
    MldTableContent early;
    // P is not in the list yet, so the build reports that it must be retried and adds no foreign
    // key.
    EXPECT_FALSE(Build(e, early, &done));
    EXPECT_TRUE(early.lstSousTables2.empty());

    done.push_back(p);
    MldTableContent later;
    EXPECT_TRUE(Build(e, later, &done));
    ASSERT_EQ(later.lstSousTables2.size(), 1u);
    EXPECT_EQ(KeyNames(*later.lstSousTables2[0]), QStringList{"pid"});

    // The final pass has no done list and always completes.
    MldTableContent last;
    EXPECT_TRUE(Build(e, last));
    ASSERT_EQ(last.lstSousTables2.size(), 1u);
}

TEST_F(EntityTablesTest, RelativeIdentifierCycleEnds)
{
    CDrawEntite* a = EntityWithId(QStringLiteral("A"), QStringLiteral("a"));
    CDrawEntite* b = EntityWithId(QStringLiteral("B"), QStringLiteral("b"));
    Link(a, C11R, b, C0N);
    Link(b, C11R, a, C0N);

    std::vector<CDrawObj*> done;
    MldTableContent waiting;
    // A waits for B, and B would wait for A, so passes with a list could not settle this pair; the
    // final pass has to.
    EXPECT_FALSE(Build(a, waiting, &done));

    MldTableContent t;
    EXPECT_TRUE(Build(a, t));
    EXPECT_EQ(KeyNames(t), QStringList{"a"});
    ASSERT_EQ(t.lstSousTables.size(), 1u);
    const MldTableContent& fromB = *t.lstSousTables[0];
    EXPECT_EQ(KeyNames(fromB), QStringList{"b"});
    // A is met again: its own key only, not expanded a second time.
    ASSERT_EQ(fromB.lstSousTables.size(), 1u);
    // A's own column already uses the name a, so the one that comes back through B is numbered.
    EXPECT_EQ(KeyNames(*fromB.lstSousTables[0]), QStringList{"a_1"});
    EXPECT_TRUE(fromB.lstSousTables[0]->lstSousTables.empty());
}

TEST_F(EntityTablesTest, ReflexiveAssociationIsFollowedOnce)
{
    CDrawEntite* e = EntityWithId(QStringLiteral("Personne"), QStringLiteral("id"));
    Link(e, C11, e, C0N);

    MldTableContent t;
    EXPECT_TRUE(Build(e, t));
    EXPECT_EQ(KeyNames(t), QStringList{"id"});
    ASSERT_EQ(t.lstSousTables2.size(), 1u);
    // The received copy of the key meets the entity's own id in the same table and becomes id_1.
    EXPECT_EQ(KeyNames(*t.lstSousTables2[0]), QStringList{"id_1"});
    EXPECT_TRUE(t.lstSousTables2[0]->lstSousTables2.empty());

    // Not waiting for itself in the first passes.
    std::vector<CDrawObj*> done;
    MldTableContent early;
    // The list is empty and the entity is not in it, yet the build completes: a key coming from
    // the entity itself is not waited for.
    EXPECT_TRUE(Build(e, early, &done));
}

TEST_F(EntityTablesTest, FictiveClassRules)
{
    // `own` is the leg of the fictive class, `other` the opposite one; `recup` makes the class
    // claim the other's key and `table` gives the association its own table. In the first case its
    // (1,1) leg would have to hold a foreign key, and it has no table to put it in. In the last,
    // the opposite (1,1) side takes the key, so the claim has no effect.
    const struct {
        Card own;
        Card other;
        int recup;
        int table;
        bool canBeFictive;
    } cases[] = {
        {C11, C0N, 0, 0, false},
        {C0N, C01, 0, 0, true},
        {C1N, C11, 0, 0, true},
        {C01, C0N, 0, 0, false},  // the other side is many: the key has nowhere to go
        {C01, C0N, 0, 1, true},   // the association has its own table
        {C01, C01, 0, 0, true},
        {C01, C01, 1, 0, false},  // it would have to receive the other's key
        {C01, C11, 1, 0, true},
    };
    for (const auto& c : cases) {
        CDrawEntite* f = Entity(QStringLiteral("F"));
        Id(f, QStringLiteral("fid"));
        f->m_bFictive = 1;
        CDrawEntite* o = EntityWithId(QStringLiteral("O"), QStringLiteral("oid"));
        CDrawArc* own = nullptr;
        CDrawRelation* r = Link(f, c.own, o, c.other, &own);
        own->SetRecupCle(c.recup);
        r->bTableCorrespondance = c.table;
        Changed();

        // CanBeFictive only answers; UpdateFromModel below is what clears the flag when the answer
        // is no. It takes no element out of the model in these cases.
        EXPECT_EQ(f->CanBeFictive(), c.canBeFictive) << c.own.code << "/" << c.other.code << " recup " << c.recup
                                                     << " table " << c.table;
        ObjectList removed;
        f->UpdateFromModel(removed);
        EXPECT_EQ(f->m_bFictive, c.canBeFictive ? 1 : 0) << c.own.code << "/" << c.other.code;
        EXPECT_TRUE(removed.isEmpty());
    }

    // Without legs a fictive class may hold any attribute; with legs only identifiers.
    CDrawEntite* alone = Entity(QStringLiteral("Seule"));
    AddAttribute(alone, QStringLiteral("x"));
    alone->m_bFictive = 1;
    ObjectList removed;
    alone->UpdateFromModel(removed);
    EXPECT_EQ(alone->m_bFictive, 1);

    CDrawEntite* mixed = Entity(QStringLiteral("Mixte"));
    Id(mixed, QStringLiteral("id"));
    AddAttribute(mixed, QStringLiteral("x"));
    mixed->m_bFictive = 1;
    Link(mixed, C0N, EntityWithId(QStringLiteral("O"), QStringLiteral("oid")), C01);
    // The legs allow it, so the answer is yes, but the plain attribute x still costs the class its
    // flag in the update. CanBeFictive is therefore not the whole rule.
    EXPECT_TRUE(mixed->CanBeFictive());
    mixed->UpdateFromModel(removed);
    EXPECT_EQ(mixed->m_bFictive, 0);

    CDrawEntite* empty = Entity(QStringLiteral("Vide"));
    empty->m_bFictive = 1;
    Link(empty, C0N, EntityWithId(QStringLiteral("O"), QStringLiteral("oid")), C01);
    // Same legs as the class before, but no attribute at all: a linked class without an identifier
    // loses the flag too.
    empty->UpdateFromModel(removed);
    EXPECT_EQ(empty->m_bFictive, 0);
}
