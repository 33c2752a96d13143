#include <gtest/gtest.h>

#include "HostedVandrel.h"

#include <cmath>

// VST3 hosts deliver MIDI controllers only as parameters. The plug-in reads two controllers, 120 and
// 123, which clear its held notes: those two reach it on every channel, and no other controller
// costs the host a parameter.

namespace
{
constexpr double sampleRate = 44100.0;

// The "MIDI" unit's delay for a held note: one period of the note's pitch.
double delayInSamples (int note)
{
    return sampleRate / (440.0 * std::pow (2.0, (note - 69) / 12.0));
}

int loudestSampleAfter (const juce::AudioBuffer<float>& output, int start)
{
    int loudest = start;
    for (int i = start; i < output.getNumSamples(); ++i)
        if (std::abs (output.getSample (0, i)) > std::abs (output.getSample (0, loudest)))
            loudest = i;
    return loudest;
}

TEST (HostMidiControllerTest, OnlyTheTwoControllersOfEveryChannelBecomeParameters)
{
    HostedVandrel host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();

    const auto& all = host.plugin().getParameters();
    const auto own = host.ownParameters().size();
    EXPECT_EQ (own, (int) hostParameterTable().size());
    // Ours, the wrapper's "Bypass", and controllers 120 and 123 on 16 channels.
    EXPECT_EQ (all.size(), own + 1 + 2 * 16);
}

struct ControllerCase
{
    const char* label;
    int channel;
    int controller;
    bool clearsHeldNotes;
};

void PrintTo (const ControllerCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostMidiControllerClearTest : public ::testing::TestWithParam<ControllerCase>
{
};

// Note 45 is held, a controller arrives, then note 69: with "Lowest" priority the delay follows 69
// only when the controller cleared 45 from the held notes.
TEST_P (HostMidiControllerClearTest, ClearsHeldNotesOnlyFor120And123)
{
    const auto& c = GetParam();
    HostedVandrel host;
    ASSERT_TRUE (host.isLoaded()) << host.loadError();

    host.set ("drywet", 1.0f);
    host.set ("timeSmoothing", 0.0f);
    host.set ("timeUnit", 6.0f); // "MIDI"
    host.set ("voicesteal", 0.0f); // "Lowest"
    host.prepare (sampleRate, 512);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 100);
    midi.addEvent (juce::MidiMessage::controllerEvent (c.channel, c.controller, 0), 1000);
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 2000);
    host.renderSilence (8192, midi);

    const auto output = host.render (makeImpulse (2, 2048, 0));
    const auto expected = delayInSamples (c.clearsHeldNotes ? 69 : 45);
    EXPECT_NEAR (loudestSampleAfter (output, 8), expected, 1.5);
}

const ControllerCase controllerCases[] = {
    { "cc120_channel1", 1, 120, true },    { "cc120_channel16", 16, 120, true }, { "cc123_channel9", 9, 123, true },
    { "cc123_channel16", 16, 123, true },  { "cc1_channel1", 1, 1, false },      { "cc121_channel5", 5, 121, false },
    { "cc122_channel16", 16, 122, false }, { "cc127_channel2", 2, 127, false },
};

INSTANTIATE_TEST_SUITE_P (Controllers, HostMidiControllerClearTest, ::testing::ValuesIn (controllerCases),
                          [] (const ::testing::TestParamInfo<ControllerCase>& testCase) {
                              return std::string (testCase.param.label);
                          });
} // namespace
