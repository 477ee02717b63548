/*
 * Checks how an attribute's type fields become the SQL type text for nine built-in systems and for
 * a custom profile. The central table has one row per type kind, in the order of the profile's
 * entries, and is run against the nine systems and the profile. attribute() fills the fields from
 * a family and two sub-values, and typeFor() calls GetSqlType without suffixes. The later tests
 * change a few fields at a time to cover unset numbers, suffixes, collations, free types, invalid
 * codes and the profile's own patterns. The last one seeds a profile from a built-in system and
 * uses it.
 */
#include <gtest/gtest.h>

#include "sql_rules/sql_types.h"
#include "sql_rules/type_patterns.h"
#include "model/sgbd_perso.h"
#include "model/un_parametre.h"

namespace {

QString S(const char16_t* text) { return QString::fromUtf16(text); }

// The type fields of an attribute: the family, then two sub-kind values whose meaning
// depends on it (text: kind and character set; number: kind and size or precision;
// date: kind and time-zone flag).
struct TypeSetup {
    int famille;
    int sub1;
    int sub2;
};

// Every length different, so that a wrong length entry shows.
CUnParametre attribute(const TypeSetup& t)
{
    CUnParametre p;
    p.nFamille = t.famille;
    switch (t.famille) {
    case TYPE_TEXTE:
        p.nGenreTexte = t.sub1;
        p.nJeuCaracteres = t.sub2;
        break;
    case TYPE_NUMERIQUE:
        // The second value goes into both the integer size and the real precision, so one setup
        // form serves both kinds; the kind decides which of the two counts.
        p.nGenreNumerique = t.sub1;
        p.nTailleEntier = t.sub2;
        p.nPrecisionReel = t.sub2;
        break;
    case TYPE_DATE:
        p.nGenreDate = t.sub1;
        p.bFuseauHoraire = t.sub2;
        break;
    // Families without sub-kinds end here, as do the invalid family codes used further down, and
    // keep the defaults of the other fields.
    default:
        break;
    }
    p.nLongueur = {11, 12, 13, 14, 15, 16}; // fixed A, U, B; variable A, U, B
    // Precision and scale differ from each other and from the six lengths, so a swap would show in
    // the text.
    p.nChiffres = 9;
    p.nDecimales = 3;
    return p;
}

// Entry k of the profile is "Tk(?,?) \k": a pattern with two slots and a default marker.
SgbdPerso patternProfile()
{
    SgbdPerso profile;
    // Slot 0 holds the profile's name. Type entries start at 1, which makes the slot number equal
    // to the kind number.
    profile.SetSlot(0, QStringLiteral("Mon SGBD"));
    // Both %1 places take k, so entry 14 is "T14(?,?) \14". When the slots are filled the marker
    // is removed but the blank before it stays, which is why the filled texts in the table end
    // with a blank, as in "T14(9,3) ".
    for (int k = 1; k <= 27; ++k)
        profile.SetSlot(k, QStringLiteral("T%1(?,?) \\%1").arg(k));
    return profile;
}

// Passed where the profile should play no part in the result.
const SgbdPerso kNoProfile;

// An fk of 0 asks for the column's own type and 1 for the form used when the column is a foreign
// key. The two empty strings are the suffixes for length and scale.
QString typeFor(const CUnParametre& p, int sgbd, int fk = 0, const SgbdPerso& profile = kNoProfile)
{
    return GetSqlType(p, fk, sgbd, profile, QString(), QString());
}

// One type kind with its expected texts. The position in expected is the system code from 0 to 8,
// so the order of the columns must follow the codes.
struct TableRow {
    const char* kind;
    TypeSetup setup;
    int fk;
    // Access, MySQL, Oracle, PostgreSQL, SQL Server, Sybase, DB2, MariaDB, SQLite.
    const char16_t* expected[9];
    // The text expected from patternProfile(). Kinds 1 to 6 have one number, so the second slot
    // stays empty as in "T1(14,) "; the decimal kind fills both. The other kinds return their
    // entry untouched, "?" and marker included.
    const char16_t* custom;
};

// Lengths: fixed ASCII 11, Unicode 12, binary 13; variable 14, 15, 16; decimal (9,3).
const TableRow kTable[] = {
    {"variable ASCII", {TYPE_TEXTE, TEXTE_VARIABLE, JEU_ASCII}, 0,
     {u"VARCHAR(14)", u"VARCHAR(14)", u"VARCHAR2(14)", u"VARCHAR(14)", u"VARCHAR(14)", u"VARCHAR(14)", u"VARCHAR(14)", u"VARCHAR(14)", u"TEXT"},
     u"T1(14,) "},
    {"variable Unicode", {TYPE_TEXTE, TEXTE_VARIABLE, JEU_UNICODE}, 0,
     {u"VARCHAR(15)", u"VARCHAR(15)", u"NVARCHAR2(15)", u"VARCHAR(15)", u"NVARCHAR(15)", u"NVARCHAR(15)", u"VARGRAPHIC(15)", u"VARCHAR(15)", u"TEXT"},
     u"T2(15,) "},
    {"variable binary", {TYPE_TEXTE, TEXTE_VARIABLE, JEU_BINAIRE}, 0,
     {u"VARBINARY(16)", u"VARBINARY(16)", u"VARBINARY(16)", u"BIT VARYING(16)", u"VARBINARY(16)", u"VARBINARY(16)", u"VARBINARY(16)", u"VARBINARY(16)", u"TEXT"},
     u"T3(16,) "},
    {"fixed ASCII", {TYPE_TEXTE, TEXTE_FIXE, JEU_ASCII}, 0,
     {u"CHAR(11)", u"CHAR(11)", u"CHAR(11)", u"CHAR(11)", u"CHAR(11)", u"CHAR(11)", u"CHAR(11)", u"CHAR(11)", u"TEXT"},
     u"T4(11,) "},
    {"fixed Unicode", {TYPE_TEXTE, TEXTE_FIXE, JEU_UNICODE}, 0,
     {u"CHAR(12)", u"CHAR(12)", u"NCHAR(12)", u"CHAR(12)", u"NCHAR(12)", u"NCHAR(12)", u"GRAPHIC(12)", u"CHAR(12)", u"TEXT"},
     u"T5(12,) "},
    {"fixed binary", {TYPE_TEXTE, TEXTE_FIXE, JEU_BINAIRE}, 0,
     {u"BINARY(13)", u"BINARY(13)", u"BINARY(13)", u"BIT(13)", u"BINARY(13)", u"BINARY(13)", u"BINARY(13)", u"BINARY(13)", u"TEXT"},
     u"T6(13,) "},
    {"large ASCII", {TYPE_TEXTE, TEXTE_VOLUMINEUX, JEU_ASCII}, 0,
     {u"TEXT", u"TEXT", u"CLOB", u"TEXT", u"VARCHAR(max)", u"TEXT", u"CLOB", u"TEXT", u"TEXT"},
     u"T7(?,?) \\7"},
    {"large Unicode", {TYPE_TEXTE, TEXTE_VOLUMINEUX, JEU_UNICODE}, 0,
     {u"TEXT", u"TEXT", u"NCLOB", u"TEXT", u"NVARCHAR(max)", u"UNITEXT", u"DBCLOB", u"TEXT", u"TEXT"},
     u"T8(?,?) \\8"},
    {"large binary", {TYPE_TEXTE, TEXTE_VOLUMINEUX, JEU_BINAIRE}, 0,
     {u"LONGBINARY", u"BLOB", u"BLOB", u"BYTEA", u"VARBINARY(max)", u"IMAGE", u"BLOB", u"BLOB", u"BLOB"},
     u"T9(?,?) \\9"},
    {"integer 8-bit", {TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_8_BITS}, 0,
     {u"BYTE", u"TINYINT", u"NUMBER(3)", u"SMALLINT", u"TINYINT", u"TINYINT", u"SMALLINT", u"TINYINT", u"INTEGER"},
     u"T10(?,?) \\10"},
    {"integer 16-bit", {TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_16_BITS}, 0,
     {u"SMALLINT", u"SMALLINT", u"NUMBER(5)", u"SMALLINT", u"SMALLINT", u"SMALLINT", u"SMALLINT", u"SMALLINT", u"INTEGER"},
     u"T11(?,?) \\11"},
    {"integer 32-bit", {TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_32_BITS}, 0,
     {u"INT", u"INT", u"NUMBER(10)", u"INTEGER", u"INT", u"INT", u"INT", u"INT", u"INTEGER"},
     u"T12(?,?) \\12"},
    {"integer 64-bit", {TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_64_BITS}, 0,
     {u"BIGINT", u"BIGINT", u"NUMBER(20)", u"BIGINT", u"BIGINT", u"BIGINT", u"BIGINT", u"BIGINT", u"INTEGER"},
     u"T13(?,?) \\13"},
    {"decimal", {TYPE_NUMERIQUE, NUMERIQUE_DECIMAL, 0}, 0,
     {u"DECIMAL(9,3)", u"DECIMAL(9,3)", u"NUMBER(9,3)", u"NUMERIC(9,3)", u"DECIMAL(9,3)", u"DECIMAL(9,3)", u"DECIMAL(9,3)", u"DECIMAL(9,3)", u"NUMERIC(9,3)"},
     u"T14(9,3) "},
    {"real single", {TYPE_NUMERIQUE, NUMERIQUE_REEL, REEL_SIMPLE}, 0,
     {u"REAL", u"FLOAT", u"BINARY_FLOAT", u"REAL", u"REAL", u"REAL", u"REAL", u"FLOAT", u"REAL"},
     u"T15(?,?) \\15"},
    {"real double", {TYPE_NUMERIQUE, NUMERIQUE_REEL, REEL_DOUBLE}, 0,
     {u"DOUBLE", u"DOUBLE", u"BINARY_DOUBLE", u"DOUBLE PRECISION", u"FLOAT", u"DOUBLE PRECISION", u"DOUBLE", u"DOUBLE", u"REAL"},
     u"T16(?,?) \\16"},
    {"money", {TYPE_NUMERIQUE, NUMERIQUE_MONETAIRE, 0}, 0,
     {u"CURRENCY", u"DECIMAL(19,4)", u"NUMBER(19,4)", u"MONEY", u"MONEY", u"MONEY", u"DECIMAL(19,4)", u"DECIMAL(19,4)", u"NUMERIC"},
     u"T17(?,?) \\17"},
    {"counter", {TYPE_NUMERIQUE, NUMERIQUE_COMPTEUR, 0}, 0,
     {u"COUNTER", u"INT AUTO_INCREMENT", u"NUMBER(10)", u"SERIAL", u"INT IDENTITY", u"INT IDENTITY", u"INT GENERATED BY DEFAULT AS IDENTITY", u"INT AUTO_INCREMENT", u"INTEGER"},
     u"T18(?,?) \\18"},
    {"counter, foreign-key form", {TYPE_NUMERIQUE, NUMERIQUE_COMPTEUR, 0}, 1,
     {u"INT", u"INT", u"NUMBER(10)", u"INTEGER", u"INT", u"INT", u"INT", u"INT", u"INTEGER"},
     u"T19(?,?) \\19"},
    {"date", {TYPE_DATE, DATE_DATE, 0}, 0,
     {u"DATE", u"DATE", u"DATE", u"DATE", u"DATE", u"DATE", u"DATE", u"DATE", u"NUMERIC"},
     u"T20(?,?) \\20"},
    {"time", {TYPE_DATE, DATE_HEURE, 0}, 0,
     {u"TIME", u"TIME", u"DATE", u"TIME", u"TIME", u"TIME", u"TIME", u"TIME", u"NUMERIC"},
     u"T21(?,?) \\21"},
    {"date-time", {TYPE_DATE, DATE_DATE_HEURE, 0}, 0,
     {u"DATETIME", u"DATETIME", u"TIMESTAMP", u"TIMESTAMP", u"DATETIME2", u"BIGDATETIME", u"TIMESTAMP", u"DATETIME", u"NUMERIC"},
     u"T22(?,?) \\22"},
    {"date-time with time zone", {TYPE_DATE, DATE_DATE_HEURE, 1}, 0,
     {u"DATETIME", u"DATETIME", u"TIMESTAMP WITH TIME ZONE", u"TIMESTAMPTZ", u"DATETIMEOFFSET", u"TIMESTAMP WITH TIME ZONE", u"TIMESTAMP", u"DATETIME", u"NUMERIC"},
     u"T23(?,?) \\23"},
    {"boolean", {TYPE_BOOLEEN, 0, 0}, 0,
     {u"LOGICAL", u"BOOLEAN", u"NUMBER(1)", u"BOOLEAN", u"BIT", u"BIT", u"SMALLINT", u"BOOLEAN", u"NUMERIC"},
     u"T24(?,?) \\24"},
    {"XML", {TYPE_XML, 0, 0}, 0,
     {u"TEXT", u"TEXT", u"XMLTYPE", u"XML", u"XML", u"XML", u"XML", u"TEXT", u"TEXT"},
     u"T25(?,?) \\25"},
    {"geometric", {TYPE_GEOMETRIQUE, 0, 0}, 0,
     {u"TEXT", u"GEOMETRY", u"SDO_GEOMETRY", u"GEOMETRY", u"GEOMETRY", u"ST_GEOMETRY", u"ST_GEOMETRY", u"GEOMETRY", u"TEXT"},
     u"T26(?,?) \\26"},
    {"geographic", {TYPE_GEOGRAPHIQUE, 0, 0}, 0,
     {u"TEXT", u"GEOMETRY", u"SDO_GEOMETRY", u"GEOGRAPHY", u"GEOGRAPHY", u"ST_GEOMETRY", u"ST_GEOMETRY", u"GEOMETRY", u"TEXT"},
     u"T27(?,?) \\27"},
};

} // namespace

