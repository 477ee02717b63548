#include "mld/styled_text.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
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

StyledText StyledText::Mid(int from, int to) const
{
    const int length = Length(m_text);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    StyledText part;
    part.m_text = m_text.mid(from, to - from);
    auto run = std::partition_point(m_runs.begin(), m_runs.end(), [from](const StyledRun& r) { return r.end <= from; });
    for (; run != m_runs.end() && run->start < to; ++run) {
        const int start = std::max(run->start, from);
        const int end = std::min(run->end, to);
        if (end > start)
            part.m_runs.push_back({start - from, end - from, run->style});
    }
    return part;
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
    // Each piece goes in with one insertion, as a whole text would put it in; it is read
    // where it lies in the text rather than copied first.
    const auto put = [&](int start, int end, const QTextCharFormat& format) {
        start = std::max(start, from);
        end = std::min(end, to);
        if (end > start)
            cursor.insertText(QString::fromRawData(all.constData() + start, end - start), format);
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

namespace {

struct StyledTextStretch {
    int aStart = 0;
    int bStart = 0;
    int length = 0;
};

// A line of x's part [xFrom, xEnd) found whole in y's part [yFrom, yEnd): x's [xStart,
// xStop) is y's [yStart, yStart + xStop - xStart).
struct FoundLine {
    int xStart = 0;
    int xStop = 0;
    int yStart = -1;
};

FoundLine FindLine(const QString& x, int xFrom, int xEnd, const QString& y, int yFrom, int yEnd)
{
    // A whole line, short enough to be found quickly, long enough to be found once. The first
    // lines of the part may still be the change: a few are tried, from the line that follows
    // the part's first line end.
    constexpr int kProbe = 64;
    constexpr int kShortestProbe = 16;
    constexpr int kProbeLines = 4;
    const QStringView partY(y.constData() + yFrom, yEnd - yFrom);
    FoundLine line;
    line.xStart = xFrom;
    for (int tried = 0; tried < kProbeLines; ++tried) {
        const qsizetype lineEnd = x.indexOf(u'\n', line.xStart);
        if (lineEnd < 0 || lineEnd + 1 >= xEnd)
            return {};
        line.xStart = int(lineEnd + 1);
        const qsizetype nextEnd = x.indexOf(u'\n', line.xStart);
        line.xStop = int(std::min<qsizetype>(nextEnd < 0 ? xEnd : nextEnd + 1, std::min(xEnd, line.xStart + kProbe)));
        if (line.xStop - line.xStart < kShortestProbe)
            continue;
        const qsizetype found = partY.indexOf(QStringView(x.constData() + line.xStart, line.xStop - line.xStart));
        if (found >= 0) {
            line.yStart = int(yFrom + found);
            return line;
        }
    }
    return {};
}

// A stretch the two texts share within a part where they differ: a's characters
// [aStart, aStart + length) are b's [bStart, bStart + length), in the same styles; none
// (length 0) when no line of either side's first lines is found whole in the other side.
StyledTextStretch CommonStretch(const StyledText& a, const StyledText& b, const std::vector<StyledRun>& spansA,
                                const std::vector<StyledRun>& spansB, const StyledTextChange& part)
{
    const QString& textA = a.Text();
    const QString& textB = b.Text();
    if (part.aStart >= part.aEnd || part.bStart >= part.bEnd)
        return {};
    // A line of a found in b (b's part begins with text added, or a's part with text changed),
    // else one of b found in a (a's part begins with text removed).
    int probeStart = 0;
    int probeEnd = 0;
    int shift = 0; // b's position of a character of a, less its own
    if (const FoundLine line = FindLine(textA, part.aStart, part.aEnd, textB, part.bStart, part.bEnd);
        line.yStart >= 0) {
        probeStart = line.xStart;
        probeEnd = line.xStop;
        shift = line.yStart - line.xStart;
    } else if (const FoundLine other = FindLine(textB, part.bStart, part.bEnd, textA, part.aStart, part.aEnd);
               other.yStart >= 0) {
        probeStart = other.yStart;
        probeEnd = other.yStart + other.xStop - other.xStart;
        shift = other.xStart - other.yStart;
    } else {
        return {};
    }

    // The same characters on either side of the line found.
    int start = probeStart;
    while (start > part.aStart && start + shift > part.bStart && textA[start - 1] == textB[start - 1 + shift])
        --start;
    int end = probeEnd;
    while (end < part.aEnd && end + shift < part.bEnd && textA[end] == textB[end + shift])
        ++end;

    // Cut to the part around the line found where the styles are the same too.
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

} // namespace

std::optional<std::vector<StyledTextChange>> ChangedParts(const StyledText& a, const StyledText& b)
{
    const int lengthA = Length(a.Text());
    const int lengthB = Length(b.Text());
    // The parts hold at least what one text has more than the other: a text that grows or
    // shrinks by more than half of both is mostly new, whatever the two share.
    if (2 * std::abs(qsizetype(lengthA) - lengthB) > qsizetype(lengthA) + lengthB)
        return std::nullopt;
    const StyledTextCommonEnds ends = CommonEnds(a, b);
    std::vector<StyledTextChange> parts;
    if (ends.prefix < lengthA - ends.suffix || ends.prefix < lengthB - ends.suffix)
        parts.push_back({ends.prefix, lengthA - ends.suffix, ends.prefix, lengthB - ends.suffix});
    const auto size = [](const StyledTextChange& part) {
        return qsizetype(part.aEnd - part.aStart) + (part.bEnd - part.bStart);
    };
    // The largest part is split around a stretch the two share, again and again, while it
    // is worth it: a few tables changed far apart leave as many small parts. A part of a few
    // thousand characters is replaced in less time than a stretch is looked for; smaller
    // ones are split too while the parts hold most of the text, which would else be built
    // afresh.
    constexpr qsizetype kSmallPart = 4096;
    constexpr int kMostSplits = 64;
    const qsizetype bothTexts = qsizetype(lengthA) + lengthB;
    const auto changed = [&] {
        qsizetype count = 0;
        for (const StyledTextChange& part : parts)
            count += size(part);
        return count;
    };
    const std::vector<StyledRun> spansA = StyleSpans(a);
    const std::vector<StyledRun> spansB = StyleSpans(b);
    std::vector<bool> whole(parts.size(), false); // no stretch found in the part
    for (int split = 0; split < kMostSplits; ++split) {
        const qsizetype smallest = 2 * changed() > bothTexts ? 0 : kSmallPart;
        std::size_t largest = parts.size();
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (!whole[i] && size(parts[i]) > smallest && (largest == parts.size() || size(parts[i]) > size(parts[largest])))
                largest = i;
        if (largest == parts.size())
            break;
        const StyledTextChange part = parts[largest];
        const StyledTextStretch same = CommonStretch(a, b, spansA, spansB, part);
        if (same.length == 0) {
            whole[largest] = true;
            continue;
        }
        parts[largest] = {part.aStart, same.aStart, part.bStart, same.bStart};
        parts.insert(parts.begin() + std::ptrdiff_t(largest) + 1,
                     {same.aStart + same.length, part.aEnd, same.bStart + same.length, part.bEnd});
        whole.insert(whole.begin() + std::ptrdiff_t(largest) + 1, false);
        // A stretch that reaches a part's end leaves nothing to replace on that side.
        for (std::size_t i : {largest + 1, largest}) {
            if (size(parts[i]) == 0) {
                parts.erase(parts.begin() + std::ptrdiff_t(i));
                whole.erase(whole.begin() + std::ptrdiff_t(i));
            }
        }
    }
    // A text mostly new is as quick to build afresh.
    if (2 * changed() > bothTexts)
        return std::nullopt;
    return parts;
}
