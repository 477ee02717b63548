#pragma once
// How the process's allocator keeps and reuses memory.
#include <cstddef>

// Keeps the memory a model, a generation or an analysis frees for the next one rather than
// giving it back to the system at once. Called once, first thing in main().
void ApplyMemoryPolicy();

// Makes sure about `bytes` of free memory are ready in the calling thread's heap before a
// task that will allocate that much in many small records: their pages are mapped in one
// system call rather than one fault each. Does nothing when the memory is already there,
// or when the policy above does not apply.
void ReserveMemory(std::size_t bytes);

// Has the pages of [begin, begin + bytes) mapped, writable, in one system call rather than
// one fault each, without changing what they hold: another thread may write there
// meanwhile. False when the system cannot (a kernel older than 5.14): the pages are then
// mapped as they are first written.
bool MapPages(void* begin, std::size_t bytes);

// Gives back to the system the free memory the allocator keeps in its heaps, those of the
// worker threads above all, their free tops included, when the program is idle. The free
// top of the main heap, which the next task on the user-interface thread takes first, is
// kept.
// Does nothing when the policy above does not apply.
void GiveBackFreedMemory();
