#pragma once
// The anchor of one end of a link segment, line or arrow: attached or free, and where.
#include "platform/geometry.h"
#include "platform/object.h"

class CRattach : public CObject {
public:
    int nAncre = 0;   // 0: free end at pt; otherwise attached to the segment's owner
    CPoint pt;

    // Written in place by the owner's links pass, with no class tag before it.
    void Serialize(Archive& ar) override;
};
