#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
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

// What a fresh process of this test program says of the policy, started with `environment`
// added to its own: "applies", or why it does not, then whether a 4 MiB block lies in the main
// heap after ApplyMemoryPolicy (the policy keeps such blocks there; the allocator's own
// setting maps them apart).
std::string PolicyInFreshProcess(const std::vector<std::string>& environment)
{
    std::vector<std::string> variables = environment;
    const auto overridden = [&environment](const char* variable) {
        for (const std::string& given : environment)
            if (std::strncmp(variable, given.c_str(), given.find('=') + 1) == 0)
                return true;
        return false;
    };
    for (char** variable = environ; *variable; ++variable)
        if (!overridden(*variable))
            variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string mode = "--report-memory-policy";
    char* argv[] = {self.data(), mode.data(), nullptr};
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const int failed = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; !failed && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    if (!failed)
        waitpid(child, &status, 0);
    return failed ? "not started" : said;
}

// The child's side of PolicyInFreshProcess.
[[noreturn]] void ReportMemoryPolicy()
{
    const char* why = WhyNoMemoryPolicy();
    ApplyMemoryPolicy();
    void* block = std::malloc(4 * MiB);
    std::printf("%s; %s\n", why ? why : "applies", InMainHeap(block) ? "in the main heap" : "apart");
    std::fflush(stdout);
    std::free(block);
    std::_Exit(0);
}

} // namespace

// The policy's settings are the GNU C library allocator's: it applies under that allocator
// alone, checked in the process (its mallopt says yes under another allocator too), and a
// switch in the environment turns it off. Where it does not apply, the allocator keeps its
// own settings.
TEST(MemoryPolicy, AppliesOnlyToTheCLibraryAllocatorAndCanBeTurnedOff)
{
    const struct {
        std::vector<std::string> environment;
        std::string expected;
    } cases[] = {
        {{}, "applies; in the main heap\n"},
        {{"ZIZARIR_MEMORY_POLICY=on"}, "applies; in the main heap\n"},
        {{"ZIZARIR_MEMORY_POLICY=off"}, "ZIZARIR_MEMORY_POLICY=off; apart\n"},
        {{"LD_PRELOAD=" OTHER_ALLOCATOR}, "malloc is not the GNU C library's own; apart\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.empty() ? std::string("as it is") : c.environment.front());
        EXPECT_EQ(PolicyInFreshProcess(c.environment), c.expected);
    }
}

// Once idle, the program gives back what a helper thread freed, the free top of its heap
// included, and keeps the free top of the main heap for the user-interface thread's next task.
// In a process of its own with this thread alone, as the program meets its heaps at the start.
TEST(MemoryPolicy, IdleWorkGivesBackWhatHelpersFreedAndKeepsTheMainHeap)
{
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

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--report-memory-policy") == 0)
        ReportMemoryPolicy();
    testing::InitGoogleTest(&argc, argv);
    // Each case that needs a process of its own runs in one started afresh, whatever the
    // cases before it did to this process's heaps: the cases do not depend on their order.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
