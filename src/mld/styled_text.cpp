#include "mld/styled_text.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "model/model_settings.h"
#include "model/output_styles.h"
#include "platform/gdi_qt.h"

namespace {

// A raised character sits 30 twips above the baseline.
constexpr int kRaiseTwips = 30;
constexpr COLORREF kWhite = 0xFFFFFF;

int Length(const QString& text)
{
    // Runs hold 32-bit positions, as the panes do.
    return static_cast<int>(std::min<qsizetype>(text.size(), INT_MAX));
}

// The character format of a style. Only the effects asked for are set: merged into a
// range, it leaves the others as the range has them.
QTextCharFormat StyleCharFormat(bool bold, bool italic, bool underline, const QString& face, int heightTwips,
                                std::optional<COLORREF> colour, bool raised)
{
    QTextCharFormat format;
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    if (underline)
        format.setFontUnderline(true);
    // A font record holds 31 units of face name and its terminator.
    QString faceName = face.left(LF_FACESIZE - 1);
    if (faceName.size() == LF_FACESIZE - 1 && faceName.back().isHighSurrogate())
        faceName.chop(1);
    format.setFontFamilies({faceName});
    if (heightTwips > 0) {
        format.setFontPointSize(heightTwips / 20.0);
        if (raised)
            format.setBaselineOffset(100.0 * kRaiseTwips / heightTwips);
    }
    if (colour)
        format.setForeground(colorFromColorref(*colour == kWhite ? kStyleBlack : *colour));
    return format;
}

} // namespace

void StyledText::AppendUnits(const QChar* units, qsizetype count)
{
    if (count <= 0)
        return;
    const qsizetype size = m_text.size();
    // A text taken from this one would move with the growth below.
    if (units >= m_text.constData() && units < m_text.constData() + size) {
        const QString copy(units, count);
        AppendUnits(copy.constData(), count);
        return;
    }
    // Every piece of an output comes here: written in place, growing by halves at least,
    // rather than through the general append.
    if (m_text.capacity() < size + count)
        m_text.reserve(std::max(size + count, size + size / 2));
    m_text.resize(size + count);
    std::copy_n(units, count, m_text.data() + size);
}

void StyledText::Append(int style, const QString& text)
{
    const int start = Length(m_text);
    AppendUnits(text.constData(), text.size());
    const int end = Length(m_text);
    if (!m_runs.empty() && m_runs.back().style == style)
        m_runs.back().end = end;
    else
        m_runs.push_back({start, end, style});
}

void StyledText::Reserve(qsizetype characters, std::size_t runs)
{
    m_text.reserve(m_text.size() + characters);
    m_runs.reserve(m_runs.size() + runs);
}

void StyledText::AppendNewline()
{
    const QChar newline(u'\n');
    AppendUnits(&newline, 1);
}

void StyledText::Append(const StyledText& other)
{
    if (&other == this) {
        const StyledText copy = other;
        Append(copy);
        return;
    }
    const int shift = Length(m_text);
    m_text += other.m_text;
    m_runs.reserve(m_runs.size() + other.m_runs.size());
    for (const StyledRun& run : other.m_runs)
        m_runs.push_back({run.start + shift, run.end + shift, run.style});
}

void ApplyCharFormat(QTextDocument& document, int start, int end, bool bold, bool italic,
                     bool underline, const QString& face, int heightTwips,
                     std::optional<COLORREF> colour, bool raised)
{
    // The last position of a document is its final paragraph separator.
    const int limit = std::max(0, document.characterCount() - 1);
    start = std::clamp(start, 0, limit);
    end = std::clamp(end, 0, limit);
    if (start >= end)
        return;

    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(StyleCharFormat(bold, italic, underline, face, heightTwips, colour, raised));
}

void ApplyCharFormat(QTextDocument& document, int start, int end, const TextStyle& style)
{
    ApplyCharFormat(document, start, end, style.bold, style.italic, style.underline,
                    style.faceName, style.heightTwips, style.colour, style.raised);
}

namespace {

// The character formats of the styles under one set of settings and one zoom, each made
// once, when a run first asks for it.
class StyleFormats {
public:
    StyleFormats(const ModelSettings& settings, int zoomPercent)
        : m_settings(settings)
        , m_heights(ComputeTwipsHeights(settings))
        , m_zoom(zoomPercent)
    {
    }

