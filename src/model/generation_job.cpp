#include "model/generation_job.h"

#include "model/zizarir_doc.h"

GenerationJob::GenerationJob() = default;
GenerationJob::~GenerationJob() = default;
