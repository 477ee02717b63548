// The association's table: which legs give key groups, groups outside the key and
// alternate keys, what its legs' options and its CIFs change, and the per-leg record the
// association's rebuild shares.
#include "derivation_fixture.h"

#include "mcd/association_tables.h"
#include "tables/candidate_key_finder.h"

namespace {

// Builds small conceptual models, one association with legs to entities and sometimes CIFs, and
// checks the table content derived from them. A test draws the model with the fixture's helpers,
// calls Changed() after its last edit, then either builds the whole content or asks for the record
// of a single leg. Groups land in three lists: lstSousTables for the key, lstSousTables2 for
// groups outside it, lstSousTables3 for alternate keys. The context, the content and the list of
// legs are members, new for each test, so a test that builds twice into filled content needs a
// second content of its own. The last test leaves the table builder and checks the association's
// rebuild against the same key decision.
class AssociationTablesTest : public DerivationTest {
protected:
    // Builds the association's content as the driver does, every entity let through.
    int Build(CDrawRelation* r, int* fewLegs = nullptr)
    {
        // Starts at -1, which no test expects: a builder that left the flag unwritten would fail
        // the checks for 0 and for 1.
        int few = -1;
        const int result = BuildMldAssociation(*r, context, content, false, few, 0);
        if (fewLegs)
            *fewLegs = few;
        return result;
    }

    // The roles of a list of groups, in list order.
    static QStringList Roles(const std::vector<MldRecordPtr<MldTableContent>>& groups)
    {
        // The role stands for the leg a group came from, so tests that compare groups this way
        // give their legs distinct roles first.
        QStringList roles;
        for (const auto& g : groups)
            roles.append(g->strRole);
        return roles;
    }

    // Gives the record of one leg, filled by FillPatteMld from the association. A null `cif` asks
    // for the leg as seen without any CIF; otherwise the key decision is the one that CIF leads
    // to.
    MldPatte Patte(CDrawRelation* r, CDrawArc* leg, CDrawEntite* entity, CDrawObj* cif = nullptr)
    {
        r->GetLiens(legs);
        MldPatte patte;
        patte.leg = leg;
        patte.entity = entity;
        patte.cif = cif;
        // The record points to the fixture's list, not to a local one, so the pointer still holds
        // after the return. The next call hands the same list to GetLiens, so records taken
        // earlier share whatever it then contains.
        patte.legs = &legs;
        FillPatteMld(*r, patte);
        return patte;
    }

    MldContext context;
    MldTableContent content;
    ObjectList legs;
};

TEST_F(AssociationTablesTest, ManyToManyLegsFormTheKeyInTheirPlaces)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    Attribute(r, QStringLiteral("quantité"));
    // The last argument is the leg's place. A is linked first but placed second, so a key that
    // followed the order of creation would come out as ra, rb instead of rb, ra.
    CDrawArc* legA = Leg(a, r, CARD_0_N, 2);
    CDrawArc* legB = Leg(b, r, CARD_1_N, 1);
    Role(legA, QStringLiteral("ra"));
    Role(legB, QStringLiteral("rb"));
    legB->complement.bOnDeleteCascade = 1;
    Changed();

    int few = -1;
    EXPECT_EQ(Build(r, &few), 1);
    EXPECT_EQ(few, 0);
    EXPECT_EQ(content.pSource, r);
    ASSERT_EQ(content.lstIndex.size(), 1u);
    // The association's own attribute is found in lstIndex, apart from the groups its legs give.
    EXPECT_EQ(content.lstIndex[0]->strNom, QStringLiteral("quantité"));
    EXPECT_EQ(Roles(content.lstSousTables), (QStringList{QStringLiteral("rb"), QStringLiteral("ra")}));
    EXPECT_EQ(content.lstSousTables[0]->nOrdre, 1);
    EXPECT_EQ(content.lstSousTables[1]->nOrdre, 2);
    // A key group is not marked not-null, even for the (1,n) leg that gives this one; the mark is
    // seen on a (1,1) group outside the key in the next test.
    EXPECT_EQ(content.lstSousTables[0]->bNotNull, 0);
    // The cascade option follows its own leg: set on legB alone, it shows on group 0 (rb) and not
    // on group 1 (ra).
    EXPECT_EQ(content.lstSousTables[0]->bOnDeleteCascade, 1);
    EXPECT_EQ(content.lstSousTables[1]->bOnDeleteCascade, 0);
    EXPECT_EQ(content.lstSousTables[0]->pParent, &content);
    EXPECT_TRUE(content.lstSousTables2.empty());
    EXPECT_TRUE(content.lstSousTables3.empty());
}

