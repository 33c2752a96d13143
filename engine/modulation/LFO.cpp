/*
 * Renders the LFO output in place from per-sample phases: process lets followFrequency bring the
 * random ramps or the side-chain filter up to the current frequency, then calls the renderer
 * picked by waveform from a table of static functions. Posted parameter values take effect only in
 * takeParameterChanges, which prepare also calls. Most waveforms map each phase on its own; the
 * random ones keep each channel's previous phase to spot wraps and draw from one shared generator,
 * and the side-chain one keeps filter state, so only those run in skip and none of them takes the
 * one-channel shortcut.
 */
#include "engine/modulation/LFO.h"
#include "engine/SwitchParameter.h"
#include "engine/filters/MultiBiquad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Speed 0.01..50 Hz maps linearly onto 5..5000 Hz.
constexpr double minCutoff = 5.0;

// A period that is infinite (frequency 0) or longer than an int can count
// gives no ramp: the value jumps to its target.
int rampLengthFor (double sampleRate, double period) noexcept
{
    // At 48 kHz and 2 Hz the period is 0.5 s, giving 24000 samples.
    const auto steps = std::floor (sampleRate * period);

    // Written as a negated range test so NaN, infinity and counts under one all give 0.
    if (! (steps >= 1.0 && steps <= (double) std::numeric_limits<int>::max()))
        return 0;

    return (int) steps;
}

// Bit for bit, so that the shapes give the same bits too.
bool samePhases (const double* a, const double* b, int numSamples) noexcept
{
    return std::memcmp (a, b, sizeof (double) * (size_t) numSamples) == 0;
}

// NaN goes to 0.
double clipUnit (double x) noexcept
{
    return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0;
}

template <typename Shape>
void mapInPlace (double* const* channels, int numSamples, int numChannels, Shape shape) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* x = channels[ch];

        for (int i = 0; i < numSamples; ++i)
            x[i] = shape (x[i]);
    }
}
} // namespace

LFO::LFO()
{
    for (auto& ramp : randomRamps)
        ramp.setCurrentAndTargetValue (0.0);
}

void LFO::takeParameterChanges() noexcept
{
    const auto changed = inbox.takeChanged();

    if (changed == 0)
        return;

    // Indices stay inside their tables.
    const auto roundedIn = [] (double v, int lo, int hi) {
        // Clamped before rounding, so 2.6 becomes index 3 and anything past either end lands on
        // that end.
        return (int) std::nearbyint (juce::jlimit ((double) lo, (double) hi, v));
    };

    if (inbox.contains (changed, shapeSlot))
        waveform = roundedIn (inbox.get (shapeSlot), 0, numWaveforms - 1);

    if (inbox.contains (changed, numStepsSlot))
        numSteps = roundedIn (inbox.get (numStepsSlot), (int) stepsRange.getStart(), (int) stepsRange.getEnd());

    if (inbox.contains (changed, rectifySlot))
        rectifySideChain = SwitchParameter::isOn (inbox.get (rectifySlot));
}

void LFO::prepare (double newSampleRate, int maximumBlockSize)
{
    // Sized once here so the shared curve in renderRandomSmooth fits any block up to this length;
    // longer blocks do without sharing.
    sharedShape.assign ((size_t) juce::jmax (0, maximumBlockSize), 0.0);

    // A non-finite or non-positive rate keeps the previous one.
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = rampSampleRate = newSampleRate;

    takeParameterChanges();

    // The ramps keep the period last set by retimeRandomRamps but take the new rate; a length of 0
    // makes them jump.
    const auto length = rampLengthFor (rampSampleRate, rampPeriod);

    for (int ch = maxChannels - 1; ch >= 0; --ch)
        randomRamps[(size_t) ch].reset (length);

    sideChainFilter.reset();
    sideChainFilterNeedsDesign = true; // the old coefficients belong to the old rate
}

void LFO::setFrequency (double frequencyHz) noexcept
{
    frequency = (std::isfinite (frequencyHz) && frequencyHz > 0.0) ? frequencyHz : 0.0;
    followFrequency();
}

void LFO::followFrequency() noexcept
{
    // Only the current waveform's helper is updated; a stale ramp or filter is caught up once its
    // waveform is selected, because process calls this every block.
    if (waveform == randomSharp && frequency != rampFrequency)
        retimeRandomRamps();
    else if (waveform == sideChain && (sideChainFilterNeedsDesign || frequency != sideChainFilterFrequency))
        designSideChainFilter();
}

