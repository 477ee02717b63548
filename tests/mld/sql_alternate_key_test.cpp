/*
 * Checks how alternate keys, the UNIQUE constraints written beside a table's primary key, are
 * built from the group texts of its columns. A group text lists names separated by "|", each with
 * an optional place in parentheses. The fixture's tests add columns to one table and compare what
 * WriteCleAlternative appends to a context, and to an XML output when one is given. The last test
 * calls AddGroupesCleAlt directly and inspects the groups it fills. Gathered groups stay in the
 * table's content between writes, so writing a table again must not enlarge them.
 */
#include <gtest/gtest.h>

#include "mld/sql_alternate_key_writer.h"
#include "sql_writer_fixture.h"

using namespace sqltest;

namespace {

// GoogleTest builds a new fixture for each test, so columns and gathered groups never carry over
// from one test to the next. The key column id is there for comparison with the groups.
class AlternateKeys : public ::testing::Test {
protected:
    AlternateKeys()
    {
        table = model.Table(QStringLiteral("T"));
        model.Key(table->contenu, QStringLiteral("id"), model.Attribute(Integer()));
    }

    // The second flag marks the column unique, which is what lets it form a key even when its
    // group text is empty.
    MldIndex* Unique(const QString& name, const QString& groups)
    {
        return model.Column(table->contenu, name, Integer(), false, true, groups);
    }

    // The alternate keys alone, as the keys pass writes them after the primary key.
    QString Write(int naming = CONSTRAINT_NAME_PREFIX, const QString& quotes = QString(), SqlXmlOutput* xml = nullptr)
    {
        // A new context for each call keeps earlier output out of the returned text, and names
        // start again from the unnumbered one: the same table can be written under several namings
        // in a row.
        SqlWriteContext ctx;
        ctx.BeginTable(table->strNom, 0);
        WriteCleAlternative(table->contenu, ctx, model.mld, Options(naming, CONSTRAINT_IN_CREATE, quotes),
                            table->strNom, xml);
        return ctx.txtCreate.Text();
    }

    Model model;
    // Tests keep using this pointer after adding other tables, so the model must not move its
    // tables.
    MldTable* table = nullptr;
};

} // namespace

// A blank text counts as no group, so u2 gets a key of its own. The first name is bare and the
// next ones take _1 and _2, placed before the AK when it is a suffix, as in T_1_AK.
TEST_F(AlternateKeys, UniqueColumnsWithoutGroupEachGetOne)
{
    Unique(QStringLiteral("u1"), QString());
    Unique(QStringLiteral("u2"), QStringLiteral("  "));
    Unique(QStringLiteral("u3"), QString());
    EXPECT_EQ(Write(), QStringLiteral("CONSTRAINT AK_T UNIQUE(u1),\n"
                                      "   CONSTRAINT AK_T_1 UNIQUE(u2),\n"
                                      "   CONSTRAINT AK_T_2 UNIQUE(u3)"));
    EXPECT_EQ(Write(CONSTRAINT_NAME_SUFFIX), QStringLiteral("CONSTRAINT T_AK UNIQUE(u1),\n"
                                                            "   CONSTRAINT T_1_AK UNIQUE(u2),\n"
                                                            "   CONSTRAINT T_2_AK UNIQUE(u3)"));
    EXPECT_EQ(Write(CONSTRAINT_NAME_NONE), QStringLiteral("UNIQUE(u1),\n   UNIQUE(u2),\n   UNIQUE(u3)"));
}

