/*
 * Builds an index from element number to list position, in a flat table when the numbers are
 * compact and in a hash otherwise. Both constructors feed Index, which reads the numbers twice:
 * once for their range, to choose the storage, and once to fill it. PlaceOf then looks only in the
 * storage chosen.
 */
#include "model/places_by_number.h"

#include <algorithm>

#include "model/prefetched_elements.h"

PlacesByNumber::PlacesByNumber(const ObjectList& elements, int CDrawObj::*number, Repeats repeats)
{
    Index(
        elements.size(),
        [&elements, number](qsizetype j) {
            if (j + kPrefetchAhead < elements.size())
                PrefetchElement(elements[j + kPrefetchAhead]);
            return elements[j]->*number;
        },
        repeats);
}

PlacesByNumber::PlacesByNumber(const std::vector<qint32>& numbers, std::vector<qint32> table)
    : m_table(std::move(table))
{
    Index(qsizetype(numbers.size()), [&numbers](qsizetype j) { return numbers[std::size_t(j)]; }, Repeats::Marked);
}

template <typename NumberAt>
void PlacesByNumber::Index(qsizetype count, NumberAt&& numberAt, Repeats repeats)
{
    int minId = 0, maxId = 0;
    for (qsizetype j = 0; j < count; ++j) {
        const int id = numberAt(j);
        minId = std::min(minId, id);
        maxId = std::max(maxId, id);
    }
    // With 10 elements, numbers from 0 to 1044 use the table; a larger or negative one sends the
    // whole list to the hash.
    m_dense = minId >= 0 && maxId <= 2 * count + 1024;
    if (m_dense)
        m_table.assign(std::size_t(maxId) + 1, qint32(kAbsent));
    else
        m_hash.reserve(count);
    const bool marked = repeats == Repeats::Marked;
    for (qsizetype j = 0; j < count; ++j) {
        const int id = numberAt(j);
        if (m_dense) {
            qint32& place = m_table[std::size_t(id)];
            // A third occurrence finds kRepeated, not kAbsent, so the mark stays.
            if (place == kAbsent)
                place = qint32(j);
            else if (marked)
                place = qint32(kRepeated);
        } else if (const auto found = m_hash.find(id); found != m_hash.end()) {
            if (marked)
                found.value() = kRepeated;
        } else {
            m_hash.insert(id, j);
        }
    }
}

qsizetype PlacesByNumber::PlaceOf(int number) const
{
    // The table may still hold entries of an earlier index here, so it must not be consulted.
    if (!m_dense)
        return m_hash.value(number, kAbsent);
    return number >= 0 && std::size_t(number) < m_table.size() ? m_table[std::size_t(number)] : kAbsent;
}
