#include "platform/gdi_qt.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/geometry.h"

namespace {

struct FaceSubstitute {
    const char* face;
    const char* family;
};

// Metric twins where they exist, DejaVu otherwise.
constexpr FaceSubstitute kFaceSubstitutes[] = {
    {"Calibri", "Carlito"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Tahoma", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Terminal", "DejaVu Sans Mono"},
    {"Consolas", "DejaVu Sans Mono"},
};

// Height used when a LOGFONTW leaves it to the font mapper (lfHeight 0).
constexpr double kDefaultCharHeight = 12.0;
// Beyond this a font is of no use and only costs memory to render.
constexpr int kMaxPixelSize = 8192;

// QFont rejects pixel sizes of zero or less, so tiny text stays at 1: a height of -10 at scale
// 0.02 gives 0.2, which rounds to 0 and becomes 1.
int clampPixelSize(double px)
{
    return std::clamp(roundToInt32(px), 1, kMaxPixelSize);
}

} // namespace

QColor colorFromColorref(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF colorrefFromColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

QString faceNameOf(const LOGFONTW& lf)
{
    qsizetype n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n] != u'\0')
        ++n;
    return QString::fromUtf16(lf.lfFaceName, n);
}

void setFaceName(LOGFONTW& lf, QStringView name)
{
    qsizetype n = std::min<qsizetype>(name.size(), LF_FACESIZE - 1);
    // With 31 units kept, a high surrogate in the last one has its partner beyond the cut, so it
    // is dropped too and 30 remain.
    if (n > 0 && n < name.size() && name[n - 1].isHighSurrogate())
        --n;
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    for (qsizetype i = 0; i < n; ++i)
        lf.lfFaceName[i] = name[i].unicode();
}

QString installedFamilyFor(const QString& face)
{
    for (const FaceSubstitute& s : kFaceSubstitutes) {
        if (face.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.family);
    }
    return face;
}

void installFaceSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const FaceSubstitute& s : kFaceSubstitutes)
            QFont::insertSubstitution(QString::fromLatin1(s.face), QString::fromLatin1(s.family));
    });
}

QFont fontFromLogFont(const LOGFONTW& lf, double scale)
{
    installFaceSubstitutions();

    QFont font;
    QString face = faceNameOf(lf);
    if (face.isEmpty()) {
        // No face: the font mapper goes by the pitch and family bits.
        const int family = lf.lfPitchAndFamily & 0xF0;
        if (family == FF_ROMAN) {
            face = QStringLiteral("DejaVu Serif");
            font.setStyleHint(QFont::Serif);
        } else if (family == FF_MODERN || (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH) {
            face = QStringLiteral("DejaVu Sans Mono");
            font.setStyleHint(QFont::Monospace);
        } else {
            face = QStringLiteral("DejaVu Sans");
            font.setStyleHint(QFont::SansSerif);
        }
    }
    font.setFamily(face);
    // Text extents are measured without kerning, as the layouts were designed.
    font.setKerning(false);

    // Qt weights share the 1 to 1000 scale, so 700 passes unchanged; zero or less means no
    // preference and becomes 400.
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<std::int32_t>(lf.lfWeight, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);

    // Only the magnitude of the scale counts, since the sign of lfHeight already selects its
    // meaning. A scale of 0 ends at the one-pixel minimum.
    const double s = std::isfinite(scale) ? std::abs(scale) : 1.0;
    if (lf.lfHeight < 0) {
        // Converting to double before negating keeps the lowest int32 from overflowing.
        font.setPixelSize(clampPixelSize(-double(lf.lfHeight) * s));
    } else if (lf.lfHeight > 0) {
        // Cell height: find the em size whose ascent + descent fill it.
        const int reference = 256;
        // Measured at a large size to lessen rounding: if ascent plus descent is 300 at 256
        // pixels, the ratio is 1.171875, and a cell of 30 at scale 2 gives 60 / 1.171875 = 51.2,
        // so 51.
        font.setPixelSize(reference);
        const QFontMetricsF fm(font);
        const double cell = fm.ascent() + fm.descent();
        const double ratio = cell > 0 ? cell / reference : 1.0;
        font.setPixelSize(clampPixelSize(double(lf.lfHeight) * s / ratio));
    } else {
        font.setPixelSize(clampPixelSize(kDefaultCharHeight * s));
    }
    return font;
}

LOGFONTW logFontFromFont(const QFont& font, double scale)
{
    LOGFONTW lf;
    // pixelSize() is -1 for a font set in points; 12 points then give 16 pixels.
    double px = font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF() * 96.0 / 72.0;
    const double s = (std::isfinite(scale) && scale != 0) ? std::abs(scale) : 1.0;
    // At least 1, because a height of 0 would mean the default: 16 pixels at scale 2 store -8.
    if (px > 0)
        lf.lfHeight = -std::max(1, roundToInt32(px / s));
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    const QStringList families = font.families();
    setFaceName(lf, families.isEmpty() ? font.family() : families.first());
    return lf;
}