TEST(SqlTypes, EveryKindForEverySystemAndTheCustomProfile)
{
    // Row k - 1 must be kind k, because the custom text of each row names the profile entry it
    // comes from. A row added or lost would break that match.
    ASSERT_EQ(std::size(kTable), 27u);
    const SgbdPerso profile = patternProfile();
    for (const TableRow& row : kTable) {
        const CUnParametre p = attribute(row.setup);
        for (int sgbd = 0; sgbd < 9; ++sgbd)
            EXPECT_EQ(typeFor(p, sgbd, row.fk), S(row.expected[sgbd])) << row.kind << ", system " << sgbd;
        // The same attribute now goes through the profile, which replaces the built-in texts
        // altogether.
        EXPECT_EQ(typeFor(p, SGBD_PERSO, row.fk, profile), S(row.custom)) << row.kind;
    }
}

TEST(SqlTypes, ForeignKeyFormChangesOnlyCountersAndFreeTypes)
{
    const SgbdPerso profile = patternProfile();
    for (const TableRow& row : kTable) {
        // Skips both counter rows. Their foreign-key form really differs: MySQL gives INT
        // AUTO_INCREMENT for the column itself and INT for a column that refers to it. Free types
        // have no row in the table and are tested on their own.
        if (row.setup.famille == TYPE_NUMERIQUE && row.setup.sub1 == NUMERIQUE_COMPTEUR)
            continue;
        const CUnParametre p = attribute(row.setup);
        for (int sgbd : {0, 1, 2, 3, 4, 5, 6, 7, 8, 20})
            EXPECT_EQ(typeFor(p, sgbd, 1, profile), typeFor(p, sgbd, 0, profile)) << row.kind << ", " << sgbd;
    }
}