TEST_F(AssociationTablesTest, AOneLegGivesNoTableUnlessACorrespondenceTableIsAsked)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    Attribute(r, QStringLiteral("depuis"));
    CDrawArc* legA = Leg(a, r, CARD_1_1);
    CDrawArc* legB = Leg(b, r, CARD_0_N);
    Role(legA, QStringLiteral("ra"));
    Role(legB, QStringLiteral("rb"));
    Changed();
    // The result is 1 though no table comes out: it tells that the association was dealt with, not
    // that it gave content. A result of 0 is for an association held back by an unsettled entity.
    EXPECT_EQ(Build(r), 1);
    EXPECT_TRUE(content.IsEmpty());
    EXPECT_EQ(content.pSource, nullptr);

    // With the option both groups lie outside the key: only a (0,1) leg can be the key.
    r->bTableCorrespondance = 1;
    Changed();
    // The same content can serve again because the first build left it empty, as just checked.
    EXPECT_EQ(Build(r), 1);
    EXPECT_TRUE(content.lstSousTables.empty());
    EXPECT_EQ(Roles(content.lstSousTables2), (QStringList{QStringLiteral("ra"), QStringLiteral("rb")}));
    // The (1,1) leg makes its foreign key mandatory, but it is not marked unique, unlike the (0,1)
    // leg of a correspondence table.
    EXPECT_EQ(content.lstSousTables2[0]->bNotNull, 1);
    EXPECT_EQ(content.lstSousTables2[0]->bUnique, 0);
}

TEST_F(AssociationTablesTest, ZeroOneLegOfACorrespondenceTableIsTheKeyOnlyWithRecupCle)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    r->bTableCorrespondance = 1;
    CDrawArc* legA = Leg(a, r, CARD_0_1);
    CDrawArc* legB = Leg(b, r, CARD_0_N);
    legA->SetIndexName(QStringLiteral("idx_a"));
    Role(legA, QStringLiteral("ra"));
    Role(legB, QStringLiteral("rb"));
    legA->SetRecupCle(1);
    Changed();

    // The leg's record and the full build are checked side by side, since both must reach the same
    // decision: inKey 1 here, and ra in the key list below.
    MldPatte recup = Patte(r, legA, a);
    EXPECT_EQ(recup.inKey, 1);
    EXPECT_EQ(recup.zeroOneOutsideKey, 0);
    EXPECT_EQ(recup.indexName, QStringLiteral("idx_a"));
    Build(r);
    EXPECT_EQ(Roles(content.lstSousTables), QStringList{QStringLiteral("ra")});
    EXPECT_EQ(Roles(content.lstSousTables2), QStringList{QStringLiteral("rb")});

    // Without it, the (0,1) group is a unique foreign key outside the key, with no index.
    legA->SetRecupCle(0);
    Changed();
    MldPatte outside = Patte(r, legA, a);
    EXPECT_EQ(outside.inKey, 0);
    EXPECT_EQ(outside.zeroOneOutsideKey, 1);
    EXPECT_EQ(outside.indexName, QString());
    // A fresh content, as the member still holds the groups of the first build and the sizes
    // checked below must count this build's alone.
    MldTableContent again;
    int few = 0;
    BuildMldAssociation(*r, context, again, false, few, 0);
    EXPECT_TRUE(again.lstSousTables.empty());
    ASSERT_EQ(again.lstSousTables2.size(), 2u);
    EXPECT_EQ(again.lstSousTables2[0]->strRole, QStringLiteral("ra"));
    // An A takes part at most once under (0,1), so its key can stand in one row only. B's leg is
    // (0,n), its key may repeat, and its group stays without the mark.
    EXPECT_EQ(again.lstSousTables2[0]->bUnique, 1);
    EXPECT_EQ(again.lstSousTables2[1]->bUnique, 0);
}

TEST_F(AssociationTablesTest, LegRecordReadsRoleOptionsAndIndexName)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    CDrawArc* legA = Leg(a, r, CARD_0_N);
    Leg(b, r, CARD_0_N);
    legA->SetRole(QStringLiteral("chef"), 1, 0, 1);
    Changed();

    const MldPatte patte = Patte(r, legA, a);
    EXPECT_EQ(patte.role, QStringLiteral("chef"));
    // Suffix and rename are separate options of the role: one is off and the other on here, so a
    // record that mixed them up would fail.
    EXPECT_EQ(patte.suffix, 0);
    EXPECT_EQ(patte.rename, 1);
    EXPECT_EQ(patte.inKey, 1);
    // No index name: the group is one the primary key already covers.
    EXPECT_EQ(patte.indexName, QStringLiteral("suppz"));
}

