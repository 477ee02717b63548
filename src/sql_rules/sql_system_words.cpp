/*
 * Answers, for one database code, whether a name is among that system's refused words, what those
 * words are, and which quote characters delimit a name there. The words are kept as
 * blank-separated literals, split into hash sets on the first lookup and unchanged afterwards.
 * Both word queries go through SystemWords, which gives a null pointer for a code without a list;
 * each caller must test for it. The quote characters come from a separate switch that has an
 * answer for every code, so a system without a word list can still have its names quoted.
 */
#include "sql_rules/sql_system_words.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

#include "sql_rules/sql_types.h"

namespace {

// Each list holds the words the system's parser refuses as a column or table name (the
// words it reserves and still accepts there are left out: quoting them would only change
// the script). Lower case, blank-separated.

// PostgreSQL 15: the keywords of the categories "reserved" and "type or function name".
const char* const kPostgreSql =
    "all analyse analyze and any array as asc asymmetric authorization binary both case cast check collate "
    "collation column concurrently constraint create cross current_catalog current_date current_role "
    "current_schema current_time current_timestamp current_user default deferrable desc distinct do else end "
    "except false fetch for foreign freeze from full grant group having ilike in initially inner intersect into "
    "is isnull join lateral leading left like limit localtime localtimestamp natural not notnull null offset on "
    "only or order outer overlaps placing primary references returning right select session_user similar some "
    "symmetric table tablesample then to trailing true union unique user using variadic verbose when where "
    "window with";

// Shared by MySQL 8 and MariaDB 10.11.
const char* const kMySqlFamily =
    "accessible add all alter analyze and as asc asensitive before between bigint binary blob both by call "
    "cascade case change char character check collate column condition constraint continue convert create "
    "cross current_date current_time current_timestamp current_user cursor databases day_hour day_microsecond "
    "day_minute day_second dec decimal declare default delayed delete desc describe deterministic distinct "
    "distinctrow div double drop dual each else elseif enclosed escaped except exists exit explain false fetch "
    "float float4 float8 for force foreign from fulltext grant group having high_priority hour_microsecond "
    "hour_minute hour_second if ignore in index infile inner inout insensitive insert int int1 int2 int3 int4 "
    "int8 integer intersect interval into is iterate join key keys kill leading leave left like limit linear "
    "lines load localtime localtimestamp lock long longblob longtext loop low_priority "
    "master_ssl_verify_server_cert match maxvalue mediumblob mediumint mediumtext middleint minute_microsecond "
    "minute_second mod modifies natural not no_write_to_binlog null numeric on optimize optionally or order out "
    "outer outfile over partition precision primary procedure purge range read read_write reads real recursive "
    "references regexp release rename repeat replace require resignal restrict return revoke right rlike "
    "row_number rows schemas second_microsecond select sensitive separator set show signal smallint spatial "
    "specific sql sql_big_result sql_calc_found_rows sql_small_result sqlexception sqlstate sqlwarning ssl "
    "starting straight_join table terminated then tinyblob tinyint tinytext to trailing trigger true undo union "
    "unique unlock unsigned update usage use using utc_date utc_time utc_timestamp values varbinary varchar "
    "varcharacter varying when where while with write xor year_month zerofill";

// Added to the shared list for MySQL alone: "rank" and "window" are refused there but not for
// MariaDB. A word that both systems refuse belongs in kMySqlFamily. As in the other lists, each
// line but the last must end with a blank, because adjacent literals are joined as they stand and
// two words would otherwise merge into one.
const char* const kMySqlOnly =
    "cube cume_dist database dense_rank empty first_value function generated get grouping groups "
    "io_after_gtids io_before_gtids json_table lag last_value lateral lead manual master_bind nth_value ntile of "
    "optimizer_costs option parallel percent_rank qualify rank row schema stored system tablesample virtual "
    "window";

// The MariaDB counterpart of kMySqlOnly: "offset" and "returning" are refused for MariaDB but not
// for MySQL.
const char* const kMariaDbOnly =
    "current_role delete_domain_id do_domain_ids ignore_domain_ids master_demote_to_replica "
    "master_demote_to_slave offset page_checksum parse_vcol_expr portion ref_system_id returning "
    "stats_auto_recalc stats_persistent stats_sample_pages";

// SQLite 3.40: the keywords that its parser takes as no name.
const char* const kSqlite =
    "add all alter and as autoincrement between case check collate commit constraint create default deferrable "
    "delete distinct drop else escape except exists foreign from group having if in index insert intersect into "
    "is isnull join limit not nothing notnull null on or order primary references returning select set table "
    "then to transaction union unique update using values when where";

// Transact-SQL's reserved keywords.
const char* const kSqlServer =
    "add all alter and any as asc authorization backup begin between break browse bulk by cascade case check "
    "checkpoint close clustered coalesce collate column commit compute constraint contains containstable "
    "continue convert create cross current current_date current_time current_timestamp current_user cursor "
    "database dbcc deallocate declare default delete deny desc disk distinct distributed double drop dump else "
    "end errlvl escape except exec execute exists exit external fetch file fillfactor for foreign freetext "
    "freetexttable from full function goto grant group having holdlock identity identity_insert identitycol if "
    "in index inner insert intersect into is join key kill left like lineno load merge national nocheck "
    "nonclustered not null nullif of off offsets on open opendatasource openquery openrowset openxml option or "
    "order outer over percent pivot plan precision primary print proc procedure public raiserror read readtext "
    "reconfigure references replication restore restrict return revert revoke right rollback rowcount "
    "rowguidcol rule save schema securityaudit select semantickeyphrasetable semanticsimilaritydetailstable "
    "semanticsimilaritytable session_user set setuser shutdown some statistics system_user table tablesample "
    "textsize then to top tran transaction trigger truncate try_convert tsequal union unique unpivot update "
    "updatetext use user values varying view waitfor when where while with within writetext";

// Adaptive Server Enterprise's reserved words.
const char* const kSybase =
    "add all alter and any arith_overflow as asc at authorization avg begin between break browse bulk by "
    "cascade case char_convert check checkpoint close clustered coalesce commit compute confirm connect "
    "constraint continue controlrow convert count count_big create current cursor database dbcc deallocate "
    "declare decrypt default delete desc deterministic disk distinct double drop dummy dump else encrypt end "
    "endtran errlvl errordata errorexit escape except exclusive exec execute exists exit exp_row_size external "
    "fetch fillfactor for foreign from goto grant group having holdlock identity identity_gap identity_start if "
    "in index inout insensitive insert install intersect into is isolation jar join key kill level like lineno "
    "load lob_compression lock materialized max max_rows_per_page min mirror mirrorexit modify national new "
    "noholdlock nonclustered nonscrollable non_sensitive not null nullif numeric_truncation of off offsets on "
    "once online only open option or order out output over partition perm permanent plan prepare primary print "
    "privileges proc procedure processexit proxy_table public quiesce raiserror read readpast readtext "
    "reconfigure references remove reorg replace replication reservepagegap return returns revoke role "
    "rollback rowcount rows rule save schema scroll scrollable select semi_sensitive set setuser shared "
    "shutdown some statistics stringsize stripe sum syb_identity syb_restree syb_terminate table temp temporary "
    "textsize to tracefile tran transaction trigger truncate tsequal union unique unpartition update use user "
    "user_option using values varying view waitfor when where while with work writetext xmlextract xmlparse "
    "xmltest xmlvalidate";

// Oracle's SQL reserved words.
const char* const kOracle =
    "access add all alter and any as asc audit between by char check cluster column comment compress connect "
    "create current date decimal default delete desc distinct drop else exclusive exists file float for from "
    "grant group having identified immediate in increment index initial insert integer intersect into is level "
    "like lock long maxextents minus mlslabel mode modify noaudit nocompress not nowait null number of offline "
    "on online option or order pctfree prior privileges public raw rename resource revoke row rowid rownum rows "
    "select session set share size smallint start successful synonym sysdate table then to trigger uid union "
    "unique update user validate values varchar varchar2 view whenever where with";

// Merges several lists into one set, which is how the MySQL and MariaDB sets share their common
// part. A word present in two lists is stored once, so an overlap between lists does no harm.
QSet<QString> Words(std::initializer_list<const char*> lists)
{
    QSet<QString> words;
    for (const char* list : lists) {
        // The lists are plain ASCII, so reading them as Latin-1 loses nothing. Skipping empty
        // parts means a doubled or trailing blank adds no empty word, and an empty name is
        // therefore never found in a set.
        const QStringList split = QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
        for (const QString& word : split)
            words.insert(word);
    }
    return words;
}

// The pointer refers to a static set, so callers may keep it without owning it and must not delete
// it. Null means that the system has no list, which is different from an empty set.
const QSet<QString>* SystemWords(int sgbd)
{
    // All seven sets are built on the first call, whatever the code, since these lines run before
    // the switch. The language makes the initialisation of local statics thread-safe, and the sets
    // are constant afterwards, so later lookups need no lock.
    static const QSet<QString> postgreSql = Words({kPostgreSql});
    static const QSet<QString> mySql = Words({kMySqlFamily, kMySqlOnly});
    static const QSet<QString> mariaDb = Words({kMySqlFamily, kMariaDbOnly});
    static const QSet<QString> sqlite = Words({kSqlite});
    static const QSet<QString> sqlServer = Words({kSqlServer});
    static const QSet<QString> sybase = Words({kSybase});
    static const QSet<QString> oracle = Words({kOracle});
    // A new system needs its list, its static set above and a case here; without the case its code
    // falls to the default and no word is refused for it.
    switch (sgbd) {
    case SGBD_POSTGRESQL: return &postgreSql;
    case SGBD_MYSQL: return &mySql;
    case SGBD_MARIADB: return &mariaDb;
    case SGBD_SQLITE: return &sqlite;
    case SGBD_SQLSERVER: return &sqlServer;
    case SGBD_SYBASE: return &sybase;
    case SGBD_ORACLE: return &oracle;
    // Covers Access, DB2, the XML export and the custom profile, as well as any number that is not
    // an SgbdCode.
    default: return nullptr;
    }
}

} // namespace

