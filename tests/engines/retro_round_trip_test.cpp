// A script turned into a conceptual model, whose SQL is generated again for the script's own
// system: run on the same real server, the generated script must create the same tables,
// columns (with their NOT NULL), primary, unique and foreign keys (with their actions) as
// the original. The scripts are the shared samples and scripts written the way the systems'
// own dump tools write them.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "sql_rules/sql_types.h"
#include "retro_regeneration.h"
#include "sample_script.h"
#include "support/shared_dir.h"

using namespace engines;

namespace {

struct RoundTripCase {
    const char* file; // under sql-samples/, or the name of a script below
    EngineKind engine;
    int sgbd;
    const char* quotes;
    const char* script = nullptr; // the script itself, when it is not a sample
    const char* blocked = nullptr; // why the case cannot pass yet
    int keyPosition = 0; // the document's "Position contrainte clé"
};

// As pg_dump writes a schema: names qualified by their schema, types of several words, the
// keys added by ALTER TABLE ONLY, a sequence owned by a column, a partitioned table with a
// partition and the index of its key attached, a materialized view with a unique index.
const char* const kPgDump = R"(--
-- PostgreSQL database dump
--

SET statement_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);

CREATE TABLE public.author (
    author_id integer NOT NULL,
    full_name character varying(120) NOT NULL,
    initials character(3),
    born_at timestamp with time zone DEFAULT now() NOT NULL,
    wake_up time without time zone,
    rating double precision,
    flags bit varying(8)
);

CREATE SEQUENCE public.author_author_id_seq
    AS integer
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;

ALTER SEQUENCE public.author_author_id_seq OWNED BY public.author.author_id;

CREATE TABLE public.book (
    book_id bigint NOT NULL,
    author_id integer NOT NULL,
    title character varying(200) NOT NULL,
    isbn character varying(20),
    published timestamp without time zone,
    loan_period interval
);

CREATE TABLE public.measurement (
    city_id integer NOT NULL,
    logdate date NOT NULL,
    peaktemp integer
)
PARTITION BY RANGE (logdate);

CREATE TABLE public.measurement_y2024 (
    city_id integer NOT NULL,
    logdate date NOT NULL,
    peaktemp integer
);

CREATE TABLE public.review (
    review_id integer NOT NULL,
    book_id bigint,
    reviewer character varying(80) NOT NULL,
    body text
);

CREATE MATERIALIZED VIEW public.book_count AS
 SELECT author.author_id,
    count(book.book_id) AS n
   FROM (public.author
     JOIN public.book ON ((book.author_id = author.author_id)))
  GROUP BY author.author_id
  WITH NO DATA;

ALTER TABLE ONLY public.measurement ATTACH PARTITION public.measurement_y2024 FOR VALUES FROM ('2024-01-01') TO ('2025-01-01');

ALTER TABLE ONLY public.author ALTER COLUMN author_id SET DEFAULT nextval('public.author_author_id_seq'::regclass);

ALTER TABLE ONLY public.author
    ADD CONSTRAINT author_pkey PRIMARY KEY (author_id);

ALTER TABLE ONLY public.book
    ADD CONSTRAINT book_pkey PRIMARY KEY (book_id);

ALTER TABLE ONLY public.book
    ADD CONSTRAINT book_isbn_key UNIQUE (isbn);

ALTER TABLE ONLY public.measurement
    ADD CONSTRAINT measurement_pkey PRIMARY KEY (city_id, logdate);

ALTER TABLE ONLY public.measurement_y2024
    ADD CONSTRAINT measurement_y2024_pkey PRIMARY KEY (city_id, logdate);

ALTER TABLE ONLY public.review
    ADD CONSTRAINT review_pkey PRIMARY KEY (review_id);

ALTER TABLE ONLY public.review
    ADD CONSTRAINT review_book_reviewer_key UNIQUE (book_id, reviewer);

CREATE INDEX book_title_idx ON public.book USING btree (title);

CREATE UNIQUE INDEX book_count_author ON public.book_count USING btree (author_id);

