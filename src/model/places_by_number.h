// The places of a list's elements, found by their numbers.
#pragma once

#include <QHash>

#include <utility>
#include <vector>

#include "model/draw_obj.h"

// Numbers are dense after an undo and after edits (a new element takes the next one), so a
// table indexed by number serves; a model read from a file may hold numbers far apart, and
// is then indexed through a hash.
class PlacesByNumber {
public:
    static constexpr qsizetype kAbsent = -1;
    static constexpr qsizetype kRepeated = -2; // two elements of the list share the number

    // What a number that two elements share gives: kRepeated, or the first one's place.
    enum class Repeats { Marked, FirstWins };

    // The places of `elements` by the numbers they hold in `number` (their identifiers, or
    // those of the stream they are read from).
    explicit PlacesByNumber(const ObjectList& elements, int CDrawObj::*number = &CDrawObj::m_nId,
                            Repeats repeats = Repeats::Marked);
    // The places of numbers known without their elements, in the room of `table` when it
    // has enough (one kept from an earlier index, see TakeTable).
    explicit PlacesByNumber(const std::vector<qint32>& numbers, std::vector<qint32> table = {});

    // The room of the table, for another index made later.
    std::vector<qint32> TakeTable() && { return std::move(m_table); }

    // The place of the element numbered `number`, kAbsent or kRepeated.
    qsizetype PlaceOf(int number) const;

private:
    template <typename NumberAt>
    void Index(qsizetype count, NumberAt&& numberAt, Repeats repeats);

    bool m_dense = true;
    std::vector<qint32> m_table; // a list's places fit: half the memory of qsizetype
    QHash<int, qsizetype> m_hash;
};
