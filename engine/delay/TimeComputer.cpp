/*
 * Turns one time unit's parameter value into a delay curve in seconds per channel for each audio
 * block. set stores a value and update recomputes the base time of each channel. Per block the
 * caller either runs renderBase, applyGlide, applyModulation and toSeconds in that order on the
 * shared curve buffer, or takes a shortcut, renderSteady or renderModulated, which return false
 * without touching the curve when the block does not qualify. The glide smoother, the depth ramp
 * and the conversion caches carry over between blocks; prepare sizes the curve and resets them.
 */
#include "engine/delay/TimeComputer.h"
#include "engine/MidiEvents.h"
#include "engine/ParameterIDs.h"
#include "engine/PluginConstants.h"
#include "engine/Ramp.h"
#include "engine/SwitchParameter.h"

#include <cmath>
#include <cstring>

namespace
{
// A distance in metres times this gives the seconds sound takes to cover it at speedOfSound.
constexpr double secondsPerMetre = 1.0 / speedOfSound;
// Floor for frequencies before the reciprocal, so no period exceeds 10 s and none divides by zero.
constexpr double lowestFrequency = 0.1;

// Picks the seconds conversion for a unit: tempo values convert as milliseconds and MIDI-note
// values as note numbers, while every other unit is its own kind.
int kindOf (int unit) noexcept
{
    if (unit == TimeUnits::tempo)
        return TimeUnits::milliseconds;
    if (unit == TimeUnits::midiNote)
        return TimeUnits::noteNumber;
    return unit;
}

// One step of "Time delta" and "Mod amount", in the unit's measure: the step its suffix names.
double deltaScaleOf (int unit) noexcept
{
    return TimeUnits::rows()[(size_t) unit].step;
}
} // namespace

// Members initialise in declaration order and unit comes first, so deltaScale, kind and the flags
// all see the clamped index.
TimeComputer::TimeComputer (double initialTime, int unitIndex)
    : unit (juce::jlimit (0, TimeUnits::numUnits - 1, unitIndex)),
      time (initialTime),
      deltaScale (deltaScaleOf (unit)),
      kind (kindOf (unit)),
      isTempo (unit == TimeUnits::tempo),
      followsNotes (unit == TimeUnits::midiNote)
{
    // Fills baseTime so a block run before any set already has a base.
    update();
}

void TimeComputer::prepare (double newSampleRate, int maximumBlockSize,
                            OnePoleSmoother::SharedHistories* glideHistories)
{
    // A non-positive rate falls back to 1, so the samples factor 1 / sampleRate never divides by
    // zero.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 1.0;
    // The curve's length caps every block step: each one clips numSamples to it.
    curve.setSize (2, juce::jmax (0, maximumBlockSize));
    curve.clear();
    glideStart.setSize (2, 1);

    if (glideHistories != nullptr)
        glide.prepare (sampleRate, *glideHistories);
    else
        glide.prepare (sampleRate);
    glideStarted = false;
    // NaN never matches bitwise, so the next steady block converts again at the new rate, which
    // the samples unit depends on.
    lastSteadyToSeconds[0] = lastSteadyToSeconds[1] = { std::nan (""), std::nan ("") };

    modRamp.reset (Ramp::steps (sampleRate, Ramp::shortSeconds));
    // The depth jumps to the stored amount, so no ramp runs right after prepare.
    modRamp.setCurrentAndTargetValue (modAmount);

    glide.setGlide (glideTime, glideRatio);
    glide.setLinear (linearGlide);
}

void TimeComputer::release()
{
    curve.setSize (0, 0);
    glideStart.setSize (0, 0);
    glide.release();
    // The next run after prepare primes the glide again from its target.
    glideStarted = false;
}

