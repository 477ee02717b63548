#include "common/trig_tables.h"

#include <cmath>
#include <numbers>

namespace {

struct Tables {
    TrigTable sines{};
    TrigTable cosines{};

    Tables()
    {
        for (int i = 0; i < kTrigTableSize; ++i) {
            const double radians = i * std::numbers::pi / 1800.0;
            sines[std::size_t(i)] = std::round(std::sin(radians) * 1e6) / 1e6;
            cosines[std::size_t(i)] = std::round(std::cos(radians) * 1e6) / 1e6;
        }
    }
};

// A function-local static is built exactly once, even when generation threads get here
// first.
const Tables& tables()
{
    static const Tables t;
    return t;
}

} // namespace

const TrigTable& SinTable() { return tables().sines; }
const TrigTable& CosTable() { return tables().cosines; }

int TrigIndexOfDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign, so trunc(-0.5) stays 0 as the plain truncation would give.
    double whole = std::trunc(std::fmod(degrees, 360.0));
    if (whole < 0)
        whole += 360.0;
    return int(whole) % 360 * 10;
}
