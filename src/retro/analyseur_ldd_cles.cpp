// The key clauses of an element: CONSTRAINT, PRIMARY KEY, UNIQUE, FOREIGN KEY and REFERENCES,
// a column's own REFERENCES clause, and the column lists they name.
#include "retro/analyseur_ldd.h"

#include "common/text_helpers.h"
#include "retro/clause_scan.h"
#include "retro/sql_text_scan.h"

#include <algorithm>

using namespace clause_scan;

namespace {

// The one-keyword lists of the scans, built once.
const QStringList kParentheseOuvrante = {QStringLiteral("(")};
const QStringList kParentheseFermante = {QStringLiteral(")")};

} // namespace

// Called by ParseElement once CONSTRAINT has been read. The text up to the next key clause is the
// name, held in strContrainteEnAttente until ParsePrimaryKey, ParseUnique or ParseForeignKey
// copies it to the element.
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
    // The key keyword was needed just to end the name. It is put back so that the loop of
    // ParseElement finds it again and picks the method for that clause.
    if (found >= 0)
        RestoreKeyword();
}

// Entered just after "PRIMARY KEY(": the column list is the text up to the matching parenthesis,
// kept whole for SplitColumnList to cut up.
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
    // The list owns the key through a unique_ptr, so pCle stays valid when the vector grows.
    // ParseElement clears it at its end.
    pCle = pElement->lstCles.back().get();
    pCle->strColonnes = columns;
    pElement->strContrainte = strContrainteEnAttente;
}

void CAnalyseurLDD::ParseUnique()
{
    // A nested group is the prefix length of a column (MySQL's "c(10)").
    MarkSpanStart();
    // For "UNIQUE(a, c(10))" the nested group is stepped over, so the list is "a, c(10)" and not
    // "a, c(10".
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

// Reads the columns after "FOREIGN KEY(", then the clauses that follow in whatever order they
// come. What is left of the text becomes the constraint's other complement.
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
    // Cleared first: if AddContrainte fails, the clauses below must not be written to an earlier
    // constraint.
    pContrainte = nullptr;
    if (AddContrainte()) {
        pContrainte->strColonnes = columns;
        pElement->strContrainte = strContrainteEnAttente;
    }
    static const QStringList clauses = {QStringLiteral("REFERENCES"), QStringLiteral("ON DELETE CASCADE"),
                                        QStringLiteral("ON UPDATE CASCADE")};
    // Each pass takes one clause out of strTravail. Without a constraint the clauses are still
    // consumed, and the loop ends when none is found or an error is set.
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
    // ParseElement makes the element's name from strTravail, so the name becomes this remainder,
    // as ReadPlainKey does too. The cursor goes to the end so that the caller's scan finds no
    // further clause.
    strTravail = rest;
    nCurseur = int(strTravail.size());
}

