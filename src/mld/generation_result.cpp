/*
 * Moving a DerivedRows hands over its two row lists and leaves the source's empty, so one object
 * at a time frees them.
 */
#include "mld/generation_result.h"

#include <utility>

DerivedRows::DerivedRows(DerivedRows&& other) noexcept
    : elementId(other.elementId)
    , place(other.place)
    , before(std::exchange(other.before, {}))
    , after(std::exchange(other.after, {}))
{
}

DerivedRows& DerivedRows::operator=(DerivedRows&& other) noexcept
{
    // On self-assignment, the deletions below would free the very rows about to be taken.
    if (this != &other) {
        DeleteParametreList(before);
        DeleteParametreList(after);
        elementId = other.elementId;
        place = other.place;
        before = std::exchange(other.before, {});
        after = std::exchange(other.after, {});
    }
    return *this;
}

DerivedRows::~DerivedRows()
{
    DeleteParametreList(before);
    DeleteParametreList(after);
}
