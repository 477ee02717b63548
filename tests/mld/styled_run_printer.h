#pragma once
// Readable style runs in test failure messages.
#include <ostream>

#include "mld/styled_text.h"

inline void PrintTo(const StyledRun& run, std::ostream* os)
{
    *os << "{" << run.start << ".." << run.end << " style " << run.style << "}";
}
