#include "platform/memory_policy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace program_image {
// The end of the program's data, above which its break, and the main heap, begin.
extern "C" char end;
} // namespace program_image

namespace {

constexpr std::size_t MiB = 1024 * 1024;
constexpr std::size_t LargestKeptBlock = 64 * MiB;
constexpr std::size_t KeptFreeMemory = 512 * MiB;
// A reservation must stay below what the heap keeps once freed, or it would be given back
// at once.
constexpr std::size_t LargestReservation = KeptFreeMemory / 4 * 3;
// The address space added to the main heap at start-up for huge pages, in blocks the heap
// keeps (below LargestKeptBlock).
constexpr std::size_t AdvisedHeapRoom = 384 * MiB;
constexpr std::size_t AdvisedBlock = 48 * MiB;
// The heaps the threads share (see ApplyMemoryPolicy).
constexpr int SharedHeaps = 4;

// The threads that map a large reservation's pages, the calling one included, and the share
// each takes at a time.
constexpr int MappingThreads = 4;
constexpr std::size_t MappingShare = 8 * MiB;

// Ranges of whole pages, [first, second).
using PageRanges = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;

// A block this large, once freed, makes the allocator trim the free top of its heap (from
// 64 KiB on) when that top is past the trim threshold.
constexpr std::size_t TrimmingBlock = 256 * 1024;

// Without the policy the heap gives a reservation back as soon as it is freed.
std::atomic<bool> policyApplied{false};

// The thread that applied the policy, the user-interface thread.
std::atomic<std::thread::id> policyThread;

// The size of the kernel's transparent huge pages (2 MiB on x86-64), 0 when it offers none.
std::uintptr_t HugePageSize()
{
    static const std::uintptr_t size = [] {
        unsigned long bytes = 0;
        if (FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "r")) {
            if (std::fscanf(f, "%lu", &bytes) != 1)
                bytes = 0;
            std::fclose(f);
        }
        // A size that is not a power of two would break the alignment below.
        return (bytes & (bytes - 1)) == 0 ? std::uintptr_t(bytes) : std::uintptr_t(0);
    }();
    return size;
}

// Asks for huge pages over the whole huge pages that [begin, end) holds. Mapping a 4 KiB
// page costs about as much as mapping a 2 MiB one, so the large tasks' memory is mapped in
// a few hundred faults instead of tens of thousands, and it needs fewer translation
// entries while it is used. Where the system offers no huge pages, or only on request and
// this one is refused, nothing changes.
void AdviseHugePages(std::uintptr_t begin, std::uintptr_t end)
{
#ifdef MADV_HUGEPAGE
    const std::uintptr_t huge = HugePageSize();
    if (huge == 0)
        return;
    begin = (begin + huge - 1) & ~(huge - 1);
    end &= ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)end;
#endif
}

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

// Maps the pages of the ranges given on several threads at once. The first write to a
// page costs the kernel a clear of it, and on virtual machines a fresh page often costs the
// host a fault besides: one thread maps fresh huge pages at well under 1 GB/s here, while
// a few threads, each mapping its own part, reach several GB/s. The threads touch no heap.
void MapPagesOnThreads(const PageRanges& ranges)
{
    const std::uintptr_t share = std::max<std::uintptr_t>(MappingShare, HugePageSize());
    PageRanges shares;
    for (const auto& [begin, end] : ranges)
        for (std::uintptr_t at = begin; at < end; at += share)
            shares.emplace_back(at, std::min(end, at + share));
    std::atomic<std::size_t> next{0};
    const auto mapShares = [&shares, &next] {
        for (std::size_t i = next++; i < shares.size(); i = next++)
            MapPages(reinterpret_cast<void*>(shares[i].first), shares[i].second - shares[i].first);
    };
    std::vector<std::thread> helpers;
    const std::size_t helperCount = std::min<std::size_t>(MappingThreads - 1, shares.size() / 2);
    helpers.reserve(helperCount);
    for (std::size_t i = 0; i < helperCount; ++i) {
        try {
            helpers.emplace_back(mapShares);
        } catch (const std::system_error&) {
            break; // no more threads: fewer map the shares
        }
    }
    mapShares();
    for (std::thread& helper : helpers)
        helper.join();
}

