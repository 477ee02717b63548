#include "mld/styled_text.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <climits>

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

    const TwipsHeights heights = ComputeTwipsHeights(settings);
    std::array<std::optional<QTextCharFormat>, kOutputStyleCount + 1> formats;
    const auto formatOf = [&](int styleNumber) -> QTextCharFormat {
        if (styleNumber < 1 || styleNumber > kOutputStyleCount)
            return {};
        std::optional<QTextCharFormat>& format = formats[std::size_t(styleNumber)];
        if (!format) {
            TextStyle style;
            GetTextStyle(settings, heights, styleNumber, style);
            if (zoomPercent != 100 && zoomPercent > 0)
                style.heightTwips = int(std::min<long long>(
                    (static_cast<long long>(style.heightTwips) * zoomPercent + 50) / 100, INT_MAX));
            format = StyleCharFormat(style.bold, style.italic, style.underline, style.faceName,
                                     style.heightTwips, style.colour, style.raised);
        }
        return *format;
    };

    const QString& all = text.Text();
    const int length = Length(all);
    const QTextCharFormat plain;
    int at = 0;
    for (const StyledRun& run : text.Runs()) {
        const int start = std::clamp(run.start, at, length);
        const int end = std::clamp(run.end, start, length);
        if (start > at)
            cursor.insertText(all.mid(at, start - at), plain);
        if (end > start)
            cursor.insertText(all.mid(start, end - start), formatOf(run.style));
        at = end;
    }
    if (at < length)
        cursor.insertText(all.mid(at), plain);

    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}
