// The clipboard reader on arbitrary bytes: refused with one message and the model
// unchanged, or pasted (twice, so that the second copy's names collide with the first's),
// copied, undone and redone without a sanitizer report.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::Document target;
    CZizarirDoc& doc = target.doc;
    const QByteArray stream(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype before = doc.m_objets.size();
    if (!doc.Paste(&target.view, stream)) {
        fuzzsupport::Expect(target.prompt.messages == 1 && doc.m_objets.size() == before);
        return 0;
    }
    fuzzsupport::Expect(doc.Paste(&target.view, stream));
    const ObjectList elements = doc.m_objets;
    for (CDrawObj* e : elements)
        target.view.m_lstSelection.append(e);
    const QByteArray copied = doc.Copy(&target.view);
    target.view.ClearSelectionLists();
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    doc.UndoRedo(true);
    doc.UndoRedo(false);
    doc.FinishSnapshotCompression();

    // What was copied pastes again.
    fuzzsupport::Document other;
    fuzzsupport::Expect(other.doc.Paste(&other.view, copied));
    return 0;
}
