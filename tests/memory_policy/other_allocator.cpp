// Another allocator in place of the C library's, as a preloaded one would be: its malloc and
// kin come first, here passing each request on to the C library's own.
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size)
{
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    return __libc_realloc(block, size);
}

void free(void* block)
{
    __libc_free(block);
}
}
