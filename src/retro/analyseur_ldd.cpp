// The analyser object: its construction, its tokenizer and its error state. The statement
// readers, the clause parsers and the driver are in analyseur_ldd_*.cpp.
#include "retro/analyseur_ldd.h"

#include "common/text_helpers.h"
#include "sql_rules/sql_names.h"
#include "model/model_settings.h"

#include <algorithm>

namespace {

// Errors quote at most this many characters of the script or of the text being parsed.
constexpr int kExcerptLength = 200;

// How often, at most, the progress window is told where the analysis stands.
constexpr qint64 kProgressIntervalMs = 15;

} // namespace

CAnalyseurLDD::CAnalyseurLDD(const QString& script, const ModelSettings& settings,
                             const SgbdPerso& perso)
{
    Init(script, settings.FormatSGBD, settings.GetCaracteresProtection(), perso);
}

CAnalyseurLDD::CAnalyseurLDD(const QString& script, int formatSgbd,
                             const QString& caracteresProtection, const SgbdPerso& perso)
{
    Init(script, formatSgbd, caracteresProtection, perso);
}

CAnalyseurLDD::~CAnalyseurLDD() = default;

void CAnalyseurLDD::Init(const QString& script, int formatSgbd, const QString& caracteresProtection,
                         const SgbdPerso& perso)
{
    // Line comments end at CR LF, whatever the editor or the file gave.
    strScript = ToCrLfLineEnds(script);
    // The byte order mark goes before the two copies below are made, so that a position means the
    // same character in all three texts.
    if (strScript.startsWith(QChar(0xFEFF)))
        strScript.remove(0, 1);
    strSource = strScript;
    strTravail = strScript;
    guillemets = SqlQuotes::FromSetting(caracteresProtection);
    // A MySQL or MariaDB dump escapes the apostrophes of its rows with a backslash, whatever
    // system the document is set to.
    guillemets.backslashEscapes = ScriptHasMySqlMarks(strScript);
    m_nFormatSgbd = formatSgbd;
    m_perso = perso;
    m_types = std::make_unique<CCatalogueTypesLDD>(perso);

    // Type names and DEFAULT stay in a definition: the type is found there and DEFAULT
    // stays next to its value in the complement.
    static const QSet<QString> reserved = [] {
        // Built once and shared by every analyser, so it may hold only what does not depend on the
        // document or its profile.
        QSet<QString> words;
        for (const QString& word : SqlReservedWords()) {
            const QString upper = ToUpperCase(word);
            if (upper != QLatin1String("DEFAULT") && !CCatalogueTypesLDD::SystemTypeNames().contains(upper))
                words.insert(upper);
        }
        return words;
    }();
    // The profile's type names are taken out of this instance's copy; the shared set keeps them
    // for the other analysers.
    m_motsReserves = reserved;
    for (const QString& name : m_types->ProfileTypeNames())
        m_motsReserves.remove(name);
}

QString CAnalyseurLDD::ErrorText() const
{
    if (strErreur.isEmpty())
        return {};
    return strErreur + QStringLiteral("\n\n") + strContexteErreur;
}

// ---- Loading and blanking ------------------------------------------------------------------

void CAnalyseurLDD::LoadRaw(const QString& text)
{
    // Both texts are replaced together: strSource keeps the piece as it was loaded, for error
    // messages, while strTravail is blanked as it is read.
    strTravail = text;
    strSource = text;
    nDebut = 0;
    nFin = 0;
    nCurseur = 0;
    m_nDebutMot = 0;
    strDernierMot.resize(0);
    bMotTrouve = 0;
    strCommentaireEnAttente.clear();
    strContrainteEnAttente.clear();
}

void CAnalyseurLDD::Normalise(const QString& text)
{
    LoadRaw(CollapseSqlBlanks(text, guillemets));
}

void CAnalyseurLDD::Blank(int from, int to)
{
    // Bounds are clamped and an empty or reversed range does nothing, so callers may pass spans
    // that run past either end.
    from = qMax(0, from);
    to = qMin(to, int(strTravail.size()));
    if (from >= to)
        return;
    // data() detaches the working text from the buffer it shares with strSource, and after Init
    // with strScript, so blanking leaves those two unchanged.
    QChar* data = strTravail.data();
    for (int i = from; i < to; ++i)
        data[i] = u' ';
}

