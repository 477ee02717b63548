/*
 * Holds the script texts by index and converts them to and from the file's order through one
 * table, so that saving and loading agree. ReplaceNomTable() works on the text it is given and
 * uses none of that state.
 */
#include "model/complements_script.h"

#include "common/text_helpers.h"

namespace {

// Stored order of the texts.
constexpr int kStoredOrder[ComplementsScript::kCount] = {
    ComplementsScript::DebutScript, ComplementsScript::FinScript, ComplementsScript::Reserve,
    ComplementsScript::AvantTable, ComplementsScript::ApresTable};

} // namespace

QString ComplementsScript::Text(int index) const
{
    return index >= 0 && index < kCount ? m_texts[std::size_t(index)] : QString();
}

void ComplementsScript::SetText(int index, const QString& text)
{
    if (index >= 0 && index < kCount)
        m_texts[std::size_t(index)] = text;
}

QStringList ComplementsScript::StoredTexts() const
{
    QStringList texts;
    texts.reserve(kCount);
    for (int index : kStoredOrder)
        texts.append(m_texts[std::size_t(index)]);
    return texts;
}

void ComplementsScript::RestoreStoredTexts(const QStringList& texts)
{
    // Three texts given fill indexes 0, 1 and 4 and leave AvantTable and ApresTable as they were.
    // Texts past the fifth are ignored.
    for (qsizetype i = 0; i < texts.size() && i < kCount; ++i)
        m_texts[std::size_t(kStoredOrder[i])] = texts.at(i);
}

QString ReplaceNomTable(const QString& text, const QString& tableName)
{
    static const QString keyword = QStringLiteral("[nom_table]");
    // The program's own case folding keeps every character in place, so positions found
    // in the folded copy are positions in the text.
    const QString folded = ToLowerCase(text);
    QString result;
    qsizetype from = 0;
    for (qsizetype at = folded.indexOf(keyword); at >= 0; at = folded.indexOf(keyword, from)) {
        // With the name T, "DROP [NOM_TABLE];" is found at 5: "DROP " and "T" are added, the
        // search resumes at 16, and the tail ";" is added after the loop.
        result += QStringView(text).mid(from, at - from);
        result += tableName;
        from = at + keyword.size();
    }
    result += QStringView(text).mid(from);
    return result;
}
