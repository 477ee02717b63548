#pragma once
// What a change notification hands to the background derivation: a private document that
// holds copies of the settings and string records and the elements that take part in the
// logical model, either clones re-linked among themselves or read from an undo state.
// Nothing in a job points at the live model, so the worker never touches what the user edits.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class CDrawObj;
class CZizarirDoc;
struct ShownOutputs;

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
    // What the panes show when the job starts, for building the documents of a result they
    // would lay out whole away from them; none builds nothing.
    std::shared_ptr<const ShownOutputs> shownOutputs;
    // One copy made of a live element, with the live elements it was chained to and owned
    // by: those are only looked up among the copied ones, never read.
    struct CopiedElement {
        const CDrawObj* source = nullptr;
        CDrawObj* copy = nullptr;
        const CDrawObj* previous = nullptr;
        const CDrawObj* next = nullptr;
        const CDrawObj* owner = nullptr;
        qsizetype place = -1; // where the element stood in the live list
    };

    // Settings, custom profile, free types, complements and the cloned elements (owned),
    // linked among themselves. The copies are linked on first use, on the thread that runs
    // the job, not on the one that made them; a job belongs to one thread at a time.
    CZizarirDoc* Snapshot() const;
    void SetSnapshot(std::unique_ptr<CZizarirDoc> document);
    // The document alone, taken back from a job not yet given its elements.
    std::unique_ptr<CZizarirDoc> TakeSnapshot();
    // Hands over the copies of a model, each element's copies one after the other in list
    // order (an element's texts with it), and the element copies to link; they join
    // `document`'s list when the job first asks for it.
    void SetCopies(std::unique_ptr<CZizarirDoc> document, std::vector<std::unique_ptr<CDrawObj>> copies,
                   std::vector<CopiedElement> copied);
    // Hands over an undo state of the live model (never empty), written after the edit, to
    // read on the job's thread in place of copies. The document reads it when the job first
    // asks for it.
    void SetState(std::unique_ptr<CZizarirDoc> document, QByteArray state);
    // Where the element that `copy` was made of stood in the live list when it was copied,
    // or -1: a hint for finding it again, which the live list may no longer hold.
    qsizetype SourcePlaceOf(const CDrawObj* copy) const;

private:
    void LinkCopies() const;
    void ReadState() const;

    mutable std::unique_ptr<CZizarirDoc> m_snapshot;
    // Waiting to join the snapshot; destroyed before it when the job ends unused.
    mutable std::vector<std::unique_ptr<CDrawObj>> m_pendingCopies;
    mutable std::vector<CopiedElement> m_pendingLinks;
    mutable QHash<const CDrawObj*, qsizetype> m_sourcePlaces;
    // An undo state waiting to be read into the snapshot (empty once read).
    mutable QByteArray m_pendingState;
};
