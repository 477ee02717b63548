#pragma once
// The work of one generation job, on its worker thread: the logical model of the job's
// clones, its textual form with the derived rows of each element, and the SQL script for
// the pane, or the file an export job asks for. Reads only the job: the snapshot document
// holds copies of the settings, the script complements and the clones.
#include "mld/generation_result.h"

class GenerationJob;
class StopToken;

// Every 50 tables, and before the pane texts are handed over, the job asks `stop`; a
// stopped job answers with `stopped` set and nothing to apply (an export started before
// the stop still reports what it did).
GenerationResult RunGenerationJob(const GenerationJob& job, const StopToken& stop);

// Writes the file an export job made ready and gives the result its message; nothing for
// a result without file. Runs on the user-interface thread when the result is delivered,
// so that a document closing first leaves neither the file nor its message.
void WriteExportFile(GenerationResult& result);
