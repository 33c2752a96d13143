/*
 * Owns one of each character effect plus a NullFx, chooses which one runs from the stored type and
 * amount, and runs it before the FilterPair on every path. Parameter values arrive through an
 * inbox. takeParameterChanges applies them on the audio thread, and prepare stores pending ones
 * and re-applies everything for a new rate. currentIndex, refreshed after each change, points at
 * the selected effect, or at NullFx while the amount is 0.
 */
#include "engine/effects/Multieffect.h"

#include "engine/effects/BitCrush.h"
#include "engine/effects/BucketBrigade.h"
#include "engine/effects/Downsampler.h"
#include "engine/effects/Foldback.h"
#include "engine/effects/LooseCable.h"
#include "engine/effects/MildOverdrive.h"
#include "engine/effects/NullFx.h"
#include "engine/effects/Spring.h"
#include "engine/effects/Tape.h"
#include "engine/effects/Tube.h"

#include <cmath>

namespace
{
// Ties to even, like every choice value; limited first so the conversion is defined.
int typeIndex (float value) noexcept
{
    // Under the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4. Values outside 0 to 8 are
    // limited first.
    return (int) std::nearbyint (juce::jlimit (0.0f, (float) (Multieffect::numTypes - 1), value));
}
}

Multieffect::Multieffect()
{
    // The insertion order gives the indices that typeIndex returns. NullFx sits last, at
    // nullIndex.
    effects.add (new Tape()); // 0 "Tape"
    effects.add (new BucketBrigade()); // 1 "Bucket"
    effects.add (new Tube()); // 2 "Tube"
    effects.add (new MildOverdrive()); // 3 "Diode"
    effects.add (new Spring()); // 4 "Spring"
    effects.add (new Foldback()); // 5 "Softclip"
    effects.add (new LooseCable()); // 6 "Gate"
    effects.add (new BitCrush()); // 7 "Quantize"
    effects.add (new Downsampler()); // 8 "Decimate"
    effects.add (new NullFx()); // 9 amount 0
}

Multieffect::~Multieffect() = default;

void Multieffect::setRandomSeed (juce::int64 seed)
{
    // Index 0 is created as Tape in the constructor, so the static cast holds.
    static_cast<Tape*> (effects.getUnchecked (0))->setRandomSeed (seed);
}

void Multieffect::takeParameterChanges() noexcept
{
    const auto changed = inbox.takeChanged();

    // With no pending change, nothing is re-applied and currentIndex stays as it is.
    if (changed == 0)
        return;

    float value = 0.0f;
    if (inbox.changedValue (changed, lpfSlot, value))
        storeLowPass (value);
    if (inbox.changedValue (changed, hpfSlot, value))
        storeHighPass (value);
    // A type change alone also re-sends the current amount, so a newly selected effect picks it
    // up. Unselected effects are not told.
    if (storeTypeAndAmount (changed))
        effects.getUnchecked (selectedType)->setAmount (amount);

    // This runs after the amount is stored, so a change to or from 0 switches to or from NullFx
    // within this call.
    updateCurrentIndex();
}

void Multieffect::prepare (double sampleRate, int maximumBlockSize)
{
    // Pending values are only stored here; everything below re-applies them for the new rate.
    const auto changed = inbox.takeChanged();

    float value = 0.0f;
    // The cut-offs are only clipped here; filterPair.prepare applies them below.
    if (inbox.changedValue (changed, lpfSlot, value))
        lpfFrequency = lpfRange.clipValue (value);
    if (inbox.changedValue (changed, hpfSlot, value))
        hpfFrequency = hpfRange.clipValue (value);
    storeTypeAndAmount (changed);

    // Before its prepare, so that the prepare re-applies the newest amount without a ramp from an older one.
    effects.getUnchecked (selectedType)->setAmount (amount);

    // Every effect is prepared, not only the selected one, so a later change of type needs no
    // prepare.
    for (int i = numEffects; --i >= 0;)
        effects.getUnchecked (i)->prepare (sampleRate, maximumBlockSize);

    filterPair.prepare (sampleRate, maximumBlockSize, lpfFrequency, hpfFrequency);

    // The amount is sent to the selected effect again, now that it is prepared at the new rate.
    storeAmount (amount);
    updateCurrentIndex();
}

void Multieffect::reset() noexcept
{
    for (int i = numEffects; --i >= 0;)
        effects.getUnchecked (i)->reset();

    filterPair.reset();
}

void Multieffect::release()
{
    for (int i = numEffects; --i >= 0;)
        effects.getUnchecked (i)->release();

    filterPair.release();
}

void Multieffect::processBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // Never past the buffer's length.
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (numSamples <= 0)
        return;

    // The effect runs first and then the filter pair, the same order as in processSample and
    // processRun.
    effects.getUnchecked (currentIndex)->processBlock (buffer, numSamples);
    filterPair.process (buffer, numSamples);
}

void Multieffect::processSample (float* left, float* right) noexcept
{
    effects.getUnchecked (currentIndex)->processSample (left, right);
    *left = filterPair.processSample (*left, 0);
    *right = filterPair.processSample (*right, 1);
}

void Multieffect::processRun (float* left, float* right, int numSamples) noexcept
{
    effects.getUnchecked (currentIndex)->processRun (left, right, numSamples);
    // Each channel goes through the filter pair separately, with its own channel index.
    filterPair.processRun (left, numSamples, 0);
    filterPair.processRun (right, numSamples, 1);
}

void Multieffect::storeLowPass (float hz) noexcept
{
    // Clipped to the parameter range before it reaches the filter pair.
    lpfFrequency = lpfRange.clipValue (hz);
    filterPair.setLowPass (lpfFrequency);
}

void Multieffect::storeHighPass (float hz) noexcept
{
    hpfFrequency = hpfRange.clipValue (hz);
    filterPair.setHighPass (hpfFrequency);
}

bool Multieffect::storeTypeAndAmount (ParameterInbox<numSlots>::Mask changed) noexcept
{
    // Both are stored before the selected effect hears the amount: a type and an amount changed
    // together start the new effect at the new amount, whichever arrived first.
    float value = 0.0f;
    // Each slot is read on its own; value is overwritten by each read.
    const auto typeChanged = inbox.changedValue (changed, fxTypeSlot, value);
    if (typeChanged)
        selectedType = typeIndex (value);

    const auto amountChanged = inbox.changedValue (changed, saturationSlot, value);
    if (amountChanged)
        amount = amountRange.clipValue (value);

    // True if either changed, so the caller re-sends the amount to the selected effect.
    return typeChanged || amountChanged;
}

void Multieffect::storeAmount (float value) noexcept
{
    amount = amountRange.clipValue (value);
    effects.getUnchecked (selectedType)->setAmount (amount);
}

void Multieffect::updateCurrentIndex() noexcept
{
    // Amount 0 routes through NullFx whatever type is selected.
    currentIndex = amount != 0.0f ? selectedType : nullIndex;
}
