#pragma once
// Starts the background derivation of a change notification. The document hands each job
// over whole and keeps nothing of it.
#include <memory>

class GenerationJob;
class CZizarirDoc;

class GenerationLauncher {
public:
    virtual ~GenerationLauncher() = default;

    virtual void Launch(std::unique_ptr<GenerationJob> job) = 0;
    // The document's last window closes: stop its jobs at their next checkpoint and wait
    // until none is running; nothing of theirs is applied afterwards.
    virtual void StopAndWait(CZizarirDoc* doc) = 0;
};
