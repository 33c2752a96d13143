#include "engine/ParameterLayout.h"
#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "engine/SwitchParameter.h"

namespace
{
using Params = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

void addFloat (Params& params, const juce::String& id, const juce::String& name, float start, float end,
               float interval, float skew, float defaultValue, bool symmetricSkew = false)
{
    params.push_back (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 0 }, name, juce::NormalisableRange<float> (start, end, interval, skew, symmetricSkew),
        defaultValue));
}

void addInt (Params& params, const juce::String& id, const juce::String& name, int minimum, int maximum, int defaultValue)
{
    params.push_back (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 0 }, name, minimum, maximum,
                                                                 defaultValue));
}

void addBool (Params& params, const juce::String& id, const juce::String& name, bool defaultValue)
{
    params.push_back (std::make_unique<SwitchParameter> (juce::ParameterID { id, 0 }, name, defaultValue));
}

void addChoice (Params& params, const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                int defaultIndex)
{
    params.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 0 }, name, choices,
                                                                    defaultIndex));
}
} // namespace

const juce::StringArray& notePriorityNames()
{
    static const juce::StringArray names { "Lowest", "Highest", "Oldest", "Newest" };
    return names;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParamIDs;
    Params p;

    addFloat (p, drywet, "Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    addBool (p, mute, "Mute", false);
    addFloat (p, width, "Stereo width", -2.0f, 2.0f, 0.01f, 1.0f, 1.0f);
    addChoice (p, polarity, "Polarity", polarityNames, 0);
    addFloat (p, inputGain, "Input level", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f);
    addFloat (p, outputGain, "Output level", -12.0f, 12.0f, 0.1f, 1.0f, 0.0f);
    addBool (p, monoInput, "Mono input", false);
    addFloat (p, feedback, "Feedback", -2.0f, 2.0f, 0.001f, 1.0f, 0.0f);
    addFloat (p, xtalk, "x-talk", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    addFloat (p, levelDelta, "Level delta", -2.0f, 2.0f, 0.01f, 1.0f, 0.0f);
    addChoice (p, timeUnit, "Time unit", timeUnitNames, 2);
    addFloat (p, timeMTName, "Time (m)", 0.0f, 2000.0f, 0.01f, 0.25f, 10.0f);
    addInt (p, timeSmpName, "Time (samples)", 0, 16384, 1024);
    addFloat (p, timeMS, "Time (ms)", 0.0f, 5000.0f, 0.5f, 0.5f, 500.0f);
    addFloat (p, timeHZ, "Time (hz)", 20.0f, 10000.0f, 1.0f, 0.3f, 50.0f);
    addChoice (p, timeBPM, "Time (sync)", syncDivisionNames, 11);
    addFloat (p, timeNN, "Time (NN)", 0.0f, 127.0f, 0.1f, 1.0f, 45.0f);
    addFloat (p, timeTune, "Fine tuning", -1.0f, 1.0f, 0.01f, 0.75f, 0.0f, true);
    addFloat (p, timeModAmt, "Mod amount", 0.0f, 12000.0f, 0.1f, 0.25f, 0.0f);
    addFloat (p, timeDelta, "Time delta", -12000.0f, 12000.0f, 1.0f, 0.5f, 0.0f, true);
    addBool (p, timeLinSmoothing, "Linear glide", false);
    addFloat (p, timeSmoothing, "Time glide", 0.0f, 2.0f, 0.01f, 0.5f, 0.5f);
    addFloat (p, timeSmtRatio, "Glide smoothing", 0.0f, 1.0f, 0.01f, 0.5f, 0.25f);
    addBool (p, lfoSync, "LFO Sync", false);
    addFloat (p, speedHz, "LFO Frequency", 0.01f, 50.0f, 0.01f, 0.5f, 1.0f);
    addChoice (p, speedSync, "LFO Period", syncDivisionNames, 13);
    addChoice (p, shape, "LFO Waveform", lfoWaveformNames, 0);
    addFloat (p, phaseDelta, "LFO Stereo phase offset", -1.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    addInt (p, numSteps, "LFO Stair steps", 2, 64, 16);
    addFloat (p, amAmount, "Windowing amount", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    addFloat (p, amLen, "Windowing ratio", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f);
    addBool (p, rectSCinLFO, "Rectify SC in LFO", false);
    addChoice (p, FxRouting, "Fx routing", fxRoutingNames, 0);
    addChoice (p, FxType, "Fx type", fxTypeNames, 0);
    addFloat (p, HPF, "HPF Frequency", 20.0f, 20000.0f, 1.0f, 0.3f, 20.0f);
    addFloat (p, LPF, "LPF Frequency", 20.0f, 20000.0f, 1.0f, 0.3f, 20000.0f);
    addFloat (p, Saturation, "Saturation", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f);
    addFloat (p, threshold, "Threshold", -60.0f, 0.0f, 0.1f, 1.0f, 0.0f);
    addFloat (p, duckAmt, "Amount", 0.0f, 2.0f, 0.01f, 1.0f, 0.0f);
    addFloat (p, duckRel, "Release", 0.001f, 5.0f, 0.001f, 0.5f, 0.1f);
    addBool (p, duckSide, "Ext Sidechain", false);
    addFloat (p, duckKnee, "Knee", 0.01f, 1.0f, 0.01f, 1.0f, 0.5f);
    addBool (p, midiImp, "MIDI test impulse", false);
    addBool (p, midiTap, "MIDI tap (note on)", false);
    addChoice (p, interpolation, "Interpolation", interpolationNames, 1);
    addChoice (p, voicesteal, "Note priority", notePriorityNames(), 3);

    return { p.begin(), p.end() };
}
