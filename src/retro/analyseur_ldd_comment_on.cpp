// The COMMENT ON statements: the comment of a table or of a column.
#include "retro/analyseur_ldd.h"

#include "common/text_helpers.h"
#include "retro/clause_scan.h"
#include "retro/sql_text_scan.h"

using namespace clause_scan;

namespace {

// The one-keyword lists of the scans, built once.
const QStringList kPointVirgule = {QStringLiteral(";")};
const QStringList kIs = {QStringLiteral("IS")};

} // namespace

// ---- COMMENT ON --------------------------------------------------------------------------

bool CAnalyseurLDD::ParseCommentTarget()
{
    if (HasError())
        return false;
    bool applied = false;
    static const QStringList targets = {QStringLiteral("TABLE"), QStringLiteral("COLUMN")};
    // Handles each TABLE or COLUMN target found in the working text, until none is left or an
    // error is set.
    while (!HasError()) {
        const int found = ScanTo(targets, SCAN_SPANS | SCAN_PARENTHESES);
        if (found < 0)
            break;
        // The call stands on the left of || so that it runs even when an earlier comment was
        // applied.
        applied = ParseCommentOn(found == 0) || applied;
    }
    // An error makes the result false, but comments applied before it stay in place.
    return applied && !HasError();
}

// Reads "target IS text;" after the TABLE or COLUMN keyword and hands the unquoted names and the
// text to ApplyComment.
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
            // Each point replaces the one before: "dbo.client.nom" splits into table "dbo.client"
            // and column "nom".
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
    // Quoted text is stepped over, so a semicolon inside the comment does not end it.
    found = ScanTo(kPointVirgule, SCAN_SPANS);
    MarkSpanEnd();
    QString comment = TrimSqlBlanks(TakeToken());
    if (found < 0) {
        ErrorHere(QStringLiteral("Point virgule manquant à la fin de COMMENT ON"));
        return false;
    }
    // Tested while the quotes are still there: a bare NULL clears the comment, whereas the quoted
    // text 'NULL' is kept as a comment.
    if (comment.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        comment.clear();
    } else {
        // The outer quotes go before the doubled ones are halved. '''' becomes '' and then a
        // single quote; in the other order nothing would be left.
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

// Returns -1 when the text is not in the plain form, with nothing changed, so the general reading
// can still be tried; 0 when it was read but matched nothing; 1 when a comment was set.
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
    // These words are the ones the general reading scans for, so a name equal to one of them is
    // left to it.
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
    // A doubled quote, or anything after the closing one, fails here. In "TABLE t IS 'x'" the text
    // opens at 12 and the first quote from there is at 13, the last of 14 characters, so one
    // character is taken.
    if (text.indexOf(u'\'', open) != text.size() - 1)
        return -1;
    return ApplyComment(table, tableName.toString(), false, columnName.toString(), false,
                        text.sliced(open, text.size() - 1 - open))
               ? 1
               : 0;
}

// Sets the comment on every statement that TablesNamed returns, or on all their matching columns,
// replacing what was there. An empty comment therefore erases the old one, and false means that no
// table or column matched.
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
