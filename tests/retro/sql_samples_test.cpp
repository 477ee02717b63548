// Real scripts of public sample databases, each analysed with the settings a user of its
// database system would choose: the tables, some columns with their types, the keys, and
// what was not understood kept in the untreated text.
#include <gtest/gtest.h>

#include "sql_rules/sql_types.h"
#include "retro_support.h"
#include "support/shared_dir.h"

using retrotest::DescribeTable;
using retrotest::FindTable;

namespace {

// Totals over a whole script. They reveal a table, column or key that was lost or read twice in
// places where the tests compare no lines.
struct Counts {
    int tables = 0;
    int columns = 0;
    int primaryKeys = 0; // tables with an identifier
    // Constraints, not columns: a foreign key on three columns counts once.
    int foreignKeys = 0;
    int uniques = 0;
    int tableComments = 0;
    int columnComments = 0;
};

// Walks every element of every table left by the run. Primary keys are told by the columns'
// identifier flag, while foreign keys and uniques are counted from the key records, so the two
// sides of the analyser's result are both exercised.
Counts Count(const CAnalyseurLDD& a)
{
    Counts counts;
    for (const auto& table : a.lstInstructions) {
        ++counts.tables;
        if (!table->strCommentaire.isEmpty())
            ++counts.tableComments;
        // Starts again for each table, so a composite key adds one to the total and not one per
        // column.
        bool identifier = false;
        for (const auto& e : table->lstElements) {
            if (e->IsColumn()) {
                ++counts.columns;
                identifier = identifier || e->parametre.bIdentifiant;
                if (!e->strCommentaire.isEmpty())
                    ++counts.columnComments;
            }
            // Outside the column test on purpose, since an element that is not a column can carry
            // constraints too.
            counts.foreignKeys += int(e->lstContraintes.size());
            counts.uniques += int(e->lstUniques.size());
        }
        if (identifier)
            ++counts.primaryKeys;
    }
    return counts;
}

// Gives the tests a loaded and analysed sample, and the first lines of one of its tables. Its
// Analyse hides the helper of the same name in retrotest, which is why the call inside is
// qualified.
class SqlSamples : public ::testing::Test
{
protected:
    std::unique_ptr<CAnalyseurLDD> Analyse(const char* file, int sgbd, const char* quotes)
    {
        // An empty script gives null, which the ASSERT_TRUE at the head of each test turns into a
        // failure before the pointer is used.
        const QString script = retrotest::ReadSample(QString::fromLatin1(file));
        if (script.isEmpty())
            return nullptr;
        return retrotest::Analyse(script, sgbd, QString::fromLatin1(quotes));
    }

    void SetUp() override
    {
        // Only the absence of the whole shared directory skips the tests. If the directory is
        // there but one script is not, the test of that script fails.
        if (testsupport::sharedDir().isEmpty())
            GTEST_SKIP() << "shared sample scripts absent";
    }

