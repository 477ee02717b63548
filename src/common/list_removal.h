#pragma once
// Removing one entry from a long list whose entries go from either end (a whole selection
// deleted in order): found from the nearer end and closed up from that end, it costs in
// proportion to its distance from that end, not to the length of the list.
#include <QList>

#include <algorithm>

// Removes the entry at `at`, moving the shorter side of the list: a list drops its first
// entry without moving the others.
template <typename T>
void RemoveAtNearerEnd(QList<T>& list, qsizetype at)
{
    if (at < list.size() / 2) {
        T* data = list.data();
        std::move_backward(data, data + at, data + at + 1);
        list.removeFirst();
    } else {
        list.remove(at);
    }
}

// Removes the first entry equal to `value` found looking from both ends in turn; whether one
// was found.
template <typename T, typename Value>
bool RemoveOneNearEnds(QList<T>& list, const Value& value)
{
    const qsizetype n = list.size();
    for (qsizetype front = 0, back = n - 1; front <= back; ++front, --back) {
        if (list.at(front) == value) {
            RemoveAtNearerEnd(list, front);
            return true;
        }
        if (list.at(back) == value) {
            RemoveAtNearerEnd(list, back);
            return true;
        }
    }
    return false;
}
