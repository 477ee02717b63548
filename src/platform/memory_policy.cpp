#include "platform/memory_policy.h"

#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace program_image {
// The end of the program's data, above which its break, and the main heap, begin.
extern "C" char end;
} // namespace program_image

namespace {

constexpr std::size_t MiB = 1024 * 1024;
constexpr std::size_t LargestKeptBlock = 64 * MiB;
constexpr std::size_t KeptFreeMemory = 512 * MiB;
// The heaps the threads share (see ApplyMemoryPolicy).
constexpr int SharedHeaps = 4;

// A block this large, once freed, makes the allocator trim the free top of its heap (from
// 64 KiB on) when that top is past the trim threshold.
constexpr std::size_t TrimmingBlock = 256 * 1024;

std::atomic<bool> policyApplied{false};

// The shared object that defines `symbol` as the program's calls resolve it, or null.
const char* DefiningObject(void* symbol)
{
    Dl_info info{};
    return symbol && dladdr(symbol, &info) != 0 ? info.dli_fname : nullptr;
}

// Where the main heap, the one grown from the program's break rather than mapped for the
// other threads, may lie: from the end of the program's data (the heap starts a random
// distance above it) to the break.
std::pair<std::uintptr_t, std::uintptr_t> MainHeapBounds()
{
    return {std::uintptr_t(&program_image::end), std::uintptr_t(sbrk(0))};
}

// Gives back the free tops of the heaps the worker threads share. malloc_trim gives back the
// free blocks inside every heap, but of the free tops only the main heap's: a helper's heap
// keeps its top, tens of MiB after a generation job or a slice of clones freed all there, and
// trims it only when a block of TrimmingBlock or more is freed in it while that top is past
// the trim threshold, which is kept far higher for the main heap's sake. So the threshold is
// lowered for a moment, while the program is idle, and short threads, alive all at once so
// that the allocator spreads them over every shared heap, each take such a block from their
// heap and free it. A block that fell in the main heap is freed once the threshold is back,
// which keeps that heap's top.
void GiveBackHelperHeapTops()
{
    // Twice the heaps: a thread that finds a heap in use by another is given the next one,
    // which could leave a heap out of a single round.
    constexpr int Probes = 2 * SharedHeaps;
    std::latch taken(Probes);
    std::vector<void*> inMainHeap(Probes, nullptr);
    std::vector<std::thread> probes;
    probes.reserve(Probes);
    mallopt(M_TRIM_THRESHOLD, int(TrimmingBlock));
    for (int i = 0; i < Probes; ++i) {
        try {
            probes.emplace_back([&taken, &inMainHeap, i] {
                void* block = std::malloc(TrimmingBlock);
                taken.arrive_and_wait();
                if (InMainHeap(block))
                    inMainHeap[std::size_t(i)] = block;
                else
                    std::free(block);
            });
        } catch (const std::system_error&) {
            // No more threads: those started do not wait for the others.
            taken.count_down(Probes - i);
            break;
        }
    }
    for (std::thread& probe : probes)
        probe.join();
    mallopt(M_TRIM_THRESHOLD, int(KeptFreeMemory));
    for (void* block : inMainHeap)
        std::free(block);
}

} // namespace

const char* WhyNoMemoryPolicy()
{
    if (const char* setting = std::getenv("ZIZARIR_MEMORY_POLICY"); setting && std::strcmp(setting, "off") == 0)
        return "ZIZARIR_MEMORY_POLICY=off";
    // mallopt answers 1 under another allocator too: the allocator is looked at itself. The
    // functions the program's calls reach (a preloaded library, or one linked into the
    // program, comes first) must be defined by the C library that answers for its version.
    if (gnu_get_libc_version() == nullptr)
        return "the C library is not the GNU C library";
    const char* libc = DefiningObject(reinterpret_cast<void*>(&gnu_get_libc_version));
    for (const char* name : {"malloc", "free", "realloc", "calloc"}) {
        const char* allocator = DefiningObject(dlsym(RTLD_DEFAULT, name));
        if (!libc || !allocator || std::strcmp(libc, allocator) != 0)
            return "malloc is not the GNU C library's own";
    }
    return nullptr;
}

bool InMainHeap(const void* block)
{
    const auto at = std::uintptr_t(block);
    const auto [begin, end] = MainHeapBounds();
    return at >= begin && at < end;
}

void ApplyMemoryPolicy()
{
    if (WhyNoMemoryPolicy() != nullptr)
        return;
    // A page touched for the first time costs far more than the work done in it (tens of
    // microseconds on virtual machines), and each generation or analysis builds tens of
    // MiB of records that it frees at its end. By default the allocator maps large blocks
    // on their own and gives freed memory at the top of the heap back at once, so every
    // run pays for its pages afresh. Large blocks are kept in the heap instead, and freed
    // memory is given back only past a generous threshold, or when the program is idle
    // (GiveBackFreedMemory). Setting both also stops the allocator from adjusting them itself.
    policyApplied = mallopt(M_MMAP_THRESHOLD, int(LargestKeptBlock)) == 1
                    && mallopt(M_TRIM_THRESHOLD, int(KeptFreeMemory)) == 1;
    // Each thread otherwise takes a heap of its own, up to eight per processor, and the
    // allocator does not trim the free top of a heap other than the main one by itself: the
    // many helpers (jobs, slices, the panes' builders, the undo worker) left tens of MiB each
    // resident between two idle moments. A few heaps shared between them leave fewer such
    // tops; two or one made the edits measurably slower, four did not.
    if (policyApplied)
        mallopt(M_ARENA_MAX, SharedHeaps);
}

bool MapPages(void* begin, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Unlike a write, this maps only the pages not mapped yet, and leaves their contents.
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (std::uintptr_t(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t last = (std::uintptr_t(begin) + bytes) & ~(page - 1);
    return last <= first || madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0;
#else
    (void)begin;
    (void)bytes;
    return false;
#endif
}

void MergeFreedBlocksOfMainHeap()
{
    if (!policyApplied)
        return;
    // The allocator merges the main heap's freed small blocks before it changes a setting,
    // whatever the thread that asks: the number of heaps, set again as it stands, changes
    // nothing else.
    mallopt(M_ARENA_MAX, SharedHeaps);
}

void GiveBackFreedMemory()
{
    if (!policyApplied)
        return;
    // Every document's idle work asks at the same idle moment: the first one gives back.
    static std::mutex givingBack;
    const std::unique_lock busy(givingBack, std::try_to_lock);
    if (!busy.owns_lock())
        return;
    // The heaps keep what their largest tasks freed (a generation job's copy of the model,
    // a slice's clones) and are never trimmed by themselves past the threshold above: after a
    // few edits the process would hold several such peaks besides the one the next task
    // reuses. The free memory inside every heap and the free tops of the worker threads'
    // heaps are given back; the free top of the main heap is kept up to the threshold, so the
    // user-interface thread's next task finds its memory mapped.
    GiveBackHelperHeapTops();
    malloc_trim(KeptFreeMemory);
}