TEST_F(AlternateKeys, NamedGroupsGatherTheirColumns)
{
    struct Case {
        QStringList groupTexts; // for the columns a, b, c
        const char* expected;
    };
    // Spaces around names and before a place are ignored, and the first spelling of a group is the
    // one written. The text suppz gives its column no key, whereas an empty text would give c a
    // key of its own.
    const Case cases[] = {
        // In column order unless places are given.
        {{QStringLiteral("grp"), QStringLiteral("grp"), QString()},
         "CONSTRAINT AK_T_grp UNIQUE(a, b),\n   CONSTRAINT AK_T UNIQUE(c)"},
        {{QStringLiteral("grp(2)"), QStringLiteral("grp (1)"), QStringLiteral("x")},
         "CONSTRAINT AK_T_grp UNIQUE(b, a),\n   CONSTRAINT AK_T_x UNIQUE(c)"},
        // One column in two groups; group names are matched without case.
        {{QStringLiteral("g1|g2"), QStringLiteral("G1"), QStringLiteral(" g2 |")},
         "CONSTRAINT AK_T_g1 UNIQUE(a, b),\n   CONSTRAINT AK_T_g2 UNIQUE(a, c)"},
        // A group naming the same columns as an earlier one gives nothing.
        {{QStringLiteral("g1|g2"), QStringLiteral("g2|g1"), QStringLiteral("suppz")},
         "CONSTRAINT AK_T_g1 UNIQUE(a, b)"},
        // With places, the same columns in another order are another key.
        {{QStringLiteral("g1(1)|g2(2)"), QStringLiteral("g1(2)|g2(1)"), QStringLiteral("suppz")},
         "CONSTRAINT AK_T_g1 UNIQUE(a, b),\n   CONSTRAINT AK_T_g2 UNIQUE(b, a)"},
        // A place of 1 is a place: an unplaced member goes before it.
        {{QStringLiteral("g1|g2(1)"), QStringLiteral("g1|g2"), QStringLiteral("suppz")},
         "CONSTRAINT AK_T_g1 UNIQUE(a, b),\n   CONSTRAINT AK_T_g2 UNIQUE(b, a)"},
        // Group names become identifiers; an empty piece names no group.
        {{QStringLiteral("mon groupe"), QStringLiteral("|order"), QStringLiteral("mon  groupe")},
         "CONSTRAINT AK_T_mon_groupe UNIQUE(a, c),\n   CONSTRAINT AK_T_order_ UNIQUE(b)"},
    };
    for (const Case& c : cases) {
        // Removes the previous case's columns, which would otherwise add their own keys. The
        // primary key is held in lstColonnes and stays.
        table->contenu.lstIndex.clear();
        Unique(QStringLiteral("a"), c.groupTexts[0]);
        Unique(QStringLiteral("b"), c.groupTexts[1]);
        Unique(QStringLiteral("c"), c.groupTexts[2]);
        EXPECT_EQ(Write(), QString::fromUtf8(c.expected)) << qPrintable(c.groupTexts.join(QLatin1Char(',')));
    }
}

// Key columns can belong to groups too. Here k gathers id and id2, the whole primary key, so its
// constraint would be redundant; half shares only id2 with it and is kept.
TEST_F(AlternateKeys, GroupsEqualToThePrimaryKeyAreDropped)
{
    model.Key(table->contenu, QStringLiteral("id2"), model.Attribute(Integer()), 2);
    table->contenu.lstColonnes[0]->strGroupesCleAlt = QStringLiteral("suppz|k");
    table->contenu.lstColonnes[1]->strGroupesCleAlt = QStringLiteral("k|half");
    Unique(QStringLiteral("u"), QStringLiteral("half"));
    // k holds exactly the key columns; half holds id2 and u.
    EXPECT_EQ(Write(), QStringLiteral("CONSTRAINT AK_T_half UNIQUE(id2, u)"));
}

// A group text is not enough: plain has one but is neither unique nor fictive, so g gives no
// constraint.
TEST_F(AlternateKeys, OnlyUniqueOrFictiveGroupedColumnsTakePart)
{
    model.Column(table->contenu, QStringLiteral("plain"), Integer(), true, false, QStringLiteral("g"));
    MldIndex* fictive = model.Column(table->contenu, QStringLiteral("fictive"), Integer(), false, false,
                                     QStringLiteral("f"));
    fictive->bFictif = 1;
    EXPECT_EQ(Write(), QStringLiteral("CONSTRAINT AK_T_f UNIQUE(fictive)"));
}

