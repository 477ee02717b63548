/*
 * Reads SQL text character by character without mistaking what stands inside a string, a comment
 * or a quoted name for code. SqlSpanOpeningAt is the base: it tells which span opens at a position
 * and where it ends, and the scans for keywords, blanks, group ends and script marks jump from the
 * opener to that end. A scan has to start outside any span, because nothing looks back for an
 * opener. The functions share only constant tables; how names are quoted and whether a backslash
 * escapes come in with SqlQuotes. Ends are exclusive, so a returned end is the position where
 * reading goes on.
 */
#include "retro/sql_text_scan.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace {

char16_t FoldChar(char16_t c)
{
    return FoldSqlChar(c);
}

// ASCII characters that neither open nor close a group nor open a span (string, comment or
// quoted name in the usual quotes): most of a group's text. The document's quote character
// is checked apart.
constexpr std::array<bool, 128> kPlainInGroup = [] {
    std::array<bool, 128> plain{};
    for (std::size_t c = 0; c < plain.size(); ++c)
        plain[c] = c != '(' && c != ')' && c != '\'' && c != '/' && c != '-' && c != '"' && c != '`' && c != '[';
    return plain;
}();

// An empty `what` never matches, so a quote that is not set opens and closes nothing. `pos` may
// equal the length of the text: the slice is then empty and the answer false, which lets
// EscapedSpan look just past a closer that ends the text.
bool StartsAt(const QString& text, int pos, const QString& what)
{
    return !what.isEmpty() && pos >= 0 && pos <= text.size()
           && QStringView(text).sliced(pos).startsWith(what);
}

// The double quote, the back quote and the brackets are absent on purpose: whether they bound a
// word depends on SqlQuotes, so IsSqlBoundaryBefore and IsSqlBoundaryAfter test them apart.
bool IsBoundaryChar(QChar c)
{
    switch (c.unicode()) {
    case u'\t': case u'\n': case u'\r': case u' ': case u'&': case u'(': case u')': case u'*':
    case u',': case u'-': case u'.': case u'/': case u';': case u'|': case u'\\': case u'=':
    case u'<': case u'>': case u'+': case u'\'':
        return true;
    default:
        return false;
    }
}

// A quoted name or a string from `pos` (on its opener): a doubled closer inside is part of it,
// and with `backslash` the character after a backslash too.
SqlSpan EscapedSpan(const QString& text, int pos, const QString& open, const QString& close,
                    SqlSpanKind kind, bool backslash = false)
{
    const int n = int(text.size());
    int i = pos + int(open.size());
    // `close` must not be empty. Its first character filters the positions, so that the full
    // comparison runs only where the closer may stand.
    const QChar first = close.at(0);
    while (i < n) {
        // Tested before the closer, so that the quote in \' does not end the string. The jump may
        // pass the end of the text; the loop then stops and the return below gives `n`, not `i`.
        if (backslash && text.at(i) == u'\\') {
            i += 2;
            continue;
        }
        if (text.at(i) == first && StartsAt(text, i, close)) {
            // In 'a''b' the quote at 2 is followed by another at 3, so reading goes on at 4; the
            // quote at 5 has none after it and the span ends at 6.
            if (StartsAt(text, i + int(close.size()), close)) {
                i += 2 * int(close.size());
                continue;
            }
            return {kind, i + int(close.size()), true};
        }
        ++i;
    }
    // Without a closer the span takes the rest of the text, and `closed` is what tells this from a
    // span whose closer is the last character.
    return {kind, n, false};
}

} // namespace

SqlQuotes SqlQuotes::FromSetting(const QString& setting)
{
    SqlQuotes quotes;
    const QString q = setting.left(2);
    // One character serves as both opener and closer; two give one each, as "[]" does. Characters
    // after the second are ignored, and an empty setting leaves the quotes as SqlQuotes builds
    // them.
    if (q.size() == 1) {
        quotes.open = q;
        quotes.close = q;
    } else if (q.size() == 2) {
        quotes.open = q.left(1);
        quotes.close = q.right(1);
    }
    return quotes;
}