void TimeComputer::set (const juce::String& key, float value) noexcept
{
    // Keys are compared in turn, and a key that matches none leaves every setting as it was.
    if (key == "AnyTimeUnit")
        set (Setting::anyTimeUnit, value);
    else if (key == ParamIDs::timeTune)
        set (Setting::timeTune, value);
    else if (key == ParamIDs::timeDelta)
        set (Setting::timeDelta, value);
    else if (key == ParamIDs::timeSmtRatio)
        set (Setting::timeSmtRatio, value);
    else if (key == ParamIDs::timeSmoothing)
        set (Setting::timeSmoothing, value);
    else if (key == ParamIDs::timeLinSmoothing)
        set (Setting::timeLinSmoothing, value);
    else if (key == ParamIDs::timeModAmt)
        set (Setting::timeModAmt, value);
}

void TimeComputer::set (Setting setting, float value) noexcept
{
    // A non-finite value would stick in the glide's state for good.
    if (! std::isfinite (value))
        return;

    const auto v = (double) value;

    switch (setting)
    {
        case Setting::anyTimeUnit:
            time = v;
            update();
            break;
        case Setting::timeTune:
            tune = v;
            update();
            break;
        case Setting::timeDelta:
            timeDelta = v;
            update();
            break;
        case Setting::timeSmtRatio:
            // A negative ratio is held at 0, like the glide time below.
            glideRatio = juce::jmax (0.0, v);
            glide.setGlide (glideTime, glideRatio);
            break;
        case Setting::timeSmoothing:
            // A negative glide would make the one-pole unstable.
            glideTime = juce::jmax (0.0, v);
            glide.setGlide (glideTime, glideRatio);
            break;
        case Setting::timeLinSmoothing:
            linearGlide = SwitchParameter::isOn (value);
            glide.setLinear (linearGlide);
            break;
        case Setting::timeModAmt:
            modAmount = v;
            // The depth ramps toward the new amount, and usesModulation stays true while it moves,
            // so a depth set to 0 fades out instead of cutting.
            modRamp.setTargetValue (v);
            break;
    }
}

void TimeComputer::update() noexcept
{
    // Example: time 500, tune 0, timeDelta 3 with a step of 1 gives left 500 and right 503;
    // timeDelta -3 gives left 503 and right 500. For tempo the offset is relative, so left becomes
    // 500 × (1 + d).
    baseTime[0] = baseTime[1] = time + tune;

    // Positive delta on the right channel, negative (by magnitude) on the left.
    const int k = timeDelta > 0.0 ? 1 : 0;
    const double d = std::abs (timeDelta) * deltaScale;

    if (isTempo)
        baseTime[k] += d * baseTime[k];
    else
        baseTime[k] += d;
}

void TimeComputer::fillBase (int start, int end) noexcept
{
    if (end <= start)
        return;

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (curve.getWritePointer (ch) + start, baseTime[ch], end - start);
}

void TimeComputer::renderBase (const juce::MidiBuffer& notes, int numSamples) noexcept
{
    // Samples past the curve's capacity are dropped.
    const int n = juce::jlimit (0, curve.getNumSamples(), numSamples);

    baseIsConstant = true;

    if (! followsNotes)
    {
        fillBase (0, n);
        return;
    }

    int start = 0;

    // Note-ons are taken in buffer order; every other event is skipped.
    for (const auto event : notes)
    {
        if (! MidiEvents::isNoteOn (event))
            continue;

        // Positions outside the block land on its edges, never before the previous note.
        const int position = juce::jmax (start, MidiEvents::positionInBlock (event, n));
        // Example: a note at 32 in a 128-sample block keeps the old base on 0–31 and the new
        // note's base from 32 on.
        fillBase (start, position);
        baseIsConstant = false;
        // time keeps the last note, so the next block starts from it.
        time = (double) MidiEvents::noteNumber (event);
        update();
        start = position;
    }

    fillBase (start, n);
}

void TimeComputer::primeGlide (const double (&start)[2]) noexcept
{
    // With a glide of 0 every stage holds one sample: one pass fills them all with the
    // target, and the real lengths then refill each history with that value.
    for (int ch = 0; ch < 2; ++ch)
        glideStart.setSample (ch, 0, start[ch]);

    glide.setGlide (0.0, 0.0);
    glide.setLinear (true);
    glide.process (glideStart, 1);

    glide.setLinear (linearGlide);
    glide.setGlide (glideTime, glideRatio);
    glideStarted = true;
}

