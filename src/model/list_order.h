// The order of the element list, which is the drawing order: lines in one piece where their
// first vertex stands, links just before the first of their ends, texts just after their
// owners. After most edits, an undo or a redo the list already stands so: one pass that
// checks it costs far less than the passes that would rebuild it as it is.
#pragma once

#include <optional>
#include <vector>

#include "model/draw_obj.h"

// Puts each line in one piece after its first vertex, then each link just before the first
// of its ends in the list; the heads of the link chains, in the order their first nodes stand.
ObjectList OrderLinesAndLinks(ObjectList& list);

// Puts each text just after the first element of its owner's chain.
void OrderTexts(ObjectList& list);

// A link chain as the separation of parallel links reads it: its first and last nodes, its
// number of nodes, its type and the elements at its two ends.
struct LinkChain {
    CDrawObj* head = nullptr;
    CDrawObj* last = nullptr;
    qsizetype size = 0;
    int type = 0;
    CDrawObj* from = nullptr;
    CDrawObj* to = nullptr;
};
using LinkChains = std::vector<LinkChain>;

// The link chains starting at `heads`, each walked from its head.
LinkChains ChainsOf(const ObjectList& heads, qsizetype limit);

// The link chains in list order, when neither pass above would move anything in `list`;
// none when one might, or when only the passes themselves can tell (an element listed twice,
// a chain broken, out of the list or not in one piece).
std::optional<LinkChains> LinkChainsWhenOrdered(const ObjectList& list);
