#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <ctime>
#include <thread>

#include "support/ComponentHarness.h"
#include "support/ProcessorHarness.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// What the editor costs the message thread: opening it, and keeping it open while audio runs.
// Needs an X server (run it under xvfb-run).
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
const juce::Point<int> windowPosition { 40, 40 };

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// The message loop as a host runs it: waits for events, dispatches them.
void runMessageLoop (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// An audio device's callback: one block every block's length, noise or silence in.
class AudioDevice
{
public:
    AudioDevice (ProcessorHarness& h, bool noise) : harness (h), playNoise (noise), thread ([this] { run(); }) {}

    ~AudioDevice()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (5);
        const auto period = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();

        while (running)
        {
            for (int channel = 0; channel < 4; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, playNoise ? random.nextFloat() * 0.6f - 0.3f : 0.0f);
            {
                const juce::ScopedLock lock (harness.processor.getCallbackLock());
                harness.processor.processBlock (buffer, midi);
            }
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    ProcessorHarness& harness;
    const bool playNoise;
    std::atomic<bool> running { true };
    std::thread thread;
};

struct OpenEditor
{
    explicit OpenEditor (VandrelAudioProcessor& processor) : editor (processor.createEditorIfNeeded())
    {
        editor->setTopLeftPosition (windowPosition);
        editor->addToDesktop (0);
        editor->setVisible (true);
        // Drawn once, as the window first shows.
        if (auto* peer = editor->getPeer())
            peer->performAnyPendingRepaintsNow();
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// From the host's request to a window with the whole editor drawn in it.
void openEditor (benchmark::State& state)
{
    ProcessorHarness harness (sampleRate, blockSize);
    for (auto _ : state)
    {
        auto open = std::make_unique<OpenEditor> (harness.processor);
        state.PauseTiming();
        open.reset();
        runMessageLoop (0.05);
        state.ResumeTiming();
    }
}

// The share of one core the message thread spends over ten seconds while audio runs, with the
// editor open or (for comparison) without it.
void idle (benchmark::State& state, bool noise, bool withEditor)
{
    ProcessorHarness harness (sampleRate, blockSize);
    for (auto _ : state)
    {
        AudioDevice audio (harness, noise);
        std::unique_ptr<OpenEditor> open;
        if (withEditor)
            open = std::make_unique<OpenEditor> (harness.processor);
        runMessageLoop (1.0); // settles: first timer ticks, value boxes, probes

        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = threadCpuSeconds();
        runMessageLoop (10.0);
        const auto cpu = threadCpuSeconds() - cpuStart;
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;

        state.counters["message_thread_cpu_percent"] = 100.0 * cpu / wall;
        state.SetIterationTime (wall);
    }
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    if (! ComponentHarness::hasDisplay())
    {
        std::fprintf (stderr, "The editor benchmark needs an X server: run it under xvfb-run.\n");
        return 1;
    }

    benchmark::RegisterBenchmark ("editor/open", openEditor)
        ->Unit (benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations (20);
    const struct
    {
        const char* name;
        bool noise, withEditor;
    } idleCases[] { { "editor/idle/silence", false, true },
                    { "editor/idle/noise", true, true },
                    { "no-editor/idle/noise", true, false } };
    for (const auto& c : idleCases)
        benchmark::RegisterBenchmark (c.name, [c] (benchmark::State& s) { idle (s, c.noise, c.withEditor); })
            ->Unit (benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations (1);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
