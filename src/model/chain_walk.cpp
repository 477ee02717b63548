/*
 * Gathers a selected chain node and both ends of its chain into the document's temporary list for
 * copying.
 */
#include "model/chain_walk.h"

#include "model/zizarir_doc.h"

void CollectChainForCopy(CDrawObj& node, ViewContext* view)
{
    CZizarirDoc* doc = node.m_pDoc;
    if (!doc || !node.IsInSelection(view))
        return;
    // The qualified call runs the base version, whatever the node's class overrides.
    node.CDrawObj::CollectForCopy(view);
    for (CDrawObj* end : {ChainHead(&node), ChainTail(&node)})
        if (!doc->IsInTempList(end))
            end->CollectForCopy(view);
}
