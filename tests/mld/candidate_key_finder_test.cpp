// Candidate keys of an association: legs lettered from A, one functional dependency per
// CIF, the minimal sets of legs from which every leg follows.
#include <gtest/gtest.h>

#include <array>

#include "support/qt_printers.h"
#include "tables/candidate_key_finder.h"

namespace {

// Entities are only compared by address here, never used.
CDrawEntite* Fake(int i)
{
    alignas(64) static std::array<char, 64 * 32> storage{};
    return reinterpret_cast<CDrawEntite*>(&storage[std::size_t(i) * 64]);
}

CandidateKeyFinder Lettered(int legs)
{
    CandidateKeyFinder finder;
    for (int i = 0; i < legs; ++i)
        finder.AddLeg(Fake(i));
    return finder;
}

QStringList Dependencies(const CandidateKeyFinder& finder)
{
    QStringList out;
    for (const CandidateKeyDependency& d : finder.lstDependances)
        out.append(d.strSource + QStringLiteral("->") + d.strCible);
    return out;
}

TEST(CandidateKeyFinder, LegsAreLetteredFromAInLegOrder)
{
    const CandidateKeyFinder finder = Lettered(3);
    ASSERT_EQ(finder.lstPattes.size(), 3u);
    EXPECT_EQ(finder.lstPattes[0].strLettre, QStringLiteral("A"));
    EXPECT_EQ(finder.lstPattes[2].strLettre, QStringLiteral("C"));
    EXPECT_EQ(finder.lstPattes[2].pEntite, Fake(2));
}

TEST(CandidateKeyFinder, OneCifFromABToCGivesTheKeyAB)
{
    CandidateKeyFinder finder = Lettered(3);
    finder.AddCifDependency({{Fake(0), false}, {Fake(1), false}, {Fake(2), true}});
    EXPECT_EQ(Dependencies(finder), QStringList{QStringLiteral("AB->C")});
    finder.FindKeys();
    EXPECT_EQ(finder.Candidates(), QStringList{QStringLiteral("AB")});
    ASSERT_EQ(finder.Keys().size(), 1u);
    // The entities of the key, each once (in reverse letter order).
    EXPECT_EQ(finder.Keys()[0], (std::vector<CDrawEntite*>{Fake(1), Fake(0)}));
}

TEST(CandidateKeyFinder, TwoDependenciesGiveTwoMinimalKeysShortestFirst)
{
    // AB -> C and C -> A: B alone determines nothing, AB and BC determine all, ABC is not
    // minimal.
    CandidateKeyFinder finder = Lettered(3);
    finder.AddCifDependency({{Fake(0), false}, {Fake(1), false}, {Fake(2), true}});
    finder.AddCifDependency({{Fake(2), false}, {Fake(0), true}});
    finder.FindKeys();
    EXPECT_EQ(finder.Candidates(), (QStringList{QStringLiteral("AB"), QStringLiteral("BC")}));
    ASSERT_EQ(finder.Keys().size(), 2u);
    EXPECT_EQ(finder.Keys()[1], (std::vector<CDrawEntite*>{Fake(2), Fake(1)}));
}

TEST(CandidateKeyFinder, ACifOfTargetsOnlyTakesTheOtherLegsAsSource)
{
    CandidateKeyFinder finder = Lettered(4);
    finder.AddCifDependency({{Fake(1), true}, {Fake(3), true}});
    EXPECT_EQ(Dependencies(finder), QStringList{QStringLiteral("AC->BD")});
    finder.FindKeys();
    EXPECT_EQ(finder.Candidates(), QStringList{QStringLiteral("AC")});
}

TEST(CandidateKeyFinder, LinksToNoLegAndTargetsOfEveryLeg)
{
    // A CIF that reaches no leg's entity: every leg is its source, nothing its target.
    CandidateKeyFinder none = Lettered(3);
    none.AddCifDependency({{Fake(7), true}});
    EXPECT_EQ(Dependencies(none), QStringList{QStringLiteral("ABC->")});
    none.FindKeys();
    EXPECT_EQ(none.Candidates(), QStringList{QStringLiteral("ABC")});

    // A CIF targeting every leg has no source: no leg is left for the key.
    CandidateKeyFinder all = Lettered(2);
    all.AddCifDependency({{Fake(0), true}, {Fake(1), true}});
    EXPECT_EQ(Dependencies(all), QStringList{QStringLiteral("->AB")});
    all.FindKeys();
    EXPECT_TRUE(all.Keys().empty());

    // No link at all: nothing to depend on, no dependency.
    CandidateKeyFinder empty = Lettered(2);
    empty.AddCifDependency({});
    EXPECT_EQ(Dependencies(empty), QStringList{QStringLiteral("AB->")});
}

TEST(CandidateKeyFinder, ADependencyWithoutTargetHidesNoOtherDependency)
{
    // Listed first, the empty-target dependency once stopped the count of dependencies:
    // the two real ones were never read and the key was every leg.
    CandidateKeyFinder finder = Lettered(3);
    finder.lstDependances.push_back({QStringLiteral("ABC"), QString()});
    finder.AddCifDependency({{Fake(0), false}, {Fake(1), false}, {Fake(2), true}});
    finder.AddCifDependency({{Fake(2), false}, {Fake(0), true}});
    finder.FindKeys();
    EXPECT_EQ(finder.Candidates(), (QStringList{QStringLiteral("AB"), QStringLiteral("BC")}));
}

TEST(CandidateKeyFinder, TargetsCoveringEveryLegStartFromTheShortestSource)
{
    // A -> B and B -> A: nothing is required; each leg alone is a key.
    CandidateKeyFinder finder = Lettered(2);
    finder.AddCifDependency({{Fake(0), false}, {Fake(1), true}});
    finder.AddCifDependency({{Fake(1), false}, {Fake(0), true}});
    finder.FindKeys();
    EXPECT_EQ(finder.Candidates(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(CandidateKeyFinder, MoreThanTwentyLegsAreNotSearched)
{
    CandidateKeyFinder twenty = Lettered(CandidateKeyFinder::MAX_PATTES);
    twenty.AddCifDependency({{Fake(0), false}, {Fake(1), true}});
    twenty.AddCifDependency({{Fake(1), false}, {Fake(0), true}});
    twenty.FindKeys();
    EXPECT_FALSE(twenty.TooManyLegs());
    // Every leg but A and B is required; then A or B completes it.
    ASSERT_EQ(twenty.Candidates().size(), 2);
    EXPECT_EQ(twenty.Candidates()[0], QStringLiteral("ACDEFGHIJKLMNOPQRST"));

    CandidateKeyFinder more = Lettered(CandidateKeyFinder::MAX_PATTES + 1);
    more.AddCifDependency({{Fake(0), false}, {Fake(1), true}});
    more.AddCifDependency({{Fake(1), false}, {Fake(0), true}});
    more.FindKeys();
    EXPECT_TRUE(more.TooManyLegs());
    EXPECT_TRUE(more.Keys().empty());
}

TEST(CandidateKeyFinder, ContainsAllLettersIsInclusionOfLetterSets)
{
    EXPECT_TRUE(ContainsAllLetters(QStringLiteral("AC"), QStringLiteral("ABC")));
    EXPECT_FALSE(ContainsAllLetters(QStringLiteral("AD"), QStringLiteral("ABC")));
    EXPECT_TRUE(ContainsAllLetters(QString(), QStringLiteral("A")));
}

} // namespace
