#pragma once
// The body of one CREATE TABLE statement: the column definitions, then (through the key
// writers) the primary, alternate and foreign keys. Each pass writes one kind of item;
// the table loop calls them in a fixed order so that a table's columns always come before
// its constraints, and each item is closed by the separator of the next one.
#include <QString>

#include <vector>

struct MldColonne;
struct MldContext;
struct MldWriteOptions;
class MldTableContent;
class SqlWriteContext;
class SqlXmlOutput;

// One pass over a table. With `colonnes`, the column definitions; without, the keys.
// With `premiereListe`, the table's own key part: its borrowed key groups
// (lstSousTables) and its own key columns; without, its foreign-key groups
// (lstSousTables2). `tableName` is the unquoted table name; `xml` may be null.
void WriteCreateTable(MldTableContent& content, SqlWriteContext& ctx, const MldContext& mld,
                      const MldWriteOptions& options, int premiereListe, int colonnes,
                      const QString& tableName, SqlXmlOutput* xml);

// The columns outside the key (lstIndex): name, SQL type, NOT NULL, complement. UNIQUE is
// never written on the line: unique columns become alternate keys.
void WriteXmlColonnes(MldTableContent& content, SqlWriteContext& ctx, const MldWriteOptions& options,
                      SqlXmlOutput* xml);

// Closes the pending item of the current statement, if any.
void WriteSeparateur(SqlWriteContext& ctx);

// The table's ALTER TABLE header, the first time a constraint goes to the ALTER text.
void WriteEnteteAlter(SqlWriteContext& ctx);

// The key columns of a content in key order: its key groups (flattened recursively) merged
// with its own columns by order number (a column of a fictive entity is placed after the
// entries merged so far). At level 0 a list that already holds columns is left as it is:
// a content is flattened once per generation.
void CollectColonnes(MldTableContent& content, std::vector<MldColonne*>& list, int level);
