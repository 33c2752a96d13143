#include "engine/modulation/Phasor.h"

#include "engine/PluginConstants.h"
#include "engine/Ramp.h"
#include "engine/SwitchParameter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// The ends of "speedHz" in double precision (the parameter's 0.01 is the nearest float).
constexpr double minSpeedHz = 0.01;
constexpr double maxSpeedHz = 50.0;

// The integer cast is the fast path for ordinary phases; std::trunc covers any size.
double fractionOf (double x) noexcept
{
    // Phases and offsets stay below 3: subtracting whole cycles is exact and cheap.
    if (x >= 0.0 && x < 3.0)
        return x >= 2.0 ? x - 2.0 : (x >= 1.0 ? x - 1.0 : x);
    if (x >= 0.0 && x < 1.0e15)
        return x - (double) (juce::int64) x;
    return x - std::trunc (x);
}

double sanitisedTempo (double bpm) noexcept
{
    return (std::isfinite (bpm) && bpm > 0.0) ? bpm : fallbackTempoBpm;
}
} // namespace

Phasor::Phasor()
{
    freeIncrement.setCurrentAndTargetValue (1.0 / 44100.0);
    stereoOffset.setCurrentAndTargetValue (0.0);
}

void Phasor::takeParameterChanges() noexcept
{
    const auto changed = inbox.takeChanged();

    if (changed == 0)
        return;

    float v = 0.0f;

    if (inbox.changedValue (changed, speedHzSlot, v))
        applySpeedHz (v);
    if (inbox.changedValue (changed, speedSyncSlot, v))
        applySpeedSync (v);
    if (inbox.changedValue (changed, lfoSyncSlot, v))
        applyLfoSync (v);
    if (inbox.changedValue (changed, phaseDeltaSlot, v))
        applyPhaseDelta (v);
}

void Phasor::applySpeedHz (double hz) noexcept
{
    // The multiplicative ramp cannot pass through 0.
    speedHz = juce::jlimit (minSpeedHz, maxSpeedHz, hz);
    freeIncrement.setTargetValue (speedHz / sampleRate);
}

void Phasor::applySpeedSync (double choice) noexcept
{
    const auto lastKey = (double) syncDivisions.rbegin()->first;
    const auto key = (int) std::nearbyint (juce::jlimit (0.0, lastKey, choice));
    const auto found = syncDivisions.find (key);

    if (found != syncDivisions.end() && found->second.second > 0.0)
        beatsPerCycle = found->second.second * 4.0;
}

void Phasor::applyLfoSync (double value) noexcept
{
    synced = SwitchParameter::isOn ((float) value);
    tickFunction = synced ? &Phasor::advanceSynced : &Phasor::advanceFree;
}

void Phasor::applyPhaseDelta (double value) noexcept
{
    stereoOffset.setTargetValue ((double) phaseDeltaRange.clipValue ((float) value) * 0.5);
}

void Phasor::prepare (double newSampleRate) noexcept
{
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;

    takeParameterChanges();

    const auto rampLength = Ramp::steps (sampleRate, Ramp::longSeconds);
    freeIncrement.reset (rampLength);
    stereoOffset.reset (rampLength);

    // Keeps the LFO at the set frequency whatever the rate.
    freeIncrement.setCurrentAndTargetValue (speedHz / sampleRate);
}

void Phasor::process (const juce::AudioPlayHead::CurrentPositionInfo& position, juce::AudioBuffer<double>& phaseBuffer,
                      int numSamples, bool writePhases) noexcept
{
    process (position.bpm, position.ppqPosition, position.isPlaying, phaseBuffer, numSamples, writePhases);
}

