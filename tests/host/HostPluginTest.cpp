/*
 * Checks the plug-in bundle as a DAW sees it once HostedVandrel has loaded it: its scan
 * description, MIDI flags, reported tail, buses, accepted bus layouts, and every parameter's name,
 * class, texts and default. Expected parameter values come from hostParameterTable(), which is
 * written independently of the plug-in. Parameters are matched by position, so the table's host
 * order must equal the order of host.ownParameters(). Each test gets a fresh fixture, and its
 * SetUp stops the test when loading failed.
 */
#include <gtest/gtest.h>

#include "HostedVandrel.h"

// What a DAW sees when it scans and opens the bundle: identity, buses, parameters.

namespace
{
using Layout = juce::AudioChannelSet;

class HostPluginTest : public ::testing::Test
{
protected:
    // An ASSERT in SetUp aborts the test before any body runs against an unloaded plug-in, and
    // reports the loader's error message.
    void SetUp() override { ASSERT_TRUE (host.isLoaded()) << host.loadError(); }

    HostedVandrel host;
};

TEST_F (HostPluginTest, ScanFindsOneEffectNamedVandrel)
{
    const auto& d = host.description();
    EXPECT_EQ (d.name, "Vandrel");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.manufacturerName, "Ostrand");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.category, "Fx|Delay|Modulation|Tools");
    EXPECT_FALSE (d.isInstrument);

    EXPECT_EQ (host.plugin().getName(), "Vandrel");
    EXPECT_TRUE (host.plugin().acceptsMidi());
    EXPECT_FALSE (host.plugin().producesMidi());
}

TEST_F (HostPluginTest, ReportsTheLongestEchoAsTail)
{
    // A host that trusted a tail of 0 would cut the echoes off when rendering.
    for (const auto rate : { 44100.0, 48000.0 })
    {
        // Preparing at each rate shows that the reported tail is a time, not a sample count: 10 s
        // at both 44.1 and 48 kHz.
        host.prepare (rate, 512);
        EXPECT_NEAR (host.plugin().getTailLengthSeconds(), 10.0, 1.0e-6) << rate;
    }
}

TEST_F (HostPluginTest, HasStereoMainBusesAndAStereoSideChain)
{
    auto& plugin = host.plugin();
    // Two inputs (main and side chain) and one output; the ASSERTs keep getBus below from indexing
    // a bus that does not exist.
    ASSERT_EQ (plugin.getBusCount (true), 2);
    ASSERT_EQ (plugin.getBusCount (false), 1);

    const struct
    {
        bool isInput;
        int index;
        const char* name;
    } buses[] = { { true, 0, "Input" }, { false, 0, "Output" }, { true, 1, "Sidechain" } };

    for (const auto& expected : buses)
    {
        const auto* bus = plugin.getBus (expected.isInput, expected.index);
        ASSERT_NE (bus, nullptr) << expected.name;
        EXPECT_EQ (bus->getName(), expected.name);
        EXPECT_EQ (bus->getCurrentLayout(), Layout::stereo()) << expected.name;
        EXPECT_TRUE (bus->isEnabled()) << expected.name;
    }

    // Four input channels are two stereo input buses; two output channels are the one stereo
    // output.
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 4);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);
}

TEST_F (HostPluginTest, AcceptsAndRefusesBusLayouts)
{
    const struct
    {
        Layout mainIn, mainOut, sideChain;
        bool accepted;
    } cases[] = {
        { Layout::stereo(), Layout::stereo(), Layout::stereo(), true },
        { Layout::mono(), Layout::mono(), Layout::mono(), true },
        { Layout::mono(), Layout::mono(), Layout::stereo(), true },
        { Layout::stereo(), Layout::stereo(), Layout::mono(), true },
        { Layout::stereo(), Layout::stereo(), Layout::disabled(), true },
        { Layout::stereo(), Layout::mono(), Layout::stereo(), false },
        { Layout::mono(), Layout::stereo(), Layout::stereo(), false },
        { Layout::stereo(), Layout::stereo(), Layout::quadraphonic(), false },
    };

    for (const auto& c : cases)
    {
        // Buses are added in host bus order: main input at index 0, side chain at index 1. Only
        // the main input and output pairing matters for the refused cases: mismatched main channel
        // counts or a quadraphonic side chain.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.mainIn);
        layout.inputBuses.add (c.sideChain);
        layout.outputBuses.add (c.mainOut);

        EXPECT_EQ (host.plugin().checkBusesLayoutSupported (layout), c.accepted)
            << "in " << c.mainIn.getDescription() << ", out " << c.mainOut.getDescription() << ", side chain "
            << c.sideChain.getDescription();
    }
}