// ---- Errors ----------------------------------------------------------------------------

void CAnalyseurLDD::SetError(const QString& context, const QString& message)
{
    // HasError tests the message alone, so an empty message is refused: it would store a context
    // for an error that nobody sees.
    if (!strErreur.isEmpty() || message.isEmpty())
        return;
    strErreur = message;
    strContexteErreur = context;
}

int CAnalyseurLDD::LineAt(int pos)
{
    pos = qBound(0, pos, int(strScript.size()));
    if (pos < m_nLignePos) {
        m_nLignePos = 0;
        m_nLigne = 1;
    }
    m_nLigne += CountLineFeeds(QStringView(strScript).sliced(m_nLignePos, pos - m_nLignePos));
    m_nLignePos = pos;
    return m_nLigne;
}

QString CAnalyseurLDD::Excerpt(int pos)
{
    pos = qBound(0, pos, int(strScript.size()));
    QString text = TrimSqlBlanks(strScript.mid(pos, kExcerptLength));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Measured on the script from pos on, before trimming: the ellipsis says that the script
    // continues, not that the trimmed text is 200 characters long.
    if (strScript.size() - pos > kExcerptLength)
        text += QChar(0x2026);
    return QStringLiteral("Ligne %1 :\n").arg(LineAt(pos)) + text;
}

QString CAnalyseurLDD::CappedSource() const
{
    // Line ends are shortened before the cut, so the limit counts characters as shown and cannot
    // split a CR LF pair.
    QString text = strSource;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.size() > kExcerptLength) {
        text.truncate(kExcerptLength);
        text += QChar(0x2026);
    }
    return text;
}

void CAnalyseurLDD::ErrorHere(const QString& message, int pos)
{
    if (HasError())
        return;
    // In the first pass the working text has the script's length, so pos is also a position in the
    // script, and -1 stands for the start of the statement. In the second pass the working text is
    // a separate piece whose positions mean nothing in the script: pos is ignored and the line
    // noted for the piece is given instead.
    if (m_bPremierePasse)
        SetError(Excerpt(pos >= 0 ? pos : m_nDebutInstruction), message);
    else
        SetError(LineContext(m_nLigneTexte, CappedSource()), message);
}

QString CAnalyseurLDD::LineContext(int line, const QString& text)
{
    if (line <= 0)
        return text;
    return QStringLiteral("Ligne %1 :\n").arg(line) + text;
}

void CAnalyseurLDD::SpanError(SqlSpanKind kind, int pos)
{
    ErrorHere(UnclosedSpanMessage(kind), pos);
}

// ---- Progress --------------------------------------------------------------------------

void CAnalyseurLDD::ReportProgress(int bar, qint64 value, bool force)
{
    if (!m_progress)
        return;
    const qint64 now = m_horloge.isValid() ? m_horloge.elapsed() : 0;
    // A negative m_dernierRapport means that nothing was reported yet, so the first report goes
    // through. After one at 100 ms, a call at 110 ms is dropped and one at 115 ms is shown, unless
    // forced.
    if (!force && m_dernierRapport >= 0 && now - m_dernierRapport < kProgressIntervalMs)
        return;
    m_dernierRapport = now;
    m_progress->SetValue(bar, value);
}

// The mask lets one step in 1024 reach ReportProgress, which then applies its own time limit.
// m_nPas is unsigned, so its wrap to zero is well defined and keeps the rhythm.
void CAnalyseurLDD::Tick()
{
    // Reading the clock at every character would cost more than the analysis itself.
    if (m_bPremierePasse && m_progress && (++m_nPas & 0x3FF) == 0)
        ReportProgress(1, nCurseur);
}

// ---- Matching ----------------------------------------------------------------------------

