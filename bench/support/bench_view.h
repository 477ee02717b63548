#pragma once
// A diagram window of 1600 x 1000 pixels shown on a document, as the benchmarks that paint
// or drag measure it, and the entities such a window shows.
#include <algorithm>
#include <vector>

#include "mcd/draw_entite.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"

namespace bench_view {

inline void Show(CZizarirView& view, CZizarirDoc& doc)
{
    view.resize(1600, 1000);
    view.show();
    doc.AttachView(&view);
    doc.SetActiveView(&view);
    view.OnInitialUpdate();
}

// The `count` entities nearest to the sheet's corner: a block the window shows when scrolled
// to the corner.
inline std::vector<CDrawEntite*> EntitiesNearestTheCorner(const CZizarirDoc& doc, std::size_t count)
{
    std::vector<CDrawEntite*> entities;
    for (CDrawObj* e : doc.m_objets)
        if (auto* entity = dynamic_cast<CDrawEntite*>(e))
            entities.push_back(entity);
    const auto corner = [](CDrawEntite* e) {
        const CRect r = e->m_rcEntite;
        return qint64(r.left) * r.left + qint64(r.top) * r.top;
    };
    std::sort(entities.begin(), entities.end(), [&](CDrawEntite* a, CDrawEntite* b) { return corner(a) < corner(b); });
    entities.resize(std::min(entities.size(), count));
    return entities;
}

} // namespace bench_view
