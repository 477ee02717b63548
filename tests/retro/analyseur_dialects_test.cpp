// Key, index and reference clauses as each database system writes them: the analyser reads
// a statement as the engine would, or keeps it whole as untreated text; it never turns part
// of a statement into something else (a key into a column, a foreign key into nothing).
#include <gtest/gtest.h>

#include "sql_rules/sql_types.h"
#include "retro_support.h"

using retrotest::Analyse;
using retrotest::DescribeTables;

namespace {

// One script with everything the analysis must make of it. The tables and the leftover text are
// both complete, so a clause that is lost or read twice fails the row.
struct DialectCase {
    const char* name;
    // The database system whose rules apply; the same words can read differently under another
    // one. KEY `ix_a` (`a`) is an index for MySQL, while key varchar(10) is a column under
    // SGBD_POSTGRESQL.
    int sgbd;
    // The characters that quote a name: one when both ends are alike, two for an opening and a
    // closing one, as in "[]".
    const char* quotes;
    const char* script;
    // The order counts, as the lists are compared line by line. Keys marked on a column come after
    // those written as constraints: table c of the SQL Server row ends with PK(id) and UQ(a), even
    // after the foreign key added by ALTER TABLE. In Index_2_1@2, the first number is the table's
    // rank in the script and the figure after @ is the column's place in the unique key.
    QStringList tables; // "table: column or key" lines of every table, in script order
    // What the analyser kept as text, compared to the character with "\r\n" between pieces; empty
    // when the whole script was understood. The pieces need not follow the script: in the
    // PostgreSQL row, the partial index comes after the ALTER TABLE that follows it there.
    const char* untreated;
};

// GoogleTest finds this overload by the type's namespace and shows the row's name in a failure.
void PrintTo(const DialectCase& c, std::ostream* os)
{
    *os << c.name;
}

class Dialect : public ::testing::TestWithParam<DialectCase> {};

// The error comes first, since a failed analysis explains the differences in tables and leftover
// text that follow. These are expectations and not assertions, so one run shows all three.
TEST_P(Dialect, ReadsKeysAsTheEngineDoes)
{
    const DialectCase& c = GetParam();
    const auto a = Analyse(QString::fromUtf8(c.script), c.sgbd, QString::fromLatin1(c.quotes));
    EXPECT_EQ(a->ErrorText(), QString());
    EXPECT_EQ(DescribeTables(*a), c.tables);
    EXPECT_EQ(a->strNonTraite, QString::fromUtf8(c.untreated));
}

// Rules worth knowing before changing a row: a plain MySQL index stays as text, while a unique one
// becomes a UQ key. REFERENCES p without a column points to the primary key of p, hence
// FK(p_id)->p(id). A unique index becomes a key only without a WHERE clause, because a partial one
// does not make the column unique over the whole table. In the Oracle row, the column b added by
// ALTER TABLE stands ahead of those of the CREATE TABLE.
const DialectCase kCases[] = {
    {"MySqlKeysAndIndexesInTheBody", SGBD_MYSQL, "`",
     "CREATE TABLE `t` (\n"
     "  `id` INT NOT NULL,\n"
     "  `a` INT,\n"
     "  `b` VARCHAR(10),\n"
     "  `key` INT,\n"
     "  PRIMARY KEY (`id`),\n"
     "  KEY `ix_a` (`a`),\n"
     "  index (b) USING BTREE,\n"
     "  UNIQUE KEY `uk_ab` (`a`,`b`),\n"
     "  unique /* nom */ index uk_key (`key`),\n"
     "  FULLTEXT KEY `ft_b` (`b`)\n"
     ") ENGINE=InnoDB;",
     {"t: id : entier 32 NN PK1", "t: a : entier 32 U Index_1_1@1", "t: b : texte variable ascii 10 U Index_1_1@2",
      "t: key : entier 32 U", "t: PK(id)", "t: UQ(a,b)", "t: UQ(key)"},
     "ENGINE=InnoDB;\r\nKEY `ix_a`(`a`)\r\nindex(b) USING BTREE\r\nFULLTEXT KEY `ft_b`(`b`)"},
    {"MySqlKeysAddedByAlterTable", SGBD_MYSQL, "`",
     "CREATE TABLE t (a INT, b INT);\n"
     "ALTER TABLE t ADD INDEX ix (a);\n"
     "ALTER TABLE t ADD UNIQUE KEY uk (b);\n"
     "ALTER TABLE t ADD CONSTRAINT c UNIQUE INDEX (a);\n",
     {"t: a : entier 32 U", "t: b : entier 32 U", "t: UQ(b)", "t: UQ(a)"},
     "ALTER TABLE t ADD INDEX ix(a);"},
    {"MySqlColumnsNamedLikeKeywords", SGBD_POSTGRESQL, "\"",
     "CREATE TABLE t (key varchar(10), index int, KEY text);",
     {"t: key : texte variable ascii 10", "t: index : entier 32", "t: KEY : texte volumineux ascii"}, ""},
    {"SqlServerClusteredKeysAndColumnReferences", SGBD_SQLSERVER, "[]",
     "CREATE TABLE [dbo].[A] ([Id] INT NOT NULL, CONSTRAINT [PK_A] PRIMARY KEY CLUSTERED ([Id] ASC));\n"
     "GO\n"
     "create table c (id int primary key nonclustered, a int unique clustered,\n"
     "  x int constraint fk_x references [dbo].[A]([Id]) on delete cascade,\n"
     "  y int, z int, constraint uq_yz unique nonclustered (y desc, z));\n"
     "ALTER TABLE [dbo].[c] WITH CHECK ADD CONSTRAINT [FK_c_A] FOREIGN KEY([a]) REFERENCES [dbo].[A] ([Id]);\n",
     {"A: Id : entier 32 NN PK1", "A: PK(Id)", "c: id : entier 32 PK1", "c: a : entier 32 U FK",
      "c: x : entier 32 FK", "c: y : entier 32 U Index_2_1@1", "c: z : entier 32 U Index_2_1@2",
      "c: FK(x)->A(Id) ON DELETE CASCADE", "c: UQ(y,z)", "c: FK(a)->A(Id)", "c: PK(id)", "c: UQ(a)"},
     ""},
    {"PostgreSqlColumnReferencesPartitionsAndIndexes", SGBD_POSTGRESQL, "\"",
     "CREATE TABLE p (id integer PRIMARY KEY, \"Code\" text UNIQUE);\n"
     "CREATE TABLE c (id integer, p_id integer NOT NULL REFERENCES p ON DELETE SET NULL,\n"
     "  code text CONSTRAINT fk_code REFERENCES p (\"Code\") MATCH FULL ON UPDATE CASCADE DEFAULT 'x',\n"
     "  PRIMARY KEY (id));\n"
     "CREATE TABLE c1\n  PARTITION OF c FOR VALUES FROM (1) TO (10);\n"
     "ALTER TABLE ONLY public.c ADD CONSTRAINT uq_code UNIQUE (code);\n"
     "CREATE UNIQUE INDEX ix_p ON public.c USING btree (p_id);\n"
     "CREATE UNIQUE INDEX ix_part ON c (code) WHERE id > 0;\n"
     "ALTER TABLE c OWNER TO bob;\n",
     {"p: id : entier 32 PK1", "p: Code : texte volumineux ascii U", "p: PK(id)", "p: UQ(Code)",
      "c: id : entier 32 PK1", "c: p_id : entier 32 NN U FK", "c: code : texte volumineux ascii U FK <DEFAULT 'x'>",
      "c: FK(p_id)->p(id) <ON DELETE SET NULL>", "c: FK(code)->p(Code) ON UPDATE CASCADE <MATCH FULL>",
      "c: PK(id)", "c: UQ(code)", "c: UQ(p_id)"},
     "CREATE TABLE c1\r\nPARTITION OF c FOR VALUES FROM (1) TO (10);\r\nALTER TABLE c OWNER TO bob;\r\n"
     "CREATE UNIQUE INDEX ix_part ON c (code) WHERE id > 0;"},
    {"SqliteColumnReferencesAndKeyOrder", SGBD_SQLITE, "\"",
     "CREATE TABLE a (id INTEGER PRIMARY KEY AUTOINCREMENT, b_id INTEGER REFERENCES b(id) ON UPDATE CASCADE, name TEXT);\n"
     "CREATE TABLE b (id INTEGER, CONSTRAINT pk PRIMARY KEY (id DESC));\n"
     "CREATE TABLE IF NOT EXISTS \"c\" (\"x\" INTEGER NOT NULL CONSTRAINT \"fk\" REFERENCES \"a\" (\"id\"), y TEXT);\n",
     {"a: id : entier 8 PK1 <AUTOINCREMENT>", "a: b_id : entier 8 FK", "a: name : texte fixe ascii 50",
      "a: FK(b_id)->b(id) ON UPDATE CASCADE", "a: PK(id)", "b: id : entier 8 PK1", "b: PK(id)",
      "c: x : entier 8 NN FK", "c: y : texte fixe ascii 50", "c: FK(x)->a(id)"},
     ""},
    {"OracleGroupedAlterTable", SGBD_ORACLE, "\"",
     "CREATE TABLE t (id NUMBER(10) NOT NULL, a VARCHAR2(20));\n"
     "ALTER TABLE t ADD (CONSTRAINT pk_t PRIMARY KEY (id), b NUMBER(5));\n"
     "ALTER TABLE t MODIFY (a VARCHAR2(40));\n"
     "CREATE TABLE u (id NUMBER(10) PRIMARY KEY, t_id NUMBER(10) CONSTRAINT fk_u REFERENCES t (id) ON DELETE CASCADE);\n",
     {"t: b : entier 16", "t: id : entier 32 NN PK1", "t: a : texte variable ascii 40", "t: PK(id)",
      "u: id : entier 32 PK1", "u: t_id : entier 32 FK", "u: FK(t_id)->t(id) ON DELETE CASCADE", "u: PK(id)"},
     ""},
};

// Each row becomes a test of its own under its name, so names must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, Dialect, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DialectCase>& info) { return std::string(info.param.name); });

TEST(AnalyseurDialects, ErrorsOfTheSecondPassGiveTheirLine)
{
    struct Case {
        const char* script;
        const char* message;
        // The line number, then the clause as the analyser writes it back, which can differ from
        // the script: the column reference c INT REFERENCES x (b) comes back as FOREIGN KEY (c)
        // REFERENCES x.
        const char* context;
    };
    // The message names the bare column, k, while the context keeps its prefix length, k(7). In
    // the fifth row, u is created after the table that refers to it and is still found, so the
    // complaint is about its missing primary key.
    const Case cases[] = {
        {"CREATE TABLE t (a INT, j VARCHAR(9),\n  PRIMARY KEY (a, k(7)));",
         "La clé primaire k n'est pas référencée dans les rubriques", "Ligne 2 :\nPRIMARY KEY (a, k(7))"},
        {"-- t\n\nCREATE TABLE t (a INT,\n  b INT,\n  UNIQUE (c(10)));",
         "La clé unique c n'est pas référencée dans les rubriques", "Ligne 5 :\nUNIQUE (c(10))"},
        {"CREATE TABLE t (a INT);\n\nALTER TABLE x ADD a INT;", "La table x ciblée dans l'ALTER n'existe pas",
         "Ligne 3 :\nALTER TABLE x"},
        {"CREATE TABLE t (a INT);\nALTER TABLE t\n  DROP COLUMN x;",
         "La rubrique x de l'ALTER pour la table t existe pas dans la table d'origine", "Ligne 3 :\nDROP COLUMN x"},
        {"CREATE TABLE t (\n  a INT REFERENCES u);\nCREATE TABLE u (b INT);",
         "La table de référence u n'a pas de clé primaire", "Ligne 2 :\nREFERENCES u"},
        {"CREATE TABLE t (a INT,\n  c INT REFERENCES x (b));",
         "La table de référence x n'existe pas dans la liste des tables", "Ligne 2 :\nFOREIGN KEY (c) REFERENCES x"},
        {"CREATE TABLE t (a INT);\nCOMMENT ON TABLE t IS 'x';\n\nCOMMENT ON COLUMN t IS 'y';",
         "Point manquant entre la table et la rubrique", "Ligne 4 :\nCOLUMN t IS 'y';"},
    };
    for (const Case& c : cases) {
        const auto a = Analyse(QString::fromUtf8(c.script));
        // The messages hold accented letters, so the literals must be decoded as UTF-8 to compare
        // equal.
        EXPECT_EQ(a->strErreur, QString::fromUtf8(c.message)) << c.script;
        EXPECT_EQ(a->strContexteErreur, QString::fromUtf8(c.context)) << c.script;
    }
}

} // namespace
