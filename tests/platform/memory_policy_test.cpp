#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "platform/memory_policy.h"

namespace {

constexpr std::size_t MiB = 1024 * 1024;

// The resident size of this process in MiB.
double ResidentMiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / double(MiB);
}

// Fills `bytes` of the calling thread's heap in records of a few KiB, as a task does, then
// frees them all.
void FillAndFree(std::size_t bytes)
{
    constexpr std::size_t Record = 4000;
    std::vector<std::unique_ptr<char[]>> records(bytes / Record);
    for (auto& record : records) {
        record = std::make_unique<char[]>(Record);
        std::memset(record.get(), 1, Record);
    }
}

// A helper thread and the main one each free what they filled, then the program is idle;
// exits with 0 when the helper's memory went back and the main heap kept its free top.
[[noreturn]] void FreeThenIdle()
{
    ApplyMemoryPolicy();
    FillAndFree(32 * MiB);
    std::thread(FillAndFree, 48 * MiB).join();
    const double before = ResidentMiB();
    GiveBackFreedMemory();
    const double givenBack = before - ResidentMiB();
    int failure = 0;
    if (givenBack < 40) {
        std::fprintf(stderr, "the helper's heap kept what it freed: %.0f MiB given back\n", givenBack);
        failure = 1;
    } else if (givenBack > 70) {
        std::fprintf(stderr, "the main heap gave back its free top: %.0f MiB given back\n", givenBack);
        failure = 2;
    }
    // Nothing else of this process is torn down.
    std::_Exit(failure);
}

// Why reservations cannot be seen here, or null.
const char* WhyNoReservation()
{
#if defined(__SANITIZE_ADDRESS__)
    return "the address sanitizer's allocator replaces the heaps";
#else
    void* probe = mmap(nullptr, MiB, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return "no memory to probe";
    const bool mapped = MapPages(probe, MiB);
    munmap(probe, MiB);
    return mapped ? nullptr : "this system cannot map pages ahead";
#endif
}

// A helper thread reserves memory for a task, then fills it; exits with 0 when the reservation
// stayed mapped in the helper's heap, the task's records were cut from it, and it went back
// once the program was idle.
[[noreturn]] void ReserveThenFillOnHelper()
{
    ApplyMemoryPolicy();
    int failure = 0;
    std::thread([&failure] {
        const double before = ResidentMiB();
        ReserveMemory(96 * MiB);
        const double reserved = ResidentMiB() - before;
        FillAndFree(80 * MiB);
        const double grown = ResidentMiB() - before - reserved;
        if (reserved < 80) {
            std::fprintf(stderr, "the reservation was given back at once: %.0f MiB kept\n", reserved);
            failure = 1;
        } else if (grown > 16) {
            std::fprintf(stderr, "the task did not use the reservation: %.0f MiB more\n", grown);
            failure = 2;
        }
    }).join();
    // Once idle, the program gives the reservation back with the rest the helper freed.
    const double before = ResidentMiB();
    GiveBackFreedMemory();
    if (const double givenBack = before - ResidentMiB(); failure == 0 && givenBack < 64) {
        std::fprintf(stderr, "the helper's reservation stayed once idle: %.0f MiB given back\n", givenBack);
        failure = 3;
    }
    std::_Exit(failure);
}

// Helper threads take every heap the policy allows, then one more thread is given the main
// heap, as the allocator does when the heaps are all taken, and runs `onMainHeap` there; its
// result is the process's exit code, 3 when no thread could be given the main heap.
[[noreturn]] void OnHelperGivenTheMainHeap(const std::function<int()>& onMainHeap)
{
    ApplyMemoryPolicy();
    std::latch holding(3);
    std::latch done(1);
    std::vector<std::thread> holders;
    // Kept where the compiler sees them, which could otherwise leave the allocations out.
    std::vector<void*> held(3);
    for (std::size_t i = 0; i < held.size(); ++i) {
        holders.emplace_back([&, i] {
            held[i] = std::malloc(64);
            holding.count_down();
            done.wait();
            std::free(held[i]);
        });
    }
    holding.wait();
    int failure = 3;
    std::thread([&] {
        void* probe = std::calloc(1, 64); // cleared, as a function that may read it is given it
        const bool mainHeap = InMainHeap(probe);
        std::free(probe);
        if (mainHeap)
            failure = onMainHeap();
    }).join();
    done.count_down();
    for (std::thread& holder : holders)
        holder.join();
    std::_Exit(failure);
}

// A reservation there leaves the main heap's free memory unmapped (the main heap keeps its free
// top for the user-interface thread: what the task would not use would stay resident).
int ReserveOnMainHeap()
{
    const double before = ResidentMiB();
    ReserveMemory(96 * MiB);
    const double mapped = ResidentMiB() - before;
    if (mapped <= 16)
        return 0;
    std::fprintf(stderr, "the reservation mapped %.0f MiB of the main heap\n", mapped);
    return 1;
}

// A task run off the main heap from there allocates in another heap, and runs once.
int RunTaskOffTheMainHeap()
{
    int runs = 0;
    bool inMain = true;
    RunOffTheMainHeap([&] {
        ++runs;
        std::unique_ptr<char[]> record(new char[4000]);
        inMain = InMainHeap(record.get());
    });
    if (runs == 1 && !inMain)
        return 0;
    std::fprintf(stderr, "the task ran %d times, %s the main heap\n", runs, inMain ? "in" : "out of");
    return 1;
}

// The minor page faults of the calling thread so far.
long ThreadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Reads an input of far more than one reservation holds, filling the heap as it goes, with
// its memory kept ready ahead; exits with 0 when the records found nearly all their pages
// mapped.
[[noreturn]] void FillWhileReading()
{
    constexpr std::size_t Input = 640 * MiB;
    constexpr std::size_t Record = 4000;
    ApplyMemoryPolicy();
    std::vector<std::unique_ptr<char[]>> records(Input / Record);
    long fillFaults = 0;
    long from = ThreadFaults();
    MemoryAhead ahead(Input, 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i % 1024 == 0) {
            fillFaults += ThreadFaults() - from;
            ahead.Read(i * Record);
            from = ThreadFaults();
        }
        records[i] = std::make_unique<char[]>(Record);
        std::memset(records[i].get(), 1, Record);
    }
    fillFaults += ThreadFaults() - from;
    // One fault for each 64 KiB filled, where each 4 KiB page would fault without.
    const long most = long(Input / (64 * 1024));
    if (fillFaults > most) {
        std::fprintf(stderr, "the records found their memory unmapped: %ld faults\n", fillFaults);
        std::_Exit(1);
    }
    std::_Exit(0);
}

