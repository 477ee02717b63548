/*
 * Exercises the record tree that describes a table's columns, indexes and nested groups, building
 * small trees in memory and checking the results. Columns are placed in key order as they are
 * added, while indexes keep the order of their calls. Name searches and counts then walk the same
 * tree: a name search started in a group normally climbs to the enclosing table, and counts are
 * stored in the nodes they visit. Parents own their children through smart pointers, so the raw
 * pointers returned by the add calls stay usable as long as the tree lives.
 */
#include <gtest/gtest.h>

#include "tables/mld_context.h"
#include "tables/mld_table_content.h"

namespace {

// Adds a plain column (no message marks).
MldColonne* addColumn(MldTableContent& content, const QString& name, int fictif, int ordre,
                      int externe = 0, CUnParametre* source = nullptr)
{
    // The two zeros after the source are the marks a message would set; the last three arguments
    // are the external flag, the fictive flag and the order number that decides the column's
    // place.
    return content.AddColonne(name, QString(), QString(), QString(), source, 0, 0, QString(),
                              QString(), QString(), externe, fictif, ordre);
}

// A message is stored as a column record whose name carries the text. It has its error mark set to
// 1, no source, and order 0, which gives it a place among the real columns.
MldColonne* addMessage(MldTableContent& content, const QString& message)
{
    return content.AddColonne(message, QString(), QString(), QString(), nullptr, 1, 0, QString(),
                              QString(), QString(), 0, 0, 0);
}

// Flattens this node's own columns to their names in stored order, so one comparison checks the
// whole sort. Columns of nested groups are not included.
QStringList columnNames(const MldTableContent& content)
{
    QStringList names;
    for (const auto& c : content.lstColonnes)
        names << c->strNom;
    return names;
}

} // namespace

TEST(MldRecords, KeyColumnsSortFictiveFirstThenByOrderNumberStably)
{
    MldTableContent content;
    // Added out of order on purpose: 10 before 2 shows that the comparison is not made on unpadded
    // text, where "10" would come first. "p2" and "p2bis" share order 2 and must keep their
    // insertion order.
    addColumn(content, QStringLiteral("p10"), 0, 10);
    addColumn(content, QStringLiteral("p2"), 0, 2);
    addColumn(content, QStringLiteral("fictive5"), 1, 5);
    addColumn(content, QStringLiteral("p2bis"), 0, 2);
    addColumn(content, QStringLiteral("p1"), 0, 1);
    // A message has the key of order 0: it goes before the ordered columns, after
    // the fictive ones.
    addMessage(content, QStringLiteral("msg"));
    // The order number is 259 here, above the 10 of "p10", so the column lands last.
    addColumn(content, QStringLiteral("grouped"), 0, 256 * 1 + 3);
    EXPECT_EQ(columnNames(content),
              (QStringList{QStringLiteral("fictive5"), QStringLiteral("msg"), QStringLiteral("p1"),
                           QStringLiteral("p2"), QStringLiteral("p2bis"), QStringLiteral("p10"),
                           QStringLiteral("grouped")}));
}

TEST(MldRecords, NegativeOrderNumbersSortAsTheirZeroPaddedText)
{
    // "0000000-12" < "00000000-1" < "00000000-2" < "0000000003": not the numbers' order.
    MldTableContent content;
    // Padded to ten characters, the minus sign comes after the zeros and sorts before any digit.
    // At the eighth character -12 has "-" where -1 has "0", so "m12" precedes "m1"; -1 and -2
    // differ at the last character, so "m1" precedes "m2".
    addColumn(content, QStringLiteral("p3"), 0, 3);
    addColumn(content, QStringLiteral("m2"), 0, -2);
    addColumn(content, QStringLiteral("m1"), 0, -1);
    addColumn(content, QStringLiteral("m12"), 0, -12);
    // The fictive flag is compared before the order text, so this column leads although
    // "00000000-7" would sort after "m2" on text alone.
    addColumn(content, QStringLiteral("fictive-7"), 1, -7);
    EXPECT_EQ(columnNames(content), (QStringList{QStringLiteral("fictive-7"), QStringLiteral("m12"),
                                                 QStringLiteral("m1"), QStringLiteral("m2"), QStringLiteral("p3")}));
}

TEST(MldRecords, MessagesKeepTheirInsertionOrder)
{
    MldTableContent content;
    addMessage(content, QStringLiteral("first"));
    // A real column of order 0 has the same key as a message, so it stays between the two messages
    // instead of moving before or after them.
    addColumn(content, QStringLiteral("zero"), 0, 0);
    addMessage(content, QStringLiteral("second"));
    EXPECT_EQ(columnNames(content),
              (QStringList{QStringLiteral("first"), QStringLiteral("zero"), QStringLiteral("second")}));
    EXPECT_EQ(content.lstColonnes[0]->bErreur, 1);
    EXPECT_EQ(content.lstColonnes[0]->pSource, nullptr);
}