// A kind of span left out of `flags` is not recognised: its opener is then an ordinary character
// for the caller, and what follows it is read as code. A position outside the text gives the
// default span, as does a character that opens nothing.
SqlSpan SqlSpanOpeningAt(const QString& text, int pos, const SqlQuotes& quotes, unsigned flags)
{
    const int n = int(text.size());
    if (pos < 0 || pos >= n)
        return {};
    const QChar c = text.at(pos);
    const QChar next = pos + 1 < n ? text.at(pos + 1) : QChar();
    // The document's own quotes come before the usual ones, so that a document that pairs a usual
    // opener with another closer gets its own closer.
    if ((flags & SPAN_NOM_PROTEGE) && !quotes.open.isEmpty() && c == quotes.open.at(0)
        && !quotes.close.isEmpty() && StartsAt(text, pos, quotes.open))
        return EscapedSpan(text, pos, quotes.open, quotes.close, SqlSpanKind::NomProtege);
    if ((flags & SPAN_NOM_PROTEGE) && quotes.usual && IsUsualQuoteOpener(c.unicode())) {
        static const QString doubleQuote = QStringLiteral("\"");
        static const QString backQuote = QStringLiteral("`");
        static const QString openBracket = QStringLiteral("[");
        static const QString closeBracket = QStringLiteral("]");
        if (c == u'[')
            return EscapedSpan(text, pos, openBracket, closeBracket, SqlSpanKind::NomProtege);
        const QString& quote = c == u'"' ? doubleQuote : backQuote;
        return EscapedSpan(text, pos, quote, quote, SqlSpanKind::NomProtege);
    }
    // The backslash setting goes to strings only: in a quoted name a backslash is an ordinary
    // character.
    if ((flags & SPAN_CHAINE) && c == u'\'')
        return EscapedSpan(text, pos, QStringLiteral("'"), QStringLiteral("'"), SqlSpanKind::Chaine,
                           quotes.backslashEscapes);
    if ((flags & SPAN_COMMENTAIRE_BLOC) && c == u'/' && next == u'*') {
        // The closer is searched after the whole opener: "/*/" opens a comment, it does
        // not close one.
        const qsizetype close = text.indexOf(QStringLiteral("*/"), pos + 2);
        if (close < 0)
            return {SqlSpanKind::CommentaireBloc, n, false};
        return {SqlSpanKind::CommentaireBloc, int(close) + 2, true};
    }
    if ((flags & SPAN_COMMENTAIRE_LIGNE) && c == u'-' && next == u'-') {
        const qsizetype lineEnd = text.indexOf(u'\n', pos + 2);
        // The line feed belongs to the span, so reading goes on at the start of the next line. The
        // end of the text closes such a comment as well, hence `closed` is true in both cases.
        return {SqlSpanKind::CommentaireLigne, lineEnd < 0 ? n : int(lineEnd) + 1, true};
    }
    return {};
}

QString UnclosedSpanMessage(SqlSpanKind kind)
{
    switch (kind) {
    case SqlSpanKind::NomProtege:
        return QStringLiteral("Nom protégé non fermé");
    case SqlSpanKind::Chaine:
        return QStringLiteral("Chaîne non fermée");
    case SqlSpanKind::CommentaireBloc:
    case SqlSpanKind::CommentaireLigne:
        return QStringLiteral("Commentaire non fermé");
    // No span is open here, so what is missing is the parenthesis of the group itself.
    case SqlSpanKind::Aucun:
        break;
    }
    return QStringLiteral("Parenthèse fermante manquante");
}