void TimeComputer::applyGlide (int numSamples) noexcept
{
    const int n = juce::jlimit (0, curve.getNumSamples(), numSamples);

    // With no glide the curve stays as renderBase left it.
    if (! (glideTime > 0.0) || n == 0)
        return;

    // The first sample of each channel is the value the glide primes from and the value
    // processSteady checks.
    double start[2] = { curve.getSample (0, 0), curve.getSample (1, 0) };

    if (! glideStarted)
        primeGlide (start);

    // A settled glide (the modulation may still move the time) gives its one value per channel.
    if (baseIsConstant && glide.processSteady (start, start, n))
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (curve.getWritePointer (ch), start[ch], n);
        return;
    }

    // Per-sample glide when the base moved within the block or the glide has not settled.
    glide.process (curve, n);
}

bool TimeComputer::settledBase (const juce::MidiBuffer& notes, int numSamples, double (&value)[2]) noexcept
{
    // A note-on would change the base inside the block, so the steady paths are declined before
    // anything is touched.
    if (followsNotes)
        for (const auto event : notes)
            if (MidiEvents::isNoteOn (event))
                return false;

    value[0] = baseTime[0];
    value[1] = baseTime[1];

    if (glideTime > 0.0)
    {
        if (! glideStarted)
            primeGlide (value);

        // processSteady moves the glide on by numSamples only when it has settled, and then gives
        // its value.
        if (! glide.processSteady (value, value, numSamples))
            return false;
    }

    return true;
}

bool TimeComputer::renderSteady (const juce::MidiBuffer& notes, int numSamples, double (&seconds)[2]) noexcept
{
    const int n = juce::jlimit (0, curve.getNumSamples(), numSamples);

    double value[2];
    if (n == 0 || usesModulation() || ! settledBase (notes, n, value))
        return false;

    // Converted again only when the value moved.
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& [steady, inSeconds] = lastSteadyToSeconds[ch];
        // The comparison is bitwise: the NaN left by prepare never matches, so the first steady
        // block always converts.
        if (! sameBits (value[ch], steady))
        {
            steady = value[ch];
            inSeconds = value[ch];
            convertToSeconds (ch, &inSeconds, 1);
        }
        seconds[ch] = inSeconds;
    }

    return true;
}

void TimeComputer::applyModulation (juce::AudioBuffer<double>& lfo, int numSamples) noexcept
{
    const int n = juce::jmin (juce::jlimit (0, curve.getNumSamples(), numSamples), lfo.getNumSamples());

    jassert (lfo.getNumChannels() >= 2);
    if (n == 0 || lfo.getNumChannels() < 2)
        return;

    if (! usesModulation())
        return;

    // The LFO is scaled in place by the depth ramp, so the caller's buffer then holds lfo × depth.
    modRamp.applyGain (lfo, n);

    for (int ch = 0; ch < 2; ++ch)
    {
        auto* lfoChannel = lfo.getWritePointer (ch);
        auto* curveChannel = curve.getWritePointer (ch);

        if (isTempo)
        {
            // Multiplicative: time = base × (1 + lfo × amount / 1000).
            juce::FloatVectorOperations::multiply (lfoChannel, deltaScale, n);
            juce::FloatVectorOperations::add (lfoChannel, 1.0, n);
            juce::FloatVectorOperations::multiply (curveChannel, lfoChannel, n);
        }
        else
        {
            // Example: a curve of 10, lfo 0.5, depth 4 and a step of 1 give 10 + 2 = 12.
            juce::FloatVectorOperations::addWithMultiply (curveChannel, lfoChannel, deltaScale, n);
        }
    }
}

