// A walk of a person's edits, undos, redos and pauses on any model the reader accepts, each
// choice taken from the input (see fuzzsupport::WalkInput): after every undo and redo the
// model must save to the bytes recorded at that point, and an edit that records no step
// must leave the model its newest undo state; a difference aborts.
#include <QCoreApplication>

#include <cstdio>
#include <utility>

#include "fuzz_support.h"
#include "support/edit_walk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::pair<QByteArray, QByteArray> input =
        fuzzsupport::SplitWalkInput(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray& model = input.first;
    const QByteArray& choices = input.second;
    fuzzsupport::Document opened;
    CZizarirDoc& doc = opened.doc;
    if (choices.isEmpty() || !doc.LoadModel(model, QStringLiteral("m.duz")))
        return 0;
    doc.CheckpointOpened();
    qsizetype next = 0;
    bool spent = false;
    EditWalk walk(doc, &opened.view, [&](quint32 count) -> quint32 {
        if (next >= choices.size()) {
            spent = true;
            return 0;
        }
        return count == 0 ? 0 : quint32(quint8(choices[next++])) % count;
    });
    // The jobs are not run: the walk compares the model, not the tables.
    walk.SetSettle([&opened] {
        QCoreApplication::processEvents();
        opened.launcher.jobs.clear();
    });
    walk.SetPause([&doc] {
        doc.FinishSnapshotCompression();
        doc.ReleaseIdleMemory();
    });
    walk.Begin();
    while (!spent)
        if (!walk.Step()) {
            std::fprintf(stderr, "edit walk: %s\n", qPrintable(walk.Failure()));
            std::abort();
        }
    return 0;
}