// `depth` counts the groups already open at `pos`: 0 when `pos` is on the opening parenthesis, 1
// when it is just after it. From 0 with depth 0, "(a,(b))c" goes to depth 2 at 3, back to 1 at 5
// and to 0 at 6, so the end is 7, after the closing parenthesis.
SqlGroupEnd SqlGroupEndAt(const QString& text, int pos, const SqlQuotes& quotes, int depth)
{
    const int n = int(text.size());
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    // The document's quote opens a span even where it is a plain character.
    const char16_t quoteOpen = quotes.open.isEmpty() ? u'\0' : quotes.open.front().unicode();
    // A copy, because the shared table is constant and the document's quote must stop the fast
    // loop like the usual openers.
    std::array<bool, 128> plain = kPlainInGroup;
    if (quoteOpen != u'\0' && quoteOpen < 128)
        plain[quoteOpen] = false;
    // The table covers ASCII only. A document quote beyond it is kept here, so that the loop over
    // non-ASCII characters stops on it.
    const char16_t otherQuote = quoteOpen >= 128 ? quoteOpen : u'\0';
    SqlGroupEnd result;
    int i = pos;
    while (i < n) {
        // Most characters are stepped over without a look at what may begin there.
        i = SkipPlainChars(data, i, n, plain);
        while (i < n && data[i] >= 128 && data[i] != otherQuote)
            ++i;
        if (i >= n)
            break;
        const QChar c = text.at(i);
        if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
            // Tested only after a closing parenthesis: with a starting depth of 0, a test made
            // elsewhere would end the group before it opens.
            if (depth == 0) {
                result.end = i;
                result.closed = true;
                return result;
            }
        } else {
            const SqlSpan span = SqlSpanAt(text, i, quotes, SPAN_TOUS);
            // A lone "/" or "-" opens nothing, and a plain character reached just after a run of
            // non-ASCII ones does not either: both are stepped over here.
            if (span.kind == SqlSpanKind::Aucun) {
                ++i;
            } else if (!span.closed) {
                // A span left open swallows the closing parenthesis, if there is one. Its kind and
                // the position of its opener are kept, so that the caller can report the real
                // cause rather than a missing parenthesis.
                result.end = n;
                result.openSpan = span.kind;
                result.openSpanPos = i;
                return result;
            } else {
                i = span.end;
            }
        }
    }
    // The text ended outside any span with the group still open: `closed` is not set and no span
    // is recorded.
    result.end = n;
    return result;
}

// `pos` is the character just before the word, so -1 for a word that begins the text: that counts
// as a boundary. A closing quote does too, which lets a keyword follow a quoted name without a
// blank, as in "a"AND.
bool IsSqlBoundaryBefore(const QString& text, int pos, const SqlQuotes& quotes)
{
    if (pos < 0 || pos >= text.size())
        return true;
    const QChar c = text.at(pos);
    if (IsBoundaryChar(c))
        return true;
    if (quotes.usual && IsUsualQuoteCloser(c.unicode()))
        return true;
    return !quotes.close.isEmpty() && c == quotes.close.at(0);
}

// The mirror of IsSqlBoundaryBefore: `pos` is just after the word, and here the opening quotes
// bound it, as in REFERENCES[t].
bool IsSqlBoundaryAfter(const QString& text, int pos, const SqlQuotes& quotes)
{
    if (pos < 0 || pos >= text.size())
        return true;
    const QChar c = text.at(pos);
    if (IsBoundaryChar(c))
        return true;
    if (quotes.usual && IsUsualQuoteOpener(c.unicode()))
        return true;
    return !quotes.open.isEmpty() && c == quotes.open.at(0);
}

