#pragma once
// A font record for the tests: `height` in logical units (negative: the character height),
// normal weight, in `face`.
#include <cstdint>

#include "platform/gdi_qt.h"

inline LOGFONTW fontOf(std::int32_t height, const char16_t* face = u"Calibri")
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    setFaceName(lf, face);
    return lf;
}
