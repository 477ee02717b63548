// Second pass of the analyser: the elements of a body, their key clauses, their column
// names and types, and the COMMENT ON statements.
#include "retro/analyseur_ldd.h"

#include "common/text_helpers.h"
#include "retro/sql_text_scan.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>

namespace {

// The one-keyword lists of the scans, built once.
const QStringList kParentheseOuvrante = {QStringLiteral("(")};
const QStringList kParentheseFermante = {QStringLiteral(")")};
const QStringList kPointVirgule = {QStringLiteral(";")};
const QStringList kIs = {QStringLiteral("IS")};

void AppendWithBlank(QString& target, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!target.isEmpty())
        target += u' ';
    target += text;
}

// Whether `word` (ASCII) stands in `text` at `pos`, letter case ignored.
bool AsciiWordAt(QStringView text, qsizetype pos, QLatin1StringView word)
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

// The characters of a plain column definition, by what ReadPlainColumn does with them.
enum PlainColumnClass : unsigned char {
    PLAIN_NON = 0,  // anything else: not a plain column
    PLAIN_MOT,      // a letter, digit or "_" that begins no key word
    PLAIN_MOT_CLE,  // the first letter of a key word (n, u, p, c, r, f in either case)
    PLAIN_BLANC,
    PLAIN_OUVRANTE,
    PLAIN_FERMANTE,
    PLAIN_VIRGULE,
};

constexpr std::array<unsigned char, 128> kPlainColumnClass = [] {
    std::array<unsigned char, 128> classes{};
    for (char c = 'a'; c <= 'z'; ++c) {
        const bool key = c == 'n' || c == 'u' || c == 'p' || c == 'c' || c == 'r' || c == 'f';
        classes[std::size_t(c)] = classes[std::size_t(c - 0x20)] = key ? PLAIN_MOT_CLE : PLAIN_MOT;
    }
    for (char c = '0'; c <= '9'; ++c)
        classes[std::size_t(c)] = PLAIN_MOT;
    classes['_'] = PLAIN_MOT;
    classes[' '] = PLAIN_BLANC;
    classes['('] = PLAIN_OUVRANTE;
    classes[')'] = PLAIN_FERMANTE;
    classes[','] = PLAIN_VIRGULE;
    return classes;
}();

// What a plain column definition is made of: words, blanks, parentheses and commas.
bool IsPlainColumnChar(char16_t c)
{
    return IsAsciiNameChar(c) || c == u' ' || c == u'(' || c == u')' || c == u',';
}

// Whether a quote of the document could be a character of the plain forms: these are then
// left to the general reading, which knows the quotes.
bool QuoteMayStandInPlainText(const SqlQuotes& quotes)
{
    for (const QString* quote : {&quotes.open, &quotes.close}) {
        if (!quote->isEmpty() && IsPlainColumnChar(quote->front().unicode()))
            return true;
    }
    return false;
}

bool IsBlankOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return IsSqlBlank(c); });
}

// Which of `words` (lower case ASCII) occur anywhere in `text`, letter case ignored: bit i
// for words[i]. One pass for all of them, before the searches that respect quoted names,
// strings and comments.
template <std::size_t N>
unsigned WordsPresent(const QString& text, const QLatin1StringView (&words)[N])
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

// Whether the text holds a comment opener ("--" or "/*") anywhere.
bool MayHoldComment(const QString& text)
{
    const qsizetype n = text.size();
    const QChar* data = text.constData();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if ((data[i] == u'-' && data[i + 1] == u'-') || (data[i] == u'/' && data[i + 1] == u'*'))
            return true;
    }
    return false;
}

// One token of a clause: a quoted name (in any of the usual quotes or the document's), a
// word, or one other character; empty at the end of the text.
struct Token {
    int start = 0;
    int end = 0;
    bool Empty() const { return start >= end; }
};

Token NextToken(const QString& text, int pos, const SqlQuotes& quotes)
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

bool IsWord(const QString& text, Token t, QLatin1StringView word)
{
    return t.end - t.start == word.size()
           && QStringView(text).sliced(t.start, t.end - t.start).compare(word, Qt::CaseInsensitive) == 0;
}

bool IsOpening(const QString& text, Token t)
{
    return !t.Empty() && text.at(t.start) == u'(';
}

// A parenthesised group of numbers only: the length of a type ("key varchar(10)"), not a
// column list.
bool HoldsNumbersOnly(const QString& text, int open)
{
    for (int i = open + 1; i < text.size() && text.at(i) != u')'; ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit() && c != u',' && !IsSqlBlank(c))
            return false;
    }
    return true;
}

// MySQL's key and index clauses of a table body, in the forms the rest of the analyser
// reads: "UNIQUE [KEY|INDEX] [name] [USING m] (cols)" becomes "CONSTRAINT name UNIQUE(cols)";
// a plain "KEY|INDEX [name] (cols)" (or FULLTEXT, SPATIAL) constrains nothing and leaves only
// the ALTER operation in front of it, so that the element is kept as untreated text.
// `alter`: the element comes from an ALTER TABLE and begins with its operation.
QString RewriteKeyClause(const QString& text, bool alter, const SqlQuotes& quotes)
{
    Token t = NextToken(text, 0, quotes);
    if (alter) {
        if (!IsWord(text, t, QLatin1StringView("ADD")))
            return text;
        t = NextToken(text, t.end, quotes);
    }
    const int clauseStart = t.start;
    bool constraint = false;
    Token name{-1, -1};
    if (IsWord(text, t, QLatin1StringView("CONSTRAINT"))) {
        constraint = true;
        t = NextToken(text, t.end, quotes);
        if (!t.Empty() && !IsOpening(text, t) && !IsWord(text, t, QLatin1StringView("PRIMARY"))
            && !IsWord(text, t, QLatin1StringView("UNIQUE")) && !IsWord(text, t, QLatin1StringView("FOREIGN"))
            && !IsWord(text, t, QLatin1StringView("CHECK")))
            t = NextToken(text, t.end, quotes);
    }
    // MySQL's "PRIMARY KEY [name] USING BTREE (cols)": the index method says nothing.
    if (IsWord(text, t, QLatin1StringView("PRIMARY"))) {
        const Token key = NextToken(text, t.end, quotes);
        if (!IsWord(text, key, QLatin1StringView("KEY")))
            return text;
        Token u = NextToken(text, key.end, quotes);
        if (!u.Empty() && !IsOpening(text, u) && !IsWord(text, u, QLatin1StringView("USING")))
            u = NextToken(text, u.end, quotes);
        if (!IsWord(text, u, QLatin1StringView("USING")))
            return text;
        u = NextToken(text, NextToken(text, u.end, quotes).end, quotes);
        if (!IsOpening(text, u))
            return text;
        return text.left(t.start) + QStringLiteral("PRIMARY KEY") + text.sliced(u.start);
    }
    const bool unique = IsWord(text, t, QLatin1StringView("UNIQUE"));
    const bool special = IsWord(text, t, QLatin1StringView("FULLTEXT")) || IsWord(text, t, QLatin1StringView("SPATIAL"));
    const bool index = IsWord(text, t, QLatin1StringView("KEY")) || IsWord(text, t, QLatin1StringView("INDEX"));
    if (!unique && (constraint || (!special && !index)))
        return text;
    const Token keyword = t;
    Token u = NextToken(text, t.end, quotes);
    if ((unique || special) && (IsWord(text, u, QLatin1StringView("KEY")) || IsWord(text, u, QLatin1StringView("INDEX"))))
        u = NextToken(text, u.end, quotes);
    if (!u.Empty() && !IsOpening(text, u) && !IsWord(text, u, QLatin1StringView("USING"))) {
        name = u;
        u = NextToken(text, u.end, quotes);
    }
    if (IsWord(text, u, QLatin1StringView("USING")))
        u = NextToken(text, NextToken(text, u.end, quotes).end, quotes);
    if (!IsOpening(text, u))
        return text;
    if (unique) {
        if (u.start == keyword.end)
            return text; // already "UNIQUE(": nothing to rewrite
        QString rewritten = text.left(keyword.start);
        if (!constraint && name.start >= 0)
            rewritten += QStringLiteral("CONSTRAINT ") + text.sliced(name.start, name.end - name.start) + u' ';
        return rewritten + QStringLiteral("UNIQUE") + text.sliced(u.start);
    }
    if (HoldsNumbersOnly(text, u.start))
        return text;
    return TrimSqlBlanks(text.left(clauseStart));
}

