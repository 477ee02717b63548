#pragma once
// A generation launcher that keeps the last job a document hands over, for the caller to run
// (or time) in its own thread, or to drop.
#include <memory>

#include "model/generation_job.h"
#include "model/services/generation_launcher.h"

class KeepJob : public GenerationLauncher {
public:
    void Launch(std::unique_ptr<GenerationJob> job) override { last = std::move(job); }
    void StopAndWait(CZizarirDoc*) override {}
    std::unique_ptr<GenerationJob> last;
};