ALTER INDEX public.measurement_pkey ATTACH PARTITION public.measurement_y2024_pkey;

ALTER TABLE ONLY public.book
    ADD CONSTRAINT book_author_id_fkey FOREIGN KEY (author_id) REFERENCES public.author(author_id) ON UPDATE CASCADE ON DELETE CASCADE;

ALTER TABLE ONLY public.review
    ADD CONSTRAINT review_book_id_fkey FOREIGN KEY (book_id) REFERENCES public.book(book_id) ON DELETE SET NULL;
)";

// As mysqldump writes a database: back quotes, version comments, KEY and UNIQUE KEY, index
// options, unsigned counters, display widths, prefix lengths and table options.
const char* const kMysqlDump = R"(-- MySQL dump 10.13  Distrib 8.0.36, for Linux (x86_64)
--
-- Host: localhost    Database: shop
-- ------------------------------------------------------

/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET NAMES utf8mb4 */;
/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;

--
-- Table structure for table `category`
--

DROP TABLE IF EXISTS `category`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!50503 SET character_set_client = utf8mb4 */;
CREATE TABLE `category` (
  `category_id` int unsigned NOT NULL AUTO_INCREMENT,
  `name` varchar(100) NOT NULL,
  `parent_id` int unsigned DEFAULT NULL,
  `active` tinyint(1) NOT NULL DEFAULT '1',
  PRIMARY KEY (`category_id`) USING BTREE,
  UNIQUE KEY `uq_category_name` (`name`),
  KEY `fk_category_parent` (`parent_id`),
  CONSTRAINT `fk_category_parent` FOREIGN KEY (`parent_id`) REFERENCES `category` (`category_id`) ON DELETE SET NULL
) ENGINE=InnoDB AUTO_INCREMENT=12 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Table structure for table `product`
--

DROP TABLE IF EXISTS `product`;
CREATE TABLE `product` (
  `product_id` bigint unsigned NOT NULL AUTO_INCREMENT,
  `category_id` int unsigned NOT NULL,
  `sku` varchar(40) NOT NULL,
  `title` varchar(255) NOT NULL,
  `description` longtext,
  `price` decimal(10,2) NOT NULL DEFAULT '0.00',
  `created_at` datetime NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`product_id`),
  UNIQUE KEY `uq_product_sku` (`sku`),
  UNIQUE KEY `uq_product_cat_sku` (`category_id`,`sku`),
  KEY `idx_product_title` (`title`(50)) USING BTREE COMMENT 'recherche',
  CONSTRAINT `fk_product_category` FOREIGN KEY (`category_id`) REFERENCES `category` (`category_id`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci COMMENT='Articles';

--
-- Table structure for table `product_tag`
--

DROP TABLE IF EXISTS `product_tag`;
CREATE TABLE `product_tag` (
  `product_id` bigint unsigned NOT NULL,
  `tag` varchar(60) NOT NULL,
  PRIMARY KEY (`product_id`,`tag`(30)),
  CONSTRAINT `fk_tag_product` FOREIGN KEY (`product_id`) REFERENCES `product` (`product_id`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;
)";

// As sqlite3's .schema shows a database made by hand: double quotes, brackets and back
// quotes in one script, keys declared on their column, indexes after the tables.
const char* const kSqliteSchema = R"(CREATE TABLE "artist" (
  [ArtistId] INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" NVARCHAR(120) NOT NULL
);
CREATE TABLE [album]
(
    [AlbumId] INTEGER  NOT NULL,
    "Title" NVARCHAR(160)  NOT NULL,
    `ArtistId` INTEGER  NOT NULL,
    CONSTRAINT [PK_Album] PRIMARY KEY  ([AlbumId]),
    FOREIGN KEY ([ArtistId]) REFERENCES "artist" ([ArtistId])
		ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE track (
  track_id INTEGER NOT NULL PRIMARY KEY,
  album_id INTEGER REFERENCES [album]([AlbumId]) ON DELETE SET NULL,
  name TEXT NOT NULL,
  track_no INTEGER NOT NULL,
  UNIQUE (album_id, track_no)
);
CREATE INDEX [IFK_AlbumArtistId] ON "album" ([ArtistId]);
CREATE UNIQUE INDEX "track_name" ON track (name, album_id);
)";

// As sqlite3's .schema shows a database whose tables count their rows with AUTOINCREMENT:
// the key declared after the columns with its AUTOINCREMENT, SQLite's own sqlite_sequence
// table (which SQLite refuses to be given: the original runs without it), key columns of
// every kind of NOT NULL.
const char* const kSqliteAutoincrement = R"(CREATE TABLE IF NOT EXISTS "customer" (
	"id"	INTEGER,
	"name"	TEXT NOT NULL,
	"email"	TEXT UNIQUE,
	PRIMARY KEY("id" AUTOINCREMENT)
);
CREATE TABLE sqlite_sequence(name,seq);
CREATE TABLE IF NOT EXISTS "country" (
	"code"	TEXT NOT NULL,
	"label"	TEXT,
	PRIMARY KEY("code")
);
CREATE TABLE IF NOT EXISTS "orders" (
	"id"	INTEGER NOT NULL,
	"customer_id"	INTEGER NOT NULL,
	"country_code"	TEXT,
	"placed_at"	TEXT DEFAULT CURRENT_TIMESTAMP,
	PRIMARY KEY("id" AUTOINCREMENT),
	FOREIGN KEY("customer_id") REFERENCES "customer"("id") ON DELETE CASCADE,
	FOREIGN KEY("country_code") REFERENCES "country"("code")
);
CREATE TABLE IF NOT EXISTS "order_line" (
	"order_id"	INTEGER NOT NULL,
	"line_no"	INTEGER NOT NULL,
	"qty"	INTEGER NOT NULL DEFAULT 1,
	PRIMARY KEY("order_id","line_no"),
	FOREIGN KEY("order_id") REFERENCES "orders"("id")
);
)";

