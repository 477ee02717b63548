// What the clause readers of the analyser share: the plain forms' characters, the tokens of a
// clause, a one-pass search for key words, and a reader of the plain forms.
#pragma once

#include "common/text_helpers.h"
#include "retro/sql_text_scan.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstddef>

namespace clause_scan {

inline void AppendWithBlank(QString& target, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!target.isEmpty())
        target += u' ';
    target += text;
}

// An item of an index's or a key's column list without what says nothing of which column
// it is: its order (ASC, DESC) and the length of an indexed prefix (MySQL's "name(70)").
inline QString IndexedColumn(const QString& item)
{
    QString name = TrimSqlBlanks(item);
    for (const QLatin1StringView order : {QLatin1StringView(" ASC"), QLatin1StringView(" DESC")}) {
        if (name.endsWith(order, Qt::CaseInsensitive)) {
            name = TrimSqlBlanks(name.chopped(order.size()));
            break;
        }
    }
    if (name.endsWith(u')')) {
        const qsizetype open = name.lastIndexOf(u'(');
        if (open > 0 && open + 2 < name.size()
            && std::all_of(name.constBegin() + open + 1, name.constEnd() - 1, [](QChar c) { return c.isDigit(); }))
            name = TrimSqlBlanks(name.left(open));
    }
    return name;
}

// Whether `word` (ASCII) stands in `text` at `pos`, letter case ignored.
inline bool AsciiWordAt(QStringView text, qsizetype pos, QLatin1StringView word)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c; };
    if (pos + word.size() > text.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (lower(text[pos + k].unicode()) != lower(char16_t(word.at(k).unicode())))
            return false;
    }
    return true;
}

// The NOT NULL that may end a plain column definition.
inline constexpr QLatin1StringView kNotNullEnd(" not null");
// The key words of a primary key written on a plain column.
inline constexpr QLatin1StringView kPrimaryKey("primary key");

// What a plain column definition is made of: words, blanks, parentheses and commas.
inline bool IsPlainColumnChar(char16_t c)
{
    return IsAsciiNameChar(c) || c == u' ' || c == u'(' || c == u')' || c == u',';
}

// Whether a quote of the document could be a character of the plain forms: these are then
// left to the general reading, which knows the quotes.
inline bool QuoteMayStandInPlainText(const SqlQuotes& quotes)
{
    for (const QString* quote : {&quotes.open, &quotes.close}) {
        if (!quote->isEmpty() && IsPlainColumnChar(quote->front().unicode()))
            return true;
    }
    return false;
}

inline bool IsBlankOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return IsSqlBlank(c); });
}

// Which of `words` (lower case ASCII) occur anywhere in `text`, letter case ignored: bit i
// for words[i]. One pass for all of them, before the searches that respect quoted names,
// strings and comments.
template <std::size_t N>
inline unsigned WordsPresent(const QString& text, const QLatin1StringView (&words)[N])
{
    static_assert(N <= 32);
    // The words that may begin with each character: most characters begin none.
    unsigned startsWith[128] = {};
    for (std::size_t w = 0; w < N; ++w) {
        const char first = words[w].front().toLatin1();
        startsWith[std::size_t(first)] |= 1u << w;
        if (first >= 'a' && first <= 'z')
            startsWith[std::size_t(first - 0x20)] |= 1u << w;
    }
    const qsizetype n = text.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    unsigned found = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        const unsigned candidates = c < 128 ? startsWith[c] & ~found : 0;
        if (!candidates)
            continue;
        for (unsigned rest = candidates; rest; rest &= rest - 1) {
            const unsigned w = unsigned(std::countr_zero(rest));
            const QLatin1StringView word = words[w];
            if (i + word.size() > n)
                continue;
            qsizetype k = 1;
            while (k < word.size() && FoldSqlChar(data[i + k]) == char16_t(word.at(k).unicode()))
                ++k;
            if (k == word.size())
                found |= 1u << w;
        }
    }
    return found;
}

// One token of a clause: a quoted name (in any of the usual quotes or the document's), a
// word, or one other character; empty at the end of the text.
struct Token {
    int start = 0;
    int end = 0;
    bool Empty() const { return start >= end; }
};

