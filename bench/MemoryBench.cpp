// Heap memory of one prepared processor, and where it goes, at 48 and 192 kHz.

#include <juce_events/juce_events.h>
#include <malloc.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "engine/MidiEvents.h"
#include "engine/VandrelAudioProcessor.h"

namespace
{
constexpr int blockSize = 512;

// Bytes the heap hands out now, large blocks (which glibc maps on their own) included.
double heapBytes()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd);
}

// What making and preparing something leaves allocated while it lives.
double bytesHeldBy (const std::function<std::shared_ptr<void> (double)>& make, double sampleRate)
{
    const auto before = heapBytes();
    const auto held = make (sampleRate);
    return heapBytes() - before;
}

template <typename Stage, typename Prepare>
std::function<std::shared_ptr<void> (double)> stage (Prepare prepare)
{
    return [prepare] (double sampleRate) {
        auto s = std::make_shared<Stage>();
        prepare (*s, sampleRate);
        return std::shared_ptr<void> (s);
    };
}

struct Part
{
    const char* name;
    std::function<std::shared_ptr<void> (double)> make;
};

const std::vector<Part>& parts()
{
    static const std::vector<Part> list {
        { "delay line and effects (StereoDelay)",
          stage<StereoDelay> ([] (StereoDelay& s, double rate) { s.prepare (rate, blockSize); }) },
        { "  of which the effects (Multieffect)",
          stage<Multieffect> ([] (Multieffect& s, double rate) { s.prepare (rate, blockSize); }) },
        { "time computers (TimeComputerAdapter)",
          stage<TimeComputerAdapter> ([] (TimeComputerAdapter& s, double rate) { s.prepare (rate, blockSize); }) },
        { "  of which one computer's glide (OnePoleSmoother)",
          stage<OnePoleSmoother> ([] (OnePoleSmoother& s, double rate) { s.prepare (rate); }) },
    };
    return list;
}

// A MIDI list as the plug-in reserves it before processing.
std::function<std::shared_ptr<void> (double)> midiRoom (int bytes)
{
    return stage<juce::MidiBuffer> ([bytes] (juce::MidiBuffer& buffer, double) { buffer.ensureSize ((size_t) bytes); });
}

std::shared_ptr<void> wholeProcessor (double sampleRate)
{
    auto processor = std::make_shared<VandrelAudioProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void report (double sampleRate)
{
    const auto megabytes = [] (double bytes) { return bytes / (1024.0 * 1024.0); };
    const auto total = bytesHeldBy (wholeProcessor, sampleRate);

    std::printf ("\n%.0f Hz, blocks of %d\n", sampleRate, blockSize);
    std::printf ("  %-50s %8.2f MiB\n", "one prepared processor", megabytes (total));

    double named = 0.0;
    for (const auto& part : parts())
    {
        const auto bytes = bytesHeldBy (part.make, sampleRate);
        if (part.name[0] != ' ')
            named += bytes;
        std::printf ("  %-50s %8.2f MiB %5.1f %%\n", part.name, megabytes (bytes), 100.0 * bytes / total);
    }

    const auto rest = total - named;
    std::printf ("  %-50s %8.2f MiB %5.1f %%\n", "the rest (parameters, buffers, probes, JUCE)", megabytes (rest),
                 100.0 * rest / total);

    // The room for a block's MIDI events: the processor's lists are in the rest; JUCE's VST3 wrapper
    // keeps one more, outside the processor.
    const auto blockRoom = bytesHeldBy (midiRoom (MidiEvents::blockRoomBytes), sampleRate);
    const auto keysRoom = bytesHeldBy (midiRoom (KeysHistory::outputReserveBytes), sampleRate);
    std::printf ("    %-48s %8.2f MiB %5.1f %%\n", "of which MIDI room (split blocks, note history)",
                 megabytes (blockRoom + keysRoom), 100.0 * (blockRoom + keysRoom) / total);
    std::printf ("  %-50s %8.2f MiB\n", "MIDI room in JUCE's VST3 wrapper (not in the total)", megabytes (blockRoom));
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    wholeProcessor (48000.0); // JUCE's lazily built singletons and pools are not the instance's

    for (const double rate : { 48000.0, 192000.0 })
        report (rate);

    return 0;
}
