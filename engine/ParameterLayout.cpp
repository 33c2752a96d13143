/*
 * Declares every parameter once, as a row, and derives from those rows both the parameter objects
 * a host sees and the lookups the engine makes by ID. The rows are built once, on the first call
 * to layoutRows, and kept for the program's life. createParameterLayout turns each row into the
 * matching JUCE parameter in row order. The range, default and program lookups all search the same
 * rows by ID, so a parameter's settings live in one place.
 */
#include "engine/ParameterLayout.h"
#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "engine/SwitchParameter.h"

namespace
{
// One parameter of the layout. The built-in programs reset it and draw it over its whole range
// unless its row says otherwise.
struct Row
{
    // Picks which JUCE parameter class createParameter makes; any kind it does not list is made as
    // a float.
    enum Kind
    {
        floating,
        integer,
        toggle,
        choice
    };

    juce::String id;
    juce::String name;
    Kind kind;
    // Ints, switches and choices get a step of 1, so their values are whole numbers in their own
    // units.
    juce::NormalisableRange<float> range;
    float defaultValue;
    // Set only by choiceRow, pointing at a list kept for the program's life.
    const juce::StringArray* choices = nullptr;
    bool resetByDefaultProgram = true;
    // By default a row is drawn over its whole normalised range: offset 0, width 1.
    std::optional<RandomDraw> randomDraw = RandomDraw { 0.0f, 1.0f };

    // The program draws the normalised value as offset + rangeWidth × a draw in [0, 1): drawnIn
    // (0.25, 0.75) gives 0.25 up to, but not including, 1.
    Row drawnIn (float offset, float rangeWidth) const
    {
        auto row = *this;
        row.randomDraw = RandomDraw { offset, rangeWidth };
        return row;
    }

    // The randomised program leaves the value as it is, while the default program still resets it.
    Row keptByRandomProgram() const
    {
        auto row = *this;
        row.randomDraw.reset();
        return row;
    }