inline Token NextToken(const QString& text, int pos, const SqlQuotes& quotes)
{
    const int n = int(text.size());
    while (pos < n && IsSqlBlank(text.at(pos)))
        ++pos;
    if (pos >= n)
        return {n, n};
    const QChar c = text.at(pos);
    const QChar close = SqlNameCloser(c, quotes);
    if (!close.isNull()) {
        const qsizetype end = text.indexOf(close, pos + 1);
        return {pos, end < 0 ? n : int(end) + 1};
    }
    if (IsSqlNameChar(c)) {
        int end = pos;
        while (end < n && IsSqlNameChar(text.at(end)))
            ++end;
        return {pos, end};
    }
    return {pos, pos + 1};
}

inline int SkipBlanks(const QString& text, int pos)
{
    while (pos < text.size() && IsSqlBlank(text.at(pos)))
        ++pos;
    return pos;
}

// A reader of the plain forms of a table constraint: words, blanks and punctuation matched
// in order, letter case ignored for key words.
class PlainReader
{
public:
    explicit PlainReader(QStringView text) : m_text(text) {}

    bool AtEnd() const { return m_pos == m_text.size(); }
    qsizetype Position() const { return m_pos; }

    // `literal` (upper case letters, blanks, punctuation) next, letter case ignored.
    bool Take(QLatin1StringView literal)
    {
        if (!AsciiWordAt(m_text, m_pos, literal))
            return false;
        // A key word must end a word.
        if (IsAsciiNameChar(literal.back().unicode()) && m_pos + literal.size() < m_text.size()
            && IsAsciiNameChar(m_text[m_pos + literal.size()].unicode()))
            return false;
        m_pos += literal.size();
        return true;
    }

    // A bare name that is no key word of these forms; empty when there is none.
    QStringView Name()
    {
        constexpr qsizetype kLongestKeyWord = 12; // "nonclustered"
        qsizetype end = m_pos;
        while (end < m_text.size() && IsAsciiNameChar(m_text[end].unicode()))
            ++end;
        const QStringView name = m_text.sliced(m_pos, end - m_pos);
        static const QLatin1StringView keyWords[] = {
            QLatin1StringView("add"),       QLatin1StringView("alter"),      QLatin1StringView("cascade"),
            QLatin1StringView("check"),     QLatin1StringView("clustered"),  QLatin1StringView("column"),
            QLatin1StringView("constraint"), QLatin1StringView("default"),   QLatin1StringView("delete"),
            QLatin1StringView("drop"),      QLatin1StringView("exists"),     QLatin1StringView("foreign"),
            QLatin1StringView("fulltext"),  QLatin1StringView("if"),         QLatin1StringView("index"),
            QLatin1StringView("key"),       QLatin1StringView("match"),      QLatin1StringView("modify"),
            QLatin1StringView("nonclustered"), QLatin1StringView("not"),     QLatin1StringView("null"),
            QLatin1StringView("on"),        QLatin1StringView("primary"),    QLatin1StringView("references"),
            QLatin1StringView("spatial"),   QLatin1StringView("unique"),     QLatin1StringView("update"),
            QLatin1StringView("using"),
        };
        // Most names are longer than any of these words or begin with another letter.
        if (!name.isEmpty() && name.size() <= kLongestKeyWord) {
            const char16_t first = name.front().unicode() | 0x20;
            for (const QLatin1StringView word : keyWords) {
                if (word.size() == name.size() && word.front() == QLatin1Char(char(first)) && AsciiWordAt(name, 0, word))
                    return {};
            }
        }
        m_pos = end;
        return name;
    }

    // A list of bare names between parentheses, "a" or "a,b" or "a, b": its text.
    QStringView List()
    {
        if (!Take(QLatin1StringView("(")))
            return {};
        const qsizetype start = m_pos;
        for (;;) {
            if (Name().isEmpty())
                return {};
            if (Take(QLatin1StringView(")")))
                return m_text.sliced(start, m_pos - 1 - start);
            if (!Take(QLatin1StringView(",")))
                return {};
            Take(QLatin1StringView(" "));
        }
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace clause_scan
