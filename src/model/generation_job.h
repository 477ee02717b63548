#pragma once
// What a change notification hands to the background derivation: a private document that
// holds copies of the settings and string records and the clones of the elements that take
// part in the logical model, re-linked among themselves. Nothing in a job points at the
// live model, so the worker never touches what the user edits.
#include <QString>

#include <memory>

class CZizarirDoc;

class GenerationJob {
public:
    GenerationJob();
    ~GenerationJob();
    GenerationJob(const GenerationJob&) = delete;
    GenerationJob& operator=(const GenerationJob&) = delete;

    // Monotonic per document: a result is applied only while its job is the newest.
    quint64 id = 0;
    // The job number the user-visible counter shows (1..999, then 1 again).
    int number = 0;
    // Identifies the live document the results go back to; never dereferenced off the
    // user-interface thread.
    const CZizarirDoc* sourceDocument = nullptr;
    QString title;
    QString xmlPath;
    QString sqlPath;
    // Settings, custom profile, free types, complements and the cloned elements (owned).
    std::unique_ptr<CZizarirDoc> snapshot;
};