int CAnalyseurLDD::SkipAt(int pos, unsigned options)
{
    const int n = int(strTravail.size());
    // The span options have the same values as the SqlSpanFlag bits, so masking is enough to hand
    // them on.
    const SqlSpan span = SqlSpanAt(strTravail, pos, guillemets, options & SCAN_SPANS);
    if (span.kind != SqlSpanKind::Aucun) {
        if (!span.closed) {
            SpanError(span.kind, pos);
            // An unclosed span or group gives the end of the text, not -1. Callers must therefore
            // look at HasError before they trust the position.
            return n;
        }
        return span.end;
    }
    if ((options & SCAN_PARENTHESES) && pos < n && strTravail.at(pos) == u'(') {
        const SqlGroupEnd group = SqlGroupEndAt(strTravail, pos, guillemets);
        if (!group.closed) {
            // A quote or comment left open inside the group hides its closing parenthesis, so that
            // opening is reported, at its own place, rather than a missing parenthesis.
            if (group.openSpan != SqlSpanKind::Aucun)
                SpanError(group.openSpan, group.openSpanPos);
            else
                ErrorHere(QStringLiteral("Parenthèse fermante manquante"), pos);
            return n;
        }
        return group.end;
    }
    return -1;
}

int CAnalyseurLDD::MatchHere(const QStringList& keywords, int pos)
{
    return MatchHere(keywords.constData(), int(keywords.size()), pos);
}

int CAnalyseurLDD::MatchHere(const QString* keywords, int count, int pos)
{
    if (pos < 0 || pos >= strTravail.size())
        return -1;
    // Comparing the folded first character first spares a full keyword comparison at positions
    // where nothing can match.
    const char16_t here = FoldSqlChar(strTravail.at(pos).unicode());
    for (int i = 0; i < count; ++i) {
        const QString& keyword = keywords[i];
        if (keyword.isEmpty() || FoldSqlChar(keyword.front().unicode()) != here)
            continue;
        // The first keyword in the list that fits wins. Where one begins another, the longer must
        // come first: with "ON" before "ON DELETE", the second would not be reached.
        const int end = SqlKeywordAt(strTravail, pos, keyword, guillemets);
        if (end < 0)
            continue;
        // The buffer of the previous match is reused: keywords are matched by the thousand.
        strDernierMot.resize(0);
        strDernierMot.append(QStringView(strTravail).sliced(pos, end - pos));
        // The text and its position are recorded before the blanking below: RestoreKeyword needs
        // both to put the keyword back, and MarkSpanEnd needs the position.
        m_nDebutMot = pos;
        bMotTrouve = 1;
        Blank(pos, end);
        nCurseur = end;
        return i;
    }
    return -1;
}

// The keyword must come next, once blanks and the allowed spans or groups are passed. On "(10) NOT
// NULL", looking for "NOT" with SCAN_PARENTHESES jumps from 0 to 4, passes the blank, matches at 5
// and leaves the cursor at 8. Any other character in front ends the attempt, and the cursor
// returns to where it was.
bool CAnalyseurLDD::MatchKeyword(const QString& keyword, unsigned options)
{
    strDernierMot.resize(0);
    bMotTrouve = 0;
    if (HasError())
        return false;
    const int start = nCurseur;
    const int n = int(strTravail.size());
    int pos = qMax(0, nCurseur);
    for (;;) {
        while (pos < n && IsSqlBlank(strTravail.at(pos)))
            ++pos;
        if (pos >= n)
            break;
        if (MatchHere(&keyword, 1, pos) >= 0)
            return true;
        const int next = SkipAt(pos, options & (SCAN_SPANS | SCAN_PARENTHESES));
        if (next < 0 || HasError())
            break;
        pos = next;
    }
    nCurseur = start;
    return false;
}

