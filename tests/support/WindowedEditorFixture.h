#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "editor/ResizableEditorWrapper.h"
#include "support/ComponentHarness.h"
#include "support/ProcessorHarness.h"

// The whole editor at 100 % in a window of its own, the pointer parked outside it: for tests that
// click, hover and type as the window system delivers it.
struct WindowedEditorFixture : testing::Test
{
    void SetUp() override
    {
        VANDREL_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (ComponentHarness::movePointerTo ({ 5, 5 }));
        wrapper = std::make_unique<ResizableEditorWrapper> (harness.processor, harness.processor.parameters);
        wrapper->setSize (1060, 525);
        window = std::make_unique<ComponentHarness::DesktopWindow> (*wrapper, juce::Point<int> { 100, 100 });
    }

    void TearDown() override
    {
        window.reset();
        wrapper.reset();
        ComponentHarness::movePointerTo ({ 5, 5 });
    }

    PluginEditor& editor() { return wrapper->getEditor(); }
    juce::Component& child (const char* name) { return *editor().findChild (name); }
    juce::TextEditor& field() { return dynamic_cast<juce::TextEditor&> (child ("Program description")); }
    juce::String description() { return harness.processor.presetsHandler.programDescription.get(); }

    // A click as the window system delivers it, at a point of the component.
    void clickOn (juce::Component& component, juce::Point<int> local)
    {
        auto* peer = component.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position = peer->globalToLocal (component.localPointToGlobal (local).toFloat());
        const auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time + 10);
    }

    ProcessorHarness harness;
    std::unique_ptr<ResizableEditorWrapper> wrapper;
    std::unique_ptr<ComponentHarness::DesktopWindow> window;
};
