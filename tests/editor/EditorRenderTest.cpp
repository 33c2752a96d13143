#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/ResizableEditorWrapper.h"
#include "engine/VandrelAudioProcessor.h"
#include "support/ComponentHarness.h"

// The whole editor as the user sees it, for people to look at (docs/editor/ holds copies):
//     VANDREL_RENDER_DIR=$PWD/docs/editor xvfb-run -a ctest --test-dir build -R EditorRender
TEST (EditorRender, WholeEditorAtDefaults)
{
    VandrelAudioProcessor processor;
    ResizableEditorWrapper wrapper (processor, processor.parameters);

    auto save = [&wrapper] (const juce::String& name)
    {
        const auto file = ComponentHarness::savePng (ComponentHarness::render (wrapper), name);
        EXPECT_TRUE (file.existsAsFile()) << name;
    };

    wrapper.setSize (1060, 525);
    save ("editor.png");

    wrapper.setSize (1590, 788);
    save ("editor-150.png");

    wrapper.setSize (1060, 525);
    auto* more = dynamic_cast<juce::Button*> (wrapper.getEditor().findChild ("More settings"));
    ASSERT_NE (more, nullptr);
    more->triggerClick();
    ComponentHarness::pumpUntil ([&wrapper] { return wrapper.getEditor().isShowingAdvanced(); }, 1000);
    more->setState (juce::Button::buttonNormal); // released, as after a real click
    save ("editor-advanced.png");
}
