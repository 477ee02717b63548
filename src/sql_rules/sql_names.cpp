/*
 * Turns logical names into SQL identifiers in a chain: masked parts are cut, the rest is rewritten
 * in a naming style by one pass over its characters, and the result is compared with the reserved
 * words. The pass puts each character in a class and decides from that class and the one before
 * it. Names that need no change are returned shared, without a new buffer. The reserved words live
 * in two tables built once on first use: the lower-case strings, and a hash set of views into
 * them, so the strings must outlive the set. Quoting is a separate step on the finished
 * identifier.
 */
#include "sql_rules/sql_names.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "common/text_helpers.h"

namespace {

// The words as the SQL standard lists them; the table holds them in lower case.
constexpr const char16_t* kReservedWords[SQL_RESERVED_WORD_COUNT] = {
    u"ABS", u"ALL", u"ALLOCATE", u"ALTER", u"AND", u"ANY", u"ARE", u"ARRAY", u"AS", u"ASC",
    u"ASENSITIVE", u"ASYMMETRIC", u"AT", u"ATOMIC", u"AUTHORIZATION", u"AVG", u"BEGIN",
    u"BETWEEN", u"BIGINT", u"BINARY", u"BLOB", u"BOOLEAN", u"BOTH", u"BY", u"CALL", u"CALLED",
    u"CARDINALITY", u"CASCADED", u"CASE", u"CAST", u"CEIL", u"CEILING", u"CHAR", u"CHAR_LENGTH",
    u"CHARACTER", u"CHARACTER_LENGTH", u"CHECK", u"CLOB", u"CLOSE", u"COALESCE", u"COLLATE",
    u"COLLECT", u"COLUMN", u"COMMIT", u"CONDITION", u"CONNECT", u"CONSTRAINT", u"CONVERT",
    u"CORR", u"CORRESPONDING", u"COUNT", u"COVAR_POP", u"COVAR_SAMP", u"CREATE", u"CROSS",
    u"CUBE", u"CUME_DIST", u"CURRENT", u"CURRENT_DATE", u"CURRENT_DEFAULT_TRANSFORM_GROUP",
    u"CURRENT_PATH", u"CURRENT_ROLE", u"CURRENT_TIME", u"CURRENT_TIMESTAMP",
    u"CURRENT_TRANSFORM_GROUP_FOR_TYPE", u"CURRENT_USER", u"CURSOR", u"CYCLE", u"DATE", u"DAY",
    u"DEALLOCATE", u"DEC", u"DECIMAL", u"DECLARE", u"DEFAULT", u"DELETE", u"DENSE_RANK",
    u"DEREF", u"DESC", u"DESCRIBE", u"DETERMINISTIC", u"DISCONNECT", u"DISTINCT", u"DOUBLE",
    u"DROP", u"DYNAMIC", u"EACH", u"ELEMENT", u"ELSE", u"END", u"END-EXEC", u"ESCAPE", u"EVERY",
    u"EXCEPT", u"EXEC", u"EXECUTE", u"EXISTS", u"EXP", u"EXTERNAL", u"EXTRACT", u"FALSE",
    u"FETCH", u"FILTER", u"FIRST_VALUE", u"FLOAT", u"FLOOR", u"FOR", u"FOREIGN", u"FREE",
    u"FROM", u"FULL", u"FUNCTION", u"FUSION", u"GET", u"GLOBAL", u"GRANT", u"GROUP",
    u"GROUPING", u"HAVING", u"HOLD", u"HOUR", u"IDENTITY", u"IGNORE", u"IN", u"INDICATOR",
    u"INNER", u"INOUT", u"INSENSITIVE", u"INSERT", u"INT", u"INTEGER", u"INTERSECT",
    u"INTERSECTION", u"INTERVAL", u"INTO", u"IS", u"JOIN", u"LAG", u"LANGUAGE", u"LARGE",
    u"LAST_VALUE", u"LATERAL", u"LEAD", u"LEADING", u"LEFT", u"LIKE", u"LN", u"LOCAL",
    u"LOCALTIME", u"LOCALTIMESTAMP", u"LOWER", u"MATCH", u"MAX", u"MEMBER", u"MERGE", u"METHOD",
    u"MIN", u"MINUTE", u"MOD", u"MODIFIES", u"MODULE", u"MONTH", u"MULTISET", u"NATIONAL",
    u"NATURAL", u"NCHAR", u"NCLOB", u"NEW", u"NO", u"NONE", u"NORMALIZE", u"NOT", u"NTH_VALUE",
    u"NTILE", u"NULL", u"NULLIF", u"NULLS", u"NUMERIC", u"OCTET_LENGTH", u"OF", u"OFFSET",
    u"OLD", u"ON", u"ONLY", u"OPEN", u"OR", u"ORDER", u"OUT", u"OUTER", u"OVER", u"OVERLAPS",
    u"OVERLAY", u"PARAMETER", u"PARTITION", u"PERCENT_RANK", u"PERCENTILE_CONT",
    u"PERCENTILE_DISC", u"POSITION", u"POWER", u"PRECISION", u"PREPARE", u"PRIMARY",
    u"PROCEDURE", u"RANGE", u"RANK", u"READS", u"REAL", u"RECURSIVE", u"REF", u"REFERENCES",
    u"REFERENCING", u"REGR_AVGX", u"REGR_AVGY", u"REGR_COUNT", u"REGR_INTERCEPT", u"REGR_R2",
    u"REGR_SLOPE", u"REGR_SXX", u"REGR_SXY", u"REGR_SYY", u"RELEASE", u"RESPECT", u"RESULT",
    u"RETURN", u"RETURNS", u"REVOKE", u"RIGHT", u"ROLLBACK", u"ROLLUP", u"ROW", u"ROW_NUMBER",
    u"ROWS", u"SAVEPOINT", u"SCOPE", u"SCROLL", u"SEARCH", u"SECOND", u"SELECT", u"SENSITIVE",
    u"SESSION_USER", u"SET", u"SIMILAR", u"SMALLINT", u"SOME", u"SPECIFIC", u"SPECIFICTYPE",
    u"SQL", u"SQLEXCEPTION", u"SQLSTATE", u"SQLWARNING", u"SQRT", u"START", u"STATIC",
    u"STDDEV_POP", u"STDDEV_SAMP", u"SUBMULTISET", u"SUBSTRING", u"SUM", u"SYMMETRIC",
    u"SYSTEM", u"SYSTEM_USER", u"TABLE", u"TABLESAMPLE", u"THEN", u"TIME", u"TIMESTAMP",
    u"TIMEZONE_HOUR", u"TIMEZONE_MINUTE", u"TO", u"TRAILING", u"TRANSLATE", u"TRANSLATION",
    u"TREAT", u"TRIGGER", u"TRIM", u"TRIM_ARRAY", u"TRUE", u"UESCAPE", u"UNION", u"UNIQUE",
    u"UNKNOWN", u"UNNEST", u"UPDATE", u"UPPER", u"USER", u"USING", u"VALUE", u"VALUES",
    u"VAR_POP", u"VAR_SAMP", u"VARCHAR", u"VARYING", u"WHEN", u"WHENEVER", u"WHERE",
    u"WIDTH_BUCKET", u"WINDOW", u"WITH", u"WITHIN", u"WITHOUT", u"YEAR",
};

// The view borrows the string's buffer without copying, so it holds only while `s` is alive and
// unchanged. The words put in the hash set meet this because their table is a constant static.
std::u16string_view units(const QString& s)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.constData()), std::size_t(s.size()));
}

