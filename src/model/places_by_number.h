// The places of a list's elements, found by their numbers.
#pragma once

#include <QHash>

#include <vector>

#include "model/draw_obj.h"

// Numbers are dense after an undo and after edits (a new element takes the next one), so a
// table indexed by number serves; a model read from a file may hold numbers far apart, and
// is then indexed through a hash.
class PlacesByNumber {
public:
    static constexpr qsizetype kAbsent = -1;
    static constexpr qsizetype kRepeated = -2; // two elements of the list share the number

    explicit PlacesByNumber(const ObjectList& elements);
    // The places of numbers known without their elements.
    explicit PlacesByNumber(const std::vector<qint32>& numbers);

    // The place of the element numbered `number`, kAbsent or kRepeated.
    qsizetype PlaceOf(int number) const;

private:
    template <typename NumberAt>
    void Index(qsizetype count, NumberAt&& numberAt);

    bool m_dense = true;
    std::vector<qsizetype> m_table;
    QHash<int, qsizetype> m_hash;
};