// Gives the position after the keyword, or -1. A space in `keyword` stands for one or more blanks:
// "NOT NULL" tried at 0 on "NOT  NULL," steps over both blanks to 5 and returns 9. Spans are not
// looked at, so the caller must not try it inside a string or a comment.
int SqlKeywordAt(const QString& text, int pos, const QString& keyword, const SqlQuotes& quotes)
{
    const int n = int(text.size());
    if (keyword.isEmpty() || pos < 0 || pos >= n)
        return -1;
    // Most tries fail on the first character.
    const QChar first = keyword.front();
    // A keyword that begins with a space skips this test, since any blank may match that space.
    if (first != u' ' && FoldChar(text.at(pos).unicode()) != FoldChar(first.unicode()))
        return -1;
    // Tried at most characters of a text: a keyword inside a word fails first.
    const bool wordStart = IsSqlNameChar(first);
    if (wordStart && !IsSqlBoundaryBefore(text, pos - 1, quotes))
        return -1;
    int i = pos;
    for (const QChar k : keyword) {
        if (k == u' ') {
            if (i >= n || !IsSqlBlank(text.at(i)))
                return -1;
            while (i < n && IsSqlBlank(text.at(i)))
                ++i;
        } else {
            if (i >= n || FoldChar(text.at(i).unicode()) != FoldChar(k.unicode()))
                return -1;
            ++i;
        }
    }
    // The boundary is asked only where the keyword ends with a name character: "ON" must not match
    // in "ONLY", but a keyword that ends with a sign may touch what follows.
    if (IsSqlNameChar(keyword.back()) && !IsSqlBoundaryAfter(text, i, quotes))
        return -1;
    return i;
}

// Gives the start of the first match, where SqlKeywordAt gives the end. `from` must lie outside
// any span; a negative one counts as 0.
int FindSqlKeyword(const QString& text, const QString& keyword, const SqlQuotes& quotes,
                   unsigned flags, int from)
{
    const int n = int(text.size());
    int i = qMax(0, from);
    if (keyword.isEmpty())
        return -1;
    const char16_t first = FoldSqlChar(keyword.front().unicode());
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t quoteOpen = quotes.open.isEmpty() ? 0 : quotes.open.front().unicode();
    while (i < n) {
        const char16_t c = data[i];
        // Tried before the span, so a keyword that itself begins with an opener can still be
        // found.
        if (FoldSqlChar(c) == first && SqlKeywordAt(text, i, keyword, quotes) >= 0)
            return i;
        // The opening characters are listed here to spare a call to SqlSpanOpeningAt on the
        // others. An opener it comes to recognise must be added here too, or its span would be
        // read as code.
        if (c != u'\'' && c != u'/' && c != u'-' && !IsUsualQuoteOpener(c) && (!quoteOpen || c != quoteOpen)) {
            ++i;
            continue;
        }
        const SqlSpan span = SqlSpanOpeningAt(text, i, quotes, flags);
        i = span.kind == SqlSpanKind::Aucun ? i + 1 : span.end;
    }
    return -1;
}

// Replacing "AND" by "," in "x AND y" matches from 2 to 5: "x " and "," are appended, `copied`
// becomes 5, and the tail " y" follows the loop. The replacement is not scanned again, so it may
// contain the keyword.
QString ReplaceSqlKeyword(const QString& text, const QString& keyword, const QString& replacement,
                          const SqlQuotes& quotes, unsigned flags, int* count)
{
    const int n = int(text.size());
    QString result;
    int replaced = 0;
    int copied = 0;
    int i = 0;
    const char16_t first = keyword.isEmpty() ? 0 : FoldSqlChar(keyword.front().unicode());
    while (i < n && !keyword.isEmpty()) {
        const int end = SqlKeywordMayStart(text, i, first) ? SqlKeywordAt(text, i, keyword, quotes) : -1;
        if (end >= 0) {
            // Reserved at the first match only, so a text without the keyword costs no allocation.
            if (replaced == 0)
                result.reserve(text.size());
            result.append(QStringView(text).sliced(copied, i - copied));
            result.append(replacement);
            ++replaced;
            copied = i = end;
            continue;
        }
        const SqlSpan span = SqlSpanAt(text, i, quotes, flags);
        i = span.kind == SqlSpanKind::Aucun ? i + 1 : span.end;
    }
    // Written even when nothing was replaced, so the caller reads 0 and not an old value.
    if (count)
        *count = replaced;
    if (replaced == 0)
        return text;
    result.append(QStringView(text).sliced(copied));
    return result;
}

