/*
 * Converts a window's placement and view state to a flat run of 32-bit integers and back. The
 * order of the array in EncodeWindowRecord, the indices in DecodeWindowRecord and the counts in
 * kFieldCount describe the same layout and must change together. Since older records are prefixes
 * of newer ones, a new field belongs at the end, with a new version.
 */
#include "app/window_placement_record.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Fields read per version: the placement (10), the display flags (3) and the zoom (4),
// then the UML flag, the MLD flag, the scroll position and the view mask.
constexpr std::array<int, 5> kFieldCount{17, 18, 19, 21, 22};
// The zoom range of a window, in percent.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 800;

bool ZoomInRange(int num, int den)
{
    if (num <= 0 || den <= 0)
        return false;
    // Widened to 64 bits so that the multiplication cannot overflow. The division rounds down: 1/8
    // gives 12 and passes, 1/11 gives 9 and is refused.
    const qint64 percent = qint64(num) * 100 / den;
    return percent >= kMinZoom && percent <= kMaxZoom;
}

} // namespace

QByteArray EncodeWindowRecord(const WindowPlacementRecord& r)
{
    const ViewPlacementState& v = r.view;
    // The position in this array is the stored format: 22 fields, 88 bytes.
    const qint32 fields[] = {r.flags,
                             r.showCmd,
                             r.ptMinPosition.x,
                             r.ptMinPosition.y,
                             r.ptMaxPosition.x,
                             r.ptMaxPosition.y,
                             r.rcNormalPosition.left,
                             r.rcNormalPosition.top,
                             r.rcNormalPosition.right,
                             r.rcNormalPosition.bottom,
                             v.bAfficherTitre,
                             v.bAfficherRubrique,
                             v.bAfficherType,
                             v.zoomNum.cx,
                             v.zoomNum.cy,
                             v.zoomDen.cx,
                             v.zoomDen.cy,
                             v.bUML,
                             v.bMLD,
                             v.scroll.x,
                             v.scroll.y,
                             v.nMasqueVues};
    QByteArray bytes(sizeof(fields), Qt::Uninitialized);
    for (size_t i = 0; i < std::size(fields); ++i)
        qToLittleEndian<qint32>(fields[i], bytes.data() + i * 4);
    return bytes;
}

std::optional<WindowPlacementRecord> DecodeWindowRecord(const QByteArray& bytes, int version,
                                                        const ViewPlacementState& defaults)
{
    // A version above 4 is read as 4 and a negative one as 0, which also keeps the table index in
    // range.
    const int v = std::clamp(version, 0, kWindowRecordVersion);
    const int count = kFieldCount[size_t(v)];
    // Version 2 needs 19 fields, so 76 bytes; surplus bytes are ignored. The reader below checks
    // no bounds and relies on this test.
    if (bytes.size() < qsizetype(count) * 4)
        return std::nullopt;
    const auto at = [&bytes](int i) { return qFromLittleEndian<qint32>(bytes.constData() + i * 4); };
    const auto flag = [&at](int i) { return at(i) != 0 ? 1 : 0; };

    WindowPlacementRecord r;
    r.flags = at(0);
    r.showCmd = at(1);
    r.ptMinPosition = CPoint(at(2), at(3));
    r.ptMaxPosition = CPoint(at(4), at(5));
    r.rcNormalPosition = CRect(at(6), at(7), at(8), at(9));
    // Set before the fields are read, so that those missing from an older version keep the
    // caller's values.
    r.view = defaults;
    r.view.bAfficherTitre = flag(10);
    r.view.bAfficherRubrique = flag(11);
    r.view.bAfficherType = flag(12);
    r.view.zoomNum = CSize(at(13), at(14));
    r.view.zoomDen = CSize(at(15), at(16));
    if (!ZoomInRange(r.view.zoomNum.cx, r.view.zoomDen.cx) || !ZoomInRange(r.view.zoomNum.cy, r.view.zoomDen.cy))
        return std::nullopt;
    if (v >= 1)
        r.view.bUML = flag(17);
    if (v >= 2)
        r.view.bMLD = flag(18);
    // Negative scroll positions are brought back to 0 rather than refusing the record.
    if (v >= 3)
        r.view.scroll = CPoint(std::max(0, at(19)), std::max(0, at(20)));
    if (v >= 4)
        r.view.nMasqueVues = at(21);
    return r;
}
