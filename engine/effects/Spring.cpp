#include "engine/effects/Spring.h"

#include <algorithm>
#include <cmath>

Spring::Spring()
{
    for (int i = 0; i < maxStages; ++i)
        stages.add (new MultiBiquad());
}

void Spring::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;

    for (auto* stage : stages)
        stage->setSampleRate (sampleRate);

    update();
}

void Spring::release()
{
}

void Spring::setAmount (float newAmount)
{
    amount = newAmount;
    update();
}

void Spring::update()
{
    const auto note = 127.0f - amount * 58.0f;
    const auto f = std::pow (2.0f, (note - 69.0f) / 12.0f) * 440.0f;
    frequency = juce::jmin ((float) sampleRate * 0.5f, f);

    // Limited before the conversion so that no amount makes it undefined.
    const auto stageCount = std::ceil (amount * (float) maxStages);
    activeStages = std::isfinite (stageCount) ? (int) juce::jlimit (0.0f, (float) maxStages, stageCount) : 0;

    // The shared design keeps the all-pass away from half the rate, where it would
    // put its poles on the unit circle.
    const auto coefficients =
        MultiBiquad::design (MultiBiquad::allPass, sampleRate, (double) frequency, (double) 0.3333f);

    for (auto* stage : stages)
        stage->installCoefficients (coefficients);
}

void Spring::processSample (float* left, float* right)
{
    for (int i = 0; i < activeStages; ++i)
        stages.getUnchecked (i)->processStereo (left, right);
}

void Spring::processRun (float* left, float* right, int numSamples)
{
    // Two stages at a time over the whole run: their four recurrences overlap, and with the one
    // design they share the values fit in registers.
    const auto design = stages.getUnchecked (0)->takeStep (0);

    for (int first = 0; first < activeStages; first += 2)
    {
        auto& a = *stages.getUnchecked (first);
        auto& b = *stages.getUnchecked (std::min (first + 1, maxStages - 1));
        const bool pair = first + 1 < activeStages;
        MultiBiquad::Step state[4] = { a.takeStep (0), a.takeStep (1), b.takeStep (0), b.takeStep (1) };

        jassert (
            std::all_of (std::begin (state), std::end (state), [&] (const auto& s) { return s.hasDesignOf (design); }));

        if (pair)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                left[i] = design (design (left[i], state[0].s1, state[0].s2), state[2].s1, state[2].s2);
                right[i] = design (design (right[i], state[1].s1, state[1].s2), state[3].s1, state[3].s2);
            }
            b.keepStep (0, state[2]);
            b.keepStep (1, state[3]);
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                left[i] = design (left[i], state[0].s1, state[0].s2);
                right[i] = design (right[i], state[1].s1, state[1].s2);
            }
        }

        a.keepStep (0, state[0]);
        a.keepStep (1, state[1]);
    }
}

void Spring::processBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const auto channels = juce::jmin (2, buffer.getNumChannels());

    if (channels == 0 || numSamples <= 0)
        return;

    for (int i = 0; i < activeStages; ++i)
        stages.getUnchecked (i)->process (buffer.getArrayOfWritePointers(), numSamples, channels);
}

void Spring::reset()
{
    // Stages above the active count keep their state and resume from it.
    for (int i = 0; i < activeStages; ++i)
        stages.getUnchecked (i)->reset();
}