// Character classes of NormaliseName.
enum CharClass {
    // Also the class assumed before the first character, so a name's first letter counts as
    // following a separator.
    CLASS_OTHER = 0,
    CLASS_DIGIT = 1,
    CLASS_CAPITAL = 2,
    CLASS_SMALL = 3,
    CLASS_UNDERSCORE = 4,
    // Kept apart from CLASS_OTHER because the standard style keeps a dot, while the snake styles
    // write "_" for it.
    CLASS_DOT = 5,
    CLASS_ACCENTED_CAPITAL = 6,
    CLASS_ACCENTED_SMALL = 7,
};

// Only the letters in this list and the next count as accented. Others, such as "Ø" or "ß", fall
// to CLASS_OTHER, so the standard style turns "Øre" into "_re".
constexpr std::u16string_view kAccentedCapitals = u"ÆÃÂÄÀÅÁÉÊËÈÏÎÌÍÐÕÔÖÒÓÜÛÙÚŸÝÇÑ";
constexpr std::u16string_view kAccentedSmalls = u"ãæâäàåáéêëèïîìíðõôöòóüûùúÿýçñ";

int charClass(QChar qc)
{
    const char16_t c = qc.unicode();
    if (c >= u'0' && c <= u'9')
        return CLASS_DIGIT;
    if (c >= u'A' && c <= u'Z')
        return CLASS_CAPITAL;
    if (c >= u'a' && c <= u'z')
        return CLASS_SMALL;
    if (c == u'_')
        return CLASS_UNDERSCORE;
    if (c == u'.')
        return CLASS_DOT;
    if (kAccentedCapitals.find(c) != std::u16string_view::npos)
        return CLASS_ACCENTED_CAPITAL;
    if (kAccentedSmalls.find(c) != std::u16string_view::npos)
        return CLASS_ACCENTED_SMALL;
    return CLASS_OTHER;
}