void LFO::retimeRandomRamps() noexcept
{
    rampFrequency = frequency;
    // Frequency 0 gives an infinite period, which rampLengthFor turns into length 0.
    rampPeriod = frequency > 0.0 ? 1.0 / frequency : std::numeric_limits<double>::infinity();

    const auto length = rampLengthFor (rampSampleRate, rampPeriod);

    // A ramp in flight keeps its position and goal but now spans one new period.
    for (int ch = maxChannels - 1; ch >= 0; --ch)
    {
        auto& ramp = randomRamps[(size_t) ch];
        const auto current = ramp.getCurrentValue();
        const auto target = ramp.getTargetValue();

        ramp.reset (length);
        // The ramp restarts from where it stands; setTargetValue then starts a fresh ramp of the
        // new length towards the old goal, unless it had already arrived.
        ramp.setCurrentAndTargetValue (current);

        if (target != current)
            ramp.setTargetValue (target);
    }
}

void LFO::designSideChainFilter() noexcept
{
    // Maps 0.01..50 Hz linearly onto 5..5000 Hz: 1 Hz gives about 103.9 Hz, while 0 Hz gives about
    // 4 Hz and is raised to 5 below, as is NaN.
    auto cutoff = (frequency - 0.01) * 4995.0 / 49.99 + 5.0;

    if (! (cutoff >= minCutoff))
        cutoff = minCutoff;

    // Held within the share of the sample rate that MultiBiquad::highestDesignRatio allows.
    cutoff = juce::jmin (cutoff, sampleRate * MultiBiquad::highestDesignRatio);

    sideChainFilter.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, cutoff, (double) 0.707f));
    sideChainFilterFrequency = frequency;
    sideChainFilterNeedsDesign = false;
}

void LFO::process (double* const* channels, const float* sideChainSamples, int numSamples, int numChannels) noexcept
{
    // Runs before the empty-block return, so a frequency change is taken even for a zero-length
    // block.
    followFrequency();

    const auto n = juce::jmax (0, numSamples);
    const auto c = juce::jlimit (0, maxChannels, numChannels);

    if (channels == nullptr || n == 0 || c == 0)
        return;

    // A closed form of the phase gives equal channels for equal phases (a stereo offset of 0): one
    // is rendered and copied.
    if (c == 2 && ! carriesState() && samePhases (channels[0], channels[1], n))
    {
        // Stateful waveforms are kept out of this path because rendering only channel 0 would
        // change the wraps and random draws of channel 1.
        renderers[(size_t) waveform](*this, channels, sideChainSamples, n, 1);
        std::copy (channels[0], channels[0] + n, channels[1]);
        return;
    }

    renderers[(size_t) waveform](*this, channels, sideChainSamples, n, c);
}

void LFO::process (juce::AudioBuffer<double>& lfoBuffer, const juce::AudioBuffer<float>& sideChainBuffer,
                   int numSamples) noexcept
{
    const auto hasSideChain = sideChainBuffer.getNumChannels() > 0;
    auto n = juce::jmin (numSamples, lfoBuffer.getNumSamples());

    // With no side-chain channels its length does not limit n, and the null pointer passed below
    // is read as silence.
    if (hasSideChain)
        n = juce::jmin (n, sideChainBuffer.getNumSamples());

    process (lfoBuffer.getArrayOfWritePointers(), hasSideChain ? sideChainBuffer.getReadPointer (0) : nullptr, n,
             lfoBuffer.getNumChannels());
}

void LFO::skip (juce::AudioBuffer<double>& lfoBuffer, const juce::AudioBuffer<float>& sideChainBuffer,
                int numSamples) noexcept
{
    // The other waveforms depend only on each sample's phase, so not rendering them changes
    // nothing later.
    if (carriesState())
        process (lfoBuffer, sideChainBuffer, numSamples);
}

bool LFO::carriesState() const noexcept
{
    return waveform == randomSmooth || waveform == randomSharp || waveform == sampleAndHold || waveform == sideChain;
}

//==============================================================================
void LFO::renderSine (LFO&, double* const* x, const float*, int n, int c) noexcept
{
    mapInPlace (x, n, c, [] (double p) { return std::sin (p * twoPi) * 0.5 + 0.5; });
}

void LFO::renderTriangle (LFO&, double* const* x, const float*, int n, int c) noexcept
{
    // Phase 0 gives 1, phase 0.5 gives 0, and it climbs back to 1 at the wrap.
    mapInPlace (x, n, c, [] (double p) { return std::abs (p + -0.5) * 2.0; });
}

void LFO::renderSquare (LFO&, double* const* x, const float*, int n, int c) noexcept
{
    mapInPlace (x, n, c, [] (double p) { return p > 0.5 ? 1.0 : 0.0; });
}

// The phase already rises from 0 to 1, so it is left as it is.
void LFO::renderSawUp (LFO&, double* const*, const float*, int, int) noexcept
{
}

void LFO::renderSawDown (LFO&, double* const* x, const float*, int n, int c) noexcept
{
    mapInPlace (x, n, c, [] (double p) { return p * -1.0 + 1.0; });
}

void LFO::renderExpUp (LFO&, double* const* x, const float*, int n, int c) noexcept
{
    mapInPlace (x, n, c, [] (double p) { return p * p; });
}

