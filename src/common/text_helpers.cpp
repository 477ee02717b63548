#include "common/text_helpers.h"

#include <algorithm>

namespace {

// Unaccented letter of each character from U+00C0 to U+00FF; 0 keeps the character.
constexpr char16_t kUnaccented[64] = {
    // C0-C7: À Á Â Ã Ä Å Æ Ç
    u'A', u'A', u'A', u'A', u'A', u'A', u'A', u'C',
    // C8-CF: È É Ê Ë Ì Í Î Ï
    u'E', u'E', u'E', u'E', u'I', u'I', u'I', u'I',
    // D0-D7: Ð Ñ Ò Ó Ô Õ Ö ×
    u'd', u'N', u'O', u'O', u'O', u'O', u'O', 0,
    // D8-DF: Ø Ù Ú Û Ü Ý Þ ß
    0, u'U', u'U', u'U', u'U', u'Y', 0, 0,
    // E0-E7: à á â ã ä å æ ç
    u'a', u'a', u'a', u'a', u'a', u'a', u'a', u'c',
    // E8-EF: è é ê ë ì í î ï
    u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    // F0-F7: ð ñ ò ó ô õ ö ÷
    u'o', u'n', u'o', u'o', u'o', u'o', u'o', 0,
    // F8-FF: ø ù ú û ü ý þ ÿ
    0, u'u', u'u', u'u', u'u', u'y', 0, u'y',
};

char16_t unaccented(char16_t c)
{
    if (c >= 0xC0 && c <= 0xFF) {
        const char16_t r = kUnaccented[c - 0xC0];
        return r ? r : c;
    }
    return c;
}

bool isSpace(QChar c) { return c.unicode() == u' '; }

// A-Z and the accented Latin-1 capitals (and Ÿ) lower-cased, every other character kept.
char16_t lowerCased(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDD))
        return char16_t(c + 0x20);
    return c == 0x178 ? char16_t(0xFF) : c;
}

} // namespace

QString PadToWidth(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    if (text.size() > width)
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString EncloseInCommas(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    if (!result.startsWith(QLatin1Char(',')))
        result.prepend(QLatin1Char(','));
    if (!result.endsWith(QLatin1Char(',')))
        result.append(QLatin1Char(','));
    return result;
}

QString RemoveAccents(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = QChar(unaccented(c.unicode()));
    return result;
}

QString ToLowerCase(const QString& text, bool removeAccents)
{
    QString result = removeAccents ? RemoveAccents(text) : text;
    for (QChar& qc : result) {
        const char16_t c = qc.unicode();
        if (c >= u'A' && c <= u'Z')
            qc = QChar(char16_t(c + 0x20));
        else if (!removeAccents)
            qc = QChar(lowerCased(c));
    }
    return result;
}

bool IsLowerCasedTrimmedRight(QStringView text, QStringView lowered)
{
    qsizetype end = text.size();
    while (end > 0 && isSpace(text.at(end - 1)))
        --end;
    if (end != lowered.size())
        return false;
    for (qsizetype i = 0; i < end; ++i)
        if (lowerCased(text.at(i).unicode()) != lowered.at(i).unicode())
            return false;
    return true;
}

QString ToUpperCase(const QString& text)
{
    QString result = text;
    for (QChar& qc : result) {
        const char16_t c = qc.unicode();
        if (c >= u'a' && c <= u'z')
            qc = QChar(char16_t(c - 0x20));
        else if ((c >= 0xE0 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFD))
            qc = QChar(char16_t(c - 0x20));
        else if (c == 0xFF)
            qc = QChar(char16_t(0x178));
    }
    return result;
}

QString JoinLines(const QStringList& lines, bool keepLeadingEmpty)
{
    QString out;
    bool first = true;
    for (const QString& line : lines) {
        if (!out.isEmpty() || (keepLeadingEmpty && !first))
            out += QLatin1String("\r\n");
        out += line;
        first = false;
    }
    return out;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QString current;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r')) {
            lines.append(current);
            current.clear();
        } else if (c != QLatin1Char('\n')) {
            current.append(c);
        }
    }
    if (text.back() != QLatin1Char('\r'))
        lines.append(current);
    return lines;
}

QString TrimRightSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isSpace(text.at(end - 1)))
        --end;
    return text.left(end);
}

QString TrimSpaces(const QString& text)
{
    qsizetype begin = 0;
    while (begin < text.size() && isSpace(text.at(begin)))
        ++begin;
    qsizetype end = text.size();
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString CardinaliteToUml(int code, const QString& minText, const QString& maxText, bool simplified)
{
    switch (code) {
    case 0:
        return QStringLiteral("0..1");
    case 1:
        return QStringLiteral("1");
    case 3:
        return simplified ? QStringLiteral("*") : QStringLiteral("1..*");
    case 4: {
        const QString many = QStringLiteral("n");
        const QString star = QStringLiteral("*");
        if (simplified && maxText == many)
            return star;
        const QString lo = minText == many ? star : minText;
        const QString hi = maxText == many ? star : maxText;
        if (!lo.isEmpty() && !hi.isEmpty())
            return lo + QLatin1String("..") + hi;
        return lo.isEmpty() ? hi : lo;
    }
    default:
        return QStringLiteral("*");
    }
}

int CardinaliteUmlCode(int code, const QString& minText, const QString& /*maxText*/, bool simplified)
{
    switch (code) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return simplified ? 5 : 3;
    case 3:
        return simplified ? 5 : 4;
    case 4:
        return minText == QLatin1String("0") ? 3 : 4;
    default:
        return 0;
    }
}

QString ToLfLineEnds(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString ToCrLfLineEnds(const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    // Counted, then copied line by line: both loops are tight (scripts run to megabytes).
    qsizetype lineFeeds = 0;
    qsizetype returns = 0;
    qsizetype pairs = 0;
    for (qsizetype i = 0; i < n; ++i) {
        lineFeeds += in[i] == u'\n';
        returns += in[i] == u'\r';
        pairs += in[i] == u'\n' && i > 0 && in[i - 1] == u'\r';
    }
    const qsizetype lineEnds = lineFeeds + returns;
    // A text with CR LF line ends only is shared, not copied.
    if (lineEnds == 0 || (pairs == lineFeeds && pairs == returns))
        return text;
    const QStringView view(text);
    // Written in place: each CR or LF adds one character at most.
    QString result(n + lineEnds, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    qsizetype size = 0;
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = i;
        if (returns == 0) {
            // Line feeds only (the usual case): found by the library's vectorised search.
            end = view.indexOf(u'\n', i);
            if (end < 0)
                end = n;
        } else {
            while (end < n && in[end] != u'\n' && in[end] != u'\r')
                ++end;
        }
        std::copy(in + i, in + end, out + size);
        size += end - i;
        if (end == n)
            break;
        out[size++] = u'\r';
        out[size++] = u'\n';
        i = end + (in[end] == u'\r' && end + 1 < n && in[end + 1] == u'\n' ? 2 : 1);
    }
    result.truncate(size);
    return result;
}

QByteArray ToEightBitText(const QString& text, bool* replaced)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c <= 0xFF) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        // A character written as a surrogate pair is one character: one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append('?');
        any = true;
    }
    if (replaced)
        *replaced = any;
    return bytes;
}
