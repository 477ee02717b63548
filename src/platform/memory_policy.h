#pragma once
// How the process's allocator keeps and gives back memory.
//
// What it relies on: the GNU C library's own allocator, checked when the policy is applied
// (WhyNoMemoryPolicy), never assumed. Its manual documents the settings used (mallopt's
// M_MMAP_THRESHOLD, M_TRIM_THRESHOLD and M_ARENA_MAX, and malloc_trim); two behaviours used
// below it does not document, and a later version could change them without notice:
// - a heap other than the main one gives back its free top only when a block of 64 KiB or
//   more is freed in it while that top is past the trim threshold (GiveBackFreedMemory);
// - mallopt merges the main heap's small freed blocks before it changes a setting
//   (MergeFreedBlocksOfMainHeap).
// Either change would only leave memory kept longer or a merge for later: nothing here can
// read or write a block it does not own.
#include <cstddef>

// Why the policy does not apply in this process, or null when it does: it is turned off
// (ZIZARIR_MEMORY_POLICY=off in the environment), or the program's malloc is not the GNU C
// library's own (a preloaded or linked-in allocator, or a sanitizer's, took its place). Where
// it does not apply, every function below but MapPages does nothing.
const char* WhyNoMemoryPolicy();

// Keeps the memory a model, a generation or an analysis frees for the next one rather than
// giving it back to the system at once, and lets the threads share a few heaps. Called once,
// first thing in main(), on the user-interface thread.
void ApplyMemoryPolicy();

// Whether `block` lies in the main heap, the one the user-interface thread allocates in
// (grown from the program's break, where the other threads' heaps are mapped apart).
bool InMainHeap(const void* block);

// Has the pages of [begin, begin + bytes) mapped, writable, in one system call rather than
// one fault each, without changing what they hold: another thread may write there
// meanwhile. False when the system cannot (a kernel older than 5.14): the pages are then
// mapped as they are first written. Works on any memory, whatever the allocator.
bool MapPages(void* begin, std::size_t bytes);

// Merges the small blocks freed into the main heap, on the calling thread. The allocator
// sets them aside as they are freed and merges them all at the next larger request made
// there: after a worker thread freed the elements of a large model, the user-interface
// thread's next such request would wait milliseconds for it.
void MergeFreedBlocksOfMainHeap();

// Gives back to the system the free memory the allocator keeps in its heaps, those of the
// worker threads above all, their free tops included; the free top of the main heap, which
// the next task on the user-interface thread takes first, is kept. Run when the program is
// idle (ProgramIdle), off the user-interface thread; a call made while another one runs
// returns at once.
void GiveBackFreedMemory();