// What follows a recognised type name and belongs to the type: a display width, UNSIGNED,
// ZEROFILL, BINARY, a character set, array brackets; then a COLLATE clause.
struct TypeAttributes {
    int end = 0;              // after the attributes (a display width that says nothing included)
    bool inType = false;      // some attribute must stay in the type's text
    QString collationName;    // the name after COLLATE, right after the attributes
    int collationEnd = 0;
};

int SkipBlanks(const QString& text, int pos)
{
    while (pos < text.size() && IsSqlBlank(text.at(pos)))
        ++pos;
    return pos;
}

// The end of the word or quoted name at `pos`, or `pos` when there is none.
int NameEnd(const QString& text, int pos, const SqlQuotes& quotes)
{
    int end = pos;
    while (end < text.size()) {
        const SqlSpan span = SqlSpanAt(text, end, quotes, SPAN_NOM_PROTEGE);
        if (span.kind != SqlSpanKind::Aucun) {
            if (!span.closed)
                return pos;
            end = span.end;
        } else if (IsSqlNameChar(text.at(end)) || text.at(end) == u'.') {
            ++end;
        } else {
            break;
        }
    }
    return end;
}

// The end of a type at `pos` that the model holds only as written: PostgreSQL's "time with
// time zone" and "interval" with its fields; `pos` when there is none.
int WrittenTypeEnd(const QString& text, int pos, const SqlQuotes& quotes)
{
    int end = SqlKeywordAt(text, pos, QStringLiteral("TIME WITH TIME ZONE"), quotes);
    if (end >= 0)
        return end;
    end = SqlKeywordAt(text, pos, QStringLiteral("INTERVAL"), quotes);
    if (end < 0)
        return pos;
    static const QStringList fields = {QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DAY"),
                                       QStringLiteral("HOUR"), QStringLiteral("MINUTE"), QStringLiteral("SECOND"),
                                       QStringLiteral("TO")};
    for (;;) {
        const int at = SkipBlanks(text, end);
        if (at < text.size() && text.at(at) == u'(') {
            const SqlGroupEnd group = SqlGroupEndAt(text, at, quotes);
            if (!group.closed)
                break;
            end = group.end;
            continue;
        }
        int next = -1;
        for (const QString& field : fields) {
            next = SqlKeywordAt(text, at, field, quotes);
            if (next >= 0)
                break;
        }
        if (next < 0)
            break;
        end = next;
    }
    return end;
}

TypeAttributes ReadTypeAttributes(const QString& text, int pos, const CTypeLDD& type, const SqlQuotes& quotes)
{
    TypeAttributes result;
    result.end = pos;
    const bool integer = type.nFamille == TYPE_NUMERIQUE
                         && (type.nGenreNumerique == NUMERIQUE_ENTIER || type.nGenreNumerique == NUMERIQUE_COMPTEUR);
    const bool numeric = type.nFamille == TYPE_NUMERIQUE;
    const bool textType = type.nFamille == TYPE_TEXTE;
    int width = -1;
    for (;;) {
        const int at = SkipBlanks(text, result.end);
        if (at >= text.size())
            break;
        const QChar c = text.at(at);
        if (c == u'(' && integer && width < 0 && !result.inType) {
            const SqlGroupEnd group = SqlGroupEndAt(text, at, quotes);
            const QString inside = TrimSqlBlanks(text.sliced(at + 1, group.end - at - 2));
            if (!group.closed || inside.isEmpty() || !std::all_of(inside.begin(), inside.end(), [](QChar d) { return d.isDigit(); }))
                break;
            width = inside.toInt();
            result.end = group.end;
            continue;
        }
        if (c == u'[') {
            const SqlSpan span = SqlSpanAt(text, at, quotes, SPAN_NOM_PROTEGE);
            if (span.kind == SqlSpanKind::Aucun || !span.closed)
                break;
            result.inType = true;
            result.end = span.end;
            continue;
        }
        int wordEnd = at;
        while (wordEnd < text.size() && IsSqlNameChar(text.at(wordEnd)))
            ++wordEnd;
        const QStringView word = QStringView(text).sliced(at, wordEnd - at);
        const auto is = [&word](const char* w) { return word.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0; };
        if ((numeric && (is("UNSIGNED") || is("SIGNED") || is("ZEROFILL")))
            || (textType && (is("BINARY") || is("ASCII") || is("UNICODE") || is("BYTE") || is("CHAR")))) {
            result.inType = true;
            result.end = wordEnd;
            continue;
        }
        int nameStart = -1;
        if (is("CHARSET")) {
            nameStart = SkipBlanks(text, wordEnd);
        } else if (is("CHARACTER")) {
            const int set = SkipBlanks(text, wordEnd);
            if (SqlKeywordAt(text, set, QStringLiteral("SET"), quotes) >= 0)
                nameStart = SkipBlanks(text, set + 3);
        }
        if (nameStart >= 0) {
            const int nameEnd = NameEnd(text, nameStart, quotes);
            if (nameEnd == nameStart)
                break;
            result.inType = true;
            result.end = nameEnd;
            continue;
        }
        break;
    }
    // A display width is the default one of MySQL's integers (int(11)): it says nothing.
    if (width >= 0 && !result.inType) {
        static const int defaults[] = {4, 6, 11, 20};
        if (type.nGenreNumerique != NUMERIQUE_ENTIER || width != defaults[qBound(0, type.nTailleEntier, 3)])
            result.inType = true;
    }
    const int collate = SkipBlanks(text, result.end);
    const int collateEnd = SqlKeywordAt(text, collate, QStringLiteral("COLLATE"), quotes);
    if (collateEnd >= 0) {
        const int nameStart = SkipBlanks(text, collateEnd);
        const int nameEnd = NameEnd(text, nameStart, quotes);
        if (nameEnd > nameStart) {
            result.collationName = text.sliced(nameStart, nameEnd - nameStart);
            result.collationEnd = nameEnd;
            // A type kept as written keeps its collation with it.
            if (result.inType)
                result.end = nameEnd;
        }
    }
    return result;
}