// What holds up the newest heap of a worker thread's arena once a reservation made there is
// freed (see ReserveMemory), until the program is idle.
std::mutex heldHeapsMutex;
std::vector<void*> heldHeaps;
#endif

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

#ifdef MADV_POPULATE_WRITE
// Takes about `bytes` from the calling thread's heap in blocks and frees them: they join the
// heap's free memory, and the task's records are then cut from them. Returns the pages among
// them that were not mapped yet, advised for huge pages, for MapRanges.
PageRanges PlaceReservation(std::size_t bytes)
{
    // Each block stays below the largest block kept in the heap (a larger one would be
    // mapped on its own and given back), and well below the 64 MiB a worker thread's arena
    // grows by, so that its heaps fill.
    constexpr std::size_t Step = 16 * MiB;
    PageRanges fresh;
    if (bytes < MiB || !policyApplied)
        return fresh;
    bytes = std::min(bytes, LargestReservation);
    const bool onWorker = std::this_thread::get_id() != policyThread;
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
        // Memory kept from an earlier task is mapped already: only fresh memory is advised
        // and mapped. A worker thread the allocator gave the main heap leaves it as it is:
        // that heap keeps its free top mapped for the user-interface thread, and the part of
        // the reservation the task would not use would stay there, resident.
        if (end > begin && !(onWorker && InMainHeap(block)) && !LooksMapped(begin, end, page)) {
            AdviseHugePages(begin, end);
            fresh.emplace_back(begin, end);
        }
    }
    if (blocks.empty())
        return fresh;
    // A worker thread's arena unmaps its newest heap as soon as all of it is free, and with
    // it every heap before that is free too: the reservation would be gone with its blocks.
    // The last block is cut down to a few bytes rather than freed, which keeps the heaps
    // until the program is idle.
    if (!InMainHeap(blocks.back())) {
        void* last = blocks.back();
        blocks.pop_back();
        if (void* held = std::realloc(last, 1)) {
            const std::lock_guard lock(heldHeapsMutex);
            heldHeaps.push_back(held);
        } else {
            std::free(last);
        }
    }
    for (void* block : blocks)
        std::free(block);
    return fresh;
}

// Lets the heaps that reservations on worker threads held up go, with what they keep free.
void ReleaseHeldHeaps()
{
    const std::lock_guard lock(heldHeapsMutex);
    for (void* held : heldHeaps)
        std::free(held);
    heldHeaps.clear();
}

// Maps the pages of the ranges, on several threads when they are many. They may be in use
// meanwhile: mapping leaves what they hold. A refusal (an older kernel) only leaves the
// faults to come.
void MapRanges(const PageRanges& ranges)
{
    std::size_t bytes = 0;
    for (const auto& [begin, end] : ranges)
        bytes += end - begin;
    if (bytes >= 2 * MappingShare) {
        MapPagesOnThreads(ranges);
        return;
    }
    for (const auto& [begin, end] : ranges)
        MapPages(reinterpret_cast<void*>(begin), end - begin);
}
#else
void ReleaseHeldHeaps() {}
#endif

// Has the kernel map a range in huge pages now (Linux 6.1 on; older C libraries do not
// name it).
#ifndef MADV_COLLAPSE
constexpr int kCollapse = 25;
#else
constexpr int kCollapse = MADV_COLLAPSE;
#endif

// Maps the main heap in huge pages again where giving back its free pages broke them up.
// The kernel then maps each such huge page in 4 KiB pages, and on virtual machines the
// first touch of each of those costs about a microsecond, the later ones a costlier
// translation: after a pause, an undo, which visits every element of the model, took two
// to three times as long. A huge page still at least half in use is made whole again, its
// free pages mapped back; one less used keeps them given back.
void MendMainHeapHugePages()
{
    const std::uintptr_t huge = HugePageSize();
    if (huge == 0)
        return;
    const auto [first, last] = MainHeapBounds();
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::size_t pagesPerHuge = huge / page;
    std::vector<unsigned char> resident(pagesPerHuge);
    for (std::uintptr_t at = (first + huge - 1) & ~(huge - 1); at + huge <= last; at += huge) {
        // Refused below the heap's start, where nothing is mapped.
        if (mincore(reinterpret_cast<void*>(at), huge, resident.data()) != 0)
            continue;
        const auto inUse = std::count_if(resident.cbegin(), resident.cend(), [](unsigned char r) { return (r & 1) != 0; });
        // A kernel before 6.1 refuses, as it does a page it holds: it stays as it is.
        if (std::size_t(inUse) >= pagesPerHuge / 2)
            madvise(reinterpret_cast<void*>(at), huge, kCollapse);
    }
}

} // namespace

