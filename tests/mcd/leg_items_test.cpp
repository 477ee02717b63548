// The items of a leg: cardinality texts in every notation, role and key options, and the
// cardinalities its menu offers.
#include <gtest/gtest.h>

#include "link_fixture.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/leg_items.h"

// Tests the items that a leg keeps on its head and the texts and options derived from them. The
// fixture links an entity to an association through one bend and shares the head, the tail and the
// first cardinality item. Many checks write through the head or the item and read through the
// tail, which shows that any of these nodes answers from the head's list. Computed labels are
// cached, so an edited item shows there only after InvalidateCaches. The menu test at the end
// needs no leg and checks two free functions that map cardinalities to commands and back.
class LegItems : public LinkTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the entity, the association and the link are
        // created on what it prepares.
        LinkTest::SetUp();
        nodes = Link(Entity(QStringLiteral("Client")), Association(QStringLiteral("Passer")), {CPoint(9, 9)});
        head = nodes.front();
        tail = nodes.back();
        card = Items(head).first();
    }

    std::vector<CDrawArc*> nodes;
    CDrawArc* head = nullptr;
    CDrawArc* tail = nullptr;
    // Belongs to the head's list and is invalid once that list is deleted, so a test that empties
    // the list must not use it afterwards.
    CUnParametre* card = nullptr;
};

TEST_F(LegItems, ANewLegHasOneZeroManyItemOnItsHeadOnly)
{
    ASSERT_EQ(Items(head).size(), 1);
    EXPECT_EQ(card->nGenre, int(PARAM_CARDINALITE));
    EXPECT_EQ(card->nCardinalite, int(CARD_0_N));
    EXPECT_EQ(card->bLissageCassure, 0);
    head->BuildParameters(); // a head that has items keeps them
    EXPECT_EQ(Items(head).size(), 1);

    // A bend's own body keeps no item.
    auto* bendBody = new CDrawTexte(&doc, QString(), nodes[1], TEXT_BODY);
    doc.AddObject(bendBody);
    nodes[1]->m_pCorps = bendBody;
    // Planted so that there is something for BuildParameters to remove from the bend.
    bendBody->lstParametres.append(new CUnParametre);
    nodes[1]->BuildParameters();
    EXPECT_TRUE(bendBody->lstParametres.isEmpty());
    // Every node answers the head's texts.
    EXPECT_EQ(nodes[1]->GetBodyText(), head->m_pCorps);
    EXPECT_EQ(tail->GetTitleText(), head->m_pTitre);
}

