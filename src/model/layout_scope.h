#pragma once
// What an edit of a few elements asks to be measured and laid out again, so that an edit
// costs in proportion to what it touched and not to the size of the model.
#include <QList>

#include <optional>

class CDrawObj;
class CZizarirDoc;

// The elements whose sizes and places an edit of `edited` (their texts, fonts, attributes)
// can change in the conceptual presentation: them, the rest of their link chains, the
// elements they are linked to with those elements' chains, and the texts of all of these.
// In the logical and UML presentations an edit reaches derived elements anywhere: when a
// window of `doc` shows one of them, the whole model is the answer.
QList<CDrawObj*> LayoutNeighbourhood(const CZizarirDoc& doc, const QList<CDrawObj*>& edited);

// The elements within `steps` links of `edited` (an element and its link chain counting as
// one, a text as its owner), with their texts, in the model's order; none when more than
// `most` are reached before the last step's texts.
std::optional<QList<CDrawObj*>> LinkedWithin(const CZizarirDoc& doc, const QList<CDrawObj*>& edited, int steps,
                                             qsizetype most);

// The same elements as LinkedWithin, in no set order, found without the places of the
// elements in the model's list (which a removal leaves stale).
std::optional<QList<CDrawObj*>> LinkedWithinAnyOrder(const CZizarirDoc& doc, const QList<CDrawObj*>& edited, int steps,
                                                     qsizetype most);
