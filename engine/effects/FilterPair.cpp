/*
 * Runs a low-pass and a high-pass MultiBiquad either in series or, when both are active and the
 * low-pass cut-off lies below the high-pass cut-off, in parallel with their outputs summed.
 * updateFlags works out from the stored cut-offs and the Nyquist limit which filters are in the
 * path and which routing applies. Each setter stores its cut-off, hands it to its filter and then
 * calls updateFlags. The parallel block path needs prepare first, since prepare sizes the
 * two-channel scratch buffer that holds the high-pass copy.
 */
#include "engine/effects/FilterPair.h"

FilterPair::FilterPair()
{
    lowPass.setType (MultiBiquad::lowPass);
    highPass.setType (MultiBiquad::highPass);
}

void FilterPair::prepare (double newSampleRate, int maximumBlockSize, float lowPassCutoff, float highPassCutoff)
{
    // Two channels at most, as in process. A negative block size becomes 0, and the parallel block
    // path then returns without filtering.
    scratch.setSize (2, juce::jmax (0, maximumBlockSize), false, false, true);

    sampleRate = newSampleRate;
    // The rate is stored before the cut-offs are re-applied, because updateFlags clamps them to
    // half of it.
    lowPass.setSampleRate (sampleRate);
    highPass.setSampleRate (sampleRate);

    // Both cut-offs are stored first, so setHighPass below works out the routing against the new
    // low-pass cut-off rather than the previous one.
    lowPassHz = lowPassCutoff;
    highPassHz = highPassCutoff;
    updateFlags();

    setHighPass (highPassCutoff);
    setLowPass (lowPassCutoff);
}

void FilterPair::reset()
{
    lowPass.reset();
    highPass.reset();
}

void FilterPair::release()
{
    scratch.setSize (0, 0);
}

void FilterPair::setLowPass (float hz)
{
    // The stored value stays unclamped; updateFlags clamps only its own copy to Nyquist.
    lowPassHz = hz;
    lowPass.setCutoff (hz);
    updateFlags();

    // Cleared while out of the path so that it comes back clean.
    if (! parallel && ! lowPassActive)
        lowPass.reset();
}

void FilterPair::setHighPass (float hz)
{
    highPassHz = hz;
    highPass.setCutoff (hz);
    updateFlags();

    // Same rule as setLowPass: a bypassed high-pass is cleared.
    if (! parallel && ! highPassActive)
        highPass.reset();
}

void FilterPair::updateFlags()
{
    // At 48 kHz nyquist is 24000. A low-pass set at or above that is clamped to 24000, which is
    // not below min(lowPassTop, 24000), so it leaves the path.
    const auto nyquist = sampleRate * 0.5;
    const auto lowPassCutoff = juce::jmin ((double) lowPassHz, nyquist);
    const auto highPassCutoff = juce::jmin ((double) highPassHz, nyquist);

    // A low-pass at the top of the band would only add a near-Nyquist pole to the
    // feedback loop, so it stays out of the path also below 40 kHz.
    lowPassActive = lowPassCutoff < juce::jmin (lowPassTop, nyquist);
    // The high-pass is in the path only above the bottom of its parameter range.
    highPassActive = highPassCutoff > highPassBottom;
    // Example: low-pass 500 Hz and high-pass 2000 Hz sum the two bands and reject the band
    // between. Low-pass 2000 Hz and high-pass 500 Hz run in series as a band-pass.
    parallel = lowPassActive && highPassActive && lowPassCutoff < highPassCutoff;
}

void FilterPair::process (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // At most two channels are filtered, and never past the buffer's length.
    const auto channels = juce::jmin (2, buffer.getNumChannels());
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (channels == 0 || numSamples <= 0)
        return;

    auto* const* data = buffer.getArrayOfWritePointers();

    // Series: each active filter runs in place, low-pass first.
    if (! parallel)
    {
        if (lowPassActive)
            lowPass.process (data, numSamples, channels);
        if (highPassActive)
            highPass.process (data, numSamples, channels);
        return;
    }

    // Parallel: the high-pass runs on a copy, in chunks of the prepared size.
    const auto chunkSize = scratch.getNumSamples();

    // Without a prepared scratch buffer wide enough for the channels, the block is left
    // unfiltered.
    if (chunkSize == 0 || scratch.getNumChannels() < channels)
        return;

    // With a prepared size of 512 and 1200 samples, the chunks are 512, 512 and 176.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = juce::jmin (chunkSize, numSamples - start);
        // The second pointer is null for mono; only the first `channels` entries are read.
        float* chunk[2] = { data[0] + start, channels > 1 ? data[1] + start : nullptr };

        // The copy is taken before the low-pass runs in place, so both filters see the same input.
        for (int c = channels; --c >= 0;)
            scratch.copyFrom (c, 0, chunk[c], n);

        lowPass.process (chunk, n, channels);
        highPass.process (scratch.getArrayOfWritePointers(), n, channels);

        // The high-passed copy is added onto the low-passed samples.
        for (int c = channels; --c >= 0;)
            juce::FloatVectorOperations::add (chunk[c], scratch.getReadPointer (c), n);
    }
}

void FilterPair::processRun (float* samples, int numSamples, int channel)
{
    // Parallel needs both outputs of each sample, so it goes sample by sample. Series hands the
    // whole run to each active filter in turn.
    if (parallel)
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = processSample (samples[i], channel);
        return;
    }

    if (lowPassActive)
        lowPass.processRun (samples, numSamples, channel);
    if (highPassActive)
        highPass.processRun (samples, numSamples, channel);
}

float FilterPair::processSample (float x, int channel)
{
    if (parallel)
        return highPass.processSample (x, channel) + lowPass.processSample (x, channel);

    if (lowPassActive)
        x = lowPass.processSample (x, channel);
    if (highPassActive)
        x = highPass.processSample (x, channel);
    return x;
}