// Looks only in the system's own list, not in the common SQL words of IsSqlReservedWord, so the
// two checks can differ: "KEY" is refused for MySQL though it is not in the common list, and for
// PostgreSQL it is in neither.
bool IsSystemReservedWord(const QString& name, int sgbd)
{
    const QSet<QString>* words = SystemWords(sgbd);
    // The longest listed word, "semanticsimilaritydetailstable", has 30 characters, so the limit
    // of 40 turns away no match and spares long names the scan and the hash. A listed word of more
    // than 40 characters would never be found unless the limit were raised.
    if (!words || name.size() > 40)
        return false;
    // Asked for every name of a script: most are in lower case already.
    const bool lower = std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isUpper(); });
    // The sets hold lower case only, so a name with a capital must be lowered first: "LineNo" is
    // looked up as "lineno". A name without capitals is passed as it is, which saves a new string.
    return words->contains(lower ? name : name.toLower());
}

// Builds a new list on each call, so the caller may change it without touching the set behind the
// lookups.
QStringList SystemReservedWords(int sgbd)
{
    const QSet<QString>* words = SystemWords(sgbd);
    if (!words)
        return {};
    QStringList list(words->cbegin(), words->cend());
    // Needed because a QSet has no defined order, and the order can differ from one run to the
    // next. The sort is by code unit, which puts "_" before the letters: for SQL Server
    // "identity_insert" comes before "identitycol".
    list.sort();
    return list;
}

// The result has the form QuoteSqlName expects: two characters give the opening and closing quote,
// a single one serves for both. It is never empty, so QuoteSqlName given this text always adds
// quotes: "KEY" for MySQL becomes `KEY`.
QString SystemIdentifierQuotes(int sgbd)
{
    switch (sgbd) {
    case SGBD_SQLSERVER:
    case SGBD_SYBASE:
    // Access takes square brackets as well, although SystemWords has no list for it.
    case SGBD_ACCESS: return QStringLiteral("[]");
    case SGBD_MYSQL:
    case SGBD_MARIADB: return QStringLiteral("`");
    // The double quote is the delimiter of standard SQL. It serves PostgreSQL, Oracle, SQLite and
    // DB2, and also the XML export, the custom profile and unknown codes, so a new system with
    // other quotes needs its own case.
    default: return QStringLiteral("\"");
    }
}