// The group is set on the foreign key's own column, not on CLIENT's. Its placeholder name is left
// out of the constraint name, and it is written before u, so it takes AK_T and u takes AK_T_1.
TEST_F(AlternateKeys, ForeignKeyColumnsWithAGroupFormAKey)
{
    MldTable* client = model.Table(QStringLiteral("CLIENT"));
    model.Key(client->contenu, QStringLiteral("num_client"), model.Attribute(Integer()));
    MldTableContent* fk = model.ForeignKey(*table, *client);
    fk->lstColonnes.front()->strGroupesCleAlt = QStringLiteral("bidonzarc71");
    Unique(QStringLiteral("u"), QString());
    // Placeholder groups are numbered in the order they are written.
    EXPECT_EQ(Write(), QStringLiteral("CONSTRAINT AK_T UNIQUE(num_client),\n   CONSTRAINT AK_T_1 UNIQUE(u)"));
    // Gathered once: a second pass does not add the group's columns again.
    EXPECT_EQ(table->contenu.lstCleAlt1.size(), 1u);
    Write();
    EXPECT_EQ(table->contenu.lstCleAlt1.size(), 1u);
}

TEST_F(AlternateKeys, XmlKeyHoldsTheQuotedMembers)
{
    Unique(QStringLiteral("a"), QStringLiteral("g"));
    Unique(QStringLiteral("b"), QStringLiteral("g"));
    RecordingXml xml;
    EXPECT_EQ(Write(CONSTRAINT_NAME_PREFIX, QStringLiteral("\""), &xml),
              QStringLiteral("CONSTRAINT \"AK_T_g\" UNIQUE(\"a\", \"b\")"));
    EXPECT_EQ(xml.out, QStringLiteral("<AK><Name>\"AK_T_g\"</Name><Key>\"a\", \"b\"</Key></AK>"));
    // Emptied so that the next comparison sees only the second write, where an unnamed constraint
    // has no Name element.
    xml.out.clear();
    Write(CONSTRAINT_NAME_NONE, QStringLiteral("\""), &xml);
    EXPECT_EQ(xml.out, QStringLiteral("<AK><Key>\"a\", \"b\"</Key></AK>"));
}

TEST(AlternateKeyGroups, ParsingAGroupText)
{
    std::vector<GroupeCleAlt> groups;
    int counter = 0;
    AddGroupesCleAlt(groups, QStringLiteral("g(3)|h"), QStringLiteral("c1"), &counter);
    // G joins g despite the case, and its place 1 puts c2 ahead of c1, which was added first with
    // place 3.
    AddGroupesCleAlt(groups, QStringLiteral("G(1)"), QStringLiteral("c2"), &counter);
    // Only an empty text advances the counter. Sharing it across calls gives c3 and c4 different
    // placeholder names; with the same name they would merge into a single key over both columns.
    AddGroupesCleAlt(groups, QString(), QStringLiteral("c3"), &counter);
    AddGroupesCleAlt(groups, QString(), QStringLiteral("c4"), &counter);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].strNom, QStringLiteral("g"));
    EXPECT_EQ(groups[0].bOrdonne, 1);
    ASSERT_EQ(groups[0].lstMembres.size(), 2u);
    EXPECT_EQ(groups[0].lstMembres[0].strNom, QStringLiteral("c2"));
    EXPECT_EQ(groups[0].lstMembres[1].nPlace, 3);
    EXPECT_EQ(groups[1].strNom, QStringLiteral("h"));
    EXPECT_EQ(groups[1].bOrdonne, 0);
    EXPECT_EQ(groups[2].strNom, QStringLiteral("bidonzrub0"));
    EXPECT_EQ(groups[3].strNom, QStringLiteral("bidonzrub1"));
    EXPECT_EQ(counter, 2);
}
