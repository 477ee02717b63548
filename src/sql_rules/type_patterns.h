#pragma once
// Type patterns of the custom database profile (SgbdPerso entries 1 to 27). A "?" marks a
// number slot (a run of "?" is one slot): the length for the variable and fixed texts
// (entries 1 to 6), the precision then the scale for the decimal (entry 14). A backslash
// followed by digits records a default value ("VARCHAR(?) \50"): shown to the user, read
// for new attributes, and removed when the pattern is filled.
#include <QString>

// The pattern with its slots filled by position: `first` goes into the first slot and,
// when not empty, `second` into the next slot after it; remaining "?" are removed, then
// the default-value markers. An unset number passed as "?" therefore leaves its slot
// empty: "DECIMAL(?,?) \15 \2" filled with "?" and "2" gives "DECIMAL(,2)  ".
QString FillTypePattern(const QString& pattern, const QString& first, const QString& second);

// The text without its default-value markers (each backslash and the digits right after
// it). The number of the first marker goes to firstNumber, of the second to secondNumber
// (0 for a marker without digits); a number whose marker is absent is left as it was.
QString ExtractTypeNumbers(const QString& text, int& firstNumber, int& secondNumber);
