/*
 * Turns a cascade setting into delete and update flags, and stores or reloads those flags with the
 * free clause.
 */
#include "mcd/complement_cle_etrangere.h"

#include "platform/archive.h"

// Flags are only ever set here, so ones already ticked survive any setting.
void CComplementCleEtrangere::ApplyCascadePreset(int afficherCascade)
{
    if (afficherCascade == 2 || afficherCascade == 4)
        bOnDeleteCascade = 1;
    if (afficherCascade == 3 || afficherCascade == 4)
        bOnUpdateCascade = 1;
}

void CComplementCleEtrangere::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << qint32(bOnDeleteCascade) << qint32(bOnUpdateCascade) << qint32(bAutre);
        ar.WriteString(strAutre);
    } else {
        bOnDeleteCascade = ar.ReadInt();
        bOnUpdateCascade = ar.ReadInt();
        bAutre = ar.ReadInt();
        strAutre = ar.ReadString();
    }
}
