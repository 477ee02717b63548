/*
 * Works on unsigned 64-bit magnitudes and puts the sign back last, so that one rounding test
 * serves positive and negative results alike.
 */
#include "platform/mul_div.h"

#include <limits>

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    // |a × b| < 2^62 and |c| <= 2^31: every step below fits in 64 bits.
    const std::int64_t product = std::int64_t(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t num = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t den = c < 0 ? std::uint64_t(-std::int64_t(c)) : std::uint64_t(c);
    std::uint64_t q = num / den;
    // For 7 × 1 / 2, q is 3 and the remainder 1; 2 * 1 >= 2 raises q to 4, and -7 gives -4.
    if (2 * (num % den) >= den)
        ++q;
    const std::int64_t result = negative ? -std::int64_t(q) : std::int64_t(q);
    if (result > std::numeric_limits<std::int32_t>::max() || result < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(result);
}