bool InMainHeap(const void* block)
{
    const auto at = std::uintptr_t(block);
    const auto [begin, end] = MainHeapBounds();
    return at >= begin && at < end;
}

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
    // Each thread otherwise takes a heap of its own, up to eight per processor, and the
    // allocator does not trim the free top of a heap other than the main one by itself: the
    // many helpers (jobs, slices, the panes' builders, the undo worker) left tens of MiB each
    // resident between two idle moments. A few heaps shared between them leave fewer such
    // tops; two or one made the edits measurably slower, four did not.
    mallopt(M_ARENA_MAX, SharedHeaps);
    policyThread = std::this_thread::get_id();
    if (!policyApplied || HugePageSize() == 0)
        return;
    // The main heap is then extended ahead by address space advised for huge pages, and
    // left free: nothing is mapped until the program's records fill it, one huge page at a
    // time (the model being read, the analysis, the model built from a script). The heap
    // keeps that room since it stays below the threshold above.
    std::vector<void*> blocks;
    blocks.reserve(AdvisedHeapRoom / AdvisedBlock);
    for (std::size_t room = 0; room < AdvisedHeapRoom; room += AdvisedBlock) {
        void* block = std::malloc(AdvisedBlock);
        if (!block)
            break;
        blocks.push_back(block);
        AdviseHugePages(std::uintptr_t(block), std::uintptr_t(block) + AdvisedBlock);
    }
    for (void* block : blocks)
        std::free(block);
}

void RunOffTheMainHeap(const std::function<void()>& task)
{
    // Whether the calling thread allocates in the main heap: a thread keeps the heap its first
    // allocation was given.
    const auto inMainHeap = [] {
        void* probe = std::calloc(1, 1); // cleared, as a function that may read it is given it
        const bool main = InMainHeap(probe);
        std::free(probe);
        return main;
    };
    if (!policyApplied || std::this_thread::get_id() == policyThread.load() || !inMainHeap()) {
        task();
        return;
    }
    // The allocator hands its heaps to new threads in turn: one of the next few gets another.
    for (int attempt = 0; attempt < SharedHeaps; ++attempt) {
        bool ran = false;
        try {
            std::thread([&] {
                if (inMainHeap())
                    return;
                ran = true;
                task();
            }).join();
        } catch (const std::system_error&) {
            break; // no thread to be had: the task runs here
        }
        if (ran)
            return;
    }
    task();
}

void ReserveMemory(std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    MapRanges(PlaceReservation(bytes));
#else
    (void)bytes;
#endif
}

MemoryAhead::MemoryAhead(std::size_t input, std::size_t bytesPerInputByte)
    : m_input(input)
    , m_bytesPerInputByte(std::max<std::size_t>(bytesPerInputByte, 1))
{
    Read(0);
}

void MemoryAhead::Read(std::size_t done)
{
    // Each step stays well within a reservation; the next one is made once half of the last
    // is used, and starts with what the last left.
    constexpr std::size_t Step = 128 * MiB;
    const std::size_t stepInput = Step / m_bytesPerInputByte;
    if (m_covered >= m_input || done + stepInput / 2 < m_covered)
        return;
    const std::size_t upTo = std::min(m_input, done + stepInput);
    ReserveMemory((upTo - done) * m_bytesPerInputByte);
    m_covered = upTo;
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
    // The heaps keep what their largest tasks freed (a generation job's copy of the model,
    // a slice's clones) and are never trimmed by themselves past the threshold above: after a
    // few edits the process would hold several such peaks besides the one the next task
    // reuses. The free memory inside every heap and the free tops of the worker threads'
    // heaps are given back; the free top of the main heap is kept up to the threshold, so the
    // user-interface thread's next task finds its memory mapped, and so are the pages that
    // keep the main heap in huge pages where most of each is in use.
    ReleaseHeldHeaps();
    GiveBackHelperHeapTops();
    malloc_trim(KeptFreeMemory);
    MendMainHeapHugePages();
}