// Where the first clause of a column definition begins in `text` (a definition without its
// name): a key word outside quoted names, strings, comments and parentheses; -1 if none.
int ColumnClauseStart(const QString& text, const SqlQuotes& quotes)
{
    static const QStringList clauses = {
        QStringLiteral("NOT NULL"),  QStringLiteral("NULL"),       QStringLiteral("DEFAULT"),
        QStringLiteral("COLLATE"),   QStringLiteral("CONSTRAINT"), QStringLiteral("CHECK"),
        QStringLiteral("REFERENCES"), QStringLiteral("GENERATED"), QStringLiteral("AUTO_INCREMENT"),
        QStringLiteral("AUTOINCREMENT"), QStringLiteral("IDENTITY"), QStringLiteral("COMMENT"),
        QStringLiteral("ON UPDATE"), QStringLiteral("AS"),         QStringLiteral("PRIMARY KEY"),
        QStringLiteral("UNIQUE"),    QStringLiteral("SPARSE"),     QStringLiteral("ROWGUIDCOL"),
        QStringLiteral("INVISIBLE"), QStringLiteral("VISIBLE"),
    };
    const int n = int(text.size());
    for (int i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c == u'(') {
            i = SqlGroupEndAt(text, i, quotes).end;
            continue;
        }
        const SqlSpan span = SqlSpanAt(text, i, quotes, SPAN_TOUS);
        if (span.kind != SqlSpanKind::Aucun) {
            i = span.end;
            continue;
        }
        if (c.isLetter() && IsSqlBoundaryBefore(text, i - 1, quotes)) {
            for (const QString& clause : clauses) {
                if (SqlKeywordAt(text, i, clause, quotes) >= 0)
                    return i;
            }
        }
        ++i;
    }
    return -1;
}

} // namespace

// ---- Elements of a body ----------------------------------------------------------------------

void CAnalyseurLDD::ParseColumnDefinition(const QString& elementText, int line)
{
    ParseColumnDefinition(QString(elementText), line);
}

void CAnalyseurLDD::ParseColumnDefinition(QString&& elementText, int line)
{
    if (HasError() || !pInstruction || IsSqlBlankOnly(elementText))
        return;
    if (ReadPlainColumn(std::move(elementText), line) || ReadPlainKeyElement(std::move(elementText), line))
        return;

    // Comments: one that stands on the element's first line before any of its text (right
    // after the comma of the previous column) is about the previous column; any other one
    // is about this element.
    QString code;
    QString previousComment;
    QString ownComment;
    bool seenCode = false;
    bool seenLineEnd = false;
    const bool comments = MayHoldComment(elementText);
    if (comments)
        code.reserve(elementText.size());
    else
        code = elementText;
    const int n = comments ? int(elementText.size()) : 0;
    int i = 0;
    while (i < n) {
        const QChar c = elementText.at(i);
        const SqlSpan span = SqlSpanAt(elementText, i, guillemets, SPAN_TOUS);
        const bool comment = (span.kind == SqlSpanKind::CommentaireBloc && span.closed)
                             || span.kind == SqlSpanKind::CommentaireLigne;
        if (comment) {
            const int open = i + 2;
            int close = span.end;
            if (span.kind == SqlSpanKind::CommentaireBloc)
                close -= 2;
            const QString text = TrimSqlBlanks(elementText.sliced(open, close - open));
            AppendWithBlank(seenCode || seenLineEnd ? ownComment : previousComment, text);
            if (span.kind == SqlSpanKind::CommentaireLigne)
                seenLineEnd = true;
            code += u' ';
            i = span.end;
            continue;
        }
        if (span.kind != SqlSpanKind::Aucun) {
            code += QStringView(elementText).sliced(i, span.end - i);
            seenCode = true;
            i = span.end;
            continue;
        }
        if (c == u'\n')
            seenLineEnd = true;
        else if (!IsSqlBlank(c))
            seenCode = true;
        code += c;
        ++i;
    }
    QString text = CollapseSqlBlanks(code, guillemets);
    const QString written = text;
    text = RewriteKeyClause(text, pInstruction->nType == INSTRUCTION_ALTER_TABLE, guillemets);
    // Each flag is looked for only when its words occur at all: most columns have none.
    // The replacements below never bring one of these words in.
    static const QLatin1StringView flagWords[] = {QLatin1StringView("clustered"), QLatin1StringView("null"),
                                                  QLatin1StringView("unique"), QLatin1StringView("primary")};
    const unsigned present = WordsPresent(text, flagWords);
    // SQL Server's CLUSTERED and NONCLUSTERED only say how the key's index is stored.
    if (present & 1u) {
        for (const char* form : {"PRIMARY KEY CLUSTERED", "PRIMARY KEY NONCLUSTERED"})
            text = ReplaceSqlKeyword(text, QLatin1String(form), QStringLiteral("PRIMARY KEY"), guillemets);
        for (const char* form : {"UNIQUE CLUSTERED", "UNIQUE NONCLUSTERED"})
            text = ReplaceSqlKeyword(text, QLatin1String(form), QStringLiteral("UNIQUE"), guillemets);
    }

    int count = 0;
    int notNull = 0;
    if (present & 2u) {
        text = ReplaceSqlKeyword(text, QStringLiteral("NOT NULL"), QStringLiteral(" "), guillemets,
                                 SPAN_TOUS, &count);
        notNull = count > 0;
    }
    int unique = 0;
    if ((present & 4u) && FindSqlKeyword(text, QStringLiteral("UNIQUE("), guillemets) < 0) {
        text = ReplaceSqlKeyword(text, QStringLiteral("UNIQUE"), QStringLiteral(" "), guillemets,
                                 SPAN_TOUS, &count);
        unique = count > 0;
    }
    int primaryKey = 0;
    if ((present & 8u) && FindSqlKeyword(text, QStringLiteral("PRIMARY KEY("), guillemets) < 0) {
        text = ReplaceSqlKeyword(text, QStringLiteral("PRIMARY KEY"), QStringLiteral(" "),
                                 guillemets, SPAN_TOUS, &count);
        primaryKey = count > 0;
    }
    // A text that nothing changed is collapsed already.
    if (!SameText(text, written))
        text = CollapseSqlBlanks(text, guillemets);

    if (pElement)
        AppendWithBlank(pElement->strCommentaire, previousComment);

    // Every member has its initialiser: no zeroing of the whole record first.
    std::unique_ptr<CElementLDD> element(new CElementLDD);
    element->strNom = text;
    element->strTexte = written;
    element->bNotNull = notNull;
    element->bUnique = unique;
    element->bClePrimaire = primaryKey;
    element->strCommentaire = ownComment;
    element->nLigneScript = line;
    pElement = element.get();
    pInstruction->lstElements.push_back(std::move(element));
}