TEST(MldRecords, AddIndexAppendsWithItsValues)
{
    MldTableContent content;
    // The two calls use opposite values for the not-null, unique and fictive flags, so two swapped
    // arguments would show up in the checks below. Adding "b" before "a" shows that indexes are
    // not sorted by name.
    content.AddIndex(QStringLiteral("b"), QStringLiteral("t"), QStringLiteral("T"),
                     QStringLiteral("g"), 1, 0, QStringLiteral("DEFAULT 1"), QStringLiteral("c"), 0);
    content.AddIndex(QStringLiteral("a"), QString(), QString(), QString(), 0, 1, QString(),
                     QString(), 1);
    ASSERT_EQ(content.lstIndex.size(), 2u);
    EXPECT_EQ(content.lstIndex[0]->strNom, QStringLiteral("b"));
    EXPECT_EQ(content.lstIndex[0]->strTypeSQL, QStringLiteral("T"));
    EXPECT_EQ(content.lstIndex[0]->strComplement, QStringLiteral("DEFAULT 1"));
    EXPECT_EQ(content.lstIndex[0]->bNotNull, 1);
    EXPECT_EQ(content.lstIndex[1]->strNom, QStringLiteral("a"));
    EXPECT_EQ(content.lstIndex[1]->bUnique, 1);
    EXPECT_EQ(content.lstIndex[1]->bFictif, 1);
}

TEST(MldRecords, SubTablesOrderedByPlaceEqualPlacesInInsertionOrder)
{
    MldTableContent content;
    // Places are given as 3, 1, 3, 2, so an insertion must go before a larger place and after an
    // equal one: the result is 1, 2, 3, 3.
    MldTableContent* three = MldTableContent::AddSousTable(&content, 3);
    MldTableContent* one = MldTableContent::AddSousTable(&content, 1);
    MldTableContent* threeBis = MldTableContent::AddSousTable(&content, 3);
    MldTableContent* two = MldTableContent::AddSousTable(&content, 2);
    ASSERT_EQ(content.lstSousTables.size(), 4u);
    EXPECT_EQ(content.lstSousTables[0].get(), one);
    EXPECT_EQ(content.lstSousTables[1].get(), two);
    EXPECT_EQ(content.lstSousTables[2].get(), three);
    EXPECT_EQ(content.lstSousTables[3].get(), threeBis);
    EXPECT_EQ(three->pParent, &content);
    EXPECT_EQ(three->nOrdre, 3);
    // -1 means the columns have not been counted yet, which keeps that state distinct from a
    // counted group holding 0 columns.
    EXPECT_EQ(three->nNbColonnes, -1);
}

TEST(MldRecords, MakeColonneNameUniqueNumbersTheNameAsGiven)
{
    MldTableContent table;
    addColumn(table, QStringLiteral("Id"), 0, 1);
    table.AddIndex(QStringLiteral("id_1"), QString(), QString(), QString(), 0, 0, QString(),
                   QString(), 0);

    QString name = QStringLiteral("ID");
    QString suffix = QStringLiteral("x");
    // "ID" matches "Id" regardless of case, and "ID_1" matches the index "id_1", so 2 is the first
    // free number. Index names therefore take part in the search, and the new name keeps the
    // capitals it was given.
    MldTableContent::MakeColonneNameUnique(&table, name, &suffix);
    EXPECT_EQ(name, QStringLiteral("ID_2"));
    EXPECT_EQ(suffix, QStringLiteral("x_2"));

    name = QStringLiteral("ID");
    QString empty;
    // An empty suffix receives the bare number, without the underscore that joins it to "x" above.
    // The number is 2 again because the previous call changed the caller's strings but added no
    // name to the table.
    MldTableContent::MakeColonneNameUnique(&table, name, &empty);
    EXPECT_EQ(empty, QStringLiteral("2"));

    // A free name and its suffix stay as they are.
    name = QStringLiteral("libelle");
    suffix = QStringLiteral("r");
    MldTableContent::MakeColonneNameUnique(&table, name, &suffix);
    EXPECT_EQ(name, QStringLiteral("libelle"));
    EXPECT_EQ(suffix, QStringLiteral("r"));
}

