#pragma once
// Lexical helpers of the SQL script analyser: where quoted names, strings and comments
// begin and end, word boundaries, and searches and replacements that leave those spans
// alone. Every helper makes one forward pass over its text and never reads past its end.
#include <QString>
#include <QStringView>

#include <array>

// The identifier quote pair of a document ("Caractères de protection"): empty when none,
// one character for both ends, or an opening and a closing character. Besides it, the
// quotes that database systems write ("...", `...`, [...]) open quoted names too, so that
// a script reads the same whatever the document's setting.
struct SqlQuotes {
    QString open;
    QString close;
    bool usual = true; // "...", `...` and [...] are quoted names as well
    // Strings as MySQL and MariaDB read them: a backslash escapes the character after it
    // ('O\'Brien', 'C:\\'). Elsewhere a backslash is a character like any other ('C:\').
    bool backslashEscapes = false;

    // From the setting text: only its first two characters count.
    static SqlQuotes FromSetting(const QString& setting);
};

// Whether `script` was written for MySQL or MariaDB, whose strings escape with a backslash,
// as the script's own marks tell: a dump header ("-- MySQL dump", "-- MariaDB dump"), or a
// name in back quotes (outside strings and comments).
bool ScriptHasMySqlMarks(const QString& script);

// Whether every string of `script` closes when a backslash escapes the character after it,
// while some string runs to the end of the script when it does not.
bool ScriptNeedsBackslashEscapes(const QString& script);

// The character that closes a name opened by `c`: the document's quote pair, double quotes,
// back quotes or brackets; a null character when `c` opens no quoted name.
QChar SqlNameCloser(QChar c, const SqlQuotes& quotes);

// The usual quote characters: those that open and those that close a quoted name.
inline bool IsUsualQuoteOpener(char16_t c)
{
    return c == u'"' || c == u'`' || c == u'[';
}
inline bool IsUsualQuoteCloser(char16_t c)
{
    return c == u'"' || c == u'`' || c == u']';
}

// Kinds of span that searches step over.
enum SqlSpanFlag : unsigned {
    SPAN_NOM_PROTEGE = 0x1,   // quoted name: the document's quote pair, a doubled closer inside
    SPAN_CHAINE = 0x2,        // '...' with '' inside
    SPAN_COMMENTAIRE_BLOC = 0x4, // /* ... */
    SPAN_COMMENTAIRE_LIGNE = 0x8, // -- up to the end of the line
    SPAN_TOUS = 0xF,
};

enum class SqlSpanKind { Aucun, NomProtege, Chaine, CommentaireBloc, CommentaireLigne };

struct SqlSpan {
    SqlSpanKind kind = SqlSpanKind::Aucun;
    int end = 0;         // one past the span (the end of the text when not closed)
    bool closed = true;  // a line comment is closed by the end of the text too
};

SqlSpan SqlSpanOpeningAt(const QString& text, int pos, const SqlQuotes& quotes, unsigned flags);

// The span of one of the `flags` kinds that opens at `pos`, if any (kind Aucun otherwise).
// Asked at nearly every character of a script: most characters are told apart inline.
inline SqlSpan SqlSpanAt(const QString& text, int pos, const SqlQuotes& quotes, unsigned flags)
{
    if (pos < 0 || pos >= text.size())
        return {};
    const QChar c = text.at(pos);
    if (c != u'\'' && c != u'/' && c != u'-' && !IsUsualQuoteOpener(c.unicode())
        && (quotes.open.isEmpty() || c != quotes.open.at(0)))
        return {};
    return SqlSpanOpeningAt(text, pos, quotes, flags);
}

// The French message of an unclosed span: "Nom protégé non fermé", "Chaîne non fermée",
// "Commentaire non fermé".
QString UnclosedSpanMessage(SqlSpanKind kind);

struct SqlGroupEnd {
    int end = 0;          // one past the closing parenthesis, or where the scan stopped
    bool closed = false;
    // A span inside the group that was left open (Aucun when the group itself is open).
    SqlSpanKind openSpan = SqlSpanKind::Aucun;
    int openSpanPos = -1;
};

// The end of the parenthesised group whose "(" stands at `pos`: nested groups are counted
// (no recursion, any depth) and quoted names, strings and comments inside are stepped over.
// With `depth` 1, the scan begins inside a group whose "(" was read before `pos`.
SqlGroupEnd SqlGroupEndAt(const QString& text, int pos, const SqlQuotes& quotes, int depth = 0);

// One character folded as ToLowerCase folds it (accents kept), so that comparisons made
// character by character agree with comparisons of lower-cased copies.
inline char16_t FoldSqlChar(char16_t c)
{
    if (c < 0xC0)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
    if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDD))
        return char16_t(c + 0x20);
    return c == 0x178 ? char16_t(0xFF) : c;
}

// Whether `keyword` may stand at `pos`: its first character is there, letter case
// ignored. Checked before SqlKeywordAt where keywords are tried at every position.
inline bool SqlKeywordMayStart(const QString& text, int pos, char16_t foldedFirst)
{
    return pos >= 0 && pos < text.size() && FoldSqlChar(text.at(pos).unicode()) == foldedFirst;
}

