#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <utility>

#include "engine/ParameterIDs.h"
#include "engine/ParameterLayout.h"
#include "engine/PluginConstants.h"
#include "engine/TimeUnits.h"
#include "engine/filters/OnePoleSmoother.h"

// Delay time for one time unit: keeps the unit's value, spreads it over the two
// channels with the stereo delta, glides, adds the LFO modulation and converts
// the per-sample curve to seconds. Everything except the constructor, prepare and
// release runs on the audio thread (the adapter hands parameter changes over).
class TimeComputer
{
public:
    using Unit = TimeUnits::Unit;

    enum class Setting
    {
        anyTimeUnit,
        timeTune,
        timeDelta,
        timeSmtRatio,
        timeSmoothing,
        timeLinSmoothing,
        timeModAmt
    };

    TimeComputer (double initialTime, int unitIndex);

    // glideHistories, when given, holds the glide's histories, shared with computers that never
    // run in the same block and that set their glide before they run again (see OnePoleSmoother).
    void prepare (double newSampleRate, int maximumBlockSize,
                  OnePoleSmoother::SharedHistories* glideHistories = nullptr);
    void release();

    // Keys: "AnyTimeUnit" and the IDs of the setting parameters; others are ignored.
    void set (const juce::String& key, float value) noexcept;
    void set (Setting setting, float value) noexcept;
    void update() noexcept;

    // Block steps, in this order; the lfo buffer is changed in place.
    void renderBase (const juce::MidiBuffer& notes, int numSamples) noexcept;
    void applyGlide (int numSamples) noexcept;
    void applyModulation (juce::AudioBuffer<double>& lfo, int numSamples) noexcept;

    // False while the depth sits at 0: the modulation step then ignores the LFO.
    bool usesModulation() const noexcept { return modRamp.isSmoothing() || modRamp.getCurrentValue() > 0.0; }
    void toSeconds (int numSamples) noexcept;

    // The four steps at once for a block in which the curve holds one value per channel (no note,
    // no modulation, the glide settled): leaves the curve as it is, gives those values in seconds
    // and returns true. Otherwise changes nothing the steps depend on and returns false.
    bool renderSteady (const juce::MidiBuffer& notes, int numSamples, double (&seconds)[2]) noexcept;

    // The four steps at once for a block in which only the modulation moves the curve (no note, the
    // glide settled, the depth steady) and the unit converts by a factor: one pass per channel with
    // the steps' arithmetic writes the delay in seconds, held to the longest delay, in place of the
    // LFO, and returns true (the curve is then not written). Otherwise changes nothing the steps
    // depend on and returns false.
    bool renderModulated (const juce::MidiBuffer& notes, juce::AudioBuffer<double>& lfo, int numSamples) noexcept;

    // A delay in seconds held to [0, maxDelaySeconds]; NaN lands on 0.
    static double limitToLongestDelay (double seconds) noexcept
    {
        return seconds > 0.0 ? (seconds < maxDelaySeconds ? seconds : maxDelaySeconds) : 0.0;
    }

    double getTime() const noexcept { return time; }
    double getBaseTime (int channel) const noexcept { return baseTime[channel & 1]; }
    double getGlideTime() const noexcept { return glideTime; }
    int getMaximumBlockSize() const noexcept { return curve.getNumSamples(); }
    const juce::AudioBuffer<double>& getCurve() const noexcept { return curve; }

private:
    void fillBase (int start, int end) noexcept;
    void primeGlide (const double (&start)[2]) noexcept;

    // The base's one value per channel over a block in which no note arrives and the glide holds
    // still (which moves it on by numSamples); false, with nothing the block steps use changed, when
    // not so.
    bool settledBase (const juce::MidiBuffer& notes, int numSamples, double (&value)[2]) noexcept;
    void convertToSeconds (int channel, double* x, int numSamples) noexcept;
    double secondsFactor() const noexcept;
    void hertzToSeconds (double* x, int numSamples) const noexcept;

    int unit;
    double time;
    double baseTime[2] {};
    double deltaScale;
    double timeDelta = 0.0;
    double modAmount = 0.0;
    double glideTime = parameterDefault (ParamIDs::timeSmoothing);
    double glideRatio = parameterDefault (ParamIDs::timeSmtRatio);
    double tune = 0.0;
    juce::SmoothedValue<double> modRamp { 0.0 };
    int kind;
    double sampleRate = 1.0;
    bool linearGlide = false;
    bool isTempo;
    bool followsNotes;
    juce::AudioBuffer<double> curve;
    OnePoleSmoother glide;

    // The smoother starts at 0 after prepare; its first run starts it from the target instead.
    bool glideStarted = false;
    bool baseIsConstant = false; // the last renderBase filled one value per channel

    // Per channel: the last steady value and its conversion to seconds, for the sample rate in use.
    std::pair<double, double> lastSteadyToSeconds[2] { { std::nan (""), std::nan ("") },
                                                       { std::nan (""), std::nan ("") } };

    // Per channel: the last note number converted and its frequency (NaN gives NaN, as the power does).
    std::pair<double, double> lastNoteToHertz[2] { { std::nan (""), std::nan ("") }, { std::nan (""), std::nan ("") } };
    juce::AudioBuffer<double> glideStart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeComputer)
};
