#include "model/edit_commit.h"

#include "common/constants.h"
#include "platform/archive.h"

bool CommitIfChanged(CZizarirDoc& doc, CZizarirDoc::Commit kind)
{
    // The newest undo state is the model as it was, unless an edit is still waiting.
    const bool comparable = doc.PendingCommit() == CZizarirDoc::Commit::None && !doc.m_undoStack.isEmpty()
                            && !doc.m_undoStack.last().compressed;
    if (comparable) {
        const QByteArray& before = doc.m_undoStack.last().bytes;
        QByteArray now;
        {
            // Written as the undo states are.
            AlternateIdScope alternate(doc);
            doc.m_objetsTemp = doc.m_objets;
            Archive ar;
            ar.SetDocument(&doc);
            ar.SetFileVersion(MODEL_FILE_VERSION);
            ar.Reserve(before.size() + 1024);
            doc.WriteElementStream(ar, doc.m_objetsTemp);
            doc.m_objetsTemp.clear();
            now = ar.TakeData();
        }
        if (now == before)
            return false;
    }
    doc.CommitEdit(kind);
    return true;
}
