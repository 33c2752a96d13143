/*
 * Tests what every probe shares: active governs whether feed has any effect, and the editor thread
 * may toggle active and call getValue while the audio thread feeds.
 */
#include "engine/modulation/CVProbe.h"
#include "engine/modulation/EnvProbe.h"
#include "engine/modulation/LFOProbe.h"
#include "engine/modulation/PitchProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Feeds a block with a range, a peak and a slope into an inactive probe.
void expectInactiveProbeIgnoresFeeding (Probe& probe, const char* name)
{
    probe.prepare (48000.0);
    const std::vector<double> first { 0.1, 0.2, 0.3 };
    probe.active = true;
    probe.feed (first.data(), (int) first.size());
    const auto before = probe.getValue();

    probe.active = false;
    const std::vector<double> second { -0.9, 0.9, 0.0, 0.5 };
    probe.feed (second.data(), (int) second.size());
    // The second block differs from the first in range, peak and slope, so any probe that took it
    // in would show a new value.
    EXPECT_EQ (probe.getValue(), before) << name;
}
} // namespace

TEST (ProbeTest, AnInactiveProbeIsNotFed)
{
    EnvProbe env;
    LFOProbe lfo;
    CVProbe cv;
    PitchProbe pitch;

    expectInactiveProbeIgnoresFeeding (env, "EnvProbe");
    expectInactiveProbeIgnoresFeeding (lfo, "LFOProbe");
    expectInactiveProbeIgnoresFeeding (cv, "CVProbe");
    expectInactiveProbeIgnoresFeeding (pitch, "PitchProbe");

    const float floats[] = { 1.0f, -1.0f };
    env.feedFloat (floats, 2);
    cv.feedFloat (floats, 2);
    EXPECT_LT (env.getValue(), 0.9);
    // The helper left both probes inactive, so these floats change nothing: the CV value stays the
    // 0.3 of the first block.
    EXPECT_NEAR (cv.getValue(), 0.3, 1.0e-12);
}

TEST (ProbeTest, EditorThreadReadsWhileTheAudioThreadFeeds)
{
    // Under the thread sanitizer this also proves the flag and values are shared safely.
    CVProbe probe;
    probe.prepare (44100.0);
    const double low[] = { 0.25, 0.0 };
    const double high[] = { 0.75, 0.5 };
    std::atomic<bool> done { false };

    std::thread editor ([&] {
        for (int i = 0; ! done.load(); ++i)
        {
            // Two of every three reads happen with the probe active, so feeds land and get skipped
            // in turn while the reads go on.
            probe.active = (i % 3) != 0;
            const auto v = probe.getValue();
            // Each read must be 0 or a value that one whole block gives, never a mixture of the
            // low and high blocks.
            ASSERT_TRUE (v == 0.0 || v == 0.25 || v == 0.75) << v;
        }
    });

    for (int i = 0; i < 200000; ++i)
        probe.feed ((i & 1) != 0 ? high : low, 2);

    done = true;
    editor.join();
}
