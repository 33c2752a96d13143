#include <gtest/gtest.h>

#include "HostedVandrel.h"
#include "engine/MidiEvents.h"
#include "realtime/AllocationCounter.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <array>
#include <thread>
#include <vector>

// What runs on the host's audio thread inside the VST3 process call (JUCE's wrapper and the plug-in)
// allocates nothing after the first block, however many MIDI events the blocks bring.

namespace
{
namespace vst = Steinberg::Vst;

constexpr int blockSize = 512;

// From a few in the first of numBlocks to count in the last.
int risingCount (int block, int numBlocks, int count)
{
    return (block + 1) * count / numBlocks;
}

// Runs numBlocks blocks on a thread of its own, as a host's audio thread does, and returns what each
// process (block) allocated; prepare (block) runs before, uncounted.
template <typename Prepare, typename Process>
std::vector<long> allocationsOfEachBlock (int numBlocks, Prepare&& prepare, Process&& process)
{
    std::vector<long> allocations ((size_t) numBlocks, 0);
    std::thread audio ([&] {
        for (int b = 0; b < numBlocks; ++b)
        {
            prepare (b);
            AllocationCounter::start();
            process (b);
            allocations[(size_t) b] = AllocationCounter::stop();
        }
    });
    audio.join();
    return allocations;
}

void addNote (juce::MidiBuffer& midi, int channel, int note, int position)
{
    midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), position);
    midi.addEvent (juce::MidiMessage::noteOff (channel, note), position + 1);
}

// About numEvents events: notes on changing channels, the two controllers the plug-in reads and one it
// does not.
void fillMidi (juce::MidiBuffer& midi, int block, int numEvents)
{
    midi.clear();
    for (int i = 0; i < numEvents; i += 2)
        addNote (midi, 1 + (block + i) % 16, 30 + (block + i) % 60, (block * 37 + i) % (blockSize - 2));
    if (block % 5 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1 + block % 16, block % 10 == 0 ? 120 : 123, 0), 7);
    if (block % 3 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1 + block % 16, 1, block % 128), 9);
}

vst::IComponent& componentOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            component = static_cast<vst::IComponent*> (client.getIComponentPtr());
        }
        vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    return *visitor.component;
}

// As a host switches a bus: with processing stopped and the plug-in inactive.
void setMidiInputActive (juce::AudioPluginInstance& plugin, bool active)
{
    auto& component = componentOf (plugin);
    Steinberg::FUnknownPtr<vst::IAudioProcessor> processor (&component);
    processor->setProcessing (false);
    component.setActive (false);
    component.activateBus (vst::kEvent, vst::kInput, 0, active);
    component.setActive (true);
    processor->setProcessing (true);
}

// JUCE's hosting grows its own event list as blocks need it. One block of the most it sends, which
// the plug-in does not take, sizes that list and none of the plug-in's, so that what the test counts
// afterwards is the plug-in's alone.
void sizeTheHostsEventList (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer most;
    for (int i = 0; i < MidiEvents::maxListEventsPerBlock; i += 2)
        addNote (most, 1 + i % 16, 30 + i % 60, i % (blockSize - 2));

    setMidiInputActive (plugin, false);
    plugin.processBlock (block, most);
    setMidiInputActive (plugin, true);
}

// The wrapper's parameters for controllers 120 and 123, one pair a channel: the host sends a change
// of each as a parameter point, which reaches the plug-in as one more event.
std::vector<juce::AudioProcessorParameter*> controllerParameters (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> result;
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64).startsWith ("MIDI CC "))
            result.push_back (parameter);
    return result;
}

// The busiest path: modulated time, note-driven units, effect in the loop, window, ducking on the side
// chain, MIDI taps and impulses.
void setBusiestPath (HostedVandrel& host)
{
    host.set ("timeModAmt", 2.0f);
    host.set ("FxRouting", 2.0f);
    host.set ("FxType", 1.0f);
    host.set ("amAmount", 0.5f);
    host.set ("duckAmt", 0.8f);
    host.set ("duckSide", 1.0f);
    host.set ("midiTap", 1.0f);
    host.set ("midiImp", 1.0f);
}

