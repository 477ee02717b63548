#pragma once
// The logical model of a generation job: the tables, keys and notes derived from the
// job's clones, and the marks the model checks left in them. A pure function of the job:
// no thread, no window, no live document.
class GenerationJob;
struct MldContext;

// What the checks of the derived tables found.
struct DerivationMarks {
    int nErreurs = 0;          // error indicator: 0 when the model has no error
    int bAvertissement = 0;    // some table carries a warning
    int bClesExternes = 0;     // an external table holds local columns
};

// The comment mode of a job's script: the XML export's when it writes an XML file, else
// the document's setting (0 none, 1 "/* */", 2 "--", 3 COMMENT ON).
int JobCommentMode(const GenerationJob& job);

// Builds into `out` (empty) the tables of the job's snapshot elements, in their list order,
// checks them, and indexes their foreign keys for the writers (the tables are final).
DerivationMarks DeriveLogicalModel(const GenerationJob& job, MldContext& out);
