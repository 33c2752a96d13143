#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <utility>

// Hands parameter values to an engine stage through its listener, as the processor's parameter
// state does. Values given before prepare take effect without a ramp; later ones when the stage
// takes its changes (takeParameterChanges), which the processor does at the top of each block.
namespace StageSettings
{
using Settings = std::initializer_list<std::pair<juce::String, float>>;

// Any sequence of (ID, value) pairs.
template <typename Pairs>
void set (juce::AudioProcessorValueTreeState::Listener& stage, const Pairs& settings)
{
    for (const auto& [id, value] : settings)
        stage.parameterChanged (id, value);
}

inline void set (juce::AudioProcessorValueTreeState::Listener& stage, Settings settings)
{
    set<Settings> (stage, settings);
}

// Posts the values and takes them, as the processor does at the top of a block.
template <typename Stage>
void apply (Stage& stage, Settings settings)
{
    set (stage, settings);
    stage.takeParameterChanges();
}

template <typename Stage, typename... PrepareArguments>
void prepareWith (Stage& stage, Settings settings, PrepareArguments... prepareArguments)
{
    set (stage, settings);
    stage.prepare (prepareArguments...);
}
} // namespace StageSettings

// A test fixture around one stage.
template <typename Stage>
class StageTest : public ::testing::Test
{
protected:
    void set (const juce::String& id, float value) { stage.parameterChanged (id, value); }
    void take() { stage.takeParameterChanges(); }

    template <typename... PrepareArguments>
    void prepareWith (StageSettings::Settings settings, PrepareArguments... prepareArguments)
    {
        StageSettings::prepareWith (stage, settings, prepareArguments...);
    }

    Stage stage;
};
