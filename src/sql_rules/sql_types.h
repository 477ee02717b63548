#pragma once
// SQL type names: the single place where the abstract data type of an attribute becomes
// the type text of one database system. The table builders, the attribute lists, the
// custom-profile editor and the reverse-engineering analyser (which generates every
// candidate type and compares) all go through GetSqlType.
#include <QString>

class CUnParametre;
class SgbdPerso;

// Database codes (ModelSettings::FormatSGBD).
enum SgbdCode : int {
    SGBD_ACCESS = 0,
    SGBD_MYSQL = 1,
    SGBD_ORACLE = 2,
    SGBD_POSTGRESQL = 3,
    SGBD_SQLSERVER = 4,
    SGBD_SYBASE = 5,
    SGBD_DB2 = 6,
    SGBD_MARIADB = 7,
    SGBD_SQLITE = 8,
    SGBD_XML = 10,   // the XML export: no system, every type text is empty
    SGBD_PERSO = 20, // the custom profile: type texts from the document's SgbdPerso
};

// Number of systems with a column in the type tables (codes 0 to 8).
constexpr int SQL_TYPE_SYSTEM_COUNT = 9;

// Kinds of types, numbered as the entries of the custom profile that name them:
//  1-3 variable text ASCII, Unicode, binary (with a length)
//  4-6 fixed text ASCII, Unicode, binary (with a length)
//  7-9 large text ASCII, Unicode, binary
//  10-13 integers of 8, 16, 32, 64 bits
//  14 decimal (with precision and scale)
//  15-16 real single, double
//  17 money
//  18 counter, 19 the foreign key that references a counter
//  20-23 date, time, date-time, date-time with time zone
//  24 boolean, 25 XML, 26 geometric, 27 geographic
constexpr int SQL_TYPE_KIND_COUNT = 27;
enum SqlTypeKind : int {
    SQL_KIND_NONE = 0, // a free type, or type fields outside their ranges
    SQL_KIND_VARIABLE_ASCII = 1,
    SQL_KIND_VARIABLE_UNICODE = 2,
    SQL_KIND_VARIABLE_BINARY = 3,
    SQL_KIND_FIXED_ASCII = 4,
    SQL_KIND_FIXED_UNICODE = 5,
    SQL_KIND_FIXED_BINARY = 6,
    SQL_KIND_LARGE_ASCII = 7,
    SQL_KIND_LARGE_UNICODE = 8,
    SQL_KIND_LARGE_BINARY = 9,
    SQL_KIND_INT8 = 10,
    SQL_KIND_INT16 = 11,
    SQL_KIND_INT32 = 12,
    SQL_KIND_INT64 = 13,
    SQL_KIND_DECIMAL = 14,
    SQL_KIND_REAL_SINGLE = 15,
    SQL_KIND_REAL_DOUBLE = 16,
    SQL_KIND_MONEY = 17,
    SQL_KIND_COUNTER = 18,
    SQL_KIND_COUNTER_FK = 19,
    SQL_KIND_DATE = 20,
    SQL_KIND_TIME = 21,
    SQL_KIND_DATETIME = 22,
    SQL_KIND_DATETIME_TZ = 23,
    SQL_KIND_BOOLEAN = 24,
    SQL_KIND_XML = 25,
    SQL_KIND_GEOMETRIC = 26,
    SQL_KIND_GEOGRAPHIC = 27,
};

// The kind of an attribute's type; a counter in foreign-key form is SQL_KIND_COUNTER_FK.
// SQL_KIND_NONE for a free type and for family or sub-kind values outside their lists.
SqlTypeKind GetSqlTypeKind(const CUnParametre& p, int foreignKeyForm);

// The type table's cell of a kind for a system code 0 to 8: either a whole type text
// ("INTEGER", "VARCHAR(max)") or an opening literal ending with "(" ("VARCHAR(",
// "DECIMAL(") that GetSqlType completes with the numbers. Empty for any other kind or
// code.
QString SqlTypeCell(int kind, int sgbd);

// The SQL type text of the attribute for a database code (0 to 8, or 20 with `profile`):
// - a length or precision that is not set (-1) is written "?" inside its clause;
// - lengthSuffix follows the ")" of a length or precision clause, and scaleSuffix follows
//   it after the decimal's clause; whole type texts and profile texts get no suffix (the
//   model passes two empty texts; the profile editor passes " \50" style default markers);
// - ASCII and Unicode texts get " COLLATE <name>" when the collation of their kind is set,
//   whatever the code;
// - a free type is its text; with a "#" in it, the trimmed part before it, or in
//   foreignKeyForm the trimmed part after it;
// - a counter takes its foreign-key type in foreignKeyForm;
// - any other code (the XML export's 10 included) gives the empty text (and the collation
//   clause of a text, and the free type as usual).
QString GetSqlType(const CUnParametre& p, int foreignKeyForm, int sgbd, const SgbdPerso& profile,
                   const QString& lengthSuffix, const QString& scaleSuffix);
