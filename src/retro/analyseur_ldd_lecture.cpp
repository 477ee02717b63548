// First pass of the analyser: the statements and comments of the whole script.
#include "retro/analyseur_ldd.h"

#include "retro/clause_scan.h"
#include "sql_rules/sql_types.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Four blanks read as one 64-bit word.
constexpr std::uint64_t kFourBlanks = 0x0020002000200020ULL;
constexpr std::array<char16_t, 16> kSixteenBlanks = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ',
                                                     u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};

// The one-keyword lists of the scans, built once.
const QStringList kPointVirgule = {QStringLiteral(";")};

const QStringList& StatementKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("COMMENT ON"),
        QStringLiteral("CREATE TABLE"),
        QStringLiteral("CREATE UNIQUE INDEX"),
        QStringLiteral("ALTER TABLE"),
        QStringLiteral("CREATE TYPE"),
    };
    return keywords;
}

// What the first pass left of the script, tidied: outside quoted names, strings and
// comments, a run of white space becomes one blank, or one line end when it held one; no
// white space at either end. Written over the text itself, which it never outgrows: a
// dump's rows make it as long as the script, which it should not take twice over.
QString TidyUntreated(QString text, const SqlQuotes& quotes)
{
    const int n = int(text.size());
    char16_t* data = reinterpret_cast<char16_t*>(text.data());
    int w = 0; // what is written stands before what is read
    int i = 0;
    // White space, and what may open a string, a comment or a quoted name.
    std::array<bool, 128> mayEndWord{};
    for (const char16_t c : {u' ', u'\t', u'\r', u'\n', u'\'', u'/', u'-', u'"', u'`', u'['})
        mayEndWord[c] = true;
    if (!quotes.open.isEmpty() && quotes.open.at(0).unicode() < 128)
        mayEndWord[quotes.open.at(0).unicode()] = true;
    while (i < n) {
        if (IsSqlBlank(data[i])) {
            bool lineEnd = false;
            while (i < n) {
                // Most of the text is the blanks that replaced what was read: sixteen, then
                // four at a time.
                if (i + int(kSixteenBlanks.size()) <= n
                    && std::memcmp(data + i, kSixteenBlanks.data(), sizeof kSixteenBlanks) == 0) {
                    i += int(kSixteenBlanks.size());
                    continue;
                }
                std::uint64_t four = 0;
                if (i + 4 <= n && (std::memcpy(&four, data + i, sizeof four), four == kFourBlanks)) {
                    i += 4;
                    continue;
                }
                const char16_t c = data[i];
                if (!IsSqlBlank(c))
                    break;
                lineEnd = lineEnd || c == u'\n';
                ++i;
            }
            if (w > 0 && i < n) {
                // The line ends are CR LF: a run that holds one has room for it.
                if (lineEnd && w + 2 <= i)
                    data[w++] = u'\r';
                data[w++] = lineEnd ? u'\n' : u' ';
            }
            continue;
        }
        const SqlSpan span = SqlSpanAt(text, i, quotes, SPAN_TOUS);
        int end = span.end;
        if (span.kind == SqlSpanKind::Aucun) {
            end = i + 1;
            while (end < n) {
                // Most characters of a word can neither end it nor open a span.
                const char16_t c = data[end];
                if (c < 128 && !mayEndWord[c]) {
                    ++end;
                    continue;
                }
                if (IsSqlBlank(c) || SqlSpanAt(text, end, quotes, SPAN_TOUS).kind != SqlSpanKind::Aucun)
                    break;
                ++end;
            }
        }
        std::memmove(data + w, data + i, std::size_t(end - i) * sizeof(char16_t));
        w += end - i;
        i = end;
    }
    text.truncate(w);
    return TrimSqlBlanks(text);
}

} // namespace