TEST(SqlTypes, UnsetNumbersAreQuestionMarksInsideTheirClause)
{
    CUnParametre p = attribute({TYPE_TEXTE, TEXTE_VARIABLE, JEU_ASCII});
    // A length of -1 means unset. Built-in systems then write "?" where the number would go and
    // keep the brackets; SQLite's TEXT has no length clause, so nothing changes there.
    p.nLongueur[LONGUEUR_VARIABLE_ASCII] = -1;
    EXPECT_EQ(typeFor(p, SGBD_MYSQL), QStringLiteral("VARCHAR(?)"));
    EXPECT_EQ(typeFor(p, SGBD_ORACLE), QStringLiteral("VARCHAR2(?)"));
    EXPECT_EQ(typeFor(p, SGBD_SQLITE), QStringLiteral("TEXT"));

    CUnParametre d = attribute({TYPE_NUMERIQUE, NUMERIQUE_DECIMAL, 0});
    // Precision and scale are judged separately: with the precision unset the known scale 3 is
    // still written.
    d.nChiffres = -1;
    EXPECT_EQ(typeFor(d, SGBD_POSTGRESQL), QStringLiteral("NUMERIC(?,3)"));
    d.nDecimales = -1;
    EXPECT_EQ(typeFor(d, SGBD_ACCESS), QStringLiteral("DECIMAL(?,?)"));
    // Other negative values are written as numbers.
    d.nChiffres = -2;
    EXPECT_EQ(typeFor(d, SGBD_DB2), QStringLiteral("DECIMAL(-2,?)"));
}