bool TimeComputer::renderModulated (const juce::MidiBuffer& notes, juce::AudioBuffer<double>& lfo,
                                    int numSamples) noexcept
{
    const int n = juce::jmin (juce::jlimit (0, curve.getNumSamples(), numSamples), lfo.getNumSamples());
    // Only units that convert by a plain factor qualify: hertz and note kinds give 0 here.
    const double factor = secondsFactor();

    // What renderBase and applyGlide would leave in every sample.
    double value[2];
    // A ramping depth would need a gain per sample, which the loop below does not apply.
    if (n == 0 || lfo.getNumChannels() < 2 || modRamp.isSmoothing() || ! usesModulation() || ! (factor > 0.0)
        || ! settledBase (notes, n, value))
        return false;

    baseIsConstant = true;

    // applyModulation's gain leaves the lfo as it is at 1 (and never runs at 0: no modulation then).
    const double gain = modRamp.getTargetValue();
    const bool scaled = gain != 1.0;

    for (int ch = 0; ch < 2; ++ch)
    {
        double* x = lfo.getWritePointer (ch);
        const double base = value[ch];

        if (isTempo)
        {
            for (int i = 0; i < n; ++i)
                x[i] = limitToLongestDelay (base * ((scaled ? x[i] * gain : x[i]) * deltaScale + 1.0) * factor);
        }
        else
        {
            for (int i = 0; i < n; ++i)
                x[i] = limitToLongestDelay ((base + (scaled ? x[i] * gain : x[i]) * deltaScale) * factor);
        }
    }

    return true;
}

double TimeComputer::secondsFactor() const noexcept
{
    switch (kind)
    {
        case TimeUnits::meters:
            return secondsPerMetre;
        case TimeUnits::samples:
            return 1.0 / sampleRate;
        case TimeUnits::milliseconds:
            return 0.001;
        default:
            // Callers test for a factor greater than 0 before relying on this.
            return 0.0; // not a factor
    }
}

void TimeComputer::hertzToSeconds (double* x, int numSamples) const noexcept
{
    // Example: 0.05 Hz is raised to 0.1 and gives 10 s; 4 Hz gives 0.25 s.
    juce::FloatVectorOperations::max (x, x, lowestFrequency, numSamples);

    for (int i = 0; i < numSamples; ++i)
        x[i] = 1.0 / x[i];
}

void TimeComputer::toSeconds (int numSamples) noexcept
{
    const int n = juce::jlimit (0, curve.getNumSamples(), numSamples);

    if (n == 0)
        return;

    double* x[2] = { curve.getWritePointer (0), curve.getWritePointer (1) };

    // A note curve the same in both channels (no stereo delta, equal LFO phases) is converted once:
    // the power per sample costs far more than the copy, and the right channel's last conversion
    // ends as the left one's.
    if (kind == TimeUnits::noteNumber && std::memcmp (x[0], x[1], sizeof (double) * (size_t) n) == 0)
    {
        convertToSeconds (0, x[0], n);
        std::copy (x[0], x[0] + n, x[1]);
        lastNoteToHertz[1] = lastNoteToHertz[0];
        return;
    }

    for (int ch = 0; ch < 2; ++ch)
        convertToSeconds (ch, x[ch], n);
}

void TimeComputer::convertToSeconds (int ch, double* x, int n) noexcept
{
    switch (kind)
    {
        case TimeUnits::meters:
        case TimeUnits::samples:
        case TimeUnits::milliseconds:
            juce::FloatVectorOperations::multiply (x, secondsFactor(), n);
            break;
        case TimeUnits::hertz:
            hertzToSeconds (x, n);
            break;
        case TimeUnits::noteNumber:
        {
            // The power only for a note that differs from the last one (a held note, a held LFO value).
            auto& [note, frequency] = lastNoteToHertz[ch];
            for (int i = 0; i < n; ++i)
            {
                if (! sameBits (x[i], note))
                {
                    note = x[i];
                    // Example: note 81 gives 440 × 2^1 = 880 Hz, a period of about 1.136 ms once
                    // hertzToSeconds runs.
                    frequency = 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
                }
                x[i] = frequency;
            }
            hertzToSeconds (x, n);
            break;
        }
        default:
            // Any other kind leaves the values as they are.
            break;
    }
}
