#pragma once
// SQL identifiers: every logical name becomes an identifier through MakeSqlName, is checked
// against the SQL reserved words, and is quoted by QuoteSqlName when the script is written.
// These functions read only the settings they are given; they are safe to call from any
// thread.
#include <QString>

#include <array>

// Number of SQL reserved words.
constexpr int SQL_RESERVED_WORD_COUNT = 301;

// The reserved words in lower case, in ascending order by UTF-16 code unit (so "_" sorts
// before the letters: "char_length" comes before "character"). The table is built on first
// use; the reverse-engineering analyser copies it whole.
const std::array<QString, SQL_RESERVED_WORD_COUNT>& SqlReservedWords();

// Builds the table now rather than on first use; calling it again does nothing.
void InitSqlReservedWords();

// Whether the name is an SQL reserved word, ignoring case ("Select" is one).
bool IsSqlReservedWord(const QString& name);

// Naming styles of the logical model (ModelSettings::TypologieNomLogique).
enum NamingStyle : int {
    NAMING_STANDARD = 0,        // "Standard": other characters become "_"
    NAMING_SNAKE_CASE = 1,      // "Snake Case": nom_client
    NAMING_SCREAMING_SNAKE = 2, // "Screaming Snake Case": NOM_CLIENT
    NAMING_CAMEL_CASE = 3,      // "Camel Case": nomClient
    NAMING_PASCAL_CASE = 4,     // "Pascal Case": NomClient
    NAMING_AS_CONCEPTUAL = 5,   // "Idem nom conceptuel": unchanged
};

// The characters of a name normalised in a naming style; then, except in style 5, runs of
// "_" collapsed to one; then, with stripAccents, the accents removed. Styles 3 and 4 drop
// every character that is neither a letter nor a digit, so the result may be empty.
QString NormaliseName(const QString& name, int style, int stripAccents);

// The SQL identifier of a logical name:
// 1. with masks (first character opens, second closes; one character does both), every
//    masked part is removed with its closing mark, and with the blank after it when it
//    stands between two blanks ("Prix [en euros] TTC" gives "Prix TTC");
// 2. NormaliseName in the style;
// 3. with checkReserved, "_" appended to a reserved word ("order" gives "order_").
// A name that is not empty never gives an empty identifier: when masking or the style
// removed every character, the style-0 form of what the masks left is used, else "_".
// An empty name gives an empty text.
QString MakeSqlName(const QString& name, int style, int stripAccents, int checkReserved,
                    const QString& masks);

// The identifier MakeSqlName last made, kept with what it was made from: asked again for the
// same name and settings, it is answered without being made again. One thread at a time.
class SqlNameMemo {
public:
    QString Make(const QString& name, int style, int stripAccents, int checkReserved, const QString& masks);

private:
    QString m_name, m_masks, m_result;
    int m_style = -1, m_stripAccents = -1, m_checkReserved = -1;
};

// The identifier between the quote characters (ModelSettings::CaracteresProtection): one
// character quotes both sides, two give the opening and the closing one, further characters
// are ignored, none leaves the name as it is. A closing character inside the name is
// doubled so that the identifier stays whole: "a""b", `a``b`, [a]]b].
QString QuoteSqlName(const QString& name, const QString& quotes);
