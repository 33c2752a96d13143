#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParameterIDs.h"
#include "engine/ParameterInbox.h"
#include "engine/ParameterLayout.h"
#include "engine/effects/FilterPair.h"
#include "engine/effects/Fx.h"

// The character effect ("FxType", "Saturation") and the "LPF"/"HPF" pair.
// Listens to those four parameters on any thread and only posts the values;
// the audio thread takes them in takeParameterChanges.
class Multieffect : public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numTypes = 9; // selectable: "Tape" .. "Decimate"
    static constexpr int nullIndex = numTypes; // NullFx, used while the amount is 0
    static constexpr int numEffects = numTypes + 1;

    Multieffect();
    ~Multieffect() override;

    // Any thread: posts the value; takes effect at the next takeParameterChanges.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        inbox.post (parameterID, newValue);
    }

    // The parameters it listens to, in slot order.
    const auto& getParameterIDs() const noexcept { return inbox.getParameterIDs(); }

    // Audio thread, once per block whatever the routing (its owner's step takes them).
    void takeParameterChanges() noexcept;

    // Seeds the noise of "Tape", the only effect that draws random numbers.
    void setRandomSeed (juce::int64 seed);

    void prepare (double sampleRate, int maximumBlockSize);
    void reset() noexcept;
    void release();

    // Audio thread. processSample is the per-sample path inside the feedback loop.
    void processBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void processSample (float* left, float* right) noexcept;

    // processSample over a run of samples, each stage over the whole run in turn.
    void processRun (float* left, float* right, int numSamples) noexcept;

    int getCurrentIndex() const noexcept { return currentIndex; }
    int getSelectedType() const noexcept { return selectedType; }
    FilterPair& getFilterPair() noexcept { return filterPair; }

private:
    enum Slot
    {
        lpfSlot,
        hpfSlot,
        fxTypeSlot,
        saturationSlot,
        numSlots
    };

    void storeLowPass (float hz) noexcept;
    void storeHighPass (float hz) noexcept;
    bool storeTypeAndAmount (ParameterInbox<numSlots>::Mask changed) noexcept;
    void storeAmount (float value) noexcept;
    void updateCurrentIndex() noexcept;

    float lpfFrequency = parameterDefault (ParamIDs::LPF);
    float hpfFrequency = parameterDefault (ParamIDs::HPF);
    float amount = 0.0f;
    int selectedType = 0;
    int currentIndex = 0;
    FilterPair filterPair;
    juce::OwnedArray<Fx> effects;

    // Values are held to the parameter ranges.
    const juce::Range<float> lpfRange = parameterLimits (ParamIDs::LPF);
    const juce::Range<float> hpfRange = parameterLimits (ParamIDs::HPF);
    const juce::Range<float> amountRange = parameterLimits (ParamIDs::Saturation);

    ParameterInbox<numSlots> inbox { { &ParamIDs::LPF, &ParamIDs::HPF, &ParamIDs::FxType, &ParamIDs::Saturation } };
};
