#include "realtime/LockCounter.h"

#include <atomic>
#include <pthread.h>

// Every lock of the program's own code and of JUCE (linked into this executable) calls this one.
// Sanitizer builds intercept it themselves: no counting there.
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)

// glibc's own entry, which this file's pthread_mutex_lock hides; it is exported only as a versioned
// symbol.
extern "C" int libcMutexLock (pthread_mutex_t*);
__asm__(".symver libcMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");

namespace
{
thread_local bool counting = false;
std::atomic<long> locks { 0 };
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (counting)
        locks.fetch_add (1, std::memory_order_relaxed);
    return libcMutexLock (mutex);
}

namespace LockCounter
{
bool isAvailable()
{
    return true;
}
void start()
{
    locks.store (0);
    counting = true;
}
long stop()
{
    counting = false;
    return locks.load();
}
} // namespace LockCounter

#else

namespace LockCounter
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
} // namespace LockCounter

#endif