void CAnalyseurLDD::ReadStatements()
{
    if (HasError())
        return;
    LoadRaw(strScript);
    m_bPremierePasse = true;
    pInstruction = nullptr;
    m_commentOns.clear();
    const int n = int(strTravail.size());
    const auto quoteIsWordChar = [](const QString& quote) {
        return !quote.isEmpty() && IsAsciiNameChar(quote.front().unicode());
    };
    const bool skipWords = !quoteIsWordChar(guillemets.open) && !quoteIsWordChar(guillemets.close);
    std::array<bool, 128> startsStatement{};
    for (const QString& keyword : StatementKeywords()) {
        const char16_t first = FoldSqlChar(keyword.front().unicode());
        if (first < 128)
            startsStatement[first] = true;
    }
    while (!HasError() && nCurseur < n) {
        Tick();
        const int pos = nCurseur;
        const QChar c = strTravail.at(pos);
        if (IsSqlBlank(c)) {
            ++nCurseur;
            continue;
        }
        m_nDebutInstruction = pos;
        const SqlSpan span = SqlSpanAt(strTravail, pos, guillemets, SPAN_NOM_PROTEGE | SPAN_CHAINE);
        if (span.kind != SqlSpanKind::Aucun || c == u'(') {
            // Part of a statement nothing reads: it stays, and the comment before it was
            // not about the next statement.
            strCommentaireEnAttente.clear();
            nCurseur = SkipAt(pos, SCAN_SPANS | SCAN_PARENTHESES);
            continue;
        }
        const QChar next = pos + 1 < n ? strTravail.at(pos + 1) : QChar();
        if (c == u'/' && next == u'*' && pos + 2 < n && strTravail.at(pos + 2) == u'!') {
            // MySQL runs what it writes in "/*!40101 ... */": a statement the model does not
            // hold, kept whole with its ";".
            strCommentaireEnAttente.clear();
            nCurseur = SkipAt(pos, SCAN_SPANS);
            continue;
        }
        if (c == u'/' && next == u'*') {
            static const QStringList opener = {QStringLiteral("/*")};
            MatchHere(opener, pos);
            ReadBlockComment();
            continue;
        }
        if (c == u'-' && next == u'-') {
            static const QStringList opener = {QStringLiteral("--")};
            MatchHere(opener, pos);
            ReadLineComment();
            continue;
        }
        if ((c == u'G' || c == u'g') && IsBatchSeparatorAt(strTravail, pos)) {
            // The end of a batch of statements, as SQL Server writes it: nothing to keep.
            Blank(pos, pos + 2);
            nCurseur = pos + 2;
            continue;
        }
        // Most words begin with another letter than the statements' key words.
        const char16_t folded = FoldSqlChar(c.unicode());
        if (c.isLetter() && (folded >= 128 || startsStatement[folded]) && IsSqlBoundaryBefore(strTravail, pos - 1, guillemets)) {
            switch (MatchHere(StatementKeywords(), pos)) {
            case 0:
                ReadCommentOn();
                continue;
            case 1:
                ReadCreateTable();
                continue;
            case 2:
                ReadCreateIndex();
                continue;
            case 3:
                ReadAlterTable();
                continue;
            case 4:
                ReadCreateType();
                continue;
            default:
                break;
            }
        }
        strCommentaireEnAttente.clear();
        // Nothing begins inside a word: a statement's key word begins a word and spans open
        // on other characters. Unless the document's quotes are word characters, the rest
        // of the word is stepped over (statements nothing reads are walked through).
        int wordEnd = pos + 1;
        if (skipWords && IsAsciiNameChar(c.unicode())) {
            const char16_t* data = reinterpret_cast<const char16_t*>(strTravail.constData());
            while (wordEnd < n && IsAsciiNameChar(data[wordEnd]))
                ++wordEnd;
        }
        nCurseur = wordEnd;
    }
    m_bPremierePasse = false;
    pInstruction = nullptr;
    strNonTraite = TidyUntreated(std::move(strTravail), guillemets);
    strTravail.clear();
}

unsigned CAnalyseurLDD::StatementEndOptions() const
{
    return m_nFormatSgbd == SGBD_SQLSERVER || m_nFormatSgbd == SGBD_SYBASE ? SCAN_LIGNE_INSTRUCTION : SCAN_RIEN;
}

bool CAnalyseurLDD::EndsStatement(int found) const
{
    // The end of the script ends the last statement of a batch too.
    return StatementEndOptions() != SCAN_RIEN && (found == SCAN_INSTRUCTION || found == SCAN_FIN) && !HasError();
}

void CAnalyseurLDD::LeaveUntreated()
{
    // The statement is put back as it was written; the scan goes on inside it.
    const int end = qMin(nCurseur, int(strTravail.size()));
    const int start = m_nDebutInstruction;
    if (end > start)
        strTravail.replace(start, end - start, strScript.sliced(start, end - start));
    nCurseur = start + 1;
    strCommentaireEnAttente.clear();
    strDernierMot.clear();
    bMotTrouve = 0;
}

