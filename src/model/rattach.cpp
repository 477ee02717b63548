/*
 * Saves and loads a link end's anchor; both branches must keep the same field order and count.
 */
#include "model/rattach.h"

#include "platform/archive.h"

void CRattach::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteWord(nAncre);
        ar << qint32(pt.x) << qint32(pt.y) << qint32(0);
    } else {
        nAncre = ar.ReadWord();
        pt.x = ar.ReadCoordinate();
        pt.y = ar.ReadCoordinate();
        ar.ReadInt(); // reserved
    }
}