TEST(SqlTypes, SuffixesFollowOnlyLengthAndPrecisionClauses)
{
    // Both suffixes have the form of a profile's default markers, a blank and a backslash followed
    // by a number. The backslash also makes them easy to find in the results below.
    const QString len = QStringLiteral(" \\50");
    const QString scale = QStringLiteral(" \\2");
    CUnParametre v = attribute({TYPE_TEXTE, TEXTE_VARIABLE, JEU_ASCII});
    v.nLongueur[LONGUEUR_VARIABLE_ASCII] = -1;
    // A text type takes the length suffix alone, although both are passed, and takes it even when
    // the length is unset. SQLite's TEXT has no clause for it to follow.
    EXPECT_EQ(GetSqlType(v, 0, SGBD_MYSQL, kNoProfile, len, scale), QStringLiteral("VARCHAR(?) \\50"));
    EXPECT_EQ(GetSqlType(v, 0, SGBD_SQLITE, kNoProfile, len, scale), QStringLiteral("TEXT"));

    CUnParametre d = attribute({TYPE_NUMERIQUE, NUMERIQUE_DECIMAL, 0});
    d.nChiffres = 15;
    d.nDecimales = 2;
    // A decimal takes both suffixes after the closing bracket, the one for length first. SQLite
    // also writes a clause for decimals, so it gets them as well.
    EXPECT_EQ(GetSqlType(d, 0, SGBD_MYSQL, kNoProfile, len, scale), QStringLiteral("DECIMAL(15,2) \\50 \\2"));
    EXPECT_EQ(GetSqlType(d, 0, SGBD_ORACLE, kNoProfile, len, scale), QStringLiteral("NUMBER(15,2) \\50 \\2"));
    EXPECT_EQ(GetSqlType(d, 0, SGBD_SQLITE, kNoProfile, len, scale), QStringLiteral("NUMERIC(15,2) \\50 \\2"));

    // Whole type texts never take a suffix, even those with brackets of their own.
    const TypeSetup whole[] = {
        {TYPE_TEXTE, TEXTE_VOLUMINEUX, JEU_ASCII},       {TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_32_BITS},
        {TYPE_NUMERIQUE, NUMERIQUE_MONETAIRE, 0},        {TYPE_NUMERIQUE, NUMERIQUE_COMPTEUR, 0},
        {TYPE_DATE, DATE_DATE_HEURE, 1},                 {TYPE_BOOLEEN, 0, 0},
    };
    // Looks for the backslash instead of comparing whole texts, as the suffixes are its only
    // source here.
    for (const TypeSetup& t : whole)
        for (int sgbd = 0; sgbd < 9; ++sgbd)
            EXPECT_FALSE(GetSqlType(attribute(t), 0, sgbd, kNoProfile, len, scale).contains(QLatin1Char('\\')))
                << t.famille << "/" << t.sub1 << ", system " << sgbd;
    EXPECT_EQ(GetSqlType(attribute({TYPE_TEXTE, TEXTE_VOLUMINEUX, JEU_ASCII}), 0, SGBD_SQLSERVER, kNoProfile,
                         len, scale),
              QStringLiteral("VARCHAR(max)"));

    // Profile texts get no suffix either.
    SgbdPerso profile;
    profile.SetSlot(1, QStringLiteral("VARCHAR(?)"));
    // The length of v is still unset. A profile slot is then left empty, where a built-in system
    // would write "?".
    EXPECT_EQ(GetSqlType(v, 0, SGBD_PERSO, profile, len, scale), QStringLiteral("VARCHAR()"));
}

