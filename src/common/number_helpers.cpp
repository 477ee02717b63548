/*
 * Texts are scanned by hand, character by character, so that a field typed by a user yields a
 * number or zero and never an exception. The two readers follow the same path: skip leading zeros,
 * then white space, take a sign, then collect digits until something else appears, ignoring the
 * rest. The writers produce fixed-width texts by padding on the left.
 */
#include "common/number_helpers.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <string>

#include "common/text_helpers.h"

namespace {

bool isCSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString IntToText(int value)
{
    return QString::number(value);
}

QString FormatZeroPadded(int value)
{
    QString text = IntToText(value);
    // The zeros go before the sign too: -5 becomes "00000000-5", which TextToInt reads back as -5
    // because it skips zeros before looking for a sign. INT_MIN takes 11 characters and gets no
    // padding.
    if (text.size() < 10)
        text.prepend(QString(10 - text.size(), QLatin1Char('0')));
    text.replace(QLatin1Char(' '), QLatin1Char('0'));
    return text;
}

int TextToInt(const QString& text)
{
    // Leading zeros are skipped so that "010" reads as ten; numbers are always decimal
    // (an octal or hexadecimal reading would surprise anyone typing a length).
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char('0'))
        ++i;
    while (i < n && isCSpace(text.at(i).unicode()))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= n || !isDigit(text.at(i).unicode()))
        return 0;
    long long value = 0;
    for (; i < n && isDigit(text.at(i).unicode()); ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        // The cap is INT_MAX + 1, the magnitude of INT_MIN, so "-2147483648" is read exactly.
        // Capping at each digit also keeps the next multiplication by ten within long long,
        // however long the text.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // saturate, keep scanning
    }
    if (negative)
        return value > INT_MAX ? INT_MIN : -static_cast<int>(value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

QString FormatDecimal(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 30)
        decimals = 30;
    // The nudge away from zero makes halves round away from zero despite binary
    // representation (1.005 is stored as 1.00499...).
    value += value < 0 ? -0.000000001 : 0.000000001;
    // Large enough for any finite double: at most 309 digits before the point, 30 after it, the
    // point and a sign.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%16.*f", decimals, value);
    QString text = QString::fromLatin1(buffer);
    if (text.size() < 16)
        text.prepend(QString(16 - text.size(), QLatin1Char(' ')));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = QLatin1Char(',');
    return text;
}

double ParseDecimal(const QString& text)
{
    QString s = text;
    // Two commas at most become points. A second point ends the number, so "1,234,5" reads as
    // 1.234.
    for (int k = 0; k < 2; ++k) {
        const qsizetype comma = s.indexOf(QLatin1Char(','));
        if (comma >= 0)
            s[comma] = QLatin1Char('.');
    }
    s = TrimSpaces(s);
    // Makes digit grouping readable: "1 234,5" has become "1234.5" here.
    s.remove(QLatin1Char(' '));
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char('0'))
        ++i;
    while (i < s.size() && isCSpace(s.at(i).unicode()))
        ++i;

    // Collect [sign] digits [. digits] [e [sign] digits]; only a plain decimal form is
    // accepted (no "inf", "nan" or hexadecimal floats).
    std::string number;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    bool digits = false;
    while (i < s.size() && isDigit(s.at(i).unicode())) {
        number += char(s.at(i).unicode());
        digits = true;
        ++i;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        number += '.';
        ++i;
        while (i < s.size() && isDigit(s.at(i).unicode())) {
            number += char(s.at(i).unicode());
            digits = true;
            ++i;
        }
    }
    // A text of zeros alone also ends here, since its zeros were skipped above.
    if (!digits)
        return 0.0;
    if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
            exponent += char(s.at(j++).unicode());
        // The exponent is added only once a digit follows it, so "12e+" still reads as 12.
        if (j < s.size() && isDigit(s.at(j).unicode())) {
            while (j < s.size() && isDigit(s.at(j).unicode()))
                exponent += char(s.at(j++).unicode());
            number += exponent;
        }
    }
    double value = 0.0;
    // from_chars ignores the locale and refuses a leading plus, hence the point put in above and
    // the sign kept apart. A value out of range leaves 0.0.
    std::from_chars(number.data(), number.data() + number.size(), value);
    return negative ? -value : value;
}
