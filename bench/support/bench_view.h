#pragma once
// A diagram window of 1600 x 1000 pixels shown on a document, as the benchmarks that paint
// or drag measure it.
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

} // namespace bench_view
