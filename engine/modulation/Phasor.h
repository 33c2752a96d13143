#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"
#include "engine/ParameterLayout.h"

// Clock of all modulation: one master phase in cycles, advanced once per sample,
// free-running at "speedHz" or following the host tempo ("lfoSync", "speedSync"),
// and a left/right pair offset by half of "phaseDelta" each way.
class Phasor : public juce::AudioProcessorValueTreeState::Listener
{
public:
    Phasor();
    ~Phasor() override = default;

    // Any thread: only posts the value; the audio thread applies it.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    // Audio thread, once per block before process (prepare takes them too).
    void takeParameterChanges() noexcept;

    // Stores the rate, re-derives the free increment from "speedHz" and snaps both ramps.
    void prepare (double newSampleRate) noexcept;

    // One block: takes the host tempo and position (sanitised), then writes the
    // left/right phase of every sample into channels 0 and 1 of phaseBuffer, or, when nothing
    // reads them (writePhases false), only moves the phases on as writing them would.
    // numSamples is limited to the buffer's length.
    void process (const juce::AudioPlayHead::CurrentPositionInfo& position, juce::AudioBuffer<double>& phaseBuffer,
                  int numSamples, bool writePhases = true) noexcept;

    void process (double bpm, double ppqPosition, bool isPlaying, juce::AudioBuffer<double>& phaseBuffer,
                  int numSamples, bool writePhases = true) noexcept;

    // LFO frequency in Hz after the last block.
    double getFrequency() const noexcept;

    // Restarts the master phase; the left/right phases of the last sample are kept.
    void resetPhase() noexcept { phase = 0.0; }

    double getPhase() const noexcept { return phase; }

private:
    using TickFunction = void (*) (Phasor&) noexcept;

    static void advanceFree (Phasor& p) noexcept;
    static void advanceSynced (Phasor& p) noexcept;

    // numSamples advances by a fixed increment, with the result of as many single advances.
    static double advanceBy (double phase, double increment, int numSamples) noexcept;

    // The settled loop of process for ordinary phases, in two passes.
    void writeSettled (double* left, double* right, int numSamples, double increment, double offset) noexcept;

    void applySpeedHz (double hz) noexcept;
    void applySpeedSync (double choice) noexcept;
    void applyLfoSync (double value) noexcept;
    void applyPhaseDelta (double value) noexcept;

    enum Slot
    {
        speedHzSlot,
        speedSyncSlot,
        lfoSyncSlot,
        phaseDeltaSlot,
        numSlots
    };

    TickFunction tickFunction = &Phasor::advanceFree;
    bool synced = false;
    double syncedIncrement = 1.0;
    double beatsPerCycle = 1.0;
    double phase = 0.0;
    double phaseLeft = 0.0;
    double phaseRight = 0.0;
    double sampleRate = 44100.0;
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Multiplicative> freeIncrement;
    juce::SmoothedValue<double> stereoOffset;

    double speedHz = parameterDefault (ParamIDs::speedHz); // last applied, to re-derive the increment on a rate change
    const juce::Range<float> phaseDeltaRange = parameterLimits (ParamIDs::phaseDelta);
    ParameterInbox<numSlots> inbox { { &ParamIDs::speedHz, &ParamIDs::speedSync, &ParamIDs::lfoSync,
                                       &ParamIDs::phaseDelta } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Phasor)
};