namespace {

// Whether `c` may open a span of SqlSpanAt: `quoteOpen` is the first character of the
// document's opening quote, or 0.
inline bool MayOpenSpan(char16_t c, char16_t quoteOpen)
{
    return c == u'\'' || c == u'/' || c == u'-' || IsUsualQuoteOpener(c) || (quoteOpen && c == quoteOpen);
}

char16_t QuoteOpenChar(const SqlQuotes& quotes)
{
    // 0 means that the document has no quote. MayOpenSpan checks for it before comparing, so a
    // null character in the text is not taken for an opener.
    return quotes.open.isEmpty() ? 0 : quotes.open.front().unicode();
}

// ASCII characters that are neither white space nor "(" nor the opener of a string, a
// comment or a quoted name in the usual quotes: most of a script. The document's quote
// character is checked apart.
constexpr std::array<bool, 128> kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (std::size_t c = 0; c < plain.size(); ++c)
        plain[c] = c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '(' && c != '\'' && c != '/' && c != '-'
                   && c != '"' && c != '`' && c != '[';
    return plain;
}();

inline bool IsPlainAscii(char16_t c, char16_t quoteOpen)
{
    return c < 128 && kPlainAscii[c] && c != quoteOpen;
}

// Whether CollapseSqlBlanks would change `text`: most texts it is given were collapsed
// before, and are then returned as they are, without a copy.
bool NeedsCollapse(const QString& text, const SqlQuotes& quotes)
{
    // The tests below must stay in step with CollapseSqlBlanks: a blank it would drop or change
    // but which is not noticed here would be left in the text.
    const int n = int(text.size());
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t quoteOpen = QuoteOpenChar(quotes);
    for (int i = 0; i < n;) {
        const char16_t c = data[i];
        if (IsPlainAscii(c, quoteOpen)) {
            ++i;
            continue;
        }
        if (IsSqlBlank(c)) {
            // A blank other than a space, or one at either end of the text, has to change. This
            // also guarantees that the next character exists for the lines below.
            if (c != u' ' || i == 0 || i + 1 == n)
                return true;
            const char16_t next = data[i + 1];
            if (IsSqlBlank(next) || next == u'(')
                return true;
            ++i;
            continue;
        }
        if (!MayOpenSpan(c, quoteOpen)) {
            ++i;
            continue;
        }
        const SqlSpan span = SqlSpanOpeningAt(text, i, quotes, SPAN_TOUS);
        i = span.kind == SqlSpanKind::Aucun ? i + 1 : span.end;
    }
    return false;
}

} // namespace

// A run of blanks becomes one space, and none is kept at the start, at the end or before "(". With
// a line feed after the comma, " a  (b ,\n c )" gives "a(b , c )": the blank before ")" stays.
// Spans are copied as they are.
QString CollapseSqlBlanks(const QString& text, const SqlQuotes& quotes)
{
    if (!NeedsCollapse(text, quotes))
        return text;
    const int n = int(text.size());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t quoteOpen = QuoteOpenChar(quotes);
    // Written in place: the result is never longer than the text.
    QString result(n, Qt::Uninitialized);
    // The string was just made and is not shared, so writing through the pointer touches no other
    // string.
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    int size = 0;
    bool pendingBlank = false;
    int i = 0;
    while (i < n) {
        const char16_t c = in[i];
        if (IsSqlBlank(c)) {
            // While nothing is written yet the blank is forgotten, which drops the leading ones. A
            // trailing run is dropped because the space is written only when another character
            // follows.
            pendingBlank = size > 0;
            ++i;
            continue;
        }
        if (c == u'(') {
            pendingBlank = false;
            out[size++] = c;
            ++i;
            continue;
        }
        // One space for at least one blank already read: this keeps `size` from passing `i`, and
        // so the writing inside the buffer.
        if (pendingBlank)
            out[size++] = u' ';
        pendingBlank = false;
        if (IsPlainAscii(c, quoteOpen)) {
            do
                out[size++] = in[i++];
            while (i < n && IsPlainAscii(in[i], quoteOpen));
            continue;
        }
        const SqlSpan span = MayOpenSpan(c, quoteOpen) ? SqlSpanOpeningAt(text, i, quotes, SPAN_TOUS) : SqlSpan();
        if (span.kind == SqlSpanKind::Aucun) {
            out[size++] = c;
            ++i;
        } else {
            // The copy takes the line feed that ends a line comment. Without it the code of the
            // next line would become part of the comment.
            std::copy(in + i, in + span.end, out + size);
            size += span.end - i;
            i = span.end;
        }
    }
    result.truncate(size);
    return result;
}

