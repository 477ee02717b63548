// Scripts as the systems' own tools write them (pg_dump, mysqldump, SQL Server's scripts,
// sqlite's .schema, Oracle, Access): each construct is read as its engine reads it, and the
// script generated back for the same system writes it so that the engine accepts it.
#include <gtest/gtest.h>

#include "sql_rules/sql_types.h"
#include "retro_support.h"

using retrotest::Analyse;
using retrotest::DescribeTables;

namespace {

struct ScriptCase {
    const char* name;
    int sgbd;
    const char* script;
    QStringList tables;     // "table: column or key" lines, in script order
    const char* untreated;
    QStringList regenerated; // lines of the script generated back for the same system
};

void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

class Script : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Script, ReadsTheConstructAsItsEngineDoes)
{
    const ScriptCase& c = GetParam();
    const QString script = QString::fromUtf8(c.script);
    const auto a = Analyse(script, c.sgbd);
    EXPECT_EQ(a->ErrorText(), QString());
    EXPECT_EQ(DescribeTables(*a), c.tables);
    EXPECT_EQ(a->strNonTraite, QString::fromUtf8(c.untreated));
    if (c.regenerated.isEmpty())
        return;
    const QString sql = retrotest::RegeneratedSql(script, c.sgbd);
    QStringList lines;
    for (const QString& line : sql.split(u'\n'))
        lines << line.trimmed();
    for (const QString& expected : c.regenerated)
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\nin:\n" << sql.toStdString();
}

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
     "CREATE TYPE mood AS ENUM ('sad', 'ok');\r\n"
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
};

INSTANTIATE_TEST_SUITE_P(Cases, Script, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST(AnalyseurScripts, AnIndexOfATableTheScriptNeverCreatesIsStillAnError)
{
    const auto a = Analyse(QStringLiteral("CREATE TABLE t (a INT);\nCREATE UNIQUE INDEX ix ON x (a);"), SGBD_POSTGRESQL);
    EXPECT_EQ(a->strErreur, QStringLiteral("La table x ciblée dans le CREATE INDEX n'existe pas"));
}

} // namespace