// The memory of the main heap mapped in huge pages, in MiB.
double MainHeapHugeMiB()
{
    double kib = 0;
    bool inHeap = false;
    if (FILE* f = std::fopen("/proc/self/smaps", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long begin = 0;
            unsigned long end = 0;
            long huge = 0;
            if (std::sscanf(line, "%lx-%lx ", &begin, &end) == 2)
                inHeap = std::strstr(line, " [heap]") != nullptr;
            else if (inHeap && std::sscanf(line, "AnonHugePages: %ld kB", &huge) == 1)
                kib += double(huge);
        }
        std::fclose(f);
    }
    return kib / 1024;
}

// The main thread fills its heap, frees every other record, and the program is idle; exits
// with 0 when the heap, still more than half in use, is mapped in huge pages as before.
[[noreturn]] void FreeEveryOtherThenIdle()
{
    constexpr std::size_t Record = 6000;
    ApplyMemoryPolicy();
    std::vector<std::unique_ptr<char[]>> records(64 * MiB / Record);
    for (auto& record : records) {
        record = std::make_unique<char[]>(Record);
        std::memset(record.get(), 1, Record);
    }
    const double before = MainHeapHugeMiB();
    if (before < 32) {
        std::fprintf(stderr, "the heap was not in huge pages to begin with: %.0f MiB\n", before);
        std::_Exit(2);
    }
    for (std::size_t i = 0; i < records.size(); i += 2)
        records[i].reset();
    GiveBackFreedMemory();
    const double after = MainHeapHugeMiB();
    if (after < before * 3 / 4) {
        std::fprintf(stderr, "the heap was left in small pages: %.0f MiB in huge pages, %.0f before\n", after, before);
        std::_Exit(1);
    }
    std::_Exit(0);
}

