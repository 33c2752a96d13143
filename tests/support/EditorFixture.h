#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "editor/PluginEditor.h"
#include "editor/widgets/MySlider.h"
#include "support/JucePrinters.h"
#include "support/ProcessorHarness.h"

// A prepared processor and its main editor, opened when a test has set the state it starts from.
struct EditorFixture : testing::Test
{
    ProcessorHarness harness;
    std::unique_ptr<PluginEditor> editor;

    PluginEditor& open()
    {
        editor = std::make_unique<PluginEditor> (harness.processor, harness.processor.parameters);
        return *editor;
    }

    // Sets a parameter as a host does, in its own units.
    void set (const juce::String& id, float value) { harness.set (id, value); }

    juce::Component& child (const juce::String& name)
    {
        auto* found = editor->findChild (name);
        if (found == nullptr)
            ADD_FAILURE() << "no child " << name;
        return found != nullptr ? *found : *editor;
    }

    MySlider& knob (const juce::String& name)
    {
        auto* found = editor->findKnob (name);
        if (found == nullptr)
        {
            ADD_FAILURE() << "no knob " << name;
            static MySlider missing ("missing");
            return missing;
        }
        return *found;
    }

    // The shown knobs drawn lit after the editor has worked out the dimming.
    juce::StringArray litKnobs()
    {
        editor->updateKnobDimming();
        juce::StringArray lit;
        for (const auto* spec : EditorLayout::knobs())
            if (knob (spec->name).isVisible() && knob (spec->name).isActive())
                lit.add (spec->name);
        return lit;
    }
};
