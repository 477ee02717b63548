#include "platform/memory_policy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t MiB = 1024 * 1024;
constexpr std::size_t LargestKeptBlock = 64 * MiB;
constexpr std::size_t KeptFreeMemory = 512 * MiB;
// A reservation must stay below what the heap keeps once freed, or it would be given back
// at once.
constexpr std::size_t LargestReservation = KeptFreeMemory / 4 * 3;

// Without the policy the heap gives a reservation back as soon as it is freed.
std::atomic<bool> policyApplied{false};

#ifdef MADV_POPULATE_WRITE
// Whether the pages of [begin, end) are mapped already, judged from one page in each MiB:
// memory the heap kept from an earlier task usually is, and mapping it again would cost a
// walk over every page.
bool LooksMapped(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page)
{
    for (std::uintptr_t at = begin; at < end; at += MiB) {
        unsigned char resident = 0;
        if (mincore(reinterpret_cast<void*>(at), page, &resident) != 0 || !(resident & 1))
            return false;
    }
    return true;
}
#endif

} // namespace

void ApplyMemoryPolicy()
{
    // A page touched for the first time costs far more than the work done in it (tens of
    // microseconds on virtual machines), and each generation or analysis builds tens of
    // MiB of records that it frees at its end. By default the allocator maps large blocks
    // on their own and gives freed memory at the top of the heap back at once, so every
    // run pays for its pages afresh. Large blocks are kept in the heap instead, and freed
    // memory is given back only past a generous threshold: the process keeps about its
    // peak, and the next run reuses it. Setting both also stops the allocator from
    // adjusting them itself.
    policyApplied = mallopt(M_MMAP_THRESHOLD, int(LargestKeptBlock)) == 1
                    && mallopt(M_TRIM_THRESHOLD, int(KeptFreeMemory)) == 1;
}

void ReserveMemory(std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // The blocks are freed at once: they join the heap's free memory with their pages
    // mapped, and the task's records are then cut from them. Each stays below the largest
    // block kept in the heap (a larger one would be mapped on its own and given back).
    constexpr std::size_t Step = 32 * MiB;
    if (bytes < MiB || !policyApplied)
        return;
    bytes = std::min(bytes, LargestReservation);
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::vector<void*> blocks;
    blocks.reserve(bytes / Step + 1);
    for (std::size_t left = bytes; left >= MiB;) {
        const std::size_t size = std::min(left, Step);
        void* block = std::malloc(size);
        if (!block)
            break;
        blocks.push_back(block);
        left -= size;
        const std::uintptr_t begin = (std::uintptr_t(block) + page - 1) & ~(page - 1);
        const std::uintptr_t end = (std::uintptr_t(block) + size) & ~(page - 1);
        // A refusal (an older kernel) only leaves the faults to come.
        if (end > begin && !LooksMapped(begin, end, page))
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
    for (void* block : blocks)
        std::free(block);
#else
    (void)bytes;
#endif
}