// Whether `word` (lower case ASCII) occurs anywhere in `text`, letter case ignored: a quick
// test before the searches that respect quoted names, strings and comments.
inline bool ContainsNoCase(const QString& text, QLatin1StringView word)
{
    const qsizetype n = text.size();
    const qsizetype m = word.size();
    if (m == 0)
        return true;
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const char first = word.front().toLatin1();
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (FoldSqlChar(data[i]) != char16_t(first))
            continue;
        qsizetype k = 1;
        while (k < m && FoldSqlChar(data[i + k]) == char16_t(word.at(k).unicode()))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

// Whether `a` is `b` itself: the same shared characters. A shared text is copied before it
// changes, so a text that a caller keeps a copy of stays the same one as long as nobody
// changed it.
inline bool SameText(const QString& a, const QString& b)
{
    return a.isSharedWith(b) && a.constData() == b.constData() && a.size() == b.size();
}

// A character of a bare name: an ASCII letter or digit, or "_". The one-pass readings
// accept only these; anything else goes to the general reading.
inline bool IsAsciiNameChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// A character of a name or key word: a letter or digit of any script, or "_".
inline bool IsSqlNameChar(QChar c)
{
    // Most characters of a script are ASCII: the letters of other scripts are looked up.
    return c.unicode() < 128 ? IsAsciiNameChar(c.unicode()) : c.isLetterOrNumber();
}

// The first position from `i` (up to `n`) whose character is not marked in `plain`; any
// character outside ASCII stops. Four characters are tested at once: most of a script's
// characters are stepped over this way.
inline int SkipPlainChars(const char16_t* data, int i, int n, const std::array<bool, 128>& plain)
{
    while (i + 4 <= n) {
        const char16_t c0 = data[i];
        const char16_t c1 = data[i + 1];
        const char16_t c2 = data[i + 2];
        const char16_t c3 = data[i + 3];
        if ((c0 | c1 | c2 | c3) >= 128 || !(plain[c0] & plain[c1] & plain[c2] & plain[c3]))
            break;
        i += 4;
    }
    while (i < n && data[i] < 128 && plain[data[i]])
        ++i;
    return i;
}

// Space, tab, carriage return or line feed.
inline bool IsSqlBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Whether `text` holds white space only (or nothing): TrimSqlBlanks would leave it empty.
inline bool IsSqlBlankOnly(QStringView text)
{
    for (const QChar c : text) {
        if (!IsSqlBlank(c))
            return false;
    }
    return true;
}

// Whether text[pos] separates words: the position is outside the text, or the character is
// white space, one of & ( ) * , - . / ; | \ = < > + ' or a quote character that closes
// (before a word) or opens (after a word) a quoted name.
bool IsSqlBoundaryBefore(const QString& text, int pos, const SqlQuotes& quotes);
bool IsSqlBoundaryAfter(const QString& text, int pos, const SqlQuotes& quotes);

// Whether `keyword` stands at `pos`, letter case ignored: each blank of the keyword matches
// a run of white space; a keyword that begins (ends) with a letter, digit or "_" must also
// begin (end) a word. Returns one past the match, or -1.
int SqlKeywordAt(const QString& text, int pos, const QString& keyword, const SqlQuotes& quotes);

// The first place at or after `from` where `keyword` stands (as SqlKeywordAt) outside the
// spans of `flags`, or -1.
int FindSqlKeyword(const QString& text, const QString& keyword, const SqlQuotes& quotes,
                   unsigned flags = SPAN_TOUS, int from = 0);

// `text` with every place where `keyword` stands (as SqlKeywordAt) outside the spans of
// `flags` replaced by `replacement`; the replacement is never searched again. `count`
// receives the number of replacements.
QString ReplaceSqlKeyword(const QString& text, const QString& keyword, const QString& replacement,
                          const SqlQuotes& quotes, unsigned flags = SPAN_TOUS, int* count = nullptr);

// Outside quoted names, strings and comments: every run of white space becomes one blank,
// a blank before "(" goes, and leading and trailing white space goes.
QString CollapseSqlBlanks(const QString& text, const SqlQuotes& quotes);



// Whether `text`, trimmed, is one name, possibly qualified ("s.t", "[dbo].[t]"): no white
// space outside quoted parts, whatever quotes the script used ("", [], `` or the document's).
bool IsSingleSqlName(const QString& text, const SqlQuotes& quotes);

// Whether a line that holds "GO" alone (SQL Server's end of batch, any letter case, white
// space around it) begins at `pos`, on the "G".
bool IsBatchSeparatorAt(const QString& text, int pos);

// Whether the line that begins after the line feed at `pos` begins, after its blanks, with
// the key word of a statement (CREATE, ALTER, DROP, INSERT, EXEC, SET...): SQL Server and
// Sybase need neither ";" nor GO between the statements of a batch.
bool IsStatementLineAt(const QString& text, int pos);

// The number of line feeds in `text` (a loop the compiler vectorises).
inline int CountLineFeeds(QStringView text)
{
    const char16_t* data = text.utf16();
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        count += data[i] == u'\n';
    return count;
}

// The line (from 1) on which `pos` stands in a text with CR LF line ends.
int LineOfPosition(const QString& text, int pos);

// The text with leading and trailing white space (blanks, tabs, line ends) removed.
QString TrimSqlBlanks(const QString& text);

// Case-insensitive comparison of two names as the program folds letters (ToLowerCase,
// accents kept).
bool SameNameNoCase(const QString& a, const QString& b);

// Two names of the script designate the same object: compared exactly when both were
// written quoted, else without regard to case.
bool SameSqlName(const QString& a, bool aQuoted, const QString& b, bool bQuoted);
