#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"
#include "engine/ParameterLayout.h"
#include "engine/TimeUnits.h"
#include "engine/delay/TimeComputer.h"

// Owns one time computer per unit, routes the time parameters to them (each unit's knob as its
// row of the units table says), follows the host tempo for "BPM" and renders the active unit's
// delay time (seconds, within [0, maxDelaySeconds]) into the processor's time buffer once per block.
class TimeComputerAdapter : public juce::AudioProcessorValueTreeState::Listener
{
public:
    TimeComputerAdapter();
    ~TimeComputerAdapter() override = default;

    // Any thread: only posts the value; the audio thread takes it at its next snapshot.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    void prepare (double sampleRate, int maximumBlockSize);
    void release();

    // Audio thread: takes the block's parameter snapshot (the changes posted since the last one),
    // once per block before usesModulation and render (prepare takes them too).
    void takeParameterChanges() noexcept;

    // Whether this block's delay time depends on the LFO.
    bool usesModulation() const noexcept;

    // Audio thread. timeBuffer holds the LFO output on entry, the delay time in seconds on return.
    // Returns true when the time is one value per channel over the whole block (getSteadySeconds);
    // timeBuffer is then written only when fillWhenSteady is set.
    bool render (double bpm, const juce::MidiBuffer& notes, juce::AudioBuffer<double>& timeBuffer, int numSamples,
                 bool fillWhenSteady = true) noexcept;

    // The channels' delay times of the last block that returned true, in seconds.
    const double* getSteadySeconds() const noexcept { return steadySeconds; }

    int getActiveUnit() const noexcept { return unit; }

private:
    // The unit, each unit's knob (slot firstKnobSlot + unit, from the units table), then the glide
    // and modulation settings that every computer takes.
    enum Slot
    {
        timeUnitSlot,
        firstKnobSlot,
        timeSmoothingSlot = firstKnobSlot + TimeUnits::numUnits,
        timeLinSmoothingSlot,
        timeModAmtSlot,
        timeDeltaSlot,
        timeSmtRatioSlot,
        numSlots
    };

    static ParameterInbox<numSlots>::SlotIDs slotIDs();

    void sendGlideAndModulation (TimeComputer& computer) noexcept;
    void refreshTempo (double bpm) noexcept;

    double lastBpm = -1.0;
    double bpmTimeMs;
    double division; // of the unit whose knob is a division, in whole notes
    double lastDivision = 0.0;
    int unit = TimeUnits::milliseconds;
    float timeDelta = 0.0f;
    float glideTime = parameterDefault (ParamIDs::timeSmoothing);
    float glideRatio = parameterDefault (ParamIDs::timeSmtRatio);
    float modAmount = 0.0f;
    float linearGlide = 0.0f;
    juce::OwnedArray<TimeComputer> computers;

    // Only the selected computer renders, and selecting one sends it its glide, which refills its
    // histories from its running sums: the seven take turns with one set of glide histories.
    OnePoleSmoother::SharedHistories glideHistories;
    double steadySeconds[2] = { 0.0, 0.0 };

    ParameterInbox<numSlots> inbox { slotIDs() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeComputerAdapter)
};
