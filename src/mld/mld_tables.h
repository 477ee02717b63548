#pragma once
// The logical model of a job's clones: one table per element that yields one, built in a
// fixed order of kinds (checks, entities in passes, associations), the notes printed around
// the tables, and the check of the built tables for the marks their builders left.
#include <vector>

class CDrawObj;
class SqlWriteContext;
struct MldContext;

// Fills context.lstTraites, lstTables, lstNotesAvant and lstNotesApres from `clones`.
void BuildMldTables(MldContext& context, const std::vector<CDrawObj*>& clones, int commentMode);

// Reads the built tables for error and warning marks. Sets the three outputs (0 first) and
// answers the error indicator.
int CheckMldTables(MldContext& context, int& error, int& warning, int& externalForeignKey);