// Courses and their sections, whose key is made of the keys of the course and of the term
// and which enrolments refer to: many sections for a course and for a term, no unique key.
const char* const kCourses = R"(CREATE TABLE student (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40) NOT NULL);
CREATE TABLE course (dept CHAR(4) NOT NULL, num SMALLINT NOT NULL, title VARCHAR(60), PRIMARY KEY (dept, num));
CREATE TABLE term (code CHAR(6) NOT NULL PRIMARY KEY);
CREATE TABLE section (
  dept CHAR(4) NOT NULL,
  num SMALLINT NOT NULL,
  code CHAR(6) NOT NULL,
  cap INTEGER,
  PRIMARY KEY (dept, num, code),
  FOREIGN KEY (dept, num) REFERENCES course (dept, num),
  FOREIGN KEY (code) REFERENCES term (code)
);
CREATE TABLE enrolment (
  id INTEGER NOT NULL,
  dept CHAR(4) NOT NULL,
  num SMALLINT NOT NULL,
  code CHAR(6) NOT NULL,
  grade CHAR(2),
  PRIMARY KEY (id, dept, num, code),
  FOREIGN KEY (id) REFERENCES student (id),
  FOREIGN KEY (dept, num, code) REFERENCES section (dept, num, code)
);
)";

// PostgreSQL's enumerated types, which the columns name: the regenerated script creates them
// ahead of the tables.
const char* const kPgEnum = R"(CREATE TYPE mood AS ENUM ('sad', 'ok', 'happy');
CREATE TYPE level AS ENUM ('low', 'high');
CREATE TABLE person (
  id integer NOT NULL PRIMARY KEY,
  name varchar(40) NOT NULL,
  current_mood mood DEFAULT 'ok',
  energy level NOT NULL
);
)";