    QTextCharFormat Of(int styleNumber)
    {
        if (styleNumber < 1 || styleNumber > kOutputStyleCount)
            return {};
        std::optional<QTextCharFormat>& format = m_formats[std::size_t(styleNumber)];
        if (!format) {
            TextStyle style;
            GetTextStyle(m_settings, m_heights, styleNumber, style);
            if (m_zoom != 100 && m_zoom > 0)
                style.heightTwips = int(std::min<long long>(
                    (static_cast<long long>(style.heightTwips) * m_zoom + 50) / 100, INT_MAX));
            format = StyleCharFormat(style.bold, style.italic, style.underline, style.faceName,
                                     style.heightTwips, style.colour, style.raised);
        }
        return *format;
    }

private:
    const ModelSettings& m_settings;
    TwipsHeights m_heights;
    int m_zoom;
    std::array<std::optional<QTextCharFormat>, kOutputStyleCount + 1> m_formats;
};

void InsertRange(QTextCursor& cursor, const StyledText& text, int from, int to, StyleFormats& formats)
{
    const QString& all = text.Text();
    const int length = Length(all);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    if (from >= to)
        return;
    const QTextCharFormat plain;
    // Each piece goes in with one insertion, as a whole text would put it in.
    const auto put = [&](int start, int end, const QTextCharFormat& format) {
        start = std::max(start, from);
        end = std::min(end, to);
        if (end > start)
            cursor.insertText(all.mid(start, end - start), format);
    };
    const std::vector<StyledRun>& runs = text.Runs();
    // Runs lie in text order: skip those that end before the range.
    auto run = std::partition_point(runs.begin(), runs.end(), [from](const StyledRun& r) { return r.end <= from; });
    int at = run == runs.begin() ? 0 : std::clamp(std::prev(run)->end, 0, length);
    for (; run != runs.end() && at < to; ++run) {
        const int start = std::clamp(run->start, at, length);
        const int end = std::clamp(run->end, start, length);
        if (start > at)
            put(at, start, plain);
        if (end > start)
            put(start, end, formats.Of(run->style));
        at = end;
    }
    if (at < to)
        put(at, length, plain);
}

// The text cut into pieces of one style each, the characters no run covers included (as
// style 0, as is a style the table lacks), neighbours of the same style joined.
std::vector<StyledRun> StyleSpans(const StyledText& text)
{
    const int length = Length(text.Text());
    std::vector<StyledRun> spans;
    spans.reserve(text.Runs().size() + 1);
    const auto add = [&](int start, int end, int style) {
        if (end <= start)
            return;
        if (style < 1 || style > kOutputStyleCount)
            style = 0;
        if (!spans.empty() && spans.back().style == style)
            spans.back().end = end;
        else
            spans.push_back({start, end, style});
    };
    int at = 0;
    for (const StyledRun& run : text.Runs()) {
        const int start = std::clamp(run.start, at, length);
        const int end = std::clamp(run.end, start, length);
        add(at, start, 0);
        add(start, end, run.style);
        at = end;
    }
    add(at, length, 0);
    return spans;
}

// Compared a block at a time: a script of millions of characters is mostly the same.
constexpr int kCompareBlock = 1024;

int SamePrefixLength(const QChar* a, const QChar* b, int count)
{
    int same = 0;
    while (same + kCompareBlock <= count && std::memcmp(a + same, b + same, kCompareBlock * sizeof(QChar)) == 0)
        same += kCompareBlock;
    while (same < count && a[same] == b[same])
        ++same;
    return same;
}

int SameSuffixLength(const QChar* aEnd, const QChar* bEnd, int count)
{
    int same = 0;
    while (same + kCompareBlock <= count
           && std::memcmp(aEnd - same - kCompareBlock, bEnd - same - kCompareBlock, kCompareBlock * sizeof(QChar)) == 0)
        same += kCompareBlock;
    while (same < count && aEnd[-same - 1] == bEnd[-same - 1])
        ++same;
    return same;
}

} // namespace

