// The records of an analysis: roles of foreign keys, index labels, copies.
#include <gtest/gtest.h>

#include "retro/instruction_ldd.h"

namespace {

// The two lists are filled independently, so a key may have columns and no referenced names, or
// the reverse, as the first two cases below need.
CContrainteLDD Key(const QStringList& columns, const QStringList& referenced)
{
    CContrainteLDD key;
    for (const QString& c : columns)
        key.AddColonne(c, false);
    for (const QString& c : referenced)
        key.AddColonneRef(c, false);
    return key;
}

TEST(RecordsLDD, RoleOfAForeignKey)
{
    // `role` is the expected result of GetRole; `derived` and `own` are what it must write through
    // its two pointers.
    struct Case {
        QStringList columns;
        QStringList referenced;
        QString role;
        int derived;
        int own;
    };
    // With one column, a leading referenced name is removed along with the underscore after it:
    // id_client against id gives client and sets derived. The match is at the front and respects
    // case, so client_id and ID_client stay whole and set own. With several columns, text may
    // stand between the role and the referenced name: req_course_no against no still agrees on req
    // with req_dept_code.
    const Case cases[] = {
        {{}, {QStringLiteral("id")}, QString(), 0, 0},
        {{QStringLiteral("id_client")}, {}, QString(), 0, 0},
        {{QStringLiteral("id_client")}, {QStringLiteral("id")}, QStringLiteral("client"), 1, 0},
        {{QStringLiteral("idclient")}, {QStringLiteral("id")}, QStringLiteral("client"), 1, 0},
        {{QStringLiteral("client_id")}, {QStringLiteral("id")}, QStringLiteral("client_id"), 0, 1},
        {{QStringLiteral("ID_client")}, {QStringLiteral("id")}, QStringLiteral("ID_client"), 0, 1},
        {{QStringLiteral("id")}, {QStringLiteral("id")}, QString(), 0, 0},
        {{QStringLiteral("id_")}, {QStringLiteral("id")}, QString(), 1, 0},
        // A key of several columns: a role that suffixes every referenced name, never one
        // name for all of them.
        {{QStringLiteral("dept"), QStringLiteral("no")}, {QStringLiteral("dept"), QStringLiteral("no")}, QString(), 0, 0},
        {{QStringLiteral("req_dept"), QStringLiteral("req_no")}, {QStringLiteral("dept"), QStringLiteral("no")},
         QStringLiteral("req"), 1, 0},
        {{QStringLiteral("dept_req"), QStringLiteral("no_req")}, {QStringLiteral("dept"), QStringLiteral("no")},
         QStringLiteral("req"), 1, 0},
        {{QStringLiteral("req_dept_code"), QStringLiteral("req_course_no")}, {QStringLiteral("dept_code"), QStringLiteral("no")},
         QStringLiteral("req"), 1, 0},
        // Columns that add nothing alike to the names they refer to: the first column
        // decides, as it does for a key of one column.
        {{QStringLiteral("dept"), QStringLiteral("num")}, {QStringLiteral("dept"), QStringLiteral("no")}, QString(), 0, 0},
        {{QStringLiteral("dept"), QStringLiteral("no_old")}, {QStringLiteral("dept"), QStringLiteral("no")}, QString(), 0, 0},
        {{QStringLiteral("a_dept"), QStringLiteral("b_no")}, {QStringLiteral("dept"), QStringLiteral("no")},
         QStringLiteral("a"), 1, 0},
        {{QStringLiteral("dept_a"), QStringLiteral("num")}, {QStringLiteral("dept"), QStringLiteral("no")},
         QStringLiteral("a"), 1, 0},
        {{QStringLiteral("course_dept"), QStringLiteral("course_num")}, {QStringLiteral("dept"), QStringLiteral("no")},
         QStringLiteral("course"), 1, 0},
        {{QStringLiteral("x"), QStringLiteral("y")}, {QStringLiteral("dept"), QStringLiteral("no")},
         QStringLiteral("x"), 1, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a GetRole that left either output unwritten would fail.
        int derived = -1;
        int own = -1;
        EXPECT_EQ(Key(c.columns, c.referenced).GetRole(&derived, &own), c.role);
        EXPECT_EQ(derived, c.derived) << c.columns.join(u',').toStdString();
        EXPECT_EQ(own, c.own) << c.columns.join(u',').toStdString();
    }
}

// A label depends on the other elements of the same table, so both helpers add to one shared
// `table`. Each test gets a fresh one.
class IndexLabels : public ::testing::Test
{
protected:
    CInstructionLDD table{INSTRUCTION_CREATE_TABLE};

    // The element is owned through a pointer, so the returned reference stays valid while later
    // calls add more elements. It is read back from the list because the move leaves the local
    // pointer empty.
    CElementLDD& AddColumn(const QString& name, std::vector<CRefIndexLDD> refs)
    {
        auto element = std::make_unique<CElementLDD>();
        element->strNom = name;
        element->lstIndex = std::move(refs);
        table.lstElements.push_back(std::move(element));
        return *table.lstElements.back();
    }
    // The foreign key sits in an element that has no name or index of its own; the returned key
    // belongs to that element and lives as long as `table`.
    CContrainteLDD& AddForeignKey(const QString& target, std::vector<CRefIndexLDD> refs)
    {
        auto element = std::make_unique<CElementLDD>();
        auto key = std::make_unique<CContrainteLDD>();
        key->strTableRef = target;
        key->lstIndex = std::move(refs);
        element->lstContraintes.push_back(std::move(key));
        table.lstElements.push_back(std::move(element));
        return *table.lstElements.back()->lstContraintes.back();
    }
};

TEST_F(IndexLabels, ASharedIndexShowsThePosition)
{
    const CElementLDD& a = AddColumn(QStringLiteral("a"), {{QStringLiteral("Index_1_1"), 1}, {QStringLiteral("Index_1_2"), 2}});
    // Column b joins Index_1_2 only, so that index gains the position of a, which is 2, while
    // Index_1_1 stays bare.
    AddColumn(QStringLiteral("b"), {{QStringLiteral("Index_1_2"), 1}});
    EXPECT_EQ(BuildIndexLabel(a, table), QStringLiteral("Index_1_1 | Index_1_2(2)"));
}

TEST_F(IndexLabels, ALoneIndexShowsNoPositionAndNoIndexNoLabel)
{
    // The position 3 is given but must not appear, since no other element carries the index.
    const CElementLDD& a = AddColumn(QStringLiteral("a"), {{QStringLiteral("Index_1_1"), 3}});
    const CElementLDD& b = AddColumn(QStringLiteral("b"), {});
    EXPECT_EQ(BuildIndexLabel(a, table), QStringLiteral("Index_1_1"));
    EXPECT_EQ(BuildIndexLabel(b, table), QString());
}

TEST_F(IndexLabels, AForeignKeyCountsColumnsAndOtherKeysButNotItself)
{
    CContrainteLDD& fk = AddForeignKey(QStringLiteral("t"), {{QStringLiteral("Index_2_1"), 2}});
    EXPECT_EQ(fk.BuildIndexLabel(table), QStringLiteral("Index_2_1"));
    // A second key on the same index changes the label of the first, which must therefore be
    // worked out from the table at each call. Before this, the key had only itself to meet and
    // showed no position.
    AddForeignKey(QStringLiteral("u"), {{QStringLiteral("Index_2_1"), 1}});
    EXPECT_EQ(fk.BuildIndexLabel(table), QStringLiteral("Index_2_1(2)"));

    // A column that a foreign key carries (bRubrique cleared) is not examined.
    CElementLDD& column = AddColumn(QStringLiteral("c"), {{QStringLiteral("Index_2_9"), 1}});
    // If the column were still counted, the index would be shared and the label below would read
    // Index_2_9(2).
    column.bRubrique = 0;
    CContrainteLDD& other = AddForeignKey(QStringLiteral("v"), {{QStringLiteral("Index_2_9"), 2}});
    EXPECT_EQ(other.BuildIndexLabel(table), QStringLiteral("Index_2_9"));
}

// The source is filled, copied and destroyed before anything is checked, so the expectations read
// only what the copy holds itself.
TEST(RecordsLDD, ConstraintCopiesOwnTheirRecords)
{
    auto source = std::make_unique<CElementLDD>();
    source->strNom = QStringLiteral("n");
    source->strContrainte = QStringLiteral("fk");
    source->bNotNull = 1;
    auto key = std::make_unique<CContrainteLDD>();
    key->AddColonne(QStringLiteral("a"), false);
    key->strTableRef = QStringLiteral("t");
    key->complement.bOnDeleteCascade = 1;
    // The move empties `key`, so its fields have to be set before this line.
    source->lstContraintes.push_back(std::move(key));
    source->lstCles.push_back(std::make_unique<CCleLDD>());

    CElementLDD copy;
    copy.CopyConstraintsFrom(*source);
    // Were the copy to share the constraint or the key with the source, the checks below would
    // read freed memory.
    source.reset();

    EXPECT_EQ(copy.strNom, QStringLiteral("n"));
    EXPECT_EQ(copy.strContrainte, QStringLiteral("fk"));
    // The source has 1 here: the copy takes the names, constraints and keys but not the NOT NULL
    // mark.
    EXPECT_EQ(copy.bNotNull, 0);
    ASSERT_EQ(copy.lstContraintes.size(), 1u);
    EXPECT_EQ(copy.lstContraintes.front()->lstColonnes, QStringList{QStringLiteral("a")});
    EXPECT_EQ(copy.lstContraintes.front()->complement.bOnDeleteCascade, 1);
    EXPECT_EQ(copy.lstCles.size(), 1u);
    // The name of the table is compared with its case, so t is found and T is not.
    EXPECT_EQ(copy.ReferencesTable(QStringLiteral("t")), 1);
    EXPECT_EQ(copy.ReferencesTable(QStringLiteral("T")), 0);
}

} // namespace
