#pragma once
// Conversions between numbers and texts. The interface is French: decimals are shown with
// a decimal comma and read with a comma or a point.
#include <QString>

// "%d": optional minus sign and decimal digits.
QString IntToText(int value);

// The value as IntToText writes it, with "0" added in front up to 10 characters: a
// sortable key.
QString FormatZeroPadded(int value);

// An integer read from the start of a text: leading zeros skipped, then white space, an
// optional sign and decimal digits. 0 when the text holds no number; values beyond the
// int range saturate.
int TextToInt(const QString& text);

// The value rounded (halves away from zero) to `decimals` digits after a decimal comma,
// right-aligned in 16 characters.
QString FormatDecimal(double value, int decimals);

// A decimal number read from a text with a comma or a point; spaces inside are ignored.
// 0.0 when the text holds no number.
double ParseDecimal(const QString& text);
