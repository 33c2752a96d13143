#include <gtest/gtest.h>

#include <thread>

#include "engine/VandrelAudioProcessor.h"
#include "realtime/LockCounter.h"
#include "support/ProcessorHarness.h"

namespace
{
// A parameter set inside a block (the panic, a tap) or by host automation reaches the presets
// handler on the audio thread: marking the program as modified must not lock anything there.
TEST (AudioThreadLockTest, MarkingTheProgramModifiedOffTheMessageThreadLocksNothing)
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

// Blocks with notes, modulation, the effect in the loop and ducking, where no parameter is set
// inside the block (a panic or a tap would go through JUCE's parameter locks).
TEST (AudioThreadLockTest, ABlockLocksNothing)
{
    if (! LockCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds intercept locks themselves; counted in the plain build";

    ProcessorHarness h (48000.0, 256, true);
    for (const auto& [id, value] : { std::pair<const char*, float> { "timeUnit", 6.0f },
                                     { "midiImp", 1.0f },
                                     { "timeModAmt", 2.0f },
                                     { "feedback", 0.7f },
                                     { "FxType", 1.0f },
                                     { "FxRouting", 2.0f },
                                     { "duckAmt", 1.0f },
                                     { "amAmount", 1.0f } })
        h.set (id, value);

    juce::AudioBuffer<float> buffer (4, 256);
    long locks = 0;
    for (int block = 0; block < 8; ++block)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, std::sin (0.01f * (float) (i + ch * 7 + block * 256)));
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + block, (juce::uint8) 100), 17 * block);
        midi.addEvent (juce::MidiMessage::noteOff (1, 39 + block), 200);

        LockCounter::start();
        h.process (buffer, midi);
        locks += LockCounter::stop();
    }
    EXPECT_EQ (locks, 0);
}

// The counter sees a lock: the tests above can fail.
TEST (AudioThreadLockTest, TheCounterSeesALock)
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