void Phasor::process (double bpm, double ppqPosition, bool isPlaying, juce::AudioBuffer<double>& phaseBuffer,
                      int numSamples, bool writePhases) noexcept
{
    if (synced)
    {
        syncedIncrement = sanitisedTempo (bpm) / 60.0 / beatsPerCycle / sampleRate;

        if (! std::isfinite (syncedIncrement))
            syncedIncrement = fallbackTempoBpm / 60.0 / beatsPerCycle / sampleRate;

        if (isPlaying && std::isfinite (ppqPosition))
            phase = std::fmod (ppqPosition, beatsPerCycle) / beatsPerCycle;
    }

    const auto n = juce::jlimit (0, phaseBuffer.getNumSamples(), numSamples);
    const auto numChannels = writePhases ? phaseBuffer.getNumChannels() : 0;
    auto* left = numChannels > 0 ? phaseBuffer.getWritePointer (0) : nullptr;
    auto* right = numChannels > 1 ? phaseBuffer.getWritePointer (1) : nullptr;
    const bool settled = ! freeIncrement.isSmoothing() && ! stereoOffset.isSmoothing();

    // Unread phases: only the last sample's left and right phases are kept.
    if (! writePhases && settled)
    {
        if (n > 0)
        {
            const auto offset = stereoOffset.getTargetValue();
            phase = advanceBy (phase, synced ? syncedIncrement : freeIncrement.getTargetValue(), n);
            phaseLeft = fractionOf (phase - offset + 1.0);
            phaseRight = fractionOf (phase + offset + 1.0);
        }
        return;
    }

    // Settled ramps give the same values on every sample: the loop then needs no calls.
    if (left != nullptr && right != nullptr && settled)
    {
        const auto increment = synced ? syncedIncrement : freeIncrement.getTargetValue();
        const auto offset = stereoOffset.getTargetValue();

        if (n > 0 && phase >= 0.0 && phase < 1.0 && increment >= 0.0 && increment < 1.0 && std::abs (offset) <= 0.5)
        {
            writeSettled (left, right, n, increment, offset);
            return;
        }

        auto master = phase, l = phaseLeft, r = phaseRight;

        for (int i = 0; i < n; ++i)
        {
            left[i] = l;
            right[i] = r;
            master = fractionOf (master + increment);
            l = fractionOf (master - offset + 1.0);
            r = fractionOf (master + offset + 1.0);
        }

        phase = master;
        phaseLeft = l;
        phaseRight = r;
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        // The buffer lags the master phase by one sample.
        if (left != nullptr)
            left[i] = phaseLeft;
        if (right != nullptr)
            right[i] = phaseRight;

        tickFunction (*this);

        const auto offset = stereoOffset.getNextValue();
        phaseLeft = fractionOf (phase - offset + 1.0);
        phaseRight = fractionOf (phase + offset + 1.0);
    }
}

void Phasor::writeSettled (double* left, double* right, int n, double increment, double offset) noexcept
{
    // The master phase, in [0, 1), steps by an increment in [0, 1): its sums stay below 2. Then, with
    // an offset of at most 0.5, every channel phase before its fraction is taken lies in [0.5, 2.5].
    // The master phases go through the left channel first; the channels follow in a second pass.
    left[0] = phaseLeft;
    right[0] = phaseRight;

    auto master = phase;
    for (int i = 1; i < n; ++i)
    {
        master += increment;
        if (master >= 1.0)
            master -= 1.0;
        left[i] = master;
    }

    master += increment;
    if (master >= 1.0)
        master -= 1.0;
    phase = master;

    int i = 1;

#if defined(__SSE2__)
    const auto one = _mm_set1_pd (1.0);
    const auto two = _mm_set1_pd (2.0);
    const auto plusOffset = _mm_set1_pd (offset);

    // fractionOf for [0, 3): x - 2, x - 1 or x.
    const auto fraction = [&] (__m128d x) {
        const auto atLeastTwo = _mm_cmpge_pd (x, two);
        const auto atLeastOne = _mm_cmpge_pd (x, one);
        const auto belowTwo = _mm_or_pd (_mm_and_pd (atLeastOne, _mm_sub_pd (x, one)), _mm_andnot_pd (atLeastOne, x));
        return _mm_or_pd (_mm_and_pd (atLeastTwo, _mm_sub_pd (x, two)), _mm_andnot_pd (atLeastTwo, belowTwo));
    };

    // Without an offset both channels are the master phase plus one, to the bit.
    if (offset == 0.0)
    {
        for (; i + 2 <= n; i += 2)
        {
            const auto phases = fraction (_mm_add_pd (_mm_loadu_pd (left + i), one));
            _mm_storeu_pd (right + i, phases);
            _mm_storeu_pd (left + i, phases);
        }
    }

    for (; i + 2 <= n; i += 2)
    {
        const auto m = _mm_loadu_pd (left + i);
        _mm_storeu_pd (right + i, fraction (_mm_add_pd (_mm_add_pd (m, plusOffset), one)));
        _mm_storeu_pd (left + i, fraction (_mm_add_pd (_mm_sub_pd (m, plusOffset), one)));
    }
#endif

    for (; i < n; ++i)
    {
        const auto m = left[i];
        right[i] = fractionOf (m + offset + 1.0);
        left[i] = fractionOf (m - offset + 1.0);
    }

    phaseLeft = fractionOf (master - offset + 1.0);
    phaseRight = fractionOf (master + offset + 1.0);
}

