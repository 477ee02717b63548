#pragma once
// How the process's allocator keeps and reuses memory.
#include <cstddef>
#include <functional>

// Keeps the memory a model, a generation or an analysis frees for the next one rather than
// giving it back to the system at once. Called once, first thing in main().
void ApplyMemoryPolicy();

// Makes sure about `bytes` of free memory are ready in the calling thread's heap before a
// task that will allocate that much in many small records: their pages are mapped in a few
// system calls, on several threads for a large reservation, rather than one fault each. On a
// worker thread the memory stays in its heap until the program is idle. Does nothing when
// the memory is already there, or when the policy above does not apply.
void ReserveMemory(std::size_t bytes);

// Whether `block` lies in the main heap, the one the user-interface thread allocates in
// (grown from the program's break, where the other threads' heaps are mapped apart).
bool InMainHeap(const void* block);

// Runs `task` on the calling thread, unless the allocator gave that thread the main heap, the
// user-interface thread's: then on a short thread of its own given another heap, if one can be
// had. Each heap serves one thread at a time, and a large task sharing the main heap (a
// generation job reads a model of a hundred thousand records) makes the window wait on it at
// each of its own allocations.
void RunOffTheMainHeap(const std::function<void()>& task);

// Keeps memory ready in the calling thread's heap ahead of a task that fills it while it
// reads an input of `input` bytes, about `bytesPerInputByte` for each: a step at a time as the
// reading goes, since a reservation of the whole of a large task would not stay in the heap.
class MemoryAhead {
public:
    MemoryAhead(std::size_t input, std::size_t bytesPerInputByte);
    // Told, now and then, how much of the input has been read.
    void Read(std::size_t done);

private:
    std::size_t m_input;
    std::size_t m_bytesPerInputByte;
    std::size_t m_covered = 0; // the input the memory reserved so far is for
};

// Has the pages of [begin, begin + bytes) mapped, writable, in one system call rather than
// one fault each, without changing what they hold: another thread may write there
// meanwhile. False when the system cannot (a kernel older than 5.14): the pages are then
// mapped as they are first written.
bool MapPages(void* begin, std::size_t bytes);

// Merges the small blocks freed into the main heap, on the calling thread. The allocator
// sets them aside as they are freed and merges them all at the next larger request made
// there: after a worker thread freed the elements of a large model, the user-interface
// thread's next such request would wait milliseconds for it. Does nothing when the policy
// above does not apply.
void MergeFreedBlocksOfMainHeap();

// Gives back to the system the free memory the allocator keeps in its heaps, those of the
// worker threads above all, their free tops included, when the program is idle. The free
// top of the main heap, which the next task on the user-interface thread takes first, is
// kept, and so are its huge pages still at least half in use (see MendMainHeapHugePages).
// Does nothing when the policy above does not apply.
void GiveBackFreedMemory();
