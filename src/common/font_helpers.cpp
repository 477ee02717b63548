/*
 * Copies selected fields of one font description into another, plus a text colour, leaving the
 * rest of the target as it was.
 */
#include "common/font_helpers.h"

#include <algorithm>
#include <iterator>

void AssignLogFont(LOGFONTW& target, COLORREF& targetColour, LOGFONTW source, COLORREF colour)
{
    std::copy(std::begin(source.lfFaceName), std::end(source.lfFaceName), std::begin(target.lfFaceName));
    target.lfHeight = source.lfHeight;
    target.lfWeight = source.lfWeight;
    target.lfItalic = source.lfItalic;
    target.lfUnderline = source.lfUnderline;
    target.lfStrikeOut = source.lfStrikeOut;
    target.lfQuality = source.lfQuality;
    targetColour = colour;
}