double Phasor::getFrequency() const noexcept
{
    return (synced ? syncedIncrement : freeIncrement.getCurrentValue()) * sampleRate;
}

void Phasor::advanceFree (Phasor& p) noexcept
{
    p.phase = fractionOf (p.phase + p.freeIncrement.getNextValue());
}

void Phasor::advanceSynced (Phasor& p) noexcept
{
    p.phase = fractionOf (p.phase + p.syncedIncrement);
}

double Phasor::advanceBy (double phase, double increment, int numSamples) noexcept
{
    constexpr std::uint64_t binadeSteps = std::uint64_t (1) << 53; // spacings of the doubles within a binade

    while (numSamples > 0)
    {
        // Within one binade [top / 2, top) of positive phases the doubles are `spacing` apart: each
        // rounded advance then adds the increment rounded to that spacing (unless it lies halfway), so
        // a run of advances that stays inside the binade is one multiplication. Crossing into the next
        // binade or wrapping takes a single advance.
        std::uint64_t bits = 0;
        std::memcpy (&bits, &phase, sizeof bits);
        const auto exponent = (int) (bits >> 52); // the biased exponent: the sign bit of a positive phase is 0

        if (phase > 0.0 && increment > 0.0 && increment < phase && exponent > 52)
        {
            const std::uint64_t spacingBits = std::uint64_t (exponent - 52) << 52;
            double spacing = 0.0;
            std::memcpy (&spacing, &spacingBits, sizeof spacing);

            // Dividing by the spacing, a power of two, is multiplying by its exact inverse (a phase
            // below 1 keeps that inverse a normal double): one rounding of the same quotient.
            const std::uint64_t inverseBits = std::uint64_t (2098 - exponent) << 52;
            double inverseSpacing = 0.0;
            std::memcpy (&inverseSpacing, &inverseBits, sizeof inverseSpacing);
            const double steps = exponent <= 1022 ? increment * inverseSpacing : increment / spacing;

            if (steps - std::floor (steps) != 0.5)
            {
                const auto rounded = (std::uint64_t) std::nearbyint (steps);

                if (rounded == 0) // every advance rounds back to the same phase
                    return phase;

                const auto position = (std::uint64_t) (exponent <= 1022 ? phase * inverseSpacing : phase / spacing);
                const auto room = binadeSteps - 1 - position;

                // The whole block fits the binade (no overflow: both factors below 2^32), else as
                // many advances as fit.
                const auto fits = rounded < (std::uint64_t (1) << 32) && (std::uint64_t) numSamples * rounded <= room;
                const auto run =
                    fits ? (std::uint64_t) numSamples : std::min ((std::uint64_t) numSamples, room / rounded);

                if (run > 0)
                {
                    phase = (double) (position + run * rounded) * spacing;
                    numSamples -= (int) run;
                    continue;
                }
            }
        }

        phase = fractionOf (phase + increment);
        --numSamples;
    }

    return phase;
}
