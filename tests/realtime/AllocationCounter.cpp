#include "realtime/AllocationCounter.h"

#include <atomic>
#include <cstddef>

// Every heap allocation of the process passes through these, so the count covers JUCE and the
// standard library as well as our code. Sanitizer builds bring their own allocator: no counting there.
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
thread_local bool counting = false;
std::atomic<long> allocations { 0 };

void noteAllocation() noexcept
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12;
    }
}

namespace AllocationCounter
{
bool isAvailable()
{
    return true;
}
void start()
{
    counting = true;
    allocations.store (0);
}
long stop()
{
    counting = false;
    return allocations.load();
}
} // namespace AllocationCounter

#else

namespace AllocationCounter
{
bool isAvailable()
{
    return false;
}
void start()
{
}
long stop()
{
    return 0;
}
} // namespace AllocationCounter

#endif