bool isSmall(int cls) { return cls == CLASS_SMALL || cls == CLASS_ACCENTED_SMALL; }
bool isCapital(int cls) { return cls == CLASS_CAPITAL || cls == CLASS_ACCENTED_CAPITAL; }

// ToLowerCase's and ToUpperCase's rules for one code unit (they map unit to unit).
char16_t lowerUnit(char16_t c)
{
    // Within these ranges a capital and its small letter lie 0x20 apart: "É" (0xC9) gives "é"
    // (0xE9). 0xD7 and 0xD8 are stepped over and pass unchanged.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDD))
        return char16_t(c + 0x20);
    // The capital "Ÿ" lies outside Latin-1, so the 0x20 offset cannot link it to "ÿ" (0xFF).
    return c == 0x178 ? char16_t(0xFF) : c;
}

char16_t upperUnit(char16_t c)
{
    // These ranges mirror those of lowerUnit, so each function undoes the other on the letters
    // they map.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFD))
        return char16_t(c - 0x20);
    return c == 0xFF ? char16_t(0x178) : c;
}

// Whether the standard style leaves the name as it is: no character it replaces and no
// run of "_" to collapse. Most names are such, and are then shared rather than copied.
bool standardKeeps(const QString& name)
{
    char16_t previous = 0;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        // The tests here must agree with what NormaliseName's standard branch writes: a name
        // accepted here skips that loop, so a change to one needs the same change to the other.
        if (c == u'_' && previous == u'_')
            return false;
        // ASCII is tested in line to spare the call to charClass; both sides accept the same set,
        // every class but CLASS_OTHER.
        if (c >= 0x80 ? charClass(qc) == CLASS_OTHER
                      : !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                          || c == u'_' || c == u'.'))
            return false;
        previous = c;
    }
    return true;
}

bool isAscii(const QString& name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QString removeMaskedParts(QString name, const QString& masks)
{
    if (masks.isEmpty())
        return name;
    const QChar open = masks.at(0);
    const QChar close = masks.size() > 1 ? masks.at(1) : masks.at(0);
    const QChar blank = QLatin1Char(' ');
    // Each pass searches again from the start and removes at least the two marks, so the loop
    // ends. An opening mark pairs with the first closing one after it, so marks do not nest:
    // "[a[b]c]" leaves "c]".
    for (;;) {
        const qsizetype start = name.indexOf(open);
        if (start < 0)
            break;
        // Starting at start + 1 keeps a mark that both opens and closes from pairing with itself.
        // An opening mark with no partner stays in the text: with "|" as the mask, "a|b|c|d" gives
        // "ac|d".
        const qsizetype end = name.indexOf(close, start + 1);
        if (end < 0)
            break;
        // In "Prix [en euros] TTC", start is 5 and end is 14, so length is 10; the blanks at 4 and
        // 15 raise it to 11.
        qsizetype length = end - start + 1;
        // One of the two blanks around the masked part goes with it.
        if (start > 0 && name.at(start - 1) == blank && end + 1 < name.size()
            && name.at(end + 1) == blank)
            ++length;
        name.remove(start, length);
    }
    return name;
}

} // namespace