// A null character means that `c` opens no name. The document's quotes come first, as in
// SqlSpanOpeningAt, but the usual ones are accepted here whatever `quotes.usual` says.
QChar SqlNameCloser(QChar c, const SqlQuotes& quotes)
{
    if (!quotes.open.isEmpty() && c == quotes.open.at(0) && !quotes.close.isEmpty())
        return quotes.close.at(0);
    if (c == u'"' || c == u'`')
        return c;
    if (c == u'[')
        return u']';
    return {};
}

// A dot is not refused, so a qualified name such as dbo.[my table] counts as one name: the blank
// lies inside the brackets and is jumped over. An empty or blank text is not a name.
bool IsSingleSqlName(const QString& text, const SqlQuotes& quotes)
{
    // Read in place: a statement's name comes with the blank before its body.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsSqlBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsSqlBlank(text.at(end - 1)))
        --end;
    const QStringView name = QStringView(text).sliced(begin, end - begin);
    if (name.isEmpty())
        return false;
    const int n = int(name.size());
    for (int i = 0; i < n;) {
        const QChar c = name.at(i);
        const QChar close = SqlNameCloser(c, quotes);
        if (!close.isNull()) {
            // A doubled closer needs no case of its own: "a""b" reads as two quoted parts side by
            // side, from 0 to 2 and from 3 to 5, with the same answer.
            const qsizetype closeAt = name.indexOf(close, i + 1);
            if (closeAt < 0)
                return false;
            i = int(closeAt) + 1;
            continue;
        }
        if (IsSqlBlank(c) || c == u'(' || c == u')' || c == u',' || c == u';')
            return false;
        ++i;
    }
    return true;
}

// `pos` is on the "G". The word must stand alone on its line: the "T" of "GOTO" or the number in
// "GO 5" makes the second loop answer false. Spans are not checked, so a line inside a block
// comment would pass as well.
bool IsBatchSeparatorAt(const QString& text, int pos)
{
    const int n = int(text.size());
    if (pos < 0 || pos + 2 > n || (text.at(pos) != u'G' && text.at(pos) != u'g')
        || (text.at(pos + 1) != u'O' && text.at(pos + 1) != u'o'))
        return false;
    for (int i = pos - 1; i >= 0 && text.at(i) != u'\n'; --i) {
        if (text.at(i) != u' ' && text.at(i) != u'\t')
            return false;
    }
    for (int i = pos + 2; i < n && text.at(i) != u'\n'; ++i) {
        if (!IsSqlBlank(text.at(i)))
            return false;
    }
    return true;
}