TEST(MldRecords, NameScopeClimbsToTheTableUnlessAGroupHasItsOwn)
{
    MldTableContent table;
    addColumn(table, QStringLiteral("code"), 0, 1);
    MldTableContent* group = MldTableContent::AddSousTable(&table, 1);
    MldTableContent* nested = MldTableContent::AddSousTable(group, 1);
    addColumn(*nested, QStringLiteral("num"), 0, 1);

    // From a nested group the whole table is searched: its own column and the nested one.
    QString name = QStringLiteral("CODE");
    // The climb goes from the nested group through its parent to the table, where "code" is found.
    // A null suffix pointer is accepted when the caller needs just the name.
    MldTableContent::MakeColonneNameUnique(nested, name, nullptr);
    EXPECT_EQ(name, QStringLiteral("CODE_1"));
    name = QStringLiteral("num");
    MldTableContent::MakeColonneNameUnique(group, name, nullptr);
    EXPECT_EQ(name, QStringLiteral("num_1"));

    // An alternate-key group is a scope of its own.
    auto own = std::make_unique<MldTableContent>();
    // The parent link is set by hand because the group is pushed straight into the list, without
    // AddSousTable. With it in place, it is the scope flag, and not a missing parent, that stops
    // the climb.
    own->pParent = &table;
    own->bPorteeNom = 1;
    // The raw pointer is taken before the move, which leaves "own" null.
    MldTableContent* alt = own.get();
    table.lstSousTables3.push_back(std::move(own));
    name = QStringLiteral("code");
    // The table already has a "code" column, yet the name comes back unchanged because the search
    // stays inside this group.
    MldTableContent::MakeColonneNameUnique(alt, name, nullptr);
    EXPECT_EQ(name, QStringLiteral("code"));
    // ...whose names the table still sees.
    addColumn(*alt, QStringLiteral("ref"), 0, 1);
    name = QStringLiteral("REF");
    MldTableContent::MakeColonneNameUnique(&table, name, nullptr);
    EXPECT_EQ(name, QStringLiteral("REF_1"));
}

TEST(MldRecords, HasColonneNameSearchesByDepth)
{
    MldTableContent table;
    table.AddIndex(QStringLiteral("TopFictive"), QString(), QString(), QString(), 0, 0, QString(),
                   QString(), 1);
    MldTableContent* group = MldTableContent::AddSousTable(&table, 1);
    group->AddIndex(QStringLiteral("NestedFictive"), QString(), QString(), QString(), 0, 0,
                    QString(), QString(), 1);
    group->AddIndex(QStringLiteral("NestedPlain"), QString(), QString(), QString(), 0, 0,
                    QString(), QString(), 0);
    auto fk = std::make_unique<MldTableContent>();
    fk->pParent = &table;
    addColumn(*fk, QStringLiteral("client_id"), 0, 1);
    MldTableContent* fkGroup = fk.get();
    table.lstSousTables2.push_back(std::move(fk));
    auto inner = std::make_unique<MldTableContent>();
    addColumn(*inner, QStringLiteral("deep"), 0, 1);
    fkGroup->lstSousTables2.push_back(std::move(inner));

    // A fictive index counts at the level where the search starts but is skipped in the groups
    // below. "NestedFictive" is thus missed from the table and found from its own group, while
    // "NestedPlain" is found from both levels' point of view above it.
    EXPECT_TRUE(table.HasColonneName(QStringLiteral("topfictive"), 0));
    EXPECT_FALSE(table.HasColonneName(QStringLiteral("nestedfictive"), 0));
    EXPECT_TRUE(table.HasColonneName(QStringLiteral("NESTEDPLAIN"), 0));
    EXPECT_TRUE(group->HasColonneName(QStringLiteral("nestedfictive"), 0));
    EXPECT_TRUE(table.HasColonneName(QStringLiteral("Client_Id"), 0));
    // A foreign-key group's own second list lies beyond the search.
    EXPECT_FALSE(table.HasColonneName(QStringLiteral("deep"), 0));
    // Accented capitals fold too.
    addColumn(table, QStringLiteral("Élève"), 0, 1);
    EXPECT_TRUE(table.HasColonneName(QStringLiteral("éLÈVE"), 0));
}

