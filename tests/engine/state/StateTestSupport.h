/*
 * Shared helpers for the state tests: they list the processor's ranged parameters, read their
 * plain values and defaults, move them all away from their defaults, snapshot them, and check that
 * they are sane. They also save a processor's state to a block, load a block back, and pull the
 * XML text out of a saved blob. GestureCounter is an AudioProcessorListener that counts gesture
 * begins and ends per parameter index.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>

#include "engine/VandrelAudioProcessor.h"
#include "support/HostileStates.h"

// Shared helpers of the state tests.
namespace StateTestSupport
{
// Only parameters that dynamic_cast finds to be RangedAudioParameter are listed; any other
// parameter is skipped by every helper built on this one.
inline juce::Array<juce::RangedAudioParameter*> parametersOf (VandrelAudioProcessor& processor)
{
    juce::Array<juce::RangedAudioParameter*> result;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            result.add (ranged);
    return result;
}

inline float rawValue (VandrelAudioProcessor& processor, const juce::String& id)
{
    // The id must name a parameter of the value tree, because the returned pointer is dereferenced
    // without a check.
    return processor.parameters.getRawParameterValue (id)->load();
}

inline float defaultValue (VandrelAudioProcessor& processor, const juce::String& id)
{
    auto* p = processor.parameters.getParameter (id);
    // The default is stored normalised, so it is converted into the parameter's own units.
    return p->convertFrom0to1 (p->getDefaultValue());
}

// Moves every parameter away from its default, each to a different place.
inline void setAllAwayFromDefaults (VandrelAudioProcessor& processor)
{
    int i = 0;
    for (auto* p : parametersOf (processor))
    {
        // Shifts the normalised default by 0.37 plus 0.011 per index, wrapping at 1: a default of
        // 0.9 at index 2 goes to 0.292.
        const auto target = std::fmod (p->getDefaultValue() + 0.37f + 0.011f * (float) i++, 1.0f);
        // Round-trips the target through the range so that stepped parameters show the value they
        // would really take: a switch with default 0 turns 0.37 into 0.
        const auto snapped = p->convertTo0to1 (p->convertFrom0to1 (target));
        // Switches and short choice lists can snap back to the default: take the other end.
        const auto chosen = snapped == p->getDefaultValue() ? (p->getDefaultValue() < 0.5f ? 1.0f : 0.0f) : target;
        p->setValueNotifyingHost (chosen);
    }
}

// Keyed by id in a std::map, so two snapshots compare equal only when every value is exactly
// equal.
inline std::map<juce::String, float> snapshot (VandrelAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* p : parametersOf (processor))
        values[p->getParameterID()] = rawValue (processor, p->getParameterID());
    return values;
}

// Every parameter finite and inside its range, in its own units and normalised.
inline ::testing::AssertionResult allParametersSane (VandrelAudioProcessor& processor)
{
    for (auto* p : parametersOf (processor))
    {
        const auto raw = rawValue (processor, p->getParameterID());
        const auto& range = p->getNormalisableRange();
        const auto normalised = p->getValue();
        // The plain value and the normalised value are checked separately, so both a NaN and an
        // out-of-range value fail.
        if (! std::isfinite (raw) || raw < range.start || raw > range.end || ! std::isfinite (normalised)
            || normalised < 0.0f || normalised > 1.0f)
            return ::testing::AssertionFailure()
                   << p->getParameterID() << " = " << raw << " (normalised " << normalised << ")";
    }
    return ::testing::AssertionSuccess();
}

using HostileStates::blobAround;

inline juce::MemoryBlock stateOf (VandrelAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void load (VandrelAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// The XML text of a blob written by the processor.
inline juce::String textOf (const juce::MemoryBlock& blob)
{
    // Skips the 4-byte magic and the 4-byte length, and drops the trailing zero byte: size minus 9
    // characters.
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

// Counts host-visible gestures per parameter index.
struct GestureCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // operator[] starts an index it has not seen at 0, so the first begin counts 1.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    int beginsFor (VandrelAudioProcessor& processor, const juce::String& id)
    {
        // An index with no gestures reads as 0, and is inserted into the map as a side effect.
        return begins[processor.parameters.getParameter (id)->getParameterIndex()];
    }

    std::map<int, int> begins, ends;
};
} // namespace StateTestSupport
