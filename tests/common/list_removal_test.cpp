// Removing one entry from either end or the middle of a list, as a deletion of a whole
// selection does for each element: the order of what stays is kept.
#include <gtest/gtest.h>

#include <QList>

#include "common/list_removal.h"
#include "model/services/selection_list.h"

TEST(ListRemoval, TheOthersKeepTheirOrderWhereverTheEntryWas)
{
    struct Case {
        int value;
        QList<int> expected;
        bool found;
    };
    const Case cases[] = {
        {1, {2, 3, 4, 5, 6, 7}, true},   // first
        {2, {1, 3, 4, 5, 6, 7}, true},   // near the front
        {4, {1, 2, 3, 5, 6, 7}, true},   // middle
        {6, {1, 2, 3, 4, 5, 7}, true},   // near the back
        {7, {1, 2, 3, 4, 5, 6}, true},   // last
        {9, {1, 2, 3, 4, 5, 6, 7}, false},
    };
    for (const Case& c : cases) {
        QList<int> list{1, 2, 3, 4, 5, 6, 7};
        const QList<int> shared = list; // a copy held elsewhere is left as it was
        EXPECT_EQ(RemoveOneNearEnds(list, c.value), c.found) << c.value;
        EXPECT_EQ(list, c.expected) << c.value;
        EXPECT_EQ(shared, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        // The list grows again after a removal from its front.
        list.append(8);
        list.prepend(0);
        EXPECT_EQ(list.first(), 0);
        EXPECT_EQ(list.last(), 8);
        EXPECT_EQ(list.size(), c.expected.size() + 2);
    }
    QList<int> empty;
    EXPECT_FALSE(RemoveOneNearEnds(empty, 1));
}

TEST(ListRemoval, ASelectionTakenApartFromItsFrontKeepsTheRestInOrder)
{
    auto* a = reinterpret_cast<CDrawObj*>(0x10);
    auto* b = reinterpret_cast<CDrawObj*>(0x20);
    auto* c = reinterpret_cast<CDrawObj*>(0x30);
    auto* d = reinterpret_cast<CDrawObj*>(0x40);
    SelectionList selection(QList<CDrawObj*>{a, b, c, b, d});
    EXPECT_EQ(selection.removeAll(c), 1);
    EXPECT_EQ(selection, (QList<CDrawObj*>{a, b, b, d}));
    EXPECT_EQ(selection.removeAll(b), 2); // every occurrence
    EXPECT_EQ(selection.removeAll(a), 1);
    EXPECT_EQ(selection, QList<CDrawObj*>{d});
    EXPECT_FALSE(selection.contains(a));
    EXPECT_TRUE(selection.contains(d));
    EXPECT_EQ(selection.removeAll(a), 0);
    selection.append(a);
    EXPECT_EQ(selection, (QList<CDrawObj*>{d, a}));
}