TEST(MldRecords, CountColonnesCountsKeyColumnsAndNonEmptyGroups)
{
    MldTableContent onlyIndex;
    onlyIndex.AddIndex(QStringLiteral("a"), QString(), QString(), QString(), 0, 0, QString(),
                       QString(), 0);
    EXPECT_EQ(onlyIndex.CountColonnes(), 0);

    MldTableContent table;
    addColumn(table, QStringLiteral("a"), 0, 1, 1);
    addMessage(table, QStringLiteral("message"));
    MldTableContent* full = MldTableContent::AddSousTable(&table, 1);
    addColumn(*full, QStringLiteral("b"), 0, 1, 1);
    addColumn(*full, QStringLiteral("c"), 0, 2, 0);
    MldTableContent::AddSousTable(&table, 2); // empty group: not counted
    // The middle group has no column of its own and still counts as non-empty, because the group
    // nested in it holds "d".
    MldTableContent* deep = MldTableContent::AddSousTable(MldTableContent::AddSousTable(&table, 3), 1);
    addColumn(*deep, QStringLiteral("d"), 0, 1, 1);

    int externals = 0;
    // The four are "a", "b", "c" and "d"; the message is left out. Three of them, "a", "b" and
    // "d", carry the external flag.
    EXPECT_EQ(table.CountColonnes(&externals), 4);
    EXPECT_EQ(externals, 3);
    EXPECT_EQ(table.nNbColonnes, 4);
    EXPECT_EQ(table.CountSousTables(), 2);
    EXPECT_EQ(table.nNbSousTables, 2);

    // The cached count answers without a counter, even after a later addition.
    addColumn(table, QStringLiteral("late"), 0, 9);
    // Five columns now exist, but the stored 4 is returned: code that adds columns after a count
    // cannot rely on this call to see them.
    EXPECT_EQ(table.CountColonnes(), 4);
}

TEST(MldRecords, CountSousTablesComputesGroupCountsOnce)
{
    MldTableContent table;
    MldTableContent* g1 = MldTableContent::AddSousTable(&table, 1);
    addColumn(*g1, QStringLiteral("a"), 0, 1);
    MldTableContent* g2 = MldTableContent::AddSousTable(&table, 2);
    MldTableContent::AddSousTable(g2, 1);
    // Counting the groups also fills in their column counts. The second group holds nothing but an
    // empty group, so its count goes from -1 to 0 and it is left out of the total.
    EXPECT_EQ(table.CountSousTables(), 1);
    EXPECT_EQ(g1->nNbColonnes, 1);
    EXPECT_EQ(g2->nNbColonnes, 0);
}

TEST(MldRecords, FindColonneBySourceSearchesKeyGroupsInOrder)
{
    // Only the addresses matter here: the records are compared, never read.
    int first = 0;
    int second = 0;
    auto* a = reinterpret_cast<CUnParametre*>(&first);
    auto* b = reinterpret_cast<CUnParametre*>(&second);

    MldTableContent table;
    addMessage(table, QStringLiteral("message"));
    MldTableContent* g1 = MldTableContent::AddSousTable(&table, 1);
    MldColonne* inGroup = addColumn(*g1, QStringLiteral("x"), 0, 1, 0, b);
    MldColonne* inGroupA = addColumn(*g1, QStringLiteral("y"), 0, 2, 0, a);
    EXPECT_EQ(table.FindColonneBySource(b), inGroup);
    EXPECT_EQ(table.FindColonneBySource(a), inGroupA);
    // This column is added last but must be found first: a node's own columns are searched before
    // its groups, so "z" now hides "y", which has the same source.
    MldColonne* own = addColumn(table, QStringLiteral("z"), 0, 5, 0, a);
    EXPECT_EQ(table.FindColonneBySource(a), own);
    // No attribute finds nothing, not the message that has none.
    EXPECT_EQ(table.FindColonneBySource(nullptr), nullptr);
}

TEST(MldRecords, ContextOwnsItsTablesAndNotes)
{
    // The sanitizer build checks that everything below is freed with the context.
    MldContext context;
    auto table = std::make_unique<MldTable>();
    table->strNom = QStringLiteral("CLIENT");
    addColumn(table->contenu, QStringLiteral("id"), 0, 1);
    MldTableContent* group = MldTableContent::AddSousTable(&table->contenu, 1);
    addColumn(*group, QStringLiteral("g"), 0, 1);
    table->contenu.lstSousTables2.push_back(std::make_unique<MldTableContent>());
    // The flattened list borrows a column that the group owns. It holds plain pointers, so the
    // column is freed once, with its group.
    table->contenu.lstColonnesAplaties.push_back(group->lstColonnes[0].get());
    context.lstTables.push_back(std::move(table));
    context.lstParcourus.push_back(std::make_unique<MldParcours>());
    auto note = std::make_unique<MldNote>();
    note->lstLignes << QString() << QStringLiteral("ligne");
    context.lstNotesApres.push_back(std::move(note));

    // Moving the table into the context left the local pointer null, so the checks go through the
    // context's list.
    EXPECT_FALSE(context.lstTables[0]->contenu.IsEmpty());
    EXPECT_TRUE(MldTableContent().IsEmpty());
    EXPECT_EQ(context.lstTables[0]->bDernierePasse, 0);
    EXPECT_EQ(context.lstTables[0]->contenu.pParent, nullptr);
}
