#pragma once

// Counts the mutexes the calling thread locks between start() and stop(): std::mutex and JUCE's
// CriticalSection both lock through pthread_mutex_lock.
namespace LockCounter
{
bool isAvailable();
void start();
long stop();
} // namespace LockCounter