int CAnalyseurLDD::ScanTo(const QStringList& keywords, unsigned options)
{
    strDernierMot.resize(0);
    bMotTrouve = 0;
    const int n = int(strTravail.size());
    nCurseur = qMax(0, nCurseur);
    // Most characters can neither begin a keyword, nor open a span or a group, nor stop the
    // scan: they are stepped over without trying anything.
    // Characters outside ASCII are always tried.
    bool mayStop[128] = {};
    // These characters can open a span or a group, or be the ";" that stops a scan. One missing
    // from the table would be stepped over by the fast loops and its test below would not run.
    for (const char16_t c : {u'\'', u'/', u'-', u'(', u';', u'"', u'`', u'['})
        mayStop[c] = true;
    if (!guillemets.open.isEmpty()) {
        const char16_t open = guillemets.open.front().unicode();
        if (open < 128)
            mayStop[open] = true;
    }
    if (options & SCAN_LOT)
        mayStop[u'G'] = mayStop[u'g'] = true;
    if (options & SCAN_LIGNE_INSTRUCTION)
        mayStop[u'\n'] = true;
    for (const QString& keyword : keywords) {
        if (keyword.isEmpty())
            continue;
        const char16_t first = FoldSqlChar(keyword.front().unicode());
        // Such a keyword needs no entry, since the fast loops stop at any character from 128 up.
        if (first >= 128)
            continue;
        mayStop[first] = true;
        // The folded letter is lower case; its capital lies 0x20 below and must stop the scan too.
        if (first >= u'a' && first <= u'z')
            mayStop[first - 0x20] = true;
    }
    while (!HasError()) {
        const char16_t* data = reinterpret_cast<const char16_t*>(strTravail.constData());
        // The test is made once outside the loop, so that a scan without progress to report does
        // not pay for Tick at each character.
        if (!m_progress || !m_bPremierePasse) {
            int i = nCurseur;
            while (i < n && data[i] < 128 && !mayStop[data[i]])
                ++i;
            nCurseur = i;
        } else {
            while (nCurseur < n && data[nCurseur] < 128 && !mayStop[data[nCurseur]]) {
                ++nCurseur;
                Tick();
            }
        }
        const int pos = nCurseur;
        if (pos >= n) {
            nCurseur = n;
            return SCAN_FIN;
        }
        // Tested ahead of the keywords, so with this option a ";" is left in place under the
        // cursor even if the list contains one.
        if ((options & SCAN_ARRET_POINT_VIRGULE) && strTravail.at(pos) == u';')
            return SCAN_POINT_VIRGULE;
        if ((options & SCAN_LIGNE_INSTRUCTION) && IsStatementLineAt(strTravail, pos))
            return SCAN_INSTRUCTION;
        if ((options & SCAN_LOT) && IsBatchSeparatorAt(strTravail, pos)) {
            // Without the ";" option the separator is consumed and reported as keyword 0, so a
            // caller that passes SCAN_LOT should list its statement end first.
            if (options & SCAN_ARRET_POINT_VIRGULE)
                return SCAN_POINT_VIRGULE;
            strDernierMot = strTravail.sliced(pos, 2);
            m_nDebutMot = pos;
            bMotTrouve = 1;
            Blank(pos, pos + 2);
            nCurseur = pos + 2;
            return 0;
        }
        // Keywords are tried before anything is skipped, so a caller can look for "(" or a comment
        // opener even when the options would step over it.
        const int found = MatchHere(keywords, pos);
        if (found >= 0)
            return found;
        const int next = SkipAt(pos, options);
        // A line comment ends with its line.
        if (next > 0 && (options & SCAN_LIGNE_INSTRUCTION) && IsStatementLineAt(strTravail, next - 1)) {
            // The skip went past the line feed that ends the comment. The cursor goes back onto
            // it, where SCAN_INSTRUCTION places it; otherwise the statement on the next line would
            // be read as part of this one.
            nCurseur = next - 1;
            return SCAN_INSTRUCTION;
        }
        // An unclosed span moves the cursor to the end and records an error, which ends the loop.
        // SCAN_FIN thus covers both a finished text and a failed one, and HasError tells them
        // apart.
        nCurseur = next >= 0 ? next : pos + 1;
        Tick();
    }
    return SCAN_FIN;
}

void CAnalyseurLDD::MarkSpanStart()
{
    nDebut = qMin(qMax(0, nCurseur), int(strTravail.size()));
}

void CAnalyseurLDD::MarkSpanEnd()
{
    // After a match the cursor is already past the keyword, so the span must stop at its first
    // character. On "t (a", finding "(" leaves the cursor at 3 but ends the span at 2.
    const int end = bMotTrouve ? m_nDebutMot : nCurseur;
    nFin = qMin(qMax(0, end), int(strTravail.size()));
}

