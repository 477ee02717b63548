#pragma once
// A byte stream kept as its changes from another one: the stretches of the other it copies
// and the bytes of its own between them. Two undo states a step apart differ in a few
// records, and their changes take a few hundred bytes where either takes megabytes.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

// The changes that make `target` from `base`; nothing when they would take more than
// `limit` bytes. Equal stretches are passed over at the speed of a comparison; after a
// difference, the two are matched again at the same distance first, then anywhere in
// `base` through an index of its blocks, built only when needed.
std::optional<QByteArray> EncodeDelta(QByteArrayView base, QByteArrayView target, qsizetype limit);

// The stream the changes `delta` make from `base`, written into `buffer` when that is not
// shared and large enough; nothing when the changes do not fit `base` (the changes from
// another stream, or damaged ones).
std::optional<QByteArray> ApplyDelta(QByteArrayView base, QByteArrayView delta, QByteArray buffer = {});

// A stretch of the stream the changes make: `size` bytes from `from` (in the base or in the
// changes), put at `at`.
struct DeltaPiece {
    qsizetype at;
    const char* from;
    qsizetype size;
};

// The stretches that make the stream the changes `delta` make from `base`, in order, and
// that stream's size: the copying left to the caller (over several threads, say); nothing
// when the changes do not fit `base`.
std::optional<std::vector<DeltaPiece>> DeltaPieces(QByteArrayView base, QByteArrayView delta, qsizetype& size);

// The size of the stream the changes `delta` make; -1 when they are damaged.
qsizetype DeltaTargetSize(QByteArrayView delta);
