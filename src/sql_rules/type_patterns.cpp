/*
 * Turns a type pattern into a type text: FillTypePattern collapses, fills and clears the slots,
 * then hands the text to ExtractTypeNumbers, which cuts out the default markers and reads their
 * numbers.
 */
#include "sql_rules/type_patterns.h"

#include "common/constants.h"
#include "common/number_helpers.h"

QString FillTypePattern(const QString& pattern, const QString& first, const QString& second)
{
    const QChar slot = QLatin1Char('?');
    QString text = pattern;
    static const QString twoSlots = QStringLiteral("??");
    while (text.contains(twoSlots))
        text.replace(twoSlots, QString(slot));

    const qsizetype firstSlot = text.indexOf(slot);
    if (firstSlot >= 0) {
        text.replace(firstSlot, 1, first);
        // The second number goes into the slot after the first one, never into a "?"
        // that stands for an unset first number.
        if (!second.isEmpty()) {
            const qsizetype secondSlot = text.indexOf(slot, firstSlot + first.size());
            if (secondSlot >= 0)
                text.replace(secondSlot, 1, second);
        }
    }
    text.remove(slot);

    int unusedFirst = 0;
    int unusedSecond = 0;
    return ExtractTypeNumbers(text, unusedFirst, unusedSecond);
}

QString ExtractTypeNumbers(const QString& text, int& firstNumber, int& secondNumber)
{
    QString result = text;
    int markers = 0;
    qsizetype at = 0;
    // The search resumes at the cut, since the text after a removed marker has moved there;
    // "\15\2" thus yields 15, then 2.
    while ((at = result.indexOf(TYPE_NUMBER_MARK, at)) >= 0) {
        ++markers;
        result.remove(at, TYPE_NUMBER_MARK.size());
        qsizetype end = at;
        while (end < result.size() && result.at(end) >= QLatin1Char('0')
               && result.at(end) <= QLatin1Char('9'))
            ++end;
        const QString digits = result.mid(at, end - at);
        result.remove(at, end - at);
        // Markers beyond the second are removed as well, but their numbers are dropped.
        if (markers == 1)
            firstNumber = TextToInt(digits);
        else if (markers == 2)
            secondNumber = TextToInt(digits);
    }
    return result;
}