// Trailing blanks are kept: the span [0, 2) of "t (a" gives "t" and a blank. A name is trimmed
// later by UnquoteName.
QString CAnalyseurLDD::TakeToken()
{
    QString token;
    if (nFin > nDebut) {
        // The leading blanks are left out before the copy: one copy per token.
        int lead = nDebut;
        while (lead < nFin && IsSqlBlank(strTravail.at(lead)))
            ++lead;
        if (lead < nFin)
            token = strTravail.sliced(lead, nFin - lead);
        Blank(nDebut, nFin);
    }
    // With the span emptied, a second call gives an empty token and blanks nothing.
    nDebut = 0;
    nFin = 0;
    return token;
}

// The text goes back as the script wrote it, letter case included, and has the length of the
// blanks it replaces, so no position shifts. After a failed match there is nothing to restore and
// the cursor stays.
void CAnalyseurLDD::RestoreKeyword()
{
    if (!bMotTrouve || strDernierMot.isEmpty())
        return;
    const int pos = m_nDebutMot;
    if (pos < 0 || pos + strDernierMot.size() > strTravail.size())
        return;
    strTravail.replace(pos, strDernierMot.size(), strDernierMot);
    nCurseur = pos;
}

bool CAnalyseurLDD::SkipParentheses()
{
    if (nCurseur < 0 || nCurseur >= strTravail.size() || strTravail.at(nCurseur) != u'(')
        return false;
    const int end = SkipAt(nCurseur, SCAN_PARENTHESES);
    if (HasError())
        return false;
    nCurseur = end;
    return true;
}

bool CAnalyseurLDD::UnquoteName(QString& name) const
{
    // Most names are bare: letters, digits and "_" only, nothing to remove.
    const char16_t* chars = reinterpret_cast<const char16_t*>(name.constData());
    // The shortcut is not taken when the document's opening quote is itself a name character,
    // since a quoted name could then pass for a bare one.
    if (!name.isEmpty() && (guillemets.open.isEmpty() || !IsAsciiNameChar(guillemets.open.front().unicode()))
        && std::all_of(chars, chars + name.size(), IsAsciiNameChar))
        return false;

    QString text = TrimSqlBlanks(name);

    // A qualified name keeps its last part: the schema says nothing of the model.
    int lastDot = -1;
    for (int i = 0; i < text.size();) {
        const SqlSpan span = SqlSpanAt(text, i, guillemets, SPAN_NOM_PROTEGE);
        // Dots inside quotes are part of a name. In [dbo].[a.b] the one between the two parts, at
        // 5, is kept as the last, which leaves [a.b].
        if (span.kind != SqlSpanKind::Aucun) {
            i = span.end;
            continue;
        }
        if (text.at(i) == u'.')
            lastDot = i;
        ++i;
    }
    // A dot at the very end has no name after it, so the text is then kept whole.
    if (lastDot >= 0 && lastDot + 1 < text.size())
        text = TrimSqlBlanks(text.sliced(lastDot + 1));

    // The document's quotes, or the usual ones of the systems ("", ``, []).
    QString open = guillemets.open;
    QString close = guillemets.close;
    // The document's own pair comes first; the usual ones are tried when the text does not begin
    // with it and the settings allow them.
    if ((open.isEmpty() || !text.startsWith(open)) && !text.isEmpty() && guillemets.usual
        && IsUsualQuoteOpener(text.front().unicode())) {
        open = text.front();
        close = SqlNameCloser(text.front(), SqlQuotes{{}, {}, true});
    }
    if (!open.isEmpty() && text.size() >= open.size() + close.size() && text.startsWith(open)
        && text.endsWith(close)) {
        // Matching ends are not enough: "a" "b" begins and ends with a quote, but its first span
        // closes at 3 of 7 characters, so nothing is removed.
        const SqlSpan span = SqlSpanAt(text, 0, guillemets, SPAN_NOM_PROTEGE);
        if (span.closed && span.end == text.size()) {
            QString inner = text.sliced(open.size(), text.size() - open.size() - close.size());
            // Doubled closers are reduced after the outer pair is gone, so that "a""b" gives a"b
            // and the outer quotes take no part in the pairing.
            inner.replace(close + close, close);
            name = inner;
            return true;
        }
    }
    // Even when the result is false, the name may have lost its outer blanks and its qualifier.
    name = text;
    return false;
}