// Departments and employees that refer to one another, each through a nullable key: the
// keys come after both tables; SQLite, which checks references only when rows come, takes
// them in CREATE TABLE.
const char* const kMutualReferences = R"(CREATE TABLE dept (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40), head_id INTEGER);
CREATE TABLE emp (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40) NOT NULL, dept_id INTEGER NOT NULL);
ALTER TABLE dept ADD FOREIGN KEY (head_id) REFERENCES emp (id);
ALTER TABLE emp ADD FOREIGN KEY (dept_id) REFERENCES dept (id) ON DELETE CASCADE;
)";
const char* const kMutualReferencesSqlite = R"(CREATE TABLE dept (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40),
  head_id INTEGER REFERENCES emp (id));
CREATE TABLE emp (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40) NOT NULL,
  dept_id INTEGER NOT NULL REFERENCES dept (id) ON DELETE CASCADE);
)";

// Left out: mariadb/spring_batch.sql, whose table without a primary key
// (BATCH_JOB_EXECUTION_PARAMS) becomes an entity without an identifier: its logical model
// marks the missing key as an error and no script is generated until the user gives the
// entity an identifier. Under the sanitizers each 2,000-table sample takes about 20 s
// (load 8).
const RoundTripCase kCases[] = {
    {"postgresql/chinook.sql", EngineKind::Postgres, SGBD_POSTGRESQL, "\""},
    {"mysql/chinook.sql", EngineKind::MariaDb, SGBD_MYSQL, "`"},
    {"sqlite/chinook.sql", EngineKind::Sqlite, SGBD_SQLITE, "[]"},
    {"sqlite/synthetic_2000.sql", EngineKind::Sqlite, SGBD_SQLITE, "[]"},
    {"postgresql/synthetic_2000.sql", EngineKind::Postgres, SGBD_POSTGRESQL, "\""},
    {"mysql/synthetic_2000.sql", EngineKind::MariaDb, SGBD_MYSQL, "`"},
    {"pg_dump", EngineKind::Postgres, SGBD_POSTGRESQL, "\"", kPgDump},
    {"mysqldump", EngineKind::MariaDb, SGBD_MYSQL, "`", kMysqlDump},
    {"sqlite_schema", EngineKind::Sqlite, SGBD_SQLITE, "[]", kSqliteSchema},
    {"sqlite_autoincrement", EngineKind::Sqlite, SGBD_SQLITE, "\"", kSqliteAutoincrement},
    {"courses_postgresql", EngineKind::Postgres, SGBD_POSTGRESQL, "\"", kCourses},
    {"courses_mariadb", EngineKind::MariaDb, SGBD_MARIADB, "`", kCourses},
    {"courses_sqlite", EngineKind::Sqlite, SGBD_SQLITE, "\"", kCourses},
    {"pg_enum", EngineKind::Postgres, SGBD_POSTGRESQL, "\"", kPgEnum},
    {"mutual_postgresql", EngineKind::Postgres, SGBD_POSTGRESQL, "", kMutualReferences, nullptr, 2},
    {"mutual_mariadb", EngineKind::MariaDb, SGBD_MARIADB, "", kMutualReferences, nullptr, 2},
    {"mutual_sqlite", EngineKind::Sqlite, SGBD_SQLITE, "", kMutualReferencesSqlite},
};

