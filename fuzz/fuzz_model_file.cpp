// The model-file reader on arbitrary bytes: refused with one message, or read and then
// laid out, derived, saved, snapshotted, undone and redone without a sanitizer report.
#include <atomic>

#include "fuzz_support.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "platform/archive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartQt();
    return 0;
}

namespace {

void LayOut(CZizarirDoc& doc, ViewContext& view)
{
    for (const bool uml : {false, true}) {
        view.m_bUML = uml;
        const ObjectList elements = doc.m_objets;
        for (CDrawObj* e : elements) {
            e->ResetLayoutCache(true);
            e->GetRect(&view, uml, false, true);
        }
    }
    view.m_bUML = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::Document opened;
    CZizarirDoc& doc = opened.doc;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!doc.LoadModel(bytes, QStringLiteral("m.duz"))) {
        fuzzsupport::Expect(opened.prompt.messages == 1 && doc.m_objets.isEmpty());
        return 0;
    }
    LayOut(doc, opened.view);

    // The change notification after opening: a snapshot and a derivation job.
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    std::atomic<quint64> newest{0};
    std::atomic<bool> closing{false};
    for (const auto& job : opened.launcher.jobs) {
        newest.store(job->id);
        RunGenerationJob(*job, StopToken(newest, closing, job->id, false));
    }
    opened.launcher.jobs.clear();

    // Saving writes what was read; reading the saved bytes again must succeed.
    Archive ar;
    doc.Serialize(ar);
    const QByteArray saved = ar.TakeData();
    {
        fuzzsupport::Document again;
        fuzzsupport::Expect(again.doc.LoadModel(saved, QStringLiteral("m.duz")));
    }

    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    doc.UndoRedo(true);
    doc.UndoRedo(false);
    doc.FinishSnapshotCompression();
    LayOut(doc, opened.view);
    return 0;
}
