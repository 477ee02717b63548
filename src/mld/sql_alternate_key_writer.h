#pragma once
// Alternate keys: one UNIQUE constraint per group of columns. Every column names the
// groups it belongs to in its group text, "|"-separated, each name optionally followed by
// the column's place in that group in brackets ("client(2)|suppz"). The groups of a table
// are gathered from all its columns; a group that repeats another one or the primary key
// gives no constraint, nor does the reserved group "suppz".
#include <QString>

#include <vector>

struct MldContext;
struct MldWriteOptions;
class MldTableContent;
class SqlWriteContext;
class SqlXmlOutput;

struct MembreCleAlt {
    QString strNom; // the column name as stored in the column record
    int nPlace = 0; // the column's place in the group; 0 when none was given
};

struct GroupeCleAlt {
    QString strNom;                        // as MakeSqlName returned it
    int bOrdonne = 0;                      // a member brought a place above 0
    std::vector<MembreCleAlt> lstMembres;  // ordered by place, then by arrival
};

// Adds a column to every group its text names (creating the groups it is the first to
// name). A text that holds nothing but blanks gives the column a group of its own named
// "bidonz" + "rub" + the counter, which then grows. Groups named from "bidonz" get a
// generated name when written; the group "suppz" (the primary key covers it) none.
void AddGroupesCleAlt(std::vector<GroupeCleAlt>& groups, const QString& groupText, const QString& columnName,
                      int* placeholderCounter);

// The groups of a table that deserve a constraint, in order of first appearance: those of
// its key columns, of the columns of its foreign-key and alternate-key groups, of its
// UNIQUE columns and of the grouped columns of fictive entities; repeated groups and
// groups equal to the primary key are dropped ("suppz" groups are still listed).
std::vector<GroupeCleAlt> GatherGroupesCleAlt(MldTableContent& content);

// Writes one UNIQUE constraint per gathered group, in the placement the primary key used.
void WriteCleAlternative(MldTableContent& content, SqlWriteContext& ctx, const MldContext& mld,
                         const MldWriteOptions& options, const QString& tableName, SqlXmlOutput* xml);
