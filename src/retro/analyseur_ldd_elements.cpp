// The elements of a table body or of an index: column definitions (their comments and key
// flags), the plain forms read at once, and the key clauses an element holds.
#include "retro/analyseur_ldd.h"

#include "common/text_helpers.h"
#include "retro/clause_scan.h"
#include "retro/sql_text_scan.h"

#include <array>
#include <type_traits>

using namespace clause_scan;

namespace {

// The characters of a plain column definition, by what ReadPlainColumn does with them.
enum PlainColumnClass : unsigned char {
    PLAIN_NON = 0,  // anything else: not a plain column
    PLAIN_MOT,      // a letter, digit or "_"
    PLAIN_BLANC,
    PLAIN_OUVRANTE,
    PLAIN_FERMANTE,
    PLAIN_VIRGULE,
};

constexpr std::array<unsigned char, 128> kPlainColumnClass = [] {
    std::array<unsigned char, 128> classes{};
    for (char c = 'a'; c <= 'z'; ++c)
        classes[std::size_t(c)] = classes[std::size_t(c - 0x20)] = PLAIN_MOT;
    for (char c = '0'; c <= '9'; ++c)
        classes[std::size_t(c)] = PLAIN_MOT;
    classes['_'] = PLAIN_MOT;
    classes[' '] = PLAIN_BLANC;
    classes['('] = PLAIN_OUVRANTE;
    classes[')'] = PLAIN_FERMANTE;
    classes[','] = PLAIN_VIRGULE;
    return classes;
}();

// The key words and flags that keep a column off the plain reading, or that it reads: one
// bit each.
enum PlainKeyWord : unsigned char {
    KEY_NULL = 1,
    KEY_UNIQUE = 2,
    KEY_PRIMARY = 4,
    KEY_CLUSTERED = 8,
    KEY_CONSTRAINT = 16,
    KEY_REFERENCES = 32,
    KEY_FOREIGN = 64,
};

// The key words each character may begin (by its first letter, either case), and those
// each character may be the second letter of: a key word may begin where both agree.
constexpr std::array<std::array<unsigned char, 128>, 2> kKeyWordLetters = [] {
    std::array<std::array<unsigned char, 128>, 2> letters{};
    const struct {
        const char* word;
        unsigned char bit;
    } words[] = {{"null", KEY_NULL},           {"unique", KEY_UNIQUE},         {"primary", KEY_PRIMARY},
                 {"clustered", KEY_CLUSTERED}, {"constraint", KEY_CONSTRAINT}, {"references", KEY_REFERENCES},
                 {"foreign", KEY_FOREIGN}};
    for (const auto& w : words) {
        for (std::size_t k = 0; k < 2; ++k) {
            const std::size_t lower = std::size_t(w.word[k]);
            letters[k][lower] |= w.bit;
            letters[k][lower - 0x20] |= w.bit;
        }
    }
    return letters;
}();
constexpr const std::array<unsigned char, 128>& kKeyWordFirst = kKeyWordLetters[0];
constexpr const std::array<unsigned char, 128>& kKeyWordSecond = kKeyWordLetters[1];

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

// Whether every item of an index's column list names a column, with at most its order
// (ASC, DESC) and the length of an indexed prefix ("name(10)"): an expression such as
// "LOWER(name)" makes no unique key of the table's columns.
bool IndexesColumnsOnly(const QString& list, const SqlQuotes& quotes)
{
    const int n = int(list.size());
    int start = 0;
    for (int i = 0; i <= n; ++i) {
        if (i < n && list.at(i) != u',') {
            const SqlSpan span = SqlSpanAt(list, i, quotes, SPAN_TOUS);
            if (span.kind != SqlSpanKind::Aucun)
                i = span.end - 1;
            else if (list.at(i) == u'(')
                i = SqlGroupEndAt(list, i, quotes).end - 1;
            continue;
        }
        const QString item = IndexedColumn(list.sliced(start, i - start));
        start = i + 1;
        if (!IsSingleSqlName(item, quotes))
            return false;
    }
    return true;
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
    qsizetype primaryAt = -1; // a PRIMARY KEY written on the column, after its name
    qsizetype wordEnd = -1;   // the end of the first word
    int depth = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        if (c >= 128)
            return false;
        const PlainColumnClass kind = PlainColumnClass(kPlainColumnClass[c]);
        if (kind == PLAIN_MOT) {
            // Most letters are not followed by the second letter of a key word they begin.
            const char16_t next = i + 1 < n ? data[i + 1] : u'\0';
            const unsigned keyWords = kKeyWordFirst[c] & kKeyWordSecond[next & 0x7F];
            if (keyWords == 0)
                continue;
            if ((keyWords & KEY_NULL) && AsciiWordAt(elementText, i, QLatin1StringView("null"))) {
                if (nullAt >= 0)
                    return false;
                nullAt = i;
            }
            if ((keyWords & KEY_PRIMARY) && AsciiWordAt(elementText, i, QLatin1StringView("primary"))) {
                // Once, as the words "PRIMARY KEY" outside parentheses after the column's
                // name ("id INTEGER PRIMARY KEY AUTOINCREMENT").
                if (primaryAt >= 0 || depth != 0 || i == 0 || data[i - 1] != u' '
                    || !AsciiWordAt(elementText, i + 7, QLatin1StringView(" key"))
                    || (i + kPrimaryKey.size() < n && data[i + kPrimaryKey.size()] != u' '))
                    return false;
                primaryAt = i;
            }
            if (((keyWords & KEY_UNIQUE) && AsciiWordAt(elementText, i, QLatin1StringView("unique")))
                || ((keyWords & KEY_CLUSTERED) && AsciiWordAt(elementText, i, QLatin1StringView("clustered")))
                || ((keyWords & KEY_CONSTRAINT) && AsciiWordAt(elementText, i, QLatin1StringView("constraint")))
                || ((keyWords & KEY_REFERENCES) && AsciiWordAt(elementText, i, QLatin1StringView("references")))
                || ((keyWords & KEY_FOREIGN) && AsciiWordAt(elementText, i, QLatin1StringView("foreign"))))
                return false;
            continue;
        }
        if (wordEnd < 0)
            wordEnd = i;
        switch (kind) {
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
    const bool notNull = nullAt >= 0;
    const qsizetype kept = notNull ? n - kNotNullEnd.size() : n;
    if (notNull && (nullAt != n - 4 || kept < 1 || !AsciiWordAt(elementText, kept, kNotNullEnd)))
        return false;
    if (primaryAt >= 0 && primaryAt + kPrimaryKey.size() > kept)
        return false;
    // A first word that opens a key or index clause is rewritten by the general reading.
    if (wordEnd < 0)
        wordEnd = n;
    if (wordEnd >= 3 && wordEnd <= 8) {
        for (const QLatin1StringView word : {QLatin1StringView("key"), QLatin1StringView("index"),
                                             QLatin1StringView("fulltext"), QLatin1StringView("spatial")}) {
            if (wordEnd == word.size() && AsciiWordAt(elementText, 0, word))
                return false;
        }
    }

    // The name is left empty: ParseColumnType reads it in the text, less the final NOT
    // NULL, without a copy of its own; with a PRIMARY KEY, in the text less those words too,
    // as the general reading leaves it. The text is taken before the record is written: its
    // fresh memory is then filled without any counter of a shared text to update in between.
    QString reduced;
    if (primaryAt >= 0) {
        // The blank before the words goes with them: the rest stays collapsed.
        reduced.reserve(kept - kPrimaryKey.size() - 1);
        const QStringView text(elementText);
        reduced.append(text.first(primaryAt - 1));
        reduced.append(text.sliced(primaryAt + kPrimaryKey.size(), kept - primaryAt - kPrimaryKey.size()));
    }
    QString written = std::move(elementText);
    // Every member has its initialiser: no zeroing of the whole record first.
    std::unique_ptr<CElementLDD> element(new CElementLDD);
    element->strTexte = std::move(written);
    element->strNom = std::move(reduced);
    element->bClePrimaire = primaryAt >= 0 ? 1 : 0;
    element->bNotNull = notNull ? 1 : 0;
    element->nLigneScript = line;
    element->bColonneLue = true;
    pElement = element.get();
    pInstruction->lstElements.push_back(std::move(element));
    return true;
}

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
    // A primary or unique key: its column list ends the text; its record joins `keys`.
    const auto readKey = [&r](auto& keys) {
        const QStringView columns = r.List();
        if (columns.isEmpty() || !r.AtEnd())
            return false;
        using Key = typename std::remove_reference_t<decltype(keys)>::value_type::element_type;
        auto key = std::make_unique<Key>();
        key->strColonnes = columns.toString();
        keys.push_back(std::move(key));
        return true;
    };
    if (r.Take(QLatin1StringView("PRIMARY KEY"))) {
        if (!readKey(element.lstCles))
            return false;
    } else if (r.Take(QLatin1StringView("UNIQUE"))) {
        if (!readKey(element.lstUniques))
            return false;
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
        // The other actions (SET NULL, RESTRICT...) are kept as written, in their order.
        QString other;
        while (!r.AtEnd()) {
            if (r.Take(QLatin1StringView(" ON DELETE CASCADE"))) {
                onDelete = true;
                continue;
            }
            if (r.Take(QLatin1StringView(" ON UPDATE CASCADE"))) {
                onUpdate = true;
                continue;
            }
            const qsizetype clause = r.Position() + 1;
            if (!r.Take(QLatin1StringView(" ON DELETE ")) && !r.Take(QLatin1StringView(" ON UPDATE ")))
                return false;
            if (!r.Take(QLatin1StringView("SET NULL")) && !r.Take(QLatin1StringView("SET DEFAULT"))
                && !r.Take(QLatin1StringView("RESTRICT")) && !r.Take(QLatin1StringView("NO ACTION")))
                return false;
            AppendWithBlank(other, text.sliced(clause, r.Position() - clause).toString());
        }
        auto key = std::make_unique<CContrainteLDD>();
        key->strColonnes = columns.toString();
        key->strTableRef = table.toString();
        key->strColonnesRef = referenced.toString();
        key->complement.bOnDeleteCascade = onDelete ? 1 : 0;
        key->complement.bOnUpdateCascade = onUpdate ? 1 : 0;
        if (!other.isEmpty()) {
            key->complement.bAutre = 1;
            key->complement.strAutre = other;
        }
        element.lstContraintes.push_back(std::move(key));
        element.strNom = std::move(other);
    } else {
        return false;
    }
    // What the general reading leaves: the operation, the key's name, nothing of the text
    // but the other actions of a foreign key.
    element.nOperation = alter ? ALTER_ADD : ALTER_AUCUNE;
    element.strContrainte = name.toString();
    if (element.lstContraintes.empty() || element.strNom.isEmpty())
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
    // Collapsed in place: the general reading, which collapses the text first, reads it
    // the same way when it is no plain key.
    QString collapsed = std::move(elementText);
    if (blanksBeforeGroups > 0) {
        char16_t* chars = reinterpret_cast<char16_t*>(collapsed.data());
        qsizetype kept = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (chars[i] != u' ' || chars[i + 1] != u'(')
                chars[kept++] = chars[i];
        }
        collapsed.truncate(kept);
    }
    std::unique_ptr<CElementLDD> element(new CElementLDD);
    if (!ReadPlainKey(*element, collapsed)) {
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
            // An index on an expression is kept as untreated text.
            if (!HasError() && pContrainte && !IndexesColumnsOnly(pContrainte->strColonnesRef, guillemets))
                pInstruction->bNonTraitee = true;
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