bool CAnalyseurLDD::ReadPlainColumn(QString&& elementText, int line)
{
    if (pInstruction->nType != INSTRUCTION_CREATE_TABLE)
        return false;
    if (QuoteMayStandInPlainText(guillemets))
        return false;
    const qsizetype n = elementText.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(elementText.constData());
    if (n == 0 || data[0] == u' ' || data[n - 1] == u' ')
        return false;
    // A word that begins a key word or a flag ("null" of NOT NULL, "unique", "primary",
    // "clustered", "constraint", "references", "foreign"), anywhere in a word, as the
    // general reading looks for them.
    qsizetype nullAt = -1;
    int depth = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        switch (c < 128 ? PlainColumnClass(kPlainColumnClass[c]) : PLAIN_NON) {
        case PLAIN_MOT:
            continue;
        case PLAIN_MOT_CLE: {
            bool keyWord = false;
            switch (c | 0x20) {
            case u'n':
                if (AsciiWordAt(elementText, i, QLatin1StringView("null"))) {
                    if (nullAt >= 0)
                        return false;
                    nullAt = i;
                }
                break;
            case u'u':
                keyWord = AsciiWordAt(elementText, i, QLatin1StringView("unique"));
                break;
            case u'p':
                keyWord = AsciiWordAt(elementText, i, QLatin1StringView("primary"));
                break;
            case u'c':
                keyWord = AsciiWordAt(elementText, i, QLatin1StringView("clustered")) || AsciiWordAt(elementText, i, QLatin1StringView("constraint"));
                break;
            case u'r':
                keyWord = AsciiWordAt(elementText, i, QLatin1StringView("references"));
                break;
            default:
                keyWord = AsciiWordAt(elementText, i, QLatin1StringView("foreign"));
                break;
            }
            if (keyWord)
                return false;
            continue;
        }
        // Collapsed already (one blank between words, none before "("), every group closed.
        case PLAIN_BLANC:
            if (data[i + 1] == u' ' || data[i + 1] == u'(')
                return false;
            continue;
        case PLAIN_OUVRANTE:
            ++depth;
            continue;
        case PLAIN_FERMANTE:
            depth = qMax(0, depth - 1);
            continue;
        case PLAIN_VIRGULE:
            continue;
        default:
            return false;
        }
    }
    if (depth != 0)
        return false;
    // NOT NULL only at the end, after something.
    constexpr QLatin1StringView notNullEnd(" not null");
    const bool notNull = nullAt >= 0;
    const qsizetype kept = notNull ? n - notNullEnd.size() : n;
    if (notNull && (nullAt != n - 4 || kept < 1 || !AsciiWordAt(elementText, kept, notNullEnd)))
        return false;
    // A first word that opens a key or index clause is rewritten by the general reading.
    qsizetype wordEnd = 0;
    while (wordEnd < n && IsAsciiNameChar(data[wordEnd]))
        ++wordEnd;
    if (wordEnd >= 3 && wordEnd <= 8) {
        for (const QLatin1StringView word : {QLatin1StringView("key"), QLatin1StringView("index"),
                                             QLatin1StringView("fulltext"), QLatin1StringView("spatial")}) {
            if (wordEnd == word.size() && AsciiWordAt(elementText, 0, word))
                return false;
        }
    }

    // The texts are taken before the record is written: its fresh memory is then filled
    // without any counter of a shared text to update in between.
    QString name = notNull ? elementText.left(kept) : elementText;
    QString written = std::move(elementText);
    // Every member has its initialiser: no zeroing of the whole record first.
    std::unique_ptr<CElementLDD> element(new CElementLDD);
    element->strNom = std::move(name);
    element->strTexte = std::move(written);
    element->bNotNull = notNull ? 1 : 0;
    element->nLigneScript = line;
    element->bColonneLue = true;
    pElement = element.get();
    pInstruction->lstElements.push_back(std::move(element));
    return true;
}

namespace {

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
        for (const QLatin1StringView word : keyWords) {
            if (word.size() == name.size() && AsciiWordAt(name, 0, word))
                return {};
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

} // namespace

bool CAnalyseurLDD::ReadPlainKey(CElementLDD& element, QStringView text) const
{
    const bool alter = pInstruction->nType == INSTRUCTION_ALTER_TABLE;
    if (!alter && pInstruction->nType != INSTRUCTION_CREATE_TABLE)
        return false;
    if (QuoteMayStandInPlainText(guillemets))
        return false;
    PlainReader r(text);
    if (alter && !r.Take(QLatin1StringView("ADD ")))
        return false;
    if (!r.Take(QLatin1StringView("CONSTRAINT ")))
        return false;
    const QStringView name = r.Name();
    if (name.isEmpty() || !r.Take(QLatin1StringView(" ")))
        return false;
    if (r.Take(QLatin1StringView("PRIMARY KEY"))) {
        const QStringView columns = r.List();
        if (columns.isEmpty() || !r.AtEnd())
            return false;
        auto key = std::make_unique<CCleLDD>();
        key->strColonnes = columns.toString();
        element.lstCles.push_back(std::move(key));
    } else if (r.Take(QLatin1StringView("FOREIGN KEY"))) {
        const QStringView columns = r.List();
        if (columns.isEmpty() || !r.Take(QLatin1StringView(" REFERENCES ")))
            return false;
        const QStringView table = r.Name();
        const QStringView referenced = table.isEmpty() ? QStringView() : r.List();
        if (referenced.isEmpty())
            return false;
        bool onDelete = false;
        bool onUpdate = false;
        while (!r.AtEnd()) {
            if (r.Take(QLatin1StringView(" ON DELETE CASCADE")))
                onDelete = true;
            else if (r.Take(QLatin1StringView(" ON UPDATE CASCADE")))
                onUpdate = true;
            else
                return false;
        }
        auto key = std::make_unique<CContrainteLDD>();
        key->strColonnes = columns.toString();
        key->strTableRef = table.toString();
        key->strColonnesRef = referenced.toString();
        key->complement.bOnDeleteCascade = onDelete ? 1 : 0;
        key->complement.bOnUpdateCascade = onUpdate ? 1 : 0;
        element.lstContraintes.push_back(std::move(key));
    } else {
        return false;
    }
    // What the general reading leaves: the operation, the key's name, nothing of the text.
    element.nOperation = alter ? ALTER_ADD : ALTER_AUCUNE;
    element.strContrainte = name.toString();
    element.strNom = QString(QLatin1StringView(""));
    return true;
}

bool CAnalyseurLDD::ReadPlainConstraint()
{
    if (!pInstruction || !pElement || !SameText(pElement->strNom, pElement->strTexte))
        return false;
    // Read from a copy: the name is replaced on success.
    const QString text = pElement->strNom;
    if (!ReadPlainKey(*pElement, text))
        return false;
    m_fkColonne.reset();
    m_elementReduit = nullptr;
    pCle = nullptr;
    pContrainte = nullptr;
    pUnique = nullptr;
    return true;
}

bool CAnalyseurLDD::ReadPlainKeyElement(QString&& elementText, int line)
{
    // The same words as a plain column, with a blank allowed before "(" that the collapsed
    // text leaves out.
    const qsizetype n = elementText.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(elementText.constData());
    if (n == 0 || data[0] == u' ' || data[n - 1] == u' ')
        return false;
    qsizetype blanksBeforeGroups = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        if (c >= 128 || kPlainColumnClass[c] == PLAIN_NON)
            return false;
        if (c == u' ') {
            if (data[i + 1] == u' ')
                return false;
            blanksBeforeGroups += data[i + 1] == u'(';
        }
    }
    QString collapsed;
    if (blanksBeforeGroups == 0) {
        collapsed = std::move(elementText);
    } else {
        collapsed.resize(n - blanksBeforeGroups);
        char16_t* out = reinterpret_cast<char16_t*>(collapsed.data());
        for (qsizetype i = 0; i < n; ++i) {
            if (data[i] != u' ' || data[i + 1] != u'(')
                *out++ = data[i];
        }
    }
    std::unique_ptr<CElementLDD> element(new CElementLDD);
    if (!ReadPlainKey(*element, collapsed)) {
        if (blanksBeforeGroups == 0)
            elementText = std::move(collapsed);
        return false;
    }
    element->strTexte = std::move(collapsed);
    element->nLigneScript = line;
    element->bColonneLue = true;
    pElement = element.get();
    pInstruction->lstElements.push_back(std::move(element));
    return true;
}

bool CAnalyseurLDD::AddContrainte()
{
    if (!pInstruction || !pElement)
        return false;
    pElement->lstContraintes.push_back(std::make_unique<CContrainteLDD>());
    pContrainte = pElement->lstContraintes.back().get();
    return true;
}