CInstructionLDD* CAnalyseurLDD::AddInstruction(int type, int line, int bodyLine)
{
    auto instruction = std::make_unique<CInstructionLDD>(type);
    instruction->strCommentaire = strCommentaireEnAttente;
    instruction->nLigneScript = line;
    instruction->nLigneCorps = bodyLine;
    instruction->nDebutScript = m_nDebutInstruction;
    strCommentaireEnAttente.clear();
    pInstruction = instruction.get();
    lstInstructions.push_back(std::move(instruction));
    return pInstruction;
}

void CAnalyseurLDD::ReadCommentOn()
{
    MarkSpanStart();
    ScanTo(kPointVirgule, SCAN_SPANS | SCAN_LOT);
    MarkSpanEnd();
    const QString text = TrimSqlBlanks(TakeToken());
    if (HasError())
        return;
    if (pInstruction)
        pInstruction->lstCommentOn.append(text);
    m_commentOns.push_back({text, LineAt(m_nDebutInstruction)});
}

void CAnalyseurLDD::ReadBlockComment()
{
    MarkSpanStart();
    const int found = ScanTo({QStringLiteral("*/")}, SCAN_RIEN);
    MarkSpanEnd();
    if (found < 0) {
        SpanError(SqlSpanKind::CommentaireBloc, m_nDebutInstruction);
        return;
    }
    strCommentaireEnAttente = TrimSqlBlanks(TakeToken());
}

void CAnalyseurLDD::ReadLineComment()
{
    MarkSpanStart();
    ScanTo({QStringLiteral("\r\n")}, SCAN_RIEN);
    MarkSpanEnd();
    strCommentaireEnAttente = TrimSqlBlanks(TakeToken());
}

void CAnalyseurLDD::ReadCreateTable()
{
    static const QStringList nameEnd = {QStringLiteral("(")};
    static const QStringList bodyEnd = {QStringLiteral(")")};
    ReadNamedStatement(INSTRUCTION_CREATE_TABLE, nameEnd, bodyEnd,
                       QStringLiteral("Parenthèse ouvrante manquante après CREATE TABLE"),
                       QStringLiteral("Parenthèse fermante manquante à la fin de CREATE TABLE %1 ("));
}

void CAnalyseurLDD::ReadCreateIndex()
{
    static const QStringList nameEnd = {QStringLiteral("ON")};
    ReadNamedStatement(INSTRUCTION_CREATE_INDEX, nameEnd, kPointVirgule,
                       QStringLiteral("Syntaxe ON manquante après CREATE INDEX"),
                       QStringLiteral("Point virgule manquant à la fin de CREATE INDEX %1 ON"));
}

