#pragma once
// Text helpers shared by every subsystem. Case folding uses the program's own table of
// accented Latin-1 letters, never the user's locale, so that names compare the same way
// on every machine (name uniqueness, reserved words, the SQL analyser, file names).
#include <QByteArray>
#include <QString>
#include <QStringList>

// The text cut to `width` characters, or padded with spaces up to exactly `width`.
QString PadToWidth(const QString& text, int width);

// ",a,b," from "a,b": a comma added at each end unless one is already there.
QString EncloseInCommas(const QString& text);

// Each accented Latin-1 letter replaced by one unaccented letter; the length never changes.
QString RemoveAccents(const QString& text);

// A-Z and the accented Latin-1 capitals (and Ÿ) lower-cased; with `removeAccents`, the
// accents are removed first and only A-Z are then folded.
QString ToLowerCase(const QString& text, bool removeAccents = false);

// Whether `text`, its trailing U+0020 spaces dropped and lower-cased as ToLowerCase does,
// is `lowered`: TrimRightSpaces(ToLowerCase(text)) == lowered, without making either.
bool IsLowerCasedTrimmedRight(QStringView text, QStringView lowered);

// a-z and the accented Latin-1 small letters (and ÿ) upper-cased.
QString ToUpperCase(const QString& text);

// Lines joined with CR LF. Without `keepLeadingEmpty`, empty lines before the first
// non-empty one are dropped.
QString JoinLines(const QStringList& lines, bool keepLeadingEmpty);

// Lines of a text: CR ends a line, LF is dropped.
QStringList SplitLines(const QString& text);

// Line ends made uniform: CR LF and lone CR become LF (the form generated texts hold), or
// every line end (CR LF, lone CR, lone LF) becomes CR LF (the form of files and of the SQL
// analyser); never CR CR LF.
QString ToLfLineEnds(const QString& text);
QString ToCrLfLineEnds(const QString& text);

// The text in 8 bits, one byte per character up to U+00FF and "?" for every other
// character (one for a surrogate pair); `replaced` tells whether any "?" was written.
QByteArray ToEightBitText(const QString& text, bool* replaced = nullptr);

// Trailing (or leading and trailing) U+0020 spaces removed; tabs are kept.
QString TrimRightSpaces(const QString& text);
QString TrimSpaces(const QString& text);

// UML multiplicity text of a leg from its cardinality code (0 (0,1), 1 (1,1), 2 (0,n),
// 3 (1,n), 4 free minimum and maximum).
QString CardinaliteToUml(int code, const QString& minText, const QString& maxText, bool simplified);

// Crow's-foot class of a leg: 0 none, 1 zero or one, 2 exactly one, 3 zero or many,
// 4 one or many, 5 many without a minimum.
int CardinaliteUmlCode(int code, const QString& minText, const QString& maxText, bool simplified);
