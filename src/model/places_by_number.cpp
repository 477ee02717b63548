#include "model/places_by_number.h"

#include <algorithm>

#include "model/prefetched_elements.h"

PlacesByNumber::PlacesByNumber(const ObjectList& elements)
{
    const qsizetype count = elements.size();
    int minId = 0, maxId = 0;
    for (const CDrawObj* e : PrefetchedElements(elements)) {
        minId = std::min(minId, e->m_nId);
        maxId = std::max(maxId, e->m_nId);
    }
    m_dense = minId >= 0 && maxId <= 2 * count + 1024;
    if (m_dense)
        m_table.assign(std::size_t(maxId) + 1, kAbsent);
    else
        m_hash.reserve(count);
    for (qsizetype j = 0; j < count; ++j) {
        if (j + kPrefetchAhead < count)
            PrefetchElement(elements[j + kPrefetchAhead]);
        const int id = elements[j]->m_nId;
        if (m_dense) {
            qsizetype& place = m_table[std::size_t(id)];
            place = place == kAbsent ? j : kRepeated;
        } else if (const auto found = m_hash.find(id); found != m_hash.end()) {
            found.value() = kRepeated;
        } else {
            m_hash.insert(id, j);
        }
    }
}

qsizetype PlacesByNumber::PlaceOf(int number) const
{
    if (!m_dense)
        return m_hash.value(number, kAbsent);
    return number >= 0 && std::size_t(number) < m_table.size() ? m_table[std::size_t(number)] : kAbsent;
}