void CAnalyseurLDD::ParseElement()
{
    if (HasError() || !pElement || !pInstruction)
        return;
    // A name that is still the element's collapsed text needs no collapsing again.
    if (SameText(pElement->strNom, pElement->strTexte))
        LoadRaw(pElement->strNom);
    else
        Normalise(pElement->strNom);
    m_elementReduit = nullptr;
    pCle = nullptr;
    pContrainte = nullptr;
    pUnique = nullptr;

    if (pInstruction->nType == INSTRUCTION_CREATE_INDEX) {
        if (AddContrainte()) {
            pContrainte->strColonnes = TrimSqlBlanks(strTravail);
            // PostgreSQL's "ONLY" leaves out the partitions, of which a model knows nothing.
            const int only = SqlKeywordAt(strTravail, SkipBlanks(strTravail, 0), QStringLiteral("ONLY"), guillemets);
            if (only >= 0 && only < strTravail.size() && IsSqlBlank(strTravail.at(only)))
                Blank(0, only);
            // "USING method" before the column list names the kind of index only.
            const int paren = int(strTravail.indexOf(u'('));
            const int method = FindSqlKeyword(strTravail, QStringLiteral("USING"), guillemets);
            if (method >= 0 && method < paren)
                Blank(method, paren);
            ParseReferences();
            // A partial index makes its columns unique only where its condition holds: no
            // unique key of the table.
            if (!HasError() && FindSqlKeyword(strTravail, QStringLiteral("WHERE"), guillemets) >= 0)
                pInstruction->bNonTraitee = true;
            // Access declares a primary key as an index "WITH PRIMARY".
            if (!HasError() && FindSqlKeyword(strTravail, QStringLiteral("WITH PRIMARY"), guillemets) >= 0)
                pInstruction->bClePrimaire = true;
        }
    } else {
        pElement->nOperation = ALTER_AUCUNE;
        // Operation words mean something in an ALTER TABLE only: in a CREATE TABLE a column
        // may be called "add" or "modify".
        if (pInstruction->nType == INSTRUCTION_ALTER_TABLE) {
            static const QStringList operations = {QStringLiteral("ADD"), QStringLiteral("MODIFY"),
                                                   QStringLiteral("ALTER"), QStringLiteral("DROP")};
            static const int codes[] = {ALTER_ADD, ALTER_MODIFY, ALTER_MODIFY, ALTER_DROP};
            for (int i = 0; i < operations.size(); ++i) {
                if (MatchKeyword(operations.at(i), SCAN_SPANS | SCAN_PARENTHESES)) {
                    pElement->nOperation = codes[i];
                    break;
                }
            }
            // SQL Server adds several columns or constraints after one ADD.
            if (pElement->nOperation == ALTER_AUCUNE) {
                const auto& elements = pInstruction->lstElements;
                for (std::size_t i = 1; i < elements.size(); ++i) {
                    if (elements[i].get() == pElement) {
                        if (elements[i - 1]->nOperation == ALTER_ADD)
                            pElement->nOperation = ALTER_ADD;
                        break;
                    }
                }
            }
            if (pElement->nOperation == ALTER_AUCUNE) {
                ErrorHere(QStringLiteral("Il manque ADD, MODIFY, ALTER ou DROP dans le ALTER"));
                return;
            }
            MatchKeyword(QStringLiteral("COLUMN"), SCAN_PARENTHESES);
            MatchKeyword(QStringLiteral("IF EXISTS"), SCAN_RIEN);
            MatchKeyword(QStringLiteral("IF NOT EXISTS"), SCAN_RIEN);
        }
        // Most columns name no key: the scans below then only check that what they step
        // over is closed. Taking a clause out never brings one of these words in.
        static const QLatin1StringView clauseWords[] = {QLatin1StringView("references"), QLatin1StringView("constraint"),
                                                        QLatin1StringView("primary"), QLatin1StringView("foreign"),
                                                        QLatin1StringView("unique")};
        const unsigned present = WordsPresent(strTravail, clauseWords);
        m_fkColonne.reset();
        if (pElement->nOperation != ALTER_DROP && (present & 1u))
            ReadColumnReferences();
        static const QStringList clauses = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY KEY("),
                                            QStringLiteral("FOREIGN KEY("), QStringLiteral("UNIQUE(")};
        static const QStringList none;
        const QStringList& wanted = (present & ~1u) ? clauses : none;
        while (!HasError()) {
            const int clause = ScanTo(wanted, SCAN_SPANS | SCAN_PARENTHESES);
            if (clause == 0)
                ParseConstraintName();
            else if (clause == 1)
                ParsePrimaryKey();
            else if (clause == 2)
                ParseForeignKey();
            else if (clause == 3)
                ParseUnique();
            else
                break;
        }
        pElement->strNom = TrimSqlBlanks(strTravail);
        // Nothing taken out: the name stays the collapsed text it was loaded as.
        if (SameText(strTravail, strSource))
            m_elementReduit = pElement;
    }
    pCle = nullptr;
    pContrainte = nullptr;
    pUnique = nullptr;
}

void CAnalyseurLDD::ParseConstraintName()
{
    MatchKeyword(QStringLiteral("IF NOT EXISTS"), SCAN_RIEN);
    MatchKeyword(QStringLiteral("IF EXISTS"), SCAN_RIEN);
    MarkSpanStart();
    static const QStringList keys = {QStringLiteral("PRIMARY KEY("), QStringLiteral("UNIQUE("),
                                     QStringLiteral("FOREIGN KEY(")};
    const int found = ScanTo(keys, SCAN_SPANS | SCAN_PARENTHESES);
    MarkSpanEnd();
    strContrainteEnAttente = TrimSqlBlanks(TakeToken());
    if (found >= 0)
        RestoreKeyword();
}

void CAnalyseurLDD::ParsePrimaryKey()
{
    MarkSpanStart();
    const int found = ScanTo(kParentheseFermante, SCAN_SPANS | SCAN_PARENTHESES);
    MarkSpanEnd();
    const QString columns = TakeToken();
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse fermante manquante à la fin de PRIMARY KEY("));
        return;
    }
    if (HasError() || !pElement || !pInstruction)
        return;
    pElement->lstCles.push_back(std::make_unique<CCleLDD>());
    pCle = pElement->lstCles.back().get();
    pCle->strColonnes = columns;
    pElement->strContrainte = strContrainteEnAttente;
}

void CAnalyseurLDD::ParseUnique()
{
    // A nested group is the prefix length of a column (MySQL's "c(10)").
    MarkSpanStart();
    const int found = ScanTo(kParentheseFermante, SCAN_SPANS | SCAN_PARENTHESES);
    MarkSpanEnd();
    const QString columns = TakeToken();
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse fermante manquante à la fin de UNIQUE("));
        return;
    }
    if (HasError() || !pElement || !pInstruction)
        return;
    pElement->lstUniques.push_back(std::make_unique<CUniqueLDD>());
    pUnique = pElement->lstUniques.back().get();
    pUnique->strColonnes = columns;
    pElement->strContrainte = strContrainteEnAttente;
}

void CAnalyseurLDD::ParseForeignKey()
{
    MarkSpanStart();
    int found = ScanTo(kParentheseFermante, SCAN_SPANS);
    MarkSpanEnd();
    const QString columns = TakeToken();
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse fermante manquante à la fin de FOREIGN KEY("));
        return;
    }
    if (HasError())
        return;
    pContrainte = nullptr;
    if (AddContrainte()) {
        pContrainte->strColonnes = columns;
        pElement->strContrainte = strContrainteEnAttente;
    }
    static const QStringList clauses = {QStringLiteral("REFERENCES"), QStringLiteral("ON DELETE CASCADE"),
                                        QStringLiteral("ON UPDATE CASCADE")};
    while (!HasError()) {
        found = ScanTo(clauses, SCAN_SPANS | SCAN_PARENTHESES);
        if (found == 0)
            ParseReferences();
        else if (found == 1 && pContrainte)
            pContrainte->complement.bOnDeleteCascade = 1;
        else if (found == 2 && pContrainte)
            pContrainte->complement.bOnUpdateCascade = 1;
        else if (found < 0)
            break;
    }
    // Whatever no clause consumed (ON DELETE SET NULL...) is kept as the other complement;
    // usually nothing is left but blanks.
    const QString rest = IsBlankOnly(strTravail) ? QString(QLatin1StringView(""))
                                                 : CollapseSqlBlanks(strTravail, guillemets);
    if (!rest.isEmpty() && pContrainte) {
        pContrainte->complement.bAutre = 1;
        pContrainte->complement.strAutre = rest;
    }
    strTravail = rest;
    nCurseur = int(strTravail.size());
}