namespace {

// The word of ASCII name characters that ends at `end`: empty when there is none, or when it
// is the end of a longer word.
QStringView WordEndingAt(const QString& text, int end)
{
    int start = end;
    while (start > 0 && IsAsciiNameChar(text.at(start - 1).unicode()))
        --start;
    // A name character outside ASCII stops the loop above but still belongs to the word, so what
    // was read is only its end.
    if (start == end || (start > 0 && IsSqlNameChar(text.at(start - 1))))
        return {};
    return QStringView(text).sliced(start, end - start);
}

template <std::size_t N>
bool IsOneOf(QStringView word, const QLatin1StringView (&words)[N])
{
    return !word.isEmpty() && std::any_of(std::begin(words), std::end(words), [&word](QLatin1StringView w) {
        return word.compare(w, Qt::CaseInsensitive) == 0;
    });
}

// Whether the statement before the line feed at `pos` is open: its last word or sign before
// the line end asks for what follows ("ON DELETE", "SET", "REFERENCES", ",", "="...), so
// that no statement can end there and the next line goes on with it.
bool StatementOpenBefore(const QString& text, int pos)
{
    int end = pos;
    while (end > 0 && IsSqlBlank(text.at(end - 1)))
        --end;
    // Only blanks stand before the line feed: there is no statement to go on with.
    if (end == 0)
        return false;
    const QChar last = text.at(end - 1);
    if (last == u',' || last == u'(' || last == u'=' || last == u'.')
        return true;
    static const QLatin1StringView openWords[] = {
        QLatin1StringView("ADD"),     QLatin1StringView("ALTER"),      QLatin1StringView("AND"),
        QLatin1StringView("AS"),      QLatin1StringView("BY"),         QLatin1StringView("CHECK"),
        QLatin1StringView("COLUMN"),  QLatin1StringView("CONSTRAINT"), QLatin1StringView("DEFAULT"),
        QLatin1StringView("DELETE"),  QLatin1StringView("DROP"),       QLatin1StringView("FOR"),
        QLatin1StringView("FOREIGN"), QLatin1StringView("INDEX"),      QLatin1StringView("NO"),
        QLatin1StringView("NOT"),     QLatin1StringView("ON"),         QLatin1StringView("OR"),
        QLatin1StringView("PRIMARY"), QLatin1StringView("REFERENCES"), QLatin1StringView("SET"),
        QLatin1StringView("TABLE"),   QLatin1StringView("UPDATE"),     QLatin1StringView("WITH"),
    };
    return IsOneOf(WordEndingAt(text, end), openWords);
}

} // namespace

// `pos` is on a line feed, and the question is whether a new statement begins on the line after
// it. In "ON DELETE\nSET NULL" the word "SET" is in the list, but "DELETE" before the line feed
// leaves the statement open, so the answer is false.
bool IsStatementLineAt(const QString& text, int pos)
{
    const int n = int(text.size());
    if (pos < 0 || pos >= n || text.at(pos) != u'\n')
        return false;
    int start = pos + 1;
    while (start < n && (text.at(start) == u' ' || text.at(start) == u'\t'))
        ++start;
    int end = start;
    while (end < n && IsAsciiNameChar(text.at(end).unicode()))
        ++end;
    // No word starts the line, or a longer one does. An empty line ends here too; its own line
    // feed can be tried in turn.
    if (end == start || (end < n && IsSqlNameChar(text.at(end))))
        return false;
    static const QLatin1StringView statements[] = {
        QLatin1StringView("ALTER"),    QLatin1StringView("BEGIN"),    QLatin1StringView("COMMIT"),
        QLatin1StringView("CREATE"),   QLatin1StringView("DECLARE"),  QLatin1StringView("DELETE"),
        QLatin1StringView("DENY"),     QLatin1StringView("DROP"),     QLatin1StringView("EXEC"),
        QLatin1StringView("EXECUTE"),  QLatin1StringView("GRANT"),    QLatin1StringView("IF"),
        QLatin1StringView("INSERT"),   QLatin1StringView("PRINT"),    QLatin1StringView("REVOKE"),
        QLatin1StringView("ROLLBACK"), QLatin1StringView("SELECT"),   QLatin1StringView("SET"),
        QLatin1StringView("TRUNCATE"), QLatin1StringView("UPDATE"),   QLatin1StringView("USE"),
    };
    return IsOneOf(QStringView(text).sliced(start, end - start), statements) && !StatementOpenBefore(text, pos);
}