    Row keptByBothPrograms() const
    {
        auto row = keptByRandomProgram();
        row.resetByDefaultProgram = false;
        return row;
    }
};

// symmetricSkew mirrors the skew about the range's centre, as the time delta and fine tuning rows
// use for their ranges around 0.
Row floatRow (const juce::String& id, const juce::String& name, float start, float end, float interval, float skew,
              float defaultValue, bool symmetricSkew = false)
{
    return { id, name, Row::floating, { start, end, interval, skew, symmetricSkew }, defaultValue };
}

// Minimum to maximum in steps of 1, held as floats; createParameter casts them back to int.
Row intRow (const juce::String& id, const juce::String& name, int minimum, int maximum, int defaultValue)
{
    return { id, name, Row::integer, { (float) minimum, (float) maximum, 1.0f }, (float) defaultValue };
}

Row boolRow (const juce::String& id, const juce::String& name, bool defaultValue)
{
    return { id, name, Row::toggle, { 0.0f, 1.0f, 1.0f }, defaultValue ? 1.0f : 0.0f };
}

// Indexes 0 to n - 1 of the names, so four polarity names give 0 to 3; the default is an index,
// not a name.
Row choiceRow (const juce::String& id, const juce::String& name, const juce::StringArray& choices, int defaultIndex)
{
    return { id, name, Row::choice, { 0.0f, (float) (choices.size() - 1), 1.0f }, (float) defaultIndex, &choices };
}

const std::vector<Row>& layoutRows()
{
    using namespace ParamIDs;
    // Built once, on the first call, and the order here is the order hosts see. Feedback's range
    // is linear, so drawnIn (0.25, 0.5) keeps it between normalised 0.25 and 0.75, which is -1 to
    // 1 on its -2 to 2 range.
    static const std::vector<Row> rows {
        floatRow (drywet, "Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f).drawnIn (0.25f, 0.75f), // never a mostly dry mix
        boolRow (mute, "Mute", false).keptByRandomProgram(),
        floatRow (width, "Stereo width", -2.0f, 2.0f, 0.01f, 1.0f, 1.0f),
        choiceRow (polarity, "Polarity", polarityNames, 0),
        floatRow (inputGain, "Input level", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f).keptByRandomProgram(),
        floatRow (outputGain, "Output level", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f).keptByRandomProgram(),
        boolRow (monoInput, "Mono input", false).drawnIn (0.0f, 0.75f), // on one time in six
        floatRow (feedback, "Feedback", -2.0f, 2.0f, 0.001f, 1.0f, 0.0f).drawnIn (0.25f, 0.5f), // no runaway feedback
        floatRow (xtalk, "x-talk", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
        floatRow (levelDelta, "Level delta", -2.0f, 2.0f, 0.01f, 1.0f, 0.0f),
        choiceRow (timeUnit, "Time unit", timeUnitNames, 2),
        floatRow (timeMTName, "Time (m)", 0.0f, 2000.0f, 0.01f, 0.25f, 10.0f),
        intRow (timeSmpName, "Time (samples)", 0, 16384, 1024),
        floatRow (timeMS, "Time (ms)", 0.0f, 5000.0f, 0.5f, 0.5f, 500.0f),
        floatRow (timeHZ, "Time (hz)", 20.0f, 10000.0f, 1.0f, 0.3f, 50.0f),
        choiceRow (timeBPM, "Time (sync)", syncDivisionNames, 11),
        floatRow (timeNN, "Time (NN)", 0.0f, 127.0f, 0.1f, 1.0f, 45.0f),
        floatRow (timeTune, "Fine tuning", -1.0f, 1.0f, 0.01f, 0.75f, 0.0f, true).keptByRandomProgram(),
        floatRow (timeModAmt, "Mod amount", 0.0f, 12000.0f, 0.1f, 0.25f, 0.0f),
        floatRow (timeDelta, "Time delta", -12000.0f, 12000.0f, 1.0f, 0.5f, 0.0f, true),
        boolRow (timeLinSmoothing, "Linear glide", false),
        floatRow (timeSmoothing, "Time glide", 0.0f, 2.0f, 0.01f, 0.5f, 0.5f),
        floatRow (timeSmtRatio, "Glide smoothing", 0.0f, 1.0f, 0.01f, 0.5f, 0.25f),
        boolRow (lfoSync, "LFO Sync", false),
        floatRow (speedHz, "LFO Frequency", 0.01f, 50.0f, 0.01f, 0.5f, 1.0f),
        choiceRow (speedSync, "LFO Period", syncDivisionNames, 13),
        choiceRow (shape, "LFO Waveform", lfoWaveformNames, 0),
        floatRow (phaseDelta, "LFO Stereo phase offset", -1.0f, 1.0f, 0.01f, 1.0f, 0.0f),
        intRow (numSteps, "LFO Stair steps", 2, 64, 16),
        floatRow (amAmount, "Windowing amount", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
        floatRow (amLen, "Windowing ratio", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f),
        boolRow (rectSCinLFO, "Rectify SC in LFO", false),
        choiceRow (FxRouting, "Fx routing", fxRoutingNames, 0),
        choiceRow (FxType, "Fx type", fxTypeNames, 0),
        floatRow (HPF, "HPF Frequency", 20.0f, 20000.0f, 1.0f, 0.3f, 20.0f),
        floatRow (LPF, "LPF Frequency", 20.0f, 20000.0f, 1.0f, 0.3f, 20000.0f),
        floatRow (Saturation, "Saturation", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
        floatRow (threshold, "Threshold", -60.0f, 0.0f, 0.1f, 1.0f, 0.0f),
        floatRow (duckAmt, "Amount", 0.0f, 2.0f, 0.01f, 1.0f, 0.0f),
        floatRow (duckRel, "Release", 0.001f, 5.0f, 0.001f, 0.5f, 0.1f),
        boolRow (duckSide, "Ext Sidechain", false).keptByRandomProgram(),
        floatRow (duckKnee, "Knee", 0.01f, 1.0f, 0.01f, 1.0f, 0.5f),
        boolRow (midiImp, "MIDI test impulse", false),
        boolRow (midiTap, "MIDI tap (note on)", false),
        choiceRow (interpolation, "Interpolation", interpolationNames, 1),
        choiceRow (voicesteal, "Note priority", notePriorityNames(), 3).keptByBothPrograms(),
    };
    return rows;
}

// Searches the rows one by one. An ID not in the layout trips the assertion in debug builds and
// otherwise yields the first row.
const Row& rowOf (const juce::String& parameterID)
{
    const auto& rows = layoutRows();
    const auto found = std::find_if (rows.begin(), rows.end(), [&] (const Row& row) { return row.id == parameterID; });
    jassert (found != rows.end()); // every ID the engine asks for is in the layout
    return found != rows.end() ? *found : rows.front();
}

std::unique_ptr<juce::RangedAudioParameter> createParameter (const Row& row)
{
    const juce::ParameterID id { row.id, 0 };

    switch (row.kind)
    {
        case Row::integer:
            return std::make_unique<juce::AudioParameterInt> (id, row.name, (int) row.range.start, (int) row.range.end,
                                                              (int) row.defaultValue);
        case Row::toggle:
            // A switch defaults to on when its stored default is 0.5 or above; boolRow stores 1 or
            // 0.
            return std::make_unique<SwitchParameter> (id, row.name, row.defaultValue >= 0.5f);
        case Row::choice:
            return std::make_unique<juce::AudioParameterChoice> (id, row.name, *row.choices, (int) row.defaultValue);
        case Row::floating:
        default:
            return std::make_unique<juce::AudioParameterFloat> (id, row.name, row.range, row.defaultValue);
    }
}
} // namespace

// A function-local static is built on its first call, even when another file's static setup makes
// that call. The layout defaults to index 3.
const juce::StringArray& notePriorityNames()
{
    static const juce::StringArray names { "Lowest", "Highest", "Oldest", "Newest" };
    return names;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // Each call makes new parameter objects, and the returned layout takes ownership of them in
    // row order.
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    for (const auto& row : layoutRows())
        parameters.push_back (createParameter (row));

    return { parameters.begin(), parameters.end() };
}

// The lookups below all go through rowOf, so each is a linear search and an unknown ID gets the
// first row's answer.
juce::NormalisableRange<float> parameterRange (const juce::String& parameterID)
{
    return rowOf (parameterID).range;
}

float parameterDefault (const juce::String& parameterID)
{
    return rowOf (parameterID).defaultValue;
}

bool isResetByDefaultProgram (const juce::String& parameterID)
{
    return rowOf (parameterID).resetByDefaultProgram;
}

std::optional<RandomDraw> randomProgramDraw (const juce::String& parameterID)
{
    return rowOf (parameterID).randomDraw;
}