TEST_F(LegItems, CardinalityTextsInEveryNotation)
{
    struct Case { int code; int relatif; int format; const char* min; const char* max; const char* text; };
    // The format counts only for a relative (1,1): 0 adds "(R)", 1 uses brackets, and 2 or an
    // unknown 9 leaves the plain text. A free cardinality joins its two bounds with a comma and
    // drops the comma when one is empty. Codes outside the known ones, such as -1 and 5, read as
    // "0,n".
    const Case cases[] = {
        {CARD_0_1, 0, 0, "", "", "0,1"},
        {CARD_1_1, 0, 0, "", "", "1,1"},
        {CARD_1_1, 1, 0, "", "", "1,1(R)"},
        {CARD_1_1, 1, 1, "", "", "(1,1)"},
        {CARD_1_1, 1, 2, "", "", "1,1"},
        {CARD_1_1, 1, 9, "", "", "1,1"},
        {CARD_1_1, 0, 1, "", "", "1,1"},
        {CARD_0_N, 0, 0, "", "", "0,n"},
        {CARD_1_N, 0, 0, "", "", "1,n"},
        {CARD_LIBRE, 0, 0, "2", "5", "2,5"},
        {CARD_LIBRE, 0, 0, "2", "", "2"},
        {CARD_LIBRE, 0, 0, "", "n", "n"},
        {CARD_LIBRE, 0, 0, "", "", ""},
        {-1, 0, 0, "", "", "0,n"},
        {5, 0, 0, "", "", "0,n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.relatif << " " << c.format << " " << c.text);
        card->nCardinalite = c.code;
        card->bIdentifiantRelatif = c.relatif;
        card->strCardMin = QString::fromUtf8(c.min);
        card->strCardMax = QString::fromUtf8(c.max);
        doc.m_settings.ArcFormatIdRelatif = c.format;
        // Any value but 0 would do: the check afterwards shows that GetAltLabel resets the flag,
        // rather than leaving it as it was.
        int flag = 7;
        EXPECT_EQ(tail->GetShortLabel(card), QString::fromUtf8(c.text));
        EXPECT_EQ(tail->GetAltLabel(card, flag), QString::fromUtf8(c.text));
        EXPECT_EQ(flag, 0);
    }
}

TEST_F(LegItems, UmlShowsTheOppositeMultiplicityInRedWhenUndetermined)
{
    // The text is kept on the cardinality item beside its own cardinality, which stays untouched.
    // The last argument marks it as undetermined and comes back through the flag of GetLabel.
    head->SetCardinaliteOpposee(QStringLiteral("1..*"), 1, 0);
    int flag = 7;
    EXPECT_EQ(head->GetLabel(card, flag), QStringLiteral("1..*"));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(card->nCardOpposee1, 1);
    head->SetCardinaliteOpposee(QStringLiteral("?"), 0, 1);
    EXPECT_EQ(head->GetLabel(card, flag), QStringLiteral("?"));
    EXPECT_EQ(flag, 1);
}

TEST_F(LegItems, RolesAreShownOrMarkedHiddenAndReplacedAsAWhole)
{
    head->SetRole(QStringLiteral("  acheteur "), 0, 1, 1);
    // Replaces the first role instead of adding a second, so the list holds the cardinality and
    // one role, with the options of this call.
    head->SetRole(QStringLiteral("client"), 1, 0, 1);
    ASSERT_EQ(Items(head).size(), 2);
    CUnParametre* role = Items(head)[1];
    EXPECT_EQ(role->nGenre, int(PARAM_ROLE));
    EXPECT_EQ(role->bSuffixerCles, 0);
    EXPECT_EQ(role->bRenommerCle, 1);
    int flag = 0;
    EXPECT_EQ(tail->GetShortLabel(role), QStringLiteral("client"));
    EXPECT_EQ(tail->GetLabel(role, flag), QStringLiteral("client"));

    head->SetRole(QStringLiteral("  acheteur "), 0, 1, 0);
    // Fetched again because setting a role may replace the record, leaving the earlier pointer
    // invalid.
    role = Items(head)[1];
    EXPECT_EQ(role->strRole, QStringLiteral("  acheteur ")); // stored as typed
    EXPECT_EQ(tail->GetShortLabel(role), TEXT_NE_PAS_AFFICHER);
    EXPECT_EQ(tail->GetLabel(role, flag), TEXT_NE_PAS_AFFICHER);
    EXPECT_EQ(tail->GetAltLabel(role, flag), QStringLiteral("  acheteur "));

    // A role made of blanks counts as none, so its item is removed and only the cardinality
    // remains.
    head->SetRole(QStringLiteral("   "), 1, 1, 0);
    ASSERT_EQ(Items(head).size(), 1);
    EXPECT_EQ(Items(head).first(), card);
}

TEST_F(LegItems, OnlyLegItemsHaveLegLabels)
{
    CUnParametre other;
    // An item of another kind has a text in strLibelle, yet a leg gives it an empty label; a null
    // item is answered the same way.
    other.nGenre = PARAM_CIF;
    other.strLibelle = QStringLiteral("R");
    int flag = 0;
    EXPECT_EQ(head->GetShortLabel(&other), QString());
    EXPECT_EQ(head->GetLabel(&other, flag), QString());
    EXPECT_EQ(head->GetShortLabel(nullptr), QString());
    // A leg item in a CIF link draws nothing as a cardinality.
    CDrawArcCif cif(&doc);
    EXPECT_EQ(cif.GetShortLabel(card), QString());
}

TEST_F(LegItems, KeyOptionsWriteEveryCardinalityItem)
{
    // A second cardinality item shows whether a setter writes to the whole list or just to the
    // first item. The head's list takes it over.
    auto* second = new CUnParametre;
    second->nGenre = PARAM_CARDINALITE;
    Items(head).append(second);

    head->SetIndexName(QStringLiteral("  IX_CLIENT  "));
    EXPECT_EQ(tail->GetIndexName(), QStringLiteral("IX_CLIENT"));
    EXPECT_EQ(second->bCleDansIndex, 1);
    EXPECT_EQ(second->strAutreIndex, QStringLiteral("IX_CLIENT"));
    // A blank name switches the option off as well as clearing the text.
    head->SetIndexName(QStringLiteral(" "));
    EXPECT_EQ(card->bCleDansIndex, 0);
    EXPECT_EQ(tail->GetIndexName(), QString());

    head->SetPlaceCle(3);
    EXPECT_EQ(second->nPlaceCle, 3);
    EXPECT_EQ(tail->GetPlaceCle(), 3);

    // Only a (0,1) leg keeps "Récup clé primaire".
    card->nCardinalite = CARD_1_N;
    // The first item decides for the whole list: second keeps its own cardinality throughout, yet
    // it is refused here and accepted once card is (0,1).
    head->SetRecupCle(1);
    EXPECT_EQ(card->bRecupCle, 0);
    EXPECT_EQ(second->bRecupCle, 0);
    card->nCardinalite = CARD_0_1;
    head->SetRecupCle(1);
    EXPECT_EQ(second->bRecupCle, 1);
    EXPECT_EQ(tail->GetRecupCle(), 1);
    card->nCardinalite = CARD_1_1;
    // The cardinality is tested on reading too, so an option set while the leg was (0,1) no longer
    // counts after the change to (1,1).
    EXPECT_EQ(tail->GetRecupCle(), 0);

    head->SetCrowFootEnds(3, 1, 2, 0);
    // The two middle arguments change places when stored: 3, 1, 2, 0 becomes 3, 2, 1, 0.
    EXPECT_EQ(second->nExtremites, (std::array<int, 4>{3, 2, 1, 0}));
}

TEST_F(LegItems, WithoutCardinalityItemReadersAnswerNothingAndOnlyTheRoleIsWritten)
{
    DeleteParametreList(Items(head));
    head->SetIndexName(QStringLiteral("IX"));
    head->SetPlaceCle(4);
    head->SetRecupCle(1);
    head->SetCardinaliteOpposee(QStringLiteral("0..1"), 1, 1);
    EXPECT_TRUE(Items(head).isEmpty());
    EXPECT_EQ(tail->GetIndexName(), QString());
    EXPECT_EQ(tail->GetPlaceCle(), 0);
    EXPECT_EQ(tail->GetRecupCle(), 0);
    EXPECT_FALSE(tail->IsCassureLissee());
    // Filled beforehand to show that ComputeLabels clears its outputs when there is no item to
    // read.
    QString minimum = QStringLiteral("x"), maximum = QStringLiteral("x");
    int cible = 5;
    EXPECT_EQ(tail->ComputeLabels(&cible, &minimum, &maximum), 0);
    EXPECT_EQ(minimum, QString());
    EXPECT_EQ(maximum, QString());
    EXPECT_EQ(cible, 0);

    // A role has an item of its own, so it can be set even though no cardinality is left.
    head->SetRole(QStringLiteral("vendeur"), 1, 1, 0);
    ASSERT_EQ(Items(head).size(), 1);
    EXPECT_EQ(Items(head).first()->nGenre, int(PARAM_ROLE));
}

TEST_F(LegItems, ComputedLabelsAreKeptUntilTheCachesAreDropped)
{
    card->nCardinalite = CARD_LIBRE;
    card->strCardMin = QStringLiteral("2");
    card->strCardMax = QStringLiteral("5");
    card->bEntiteCibleeCif = 1;
    card->bLissageCassure = 1;
    QString minimum, maximum;
    int cible = 0;
    // This first call fills the cache that the following edits are tested against.
    EXPECT_EQ(tail->ComputeLabels(&cible, &minimum, &maximum), 0);
    EXPECT_EQ(minimum, QStringLiteral("2"));
    EXPECT_EQ(maximum, QStringLiteral("5"));
    EXPECT_EQ(cible, 1);
    EXPECT_TRUE(tail->IsCassureLissee());

    card->nCardinalite = CARD_1_N;
    card->bLissageCassure = 0;
    // The first argument may be null when the target is not wanted. The texts are still those of
    // the free cardinality, although the item now says (1,n).
    tail->ComputeLabels(nullptr, &minimum, &maximum);
    EXPECT_EQ(minimum, QStringLiteral("2"));
    EXPECT_TRUE(tail->IsCassureLissee());
    tail->InvalidateCaches();
    tail->ComputeLabels(nullptr, &minimum, &maximum);
    EXPECT_EQ(minimum, QStringLiteral("1"));
    EXPECT_EQ(maximum, QStringLiteral("n"));
    EXPECT_FALSE(tail->IsCassureLissee());
}

TEST(LegMenu, OffersEveryCardinalityButTheCurrentOne)
{
    struct Case { const char* name; int code; bool relatif; bool allow01; bool allow11; int format; QList<int> items; };
    // The current cardinality is left out, and a plain and a relative (1,1) count as different.
    // The relative entry is 1005, 1006 or 1007 for format 0, 1 or 2, and is missing for an unknown
    // format. Without allow01 entry 1003 goes; without allow11 both forms of (1,1) go.
    const Case cases[] = {
        {"(0,n)", CARD_0_N, false, true, true, 0, {1003, 1004, 1005, 1009}},
        {"plain (1,1)", CARD_1_1, false, true, true, 0, {1003, 1005, 1008, 1009}},
        {"relative (1,1)", CARD_1_1, true, true, true, 0, {1003, 1004, 1008, 1009}},
        {"(0,1), format 1", CARD_0_1, false, true, true, 1, {1004, 1006, 1008, 1009}},
        {"(1,n), format 2", CARD_1_N, false, true, true, 2, {1003, 1004, 1007, 1008}},
        {"unknown format", CARD_0_N, false, true, true, 3, {1003, 1004, 1009}},
        {"neither allowed", CARD_0_N, false, false, false, 0, {1009}},
        {"no item", CARD_0_1, false, false, true, 0, {1004, 1005, 1008, 1009}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardinaliteMenuItems(c.code, c.relatif, c.allow01, c.allow11, c.format), c.items);
    }

    // Each triple is a command with the code and relative flag it sets. Commands 1005 to 1007 give
    // the same pair, as they differ only in notation.
    const QList<std::array<int, 3>> commands{{1003, 0, 0}, {1004, 1, 0}, {1005, 1, 1}, {1006, 1, 1},
                                             {1007, 1, 1}, {1008, 2, 0}, {1009, 3, 0}};
    for (const auto& [command, code, relatif] : commands) {
        int gotCode = -1, gotRelatif = -1;
        EXPECT_TRUE(CardinaliteFromMenuCommand(command, gotCode, gotRelatif));
        EXPECT_EQ(gotCode, code);
        EXPECT_EQ(gotRelatif, relatif);
    }
    int code = -1, relatif = -1;
    // A command of the leg that is not about cardinality is refused.
    EXPECT_FALSE(CardinaliteFromMenuCommand(ID_ARC_SUPPR_CASSURE, code, relatif));
}