const std::array<QString, SQL_RESERVED_WORD_COUNT>& SqlReservedWords()
{
    // Built once, thread-safe by the language's rule for local statics.
    static const std::array<QString, SQL_RESERVED_WORD_COUNT> table = [] {
        // Filled by index and not sorted: the order callers see is that of kReservedWords, so a
        // new word must go in its place there, with SQL_RESERVED_WORD_COUNT raised to match.
        std::array<QString, SQL_RESERVED_WORD_COUNT> words;
        for (int i = 0; i < SQL_RESERVED_WORD_COUNT; ++i)
            words[std::size_t(i)] = ToLowerCase(QString::fromUtf16(kReservedWords[i]));
        return words;
    }();
    return table;
}

namespace {

// The words for lookups by hash: every column name is checked.
const std::unordered_set<std::u16string_view>& ReservedWordSet()
{
    // The call to SqlReservedWords completes that table before this set is finished, so at exit
    // the set is destroyed first and its views never outlive the strings.
    static const std::unordered_set<std::u16string_view> set = [] {
        std::unordered_set<std::u16string_view> words;
        words.reserve(SQL_RESERVED_WORD_COUNT * 2);
        for (const QString& word : SqlReservedWords())
            words.insert(units(word));
        return words;
    }();
    return set;
}

} // namespace

void InitSqlReservedWords()
{
    (void)ReservedWordSet();
}

bool IsSqlReservedWord(const QString& name)
{
    // Lowered on the stack (ToLowerCase's rule): every column name is checked. The words
    // are plain ASCII, and no other character lowers to one of theirs.
    constexpr std::size_t longest = 32;
    // The longest word, "current_transform_group_for_type", has exactly 32 units, so a longer name
    // cannot match, and the check also keeps the loop inside the buffer. A longer word in the list
    // would need a larger limit.
    if (name.isEmpty() || std::size_t(name.size()) > longest)
        return false;
    std::array<char16_t, longest> buffer {};
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= 0x80)
            return false;
        buffer[std::size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    }
    return ReservedWordSet().contains(std::u16string_view(buffer.data(), std::size_t(name.size())));
}

