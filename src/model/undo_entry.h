#pragma once
// The entries of a document's undo and redo stacks: each a state of the model, kept whole or
// small, with where its elements' records lie.
#include <QByteArray>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace undo {

// Values that mostly follow each other one more each time (the origins of a state's
// records, taken in runs from the state before), kept as their runs.
class ValueRuns {
public:
    void Append(quint64 value);
    std::size_t size() const { return m_size; }
    // Every value in order, into `values` (its room kept).
    void ExpandInto(std::vector<quint64>& values) const;

private:
    std::vector<std::pair<quint64, std::size_t>> m_runs; // first value, length
    std::size_t m_size = 0;
};
// The number and the size of each element's object record in a state, in list order
// (shared by the states of steps that changed no record's size, a move or a colour),
// and where the bytes of its object and link records come from (see
// CZizarirDoc::SnapshotRecord::origin).
struct RecordShape {
    std::vector<qint32> numbers;
    std::vector<quint32> sizes;
};
struct StateRecords {
    std::shared_ptr<const RecordShape> shape;
    ValueRuns origins, linkOrigins;
    const std::vector<qint32>& numbers() const { return shape->numbers; }
    const std::vector<quint32>& sizes() const { return shape->sizes; }
};
// A state of the undo or redo stack: a snapshot. Only the newest state of the undo stack
// (the model as it stands) is kept as it is; each of the others is kept, once a worker
// has made it, as its changes from the state next to it nearer the current one (the one
// above it; the newest of the redo stack, from the newest of the undo stack), or
// compressed when those changes are not small. An undo or a redo makes the state it
// goes to from the newest one and its changes.
struct UndoEntry {
    // How `bytes` hold the state: as it is, compressed (qCompress), or as its changes
    // from the state `base` (see EncodeDelta).
    enum class Form : quint8 { Raw, Compressed, Changes };
    QByteArray bytes;
    Form form = Form::Raw;
    // Where its elements' records lie, for an undo to keep the elements whose records
    // it holds as they are; null when unknown.
    std::shared_ptr<const StateRecords> records;
    // Its logical model is that of the state below it: the step between the two did
    // not regenerate (a move, a colour, an illustration).
    bool keepsLogicalModel = false;
    // Written from an element list in the order ArrangeObjects gives, which that
    // ordering leaves as it is (a state read back by an undo or a redo, and ordered).
    bool arranged = false;
    // Which state this is, one number a state of the document's, kept while the entry
    // moves between the stacks; and the state whose changes `bytes` are.
    quint64 id = 0;
    quint64 base = 0;
};

} // namespace undo
