/*
 * Tests the processor's outward contract: its name and buses, the tail it reports, and which bus
 * layouts it accepts. It also covers how pending reset requests combine, preparing again at
 * another rate and block size after a release, and that every parameter is heard or read raw by
 * the audio path. layoutOf builds the BusesLayout a host would propose.
 */
#include <gtest/gtest.h>

#include "engine/VandrelAudioProcessor.h"

namespace
{
using Set = juce::AudioChannelSet;

// The main input is input bus 0 and a given sidechain becomes input bus 1, the order the processor
// declares. std::nullopt offers only one input bus.
juce::AudioProcessor::BusesLayout layoutOf (Set mainIn, Set mainOut, std::optional<Set> sideChain)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (mainIn);
    if (sideChain)
        layout.inputBuses.add (*sideChain);
    layout.outputBuses.add (mainOut);
    return layout;
}

TEST (VandrelAudioProcessorTest, DeclaresItsThreeBuses)
{
    VandrelAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Vandrel");
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (processor.getBus (true, 1)->getDefaultLayout(), Set::stereo());
    EXPECT_TRUE (processor.getBus (true, 1)->isEnabledByDefault());
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_FALSE (processor.getProgramName (0).isEmpty());
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
}

// Ten seconds is the expected tail length.
TEST (VandrelAudioProcessorTest, ReportsTheLongestEchoAsItsTail)
{
    VandrelAudioProcessor processor;
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 10.0);
}

// Main input and output must be the same set, mono or stereo. The sidechain may be mono, stereo,
// disabled or absent. Quadraphonic on any bus, LCR mains, or a disabled main input are refused.
TEST (VandrelAudioProcessorTest, AcceptsOnlyMatchingMonoOrStereoMainBuses)
{
    const struct
    {
        Set in, out;
        std::optional<Set> sideChain;
        bool accepted;
    } cases[] = {
        { Set::stereo(), Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), Set::mono(), true },
        { Set::mono(), Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), Set::disabled(), true },
        { Set::stereo(), Set::stereo(), std::nullopt, true },
        { Set::mono(), Set::mono(), std::nullopt, true },
        { Set::stereo(), Set::mono(), Set::stereo(), false },
        { Set::mono(), Set::stereo(), Set::stereo(), false },
        { Set::stereo(), Set::stereo(), Set::quadraphonic(), false },
        { Set::quadraphonic(), Set::quadraphonic(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), Set::stereo(), false },
        { Set::createLCR(), Set::createLCR(), std::nullopt, false },
    };

    VandrelAudioProcessor processor;
    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (layoutOf (c.in, c.out, c.sideChain)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription() << " side "
            << (c.sideChain ? c.sideChain->getDescription() : juce::String ("absent"));
}

// Panic outranks stateReplaced: once panic is pending, a later stateReplaced request does not
// lower it.
TEST (VandrelAudioProcessorTest, ResetRequestsKeepTheStrongest)
{
    VandrelAudioProcessor processor;
    processor.requestReset (VandrelAudioProcessor::Reset::stateReplaced);
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::stateReplaced);
    processor.requestReset (VandrelAudioProcessor::Reset::panic);
    processor.requestReset (VandrelAudioProcessor::Reset::stateReplaced);
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::panic);
}

TEST (VandrelAudioProcessorTest, SurvivesPrepareReleaseAndPrepareAgain)
{
    VandrelAudioProcessor processor;
    // Gives the processor two input and two output channels before the first prepare.
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_DOUBLE_EQ (processor.getCurrentSampleRate(), 48000.0);
    processor.releaseResources();

    processor.prepareToPlay (96000.0, 64);
    EXPECT_DOUBLE_EQ (processor.getCurrentSampleRate(), 96000.0);

    // There are six channels, a stereo pair for each of the three declared buses. Only the first
    // two are checked after one block of silence at the new block size of 64.
    juce::AudioBuffer<float> buffer (3 * 2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_TRUE (std::isfinite (buffer.getSample (ch, i)));
}
// A parameter that no stage hears and the audio thread does not read would change nothing.
TEST (VandrelAudioProcessorTest, EveryParameterReachesTheAudioPath)
{
    // Parameters that only the editor or the state read: none so far.
    const juce::StringArray onlyEditorOrState {};

    VandrelAudioProcessor processor;
    // An ID in either list counts as reaching the audio path. Because onlyEditorOrState is empty,
    // every parameter must currently be in one of these two.
    const auto listened = processor.getListenedParameterIDs();
    const auto raw = VandrelAudioProcessor::getRawParameterIDs();

    for (auto* parameter : processor.getParameters())
    {
        // The cast is to a reference, so a parameter of another type throws std::bad_cast and
        // fails the test instead of dereferencing null.
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
        EXPECT_TRUE (listened.contains (id) || raw.contains (id) || onlyEditorOrState.contains (id)) << id;
    }

    // A listener for an ID the layout does not have hears nothing.
    for (const auto& ids : { listened, raw, onlyEditorOrState })
        for (const auto& id : ids)
            EXPECT_NE (processor.parameters.getParameter (id), nullptr) << id;
}
} // namespace