    // Takes the first `count` lines of the description, which run on into the keys once the
    // columns are used up: "album" has three columns, so five lines add its PK and its FK. A count
    // beyond the end returns what there is.
    static QStringList Columns(const CAnalyseurLDD& a, const char* table, int count)
    {
        const CInstructionLDD* t = FindTable(a, QString::fromLatin1(table));
        // An unknown table gives a list of one line, so the comparison fails with a readable text
        // and last() still has an element to return.
        return t ? DescribeTable(*t).mid(0, count) : QStringList{QStringLiteral("(absente)")};
    }
};

// The sample describes one schema for several database systems, so the totals must agree whatever
// the dialect, while the types are checked in each test.
void ExpectChinookCounts(const CAnalyseurLDD& a, int primaryKeys)
{
    const Counts counts = Count(a);
    EXPECT_EQ(counts.tables, 11);
    EXPECT_EQ(counts.columns, 64);
    EXPECT_EQ(counts.primaryKeys, primaryKeys);
    EXPECT_EQ(counts.foreignKeys, 11);
    EXPECT_EQ(counts.uniques, 0);
}

TEST_F(SqlSamples, ChinookPostgreSql)
{
    const auto a = Analyse("postgresql/chinook.sql", SGBD_POSTGRESQL, "\"");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    ExpectChinookCounts(*a, 11);
    // Only cascades have flags of their own. The NO ACTION clauses are kept as written and printed
    // between angle brackets.
    EXPECT_EQ(Columns(*a, "album", 5),
              (QStringList{QStringLiteral("album_id : entier 32 NN PK1"),
                           QStringLiteral("title : texte variable ascii 160 NN"),
                           QStringLiteral("artist_id : entier 32 NN FK"), QStringLiteral("PK(album_id)"),
                           QStringLiteral("FK(artist_id)->artist(artist_id) <ON DELETE NO ACTION ON UPDATE NO ACTION>")}));
    // Both columns are at once part of the primary key and foreign keys, so the marks add up.
    // Three lines stop just before the FK lines.
    EXPECT_EQ(Columns(*a, "playlist_track", 3),
              (QStringList{QStringLiteral("playlist_id : entier 32 NN PK1 FK"),
                           QStringLiteral("track_id : entier 32 NN PK2 FK"),
                           QStringLiteral("PK(playlist_id,track_id)")}));
    EXPECT_EQ(Columns(*a, "invoice", 9).last(), QStringLiteral("total : decimal 10,2 NN"));
    // Plain indexes are not keys: they stay, every one of them.
    EXPECT_EQ(a->strNonTraite.count(QStringLiteral("CREATE INDEX")), 11);
    // Starting with the first index shows that no statement ahead of it was left over.
    EXPECT_TRUE(a->strNonTraite.startsWith(QStringLiteral("CREATE INDEX album_artist_id_idx ON album (artist_id);")));
}

TEST_F(SqlSamples, ChinookMySql)
{
    const auto a = Analyse("mysql/chinook.sql", SGBD_MYSQL, "`");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    ExpectChinookCounts(*a, 11);
    EXPECT_EQ(Columns(*a, "Employee", 7),
              (QStringList{QStringLiteral("EmployeeId : entier 32 NN PK1"),
                           QStringLiteral("LastName : texte variable unicode 20 NN"),
                           QStringLiteral("FirstName : texte variable unicode 20 NN"),
                           QStringLiteral("Title : texte variable unicode 30"), QStringLiteral("ReportsTo : entier 32 FK"),
                           QStringLiteral("BirthDate : date-heure"), QStringLiteral("HireDate : date-heure")}));
    EXPECT_EQ(a->strNonTraite.count(QStringLiteral("CREATE INDEX `IFK_")), 11);
}

TEST_F(SqlSamples, ChinookSqliteWithForwardReferences)
{
    const auto a = Analyse("sqlite/chinook.sql", SGBD_SQLITE, "[]");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    ExpectChinookCounts(*a, 11);
    // Album refers to Artist, created after it.
    EXPECT_EQ(Columns(*a, "Album", 5),
              (QStringList{QStringLiteral("AlbumId : entier 8 NN PK1"),
                           QStringLiteral("Title : texte variable unicode 160 NN"),
                           QStringLiteral("ArtistId : entier 8 NN FK"), QStringLiteral("PK(AlbumId)"),
                           QStringLiteral("FK(ArtistId)->Artist(ArtistId) <ON DELETE NO ACTION ON UPDATE NO ACTION>")}));
    // The analyser keeps the DROP statements as untreated text, one for each of the 11 tables,
    // without taking them for tables.
    EXPECT_EQ(a->strNonTraite.count(QStringLiteral("DROP TABLE IF EXISTS [")), 11);
    EXPECT_EQ(a->strNonTraite.count(QStringLiteral("CREATE INDEX [IFK_")), 11);
}

TEST_F(SqlSamples, ChinookOracle)
{
    const auto a = Analyse("oracle/chinook.sql", SGBD_ORACLE, "\"");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    ExpectChinookCounts(*a, 11);
    // A NUMBER without digits has no size to convert and stays a free type under its own name,
    // whereas UnitPrice, which has digits, becomes a decimal.
    EXPECT_EQ(Columns(*a, "Track", 9),
              (QStringList{QStringLiteral("TrackId : libre 'NUMBER' NN PK1"),
                           QStringLiteral("Name : texte variable ascii 200 NN"),
                           QStringLiteral("AlbumId : libre 'NUMBER' FK"), QStringLiteral("MediaTypeId : libre 'NUMBER' NN FK"),
                           QStringLiteral("GenreId : libre 'NUMBER' FK"), QStringLiteral("Composer : texte variable ascii 220"),
                           QStringLiteral("Milliseconds : libre 'NUMBER' NN"), QStringLiteral("Bytes : libre 'NUMBER'"),
                           QStringLiteral("UnitPrice : decimal 10,2 NN")}));
    // Equality on the whole text means that nothing else in the script may be left, and that the
    // remaining commands are joined by CR LF.
    EXPECT_EQ(a->strNonTraite, QStringLiteral("commit;\r\nexit;"));
}

TEST_F(SqlSamples, ChinookSqlServerReadsClusteredKeys)
{
    const auto a = Analyse("sqlserver/chinook.sql", SGBD_SQLSERVER, "[]");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    // "PRIMARY KEY CLUSTERED (...)" is a primary key like any other.
    ExpectChinookCounts(*a, 11);
    EXPECT_EQ(Columns(*a, "Album", 5),
              (QStringList{QStringLiteral("AlbumId : entier 32 NN PK1"), QStringLiteral("Title : texte variable unicode 160 NN"),
                           QStringLiteral("ArtistId : entier 32 NN FK"), QStringLiteral("PK(AlbumId)"),
                           QStringLiteral("FK(ArtistId)->Artist(ArtistId) <ON DELETE NO ACTION ON UPDATE NO ACTION>")}));
    EXPECT_EQ(Columns(*a, "PlaylistTrack", 3),
              (QStringList{QStringLiteral("PlaylistId : entier 32 NN PK1 FK"), QStringLiteral("TrackId : entier 32 NN PK2 FK"),
                           QStringLiteral("PK(PlaylistId,TrackId)")}));
    EXPECT_FALSE(a->strNonTraite.contains(QStringLiteral("CLUSTERED")));
    // "GO" ends a batch of statements: nothing of it is left.
    EXPECT_EQ(a->strNonTraite.split(QStringLiteral("\r\n")).count(QStringLiteral("GO")), 0);
}

TEST_F(SqlSamples, ChinookDb2)
{
    const auto a = Analyse("db2/chinook.sql", SGBD_DB2, "\"");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    ExpectChinookCounts(*a, 11);
    EXPECT_EQ(Columns(*a, "InvoiceLine", 5),
              (QStringList{QStringLiteral("InvoiceLineId : entier 32 NN PK1"), QStringLiteral("InvoiceId : entier 32 NN FK"),
                           QStringLiteral("TrackId : entier 32 NN FK"), QStringLiteral("UnitPrice : decimal 10,2 NN"),
                           QStringLiteral("Quantity : entier 32 NN")}));
}

TEST_F(SqlSamples, QuartzDb2)
{
    const auto a = Analyse("db2/quartz.sql", SGBD_DB2, "\"");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    const Counts counts = Count(*a);
    EXPECT_EQ(counts.tables, 11);
    EXPECT_EQ(counts.primaryKeys, 11);
    EXPECT_EQ(counts.foreignKeys, 5);
    // A key on three columns marks each of them with its rank, PK1 to PK3, yet gives a single PK
    // line and a single FK line.
    EXPECT_EQ(Columns(*a, "qrtz_simple_triggers", 8),
              (QStringList{QStringLiteral("sched_name : texte variable ascii 120 NN PK1 FK"),
                           QStringLiteral("trigger_name : texte variable ascii 80 NN PK2 FK"),
                           QStringLiteral("trigger_group : texte variable ascii 80 NN PK3 FK"),
                           QStringLiteral("repeat_count : entier 64 NN"), QStringLiteral("repeat_interval : entier 64 NN"),
                           QStringLiteral("times_triggered : entier 64 NN"),
                           QStringLiteral("PK(sched_name,trigger_name,trigger_group)"),
                           QStringLiteral("FK(sched_name,trigger_name,trigger_group)->qrtz_triggers(sched_name,trigger_name,trigger_group)")}));
    const QStringList details = Columns(*a, "qrtz_job_details", 10);
    // A type the model has no equivalent for is kept whole as a free type, its length included.
    EXPECT_EQ(details.last(), QStringLiteral("job_data : libre 'blob(2000)'"));
    // The search minds case. The DROP statements keep their capitals here although the tables
    // above are found under lower case names.
    EXPECT_EQ(a->strNonTraite.count(QStringLiteral("DROP TABLE QRTZ_")), 11);
}

TEST_F(SqlSamples, QuartzSybaseReadsItsGoBatches)
{
    // Sybase ends its statements with "go" lines, not ";".
    const auto a = Analyse("sybase/quartz.sql", SGBD_SYBASE, "[]");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    const Counts counts = Count(*a);
    EXPECT_EQ(counts.tables, 11);
    EXPECT_EQ(counts.primaryKeys, 11);
    // The word is searched together with the line ends around it, so that the letters "go" inside
    // a name do not count.
    EXPECT_FALSE(a->strNonTraite.contains(QStringLiteral("\r\ngo\r\n")));
    EXPECT_TRUE(a->strNonTraite.contains(
        QStringLiteral("ALTER TABLE QRTZ_TRIGGERS drop constraint FK_triggers_job_details;")));
}

TEST_F(SqlSamples, SpringBatchMariaDb)
{
    const auto a = Analyse("mariadb/spring_batch.sql", SGBD_MARIADB, "`");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ErrorText(), QString());
    const Counts counts = Count(*a);
    EXPECT_EQ(counts.tables, 6);
    // One table of the six has no primary key, so this total is lower than the number of tables.
    EXPECT_EQ(counts.primaryKeys, 5);
    EXPECT_EQ(counts.foreignKeys, 5);
    EXPECT_EQ(counts.uniques, 1);
    // The unique key on two columns shows in three places: the U mark, the index reference with
    // the column's position (@1, @2) and the UQ line. That line comes before the PK because keys
    // follow the order of the elements.
    EXPECT_EQ(Columns(*a, "BATCH_JOB_INSTANCE", 6),
              (QStringList{QStringLiteral("JOB_INSTANCE_ID : entier 64 NN PK1"), QStringLiteral("VERSION : entier 64"),
                           QStringLiteral("JOB_NAME : texte variable ascii 100 NN U Index_1_1@1"),
                           QStringLiteral("JOB_KEY : texte variable ascii 32 NN U Index_1_1@2"),
                           QStringLiteral("UQ(JOB_NAME,JOB_KEY)"), QStringLiteral("PK(JOB_INSTANCE_ID)")}));
    // Skips the first three lines to reach the dates. A DATETIME with a precision stays a free
    // type, and its DEFAULT clause goes to the complement.
    EXPECT_EQ(Columns(*a, "BATCH_JOB_EXECUTION", 6).mid(3),
              (QStringList{QStringLiteral("CREATE_TIME : libre 'DATETIME(6)' NN"),
                           QStringLiteral("START_TIME : libre 'DATETIME(6)' <DEFAULT NULL>"),
                           QStringLiteral("END_TIME : libre 'DATETIME(6)' <DEFAULT NULL>")}));
    // Nine is the six tables plus the three sequences counted below: the table option is left over
    // even though its table was read.
    EXPECT_EQ(a->strNonTraite.count(QStringLiteral("ENGINE=InnoDB;")), 9);
    EXPECT_EQ(a->strNonTraite.count(QStringLiteral("CREATE SEQUENCE BATCH_")), 3);
}