// The bundle loaded and prepared with every stage working.
struct HostAllocationTest : testing::Test
{
    void SetUp() override
    {
        if (! AllocationCounter::isAvailable())
            GTEST_SKIP() << "sanitizer builds replace the allocator; counted in the plain build";

        ASSERT_TRUE (host.isLoaded()) << host.loadError();
        setBusiestPath (host);
        host.prepare (48000.0, blockSize);
    }

    HostedVandrel host;
};

TEST_F (HostAllocationTest, TheProcessCallAllocatesNothingAfterTheFirstBlock)
{
    auto& plugin = host.plugin();
    const auto numChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    ASSERT_EQ (plugin.getTotalNumInputChannels(), 4); // main and side chain
    const auto noise = makeNoise (numChannels, blockSize, 0.5f, 5);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    sizeTheHostsEventList (plugin, block);

    const auto controllers = controllerParameters (plugin);
    ASSERT_EQ (controllers.size(), 2u * 16u);

    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);

    std::vector<juce::AudioProcessorParameter*> automated;
    for (const auto* id : { "feedback", "timeMS", "Saturation", "drywet", "speedHz", "shape" })
        automated.push_back (&host.parameter (id));

    constexpr int numBlocks = 300;
    const auto allocations = allocationsOfEachBlock (
        numBlocks,
        [&] (int b) {
            for (int ch = 0; ch < numChannels; ++ch)
                block.copyFrom (ch, 0, noise, ch, 0, blockSize);
            // Rising past what JUCE's hosting sends (the first 2,048 events); with the controllers'
            // changes the plug-in's side gets more than that.
            fillMidi (midi, b, risingCount (b, numBlocks, MidiEvents::maxListEventsPerBlock + 256));
        },
        [&] (int b) {
            // Automation as a host's audio thread sends it, then the process call.
            for (size_t k = 0; k < automated.size(); ++k)
                automated[k]->setValue ((float) ((b * 7 + (int) k * 13) % 100) / 100.0f);
            for (size_t k = 0; k < controllers.size(); ++k)
                controllers[k]->setValue ((float) ((b + (int) k) % 2));
            plugin.processBlock (block, midi);
        });

    for (int b = 1; b < numBlocks; ++b)
        ASSERT_EQ (allocations[(size_t) b], 0) << "block " << b;
}

// Host objects that live on the test's stack: no reference counting, no other interfaces.
template <typename Interface>
class OnStack : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// Events made as the plug-in reads them, spread over the block: note-ons and note-offs on changing
// channels, and every 16th a SysEx message.
class MadeEvents final : public OnStack<vst::IEventList>
{
public:
    Steinberg::int32 PLUGIN_API getEventCount() override { return count; }

    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, vst::Event& e) override
    {
        if (index < 0 || index >= count)
            return Steinberg::kResultFalse;

        e = {};
        e.sampleOffset = (Steinberg::int32) ((juce::int64) index * blockSize / count);
        const auto channel = (Steinberg::int16) (index % 16);
        const auto pitch = (Steinberg::int16) (30 + index % 60);
        if (index % 16 == 15)
        {
            e.type = vst::Event::kDataEvent;
            e.data = { (Steinberg::uint32) sysEx.size(), vst::DataEvent::kMidiSysEx, sysEx.data() };
        }
        else if (index % 2 == 0)
        {
            e.type = vst::Event::kNoteOnEvent;
            e.noteOn = { channel, pitch, 0.0f, 0.8f, 0, -1 };
        }
        else
        {
            e.type = vst::Event::kNoteOffEvent;
            e.noteOff = { channel, pitch, 0.0f, -1, 0.0f };
        }
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API addEvent (vst::Event&) override { return Steinberg::kResultFalse; }

    Steinberg::int32 count = 0;

private:
    std::array<Steinberg::uint8, 64> sysEx {};
};