TEST_F(AssociationTablesTest, ALegTargetedByACifIsOutsideTheKeyEvenWithoutCif)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawEntite* c = Entity(QStringLiteral("C"), QStringLiteral("id_c"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    CDrawArc* legs3[] = {Leg(a, r, CARD_0_N, 1), Leg(b, r, CARD_0_N, 2), Leg(c, r, CARD_0_N, 3)};
    Role(legs3[0], QStringLiteral("ra"));
    Role(legs3[1], QStringLiteral("rb"));
    Role(legs3[2], QStringLiteral("rc"));
    // Only the flag on the leg's cardinality is set and no CIF is drawn. The leg is (0,n) like the
    // other two, so the flag alone accounts for rc leaving the key.
    Card(legs3[2])->bEntiteCibleeCif = 1;
    Changed();

    Build(r);
    EXPECT_EQ(Roles(content.lstSousTables), (QStringList{QStringLiteral("ra"), QStringLiteral("rb")}));
    EXPECT_EQ(Roles(content.lstSousTables2), QStringList{QStringLiteral("rc")});
}

TEST_F(AssociationTablesTest, OneCifMakesItsTargetLegAForeignKeyOutsideTheKey)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawEntite* c = Entity(QStringLiteral("C"), QStringLiteral("id_c"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    CDrawArc* la = Leg(a, r, CARD_0_N, 1);
    CDrawArc* lb = Leg(b, r, CARD_0_N, 2);
    CDrawArc* lc = Leg(c, r, CARD_0_N, 3);
    Role(la, QStringLiteral("ra"));
    Role(lb, QStringLiteral("rb"));
    Role(lc, QStringLiteral("rc"));
    // A and B together determine C, so AB is the one candidate key: rc has to leave the key, and
    // no second key is left to give an alternate one.
    CDrawCif* cif = Cif(r, {a, b}, {c});
    Changed();

    Build(r);
    EXPECT_EQ(Roles(content.lstSousTables), (QStringList{QStringLiteral("ra"), QStringLiteral("rb")}));
    EXPECT_EQ(Roles(content.lstSousTables2), QStringList{QStringLiteral("rc")});
    EXPECT_TRUE(content.lstSousTables3.empty());

    // The rebuild's view of the same legs, CIF given.
    EXPECT_EQ(Patte(r, la, a, cif).inKey, 1);
    EXPECT_EQ(Patte(r, lc, c, cif).inKey, 0);
}

TEST_F(AssociationTablesTest, TwoCandidateKeysGiveOneAlternateKey)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawEntite* c = Entity(QStringLiteral("C"), QStringLiteral("id_c"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    CDrawArc* la = Leg(a, r, CARD_0_N, 1);
    CDrawArc* lb = Leg(b, r, CARD_0_N, 2);
    CDrawArc* lc = Leg(c, r, CARD_0_N, 3);
    Role(la, QStringLiteral("ra"));
    Role(lb, QStringLiteral("rb"));
    Role(lc, QStringLiteral("rc"));
    Cif(r, {a, b}, {c});
    // With AB giving C and C giving A, both AB and BC determine all three entities. B is in both
    // keys because no CIF targets it.
    Cif(r, {c}, {a});
    Changed();

    Build(r);
    // Key AB is the primary key; BC the alternate key, one group per leg, own name scope.
    EXPECT_EQ(Roles(content.lstSousTables), (QStringList{QStringLiteral("ra"), QStringLiteral("rb")}));
    EXPECT_EQ(Roles(content.lstSousTables2), QStringList{QStringLiteral("rc")});
    // rb is listed here as well as in the primary key: an alternate key holds all its legs,
    // including those it shares with the primary key.
    EXPECT_EQ(Roles(content.lstSousTables3), (QStringList{QStringLiteral("rb"), QStringLiteral("rc")}));
    for (const auto& g : content.lstSousTables3) {
        EXPECT_EQ(g->bPorteeNom, 1);
        EXPECT_EQ(g->bNotNull, 0);
        EXPECT_EQ(g->pParent, &content);
        // The first alternate key's columns belong to the alternate-key group "0".
        ASSERT_EQ(g->lstColonnes.size(), 1u);
        EXPECT_EQ(g->lstColonnes[0]->strGroupesCleAlt, QStringLiteral("0"));
    }
    // The key groups carry the mark of a group the primary key covers.
    EXPECT_EQ(content.lstSousTables[0]->lstColonnes.at(0)->strGroupesCleAlt, QStringLiteral("suppz"));
    // The column's name is the entity's identifier followed by the leg's role: id_a and ra give
    // id_a_ra.
    EXPECT_EQ(content.lstSousTables[0]->lstColonnes.at(0)->strNom, QStringLiteral("id_a_ra"));
}

TEST_F(AssociationTablesTest, SeveralLegsToOneEntityAreToldApartByTheirRoles)
{
    // A person manages and is managed: the CIF targets the "géré" role only.
    CDrawEntite* p = Entity(QStringLiteral("Personne"), QStringLiteral("id"));
    CDrawEntite* d = Entity(QStringLiteral("Date"), QStringLiteral("jour"));
    CDrawRelation* r = Association(QStringLiteral("Encadre"));
    CDrawArc* chef = Leg(p, r, CARD_0_N, 1);
    CDrawArc* gere = Leg(p, r, CARD_0_N, 2);
    Leg(d, r, CARD_0_N, 3);
    Role(chef, QStringLiteral("chef"));
    Role(gere, QStringLiteral("Géré"));
    // No target is passed here: the person has two legs, so naming the entity could not tell which
    // of them is meant. The link made below carries the role instead.
    CDrawCif* cif = Cif(r, {d}, {});
    // The CIF's link to the person, labelled with the role it targets.
    CDrawArcCif* link = LinkNodes<CDrawArcCif>(cif, p);
    link->SetCible(1);
    // The label differs from the leg's role "Géré" by its spaces and its capital, so the match has
    // to ignore both for the leg to be found.
    link->GetBodyText()->lstParametres.first()->strLibelle = QStringLiteral("  géré ");
    Changed();

    EXPECT_EQ(Patte(r, chef, p, cif).inKey, 1);
    EXPECT_EQ(Patte(r, gere, p, cif).inKey, 0);
}

TEST_F(AssociationTablesTest, AFictiveEntityFoldsItsKeyIntoTheTable)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* jour = Entity(QStringLiteral("Jour"), QStringLiteral("date_jour"));
    jour->m_bFictive = 1;
    CDrawRelation* r = Association(QStringLiteral("R"));
    CDrawArc* la = Leg(a, r, CARD_0_N, 1);
    CDrawArc* lj = Leg(jour, r, CARD_0_N, 2);
    Role(la, QStringLiteral("ra"));
    Role(lj, QStringLiteral("rj"));
    // Set before the build so that a change left behind in the content's role would show
    // afterwards.
    content.strRole = QStringLiteral("avant");
    Changed();

    Build(r);
    // No group for the fictive entity; the content's role is the same after the call.
    EXPECT_EQ(Roles(content.lstSousTables), QStringList{QStringLiteral("ra")});
    EXPECT_TRUE(content.lstSousTables2.empty());
    EXPECT_EQ(content.strRole, QStringLiteral("avant"));
}

TEST_F(AssociationTablesTest, FewerThanTwoLegsGiveAnEmptyKeyGroupAndTheWarningFlag)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    Attribute(r, QStringLiteral("x"));
    // A (1,1) leg beside a second leg gives no table at all, as tested above. Alone, it does not
    // prevent one: the content still receives the attribute and a key group, which is empty.
    Leg(a, r, CARD_1_1);
    Changed();

    int few = 0;
    EXPECT_EQ(Build(r, &few), 1);
    EXPECT_EQ(few, 1);
    ASSERT_EQ(content.lstSousTables.size(), 1u);
    EXPECT_EQ(content.lstSousTables[0]->nOrdre, 1);
    EXPECT_TRUE(content.lstSousTables[0]->IsEmpty());
    EXPECT_EQ(content.lstIndex.size(), 1u);
}

TEST_F(AssociationTablesTest, AnEntityNotYetSettledHoldsTheTableBack)
{
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    Leg(a, r, CARD_0_N, 1);
    Leg(b, r, CARD_0_N, 2);
    Changed();
    // Only A is settled at first. The fourth argument, true, makes the builder require this of
    // each entity linked; the other tests pass false and never mark any.
    context.AddTraite(a);
    int few = 0;
    EXPECT_EQ(BuildMldAssociation(*r, context, content, true, few, 0), 0);
    context.AddTraite(b);
    // The second attempt goes into a new content, so the two groups counted can only come from the
    // call that succeeded.
    MldTableContent ready;
    EXPECT_EQ(BuildMldAssociation(*r, context, ready, true, few, 0), 1);
    EXPECT_EQ(ready.lstSousTables.size(), 2u);
}

TEST_F(AssociationTablesTest, TooManyLegsForTheKeySearchGiveAWarningInTheMld)
{
    CDrawRelation* r = Association(QStringLiteral("Grande"));
    std::vector<CDrawEntite*> entities;
    // The bound is included, which gives MAX_PATTES + 1 legs, one more than the search accepts.
    // Places start at 1, hence i + 1.
    for (int i = 0; i <= CandidateKeyFinder::MAX_PATTES; ++i) {
        entities.push_back(Entity(QStringLiteral("E%1").arg(i), QStringLiteral("id_%1").arg(i)));
        Leg(entities.back(), r, CARD_0_N, i + 1);
    }
    // This CIF would normally take its target, the second entity, out of the key. That leg staying
    // in the key shows that the search was given up rather than run.
    Cif(r, {entities[0]}, {entities[1]});
    Changed();

    // Built inside a real table, since MldLines and CheckMldTables read the tables of the context
    // and not a loose content.
    auto table = std::make_unique<MldTable>();
    table->strNom = QStringLiteral("Grande");
    int few = 0;
    EXPECT_EQ(BuildMldAssociation(*r, context, table->contenu, false, few, 0), 1);
    // Every leg stays in the key, as without CIF.
    EXPECT_EQ(table->contenu.lstSousTables.size(), entities.size());
    // The warning travels as an entry in the table's own column list, marked as a warning and not
    // as an error.
    ASSERT_EQ(table->contenu.lstColonnes.size(), 1u);
    EXPECT_EQ(table->contenu.lstColonnes[0]->bAvertissement, 1);
    EXPECT_EQ(table->contenu.lstColonnes[0]->bErreur, 0);
    // The context owns the table from here and `table` is null, so the checks on its content have
    // to come before.
    context.lstTables.push_back(std::move(table));
    const QStringList lines = MldLines(context);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" Attention ! Trop de pattes pour rechercher les clés candidates")))
        << lines[0].toStdString();
    int error = 0, warning = 0, external = 0;
    // A warning alone leaves the result at 0; it is only counted, once for the one marked column.
    EXPECT_EQ(CheckMldTables(context, error, warning, external), 0);
    EXPECT_EQ(warning, 1);
}