// Reads a table name and its optional column list from the cursor into pContrainte. It serves
// foreign keys, a column's own clause and CREATE INDEX, whose "table (columns)" has the same shape
// but needs its list, hence the test on the type.
void CAnalyseurLDD::ParseReferences()
{
    // A foreign key may name its table alone: it then references the table's primary key.
    if (pInstruction && pInstruction->nType != INSTRUCTION_CREATE_INDEX) {
        // Looks ahead without consuming anything. In "client ON DELETE CASCADE" the name is
        // followed by "O", so the table stands alone; in "client (id)" the parenthesis sends the
        // reading to the general form below.
        const int n = int(strTravail.size());
        int tableStart = nCurseur;
        while (tableStart < n && IsSqlBlank(strTravail.at(tableStart)))
            ++tableStart;
        int tableEnd = tableStart;
        while (tableEnd < n && !IsSqlBlank(strTravail.at(tableEnd)) && strTravail.at(tableEnd) != u'('
               && strTravail.at(tableEnd) != u',') {
            const Token t = NextToken(strTravail, tableEnd, guillemets);
            // Moves on by at least one character, so an empty token cannot hold the loop in place.
            tableEnd = qMax(t.end, tableEnd + 1);
        }
        int after = tableEnd;
        while (after < n && IsSqlBlank(strTravail.at(after)))
            ++after;
        if (tableEnd > tableStart && (after >= n || strTravail.at(after) != u'(')) {
            QString table = strTravail.sliced(tableStart, tableEnd - tableStart);
            // Just the name is blanked, and the cursor stops right after it, so that the caller
            // can go on with the actions that follow.
            Blank(tableStart, tableEnd);
            nCurseur = tableEnd;
            const bool quoted = UnquoteName(table);
            if (pContrainte) {
                pContrainte->strTableRef = table;
                pContrainte->bTableRefProtegee = quoted;
                // strColonnesRef stays empty here; this flag tells that case apart from a list
                // that was read.
                pContrainte->bVersCleReferencee = true;
                m_bClesVersCleReferencee = true;
            }
            return;
        }
    }
    MarkSpanStart();
    int found = ScanTo(kParentheseOuvrante, SCAN_SPANS);
    MarkSpanEnd();
    QString table = TakeToken();
    // Unquoted before the checks because the error message for a missing closing parenthesis
    // quotes the table name.
    const bool quoted = UnquoteName(table);
    if (found < 0) {
        ErrorHere(QStringLiteral("Parenthèse ouvrante manquante après REFERENCES"));
        return;
    }
    MarkSpanStart();
    // Nested groups occur in index lists: "t (LOWER(name))" gives "LOWER(name)", which
    // ParseElement then refuses as an expression.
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

// Takes a column's REFERENCES clause out of its text and builds a separate foreign key element
// from it, left in m_fkColonne. ParseElement calls it before its own clause scan, with pElement
// set and m_fkColonne reset.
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
    // Of the CONSTRAINT words before REFERENCES, the one kept has a single name between the two.
    // In "CONSTRAINT c1 CHECK (x) CONSTRAINT fk REFERENCES t" the first is followed by more than a
    // name, so the key is called fk.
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
    // In an ALTER TABLE the key is an addition even when the column itself is being modified.
    element->nOperation = pElement->nOperation == ALTER_AUCUNE ? ALTER_AUCUNE : ALTER_ADD;
    element->lstContraintes.push_back(std::make_unique<CContrainteLDD>());
    CContrainteLDD* key = element->lstContraintes.back().get();

    // ParseReferences writes through pContrainte and moves the cursor, so both are saved here. The
    // new key belongs to a local element: no return may come before they are restored, or
    // pContrainte could outlive its target.
    const int resume = nCurseur;
    CContrainteLDD* const current = pContrainte;
    pContrainte = key;
    const int keywordEnd = references + int(qstrlen("REFERENCES"));
    // The constraint's name goes with the keyword; otherwise ParseElement would meet this
    // CONSTRAINT again and take it for the name of another key.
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
    // Takes options one at a time, in any order, and stops at the first text that is none of them.
    while (!HasError()) {
        int found = -1;
        for (int i = 0; i < options.size() && found < 0; ++i) {
            if (MatchKeyword(options.at(i), SCAN_RIEN))
                found = i;
        }
        if (found < 0)
            break;
        // The numbers are positions in the options list: the two CASCADE forms must stay first.
        // The others are gathered as text, so "ON DELETE SET NULL DEFERRABLE" ends up whole in
        // strAutre.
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
    // Back to where the column's text began, so that ParseElement also scans what stood before
    // REFERENCES.
    nCurseur = resume;
    if (!HasError())
        m_fkColonne = std::move(element);
}

// Calls add for each column name of the list, with whether it was quoted. The general path loads
// the list into strTravail and so overwrites the working text: it must not run in the middle of
// reading an element.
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
    // Runs to i == n inclusive, so the end of the text closes the last piece. Empty pieces, such
    // as those the enclosing commas make, are dropped.
    while (i <= n && !HasError()) {
        if (i == n || strTravail.at(i) == u',') {
            // The order of an index column and the length of an indexed prefix say nothing
            // of the key.
            QString name = IndexedColumn(strTravail.sliced(start, i - start));
            const bool quoted = UnquoteName(name);
            if (!name.isEmpty())
                add(name, quoted);
            start = ++i;
            continue;
        }
        // Commas inside a quoted name or a group do not split: "a, c(10) DESC" gives a and c.
        const int next = SkipAt(i, SCAN_SPANS | SCAN_PARENTHESES);
        i = next >= 0 ? next : i + 1;
    }
}

// Checks the whole list before the first call to add, so a false return has reported nothing and
// SplitColumnList can start over without duplicates.
bool CAnalyseurLDD::SplitPlainColumnList(const QString& list,
                                         const std::function<void(const QString&, bool)>& add) const
{
    // Most lists are bare names between commas: nothing to unquote, collapse or step over.
    for (const QString* quote : {&guillemets.open, &guillemets.close}) {
        // A quote that begins with a name character, a blank or a comma would pass for plain text
        // in the checks below.
        if (!quote->isEmpty() && (IsAsciiNameChar(quote->front().unicode()) || quote->front() == u' ' || quote->front() == u','))
            return false;
    }
    const qsizetype n = list.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(list.constData());
    // The last character that was not a blank. Starting as a comma lets blanks lead the list.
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
            // The loop's own increment then lands on the character after the blanks.
            i = after - 1;
            continue;
        }
        if (c != u',' && !IsAsciiNameChar(c))
            return false;
        before = c;
    }
    // Second pass: trims and reports each piece. "a,,b" gives a and b, and an empty list gives no
    // call but still returns true.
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