TEST(SqlTypes, CollationForAsciiAndUnicodeTextsOnly)
{
    CUnParametre p = attribute({TYPE_TEXTE, TEXTE_VARIABLE, JEU_ASCII});
    p.nLongueur[LONGUEUR_VARIABLE_ASCII] = 30;
    // The entries belong to variable, fixed and large texts, in that order. The distinct names
    // show which one was read.
    p.strCollation = {QStringLiteral("utf8_bin"), QStringLiteral("fixe_ci"), QStringLiteral("gros_ci")};
    EXPECT_EQ(typeFor(p, SGBD_MYSQL), QStringLiteral("VARCHAR(30) COLLATE utf8_bin"));
    EXPECT_EQ(typeFor(p, SGBD_SQLITE), QStringLiteral("TEXT COLLATE utf8_bin"));
    // An unlisted code gives no type, but the collation clause all the same.
    EXPECT_EQ(typeFor(p, SGBD_XML), QStringLiteral(" COLLATE utf8_bin"));
    SgbdPerso profile;
    profile.SetSlot(1, QStringLiteral("VARCHAR(?) \\50"));
    // Two blanks are expected: one stood before the removed marker, the other starts the collation
    // clause.
    EXPECT_EQ(typeFor(p, SGBD_PERSO, 0, profile), QStringLiteral("VARCHAR(30)  COLLATE utf8_bin"));

    // Each kind reads its own collation entry.
    p.nGenreTexte = TEXTE_FIXE;
    p.nJeuCaracteres = JEU_UNICODE;
    p.nLongueur[LONGUEUR_FIXE_UNICODE] = 4;
    // The fixed Unicode length and the second collation are used now. The same attribute is
    // changed step by step, so fields set earlier still hold.
    EXPECT_EQ(typeFor(p, SGBD_SQLSERVER), QStringLiteral("NCHAR(4) COLLATE fixe_ci"));
    p.nGenreTexte = TEXTE_VOLUMINEUX;
    EXPECT_EQ(typeFor(p, SGBD_ORACLE), QStringLiteral("NCLOB COLLATE gros_ci"));

    // Binary texts never take one.
    p.nJeuCaracteres = JEU_BINAIRE;
    // The collation texts are still filled in, so their absence from the result is due to the
    // binary character set.
    p.nGenreTexte = TEXTE_FIXE;
    p.nLongueur[LONGUEUR_FIXE_BINAIRE] = 8;
    EXPECT_EQ(typeFor(p, SGBD_SQLSERVER), QStringLiteral("BINARY(8)"));
    p.nGenreTexte = TEXTE_VOLUMINEUX;
    EXPECT_EQ(typeFor(p, SGBD_POSTGRESQL), QStringLiteral("BYTEA"));

    // Nor do other families that happen to carry collation texts.
    CUnParametre n = attribute({TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_32_BITS});
    n.strCollation = p.strCollation;
    EXPECT_EQ(typeFor(n, SGBD_MYSQL), QStringLiteral("INT"));
}