void SetStyledText(QTextDocument& document, const StyledText& text, const ModelSettings& settings,
                   int zoomPercent)
{
    // The text goes in piece by piece, each run with its format, in one edit: formatting
    // ranges after the whole text is in costs a pass over the document per run, which a
    // large script cannot afford.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();

    StyleFormats formats(settings, zoomPercent);
    InsertRange(cursor, text, 0, Length(text.Text()), formats);

    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

void InsertStyledText(QTextCursor& cursor, const StyledText& text, int from, int to,
                      const ModelSettings& settings, int zoomPercent)
{
    StyleFormats formats(settings, zoomPercent);
    InsertRange(cursor, text, from, to, formats);
}

StyledTextCommonEnds CommonEnds(const StyledText& a, const StyledText& b)
{
    const int lengthA = Length(a.Text());
    const int lengthB = Length(b.Text());
    const QChar* textA = a.Text().constData();
    const QChar* textB = b.Text().constData();
    const std::vector<StyledRun> spansA = StyleSpans(a);
    const std::vector<StyledRun> spansB = StyleSpans(b);

    // From the front: the same characters, up to the first one whose style differs.
    const int samePrefix = SamePrefixLength(textA, textB, std::min(lengthA, lengthB));
    int prefix = 0;
    for (std::size_t i = 0, j = 0; prefix < samePrefix && i < spansA.size() && j < spansB.size();) {
        if (spansA[i].style != spansB[j].style)
            break;
        prefix = std::min(spansA[i].end, spansB[j].end);
        if (spansA[i].end == prefix)
            ++i;
        if (spansB[j].end == prefix)
            ++j;
    }
    prefix = std::min(prefix, samePrefix);

    // From the back, counted from each text's end, in what the prefix leaves.
    const int sameSuffix
        = SameSuffixLength(textA + lengthA, textB + lengthB, std::min(lengthA, lengthB) - prefix);
    int suffix = 0;
    for (std::size_t i = spansA.size(), j = spansB.size(); suffix < sameSuffix && i > 0 && j > 0;) {
        const StyledRun& spanA = spansA[i - 1];
        const StyledRun& spanB = spansB[j - 1];
        if (spanA.style != spanB.style)
            break;
        suffix = std::min(lengthA - spanA.start, lengthB - spanB.start);
        if (lengthA - spanA.start == suffix)
            --i;
        if (lengthB - spanB.start == suffix)
            --j;
    }
    suffix = std::min(suffix, sameSuffix);
    return {prefix, suffix};
}

StyledTextStretch CommonStretch(const StyledText& a, const StyledText& b, int from, int aEnd, int bEnd)
{
    const QString& textA = a.Text();
    const QString& textB = b.Text();
    aEnd = std::clamp(aEnd, 0, Length(textA));
    bEnd = std::clamp(bEnd, 0, Length(textB));
    if (from < 0 || from >= aEnd || from >= bEnd)
        return {};
    // A whole line of a, short enough to be found quickly, long enough to be found once. The
    // first lines may have their start in the common prefix already: a few are tried.
    constexpr int kProbe = 64;
    constexpr int kShortestProbe = 16;
    constexpr int kProbeLines = 4;
    const QStringView partB(textB.constData() + from, bEnd - from);
    int probeStart = from;
    int probeEnd = 0;
    qsizetype found = -1;
    for (int tried = 0; tried < kProbeLines && found < 0; ++tried) {
        const qsizetype lineEnd = textA.indexOf(u'\n', probeStart);
        if (lineEnd < 0 || lineEnd + 1 >= aEnd)
            return {};
        probeStart = int(lineEnd + 1);
        const qsizetype nextEnd = textA.indexOf(u'\n', probeStart);
        probeEnd = int(std::min<qsizetype>(nextEnd < 0 ? aEnd : nextEnd + 1, std::min(aEnd, probeStart + kProbe)));
        if (probeEnd - probeStart >= kShortestProbe)
            found = partB.indexOf(QStringView(textA.constData() + probeStart, probeEnd - probeStart));
    }
    if (found < 0)
        return {};
    const int shift = int(from + found) - probeStart; // b's position of a character of a, less its own

    // The same characters on either side of the line found.
    int start = probeStart;
    while (start > from && start + shift > from && textA[start - 1] == textB[start - 1 + shift])
        --start;
    int end = probeEnd;
    while (end < aEnd && end + shift < bEnd && textA[end] == textB[end + shift])
        ++end;

    // Cut to the part around the line found where the styles are the same too.
    const std::vector<StyledRun> spansA = StyleSpans(a);
    const std::vector<StyledRun> spansB = StyleSpans(b);
    const auto spanAt = [](const std::vector<StyledRun>& spans, int position) {
        return std::partition_point(spans.begin(), spans.end(),
                                    [position](const StyledRun& span) { return span.end <= position; });
    };
    auto spanA = spanAt(spansA, start);
    auto spanB = spanAt(spansB, start + shift);
    for (int position = start; position < end && spanA != spansA.end() && spanB != spansB.end();) {
        const int next = std::min({spanA->end, spanB->end - shift, end});
        if (spanA->style != spanB->style) {
            if (next <= probeStart) {
                start = next;
            } else if (position >= probeEnd) {
                end = position;
                break;
            } else {
                return {};
            }
        }
        position = next;
        if (spanA->end == position)
            ++spanA;
        if (spanB->end - shift == position)
            ++spanB;
    }
    return {start, start + shift, end - start};
}