QString NormaliseName(const QString& name, int style, int stripAccents)
{
    // Every column and table name comes here, once or more: the names the style leaves
    // alone are shared, and the others written in one buffer.
    const bool keepsAccents = stripAccents == 0 || isAscii(name);
    // Style 5 has nothing to do once no accent needs stripping; with accents to strip it still
    // goes through the loop, which copies it unchanged for RemoveAccents.
    if (keepsAccents && (style == NAMING_AS_CONCEPTUAL || (style == NAMING_STANDARD && standardKeeps(name))))
        return name;
    // Snake styles may put a "_" before each character; the others write one at most.
    const bool snake = style == NAMING_SNAKE_CASE || style == NAMING_SCREAMING_SNAKE;
    // The size is an upper bound, not the final length: put does no bounds check, so a style that
    // writes more units per character must raise it.
    QString result(snake ? name.size() * 2 : name.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(result.data());
    char16_t* out = begin;
    // Runs of "_" are collapsed as they are written, except in the conceptual style.
    const bool collapse = style != NAMING_AS_CONCEPTUAL;
    const auto put = [&](char16_t c) {
        // The comparison is with the last unit written, not the last one read, so a "_" the style
        // inserts also merges with one from the name. Testing `out != begin` first avoids reading
        // before the buffer.
        if (!(collapse && c == u'_' && out != begin && out[-1] == u'_'))
            *out++ = c;
    };
    int previous = CLASS_OTHER;
    for (const QChar ch : name) {
        const int cls = charClass(ch);
        const char16_t c = ch.unicode();
        switch (style) {
        case NAMING_STANDARD:
            put(cls == CLASS_OTHER ? u'_' : c);
            break;
        case NAMING_SNAKE_CASE:
        case NAMING_SCREAMING_SNAKE:
            // A word break is seen only where a small letter meets a capital: "nomClient" gives
            // "nom_client", but "IDClient" gives "idclient" and "ligne2Total" gives "ligne2total".
            if (isSmall(previous) && isCapital(cls))
                put(u'_');
            if (cls == CLASS_OTHER || cls == CLASS_DOT)
                put(u'_');
            else
                put(style == NAMING_SNAKE_CASE ? lowerUnit(c) : upperUnit(c));
            break;
        case NAMING_CAMEL_CASE:
        case NAMING_PASCAL_CASE:
            // The break leaves only the switch, so `previous` still records the dropped separator
            // and the next letter is raised: "nom_client" gives "nomClient".
            if (cls == CLASS_OTHER || cls == CLASS_UNDERSCORE || cls == CLASS_DOT)
                break;
            // Only the first letter of a word has its case changed, the rest keep theirs: in camel
            // case "NOM_CLIENT" gives "nOMCLIENT". Testing `out == begin` rather than the position
            // in the name means that separators dropped at the front do not count, so "_nom" gives
            // "nom".
            if (previous == CLASS_OTHER || previous == CLASS_UNDERSCORE || previous == CLASS_DOT)
                put(style == NAMING_CAMEL_CASE && out == begin ? lowerUnit(c) : upperUnit(c));
            else
                put(c);
            break;
        // Reached by style 5 and by values outside NamingStyle; the latter keep their characters
        // too, but have runs of "_" collapsed.
        default:
            put(c);
            break;
        }
        previous = cls;
    }
    // Cuts the uninitialised tail that the loop did not write; it must come before anything reads
    // the text.
    result.truncate(out - begin);
    if (stripAccents != 0)
        result = RemoveAccents(result);
    return result;
}

QString MakeSqlName(const QString& name, int style, int stripAccents, int checkReserved,
                    const QString& masks)
{
    const QString unmasked = removeMaskedParts(name, masks);
    QString result = NormaliseName(unmasked, style, stripAccents);
    // "CREATE TABLE (" must never be written: a name keeps some identifier.
    if (result.isEmpty() && !name.isEmpty()) {
        result = NormaliseName(unmasked, NAMING_STANDARD, stripAccents);
        if (result.isEmpty())
            result = QStringLiteral("_");
    }
    // Checked last because the style can itself produce a reserved word: in camel case "or der"
    // becomes "orDer", which matches "order" without regard to case and ends as "orDer_".
    if (checkReserved != 0 && IsSqlReservedWord(result))
        result += QLatin1Char('_');
    return result;
}

QString SqlNameMemo::Make(const QString& name, int style, int stripAccents, int checkReserved, const QString& masks)
{
    // The integers are compared before the texts, as they are cheaper. The initial -1 settings
    // with empty texts pair with an empty result, which is also what MakeSqlName gives for an
    // empty name.
    if (style != m_style || stripAccents != m_stripAccents || checkReserved != m_checkReserved || name != m_name
        || masks != m_masks) {
        // Made before the key fields are overwritten, so if this throws, the old key still goes
        // with the old result.
        m_result = MakeSqlName(name, style, stripAccents, checkReserved, masks);
        m_name = name;
        m_masks = masks;
        m_style = style;
        m_stripAccents = stripAccents;
        m_checkReserved = checkReserved;
    }
    return m_result;
}

QString QuoteSqlName(const QString& name, const QString& quotes)
{
    if (quotes.isEmpty())
        return name;
    const QChar open = quotes.at(0);
    const QChar close = quotes.size() > 1 ? quotes.at(1) : quotes.at(0);
    // Every name of a script is quoted: made in one piece when no closing quote is doubled.
    if (!name.contains(close)) {
        QString quoted;
        quoted.reserve(name.size() + 2);
        quoted += open;
        quoted += name;
        quoted += close;
        return quoted;
    }
    QString inner = name;
    // Only the closing character is doubled, since an opening one inside cannot end the
    // identifier: with "[]", "a[b" gives "[a[b]" and never reaches this line. The replacement does
    // not rescan what it inserts, so "x]]" becomes "x]]]]" before the outer quotes are added.
    inner.replace(close, QString(2, close));
    return open + inner + close;
}