TEST(SqlTypes, FreeTypes)
{
    CUnParametre p = attribute({TYPE_LIBRE, 0, 0});
    // The part before "#" is the type of the column itself and the part after it is the
    // foreign-key form. Both lose their outer spaces.
    p.strTypeLibre = QStringLiteral("  SERIAL  #  INTEGER ");
    // Codes without a built-in system are included on purpose: a free type does not depend on the
    // system at all.
    for (int sgbd : {0, 3, 8, 10, 20, -1, 99}) {
        EXPECT_EQ(typeFor(p, sgbd, 0), QStringLiteral("SERIAL")) << sgbd;
        EXPECT_EQ(typeFor(p, sgbd, 1), QStringLiteral("INTEGER")) << sgbd;
    }
    // Only spaces are trimmed; the text is split at the first "#".
    p.strTypeLibre = QStringLiteral("\tA # B#C ");
    // The tab stays because it is not a space.
    EXPECT_EQ(typeFor(p, 1, 0), QStringLiteral("\tA"));
    // The second "#" belongs to the foreign-key part.
    EXPECT_EQ(typeFor(p, 1, 1), QStringLiteral("B#C"));
    p.strTypeLibre = QStringLiteral("UUID#");
    // An empty part after "#" is taken as given; the foreign-key form does not fall back to
    // "UUID".
    EXPECT_EQ(typeFor(p, 1, 1), QString());
    // Without "#" the text is used as it stands, in both forms.
    p.strTypeLibre = QStringLiteral("  ENUM('a','b') ");
    EXPECT_EQ(typeFor(p, 1, 0), QStringLiteral("  ENUM('a','b') "));
    EXPECT_EQ(typeFor(p, 1, 1), QStringLiteral("  ENUM('a','b') "));
    // A free type ignores the collations.
    p.strCollation[0] = QStringLiteral("x");
    // A variable-text collation is set, but the family is free, so no COLLATE clause appears and
    // the outer spaces stay too.
    EXPECT_EQ(typeFor(p, 1, 0), QStringLiteral("  ENUM('a','b') "));
}

TEST(SqlTypes, OtherCodesAndOutOfRangeFieldsGiveTheEmptyText)
{
    // The attribute itself is valid, so an empty result can come from the system code alone.
    const CUnParametre int8 = attribute({TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_8_BITS});
    for (int sgbd : {9, 10, 11, 19, 21, -1, -20})
        EXPECT_EQ(typeFor(int8, sgbd), QString()) << sgbd;

    // One field per row is outside its range while the fields before it are valid, so each level
    // of the choice is reached: family, then kind, then character set, size or precision.
    const TypeSetup invalid[] = {
        {8, 0, 0}, {-1, 0, 0},                                   // families
        {TYPE_TEXTE, 3, JEU_ASCII}, {TYPE_TEXTE, -1, JEU_ASCII},  // text kinds
        {TYPE_TEXTE, TEXTE_VARIABLE, 3},                         // character sets
        {TYPE_NUMERIQUE, 5, 0}, {TYPE_NUMERIQUE, NUMERIQUE_ENTIER, 4},
        {TYPE_NUMERIQUE, NUMERIQUE_REEL, 2}, {TYPE_NUMERIQUE, NUMERIQUE_REEL, -1},
        {TYPE_DATE, 3, 0}, {TYPE_DATE, -1, 0},
    };
    const SgbdPerso profile = patternProfile();
    for (const TypeSetup& t : invalid) {
        CUnParametre p = attribute(t);
        // Collations are filled in to show that an invalid text kind gives no COLLATE clause
        // either. An unlisted system code is different: it loses the type but keeps the clause.
        p.strCollation = {QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("c")};
        // Code 20 runs with the pattern profile, whose 27 entries are all filled, so an empty
        // result cannot come from an empty entry.
        for (int sgbd : {0, 4, 8, 20})
            EXPECT_EQ(typeFor(p, sgbd, 0, profile), QString()) << t.famille << "/" << t.sub1 << "/" << t.sub2;
    }
}

