#pragma once
// Deterministic, bounded mutation loop: feeds damaged copies of a valid input to a reader.
// The reader is expected to either accept a copy or refuse it cleanly; a crash, a leak or
// an undefined behaviour shows up under the sanitizers, an unexpected exception as a test
// failure.
//
//     const MutationStats stats = forEachMutation(bytes, [](const QByteArray& damaged) {
//         try { read(damaged); return true; } catch (const ArchiveError&) { return false; }
//     });
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace testsupport {

struct MutationOptions {
    std::uint32_t seed = 20240601;
    // Values written over each single byte.
    std::vector<std::uint8_t> byteValues = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    // Runs of 0xFF written at every position: huge counts, lengths and tags.
    std::vector<int> ffRunLengths = {2, 6, 14};
    // Copies with a few bytes changed at random (and the odd chunk removed or doubled).
    int randomMutations = 3000;
    // Truncations and overwrites at every `stride`-th position only: a large input would
    // otherwise give hundreds of thousands of copies.
    qsizetype stride = 1;
};

struct MutationStats {
    int accepted = 0;
    int refused = 0;
    int total() const { return accepted + refused; }
};

// Calls `read(const QByteArray&)`, which answers true when it read the copy completely
// and false when it refused it, for: every truncation, every byte replaced by each of
// `byteValues`, every position overwritten by runs of 0xFF, and `randomMutations` random
// multi-byte mutations.
template<class Read>
MutationStats forEachMutation(const QByteArray& original, Read&& read,
                              const MutationOptions& options = {})
{
    MutationStats stats;
    const auto feed = [&](const QByteArray& damaged) {
        if (read(damaged))
            ++stats.accepted;
        else
            ++stats.refused;
    };
    const qsizetype size = original.size();

    const qsizetype stride = std::max<qsizetype>(options.stride, 1);
    for (qsizetype length = 0; length < size; length += stride)
        feed(original.left(length));

    for (qsizetype pos = 0; pos < size; pos += stride) {
        for (const std::uint8_t value : options.byteValues) {
            if (std::uint8_t(original[pos]) == value)
                continue;
            QByteArray damaged = original;
            damaged[pos] = char(value);
            feed(damaged);
        }
        for (const int run : options.ffRunLengths) {
            QByteArray damaged = original;
            for (qsizetype i = pos; i < pos + run && i < size; ++i)
                damaged[i] = char(0xFF);
            feed(damaged);
        }
    }

    // Raw engine output only: the standard distributions differ between libraries.
    std::mt19937 random(options.seed);
    const auto below = [&random](qsizetype bound) { return qsizetype(random() % quint32(bound)); };
    for (int round = 0; round < options.randomMutations && size > 0; ++round) {
        QByteArray damaged = original;
        const int changes = 1 + int(below(8));
        for (int i = 0; i < changes; ++i)
            damaged[below(damaged.size())] = char(random() & 0xFF);
        switch (below(4)) {
        case 0: { // drop a chunk
            const qsizetype from = below(damaged.size());
            damaged.remove(from, 1 + below(16));
            break;
        }
        case 1: { // repeat a chunk
            const qsizetype from = below(damaged.size());
            damaged.insert(from, damaged.mid(from, 1 + below(16)));
            break;
        }
        default:
            break;
        }
        feed(damaged);
    }
    return stats;
}

} // namespace testsupport
