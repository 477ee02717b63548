// The attribute rename: the replacement in each name, and the names made unique again.
#include <gtest/gtest.h>

#include "model/attribute_rename.h"
#include "model/un_parametre.h"

namespace {

// The strings are UTF-16 and must end with a zero, as they are converted without a length.
struct RenameCase {
    const char16_t* name;
    const char16_t* searched;
    const char16_t* replacement;
    const char16_t* expected;
};

TEST(AttributeRename, ReplacesEveryOccurrenceOnceFromLeftToRight)
{
    // In "aaa" the first two letters match and become "a", and the last one alone matches nothing.
    // The result "aa" holds the searched text again but is not searched a second time.
    const RenameCase cases[] = {
        {u"nom_client", u"_client", u"_acheteur", u"nom_acheteur"},
        {u"client_client", u"client", u"cli", u"cli_cli"},
        {u"Client", u"client", u"x", u"Client"},          // case counts
        {u"nom", u"", u"t_", u"t_nom"},                   // nothing to replace: a prefix
        // A replacement that holds the searched text is inserted once and never searched
        // again (this used to loop for ever).
        {u"banana", u"a", u"aa", u"baanaanaa"},
        {u"aaa", u"aa", u"a", u"aa"},
        {u"abc", u"b", u"", u"ac"},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(RenameInName(QString::fromUtf16(c.name), QString::fromUtf16(c.searched), QString::fromUtf16(c.replacement)),
                  QString::fromUtf16(c.expected));
    }
}

class AttributeListTest : public ::testing::Test {
protected:
    // The list holds plain pointers and does not delete what they point to, so the attributes made
    // by Add are freed here.
    ~AttributeListTest() override { DeleteParametreList(list); }

    CUnParametre* Add(const QString& name, const QString& logical = {})
    {
        auto* p = new CUnParametre;
        p->strNom = name;
        p->strNomLogique = logical;
        list.append(p);
        return p;
    }

    QStringList Names() const
    {
        QStringList names;
        for (const CUnParametre* p : list)
            names << p->strNom;
        return names;
    }

    CPtrListParametre list;
};

TEST_F(AttributeListTest, IncrementNameNumberRaisesTheEndingNumberUntilTheNameIsFree)
{
    CUnParametre* nom = Add(QStringLiteral("nom"));
    // The attribute passed last is left out of the comparison, otherwise its own name would count
    // as taken.
    EXPECT_EQ(IncrementNameNumber(QStringLiteral("nom"), list, nom), QStringLiteral("nom"));
    Add(QStringLiteral("NOM"));
    Add(QStringLiteral("nom_1"));
    // "NOM" takes the name, as case is ignored, and "nom_1" takes the next one.
    EXPECT_EQ(IncrementNameNumber(QStringLiteral("nom"), list, nom), QStringLiteral("nom_2"));
    Add(QStringLiteral("date2"));
    Add(QStringLiteral("Date3"));
    // With no attribute left out, "date2" is taken by its own entry and 3 by "Date3". A name
    // already ending in a number has it raised, without an underscore.
    EXPECT_EQ(IncrementNameNumber(QStringLiteral("date2"), list, nullptr), QStringLiteral("date4"));
    // Accents are kept when names are compared.
    EXPECT_EQ(IncrementNameNumber(QStringLiteral("nôm"), list, nullptr), QStringLiteral("nôm"));
}

TEST_F(AttributeListTest, RenameChangesBothNamesThenMakesConceptualNamesUnique)
{
    Add(QStringLiteral("a1"), QStringLiteral("col_a1"));
    Add(QStringLiteral("b1"));
    Add(QStringLiteral("c"));
    EXPECT_TRUE(RenameAttributes(list, QStringLiteral("a"), QStringLiteral("b")));
    // "a1" first becomes "b1", which the second attribute already holds. The first in the list is
    // the one renumbered, after which the second is free and keeps its name.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("b2"), QStringLiteral("b1"), QStringLiteral("c")}));
    EXPECT_EQ(list.at(0)->strNomLogique, QStringLiteral("col_b1"));
    EXPECT_EQ(list.at(1)->strNomLogique, QString()); // an empty logical name stays empty

    // An empty search adds a prefix, but here the prefix is empty too, so nothing changes and the
    // result is false, as when no name matches.
    EXPECT_FALSE(RenameAttributes(list, QString(), QString()));
    EXPECT_FALSE(RenameAttributes(list, QStringLiteral("zz"), QStringLiteral("y")));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("b2"), QStringLiteral("b1"), QStringLiteral("c")}));
}

} // namespace