TEST(SqlTypes, TimeZoneFlagMattersForDateTimeOnly)
{
    // The time-zone flag is on from the start and stays on while the kind changes, so DATE and
    // TIME must ignore it.
    CUnParametre p = attribute({TYPE_DATE, DATE_DATE, 1});
    EXPECT_EQ(typeFor(p, SGBD_POSTGRESQL), QStringLiteral("DATE"));
    p.nGenreDate = DATE_HEURE;
    EXPECT_EQ(typeFor(p, SGBD_POSTGRESQL), QStringLiteral("TIME"));
    p.nGenreDate = DATE_DATE_HEURE;
    EXPECT_EQ(typeFor(p, SGBD_POSTGRESQL), QStringLiteral("TIMESTAMPTZ"));
    EXPECT_EQ(typeFor(p, SGBD_SQLSERVER), QStringLiteral("DATETIMEOFFSET"));
    // With the flag off the same date-time falls back to the plain types.
    p.bFuseauHoraire = 0;
    EXPECT_EQ(typeFor(p, SGBD_POSTGRESQL), QStringLiteral("TIMESTAMP"));
    EXPECT_EQ(typeFor(p, SGBD_SQLSERVER), QStringLiteral("DATETIME2"));
}

TEST(SqlTypes, CustomProfileFillsOnlyLengthAndDecimalEntries)
{
    SgbdPerso profile;
    // More slots than numbers, and a stray backslash between them: the first "?" takes 11, and the
    // rest up to the bracket disappears, leaving "CHAR(11) ".
    profile.SetSlot(4, QStringLiteral("CHAR(??\\?) \\10"));
    profile.SetSlot(14, QStringLiteral("NUMBER(?,?) \\15 \\2"));
    // An integer has no number to fill in, so this entry must come back exactly as typed, although
    // it looks like a pattern.
    profile.SetSlot(12, QStringLiteral("INTEGER(?) \\4"));
    // Slots 18 and 19 are the two forms of a counter. The fk argument chooses between them.
    profile.SetSlot(18, QStringLiteral("SERIAL"));
    profile.SetSlot(19, QStringLiteral("INTEGER"));

    CUnParametre c = attribute({TYPE_TEXTE, TEXTE_FIXE, JEU_ASCII});
    EXPECT_EQ(typeFor(c, SGBD_PERSO, 0, profile), QStringLiteral("CHAR(11) "));
    c.nLongueur[LONGUEUR_FIXE_ASCII] = -1;
    EXPECT_EQ(typeFor(c, SGBD_PERSO, 0, profile), QStringLiteral("CHAR() "));

    CUnParametre d = attribute({TYPE_NUMERIQUE, NUMERIQUE_DECIMAL, 0});
    // The two blanks at the end stood before the two markers, which are removed without them.
    EXPECT_EQ(typeFor(d, SGBD_PERSO, 0, profile), QStringLiteral("NUMBER(9,3)  "));
    // An unset precision leaves the first slot empty; the scale keeps its own slot.
    d.nChiffres = -1;
    d.nDecimales = 2;
    EXPECT_EQ(typeFor(d, SGBD_PERSO, 0, profile), QStringLiteral("NUMBER(,2)  "));

    // An entry without slots is used as typed, markers and "?" included.
    EXPECT_EQ(typeFor(attribute({TYPE_NUMERIQUE, NUMERIQUE_ENTIER, ENTIER_32_BITS}), SGBD_PERSO, 0, profile),
              QStringLiteral("INTEGER(?) \\4"));
    const CUnParametre counter = attribute({TYPE_NUMERIQUE, NUMERIQUE_COMPTEUR, 0});
    EXPECT_EQ(typeFor(counter, SGBD_PERSO, 0, profile), QStringLiteral("SERIAL"));
    EXPECT_EQ(typeFor(counter, SGBD_PERSO, 1, profile), QStringLiteral("INTEGER"));
    // An empty entry gives the empty text.
    EXPECT_EQ(typeFor(attribute({TYPE_BOOLEEN, 0, 0}), SGBD_PERSO, 0, profile), QString());
}

