#pragma once
// A generation launcher that keeps the last job a document hands over, for the caller to run
// (or time) in its own thread, or to drop.
#include <atomic>
#include <memory>

#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/generation_job.h"
#include "model/services/generation_launcher.h"

class KeepJob : public GenerationLauncher {
public:
    void Launch(std::unique_ptr<GenerationJob> job) override { last = std::move(job); }
    void StopAndWait(CZizarirDoc*) override {}
    std::unique_ptr<GenerationJob> last;

    // The last job run to its end here; an empty result when none was handed over.
    GenerationResult RunLast() const
    {
        if (!last)
            return {};
        const std::atomic<quint64> newest{last->id};
        const std::atomic<bool> closing{false};
        return RunGenerationJob(*last, StopToken(newest, closing, last->id, false));
    }
};
