#include "model/une_vue_urbanisme.h"

#include "platform/archive.h"
#include "platform/archive_error.h"

void CUneVueUrbanisme::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << qint32(nNumero);
        ar.WriteString(strNom);
        return;
    }
    const int numero = ar.ReadInt();
    if (numero < MinNumero || numero > MaxNumero)
        throw ArchiveError(ArchiveError::Kind::BadFormat);
    nNumero = numero;
    strNom = ar.ReadString();
}
