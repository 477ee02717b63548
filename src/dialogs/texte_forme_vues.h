#pragma once
// The urbanisation view membership a dialog holds in its TexteFormeCouleurs, as the shape
// dialogs show it in the button's tip and write it to an element's chain.
#include <QStringList>

#include <vector>

#include "dialogs/texte_forme_couleurs.h"
#include "model/draw_obj.h"
#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"

// The names of the document's views the dialog has checked, in the document's order.
inline QStringList CheckedViewNames(const TexteFormeCouleurs& couleurs, const CZizarirDoc& doc)
{
    QStringList names;
    for (const CUneVueUrbanisme* vue : doc.m_vuesUrbanisme) {
        if (vue->nNumero >= 1 && vue->nNumero < TexteFormeCouleurs::kVues
            && couleurs.m_bVues[std::size_t(vue->nNumero)])
            names.append(vue->strNom);
    }
    return names;
}

// Every segment of the chain joins the checked views and leaves the others.
inline void ApplyViewMembership(const TexteFormeCouleurs& couleurs, const std::vector<CDrawObj*>& chain)
{
    for (CDrawObj* segment : chain) {
        int mask = segment->m_nMasqueVues;
        for (int n = 1; n < TexteFormeCouleurs::kVues; ++n)
            mask = couleurs.m_bVues[std::size_t(n)] ? (mask | (1 << n)) : (mask & ~(1 << n));
        segment->m_nMasqueVues = mask;
    }
}