void LFO::renderExpDown (LFO&, double* const* x, const float*, int n, int c) noexcept
{
    mapInPlace (x, n, c, [] (double p) {
        const auto q = p * -1.0 + 1.0;
        return q * q;
    });
}

void LFO::renderStairsUp (LFO& lfo, double* const* x, const float*, int n, int c) noexcept
{
    const auto steps = (double) lfo.numSteps;
    const auto stepSize = 1.0 / steps;
    // With 4 steps, phase 0.3 gives floor(1.2) / 4 = 0.25.
    mapInPlace (x, n, c, [steps, stepSize] (double p) { return std::floor (p * steps) * stepSize; });
}

void LFO::renderStairsDown (LFO& lfo, double* const* x, const float* sc, int n, int c) noexcept
{
    // With 4 steps, phase 0.3 becomes 0.7 and then floor(2.8) / 4 = 0.5.
    renderSawDown (lfo, x, sc, n, c);
    renderStairsUp (lfo, x, sc, n, c);
}

//==============================================================================
bool LFO::wrapped (int channel, double phaseNow) noexcept
{
    // A fall in phase, such as 0.98 to 0.01, counts as a wrap; previousPhase starts at 0, so a
    // first sample at phase 0 draws nothing.
    const auto isWrap = previousPhase[(size_t) channel] > phaseNow;
    previousPhase[(size_t) channel] = phaseNow;
    return isWrap;
}

// Draw order: all samples of channel 0, then channel 1, from the one generator.
void LFO::renderSampleAndHold (LFO& lfo, double* const* x, const float*, int n, int c) noexcept
{
    for (int ch = 0; ch < c; ++ch)
    {
        auto& held = lfo.heldValue[(size_t) ch];

        for (int i = 0; i < n; ++i)
        {
            if (lfo.wrapped (ch, x[ch][i]))
                held = lfo.random.nextDouble();

            x[ch][i] = held;
        }
    }
}

void LFO::renderRandomSmooth (LFO& lfo, double* const* x, const float*, int n, int c) noexcept
{
    // The curve of the phase once for channels with the same phases, else per channel.
    const bool shared = c == 2 && (size_t) n <= lfo.sharedShape.size() && samePhases (x[0], x[1], n);
    auto* curve = lfo.sharedShape.data();

    if (shared)
        for (int i = 0; i < n; ++i)
            curve[i] = 1.0 - (std::cos (pi * x[0][i]) + 1.0) * 0.5;

    for (int ch = 0; ch < c; ++ch)
    {
        auto& held = lfo.heldValue[(size_t) ch];
        auto& next = lfo.nextValue[(size_t) ch];

        for (int i = 0; i < n; ++i)
        {
            const auto p = x[ch][i];

            if (lfo.wrapped (ch, p))
            {
                // At each wrap the old goal becomes the start and a fresh draw the goal, so the
                // curve joins without a jump.
                held = next;
                next = lfo.random.nextDouble();
            }

            // The eased cosine runs from 0 at phase 0 through 0.5 mid-cycle to 1 at phase 1,
            // carrying the output from held to next over one cycle.
            const auto shape = shared ? curve[i] : 1.0 - (std::cos (pi * p) + 1.0) * 0.5;
            x[ch][i] = shape * (next - held) + held;
        }
    }
}

void LFO::renderRandomSharp (LFO& lfo, double* const* x, const float*, int n, int c) noexcept
{
    for (int ch = 0; ch < c; ++ch)
    {
        auto& ramp = lfo.randomRamps[(size_t) ch];

        for (int i = 0; i < n; ++i)
        {
            // Each wrap sets a new goal, which the ramp, timed to one period by retimeRandomRamps,
            // reaches by the next wrap.
            if (lfo.wrapped (ch, x[ch][i]))
                ramp.setTargetValue (lfo.random.nextDouble());

            x[ch][i] = ramp.getNextValue();
        }
    }
}

void LFO::renderSideChain (LFO& lfo, double* const* x, const float* sideChainSamples, int n, int c) noexcept
{
    auto* out = x[0];

    for (int i = 0; i < n; ++i)
    {
        auto in = sideChainSamples != nullptr ? sideChainSamples[i] : 0.0f;

        if (! std::isfinite (in)) // would otherwise sit in the filter state
            in = 0.0f;

        if (lfo.rectifySideChain)
            in = std::abs (in);

        out[i] = (double) lfo.sideChainFilter.processSingleSampleRaw (in);
    }

    // Unrectified, the filter output is bipolar and is shifted into 0..1, so -0.4 becomes 0.3.
    if (! lfo.rectifySideChain)
        for (int i = 0; i < n; ++i)
            out[i] = (out[i] + 1.0) * 0.5;

    // Holds filter output beyond 0..1, and NaN, to the unit range.
    for (int i = 0; i < n; ++i)
        out[i] = clipUnit (out[i]);

    // Only channel 0 is filtered, so every other channel gets a copy of the same curve.
    for (int ch = 1; ch < c; ++ch)
        std::copy (out, out + n, x[ch]);
}
