#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/ResizableEditorWrapper.h"
#include "engine/VandrelAudioProcessor.h"
#include "support/ComponentHarness.h"

namespace
{
// Pixels whose colour the design fixes for the default program, in the editor's own
// coordinates: each render must show them, whatever its scale.
struct DesignPixel
{
    const char* what;
    float x, y;
    juce::uint32 argb;
};

const DesignPixel defaultProgramPixels[] {
    { "background between the panels", 400, 40, 0xff191919 },
    { "menu bar", 200, 15, 0xff000000 },
    { "display under the information box", 400, 150, 0xff000000 },
    { "big knob lit: Time (ms)", 140, 191, 0xffe5e5e5 },
    { "big knob dim: Feedback at 0", 660, 191, 0xff3f3f3f },
    { "big knob lit: Dry Wet", 920, 191, 0xffe5e5e5 },
    { "small knob lit: Glide", 60, 350, 0xffe5e5e5 },
    { "small knob dim: HPF freq.", 580, 350, 0xff3f3f3f },
    { "accent knob dim: Level delta", 60, 440, 0xff313159 },
    { "button not pressed: Test", 300, 230, 0xff7f7f7f },
    { "tick box not ticked: MIDI to Test", 370, 230, 0xff3f3f3f },
};

void expectDesignPixels (const juce::Image& image, float scale)
{
    for (const auto& p : defaultProgramPixels)
        EXPECT_EQ (ComponentHarness::argbAt (image, p.x, p.y, scale), juce::Colour (p.argb).toString())
            << p.what << " at scale " << scale;
}

// The information box writes its read-outs in white; nothing of the advanced panel is white.
int whitePixelsOfTheDisplay (const juce::Image& image)
{
    int white = 0;
    for (int y = 110; y < 190; ++y)
        for (int x = 280; x < 520; ++x)
            white += image.getPixelAt (x, y).getARGB() == 0xffffffffu ? 1 : 0;
    return white;
}
} // namespace

// The whole editor as the user sees it, for people to look at (docs/editor/ holds copies):
//     VANDREL_RENDER_DIR=$PWD/docs/editor xvfb-run -a ctest --test-dir build -R EditorRender
TEST (EditorRender, WholeEditorAtDefaults)
{
    VandrelAudioProcessor processor;
    ResizableEditorWrapper wrapper (processor, processor.parameters);

    auto save = [&wrapper] (const juce::String& name) {
        const auto image = ComponentHarness::render (wrapper);
        const auto file = ComponentHarness::savePng (image, name);
        EXPECT_TRUE (file.existsAsFile()) << name;
        return image;
    };

    wrapper.setSize (1060, 525);
    const auto normal = save ("editor.png");
    expectDesignPixels (normal, 1.0f);
    EXPECT_GT (whitePixelsOfTheDisplay (normal), 100);

    wrapper.setSize (1590, 788);
    expectDesignPixels (save ("editor-150.png"), 1.5f);

    wrapper.setSize (1060, 525);
    auto* more = dynamic_cast<juce::Button*> (wrapper.getEditor().findChild ("More settings"));
    ASSERT_NE (more, nullptr);
    more->triggerClick();
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&wrapper] { return wrapper.getEditor().isShowingAdvanced(); }, 5000));
    more->setState (juce::Button::buttonNormal); // released, as after a real click
    const auto advanced = save ("editor-advanced.png");
    expectDesignPixels (advanced, 1.0f);
    EXPECT_EQ (whitePixelsOfTheDisplay (advanced), 0);
    // The advanced panel's "AM Phase" knob at its default, a full turn: a disc in the panel's grey.
    EXPECT_EQ (ComponentHarness::argbAt (advanced, 377, 155), "ff7f7f7f");
}
