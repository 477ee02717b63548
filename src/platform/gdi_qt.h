#pragma once
// Conversions between the Windows-layout colour and font records stored in models and
// Qt's QColor and QFont.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

#include "platform/gdi_types.h"

// 0x00BBGGRR to an opaque colour; the high byte (palette flags) is ignored.
QColor colorFromColorref(COLORREF c);
// Red, green and blue of the colour; alpha is dropped.
COLORREF colorrefFromColor(const QColor& c);

// The face name up to its terminator, never reading past the 32 units of the field.
QString faceNameOf(const LOGFONTW& lf);
// Stores at most 31 units and a terminator (a surrogate pair is never cut in half);
// the rest of the field is zeroed.
void setFaceName(LOGFONTW& lf, QStringView name);

// The installed family that stands in for a Windows face name stored in models
// ("Calibri" -> "Carlito"...), compared without case; other names come back unchanged.
QString installedFamilyFor(const QString& face);
// Registers those stand-ins as QFont substitutions; later calls do nothing. Qt's table is
// not guarded, so the first call belongs on the user-interface thread (start-up);
// fontFromLogFont makes it too.
void installFaceSubstitutions();

// The font that a LOGFONTW describes, with its height in logical units turned into device
// pixels by `scale` (device pixels per logical unit). A negative lfHeight is the character
// (em) height, a positive one the cell height (ascent + descent), 0 a default height.
// The family is the stored face name: QFont's substitutions find the installed stand-in.
QFont fontFromLogFont(const LOGFONTW& lf, double scale = 1.0);
// The LOGFONTW of a font: character height in logical units (points count at 96 dpi),
// weight, italic, underline, strike-out and family; the other fields are 0.
LOGFONTW logFontFromFont(const QFont& font, double scale = 1.0);
