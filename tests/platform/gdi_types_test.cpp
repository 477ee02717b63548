/*
 * Checks that a colour packs red in the low byte, then green, then blue.
 */
#include <gtest/gtest.h>

#include "platform/gdi_types.h"

TEST(GdiTypes, ColorrefPacksRedGreenBlueLowByteFirst)
{
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(GetRValue(0x00563412u), 0x12);
    EXPECT_EQ(GetGValue(0x00563412u), 0x34);
    EXPECT_EQ(GetBValue(0x00563412u), 0x56);
}
