#pragma once
// Memory figures of the benchmark process, read from /proc/self/status and from the
// allocator.
#include <QByteArray>
#include <QFile>

#include <malloc.h>

#include "platform/memory_policy.h"
#include <sys/resource.h>

namespace bench_memory {

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline double StatusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

inline double ResidentMiB() { return StatusMiB("VmRSS"); }
inline double PeakResidentMiB() { return StatusMiB("VmHWM"); }

// Gives the memory freed so far back to the system: the resident size then counts what is
// in use (with what the allocator keeps for itself). The heap is then prepared again as at
// the program's start, so that what runs next meets the memory of a fresh process.
inline void ReleaseFreedMemory()
{
    malloc_trim(0);
    ApplyMemoryPolicy();
}

// Releases the freed memory, then lets VmHWM start again from the present resident size, so
// that it gives the peak of what runs next.
inline void ResetPeakResident()
{
    ReleaseFreedMemory();
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Bytes the allocator has handed out and not taken back, the blocks it maps on their own
// included.
inline double HeapInUseMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Bytes the allocator holds free in its heaps, kept for later allocations rather than given
// back to the system.
inline double HeapFreeMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.fordblks) / (1024.0 * 1024.0);
}

// Page faults of the process so far that found their page in memory: on a virtual machine
// each costs tens of microseconds, mostly for memory the process touches for the first time.
inline long MinorPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace bench_memory
