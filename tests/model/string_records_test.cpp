/*
 * Checks the records that are saved as plain lists of texts: script complements, the custom
 * database profile and the free types. The common pattern fills a record with texts that are all
 * different, takes its stored list, restores that list into a second record and compares the two.
 * The stored order and length matter more than the accessors, because saved lists are read back by
 * position alone. Name matching and the replacement of the table name marker in scripts are tested
 * as well.
 */
#include <gtest/gtest.h>

#include "model/complements_script.h"
#include "model/sgbd_perso.h"
#include "model/types_libres.h"

namespace {

// Makes texts that differ by their index, "s0", "s1" and so on, so two swapped slots show up in a
// comparison.
QStringList Numbered(const QString& prefix, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(prefix + QString::number(i));
    return texts;
}

} // namespace

// The stored order differs from the index order, with text 4 in third place. Saving and restoring
// must use the same order, or texts would change their role on reading.
TEST(StringRecords, ComplementsAreStoredInTheOrderZeroOneFourTwoThree)
{
    ComplementsScript complements;
    for (int i = 0; i < ComplementsScript::kCount; ++i)
        complements.SetText(i, QStringLiteral("t%1").arg(i));
    EXPECT_EQ(complements.StoredTexts(),
              (QStringList{"t0", "t1", "t4", "t2", "t3"}));

    ComplementsScript read;
    read.RestoreStoredTexts(complements.StoredTexts());
    EXPECT_EQ(read, complements);

    // An older file gives only the first three stored texts: 0, 1 and 4.
    ComplementsScript old;
    // This text has no counterpart in the short list, so finding it again shows that restoring
    // leaves the missing texts alone and does not clear them.
    old.SetText(ComplementsScript::AvantTable, QStringLiteral("kept"));
    old.RestoreStoredTexts({"a", "b", "c"});
    EXPECT_EQ(old.Text(ComplementsScript::DebutScript), QStringLiteral("a"));
    EXPECT_EQ(old.Text(ComplementsScript::FinScript), QStringLiteral("b"));
    EXPECT_EQ(old.Text(ComplementsScript::Reserve), QStringLiteral("c"));
    EXPECT_EQ(old.Text(ComplementsScript::AvantTable), QStringLiteral("kept"));
    EXPECT_EQ(old.Text(ComplementsScript::ApresTable), QString());

    // An index outside 0 to 4 reads as an empty text.
    EXPECT_EQ(old.Text(5), QString());
    EXPECT_EQ(old.Text(-1), QString());
}

// The marker is found in any case and every occurrence is replaced in a single pass. A name that
// itself contains the marker is inserted as it is, which also keeps the replacement from running
// forever. A marker without its closing bracket is left in place, and an empty name simply removes
// the marker.
TEST(StringRecords, ReplaceNomTableInAnyCase)
{
    const struct { const char* text; const char* name; const char* expected; } cases[] = {
        {"GRANT SELECT ON [nom_table] TO lecteur;", "CLIENT", "GRANT SELECT ON CLIENT TO lecteur;"},
        {"[NOM_TABLE]/[Nom_Table]/[nOm_tAbLe]", "T", "T/T/T"},
        {"-- Création de [Nom_Table] : É", "COMMANDE", "-- Création de COMMANDE : É"},
        // The inserted name is never searched again.
        {"[nom_table]!", "[NOM_TABLE]", "[NOM_TABLE]!"},
        {"[nom_table][nom_table]", "x[nom_table]", "x[nom_table]x[nom_table]"},
        {"[nom_table", "T", "[nom_table"},
        {"[nom_table]", "", ""},
        {"", "T", ""},
        {"sans mot clé", "T", "sans mot clé"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceNomTable(QString::fromUtf8(c.text), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// The profile has 33 slots, 0 to 32, stored in index order. Reading slot 33 gives an empty text.
TEST(StringRecords, SgbdPersoStoresItsSlotsInOrder)
{
    SgbdPerso profile;
    const QStringList texts = Numbered(QStringLiteral("s"), SgbdPerso::kSlotCount);
    profile.RestoreStoredTexts(texts);
    EXPECT_EQ(profile.Slot(14), QStringLiteral("s14"));
    EXPECT_EQ(profile.Slot(32), QStringLiteral("s32"));
    EXPECT_EQ(profile.StoredTexts(), texts);
    EXPECT_EQ(profile.Slot(33), QString());

    // An assignment copies every slot, the unused ones too.
    SgbdPerso copy;
    copy = profile;
    EXPECT_EQ(copy.StoredTexts(), texts);
}

// An empty or blank name shows the standard label, but any other name is shown as typed, with its
// outer blanks.
TEST(StringRecords, SgbdPersoNameAndDisplayName)
{
    SgbdPerso profile;
    EXPECT_EQ(profile.DisplayName(), QStringLiteral("Personnalisé"));
    profile.SetSlot(SgbdPerso::kNameSlot, QStringLiteral("   "));
    EXPECT_EQ(profile.DisplayName(), QStringLiteral("Personnalisé"));
    profile.SetSlot(SgbdPerso::kNameSlot, QStringLiteral(" Ma Base "));
    EXPECT_EQ(profile.DisplayName(), QStringLiteral(" Ma Base "));

    profile.SetSlot(SgbdPerso::kNameSlot, QStringLiteral("MySQL Été"));
    // The comparison ignores case, for accented letters too, but "ete" without accents does not
    // match and neither does the beginning of the name alone.
    EXPECT_TRUE(profile.IsNamed(QStringLiteral("mysql éTÉ")));
    EXPECT_FALSE(profile.IsNamed(QStringLiteral("mysql ete")));
    EXPECT_FALSE(profile.IsNamed(QStringLiteral("MySQL")));
}

// The stored list has 51 texts: the leading text, then entries 1 to 50 at their own index. Entry 0
// can be set but is not saved, so it is empty after restoring.
TEST(StringRecords, TypesLibresStoreTheLeadingTextAndEntriesOneToFifty)
{
    TypesLibres types;
    types.SetLeadingText(QStringLiteral("lead"));
    types.SetEntry(0, QStringLiteral("never stored"));
    types.SetEntry(1, QStringLiteral("CHAR(3)"));
    types.SetEntry(3, QStringLiteral("MONEY"));
    types.SetEntry(40, QStringLiteral("TEXT"));
    types.SetEntry(45, QStringLiteral("stored, not offered"));

    const QStringList stored = types.StoredTexts();
    ASSERT_EQ(stored.size(), 51);
    EXPECT_EQ(stored.at(0), QStringLiteral("lead"));
    EXPECT_EQ(stored.at(1), QStringLiteral("CHAR(3)"));
    EXPECT_EQ(stored.at(45), QStringLiteral("stored, not offered"));
    EXPECT_FALSE(stored.contains(QStringLiteral("never stored")));

    TypesLibres read;
    read.RestoreStoredTexts(stored);
    EXPECT_EQ(read.LeadingText(), QStringLiteral("lead"));
    EXPECT_EQ(read.Entry(45), QStringLiteral("stored, not offered"));
    EXPECT_EQ(read.Entry(0), QString());
    EXPECT_EQ(read.StoredTexts(), stored);

    // The offered list skips empty entries and keeps the index order. Entry 40 is still offered
    // while entry 45 is only stored, and neither the leading text nor entry 0 appears.
    EXPECT_EQ(types.OfferedTypes(), (QStringList{"CHAR(3)", "MONEY", "TEXT"}));
}