TEST(SqlTypes, KindsAndCellsForTheAnalyser)
{
    // The kind is found from the attribute and the foreign-key flag, with no system involved. A
    // free type has no row in the table, hence SQL_KIND_NONE.
    EXPECT_EQ(GetSqlTypeKind(attribute({TYPE_TEXTE, TEXTE_VARIABLE, JEU_UNICODE}), 0), SQL_KIND_VARIABLE_UNICODE);
    EXPECT_EQ(GetSqlTypeKind(attribute({TYPE_TEXTE, TEXTE_FIXE, JEU_BINAIRE}), 0), SQL_KIND_FIXED_BINARY);
    EXPECT_EQ(GetSqlTypeKind(attribute({TYPE_NUMERIQUE, NUMERIQUE_COMPTEUR, 0}), 1), SQL_KIND_COUNTER_FK);
    EXPECT_EQ(GetSqlTypeKind(attribute({TYPE_GEOGRAPHIQUE, 0, 0}), 0), SQL_KIND_GEOGRAPHIC);
    EXPECT_EQ(GetSqlTypeKind(attribute({TYPE_LIBRE, 0, 0}), 0), SQL_KIND_NONE);

    // Cells of kinds with a length or precision end in an open bracket, and the numbers and
    // closing bracket are added when the full type is built: "VARCHAR2(" becomes "VARCHAR2(14)".
    // Other cells are complete texts.
    EXPECT_EQ(SqlTypeCell(SQL_KIND_VARIABLE_ASCII, SGBD_ORACLE), QStringLiteral("VARCHAR2("));
    EXPECT_EQ(SqlTypeCell(SQL_KIND_COUNTER, SGBD_DB2), QStringLiteral("INT GENERATED BY DEFAULT AS IDENTITY"));
    EXPECT_EQ(SqlTypeCell(SQL_KIND_DECIMAL, SGBD_SQLITE), QStringLiteral("NUMERIC("));
    // Kinds run from 1 to 27 and built-in systems from 0 to 8. One step outside either range gives
    // an empty text, and so does the custom profile, which has no column in the table.
    EXPECT_EQ(SqlTypeCell(0, SGBD_MYSQL), QString());
    EXPECT_EQ(SqlTypeCell(28, SGBD_MYSQL), QString());
    EXPECT_EQ(SqlTypeCell(SQL_KIND_DATE, SGBD_PERSO), QString());
    EXPECT_EQ(SqlTypeCell(SQL_KIND_DATE, 9), QString());
}

TEST(SqlTypes, ProfileSeededFromASystemRoundTrips)
{
    // What the profile editor does: unset sizes, default markers as suffixes.
    CUnParametre probe = attribute({TYPE_NUMERIQUE, NUMERIQUE_DECIMAL, 0});
    // Unset numbers make the built-in system write "?", which is just what a profile entry needs
    // as its slots.
    probe.nChiffres = -1;
    probe.nDecimales = -1;
    const QString seeded = GetSqlType(probe, 0, SGBD_MYSQL, kNoProfile, QStringLiteral(" \\15"),
                                      QStringLiteral(" \\2"));
    EXPECT_EQ(seeded, QStringLiteral("DECIMAL(?,?) \\15 \\2"));
    // Start at 0, a value different from both expected numbers, so a call that stores nothing
    // would fail the checks.
    int precision = 0;
    int scale = 0;
    // Reads the default numbers back from the markers: "\15" gives the precision and "\2" the
    // scale.
    ExtractTypeNumbers(seeded, precision, scale);
    EXPECT_EQ(precision, 15);
    EXPECT_EQ(scale, 2);

    SgbdPerso profile;
    // The kind number is also the slot number, so the seeded text lands in the entry that decimals
    // read.
    profile.SetSlot(SQL_KIND_DECIMAL, seeded);
    CUnParametre d = attribute({TYPE_NUMERIQUE, NUMERIQUE_DECIMAL, 0});
    d.nChiffres = 10;
    d.nDecimales = 3;
    // The real numbers 10 and 3 replace the slots, and the defaults 15 and 2 leave no trace but
    // the two blanks before their markers.
    EXPECT_EQ(GetSqlType(d, 0, SGBD_PERSO, profile, QString(), QString()), QStringLiteral("DECIMAL(10,3)  "));
}
