#include "platform/byte_delta.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The changes are written as the size of the stream they make and the size of the stream
// they apply to, then pieces to the end: a run of bytes of their own (its length, then the
// bytes), then a stretch of the base copied after it (its length, then where it starts when
// it is not empty). Every number is written in 7-bit groups, lowest first.

namespace {

// Blocks of the base this long are indexed, one every kStride bytes: a match found through
// the index is at least kBlock long, and one of kBlock + kStride - 1 is always found.
constexpr qsizetype kBlock = 32;
constexpr qsizetype kStride = 64;
// A stretch matched again at the same distance is taken from this length on (shorter ones
// cost more as a copy than as bytes of their own).
constexpr qsizetype kMinCopy = 16;
// A stretch matched again at the same distance from this length on is taken without
// looking further.
constexpr qsizetype kLongCopy = 64;
// The base is indexed only with at least this much of the target left to match (a few bytes
// left are written as they are), and once this many bytes of their own are gathered.
constexpr qsizetype kIndexFrom = 256;
constexpr qsizetype kIndexAfter = 64;

// How many bytes `a` and `b` have in common from their start, at most `n`.
qsizetype CommonPrefix(const char* a, const char* b, qsizetype n)
{
    qsizetype i = 0;
    constexpr qsizetype kChunk = 4096;
    while (n - i >= kChunk && std::memcmp(a + i, b + i, kChunk) == 0)
        i += kChunk;
    while (n - i >= 8) {
        quint64 x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
        i += 8;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// How many bytes the `n` bytes before `a` and before `b` have in common from their end.
qsizetype CommonSuffix(const char* aEnd, const char* bEnd, qsizetype n)
{
    qsizetype i = 0;
    constexpr qsizetype kChunk = 4096;
    while (n - i >= kChunk && std::memcmp(aEnd - i - kChunk, bEnd - i - kChunk, kChunk) == 0)
        i += kChunk;
    while (n - i >= 8) {
        quint64 x, y;
        std::memcpy(&x, aEnd - i - 8, 8);
        std::memcpy(&y, bEnd - i - 8, 8);
        if (x != y)
            break;
        i += 8;
    }
    while (i < n && aEnd[-i - 1] == bEnd[-i - 1])
        ++i;
    return i;
}

// The hash of the block at `p`, from its four words: made afresh at each place looked up,
// at about the cost of rolling one.
quint64 HashOf(const char* p)
{
    static_assert(kBlock == 32);
    quint64 w[4];
    std::memcpy(w, p, sizeof w);
    const quint64 h = w[0] * 0x9E3779B97F4A7C15ull ^ std::rotl(w[1] * 0xC2B2AE3D27D4EB4Full, 17)
                      ^ std::rotl(w[2] * 0x165667B19E3779F9ull, 34) ^ std::rotl(w[3] * 0xD6E8FEB86659FD93ull, 51);
    return h ^ (h >> 29);
}

// The places of the base's blocks by their hash, one a slot (a block whose slot is taken
// is left out: a match is found at the next block).
class BlockIndex {
public:
    BlockIndex(const char* base, qsizetype begin, qsizetype end)
    {
        const qsizetype blocks = std::max<qsizetype>((end - begin) / kStride, 1);
        m_bits = std::bit_width(quint64(blocks)) + 1;
        m_slots.assign(std::size_t(1) << m_bits, 0);
        for (qsizetype at = begin; at + kBlock <= end; at += kStride) {
            quint32& slot = m_slots[Slot(HashOf(base + at))];
            if (slot == 0)
                slot = quint32(at + 1);
        }
    }
    // Where a block with this hash may start; -1 when none does.
    qsizetype Find(quint64 hash) const { return qsizetype(m_slots[Slot(hash)]) - 1; }

private:
    std::size_t Slot(quint64 hash) const { return std::size_t((hash * 0x9E3779B97F4A7C15ull) >> (64 - m_bits)); }

    int m_bits = 1;
    std::vector<quint32> m_slots;
};

class DeltaWriter {
public:
    explicit DeltaWriter(qsizetype limit) : m_limit(limit) {}

    void Number(quint64 v)
    {
        while (v >= 0x80) {
            m_out.append(char(quint8(v) | 0x80));
            v >>= 7;
        }
        m_out.append(char(v));
    }
    // Bytes of its own, then a stretch of the base (none when `copyLength` is 0).
    void Piece(const char* own, qsizetype ownLength, qsizetype copyFrom, qsizetype copyLength)
    {
        Number(quint64(ownLength));
        m_out.append(own, ownLength);
        Number(quint64(copyLength));
        if (copyLength > 0)
            Number(quint64(copyFrom));
    }
    bool Over(qsizetype pending = 0) const { return m_out.size() + pending > m_limit; }
    QByteArray Take() { return std::move(m_out); }

private:
    QByteArray m_out;
    qsizetype m_limit;
};

// Reads the numbers of a delta, refusing what runs past its end.
class DeltaReader {
public:
    explicit DeltaReader(QByteArrayView delta) : m_at(delta.data()), m_end(delta.data() + delta.size()) {}

    bool AtEnd() const { return m_at == m_end; }
    bool Number(quint64& v)
    {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at == m_end)
                return false;
            const quint8 byte = quint8(*m_at++);
            v |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    const char* Bytes(quint64 n)
    {
        if (n > quint64(m_end - m_at))
            return nullptr;
        const char* p = m_at;
        m_at += n;
        return p;
    }

private:
    const char* m_at;
    const char* m_end;
};

} // namespace

std::optional<QByteArray> EncodeDelta(QByteArrayView base, QByteArrayView target, qsizetype limit)
{
    const char* b = base.data();
    const char* t = target.data();
    const qsizetype n = base.size(), m = target.size();
    DeltaWriter out(limit);
    out.Number(quint64(m));
    out.Number(quint64(n));
    const qsizetype prefix = CommonPrefix(b, t, std::min(n, m));
    const qsizetype suffix = CommonSuffix(b + n, t + m, std::min(n, m) - prefix);
    const qsizetype tEnd = m - suffix;
    // The stretches between are matched again after each difference.
    qsizetype own = prefix; // the first byte of the target not written yet
    qsizetype expect = 0;   // the base byte matching `own` when the distance stays
    qsizetype at = prefix;
    if (prefix > 0) {
        out.Piece(nullptr, 0, 0, prefix);
        expect = prefix;
    }
    std::optional<BlockIndex> index;
    const bool indexable = n < qsizetype(std::numeric_limits<quint32>::max());
    const auto copy = [&](qsizetype from, qsizetype length) {
        out.Piece(t + own, at - own, from, length);
        at += length;
        own = at;
        expect = from + length;
    };
    while (at < tEnd) {
        if (out.Over(at - own))
            return std::nullopt;
        // At the same distance: a few bytes replaced. A long stretch is taken as it is; a
        // short one may be a repeated pattern met at the wrong distance after bytes were
        // inserted or taken out, and is compared with what the index finds.
        const qsizetype same = expect + (at - own);
        const qsizetype sameLength = same < n ? CommonPrefix(t + at, b + same, std::min(tEnd - at, n - same)) : 0;
        if (sameLength >= kLongCopy || (sameLength > 0 && at + sameLength == tEnd)) {
            copy(same, sameLength);
            continue;
        }
        // Anywhere in the base: bytes inserted or taken out.
        // The index is made once needed: bytes of their own gathered, or a short stretch
        // about to be taken, with enough of the target left to be worth it.
        if (!index && indexable && n >= kBlock && tEnd - at >= kIndexFrom
            && (at - own >= kIndexAfter || sameLength >= kMinCopy))
            index.emplace(b, prefix, n - suffix);
        if (index && at + kBlock <= tEnd) {
            const qsizetype from = index->Find(HashOf(t + at));
            if (from >= 0 && std::memcmp(t + at, b + from, kBlock) == 0) {
                // The match may start earlier, among the bytes not written yet.
                const qsizetype back = CommonSuffix(b + from, t + at, std::min(at - own, from));
                const qsizetype length = back + CommonPrefix(t + at, b + from, std::min(tEnd - at, n - from));
                if (length > sameLength) {
                    at -= back;
                    copy(from - back, length);
                    continue;
                }
            }
        }
        if (sameLength >= kMinCopy) {
            copy(same, sameLength);
            continue;
        }
        ++at;
    }
    if (out.Over(tEnd - own))
        return std::nullopt;
    out.Piece(t + own, tEnd - own, n - suffix, suffix);
    if (out.Over())
        return std::nullopt;
    return out.Take();
}

std::optional<std::vector<DeltaPiece>> DeltaPieces(QByteArrayView base, QByteArrayView delta, qsizetype& size)
{
    DeltaReader in(delta);
    quint64 total = 0, baseSize = 0;
    if (!in.Number(total) || !in.Number(baseSize) || baseSize != quint64(base.size())
        || total > quint64(std::numeric_limits<qsizetype>::max() / 2))
        return std::nullopt;
    std::vector<DeltaPiece> pieces;
    quint64 at = 0;
    while (!in.AtEnd()) {
        quint64 own = 0, length = 0, from = 0;
        if (!in.Number(own) || own > total - at)
            return std::nullopt;
        const char* bytes = in.Bytes(own);
        if (!bytes)
            return std::nullopt;
        if (own > 0)
            pieces.push_back({qsizetype(at), bytes, qsizetype(own)});
        at += own;
        if (!in.Number(length) || length > total - at)
            return std::nullopt;
        if (length == 0)
            continue;
        if (!in.Number(from) || from > baseSize || length > baseSize - from)
            return std::nullopt;
        pieces.push_back({qsizetype(at), base.data() + from, qsizetype(length)});
        at += length;
    }
    if (at != total)
        return std::nullopt;
    size = qsizetype(total);
    return pieces;
}

std::optional<QByteArray> ApplyDelta(QByteArrayView base, QByteArrayView delta, QByteArray buffer)
{
    qsizetype size = 0;
    const std::optional<std::vector<DeltaPiece>> pieces = DeltaPieces(base, delta, size);
    if (!pieces)
        return std::nullopt;
    if (buffer.isDetached() && buffer.capacity() >= size)
        buffer.resize(size);
    else
        buffer = QByteArray(size, Qt::Uninitialized);
    for (const DeltaPiece& piece : *pieces)
        std::memcpy(buffer.data() + piece.at, piece.from, std::size_t(piece.size));
    return buffer;
}

qsizetype DeltaTargetSize(QByteArrayView delta)
{
    DeltaReader in(delta);
    quint64 size = 0;
    if (!in.Number(size) || size > quint64(std::numeric_limits<qsizetype>::max() / 2))
        return -1;
    return qsizetype(size);
}