bool ScriptHasMySqlMarks(const QString& script)
{
    const QStringView head = QStringView(script).first(qMin(script.size(), qsizetype(200))).trimmed();
    if (head.startsWith(QLatin1StringView("-- MySQL dump"), Qt::CaseInsensitive)
        || head.startsWith(QLatin1StringView("-- MariaDB dump"), Qt::CaseInsensitive))
        return true;
    // A plain search first: a script without any back quote is settled without reading its spans.
    const qsizetype firstBackQuote = script.indexOf(u'`');
    if (firstBackQuote < 0)
        return false;
    // The first name in back quotes, outside strings and comments: strings are read as
    // MySQL reads them, which cannot hide a back quote that the other reading would show.
    SqlQuotes quotes;
    quotes.backslashEscapes = true;
    const int n = int(script.size());
    for (int i = 0; i < n;) {
        const SqlSpan span = SqlSpanAt(script, i, quotes, SPAN_TOUS);
        if (span.kind == SqlSpanKind::Aucun) {
            ++i;
            continue;
        }
        // Double quotes and brackets give the same kind of span, so the opener itself is checked.
        // This comes before the test on `closed`: a name in back quotes counts even when it is
        // left open.
        if (span.kind == SqlSpanKind::NomProtege && script.at(i) == u'`')
            return true;
        if (!span.closed)
            return false;
        i = span.end;
    }
    return false;
}

// Asks for both signs: a string stays open in the plain reading, and none does once backslashes
// escape. 'l\'eau' qualifies, since the plain reading closes at the second quote and opens a new
// string at the last. 'C:\' does not: it closes in the plain reading.
bool ScriptNeedsBackslashEscapes(const QString& script)
{
    // Whether a string of the script runs to its end when read with these quotes.
    const auto leavesStringOpen = [&script](const SqlQuotes& quotes) {
        const int n = int(script.size());
        for (int i = 0; i < n;) {
            const SqlSpan span = SqlSpanAt(script, i, quotes, SPAN_TOUS);
            if (span.kind == SqlSpanKind::Aucun) {
                ++i;
                continue;
            }
            // An open span reaches the end of the script, so nothing is left to read. Only a
            // string counts: an open comment or quoted name says nothing about backslashes.
            if (!span.closed)
                return span.kind == SqlSpanKind::Chaine;
            i = span.end;
        }
        return false;
    };
    SqlQuotes mysql;
    mysql.backslashEscapes = true;
    // The search for a backslash comes first and spares both scans when there is none.
    return script.contains(u'\\') && leavesStringOpen(SqlQuotes()) && !leavesStringOpen(mysql);
}

int LineOfPosition(const QString& text, int pos)
{
    const int end = qBound(0, pos, int(text.size()));
    return 1 + int(QStringView(text).first(end).count(u'\n'));
}

QString TrimSqlBlanks(const QString& text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && IsSqlBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsSqlBlank(text.at(end - 1)))
        --end;
    // Nothing to trim: the text itself is returned, which shares its data instead of copying it.
    if (begin == 0 && end == text.size())
        return text;
    return text.sliced(begin, end - begin);
}

bool SameNameNoCase(const QString& a, const QString& b)
{
    // Folding works on one character at a time, so names of different lengths cannot match. The
    // test also keeps the index valid for `b` in the loop.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (FoldChar(a.at(i).unicode()) != FoldChar(b.at(i).unicode()))
            return false;
    }
    return true;
}

// Case counts only when both names were written quoted. The relation does not carry over from one
// pair to the next: a bare t matches both "T" and "t", which differ from each other, so it cannot
// serve as the equality of a hash key.
bool SameSqlName(const QString& a, bool aQuoted, const QString& b, bool bQuoted)
{
    return (aQuoted && bQuoted) ? a == b : SameNameNoCase(a, b);
}