TEST_F(AssociationTablesTest, TheRebuildShowsALegOutsideTheKeyAsTheTableBuilderDecidesIt)
{
    // A leg targeted by a CIF stays outside the key: UML multiplicity 1, no key mark on
    // its crow's foot, whatever its maximum.
    CDrawEntite* a = Entity(QStringLiteral("A"), QStringLiteral("id_a"));
    CDrawEntite* b = Entity(QStringLiteral("B"), QStringLiteral("id_b"));
    CDrawEntite* c = Entity(QStringLiteral("C"), QStringLiteral("id_c"));
    CDrawRelation* r = Association(QStringLiteral("R"));
    CDrawArc* la = Leg(a, r, CARD_0_N, 1);
    CDrawArc* lb = Leg(b, r, CARD_0_N, 2);
    CDrawArc* lc = Leg(c, r, CARD_1_N, 3);
    Card(lc)->bEntiteCibleeCif = 1;
    doc.m_settings.ArcFormatLienMLD = 1;
    Changed();

    // The rebuild writes its outcome on the legs' own cardinalities, not into `content`, so that
    // is where the checks below look.
    r->UpdateAssociationClass(nullptr, true, true);
    EXPECT_EQ(Card(la)->strCardOpposee, QStringLiteral("*"));
    // Its maximum is n, which would give "*" as for la; being outside the key takes precedence and
    // gives 1.
    EXPECT_EQ(Card(lc)->strCardOpposee, QStringLiteral("1"));
    EXPECT_EQ(Card(la)->nExtremites[2], 1);
    EXPECT_EQ(Card(lb)->nExtremites[2], 1);
    EXPECT_EQ(Card(lc)->nExtremites[2], 0);
}

} // namespace
