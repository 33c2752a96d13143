/*
 * Checks the parameter layout that hosts see against a hand-written table: count, order, IDs,
 * names, JUCE parameter class, range ends, default and one probe point per parameter. Other tests
 * check that the parameterRange, parameterLimits and parameterDefault lookups agree with the live
 * parameters, that only timeTune and timeDelta skew symmetrically, that floats snap and clamp
 * through a normalised round trip, that switches hold only 0 or 1, and that choice lists and
 * sync-division texts are exact, trailing blanks included. Every TEST_F gets a fresh processor
 * from the fixture; the last test reads the constants alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ParameterLayout.h"
#include "engine/PluginConstants.h"
#include "engine/VandrelAudioProcessor.h"

namespace
{
// The JUCE class each row expects; the first test checks it with a dynamic_cast per case.
enum class Kind
{
    Float,
    Int,
    Bool,
    Choice
};

// One row per parameter, in host order. A worked probe: timeMS runs 0 to 5000 and maps 0.5 to
// 1250, so 0.5^(1/skew) = 0.25 and the skew is 0.5. timeDelta is symmetric: 0.75 lies halfway from
// the centre towards 12000, and 12000 * 0.5^2 = 3000.
struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    // All three are real units; defaultValue is compared after converting the parameter's
    // normalised default.
    float start, end, defaultValue;
    float normalised; // a probe point mapped through the range
    float expected; // its value, computed by hand from the range and skew
};

// Every parameter in host order. Probe values: start + (end - start) * p^(1/skew), snapped;
// symmetric skews work outwards from the centre.
const ParameterRow rows[] = {
    { "drywet", "Mix", Kind::Float, 0, 1, 0.5f, 0.25f, 0.25f },
    { "mute", "Mute", Kind::Bool, 0, 1, 0, 1.0f, 1.0f },
    { "width", "Stereo width", Kind::Float, -2, 2, 1, 0.75f, 1.0f },
    { "polarity", "Polarity", Kind::Choice, 0, 3, 0, 1.0f, 3.0f },
    { "inputGain", "Input level", Kind::Float, -12, 12, 0, 0.5f, 0.0f },
    { "outputGain", "Output level", Kind::Float, -12, 12, 0, 1.0f, 12.0f },
    { "monoInput", "Mono input", Kind::Bool, 0, 1, 0, 0.0f, 0.0f },
    { "feedback", "Feedback", Kind::Float, -2, 2, 0, 0.25f, -1.0f },
    { "xtalk", "x-talk", Kind::Float, 0, 1, 0, 0.5f, 0.5f },
    { "levelDelta", "Level delta", Kind::Float, -2, 2, 0, 0.0f, -2.0f },
    { "timeUnit", "Time unit", Kind::Choice, 0, 6, 2, 0.5f, 3.0f },
    { "timeMTName", "Time (m)", Kind::Float, 0, 2000, 10, 0.5f, 125.0f },
    { "timeSmpName", "Time (samples)", Kind::Int, 0, 16384, 1024, 0.5f, 8192.0f },
    { "timeMS", "Time (ms)", Kind::Float, 0, 5000, 500, 0.5f, 1250.0f },
    { "timeHZ", "Time (hz)", Kind::Float, 20, 10000, 50, 0.5f, 1010.0f },
    { "timeBPM", "Time (sync)", Kind::Choice, 0, 29, 11, 1.0f, 29.0f },
    { "timeNN", "Time (NN)", Kind::Float, 0, 127, 45, 0.5f, 63.5f },
    { "timeTune", "Fine tuning", Kind::Float, -1, 1, 0, 0.5f, 0.0f },
    { "timeModAmt", "Mod amount", Kind::Float, 0, 12000, 0, 0.5f, 750.0f },
    { "timeDelta", "Time delta", Kind::Float, -12000, 12000, 0, 0.75f, 3000.0f },
    { "timeLinSmoothing", "Linear glide", Kind::Bool, 0, 1, 0, 1.0f, 1.0f },
    { "timeSmoothing", "Time glide", Kind::Float, 0, 2, 0.5f, 0.5f, 0.5f },
    { "timeSmtRatio", "Glide smoothing", Kind::Float, 0, 1, 0.25f, 0.5f, 0.25f },
    { "lfoSync", "LFO Sync", Kind::Bool, 0, 1, 0, 0.0f, 0.0f },
    { "speedHz", "LFO Frequency", Kind::Float, 0.01f, 50, 1, 0.5f, 12.51f },
    { "speedSync", "LFO Period", Kind::Choice, 0, 29, 13, 0.0f, 0.0f },
    { "shape", "LFO Waveform", Kind::Choice, 0, 12, 0, 1.0f, 12.0f },
    { "phaseDelta", "LFO Stereo phase offset", Kind::Float, -1, 1, 0, 0.5f, 0.0f },
    { "numSteps", "LFO Stair steps", Kind::Int, 2, 64, 16, 1.0f, 64.0f },
    { "amAmount", "Windowing amount", Kind::Float, 0, 1, 0, 0.5f, 0.5f },
    { "amLen", "Windowing ratio", Kind::Float, 0, 1, 1, 0.5f, 0.5f },
    { "rectSCinLFO", "Rectify SC in LFO", Kind::Bool, 0, 1, 0, 1.0f, 1.0f },
    { "FxRouting", "Fx routing", Kind::Choice, 0, 3, 0, 1.0f, 3.0f },
    { "FxType", "Fx type", Kind::Choice, 0, 8, 0, 1.0f, 8.0f },
    { "HPF", "HPF Frequency", Kind::Float, 20, 20000, 20, 1.0f, 20000.0f },
    { "LPF", "LPF Frequency", Kind::Float, 20, 20000, 20000, 0.0f, 20.0f },
    { "Saturation", "Saturation", Kind::Float, 0, 1, 0, 0.5f, 0.5f },
    { "threshold", "Threshold", Kind::Float, -60, 0, 0, 0.5f, -30.0f },
    { "duckAmt", "Amount", Kind::Float, 0, 2, 0, 0.5f, 1.0f },
    { "duckRel", "Release", Kind::Float, 0.001f, 5, 0.1f, 0.5f, 1.251f },
    { "duckSide", "Ext Sidechain", Kind::Bool, 0, 1, 0, 1.0f, 1.0f },
    { "duckKnee", "Knee", Kind::Float, 0.01f, 1, 0.5f, 1.0f, 1.0f },
    { "midiImp", "MIDI test impulse", Kind::Bool, 0, 1, 0, 1.0f, 1.0f },
    { "midiTap", "MIDI tap (note on)", Kind::Bool, 0, 1, 0, 1.0f, 1.0f },
    { "interpolation", "Interpolation", Kind::Choice, 0, 2, 1, 1.0f, 2.0f },
    { "voicesteal", "Note priority", Kind::Choice, 0, 3, 3, 0.0f, 0.0f },
};

// Each test gets its own processor, so switches toggled in one test cannot change the values
// another test reads.
class ParameterLayoutTest : public ::testing::Test
{
protected:
    VandrelAudioProcessor processor;
};

TEST_F (ParameterLayoutTest, HostSeesTheFortySixParametersInOrder)
{
    const auto& params = processor.getParameters();
    // ASSERT rather than EXPECT: with a different count the loop below could index past the
    // parameter array.
    ASSERT_EQ (params.size(), (int) std::size (rows));

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        // A parameter that is not ranged fails here and stops this row, since the checks below
        // need its range.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (row.id));
        // 100 characters is enough for the longest name in the table, so no name is cut short.
        EXPECT_EQ (p->getName (100), juce::String (row.name));
        EXPECT_EQ (p->getVersionHint(), 0);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_EQ (p->getLabel(), juce::String());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        // getDefaultValue is normalised, so it is converted back to real units before the
        // comparison.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue);
        // The tolerance is relative plus absolute, so a zero expected value still gets a 1e-5
        // band; for speedHz's 12.51 the band is about 1.35e-4.
        EXPECT_NEAR (p->convertFrom0to1 (row.normalised), row.expected, std::abs (row.expected) * 1.0e-5f + 1.0e-5f);

        switch (row.kind)
        {
            case Kind::Float:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                break;
            case Kind::Int:
                EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr);
                break;
            case Kind::Bool:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                break;
            case Kind::Choice:
                EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (p), nullptr);
                break;
        }
    }
}

// The stages take their limits and starting values from these lookups: they must say what hosts see.
TEST_F (ParameterLayoutTest, RangeAndDefaultLookupsMatchTheParameters)
{
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto id = ranged->getParameterID();
        const auto& range = ranged->getNormalisableRange();
        // The stages read their limits and start values from these lookups, so any drift from the
        // parameter would make the DSP disagree with what the host shows.
        const auto looked = parameterRange (id);

        EXPECT_EQ (looked.start, range.start) << id;
        EXPECT_EQ (looked.end, range.end) << id;
        // The interval has to agree as well, or a stage could round to a different step than the
        // host.
        EXPECT_EQ (looked.interval, range.interval) << id;
        // parameterLimits must equal the plain start-to-end range, without the skew or the
        // interval.
        EXPECT_EQ (parameterLimits (id), range.getRange()) << id;
        EXPECT_FLOAT_EQ (parameterDefault (id), ranged->convertFrom0to1 (ranged->getDefaultValue())) << id;
    }
}

TEST_F (ParameterLayoutTest, OnlyTimeTuneAndTimeDeltaSkewSymmetrically)
{
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto id = ranged->getParameterID();
        // symmetricSkew must be true for exactly these two IDs and false for every other
        // parameter.
        EXPECT_EQ (ranged->getNormalisableRange().symmetricSkew, id == "timeTune" || id == "timeDelta") << id;
    }

    auto* delta = processor.parameters.getParameter ("timeDelta");
    // Mirror image of the table's probe: 0.75 gives +3000, so 0.25 gives -3000, and the centre 0.5
    // gives 0.
    EXPECT_FLOAT_EQ (delta->convertFrom0to1 (0.25f), -3000.0f);
    EXPECT_FLOAT_EQ (delta->convertFrom0to1 (0.5f), 0.0f);
}

// The expected values imply the steps: timeMS in 0.5, timeDelta in 1, drywet in 0.001. Inputs
// beyond the ends clamp, as numSteps 1 becomes its start 2 and timeSmpName 16384.4 becomes its
// end.
TEST_F (ParameterLayoutTest, FloatsSnapToTheirInterval)
{
    const struct
    {
        const char* id;
        float in;
        float snapped;
    } cases[] = {
        { "timeMS", 100.3f, 100.5f },          { "timeDelta", 10.4f, 10.0f }, { "drywet", 0.12345f, 0.123f },
        { "timeSmpName", 16384.4f, 16384.0f }, { "numSteps", 1.0f, 2.0f },
    };
    for (const auto& c : cases)
    {
        auto* p = processor.parameters.getParameter (c.id);
        // Going to normalised and back applies the range's snapping and clamping, the same path a
        // host value takes.
        EXPECT_NEAR (p->convertFrom0to1 (p->convertTo0to1 (c.in)), c.snapped, 1.0e-4f) << c.id;
    }
}

// Any value at or above 0.5 holds as 1 and any value below as 0; NaN holds as 0.
TEST_F (ParameterLayoutTest, SwitchesHoldExactlyZeroOrOne)
{
    const struct
    {
        float sent;
        float held;
    } cases[] = {
        { 0.68f, 1.0f },
        { 0.36f, 0.0f },
        { 0.5f, 1.0f },
        { 0.4999f, 0.0f },
        { 1.0f, 1.0f },
        { 0.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    int switches = 0;
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (! p->isBoolean())
            continue;

        ++switches;
        for (const auto& c : cases)
        {
            p->setValueNotifyingHost (c.sent);
            EXPECT_EQ (p->getValue(), c.held) << ranged->getParameterID() << " sent " << c.sent;
            // The raw atomic the audio thread reads must carry the same exact 0 or 1, not the
            // value the host sent.
            EXPECT_EQ (processor.parameters.getRawParameterValue (ranged->getParameterID())->load(), c.held)
                << ranged->getParameterID() << " sent " << c.sent;
            // The shown text must follow the held value, not the value that was sent.
            EXPECT_EQ (p->getCurrentValueAsText(), c.held == 1.0f ? "On" : "Off");
        }
    }
    // The table has eight Bool rows; this count catches a switch that no longer reports isBoolean.
    EXPECT_EQ (switches, 8);
}

TEST_F (ParameterLayoutTest, ChoiceListsKeepTheirExactTexts)
{
    // Copies the choice list of the named parameter, so each check below compares whole texts.
    auto choicesOf = [this] (const char* id) {
        return dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (id))->choices;
    };
    // The dotted and triplet names keep a trailing blank; key 10, the plain 1/8, has none.
    EXPECT_EQ (choicesOf ("timeBPM")[11], "1/8d ");
    EXPECT_EQ (choicesOf ("timeBPM")[9], "1/8t ");
    EXPECT_EQ (choicesOf ("timeBPM")[10], "1/8");
    EXPECT_EQ (choicesOf ("speedSync")[13], "1/4");
    EXPECT_EQ (choicesOf ("voicesteal").joinIntoString (","), "Lowest,Highest,Oldest,Newest");
    EXPECT_EQ (choicesOf ("shape").joinIntoString (","),
               "Sine,Triangle,Square,Saw +,Saw -,Exp +,Exp -,Stair +,Stair -,S&H smth,S&H shrp,S&H,Sidechain");
    EXPECT_EQ (choicesOf ("FxType").joinIntoString (","),
               "Tape,Bucket,Tube,Diode,Spring,Softclip,Gate,Quantize,Decimate");
    EXPECT_EQ (choicesOf ("FxRouting").joinIntoString (","), "Before,Feedback,Fbk+Out,After");
    EXPECT_EQ (choicesOf ("polarity").joinIntoString (","), "None,Left,Right,Both");
    EXPECT_EQ (choicesOf ("interpolation").joinIntoString (","), "None,Linear,Allpass");
    EXPECT_EQ (choicesOf ("timeUnit").joinIntoString (","), "Meters,Samples,ms,BPM,Hz,NN,MIDI");
}

TEST (PluginConstantsTest, SyncDivisionsAndSuffixes)
{
    // Thirty entries, one for each index 0 to 29 of the timeBPM and speedSync choices.
    ASSERT_EQ (syncDivisions.size(), 30u);
    EXPECT_EQ (syncDivisions.at (11).first, "1/8d ");
    EXPECT_DOUBLE_EQ (syncDivisions.at (11).second, 0.1875);
    EXPECT_EQ (syncDivisions.at (13).first, "1/4");
    EXPECT_DOUBLE_EQ (syncDivisions.at (13).second, 0.25);
    EXPECT_EQ (syncDivisions.at (29).first, "8d");
    EXPECT_DOUBLE_EQ (syncDivisions.at (29).second, 12.0);
    // Key 0 holds 1/96, the smallest entry checked; key 29 holds 12.
    EXPECT_DOUBLE_EQ (syncDivisions.at (0).second, 1.0 / 96.0);

    // syncDivisionNames must list the same texts in the same order as syncDivisions.
    for (int key = 0; key < 30; ++key)
        EXPECT_EQ (syncDivisionNames[key], syncDivisions.at (key).first);
    // Five characters each, because the trailing blank is kept.
    EXPECT_EQ (syncDivisionNames[9].length(), 5);
    EXPECT_EQ (syncDivisionNames[11].length(), 5);

    EXPECT_EQ (timeUnitSuffixes[3], " %.");
    // Units 5 and 6 share one suffix, and every suffix starts with a blank.
    EXPECT_EQ (timeUnitSuffixes[5], timeUnitSuffixes[6]);
    for (const auto& suffix : timeUnitSuffixes)
        EXPECT_TRUE (suffix.startsWithChar (' '));
}
} // namespace