// Totals shared by the three dialects of one generated schema of 2000 tables. A difference in a
// single dialect points at the reading of that dialect. Each table has a primary key, so those two
// totals are equal.
void ExpectSynthetic(const CAnalyseurLDD& a)
{
    EXPECT_EQ(a.ErrorText(), QString());
    const Counts counts = Count(a);
    EXPECT_EQ(counts.tables, 2000);
    EXPECT_EQ(counts.columns, 20019);
    EXPECT_EQ(counts.primaryKeys, 2000);
    EXPECT_EQ(counts.foreignKeys, 3089);
    EXPECT_EQ(counts.uniques, 464);
}

TEST_F(SqlSamples, SyntheticPostgreSql)
{
    const auto a = Analyse("postgresql/synthetic_2000.sql", SGBD_POSTGRESQL, "\"");
    ASSERT_TRUE(a);
    ExpectSynthetic(*a);
    // Counted again because the shared check returns nothing, and the comments are checked for
    // this dialect only.
    const Counts counts = Count(*a);
    EXPECT_EQ(counts.tableComments, 621 + 1); // the first table also gets the script's heading comment
    EXPECT_EQ(counts.columnComments, 621);
    // These plain indexes stay in the untreated text and have no part in the 464 uniques.
    EXPECT_EQ(a->strNonTraite.count(QStringLiteral("CREATE INDEX ix_")), 2867);
}

TEST_F(SqlSamples, SyntheticMySql)
{
    const auto a = Analyse("mysql/synthetic_2000.sql", SGBD_MYSQL, "`");
    ASSERT_TRUE(a);
    ExpectSynthetic(*a);
    // Here the comment of a column stays in its complement, printed between angle brackets,
    // together with AUTO_INCREMENT. It does not become the column's own comment, which would print
    // between braces.
    EXPECT_EQ(Columns(*a, "t0003", 1),
              QStringList{QStringLiteral("id : entier 64 NN PK1 <AUTO_INCREMENT COMMENT 'column id of t0003'>")});
}

TEST_F(SqlSamples, SyntheticSqlite)
{
    // Names are quoted with double quotes here, where the other SQLite sample is read with
    // brackets.
    const auto a = Analyse("sqlite/synthetic_2000.sql", SGBD_SQLITE, "\"");
    ASSERT_TRUE(a);
    ExpectSynthetic(*a);
}

} // namespace