void CAnalyseurLDD::ParseReferences()
{
    // A foreign key may name its table alone: it then references the table's primary key.
    if (pInstruction && pInstruction->nType != INSTRUCTION_CREATE_INDEX) {
        const int n = int(strTravail.size());
        int tableStart = nCurseur;
        while (tableStart < n && IsSqlBlank(strTravail.at(tableStart)))
            ++tableStart;
        int tableEnd = tableStart;
        while (tableEnd < n && !IsSqlBlank(strTravail.at(tableEnd)) && strTravail.at(tableEnd) != u'('
               && strTravail.at(tableEnd) != u',') {
            const Token t = NextToken(strTravail, tableEnd, guillemets);
            tableEnd = qMax(t.end, tableEnd + 1);
        }
        int after = tableEnd;
        while (after < n && IsSqlBlank(strTravail.at(after)))
            ++after;
        if (tableEnd > tableStart && (after >= n || strTravail.at(after) != u'(')) {
            QString table = strTravail.sliced(tableStart, tableEnd - tableStart);
            Blank(tableStart, tableEnd);
            nCurseur = tableEnd;
            const bool quoted = UnquoteName(table);
            if (pContrainte) {
                pContrainte->strTableRef = table;
                pContrainte->bTableRefProtegee = quoted;
                pContrainte->bVersCleReferencee = true;
            }
            return;
        }
    }
    MarkSpanStart();
    int found = ScanTo(kParentheseOuvrante, SCAN_SPANS);
    MarkSpanEnd();
    QString table = TakeToken();
    const bool quoted = UnquoteName(table);
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse ouvrante manquante après REFERENCES"));
        return;
    }
    MarkSpanStart();
    found = ScanTo(kParentheseFermante, SCAN_SPANS | SCAN_PARENTHESES);
    MarkSpanEnd();
    const QString columns = TakeToken();
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse fermante manquante à la fin REFERENCES ") + table
                  + QStringLiteral("("));
        return;
    }
    if (!HasError() && pContrainte) {
        pContrainte->strTableRef = table;
        pContrainte->bTableRefProtegee = quoted;
        pContrainte->strColonnesRef = columns;
    }
}

void CAnalyseurLDD::ReadColumnReferences()
{
    // Only a column's own clause: a table constraint names its columns in FOREIGN KEY( ).
    static const QLatin1StringView referencesWord[] = {QLatin1StringView("references")};
    if (!WordsPresent(strTravail, referencesWord))
        return;
    const int from = nCurseur;
    // FOREIGN KEY( comes first in a table constraint: looked for first.
    if (FindSqlKeyword(strTravail, QStringLiteral("FOREIGN KEY("), guillemets, SPAN_TOUS, from) >= 0)
        return;
    const int references = FindSqlKeyword(strTravail, QStringLiteral("REFERENCES"), guillemets, SPAN_TOUS, from);
    if (references < 0)
        return;

    // "CONSTRAINT name" right before it names the key.
    int start = references;
    QString name;
    for (int at = FindSqlKeyword(strTravail, QStringLiteral("CONSTRAINT"), guillemets, SPAN_TOUS, from);
         at >= 0 && at < references;
         at = FindSqlKeyword(strTravail, QStringLiteral("CONSTRAINT"), guillemets, SPAN_TOUS, at + 1)) {
        const int nameStart = at + int(qstrlen("CONSTRAINT"));
        const QString between = strTravail.sliced(nameStart, references - nameStart);
        if (IsSingleSqlName(between, guillemets)) {
            start = at;
            name = TrimSqlBlanks(between);
        }
    }

    auto element = std::make_unique<CElementLDD>();
    element->strContrainte = name;
    element->nLigneScript = pElement->nLigneScript;
    element->nOperation = pElement->nOperation == ALTER_AUCUNE ? ALTER_AUCUNE : ALTER_ADD;
    element->lstContraintes.push_back(std::make_unique<CContrainteLDD>());
    CContrainteLDD* key = element->lstContraintes.back().get();

    const int resume = nCurseur;
    CContrainteLDD* const current = pContrainte;
    pContrainte = key;
    const int keywordEnd = references + int(qstrlen("REFERENCES"));
    Blank(start, keywordEnd);
    nCurseur = keywordEnd;

    // The referenced table, then its columns, or none: its primary key.
    ParseReferences();

    // The key's actions and options, as far as they go.
    static const QStringList options = {
        QStringLiteral("ON DELETE CASCADE"),     QStringLiteral("ON UPDATE CASCADE"),
        QStringLiteral("ON DELETE SET NULL"),    QStringLiteral("ON DELETE SET DEFAULT"),
        QStringLiteral("ON DELETE RESTRICT"),    QStringLiteral("ON DELETE NO ACTION"),
        QStringLiteral("ON UPDATE SET NULL"),    QStringLiteral("ON UPDATE SET DEFAULT"),
        QStringLiteral("ON UPDATE RESTRICT"),    QStringLiteral("ON UPDATE NO ACTION"),
        QStringLiteral("MATCH FULL"),            QStringLiteral("MATCH PARTIAL"),
        QStringLiteral("MATCH SIMPLE"),          QStringLiteral("NOT DEFERRABLE"),
        QStringLiteral("DEFERRABLE"),            QStringLiteral("INITIALLY DEFERRED"),
        QStringLiteral("INITIALLY IMMEDIATE"),
    };
    while (!HasError()) {
        int found = -1;
        for (int i = 0; i < options.size() && found < 0; ++i) {
            if (MatchKeyword(options.at(i), SCAN_RIEN))
                found = i;
        }
        if (found < 0)
            break;
        if (found == 0) {
            key->complement.bOnDeleteCascade = 1;
        } else if (found == 1) {
            key->complement.bOnUpdateCascade = 1;
        } else {
            key->complement.bAutre = 1;
            AppendWithBlank(key->complement.strAutre, CollapseSqlBlanks(strDernierMot, guillemets));
        }
    }
    pContrainte = current;
    nCurseur = resume;
    if (!HasError())
        m_fkColonne = std::move(element);
}

void CAnalyseurLDD::SplitColumnList(const QString& list,
                                    const std::function<void(const QString&, bool)>& add)
{
    if (HasError())
        return;
    if (SplitPlainColumnList(list, add))
        return;
    Normalise(EncloseInCommas(list));
    const int n = int(strTravail.size());
    int start = 0;
    int i = 0;
    while (i <= n && !HasError()) {
        if (i == n || strTravail.at(i) == u',') {
            QString name = TrimSqlBlanks(strTravail.sliced(start, i - start));
            // The order of an index column says nothing of the key.
            for (const QLatin1StringView order : {QLatin1StringView(" ASC"), QLatin1StringView(" DESC")}) {
                if (name.endsWith(order, Qt::CaseInsensitive)) {
                    name.chop(order.size());
                    break;
                }
            }
            // Nor does the length of the prefix that MySQL indexes ("name(70)").
            if (name.endsWith(u')')) {
                const qsizetype open = name.lastIndexOf(u'(');
                if (open > 0 && open + 2 < name.size()
                    && std::all_of(name.constBegin() + open + 1, name.constEnd() - 1, [](QChar c) { return c.isDigit(); }))
                    name = TrimSqlBlanks(name.left(open));
            }
            const bool quoted = UnquoteName(name);
            if (!name.isEmpty())
                add(name, quoted);
            start = ++i;
            continue;
        }
        const int next = SkipAt(i, SCAN_SPANS | SCAN_PARENTHESES);
        i = next >= 0 ? next : i + 1;
    }
}

