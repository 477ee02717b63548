/*
 * Stores urbanisation views in the model file and swaps a document's whole set for an edited one.
 * Masks know a view only by its number's bit, so the swap also clears the bits of deleted numbers.
 */
#include "model/une_vue_urbanisme.h"

#include <algorithm>

#include "model/draw_obj.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

void CUneVueUrbanisme::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << qint32(nNumero);
        ar.WriteString(strNom);
        return;
    }
    // The number is checked before either field changes, so a refused record leaves the view as it
    // was.
    const int numero = ar.ReadInt();
    if (numero < MinNumero || numero > MaxNumero)
        throw ArchiveError(ArchiveError::Kind::BadFormat);
    nNumero = numero;
    strNom = ar.ReadString();
}

int LowestFreeViewNumber(const QList<int>& used)
{
    // With 1, 2 and 4 used, this gives 3.
    for (int n = 1; n <= kMaxVuesUrbanisme; ++n) {
        if (!used.contains(n))
            return n;
    }
    return 0;
}

void ReplaceUrbanisationViews(CZizarirDoc& doc, const QList<VueUrbanismeCopie>& views, const QList<int>& deleted)
{
    qDeleteAll(doc.m_vuesUrbanisme);
    doc.m_vuesUrbanisme.clear();
    int largest = 0;
    for (const VueUrbanismeCopie& copie : views) {
        auto* vue = new CUneVueUrbanisme;
        vue->nNumero = copie.nNumero;
        vue->strNom = copie.strNom;
        doc.m_vuesUrbanisme.append(vue);
        largest = std::max(largest, copie.nNumero);
    }
    doc.m_nVueMax = largest;

    int cleared = 0;
    for (const int n : deleted) {
        // Keeps the shift within an int and spares bit 0, the global view; deleting 2 and 5 gives
        // 4 | 32 = 36.
        if (n >= CUneVueUrbanisme::MinNumero && n <= CUneVueUrbanisme::MaxNumero)
            cleared |= 1 << n;
    }
    if (!cleared)
        return;
    for (CDrawObj* e : doc.m_objets)
        e->m_nMasqueVues &= ~cleared;
    // A window left with none of its views has mask 0: it shows everything again.
    for (ViewContext* view : doc.Views())
        view->m_nMasqueVues &= ~cleared;
}
