/*
 * Runs one amount through five stages in series: asperity, overdrive and a dynamic low shelf, then
 * a high-pass and a low-pass biquad. The block, per-sample and run paths all keep that order.
 * setAmount maps the amount onto every stage at once, so prepare calls it again after the filters
 * learn the new rate. The run path copies both biquads' state into local Steps for its loop and
 * writes it back afterwards.
 */
#include "engine/effects/Tape.h"

#include "engine/effects/FxAmount.h"

#include <cmath>

void Tape::prepare (double sampleRate, int maximumBlockSize)
{
    asperity.prepare (sampleRate, 0);
    overdrive.prepare (sampleRate, 0);
    lowShelf.prepare (sampleRate, maximumBlockSize);

    highPass.setSampleRate (sampleRate);
    highPass.setType (MultiBiquad::highPass);
    lowPass.setSampleRate (sampleRate);
    lowPass.setType (MultiBiquad::lowPass);

    // setSampleRate flagged the filters for a redesign; reapplying the stored amount designs them
    // at the new rate and passes the amount on to the other stages.
    setAmount (amount);
}

void Tape::release()
{
    asperity.release();
    overdrive.release();
    lowShelf.release();
}

void Tape::setAmount (float newAmount)
{
    amount = limitFxAmount (newAmount);

    asperity.setAmount (amount);
    overdrive.setAmount (amount * 0.43f);
    // The square root lifts small amounts: 0.25 drives the shelf at 0.5.
    lowShelf.setAmount (std::sqrt (amount));

    const auto a = (double) amount;
    // At amount 0 this is a 10 Hz low-cut with Q 0.707; at 1 it is 40 Hz with Q 1.6, resonant near
    // the cut-off.
    highPass.setCutoffAndQ (a * 30.0 + 10.0, a * 0.8928932426553099 + 0.707106781186548);
    // The high-cut falls from 20 kHz at amount 0 to 15 kHz at 1, and its Q rises from 0.707 to
    // 0.8; design holds the cut-off to at most 0.49 of the rate.
    lowPass.setCutoffAndQ ((1.0 - a) * 5000.0 + 15000.0, a * 0.09289321881345203 + 0.707106781186548);
}

void Tape::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const auto channels = juce::jmin (2, buffer.getNumChannels());

    if (channels == 0 || numSamples <= 0)
        return;

    asperity.processBlock (buffer, numSamples);
    overdrive.processBlock (buffer, numSamples);
    lowShelf.processBlock (buffer, numSamples);

    highPass.process (buffer.getArrayOfWritePointers(), numSamples, channels);
    lowPass.process (buffer.getArrayOfWritePointers(), numSamples, channels);
}

void Tape::processSample (float* left, float* right)
{
    asperity.processSample (left, right);
    overdrive.processSample (left, right);
    lowShelf.processSample (left, right);
    highPass.processStereo (left, right);
    lowPass.processStereo (left, right);
}

void Tape::processRun (float* left, float* right, int numSamples)
{
    asperity.processRun (left, right, numSamples);
    overdrive.processRun (left, right, numSamples);
    lowShelf.processRun (left, right, numSamples);

    // Both filters in one loop: the four recurrences overlap instead of waiting on each other.
    auto highLeft = highPass.takeStep (0), highRight = highPass.takeStep (1);
    auto lowLeft = lowPass.takeStep (0), lowRight = lowPass.takeStep (1);

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = lowLeft (highLeft (left[i]));
        right[i] = lowRight (highRight (right[i]));
    }

    highPass.keepStep (0, highLeft);
    highPass.keepStep (1, highRight);
    lowPass.keepStep (0, lowLeft);
    lowPass.keepStep (1, lowRight);
}

void Tape::reset()
{
    asperity.reset();
    overdrive.reset();
    lowShelf.reset();
    highPass.reset();
    lowPass.reset();
}
