#pragma once
// The work of one generation job, run on a worker thread: the logical model of the job's
// clones is derived and checked, then written as the textual MLD (with the rows each
// entity and association shows in the logical-model presentation), as the SQL script of
// the pane, and, for an export job, as the SQL or XML file. Everything is read from the
// job's own snapshot, nothing from the live document; the result travels back to the
// user-interface thread, which applies it and shows the export's message.
#include <functional>

#include "mld/generation_result.h"

class GenerationJob;
class StopToken;
struct MldContext;

// Fills a logical model from the job's clones, its comments in `commentMode`.
using MldDerivation = std::function<void(MldContext& mld, int commentMode)>;

// Runs the job. `derive` stands in for the derivation of the clones (BuildMldTables) when
// set. A stop asked during the run gives a result marked stopped: the texts are partial
// and no file is written.
GenerationResult RunGeneration(const GenerationJob& job, const StopToken& stop, const MldDerivation& derive = {});