// One parameter's changes, spread over the block.
class MadePoints final : public OnStack<vst::IParamValueQueue>
{
public:
    explicit MadePoints (vst::ParamID parameter) : id (parameter) {}

    vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return count; }

    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset,
                                            vst::ParamValue& value) override
    {
        if (index < 0 || index >= count)
            return Steinberg::kResultFalse;
        offset = (Steinberg::int32) ((juce::int64) index * blockSize / count);
        value = index % 2;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, vst::ParamValue, Steinberg::int32&) override
    {
        return Steinberg::kResultFalse;
    }

    Steinberg::int32 count = 0;

private:
    vst::ParamID id;
};

class OneParameterChanges final : public OnStack<vst::IParameterChanges>
{
public:
    explicit OneParameterChanges (vst::IParamValueQueue& changes) : queue (changes) {}

    Steinberg::int32 PLUGIN_API getParameterCount() override { return 1; }
    vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index == 0 ? &queue : nullptr;
    }
    vst::IParamValueQueue* PLUGIN_API addParameterData (const vst::ParamID&, Steinberg::int32&) override
    {
        return nullptr;
    }

private:
    vst::IParamValueQueue& queue;
};

// A host that is not JUCE's may send more events than a VST3 host's list holds, controller changes
// by the thousand and SysEx. The plug-in's process call is driven directly, with lists that never
// allocate: what does not fit the room kept is dropped, and nothing grows.
TEST_F (HostAllocationTest, EventsPastTheRoomKeptAreDroppedWithoutAllocating)
{
    auto& plugin = host.plugin();
    const auto controllers = controllerParameters (plugin);
    ASSERT_FALSE (controllers.empty());
    const auto* controller = dynamic_cast<juce::HostedAudioProcessorParameter*> (controllers.front());
    ASSERT_NE (controller, nullptr);
    MadePoints points ((vst::ParamID) controller->getParameterID().getLargeIntValue());
    OneParameterChanges changes (points);
    MadeEvents events;

    // Main and side-chain input, main output: two channels each.
    auto noise = makeNoise (6, blockSize, 0.5f, 9);
    std::array<float*, 2> mainIn { noise.getWritePointer (0), noise.getWritePointer (1) };
    std::array<float*, 2> sideIn { noise.getWritePointer (2), noise.getWritePointer (3) };
    std::array<float*, 2> mainOut { noise.getWritePointer (4), noise.getWritePointer (5) };
    std::array<vst::AudioBusBuffers, 2> inputs;
    vst::AudioBusBuffers output;
    inputs[0].numChannels = 2;
    inputs[0].channelBuffers32 = mainIn.data();
    inputs[1].numChannels = 2;
    inputs[1].channelBuffers32 = sideIn.data();
    output.numChannels = 2;
    output.channelBuffers32 = mainOut.data();

    vst::ProcessData data;
    data.processMode = vst::kRealtime;
    data.symbolicSampleSize = vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = 2;
    data.inputs = inputs.data();
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputParameterChanges = &changes;
    data.inputEvents = &events;

    Steinberg::FUnknownPtr<vst::IAudioProcessor> processor (&componentOf (plugin));
    ASSERT_TRUE (processor);

    // Up to three times the events a block may bring, and as many controller changes.
    constexpr int numBlocks = 100;
    const auto mostEvents = 3 * MidiEvents::maxEventsPerBlock;
    const auto allocations = allocationsOfEachBlock (
        numBlocks,
        [&] (int b) {
            events.count = risingCount (b, numBlocks, mostEvents);
            points.count = risingCount (b, numBlocks, MidiEvents::maxEventsPerBlock);
        },
        [&] (int) { processor->process (data); });

    for (int b = 1; b < numBlocks; ++b)
        ASSERT_EQ (allocations[(size_t) b], 0)
            << "block " << b << ": " << risingCount (b, numBlocks, mostEvents) << " events";
}
} // namespace
