#pragma once
// Recording an edit whose extent the caller does not know (a dialog's OK over an element, its
// texts, its chain and what they reach).
#include "model/zizarir_doc.h"

// Records an edit made with FlushCommit run before it, when it changed the elements: their
// state is written once and compared with the undo state from before the edit. False, and
// nothing recorded, when they are as they were.
bool CommitIfChanged(CZizarirDoc& doc, CZizarirDoc::Commit kind);
