#pragma once
// The key constraints of a table: PRIMARY KEY, the alternate keys, and one FOREIGN KEY per
// group of columns that refers to another table. The document's settings decide where
// they go (the CREATE TABLE body or the table's ALTER TABLE statement after all tables)
// and how they are named (no name, "PK_T" prefixes or "T_PK" suffixes).
#include <QString>
#include <QStringList>

struct MldContext;
struct MldTable;
struct MldWriteOptions;
class MldTableContent;
class SqlWriteContext;
class SqlXmlOutput;

// The keys pass of a table. With `premiereListe`: the primary key and the alternate keys
// (when the table has key columns), then the foreign keys of the borrowed key groups;
// without: the foreign keys of the foreign-key groups. `tableName` is unquoted.
void WriteKeysPass(MldTableContent& content, SqlWriteContext& ctx, const MldContext& mld,
                   const MldWriteOptions& options, bool premiereListe, const QString& tableName,
                   SqlXmlOutput* xml);

// Starts a constraint: closes the pending item, opens the table's ALTER TABLE statement
// when the constraint is the first to go there, and writes "ADD " in the ALTER text.
void BeginConstraint(SqlWriteContext& ctx);

// Writes "CONSTRAINT <name> " and answers the quoted name, or writes nothing and answers
// an empty text when constraints are not named. `kind` is "PK", "FK" or "AK"; `core` the
// unquoted part it is put before or after. A name already given to another constraint of
// the table gets "_2", "_3"... after the core.
QString WriteConstraintName(SqlWriteContext& ctx, const MldWriteOptions& options, const QString& kind,
                            const QString& core);

// SQLite keeps a counter only on a column declared INTEGER PRIMARY KEY AUTOINCREMENT, and
// refuses AUTOINCREMENT anywhere else: a table whose whole primary key is one counter
// column of its own gets its key on that column's line, and no PRIMARY KEY item.
bool HasInlineCounterKey(MldTableContent& content, const MldWriteOptions& options);

// What such a column's line carries after its type, its constraint name taken:
// "[CONSTRAINT <name> ]PRIMARY KEY AUTOINCREMENT".
QString InlineCounterKey(SqlWriteContext& ctx, const MldWriteOptions& options, const QString& tableName);

// What a foreign-key group refers to: for each of its flattened columns, the column made
// from the same attribute in the table built from the group's source element.
struct SqlForeignKeyTarget {
    QString strTable;        // the referenced table's name (unquoted)
    QStringList lstColonnes; // the referenced columns, in the order of the group's columns
    QString strRole;         // the first non-empty constraint-name text of the group's columns
    bool bComplet = false;   // every column of the group was found
};

// Resolves a group (flattening it first). A group without columns is not complete. Once
// the foreign keys of `mld` are indexed, each group is resolved on its first call only.
SqlForeignKeyTarget ResolveForeignKey(MldTableContent& group, const MldContext& mld);

// Indexes the tables of `mld` by the element they were built from, so that each foreign
// key is resolved by a lookup, and once: the tables must not change any more (a job's do
// not once they are checked).
void IndexForeignKeys(MldContext& mld);

// The tables that the foreign keys of `table` refer to but in which a referenced column
// cannot be found, each named once, in the order of the groups. Such a foreign key is
// never written (it would read "REFERENCES T()"); the table counts as faulty: the textual
// logical model shows why, and the model, like one with errors, gets no script.
QStringList MissingForeignKeyReferences(MldTable& table, const MldContext& mld);