// Tables sorted, each with its columns (sorted: the model orders them its own way; "!" for
// NOT NULL, which a key column is whether the engine says so or not, except in SQLite, whose
// keys accept NULL unless they say so or are its INTEGER PRIMARY KEY), its primary key, its
// unique keys and its foreign keys with their actions; sequences that MariaDB lists as
// tables left out.
QString CatalogueText(const Schema& schema, const QStringList& sequences, EngineKind kind)
{
    auto lower = [](QStringList names, bool sorted) {
        for (QString& c : names)
            c = c.toLower();
        if (sorted)
            names.sort();
        return names;
    };
    QStringList text;
    for (const SchemaTable& t : schema.tables) {
        if (sequences.contains(t.name.toLower()))
            continue;
        const QStringList primary = lower(t.primaryKey.columns, true);
        QStringList columns;
        for (const SchemaColumn& c : t.columns) {
            const bool keyNotNull = primary.contains(c.name.toLower())
                                    && (kind != EngineKind::Sqlite
                                        || (primary.size() == 1 && c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0));
            columns << c.name.toLower() + (c.notNull || keyNotNull ? QStringLiteral("!") : QString());
        }
        columns.sort();
        QStringList keys;
        if (!primary.isEmpty())
            keys << QStringLiteral("PK(") + primary.join(u',') + u')';
        for (const SchemaKey& u : t.uniques)
            keys << QStringLiteral("UQ(") + lower(u.columns, true).join(u',') + u')';
        for (const SchemaForeignKey& f : t.foreignKeys) {
            // Pairs sorted by column: the model may list a key's columns in another order.
            QStringList pairs;
            for (qsizetype i = 0; i < f.columns.size(); ++i)
                pairs << f.columns[i].toLower() + u'>' + f.refColumns.value(i).toLower();
            pairs.sort();
            keys << QStringLiteral("FK->%1(%2) delete %3 update %4")
                        .arg(f.refTable.toLower(), pairs.join(u','), f.onDelete, f.onUpdate);
        }
        keys.sort();
        text << QStringLiteral("table %1\n  columns %2\n  %3").arg(t.name.toLower(), columns.join(u','), keys.join(QStringLiteral("\n  ")));
    }
    text.sort();
    return text.join(u'\n');
}

class RetroRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RetroRoundTrip, GeneratedScriptCreatesTheSameTablesAndKeys)
{
    const RoundTripCase& c = GetParam();
    if (c.blocked)
        GTEST_SKIP() << c.blocked;
    QString script;
    std::unique_ptr<SqlEngine> engine;
    if (c.script) {
        script = QString::fromUtf8(c.script);
        QString why;
        bool failed = false;
        engine = MakeEngine(c.engine, &why, &failed);
        if (!engine) {
            if (failed)
                FAIL() << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
    } else {
        OpenSample(c.file, c.engine, script, engine);
        if (IsSkipped() || HasFatalFailure())
            return;
    }

    // The model, as the dialog builds it, in a document of the script's system.
    QString error;
    const QString generated = RegeneratedScript(script, c.sgbd, QString::fromLatin1(c.quotes), &error,
                                                 c.keyPosition);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(generated.isEmpty());

    QString space = QString::fromLatin1(c.file);
    space.replace(u'/', u'_');
    if (space.endsWith(QLatin1String(".sql")))
        space.chop(int(qstrlen(".sql")));
    {
        QFile out(testsupport::outputDir() + QStringLiteral("/retro_") + space + QStringLiteral(".sql"));
        if (out.open(QIODevice::WriteOnly))
            out.write(generated.toUtf8());
    }
    Schema original, regenerated;
    // A dump names the schema it was taken from: the original runs in the test's own.
    QString originalScript = script;
    if (c.engine == EngineKind::Postgres)
        originalScript.replace(QStringLiteral("public."), QStringLiteral("rt_orig_") + space + u'.');
    // SQLite makes its own tables and refuses to be given them.
    if (c.engine == EngineKind::Sqlite)
        originalScript.remove(QRegularExpression(QStringLiteral(R"(CREATE TABLE sqlite_\w+\([^)]*\);)")));
    ASSERT_TRUE(RunAndRead(*engine, c.engine, QStringLiteral("rt_orig_") + space, originalScript, original));
    ASSERT_TRUE(RunAndRead(*engine, c.engine, QStringLiteral("rt_gen_") + space, generated, regenerated));
    EXPECT_EQ(CatalogueText(regenerated, {}, c.engine), CatalogueText(original, Sequences(script), c.engine));
}

INSTANTIATE_TEST_SUITE_P(Samples, RetroRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             QString name = QString::fromLatin1(info.param.file);
                             if (name.endsWith(QLatin1String(".sql")))
                                 name.chop(int(qstrlen(".sql")));
                             name.replace(u'/', u'_');
                             return name.toStdString();
                         });

} // namespace
