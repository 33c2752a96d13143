#include <gtest/gtest.h>

#include <thread>

#include "engine/VandrelAudioProcessor.h"
#include "realtime/LockCounter.h"

namespace
{
// A parameter set inside a block (the panic, a tap) or by host automation reaches the presets
// handler on the audio thread: marking the program as modified must not lock anything there.
TEST (ListenerLockTest, MarkingTheProgramModifiedOffTheMessageThreadLocksNothing)
{
    if (! LockCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds intercept locks themselves; counted in the plain build";

    VandrelAudioProcessor processor;
    processor.presetsHandler.setProgramName ("Warm");

    long locks = -1;
    std::thread audioThread ([&] {
        LockCounter::start();
        processor.presetsHandler.parameterChanged ("feedback", 0.5f);
        locks = LockCounter::stop();
    });
    audioThread.join();

    EXPECT_EQ (locks, 0);
    processor.presetsHandler.deliverPendingChanges();
    EXPECT_EQ (processor.presetsHandler.programName.get(), "Warm*");
}

// The counter sees a lock: the test above can fail.
TEST (ListenerLockTest, TheCounterSeesALock)
{
    if (! LockCounter::isAvailable())
        GTEST_SKIP();

    std::mutex mutex;
    LockCounter::start();
    mutex.lock();
    mutex.unlock();
    EXPECT_EQ (LockCounter::stop(), 1);
}
} // namespace