// Whether this kernel maps a range in huge pages on request.
bool CollapsesOnRequest()
{
    constexpr int Collapse = 25;
    constexpr std::size_t Huge = 2 * MiB;
    void* mapped = mmap(nullptr, 2 * Huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    auto* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(mapped) + Huge - 1) & ~(Huge - 1));
    std::memset(aligned, 1, Huge / 2);
    const bool collapses = madvise(aligned, Huge, Collapse) == 0;
    munmap(mapped, 2 * Huge);
    return collapses;
}

} // namespace

// Once idle, the program gives back the free pages inside its heaps, but keeps the main heap
// in huge pages where most of each is in use: split into small pages, every element of a
// large model costs far more to reach at the next undo.
TEST(MemoryPolicy, IdleWorkLeavesTheMainHeapInHugePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator replaces the heaps";
#endif
    if (!CollapsesOnRequest())
        GTEST_SKIP() << "this system cannot map a range in huge pages on request";
    EXPECT_EXIT(FreeEveryOtherThenIdle(), testing::ExitedWithCode(0), "");
}

// A task that reads a large input finds the memory of its records mapped ahead of it, step
// after step, beyond what one reservation holds.
TEST(MemoryPolicy, MemoryIsReadyAheadOfALargeRead)
{
    if (const char* why = WhyNoReservation())
        GTEST_SKIP() << why;
    EXPECT_EXIT(FillWhileReading(), testing::ExitedWithCode(0), "");
}

// A helper thread the allocator gives the main heap leaves that heap's free memory unmapped
// when it reserves memory: the main heap keeps its free top, and the reservation would stay.
TEST(MemoryPolicy, ReservationOnHelperLeavesTheMainHeapUnmapped)
{
    if (const char* why = WhyNoReservation())
        GTEST_SKIP() << why;
    EXPECT_EXIT(OnHelperGivenTheMainHeap(ReserveOnMainHeap), testing::ExitedWithCode(0), "");
}

// A large task on a helper thread the allocator gave the main heap runs on a thread given
// another heap, so that the window does not wait on the heap's lock at each allocation.
TEST(MemoryPolicy, TaskOnHelperGivenTheMainHeapRunsOffIt)
{
    if (const char* why = WhyNoReservation())
        GTEST_SKIP() << why;
    EXPECT_EXIT(OnHelperGivenTheMainHeap(RunTaskOffTheMainHeap), testing::ExitedWithCode(0), "");
}

// A reservation made on a helper thread stays in that thread's heap for the task that follows,
// rather than going back to the system as soon as its blocks are freed, and goes back when the
// program is idle.
TEST(MemoryPolicy, ReservationOnHelperThreadServesItsTask)
{
    if (const char* why = WhyNoReservation())
        GTEST_SKIP() << why;
    EXPECT_EXIT(ReserveThenFillOnHelper(), testing::ExitedWithCode(0), "");
}

// Once idle, the program gives back what a helper thread freed, the free top of its heap
// included, and keeps the free top of the main heap for the user-interface thread's next task.
// In a process of its own with this thread alone, as the program meets its heaps at the start.
TEST(MemoryPolicy, IdleWorkGivesBackWhatHelpersFreedAndKeepsTheMainHeap)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator replaces the heaps";
#endif
    EXPECT_EXIT(FreeThenIdle(), testing::ExitedWithCode(0), "");
}

// Mapping the pages of a buffer in one go leaves what is written there, and the pages are then
// resident.
TEST(MemoryPolicy, MappingPagesKeepsWhatTheyHold)
{
    constexpr std::size_t Size = 32 * MiB;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(mapped);
    // Pages written before, among others not yet mapped: mapping them must not clear them.
    bytes[3 * page + 5] = 0xA5;
    bytes[Size - page] = 0x5A;
    const double before = ResidentMiB();
    if (!MapPages(bytes + 1, Size - 1)) {
        munmap(mapped, Size);
        GTEST_SKIP() << "this system cannot map pages ahead";
    }
    EXPECT_GT(ResidentMiB() - before, 24.0);
    EXPECT_EQ(bytes[3 * page + 5], 0xA5);
    EXPECT_EQ(bytes[Size - page], 0x5A);
    EXPECT_EQ(bytes[4 * page], 0);
    munmap(mapped, Size);
}
