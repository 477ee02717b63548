// Scripts as the systems' own tools write them (pg_dump, mysqldump, SQL Server's scripts,
// sqlite's .schema, Oracle, Access): each construct is read as its engine reads it, and the
// script generated back for the same system writes it so that the engine accepts it.
#include <gtest/gtest.h>

#include "sql_rules/sql_types.h"
#include "retro_support.h"

using retrotest::Analyse;
using retrotest::DescribeTables;

namespace {

// One row of kCases, filled by position, so a new field belongs at the end with a default value,
// as absent has; otherwise the existing rows would shift or stop compiling. The fields form two
// groups: tables and untreated describe what the analysis must give, regenerated and absent what
// the script written back from it must and must not hold.
struct ScriptCase {
    // Used as the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits or underscores; GoogleTest stops the program on a duplicate or an invalid
    // name.
    const char* name;
    // Drives both the reading and the writing back, and changes what the same word means: INTEGER
    // is expected as "entier 8" for SQLite and as "entier 32" for PostgreSQL. A row copied to
    // another system therefore needs its type lines worked out again.
    int sgbd;
    // The text passes through C++ escapes first, which matters for the backslash rows: O\\'Brien
    // in the source reaches the analysis as O\'Brien, and 'C:\\' as a string ending in a single
    // backslash. The same doubling applies to the expected texts of those rows.
    const char* script;
    // PK2 marks the second column of the primary key, NN a NOT NULL, and angle brackets hold
    // clauses carried as text. A type between quotes after "libre" is kept as written instead of
    // being mapped. In a unique index of several columns, Index_1_1@2 gives the column's place,
    // here the second. Key lines follow the columns, but not strictly in script order: a primary
    // key written on its column comes after the table's foreign keys, and a key made from CREATE
    // UNIQUE INDEX comes last.
    QStringList tables;     // "table: column or key" lines, in script order
    const char* untreated;
    // Each entry must equal a whole line once trimmed, its final comma included. An empty list
    // skips the writing back altogether, and with it the check of absent, so a row that fills
    // absent needs at least one line here.
    QStringList regenerated; // lines of the script generated back for the same system
    // Searched as plain, case-sensitive text anywhere in the generated script, not line by line.
    // "UNIQUE" thus rules out a table constraint as well as a CREATE UNIQUE INDEX.
    QStringList absent = {}; // texts the script generated back must not hold
};

// GoogleTest finds this overload through the namespace of ScriptCase, so it must stay beside the
// type. Without it, a failure would print the raw bytes of the struct, pointers included, instead
// of the row's name.
void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

class Script : public ::testing::TestWithParam<ScriptCase> {};

// Each row goes through two separate passes: the first checks the analysis itself, the second
// starts again from the same script text and checks what is written back. The expectations are not
// fatal, so one run shows a wrong table list, a wrong leftover and a wrong generated line
// together, which helps to tell a reading fault from a writing fault.
TEST_P(Script, ReadsTheConstructAsItsEngineDoes)
{
    const ScriptCase& c = GetParam();
    const QString script = QString::fromUtf8(c.script);
    // No quote character is passed here, unlike in the mutation tests, although SqliteMixedQuotes
    // uses brackets, backticks and double quotes in a single script and expects the bare names
    // Artist and Album from them.
    const auto a = Analyse(script, c.sgbd);
    EXPECT_EQ(a->ErrorText(), QString());
    // The whole list is compared, so an extra, missing or moved line fails. This is also where
    // implied columns show: in ReferencesWithoutColumnList, FOREIGN KEY (qa, qb) REFERENCES q
    // names no target columns and must become FK(qa,qb)->q(a,b), taken from the primary key of q
    // in its order. A CASCADE action is described in plain text after the key, whereas SET NULL
    // stands between angle brackets.
    EXPECT_EQ(DescribeTables(*a), c.tables);
    // This comparison also proves where statements were cut. In SqlServerActionsSplitOverLines,
    // only SET NOCOUNT ON may be left: the earlier SET NULL belongs to the foreign key above it,
    // although both lines begin with the same word and no semicolon comes before the second one. A
    // cut made too early or too late would change this text.
    EXPECT_EQ(a->strNonTraite, QString::fromUtf8(c.untreated));
    // Rows about what is kept as text, such as UnmodelledObjectsAreKeptAsText, stop here.
    if (c.regenerated.isEmpty())
        return;
    // The script is written anew, not copied, so the expected lines follow the generator's own
    // form. NOT NULL moves ahead of DEFAULT, and "character varying(40)" becomes VARCHAR(40).
    // Names can change too: in CompositeForeignKeys the column no comes back as no_, and req_dept
    // as dept_req, in the column lines and in the keys alike. The tables field of that row still
    // shows the names as read.
    const QString sql = retrotest::RegeneratedSql(script, c.sgbd);
    QStringList lines;
    // Trimming removes the indentation and any carriage return left by the split, so the rows
    // depend on neither. Spaces inside a line still count: "PRIMARY KEY(id, name)," matches only
    // with its single space after the inner comma.
    for (const QString& line : sql.split(u'\n'))
        lines << line.trimmed();
    // QStringList::contains compares whole elements, so the order of the expected lines is not
    // checked. The final comma is: a constraint that becomes the last one of its table loses it,
    // and the row must then change even though the SQL means the same. The full script is added to
    // the message because a missing line alone does not show what was written in its place.
    for (const QString& expected : c.regenerated)
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\nin:\n" << sql.toStdString();
    // These texts guard against output that the expected lines would not reveal. In
    // UniqueIndexOnAnExpression, the index on LOWER(name) must stay in the leftover text; a UNIQUE
    // in the generated script would mean that it had been turned into a constraint on the column
    // name, which is a stricter rule than the original.
    for (const QString& text : c.absent)
        EXPECT_FALSE(sql.contains(text)) << text.toStdString() << "\nin:\n" << sql.toStdString();
}

// Several rows set a mapped type beside one kept as text. Oracle's NUMBER(5) becomes "entier 16",
// NUMBER(10) "entier 32" and NUMBER(10,2) a decimal, but a bare NUMBER has no size to map and
// stays "libre". TIMESTAMP(6) and datetime2(7) lose their precision without loss, being the
// engines' defaults; TIMESTAMP(3) and datetime2(0) must keep it. The backslash rows pull against
// each other: 'O\'Brien' needs the backslash as an escape, or the next string would swallow the
// following CREATE TABLE, while in 'C:\' it must be an ordinary character, or the string would not
// close there.
const ScriptCase kCases[] = {
    {"SqliteMixedQuotes", SGBD_SQLITE,
     "CREATE TABLE [Artist] ([ArtistId] INTEGER NOT NULL, `Name` NVARCHAR(120),\n"
     "  CONSTRAINT [PK_Artist] PRIMARY KEY ([ArtistId]));\n"
     "CREATE TABLE \"Album\" (\"AlbumId\" INTEGER PRIMARY KEY, [ArtistId] INTEGER NOT NULL,\n"
     "  FOREIGN KEY ([ArtistId]) REFERENCES \"Artist\" (\"ArtistId\"));\n",
     {"Artist: ArtistId : entier 8 NN PK1", "Artist: Name : texte variable unicode 120", "Artist: PK(ArtistId)",
      "Album: AlbumId : entier 8 PK1", "Album: ArtistId : entier 8 NN FK", "Album: FK(ArtistId)->Artist(ArtistId)",
      "Album: PK(AlbumId)"},
     "",
     {"CREATE TABLE Artist(", "CREATE TABLE Album(", "FOREIGN KEY(ArtistId) REFERENCES Artist(ArtistId)"}},
    {"PostgreSqlTypesOfSeveralWords", SGBD_POSTGRESQL,
     "CREATE TABLE public.t (\n"
     "    id integer NOT NULL,\n"
     "    a character varying(40) DEFAULT 'x'::character varying NOT NULL,\n"
     "    b character(3) COLLATE pg_catalog.\"default\",\n"
     "    c timestamp with time zone DEFAULT now(),\n"
     "    d timestamp without time zone NOT NULL,\n"
     "    e time with time zone,\n"
     "    f double precision NULL,\n"
     "    g bit varying(8),\n"
     "    h interval day to second DEFAULT '1 day'\n"
     ");\n"
     "ALTER TABLE ONLY public.t ADD CONSTRAINT t_pkey PRIMARY KEY (id);\n",
     {"t: id : entier 32 NN PK1", "t: a : texte variable ascii 40 NN <DEFAULT 'x'::character varying>",
      "t: b : texte fixe ascii 3 <COLLATE pg_catalog.\"default\">", "t: c : date-heure fuseau <DEFAULT now()>",
      "t: d : date-heure NN", "t: e : libre 'time with time zone'", "t: f : reel double <NULL>",
      "t: g : texte variable binaire 8", "t: h : libre 'interval day to second' <DEFAULT '1 day'>", "t: PK(id)"},
     "",
     {"a VARCHAR(40) NOT NULL DEFAULT 'x'::character varying,", "b CHAR(3) COLLATE pg_catalog.\"default\",",
      "c TIMESTAMPTZ DEFAULT now(),", "d TIMESTAMP NOT NULL,", "e time with time zone,", "f DOUBLE PRECISION NULL,",
      "h interval day to second DEFAULT '1 day',"}},
    {"MySqlIndexOptionsAndPrefixLengths", SGBD_MYSQL,
     "CREATE TABLE `u` (\n"
     "  `id` int(11) NOT NULL,\n"
     "  `name` varchar(100) NOT NULL,\n"
     "  `code` varchar(10) NOT NULL,\n"
     "  PRIMARY KEY USING BTREE (`id`,`name`(70)),\n"
     "  UNIQUE KEY `uk` (`code`) USING HASH COMMENT 'x',\n"
     "  KEY `k` (`name`(10)) KEY_BLOCK_SIZE=8\n"
     ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n",
     {"u: id : entier 32 NN PK1", "u: name : texte variable ascii 100 NN PK2", "u: code : texte variable ascii 10 NN U",
      "u: PK(id,name)", "u: UQ(code)"},
     "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\r\nKEY `k`(`name`(10)) KEY_BLOCK_SIZE=8",
     {"PRIMARY KEY(id, name),", "UNIQUE(code)"}},
    {"AccessUniqueIndexWithPrimary", SGBD_ACCESS,
     "CREATE TABLE t (id INT, nom VARCHAR(50));\n"
     "CREATE UNIQUE INDEX pk_t ON t (id) WITH PRIMARY;\n",
     {"t: id : entier 32 PK1", "t: nom : texte variable ascii 50", "t: PK(id)"}, "", {"PRIMARY KEY(id)"}},
    {"SqlServerBracketedTypes", SGBD_SQLSERVER,
     "CREATE TABLE [dbo].[A](\n"
     "\t[Id] [int] IDENTITY(1,1) NOT NULL,\n"
     "\t[Name] [nvarchar](50) NULL,\n"
     "\t[Price] [decimal](10, 2) NOT NULL,\n"
     " CONSTRAINT [PK_A] PRIMARY KEY CLUSTERED ([Id] ASC)\n"
     ") ON [PRIMARY]\n"
     "GO\n",
     {"A: Id : compteur NN PK1 <(1,1)>", "A: Name : texte variable unicode 50 <NULL>", "A: Price : decimal 10,2 NN",
      "A: PK(Id)"},
     "", {"Name NVARCHAR(50) NULL,", "Price DECIMAL(10,2) NOT NULL,"}},
    {"OracleNumberWithoutPrecision", SGBD_ORACLE,
     "CREATE TABLE t (id NUMBER NOT NULL, amount NUMBER(10,2), n NUMBER(5), CONSTRAINT pk_t PRIMARY KEY (id));\n",
     {"t: id : libre 'NUMBER' NN PK1", "t: amount : decimal 10,2", "t: n : entier 16", "t: PK(id)"}, "",
     {"id NUMBER,", "amount NUMBER(10,2),"}},
    {"MySqlLongTextNullDefaultNull", SGBD_MYSQL, "CREATE TABLE t (id INT PRIMARY KEY, body LONGTEXT NULL DEFAULT NULL);",
     {"t: id : entier 32 PK1", "t: body : libre 'LONGTEXT' <NULL DEFAULT NULL>", "t: PK(id)"}, "",
     {"body LONGTEXT NULL DEFAULT NULL,"}},
    {"MySqlColumnAttributesStayInTheType", SGBD_MYSQL,
     "CREATE TABLE `t` (\n"
     "  `id` int(10) unsigned NOT NULL AUTO_INCREMENT,\n"
     "  `flag` tinyint(1) NOT NULL DEFAULT '0',\n"
     "  `code` varchar(10) BINARY NOT NULL,\n"
     "  `z` int(5) ZEROFILL,\n"
     "  `cs` varchar(10) CHARACTER SET latin1 COLLATE latin1_bin DEFAULT NULL,\n"
     "  `name` varchar(20) COLLATE utf8mb4_bin NOT NULL,\n"
     "  PRIMARY KEY (`id`)\n"
     ");\n",
     {"t: id : libre 'int(10) unsigned' NN PK1 <AUTO_INCREMENT>", "t: flag : libre 'tinyint(1)' NN <DEFAULT '0'>",
      "t: code : libre 'varchar(10) BINARY' NN", "t: z : libre 'int(5) ZEROFILL'",
      "t: cs : libre 'varchar(10) CHARACTER SET latin1 COLLATE latin1_bin' <DEFAULT NULL>",
      "t: name : texte variable ascii 20 NN <COLLATE utf8mb4_bin>", "t: PK(id)"},
     "",
     {"flag tinyint(1) NOT NULL DEFAULT '0',", "code varchar(10) BINARY NOT NULL,", "z int(5) ZEROFILL,",
      "cs varchar(10) CHARACTER SET latin1 COLLATE latin1_bin DEFAULT NULL,",
      "name VARCHAR(20) NOT NULL COLLATE utf8mb4_bin,"}},
    {"ReferencesWithoutColumnList", SGBD_POSTGRESQL,
     "CREATE TABLE p (a integer PRIMARY KEY);\n"
     "CREATE TABLE q (a integer, b integer, PRIMARY KEY (a, b));\n"
     "CREATE TABLE c (id integer PRIMARY KEY, pa integer, FOREIGN KEY (pa) REFERENCES p);\n"
     "CREATE TABLE d (id integer PRIMARY KEY, qa integer, qb integer);\n"
     "ALTER TABLE d ADD CONSTRAINT fk_d FOREIGN KEY (qa, qb) REFERENCES q ON DELETE CASCADE;\n",
     {"p: a : entier 32 PK1", "p: PK(a)", "q: a : entier 32 PK1", "q: b : entier 32 PK2", "q: PK(a,b)",
      "c: id : entier 32 PK1", "c: pa : entier 32 FK", "c: FK(pa)->p(a)", "c: PK(id)", "d: id : entier 32 PK1",
      "d: qa : entier 32 FK", "d: qb : entier 32 FK", "d: FK(qa,qb)->q(a,b) ON DELETE CASCADE", "d: PK(id)"},
     "", {"FOREIGN KEY(pa) REFERENCES p(a)"}},
    {"SqlServerBatchesAndSeveralItemsAfterOneAdd", SGBD_SQLSERVER,
     "CREATE TABLE [dbo].[B](\n"
     "\t[Id] [int] NOT NULL,\n"
     "\t[AId] [int] NOT NULL,\n"
     "\t[Code] [varchar](10) NOT NULL\n"
     ") ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]\n"
     "GO\n"
     "ALTER TABLE [dbo].[B] ADD CONSTRAINT [PK_B] PRIMARY KEY NONCLUSTERED ([Id])\n"
     "  WITH (FILLFACTOR = 90) ON [PRIMARY], CONSTRAINT [UQ_B] UNIQUE ([Code])\n"
     "GO\n"
     "ALTER TABLE [dbo].[B]  WITH CHECK ADD  CONSTRAINT [FK_B_B] FOREIGN KEY([AId])\n"
     "REFERENCES [dbo].[B] ([Id])\n"
     "GO\n"
     "ALTER TABLE [dbo].[B] CHECK CONSTRAINT [FK_B_B]\n"
     "GO\n",
     {"B: Id : entier 32 NN PK1", "B: AId : entier 32 NN FK", "B: Code : texte variable ascii 10 NN U", "B: PK(Id)",
      "B: UQ(Code)", "B: FK(AId)->B(Id)"},
     "ALTER TABLE [dbo].[B] CHECK CONSTRAINT [FK_B_B]", {}},
    {"UnmodelledObjectsAreKeptAsText", SGBD_POSTGRESQL,
     "CREATE EXTENSION IF NOT EXISTS pgcrypto;\n"
     "CREATE TYPE mood AS ENUM ('sad', 'ok');\n"
     "CREATE DOMAIN posint AS integer CHECK (VALUE > 0);\n"
     "CREATE TABLE m (id integer NOT NULL, at date NOT NULL, PRIMARY KEY (id, at)) PARTITION BY RANGE (at);\n"
     "CREATE TABLE m_2020 PARTITION OF m FOR VALUES FROM ('2020-01-01') TO ('2021-01-01');\n"
     "ALTER TABLE ONLY m ATTACH PARTITION m_2020 FOR VALUES FROM ('2020-01-01') TO ('2021-01-01');\n"
     "CREATE MATERIALIZED VIEW mv AS SELECT id FROM m;\n"
     "CREATE UNIQUE INDEX mv_id ON mv (id);\n"
     "CREATE UNIQUE INDEX m_idx ON ONLY m USING btree (id, at);\n"
     "CREATE UNIQUE INDEX m_2020_idx ON m_2020 (id, at);\n"
     "CREATE RULE r AS ON INSERT TO m DO INSTEAD NOTHING;\n"
     "CREATE POLICY p ON m USING (true);\n",
     {"m: id : entier 32 NN U PK1 Index_1_1@1", "m: at : date NN U PK2 Index_1_1@2", "m: PK(id,at)", "m: UQ(id,at)"},
     "CREATE EXTENSION IF NOT EXISTS pgcrypto;\r\n"
     "CREATE DOMAIN posint AS integer CHECK (VALUE > 0);\r\n"
     "PARTITION BY RANGE (at);\r\n"
     "CREATE TABLE m_2020 PARTITION OF m FOR VALUES FROM ('2020-01-01') TO ('2021-01-01');\r\n"
     "ALTER TABLE ONLY m ATTACH PARTITION m_2020 FOR VALUES FROM ('2020-01-01') TO ('2021-01-01');\r\n"
     "CREATE MATERIALIZED VIEW mv AS SELECT id FROM m;\r\n"
     "CREATE RULE r AS ON INSERT TO m DO INSTEAD NOTHING;\r\n"
     "CREATE POLICY p ON m USING (true);\r\n"
     "CREATE UNIQUE INDEX mv_id ON mv (id);\r\n"
     "CREATE UNIQUE INDEX m_2020_idx ON m_2020 (id, at);",
     {}},
    {"SqliteSchemaOfADatabaseWithAutoincrement", SGBD_SQLITE,
     "CREATE TABLE IF NOT EXISTS \"c\" (\"id\" INTEGER, \"name\" TEXT NOT NULL, PRIMARY KEY(\"id\" AUTOINCREMENT));\n"
     "CREATE TABLE sqlite_sequence(name,seq);\n"
     "CREATE TABLE \"k\" (\"code\" TEXT NOT NULL, \"c_id\" INTEGER NOT NULL, PRIMARY KEY(\"code\"),\n"
     "  FOREIGN KEY(\"c_id\") REFERENCES \"c\"(\"id\"));\n",
     {"c: id : entier 8 PK1 <AUTOINCREMENT>", "c: name : texte fixe ascii 50 NN", "c: PK(id)",
      "k: code : texte fixe ascii 50 NN PK1", "k: c_id : entier 8 NN FK", "k: PK(code)", "k: FK(c_id)->c(id)"},
     "CREATE TABLE sqlite_sequence(name,seq);",
     {"id INTEGER PRIMARY KEY AUTOINCREMENT,", "code TEXT NOT NULL,"}},
    {"OracleTimestampPrecision", SGBD_ORACLE,
     "CREATE TABLE t (id NUMBER(10) NOT NULL, c TIMESTAMP (6) NOT NULL, d TIMESTAMP(3), e TIMESTAMP (9) WITH TIME ZONE,\n"
     "  CONSTRAINT pk_t PRIMARY KEY (id));\n",
     {"t: id : entier 32 NN PK1", "t: c : date-heure NN", "t: d : libre 'TIMESTAMP(3)'",
      "t: e : libre 'TIMESTAMP(9) WITH TIME ZONE'", "t: PK(id)"},
     "", {"c TIMESTAMP NOT NULL,", "d TIMESTAMP(3),", "e TIMESTAMP(9) WITH TIME ZONE,"}},
    {"SqlServerDatetime2Precision", SGBD_SQLSERVER,
     "CREATE TABLE [dbo].[t]([id] [int] NOT NULL, [a] [datetime2](7) NOT NULL, [b] [datetime2](0) NULL,\n"
     " CONSTRAINT [PK_t] PRIMARY KEY CLUSTERED ([id] ASC)) ON [PRIMARY]\nGO\n",
     {"t: id : entier 32 NN PK1", "t: a : date-heure NN", "t: b : libre 'datetime2(0)' <NULL>", "t: PK(id)"}, "",
     {"a DATETIME2 NOT NULL,", "b datetime2(0) NULL,"}},
    {"Db2WithDefault", SGBD_DB2,
     "CREATE TABLE t (id INTEGER NOT NULL, r SMALLINT WITH DEFAULT 3,\n"
     "  ts TIMESTAMP NOT NULL WITH DEFAULT CURRENT TIMESTAMP, n VARCHAR(10) DEFAULT NULL,\n"
     "  PRIMARY KEY (id));\n",
     {"t: id : entier 32 NN PK1", "t: r : entier 8 <WITH DEFAULT 3>",
      "t: ts : date-heure NN <WITH DEFAULT CURRENT TIMESTAMP>", "t: n : texte variable ascii 10 <DEFAULT NULL>",
      "t: PK(id)"},
     "", {"r SMALLINT WITH DEFAULT 3,", "ts TIMESTAMP NOT NULL WITH DEFAULT CURRENT TIMESTAMP,",
          "n VARCHAR(10) DEFAULT NULL,"}},
    {"CompositeForeignKeys", SGBD_POSTGRESQL,
     "CREATE TABLE student (id integer PRIMARY KEY);\n"
     "CREATE TABLE course (dept char(4), no smallint, PRIMARY KEY (dept, no));\n"
     "CREATE TABLE prereq (dept char(4), no smallint, req_dept char(4), req_no smallint,\n"
     "  PRIMARY KEY (dept, no, req_dept, req_no), FOREIGN KEY (dept, no) REFERENCES course,\n"
     "  FOREIGN KEY (req_dept, req_no) REFERENCES course (dept, no));\n"
     "CREATE TABLE term (code char(6) PRIMARY KEY);\n"
     "CREATE TABLE section (dept char(4), no smallint, code char(6) REFERENCES term, cap integer,\n"
     "  PRIMARY KEY (dept, no, code), FOREIGN KEY (dept, no) REFERENCES course);\n"
     "CREATE TABLE enrolment (id integer REFERENCES student, dept char(4), no smallint, code char(6), grade char(2),\n"
     "  PRIMARY KEY (id, dept, no, code), FOREIGN KEY (dept, no, code) REFERENCES section);\n",
     {"student: id : entier 32 PK1", "student: PK(id)",
      "course: dept : texte fixe ascii 4 PK1", "course: no : entier 8 PK2", "course: PK(dept,no)",
      "prereq: dept : texte fixe ascii 4 PK1 FK", "prereq: no : entier 8 PK2 FK",
      "prereq: req_dept : texte fixe ascii 4 PK3 FK", "prereq: req_no : entier 8 PK4 FK",
      "prereq: PK(dept,no,req_dept,req_no)", "prereq: FK(dept,no)->course(dept,no)",
      "prereq: FK(req_dept,req_no)->course(dept,no)",
      "term: code : texte fixe ascii 6 PK1", "term: PK(code)",
      "section: dept : texte fixe ascii 4 PK1 FK", "section: no : entier 8 PK2 FK",
      "section: code : texte fixe ascii 6 PK3 FK", "section: cap : entier 32", "section: FK(code)->term(code)",
      "section: PK(dept,no,code)", "section: FK(dept,no)->course(dept,no)",
      "enrolment: id : entier 32 PK1 FK", "enrolment: dept : texte fixe ascii 4 PK2 FK",
      "enrolment: no : entier 8 PK3 FK", "enrolment: code : texte fixe ascii 6 PK4 FK",
      "enrolment: grade : texte fixe ascii 2", "enrolment: FK(id)->student(id)", "enrolment: PK(id,dept,no,code)",
      "enrolment: FK(dept,no,code)->section(dept,no,code)"},
     "",
     {"dept_req CHAR(4),", "no_req SMALLINT,", "FOREIGN KEY(dept, no_) REFERENCES course(dept, no_),",
      "FOREIGN KEY(dept_req, no_req) REFERENCES course(dept, no_)", "FOREIGN KEY(code) REFERENCES term(code)",
      "FOREIGN KEY(dept, no_, code) REFERENCES section(dept, no_, code)"},
     {"UNIQUE", "req_dept_1"}},
    {"UniqueIndexOnAnExpression", SGBD_POSTGRESQL,
     "CREATE TABLE editor (id integer PRIMARY KEY, name varchar(40) NOT NULL);\n"
     "CREATE UNIQUE INDEX editor_idx_name ON editor (LOWER(name));\n"
     "CREATE TABLE book (id integer PRIMARY KEY, editor_id integer NOT NULL REFERENCES editor);\n",
     {"editor: id : entier 32 PK1", "editor: name : texte variable ascii 40 NN", "editor: PK(id)",
      "book: id : entier 32 PK1", "book: editor_id : entier 32 NN FK", "book: FK(editor_id)->editor(id)", "book: PK(id)"},
     "CREATE UNIQUE INDEX editor_idx_name ON editor (LOWER(name));",
     {"name VARCHAR(40) NOT NULL,", "FOREIGN KEY(editor_id) REFERENCES editor(id)"}, {"UNIQUE"}},
    {"SqlServerStatementsWithoutSeparators", SGBD_SQLSERVER,
     "CREATE TABLE p (id INT NOT NULL PRIMARY KEY)\n"
     "CREATE TABLE t (id INT NOT NULL, p_id INT NOT NULL, code VARCHAR(10) NOT NULL)\n"
     "CREATE INDEX ix_t_p ON t (p_id)\n"
     "CREATE UNIQUE INDEX ux_t_code ON t (code)\n"
     "ALTER TABLE t ADD CONSTRAINT pk_t PRIMARY KEY (id)\n"
     "ALTER TABLE t ADD CONSTRAINT fk_t_p FOREIGN KEY (p_id)\n"
     "  REFERENCES p (id)\n"
     "ALTER TABLE t CHECK CONSTRAINT fk_t_p\n",
     {"p: id : entier 32 NN PK1", "p: PK(id)", "t: id : entier 32 NN PK1", "t: p_id : entier 32 NN FK",
      "t: code : texte variable ascii 10 NN U", "t: PK(id)", "t: FK(p_id)->p(id)", "t: UQ(code)"},
     "CREATE INDEX ix_t_p ON t (p_id)\r\nALTER TABLE t CHECK CONSTRAINT fk_t_p",
     {"FOREIGN KEY(p_id) REFERENCES p(id)", "UNIQUE(code),"}},
    // A referential action written on the next line goes on with its statement: the line's
    // SET, UPDATE or DELETE begins no statement there.
    {"SqlServerActionsSplitOverLines", SGBD_SQLSERVER,
     "CREATE TABLE p (id INT NOT NULL PRIMARY KEY)\n"
     "CREATE TABLE c (id INT NOT NULL PRIMARY KEY, p_id INT NULL, q_id INT NULL)\n"
     "ALTER TABLE c ADD CONSTRAINT fk_c_p FOREIGN KEY (p_id) REFERENCES p (id) ON DELETE\n"
     "SET NULL;\n"
     "ALTER TABLE c ADD CONSTRAINT fk_c_q FOREIGN KEY (q_id) REFERENCES p (id) ON\n"
     "UPDATE CASCADE\n"
     "SET NOCOUNT ON\n",
     {"p: id : entier 32 NN PK1", "p: PK(id)", "c: id : entier 32 NN PK1", "c: p_id : entier 32 FK <NULL>",
      "c: q_id : entier 32 FK <NULL>", "c: FK(p_id)->p(id) <ON DELETE SET NULL>",
      "c: FK(q_id)->p(id) ON UPDATE CASCADE", "c: PK(id)"},
     "SET NOCOUNT ON",
     {"FOREIGN KEY(p_id) REFERENCES p(id) ON DELETE SET NULL", "FOREIGN KEY(q_id) REFERENCES p(id) ON UPDATE CASCADE,"}},
    {"SybaseActionsSplitOverLines", SGBD_SYBASE,
     "CREATE TABLE p (id INT NOT NULL PRIMARY KEY)\n"
     "CREATE TABLE c (id INT NOT NULL PRIMARY KEY, p_id INT NULL)\n"
     "ALTER TABLE c ADD CONSTRAINT fk_c_p FOREIGN KEY (p_id) REFERENCES p (id) ON DELETE\n"
     "  SET NULL;\n",
     {"p: id : entier 32 NN PK1", "p: PK(id)", "c: id : entier 32 NN PK1", "c: p_id : entier 32 FK <NULL>",
      "c: FK(p_id)->p(id) <ON DELETE SET NULL>", "c: PK(id)"},
     "", {"FOREIGN KEY(p_id) REFERENCES p(id) ON DELETE SET NULL"}},
    // mysqldump escapes the apostrophes and backslashes of its rows with a backslash: the
    // dump is read whole whatever system the document is set to.
    {"MySqlDumpRowsWithBackslashEscapes", SGBD_POSTGRESQL,
     "-- MySQL dump 10.13  Distrib 8.0.36, for Linux (x86_64)\n"
     "CREATE TABLE customer (id int NOT NULL, name varchar(40) DEFAULT 'it\\'s', PRIMARY KEY (id));\n"
     "INSERT INTO customer VALUES (1,'O\\'Brien'),(2,'C:\\\\'),(3,'a;b');\n"
     "CREATE TABLE invoice (id int NOT NULL PRIMARY KEY, customer_id int NOT NULL REFERENCES customer (id));\n",
     {"customer: id : entier 32 NN PK1", "customer: name : texte variable ascii 40 <DEFAULT 'it\\'s'>",
      "customer: PK(id)", "invoice: id : entier 32 NN PK1", "invoice: customer_id : entier 32 NN FK",
      "invoice: FK(customer_id)->customer(id)", "invoice: PK(id)"},
     "INSERT INTO customer VALUES (1,'O\\'Brien'),(2,'C:\\\\'),(3,'a;b');", {}},
    {"MySqlRowsWithoutMarksReadAgainWithBackslashEscapes", SGBD_POSTGRESQL,
     "CREATE TABLE customer (id int NOT NULL PRIMARY KEY, name varchar(40));\n"
     "INSERT INTO customer VALUES (1,'O\\'Brien');\n"
     "CREATE TABLE invoice (id int NOT NULL PRIMARY KEY);\n",
     {"customer: id : entier 32 NN PK1", "customer: name : texte variable ascii 40", "customer: PK(id)",
      "invoice: id : entier 32 NN PK1", "invoice: PK(id)"},
     "INSERT INTO customer VALUES (1,'O\\'Brien');", {}},
    {"StandardStringsKeepTheirBackslash", SGBD_POSTGRESQL,
     "CREATE TABLE f (id integer PRIMARY KEY, path varchar(10) DEFAULT 'C:\\');\n"
     "INSERT INTO f VALUES (1, 'D:\\');\n"
     "CREATE TABLE g (id integer PRIMARY KEY);\n",
     {"f: id : entier 32 PK1", "f: path : texte variable ascii 10 <DEFAULT 'C:\\'>", "f: PK(id)",
      "g: id : entier 32 PK1", "g: PK(id)"},
     "INSERT INTO f VALUES (1, 'D:\\');", {"path VARCHAR(10) DEFAULT 'C:\\',"}},
    // PostgreSQL's enumerations are created ahead of the tables, whose columns name them.
    {"PostgresEnumsAheadOfTheTables", SGBD_POSTGRESQL,
     "CREATE TYPE public.mood AS ENUM (\n    'sad',\n    'ok'\n);\n"
     "CREATE TYPE pair AS (a integer, b integer);\n"
     "CREATE TABLE person (id integer PRIMARY KEY, m public.mood NOT NULL);\n",
     {"person: id : entier 32 PK1", "person: m : libre 'public.mood' NN", "person: PK(id)"},
     "CREATE TYPE pair AS (a integer, b integer);",
     {"CREATE TYPE public.mood AS ENUM (", "'sad',", "m public.mood NOT NULL,"}},
    {"MySqlDumpVersionedComments", SGBD_MYSQL,
     "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
     "/*!40101 SET NAMES utf8mb4 */;\n"
     "DROP TABLE IF EXISTS `a`;\n"
     "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
     "CREATE TABLE `a` (\n  `id` int NOT NULL,\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB;\n"
     "/*!40101 SET character_set_client = @saved_cs_client */;\n",
     {"a: id : entier 32 NN PK1", "a: PK(id)"},
     "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\r\n"
     "/*!40101 SET NAMES utf8mb4 */;\r\n"
     "DROP TABLE IF EXISTS `a`;\r\n"
     "/*!40101 SET @saved_cs_client     = @@character_set_client */;\r\n"
     "ENGINE=InnoDB;\r\n"
     "/*!40101 SET character_set_client = @saved_cs_client */;",
     {}},
};

// The lambda ends each test's name with the row's name, as in
// Cases/Script.ReadsTheConstructAsItsEngineDoes/Db2WithDefault, so one row can be picked with a
// filter. The default would be the row's index, and inserting a row would then rename the tests
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, Script, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// The counterpart of UnmodelledObjectsAreKeptAsText. There, unique indexes on a materialized view
// and on a partition are kept as text because the script does create their targets, even though
// neither is read as a table. Here nothing in the script creates x, so the leniency must not apply
// and the analysis has to refuse.
TEST(AnalyseurScripts, AnIndexOfATableTheScriptNeverCreatesIsStillAnError)
{
    // Table t exists and has a column a, so the unknown name x is the only thing that can cause
    // the refusal.
    const auto a = Analyse(QStringLiteral("CREATE TABLE t (a INT);\nCREATE UNIQUE INDEX ix ON x (a);"), SGBD_POSTGRESQL);
    // The message is compared whole, which checks that it names the missing table and not the
    // index ix. It says CREATE INDEX even though the statement is a CREATE UNIQUE INDEX.
    EXPECT_EQ(a->strErreur, QStringLiteral("La table x ciblée dans le CREATE INDEX n'existe pas"));
}

} // namespace
