// The name and type of a column: the type recognised or kept as written, its attributes,
// and the reserved words that belong to its complement.
#include "retro/analyseur_ldd.h"

#include "common/text_helpers.h"
#include "retro/clause_scan.h"
#include "retro/sql_text_scan.h"
#include "sql_rules/sql_types.h"

#include <QVarLengthArray>

#include <algorithm>

using namespace clause_scan;

namespace {

// What follows a recognised type name and belongs to the type: a display width, UNSIGNED,
// ZEROFILL, BINARY, a character set, array brackets; then a COLLATE clause.
struct TypeAttributes {
    int end = 0;              // after the attributes (a display width that says nothing included)
    bool inType = false;      // some attribute must stay in the type's text
    QString collationName;    // the name after COLLATE, right after the attributes
    int collationEnd = 0;
};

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
    // Nearly every type begins with another letter.
    const char16_t first = pos < text.size() ? FoldSqlChar(text.at(pos).unicode()) : u'\0';
    if (first != u't' && first != u'i')
        return pos;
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

// The fractional-second precision that a date-time type of `sgbd` has when the script
// writes none: written, it says nothing; -1 when the type takes none or has no such default.
int DefaultSecondsPrecision(int sgbd, QStringView typeName)
{
    const auto is = [&typeName](const char* name) { return typeName.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0; };
    switch (sgbd) {
    case SGBD_ORACLE:
    case SGBD_DB2:
        return is("TIMESTAMP") ? 6 : -1;
    case SGBD_POSTGRESQL:
        return is("TIMESTAMP") || is("TIMESTAMPTZ") || is("TIME") ? 6 : -1;
    case SGBD_SQLSERVER:
        return is("DATETIME2") || is("DATETIMEOFFSET") || is("TIME") ? 7 : -1;
    case SGBD_MYSQL:
    case SGBD_MARIADB:
        return is("TIMESTAMP") || is("DATETIME") || is("TIME") ? 0 : -1;
    default:
        return -1;
    }
}

// `typeName`: the type's name as written; `sgbd`: the document's system.
TypeAttributes ReadTypeAttributes(const QString& text, int pos, const CTypeLDD& type, const SqlQuotes& quotes,
                                  QStringView typeName, int sgbd)
{
    TypeAttributes result;
    result.end = pos;
    // A date-time or time type may take its fractional-second precision ("TIMESTAMP (6)",
    // "datetime2(7)"), which the model does not hold: the type is then kept as written,
    // with its time zone words, unless the precision is the system's default.
    const bool timeType = type.nFamille == TYPE_DATE && type.nGenreDate != DATE_DATE;
    if (timeType) {
        const int open = SkipBlanks(text, pos);
        if (open < text.size() && text.at(open) == u'(') {
            const SqlGroupEnd group = SqlGroupEndAt(text, open, quotes);
            const QString inside = group.closed ? TrimSqlBlanks(text.sliced(open + 1, group.end - open - 2)) : QString();
            if (!inside.isEmpty() && std::all_of(inside.begin(), inside.end(), [](QChar d) { return d.isDigit(); })) {
                result.end = group.end;
                for (const QString& zone : {QStringLiteral("WITH TIME ZONE"), QStringLiteral("WITH LOCAL TIME ZONE"),
                                            QStringLiteral("WITHOUT TIME ZONE")}) {
                    const int end = SqlKeywordAt(text, SkipBlanks(text, result.end), zone, quotes);
                    if (end >= 0) {
                        result.end = end;
                        result.inType = true;
                        break;
                    }
                }
                if (inside.toInt() != DefaultSecondsPrecision(sgbd, typeName))
                    result.inType = true;
                return result;
            }
        }
    }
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
        const auto is = [&word](const char* w) {
            const QLatin1StringView attribute(w);
            return word.size() == attribute.size() && word.compare(attribute, Qt::CaseInsensitive) == 0;
        };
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

// Whether the word DEFAULT stands at `pos`.
bool IsDefaultAt(const QString& text, int pos, const SqlQuotes& quotes)
{
    return SqlKeywordAt(text, pos, QStringLiteral("DEFAULT"), quotes) >= 0;
}

// The end of the value that follows a DEFAULT ending at `pos`: a string, a group, or a word
// with its arguments ("now()"), two words for DB2's special registers ("CURRENT DATE").
int DefaultValueEnd(const QString& text, int pos, const SqlQuotes& quotes)
{
    int at = SkipBlanks(text, pos);
    if (at >= text.size())
        return int(text.size());
    const SqlSpan span = SqlSpanAt(text, at, quotes, SPAN_TOUS);
    if (span.kind != SqlSpanKind::Aucun)
        return span.end;
    int end = at;
    while (end < text.size() && IsSqlNameChar(text.at(end)))
        ++end;
    if (end > at && end < text.size() && IsSqlBlank(text.at(end))
        && SqlKeywordAt(text, at, QStringLiteral("CURRENT"), quotes) == end) {
        const int second = SkipBlanks(text, end);
        int secondEnd = second;
        while (secondEnd < text.size() && IsSqlNameChar(text.at(secondEnd)))
            ++secondEnd;
        end = secondEnd;
    }
    const int open = SkipBlanks(text, end);
    if (open < text.size() && text.at(open) == u'(')
        return SqlGroupEndAt(text, open, quotes).end;
    return end == at ? at + 1 : end;
}

} // namespace

// ---- Column names and types ------------------------------------------------------------

QString CAnalyseurLDD::TakeReservedWords(QString& text) const
{
    // Most columns hold nothing but their type.
    if (text.isEmpty())
        return {};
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
        const QStringView upperWord(upper.constData(), upper.size());
        if (upperWord == u"DEFAULT" || (upperWord == u"WITH" && IsDefaultAt(text, SkipBlanks(text, end), guillemets))) {
            // A default value stays right after its DEFAULT (DB2's "WITH DEFAULT" whole),
            // whatever words it is made of: "DEFAULT NULL", "DEFAULT CURRENT TIMESTAMP".
            i = upperWord == u"DEFAULT" ? DefaultValueEnd(text, end, guillemets) : end;
            continue;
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
    const auto known = m_typesLus.find(text);
    if (known != m_typesLus.cend()) {
        if (known->second.trouve) {
            type = known->second.type;
            start = known->second.debut;
            end = known->second.fin;
        }
        return known->second.trouve;
    }
    TypeLu read;
    read.type = type;
    read.trouve = m_types->Recognise(text, m_nFormatSgbd, guillemets, read.type, read.debut, read.fin);
    QString key = text;
    key.detach();
    m_typesLus.emplace(std::move(key), read);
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
    // The name is set below on every way out. A plain column is read in place in its text,
    // less its final NOT NULL (unless a PRIMARY KEY was taken out of it into its name):
    // whatever is kept of it below is a copy.
    QString text = pElement->bColonneLue && pElement->strNom.isEmpty()
                       ? QString::fromRawData(pElement->strTexte.constData(),
                                              pElement->strTexte.size() - (pElement->bNotNull ? kNotNullEnd.size() : 0))
                   : m_elementReduit == pElement ? std::move(pElement->strNom)
                                                 : CollapseSqlBlanks(pElement->strNom, guillemets);

    // A definition led by a reserved word with arguments (CHECK (...)) is no column: its
    // reserved words are taken out, and an element left empty is dropped by the driver.
    QString leading;
    int wordEnd = 0;
    while (wordEnd < text.size() && IsSqlNameChar(text.at(wordEnd)))
        ++wordEnd;
    if (wordEnd > 0 && wordEnd < text.size() && text.at(wordEnd) == u'('
        && m_motsReserves.contains(ToUpperCase(text.left(wordEnd)))) {
        leading = TakeReservedWords(text);
        wordEnd = -1; // the text changed
    }
    if (text.isEmpty()) {
        pElement->strNom.clear();
        return;
    }

    // The name: a quoted name whole, or the first word.
    int nameEnd = -1;
    const SqlSpan quotedName = pElement->bColonneLue ? SqlSpan() : SqlSpanAt(text, 0, guillemets, SPAN_NOM_PROTEGE);
    if (pElement->bColonneLue) {
        // A plain column holds no quoted name, string or comment: its first blank ends it,
        // usually right after its first word.
        nameEnd = wordEnd >= 0 && wordEnd < text.size() && text.at(wordEnd) == u' ' ? wordEnd : int(text.indexOf(u' '));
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
    QString name(text.constData(), nameEnd); // a copy, whatever `text` is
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
    if (!name.isEmpty() && name.at(0) == u'(') {
        pElement->strNom.clear();
        return;
    }

    CTypeLDD& type = pElement->parametre;
    // A script writes the same few types thousands of times: what each text after a name
    // gives is read once. The type is still the default one here, so that it depends on
    // the text alone.
    const auto known = m_typesColonnes.find(rest);
    if (known != m_typesColonnes.cend()) {
        type = known->second.type;
        pElement->bTypeTrouve = known->second.trouve;
    } else {
        QString key(rest.constData(), rest.size()); // a copy: `rest` may be read in place
        if (rest.isEmpty()) {
            type.nFamille = TYPE_LIBRE;
            type.strTypeLibre.clear();
        } else {
            // SQL Server writes its type names in brackets: "[int]", "[nvarchar](50)".
            if (rest.at(0) == u'[') {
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
                const TypeAttributes attributes = ReadTypeAttributes(rest, end, type, guillemets,
                                                                     QStringView(rest).sliced(start, end - start), m_nFormatSgbd);
                const bool decimalWithoutSize = type.nFamille == TYPE_NUMERIQUE && type.nGenreNumerique == NUMERIQUE_DECIMAL
                                                && !QStringView(rest).sliced(start, end - start).contains(u'(');
                // Arguments that the type does not take, or that are no sizes ("(100 BYTE)",
                // "(*,0)"), belong to the type as written; those of a counter (a seed and an
                // increment) follow its counting word.
                int heldUpTo = attributes.end;
                const int open = SkipBlanks(rest, attributes.end);
                const bool counter = type.nFamille == TYPE_NUMERIQUE && type.nGenreNumerique == NUMERIQUE_COMPTEUR;
                if (!attributes.inType && !counter && open < rest.size() && rest.at(open) == u'(') {
                    const SqlGroupEnd group = SqlGroupEndAt(rest, open, guillemets);
                    if (group.closed)
                        heldUpTo = group.end;
                }
                if (attributes.inType || decimalWithoutSize || heldUpTo != attributes.end) {
                    // What the model cannot hold (a display width, UNSIGNED, a character set, a
                    // number of any size, arguments it cannot read) keeps the type as written.
                    const int typeEnd = attributes.inType || heldUpTo != attributes.end ? heldUpTo : end;
                    type.nFamille = TYPE_LIBRE;
                    type.strTypeLibre = rest.sliced(start, typeEnd - start);
                    kept = typeEnd;
                } else {
                    // A display width that says nothing (int(11) for INT) goes.
                    kept = attributes.end;
                }
                // A collation stays whole, first in the complement.
                QString collation;
                if (!attributes.inType && heldUpTo == attributes.end && !attributes.collationName.isEmpty()) {
                    collation = QStringLiteral("COLLATE ") + attributes.collationName;
                    kept = attributes.collationEnd;
                }
                // What follows the type stays as written, in its order: the engine reads it
                // there again (GENERATED ALWAYS AS (e) STORED, AS (e) PERSISTED, LOGGED NOT
                // COMPACT...). Most columns hold nothing but their type.
                type.strComplement = std::move(collation);
                const QStringView after = QStringView(rest).sliced(kept);
                if (!IsBlankOnly(after))
                    AppendWithBlank(type.strComplement, CollapseSqlBlanks(after.toString(), guillemets));
                pElement->bTypeTrouve = 1;
            } else {
                // A type no system writes runs up to the first clause of the column (DEFAULT,
                // NULL, NOT NULL, COLLATE...), which stays in the complement; without a
                // clause, the whole definition is the type, as written.
                const int clause = ColumnClauseStart(rest, guillemets);
                type.nFamille = TYPE_LIBRE;
                if (clause > 0) {
                    type.strTypeLibre = TrimSqlBlanks(QString(rest.constData(), clause));
                    type.strComplement = TrimSqlBlanks(rest.sliced(clause));
                } else {
                    type.strTypeLibre = QString(rest.constData(), rest.size()); // a copy: `rest` may be read in place
                }
            }
        }
        m_typesColonnes.emplace(std::move(key), TypeColonne{type, pElement->bTypeTrouve});
    }
    AppendWithBlank(type.strComplement, leading);
    pElement->bNomProtege = UnquoteName(name);
    pElement->strNom = std::move(name);
}
