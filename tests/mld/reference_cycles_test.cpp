// Entities that refer to one another in a cycle: through an optional leg the cycle derives
// like any other model, each table with its key and its foreign keys; a cycle of mandatory
// legs all around, or of relative identifiers, cannot be built and says so.
#include <algorithm>
#include <cctype>

#include "derivation_fixture.h"

namespace {

// One reference: entity `from` refers to entity `to` through a leg of cardinality `code`
// (its other leg (0,n)), relatively identified when `relative`.
struct Reference {
    int from;
    int to;
    int code;
    bool relative = false;
};

struct CycleCase {
    const char* what;
    std::vector<Reference> references;
    QStringList lines; // the textual MLD; empty when the cycle stays an error
};

// The lines are those of the textual MLD, "*" marking a foreign key that may be null; an
// entity that receives no key comes first, in the first pass.
const CycleCase kCycleCases[] = {
    {"two optional legs", {{0, 1, CARD_0_1}, {1, 0, CARD_0_1}},
     {QStringLiteral("{1:C = (}{2:idc}{1:);}"), QStringLiteral("{1:A = (}{2:ida}{4:, #idb}{16:*}{1:);}"),
      QStringLiteral("{1:B = (}{2:idb}{4:, #ida}{16:*}{1:);}")}},
    {"a mandatory leg back", {{0, 1, CARD_0_1}, {1, 0, CARD_1_1}},
     {QStringLiteral("{1:C = (}{2:idc}{1:);}"), QStringLiteral("{1:A = (}{2:ida}{4:, #idb}{16:*}{1:);}"),
      QStringLiteral("{1:B = (}{2:idb}{4:, #ida}{1:);}")}},
    {"a mandatory leg first", {{0, 1, CARD_1_1}, {1, 0, CARD_0_1}},
     {QStringLiteral("{1:C = (}{2:idc}{1:);}"), QStringLiteral("{1:B = (}{2:idb}{4:, #ida}{16:*}{1:);}"),
      QStringLiteral("{1:A = (}{2:ida}{4:, #idb}{1:);}")}},
    {"three entities", {{0, 1, CARD_1_1}, {1, 2, CARD_1_1}, {2, 0, CARD_0_1}},
     {QStringLiteral("{1:C = (}{2:idc}{4:, #ida}{16:*}{1:);}"), QStringLiteral("{1:B = (}{2:idb}{4:, #idc}{1:);}"),
      QStringLiteral("{1:A = (}{2:ida}{4:, #idb}{1:);}")}},
    {"a relative identifier in a cycle of optional legs",
     {{0, 1, CARD_1_1, true}, {2, 0, CARD_0_1}, {1, 2, CARD_0_1}},
     {QStringLiteral("{1:B = (}{2:idb}{4:, #idc}{16:*}{1:);}"), QStringLiteral("{1:A = (}{3:#idb}{2:, ida}{1:);}"),
      QStringLiteral("{1:C = (}{2:idc}{4:, #(#idb, ida)}{16:*}{1:);}")}},
    {"an optional leg back to a relative identifier", {{0, 1, CARD_1_1, true}, {1, 0, CARD_0_1}},
     {QStringLiteral("{1:C = (}{2:idc}{1:);}"), QStringLiteral("{1:B = (}{2:idb}{4:, #(#idb_1, ida)}{16:*}{1:);}"),
      QStringLiteral("{1:A = (}{3:#idb}{2:, ida}{1:);}")}},
    {"mandatory legs all around", {{0, 1, CARD_1_1}, {1, 0, CARD_1_1}}, {}},
    {"three mandatory legs", {{0, 1, CARD_1_1}, {1, 2, CARD_1_1}, {2, 0, CARD_1_1}}, {}},
    {"relative identifiers all around", {{0, 1, CARD_1_1, true}, {1, 0, CARD_1_1, true}}, {}},
};

class ReferenceCyclesTest : public DerivationTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ReferenceCyclesTest, ACycleWithAnOptionalLegDerivesAndOneWithoutStaysAnError)
{
    const QString circular = QStringLiteral("{15: Attention ! Références circulaires}");
    const CycleCase& c = GetParam();
    std::vector<CDrawEntite*> entities;
    for (const char* name : {"A", "B", "C"}) {
        const QString n = QString::fromLatin1(name);
        entities.push_back(Entity(n, QStringLiteral("id") + n.toLower()));
    }
    int number = 0;
    for (const Reference& r : c.references) {
        CDrawRelation* association = Association(QStringLiteral("R%1").arg(++number));
        CDrawArc* leg = Leg(entities[r.from], association, r.code);
        Card(leg)->bIdentifiantRelatif = r.relative ? 1 : 0;
        // As reverse engineering makes it: the (0,1) leg takes the other's key.
        leg->SetRecupCle(1);
        Leg(entities[r.to], association, CARD_0_N);
    }
    const QStringList lines = Derive();
    if (c.lines.isEmpty()) {
        // A and B at least, each in the final pass; the model gives no script.
        const auto circularTables = std::count_if(lines.cbegin(), lines.cend(),
                                                  [&](const QString& line) { return line.endsWith(circular); });
        EXPECT_GE(circularTables, 2) << c.what << "\n" << lines.join(u'\n').toStdString();
        EXPECT_EQ(ErrorIndicator(), 1) << c.what;
        return;
    }
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(ErrorIndicator(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cycles, ReferenceCyclesTest, ::testing::ValuesIn(kCycleCases),
                         [](const ::testing::TestParamInfo<CycleCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
