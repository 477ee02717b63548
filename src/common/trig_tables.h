#pragma once
// Sines and cosines of every tenth of a degree (index = angle in tenths of a degree, 0 to
// 3599), each rounded to six decimals, as the drawing helpers read them. Filled once, on
// first use, safely from any thread.
#include <array>

constexpr int kTrigTableSize = 3600;
using TrigTable = std::array<double, kTrigTableSize>;

const TrigTable& SinTable();
const TrigTable& CosTable();

// The table index of an angle in degrees read at whole degrees: trunc(degrees) × 10, taken
// modulo a full turn so that any finite angle stays inside the tables (NaN gives 0).
int TrigIndexOfDegrees(double degrees);