TEST_F (HostPluginTest, ShowsExactlyTheFortySixParametersWithNamesAndRanges)
{
    const auto parameters = host.ownParameters();
    const auto& table = hostParameterTable();
    ASSERT_EQ (table.size(), 46u); // pinned here only: every other count is the table's size
    ASSERT_EQ (parameters.size(), (int) table.size());

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& expected = table[i];
        // Matched by index, so a parameter that is moved in the plug-in fails here even when its
        // texts are right.
        const auto& p = *parameters[(int) i];
        SCOPED_TRACE (juce::String ("#") + juce::String ((int) i) + " " + expected.id);

        EXPECT_EQ (p.getName (128), expected.name);
        EXPECT_EQ (p.getLabel(), "");

        switch (expected.kind)
        {
            // JUCE reports integer parameters to VST3 hosts as continuous, like floats.
            case HostParameterKind::floating:
            case HostParameterKind::integer:
                EXPECT_FALSE (p.isDiscrete());
                EXPECT_EQ (p.getText (0.0f, 128), expected.startText);
                EXPECT_EQ (p.getText (1.0f, 128), expected.endText);

                // An empty midText has a zero first byte and means the midpoint text is not
                // checked.
                if (*expected.midText != 0)
                {
                    EXPECT_EQ (p.getText (0.5f, 128), expected.midText);
                }
                break;

            case HostParameterKind::boolean:
                EXPECT_EQ (p.getNumSteps(), 2);
                EXPECT_EQ (p.getText (0.0f, 128), expected.startText);
                EXPECT_EQ (p.getText (1.0f, 128), expected.endText);
                break;

            case HostParameterKind::choice:
            {
                const auto count = expected.choices.size();
                EXPECT_EQ (p.getNumSteps(), count);

                // Every choice name, trailing blanks included ("1/8t ", "1/8d ").
                for (int c = 0; c < count; ++c)
                    EXPECT_EQ (p.getText ((float) c / (float) (count - 1), 128), expected.choices[c]) << "choice " << c;
                break;
            }
        }
    }
}

TEST_F (HostPluginTest, StartsEveryParameterAtItsDefaultWithJucesDefaultText)
{
    const auto parameters = host.ownParameters();
    ASSERT_EQ (parameters.size(), (int) hostParameterTable().size());

    for (size_t i = 0; i < hostParameterTable().size(); ++i)
    {
        const auto& expected = hostParameterTable()[i];
        const auto& p = *parameters[(int) i];
        SCOPED_TRACE (juce::String ("#") + juce::String ((int) i) + " " + expected.id);

        // For a choice, defaultValue is an index into choices, so that name is the expected text.
        // Other kinds use the table's defaultText.
        const juce::String defaultText = expected.kind == HostParameterKind::choice
                                             ? expected.choices[(int) expected.defaultValue]
                                             : juce::String (expected.defaultText);

        // The plug-in reports its default normalised, so the table's plain default is put through
        // the same range, skew and class mapping before it is compared.
        EXPECT_NEAR (p.getDefaultValue(), normalise (expected, expected.defaultValue), 1.0e-6f);
        EXPECT_EQ (p.getText (p.getDefaultValue(), 128), defaultText);
        EXPECT_EQ (p.getCurrentValueAsText(), defaultText);
    }
}

} // namespace