void CAnalyseurLDD::ReadNamedStatement(int kind, const QStringList& nameEnd, const QStringList& bodyEnd,
                                       const QString& noNameEnd, const QString& noBodyEnd)
{
    MatchKeyword(QStringLiteral("IF EXISTS"), SCAN_RIEN);
    MatchKeyword(QStringLiteral("IF NOT EXISTS"), SCAN_RIEN);

    MarkSpanStart();
    int found = ScanTo(nameEnd, SCAN_SPANS | SCAN_ARRET_POINT_VIRGULE | SCAN_LOT);
    MarkSpanEnd();
    if (found == SCAN_POINT_VIRGULE) {
        LeaveUntreated();
        return;
    }
    QString name = TakeToken();
    if (found < 0) {
        ErrorHere(noNameEnd);
        return;
    }
    // Anything but one (qualified) name before the body is a form the analyser does not
    // read (PARTITION OF, CONCURRENTLY...): the statement stays whole.
    if (!IsSingleSqlName(name, guillemets) && !(kind == INSTRUCTION_CREATE_INDEX && TrimSqlBlanks(name).isEmpty())) {
        LeaveUntreated();
        return;
    }
    // The blanks before the body go in place: a bare name is then taken as it stands.
    qsizetype nameSize = name.size();
    while (nameSize > 0 && IsSqlBlank(name.at(nameSize - 1)))
        --nameSize;
    name.truncate(nameSize);
    const bool quoted = UnquoteName(name);
    // SQLite keeps its own tables under names beginning with "sqlite_" (sqlite_sequence,
    // which .schema shows beside the tables that use AUTOINCREMENT) and refuses them to
    // users: none is a table of the model.
    if (kind == INSTRUCTION_CREATE_TABLE && name.startsWith(QLatin1StringView("sqlite_"), Qt::CaseInsensitive)) {
        LeaveUntreated();
        return;
    }
    const int line = LineAt(m_nDebutInstruction);

    MarkSpanStart();
    const bool semicolon = bodyEnd.front() == u';';
    found = -1;
    if (bodyEnd.front() == u')') {
        // A table's body is the rest of the group opened by the "(" just read: when it is
        // closed, it ends where the scan below would stop, and is found in one pass.
        const SqlGroupEnd group = SqlGroupEndAt(strTravail, nCurseur, guillemets, 1);
        if (group.closed) {
            strDernierMot.resize(0);
            strDernierMot.append(u')');
            m_nDebutMot = group.end - 1;
            bMotTrouve = 1;
            Blank(group.end - 1, group.end);
            nCurseur = group.end;
            found = 0;
        }
    }
    if (found < 0)
        found = ScanTo(bodyEnd, SCAN_SPANS | SCAN_PARENTHESES | (semicolon ? SCAN_LOT | StatementEndOptions() : SCAN_RIEN));
    MarkSpanEnd();
    // The body is taken without its leading white space: its line is that of its first word.
    int bodyStart = nDebut;
    while (bodyStart < nFin && IsSqlBlank(strTravail.at(bodyStart)))
        ++bodyStart;
    const int bodyLine = LineAt(bodyStart);
    const QString body = TakeToken();
    if (found < 0 && !(semicolon && EndsStatement(found)))
        ErrorHere(noBodyEnd.arg(name));
    if (HasError())
        return;

    CInstructionLDD* statement = AddInstruction(kind, line, bodyLine);
    statement->strTable = name;
    statement->bTableProtegee = quoted;
    statement->strCorps = body;
    if (kind == INSTRUCTION_CREATE_TABLE)
        SkipStorageClauses();
    MatchKeyword(QStringLiteral(";"), SCAN_SPANS | SCAN_PARENTHESES);
    statement->nFinScript = nCurseur;
}

void CAnalyseurLDD::SkipStorageClauses()
{
    const int n = int(strTravail.size());
    for (;;) {
        int pos = nCurseur;
        while (pos < n && IsSqlBlank(strTravail.at(pos)))
            ++pos;
        int end = -1;
        for (const QString& keyword : {QStringLiteral("ON"), QStringLiteral("TEXTIMAGE_ON"), QStringLiteral("FILESTREAM_ON")}) {
            end = SqlKeywordAt(strTravail, pos, keyword, guillemets);
            if (end >= 0)
                break;
        }
        if (end >= 0) {
            // The filegroup: one name.
            int name = end;
            while (name < n && IsSqlBlank(strTravail.at(name)))
                ++name;
            int nameEnd = name;
            const SqlSpan span = SqlSpanAt(strTravail, name, guillemets, SPAN_NOM_PROTEGE);
            if (span.kind != SqlSpanKind::Aucun) {
                if (!span.closed)
                    return;
                nameEnd = span.end;
            } else {
                while (nameEnd < n && IsSqlNameChar(strTravail.at(nameEnd)))
                    ++nameEnd;
            }
            if (nameEnd == name || SqlKeywordAt(strTravail, name, QStringLiteral("COMMIT"), guillemets) >= 0)
                return;
            Blank(pos, nameEnd);
            nCurseur = nameEnd;
            continue;
        }
        end = SqlKeywordAt(strTravail, pos, QStringLiteral("WITH"), guillemets);
        int open = end;
        while (open >= 0 && open < n && IsSqlBlank(strTravail.at(open)))
            ++open;
        if (end < 0 || open >= n || strTravail.at(open) != u'(')
            return;
        const SqlGroupEnd group = SqlGroupEndAt(strTravail, open, guillemets);
        if (!group.closed)
            return;
        Blank(pos, group.end);
        nCurseur = group.end;
    }
}

