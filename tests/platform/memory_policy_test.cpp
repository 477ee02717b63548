#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

} // namespace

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