bool CAnalyseurLDD::SplitPlainColumnList(const QString& list,
                                         const std::function<void(const QString&, bool)>& add) const
{
    // Most lists are bare names between commas: nothing to unquote, collapse or step over.
    for (const QString* quote : {&guillemets.open, &guillemets.close}) {
        if (!quote->isEmpty() && (IsAsciiNameChar(quote->front().unicode()) || quote->front() == u' ' || quote->front() == u','))
            return false;
    }
    const qsizetype n = list.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(list.constData());
    char16_t before = u',';
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        if (c == u' ') {
            qsizetype after = i;
            while (after < n && data[after] == u' ')
                ++after;
            // A blank inside a piece ("a DESC", "a b"): the general reading.
            if (before != u',' && after < n && data[after] != u',')
                return false;
            i = after - 1;
            continue;
        }
        if (c != u',' && !IsAsciiNameChar(c))
            return false;
        before = c;
    }
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start;
        while (end < n && data[end] != u',')
            ++end;
        qsizetype first = start;
        qsizetype last = end;
        while (first < last && data[first] == u' ')
            ++first;
        while (last > first && data[last - 1] == u' ')
            --last;
        if (last > first)
            add(first == 0 && last == n ? list : list.sliced(first, last - first), false);
        start = end + 1;
    }
    return true;
}

// ---- Column names and types ------------------------------------------------------------

QString CAnalyseurLDD::TakeReservedWords(QString& text) const
{
    QString taken;
    QString rest;
    QString word;
    QVarLengthArray<char16_t, 64> upper; // the word looked up in place
    const int n = int(text.size());
    int copied = 0;
    int i = 0;
    while (i < n) {
        const SqlSpan span = SqlSpanAt(text, i, guillemets, SPAN_TOUS);
        if (span.kind != SqlSpanKind::Aucun) {
            i = span.end;
            continue;
        }
        if (!IsSqlNameChar(text.at(i)) || !IsSqlBoundaryBefore(text, i - 1, guillemets)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && IsSqlNameChar(text.at(end)))
            ++end;
        upper.resize(end - i);
        for (int k = i; k < end; ++k) {
            const char16_t c = text.at(k).unicode();
            upper[k - i] = c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
        }
        if (!IsSqlBoundaryAfter(text, end, guillemets)
            || !m_motsReserves.contains(QString::fromRawData(reinterpret_cast<const QChar*>(upper.constData()), upper.size()))) {
            i = end;
            continue;
        }
        word = text.sliced(i, end - i);
        int after = end;
        while (after < n && IsSqlBlank(text.at(after)))
            ++after;
        if (after < n && text.at(after) == u'(') {
            const SqlGroupEnd group = SqlGroupEndAt(text, after, guillemets);
            word += text.sliced(after, group.end - after);
            end = group.end;
        }
        AppendWithBlank(taken, word);
        rest += QStringView(text).sliced(copied, i - copied);
        rest += u' ';
        copied = i = end;
    }
    if (copied > 0) {
        rest += QStringView(text).sliced(copied);
        text = CollapseSqlBlanks(rest, guillemets);
    }
    return taken;
}

bool CAnalyseurLDD::RecogniseType(const QString& text, CTypeLDD& type, int& start, int& end)
{
    // A script writes the same few types thousands of times: each distinct text is looked
    // for once. The type is the default one, so what Recognise makes of it depends on the
    // text alone.
    const auto known = m_typesLus.constFind(text);
    if (known != m_typesLus.cend()) {
        if (known->trouve) {
            type = known->type;
            start = known->debut;
            end = known->fin;
        }
        return known->trouve;
    }
    TypeLu read;
    read.type = type;
    read.trouve = m_types->Recognise(text, m_nFormatSgbd, guillemets, read.type, read.debut, read.fin);
    QString key = text;
    key.detach();
    m_typesLus.insert(key, read);
    if (read.trouve) {
        type = read.type;
        start = read.debut;
        end = read.fin;
    }
    return read.trouve;
}

void CAnalyseurLDD::ParseColumnType()
{
    if (HasError() || !pElement)
        return;
    // The name is set below on every way out.
    QString text = m_elementReduit == pElement ? std::move(pElement->strNom)
                                               : CollapseSqlBlanks(pElement->strNom, guillemets);

    // A definition led by a reserved word with arguments (CHECK (...)) is no column: its
    // reserved words are taken out, and an element left empty is dropped by the driver.
    QString leading;
    int wordEnd = 0;
    while (wordEnd < text.size() && IsSqlNameChar(text.at(wordEnd)))
        ++wordEnd;
    if (wordEnd > 0 && wordEnd < text.size() && text.at(wordEnd) == u'('
        && m_motsReserves.contains(ToUpperCase(text.left(wordEnd))))
        leading = TakeReservedWords(text);
    if (text.isEmpty()) {
        pElement->strNom.clear();
        return;
    }

    // The name: a quoted name whole, or the first word.
    int nameEnd = -1;
    const SqlSpan quotedName = SqlSpanAt(text, 0, guillemets, SPAN_NOM_PROTEGE);
    if (pElement->bColonneLue) {
        // A plain column holds no quoted name, string or comment: its first blank ends it.
        nameEnd = int(text.indexOf(u' '));
        if (nameEnd < 0)
            nameEnd = int(text.size());
    } else if (quotedName.kind != SqlSpanKind::Aucun) {
        nameEnd = quotedName.end;
    } else {
        for (int i = 0; i < text.size();) {
            if (text.at(i) == u' ') {
                nameEnd = i;
                break;
            }
            const SqlSpan span = SqlSpanAt(text, i, guillemets, SPAN_TOUS);
            i = span.kind == SqlSpanKind::Aucun ? i + 1 : span.end;
        }
        if (nameEnd < 0)
            nameEnd = int(text.size());
    }
    QString name = text.left(nameEnd);
    int restStart = nameEnd;
    int restEnd = int(text.size());
    while (restStart < restEnd && IsSqlBlank(text.at(restStart)))
        ++restStart;
    while (restEnd > restStart && IsSqlBlank(text.at(restEnd - 1)))
        --restEnd;
    // Read in place: only a free type keeps it (a copy then).
    QString rest = QString::fromRawData(text.constData() + restStart, restEnd - restStart);
    // A column's name is a name: "(CONSTRAINT ...)" or "(a INT)" is some form the analyser
    // does not read, kept as untreated text.
    if (name.startsWith(u'(')) {
        pElement->strNom.clear();
        return;
    }

    CTypeLDD& type = pElement->parametre;
    if (rest.isEmpty()) {
        type.nFamille = TYPE_LIBRE;
        type.strTypeLibre.clear();
    } else {
        // SQL Server writes its type names in brackets: "[int]", "[nvarchar](50)".
        if (rest.startsWith(u'[')) {
            const qsizetype close = rest.indexOf(u']');
            if (close > 1 && std::all_of(rest.constBegin() + 1, rest.constBegin() + close,
                                         [](QChar c) { return IsSqlNameChar(c); })) {
                QString unbracketed = rest.sliced(1, close - 1) + rest.sliced(close + 1);
                rest = std::move(unbracketed);
            }
        }
        // The type is still the default one the element was created with, and Recognise
        // changes nothing when it finds no type: the type is read straight into it.
        int start = 0;
        int end = 0;
        const int written = WrittenTypeEnd(rest, 0, guillemets);
        if (written > 0) {
            type.nFamille = TYPE_LIBRE;
            type.strTypeLibre = QString(rest.constData(), written); // a copy: `rest` is read in place
            type.strComplement = TrimSqlBlanks(rest.sliced(written));
        } else if (RecogniseType(rest, type, start, end)) {
            int kept = end;
            const TypeAttributes attributes = ReadTypeAttributes(rest, end, type, guillemets);
            const bool decimalWithoutSize = type.nFamille == TYPE_NUMERIQUE && type.nGenreNumerique == NUMERIQUE_DECIMAL
                                            && !QStringView(rest).sliced(start, end - start).contains(u'(');
            if (attributes.inType || decimalWithoutSize) {
                // What the model cannot hold (a display width, UNSIGNED, a character set, a
                // number of any size) keeps the type as written.
                const int typeEnd = decimalWithoutSize && !attributes.inType ? end : attributes.end;
                type.nFamille = TYPE_LIBRE;
                type.strTypeLibre = rest.sliced(start, typeEnd - start);
                kept = typeEnd;
            } else {
                // A display width that says nothing (int(11) for INT) goes.
                kept = attributes.end;
            }
            // A collation stays whole, first in the complement.
            QString collation;
            if (!attributes.inType && !attributes.collationName.isEmpty()) {
                collation = QStringLiteral("COLLATE ") + attributes.collationName;
                kept = attributes.collationEnd;
            }
            // Most columns hold nothing but their type.
            const QStringView before = QStringView(rest).first(start);
            const QStringView after = QStringView(rest).sliced(kept);
            if (IsBlankOnly(before) && IsBlankOnly(after)) {
                rest = QString(QLatin1StringView(""));
            } else {
                QString joined;
                joined.reserve(before.size() + after.size() + 1);
                joined += before;
                joined += u' ';
                joined += after;
                rest = CollapseSqlBlanks(joined, guillemets);
            }
            const QString reserved = TakeReservedWords(rest);
            type.strComplement = std::move(collation);
            AppendWithBlank(type.strComplement, rest);
            AppendWithBlank(type.strComplement, reserved);
            pElement->bTypeTrouve = 1;
        } else {
            // A type no system writes runs up to the first clause of the column (DEFAULT,
            // NULL, NOT NULL, COLLATE...), which stays in the complement.
            const int clause = ColumnClauseStart(rest, guillemets);
            type.nFamille = TYPE_LIBRE;
            if (clause > 0) {
                type.strTypeLibre = TrimSqlBlanks(QString(rest.constData(), clause));
                type.strComplement = TrimSqlBlanks(rest.sliced(clause));
            } else {
                const QString reserved = TakeReservedWords(rest);
                rest.detach();
                type.strTypeLibre = rest;
                AppendWithBlank(type.strComplement, reserved);
            }
        }
    }
    AppendWithBlank(type.strComplement, leading);
    pElement->bNomProtege = UnquoteName(name);
    pElement->strNom = std::move(name);
}

