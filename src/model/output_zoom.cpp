#include "model/output_zoom.h"

#include <climits>

int ClampOutputZoom(int percent)
{
    if (percent < 20)
        return 100;
    if (percent < 50)
        return 50;
    if (percent > 400)
        return 150;
    return percent;
}

int StepOutputZoom(int percent, int step, bool up)
{
    // Worked out wide: a stored value near the int limits must not overflow.
    long long v = static_cast<long long>(percent) + (up ? step : -step);
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    return ClampOutputZoom(static_cast<int>(v));
}
