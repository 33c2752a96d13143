#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/ResizableEditorWrapper.h"
#include "engine/VandrelAudioProcessor.h"
#include "support/ComponentHarness.h"

// The whole editor as the user sees it, for people to look at (docs/editor/ holds copies):
//     VANDREL_RENDER_DIR=$PWD/docs/editor ctest --test-dir build -R EditorRender
TEST (EditorRender, WholeEditorAtDefaults)
{
    VandrelAudioProcessor processor;
    ResizableEditorWrapper wrapper (processor, processor.parameters);

    for (const auto scale : { 1.0f, 1.5f })
    {
        const auto image = ComponentHarness::render (wrapper, scale);
        const auto file = ComponentHarness::savePng (image, scale == 1.0f ? "editor.png" : "editor@1.5x.png");
        EXPECT_TRUE (file.existsAsFile());
    }
}