// ---- COMMENT ON --------------------------------------------------------------------------

bool CAnalyseurLDD::ParseCommentTarget()
{
    if (HasError())
        return false;
    bool applied = false;
    static const QStringList targets = {QStringLiteral("TABLE"), QStringLiteral("COLUMN")};
    while (!HasError()) {
        const int found = ScanTo(targets, SCAN_SPANS | SCAN_PARENTHESES);
        if (found < 0)
            break;
        applied = ParseCommentOn(found == 0) || applied;
    }
    return applied && !HasError();
}

bool CAnalyseurLDD::ParseCommentOn(bool table)
{
    MarkSpanStart();
    int found = ScanTo(kIs, SCAN_SPANS);
    MarkSpanEnd();
    QString target = TakeToken();

    // COLUMN names the column after the last point outside quoted names.
    int dot = -1;
    if (!table) {
        for (int i = 0; i < target.size();) {
            const SqlSpan span = SqlSpanAt(target, i, guillemets, SPAN_TOUS);
            if (span.kind != SqlSpanKind::Aucun) {
                i = span.end;
                continue;
            }
            if (target.at(i) == u'.')
                dot = i;
            ++i;
        }
        if (dot < 0) {
            ErrorHere(QStringLiteral("Point manquant entre la table et la rubrique"));
            return false;
        }
    }
    if (found < 0) {
        ErrorHere(QStringLiteral("Symbole IS manquant"));
        return false;
    }

    MarkSpanStart();
    found = ScanTo(kPointVirgule, SCAN_SPANS);
    MarkSpanEnd();
    QString comment = TrimSqlBlanks(TakeToken());
    if (found < 0) {
        ErrorHere(QStringLiteral("Point virgule manquant à la fin de COMMENT ON"));
        return false;
    }
    if (comment.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        comment.clear();
    } else {
        if (comment.startsWith(u'\''))
            comment.remove(0, 1);
        if (comment.endsWith(u'\''))
            comment.chop(1);
        comment.replace(QStringLiteral("''"), QStringLiteral("'"));
    }

    QString tableName = table ? target : target.left(dot);
    QString columnName = table ? QString() : target.sliced(dot + 1);
    const bool tableQuoted = UnquoteName(tableName);
    const bool columnQuoted = UnquoteName(columnName);
    return ApplyComment(table, tableName, tableQuoted, columnName, columnQuoted, comment);
}

int CAnalyseurLDD::ApplyPlainCommentOn(const QString& text)
{
    // "TABLE t IS 'text'" or "COLUMN t.c IS 'text'": bare names, one blank between words, a
    // text without quotes.
    if (QuoteMayStandInPlainText(guillemets))
        return -1;
    PlainReader r(text);
    const bool table = r.Take(QLatin1StringView("TABLE "));
    if (!table && !r.Take(QLatin1StringView("COLUMN ")))
        return -1;
    const auto notAKeyWord = [](QStringView name) {
        return !name.isEmpty() && name.compare(QLatin1StringView("is"), Qt::CaseInsensitive) != 0
               && name.compare(QLatin1StringView("table"), Qt::CaseInsensitive) != 0
               && name.compare(QLatin1StringView("column"), Qt::CaseInsensitive) != 0;
    };
    const QStringView tableName = r.Name();
    if (!notAKeyWord(tableName))
        return -1;
    QStringView columnName;
    if (!table) {
        if (!r.Take(QLatin1StringView(".")))
            return -1;
        columnName = r.Name();
        if (!notAKeyWord(columnName))
            return -1;
    }
    if (!r.Take(QLatin1StringView(" IS '")))
        return -1;
    // The text runs to the last character, a quote, and holds none.
    const qsizetype open = r.Position();
    if (text.indexOf(u'\'', open) != text.size() - 1)
        return -1;
    return ApplyComment(table, tableName.toString(), false, columnName.toString(), false,
                        text.sliced(open, text.size() - 1 - open))
               ? 1
               : 0;
}

bool CAnalyseurLDD::ApplyComment(bool table, const QString& tableName, bool tableQuoted,
                                 const QString& columnName, bool columnQuoted, const QString& comment)
{
    bool applied = false;
    for (CInstructionLDD* statement : TablesNamed(tableName, tableQuoted)) {
        if (table) {
            statement->strCommentaire = comment;
            applied = true;
            continue;
        }
        for (const auto& element : statement->lstElements) {
            if (element->IsColumn()
                && SameSqlName(element->strNom, element->bNomProtege, columnName, columnQuoted)) {
                element->strCommentaire = comment;
                applied = true;
            }
        }
    }
    return applied;
}