void CAnalyseurLDD::ReadAlterTable()
{
    MatchKeyword(QStringLiteral("IF EXISTS"), SCAN_RIEN);
    MatchKeyword(QStringLiteral("IF NOT EXISTS"), SCAN_RIEN);
    // PostgreSQL's "ONLY" leaves out inheriting tables, of which a model knows nothing.
    MatchKeyword(QStringLiteral("ONLY"), SCAN_RIEN);

    MarkSpanStart();
    int found = ScanTo({QStringLiteral("ADD"), QStringLiteral("MODIFY"), QStringLiteral("ALTER"),
                        QStringLiteral("DROP")},
                       SCAN_SPANS | SCAN_PARENTHESES | SCAN_ARRET_POINT_VIRGULE | SCAN_LOT);
    MarkSpanEnd();
    // A statement without an operation the analyser reads (SQL Server's "ALTER TABLE t
    // CHECK CONSTRAINT c", last in its batch) is left whole.
    if (found == SCAN_POINT_VIRGULE || (found == SCAN_FIN && EndsStatement(found))) {
        LeaveUntreated();
        return;
    }
    QString name = TakeToken();
    if (found < 0) {
        // The statement runs to the end of the script: name it by its first word only.
        name = TrimSqlBlanks(name);
        const int blank = int(std::find_if(name.cbegin(), name.cend(), IsSqlBlank) - name.cbegin());
        name = name.left(blank);
        UnquoteName(name);
        ErrorHere(QStringLiteral("Point virgule manquant à la fin de ALTER TABLE ") + name);
        return;
    }
    // SQL Server's "WITH CHECK" / "WITH NOCHECK" only say whether existing rows are checked.
    name = TrimSqlBlanks(name);
    for (const QString& option : {QStringLiteral(" WITH CHECK"), QStringLiteral(" WITH NOCHECK")}) {
        if (name.size() > option.size() && name.endsWith(option, Qt::CaseInsensitive)) {
            name.chop(option.size());
            break;
        }
    }
    if (!IsSingleSqlName(name, guillemets)) {
        LeaveUntreated();
        return;
    }
    const bool quoted = UnquoteName(name);
    const int line = LineAt(m_nDebutInstruction);
    RestoreKeyword();

    MarkSpanStart();
    const int bodyLine = LineAt(nDebut);
    found = ScanTo(kPointVirgule, SCAN_SPANS | SCAN_PARENTHESES | SCAN_LOT | StatementEndOptions());
    MarkSpanEnd();
    const QString body = TakeToken();
    if (found < 0 && !EndsStatement(found))
        ErrorHere(QStringLiteral("Point virgule manquant à la fin de ALTER TABLE ") + name);
    if (HasError())
        return;

    CInstructionLDD* alter = AddInstruction(INSTRUCTION_ALTER_TABLE, line, bodyLine);
    alter->strTable = name;
    alter->bTableProtegee = quoted;
    alter->strCorps = body;
    alter->nFinScript = nCurseur;
}

void CAnalyseurLDD::ReadCreateType()
{
    const int n = int(strTravail.size());
    // The name, qualified or not.
    int end = clause_scan::SkipBlanks(strTravail, nCurseur);
    const int nameStart = end;
    while (end < n) {
        const SqlSpan span = SqlSpanAt(strTravail, end, guillemets, SPAN_NOM_PROTEGE);
        if (span.kind != SqlSpanKind::Aucun && span.closed)
            end = span.end;
        else if (span.kind == SqlSpanKind::Aucun && (IsSqlNameChar(strTravail.at(end)) || strTravail.at(end) == u'.'))
            ++end;
        else
            break;
    }
    const int as = end > nameStart ? SqlKeywordAt(strTravail, clause_scan::SkipBlanks(strTravail, end),
                                                   QStringLiteral("AS ENUM"), guillemets)
                                   : -1;
    const int open = as >= 0 ? clause_scan::SkipBlanks(strTravail, as) : n;
    const SqlGroupEnd values = open < n && strTravail.at(open) == u'(' ? SqlGroupEndAt(strTravail, open, guillemets)
                                                                      : SqlGroupEnd();
    if (!values.closed) {
        LeaveUntreated();
        return;
    }
    end = values.end;
    const int semicolon = clause_scan::SkipBlanks(strTravail, end);
    if (semicolon < n && strTravail.at(semicolon) == u';')
        end = semicolon + 1;
    lstTypes.append(strScript.sliced(m_nDebutInstruction, end - m_nDebutInstruction));
    Blank(m_nDebutInstruction, end);
    nCurseur = end;
    strCommentaireEnAttente.clear();
}
