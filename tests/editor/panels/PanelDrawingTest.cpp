#include <gtest/gtest.h>

#include "editor/panels/ExtraParametersEditor.h"
#include "support/ProcessorHarness.h"
#include "support/ScratchDocuments.h"
#include "tests/editor/panels/MenuBarTestSupport.h"

using namespace MenuBarTestSupport;

namespace
{
struct Box
{
    const char* what;
    juce::Rectangle<float> area;
};

bool isCaptionGrey (juce::Colour c)
{
    return c.getAlpha() > 200 && std::abs (c.getBrightness() - 0.5f) < 0.1f;
}

// Pixels of the caption's grey inside the box (its outline, rounded out to whole pixels).
int greyPixelsIn (const juce::Image& image, juce::Rectangle<float> box)
{
    int count = 0;
    const auto pixels = box.getSmallestIntegerContainer();
    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
            count += isCaptionGrey (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

juce::Rectangle<float> box (float left, float top, float right, float bottom)
{
    return { left, top, right - left, bottom - top };
}

// A black backdrop, as the editor's display behind the panel.
struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

// A bar whose dialogs nobody answers.
struct QuietBar
{
    ProcessorHarness harness;
    ScratchDocuments documents;
    MenuBar bar { harness.processor, harness.processor.parameters,
                  std::make_unique<FakeDialogs> (std::make_shared<DialogScript>()) };
};

juce::Image sheet (std::initializer_list<juce::Image> rows, int gap)
{
    int width = 0, height = -gap;
    for (const auto& row : rows)
    {
        width = juce::jmax (width, row.getWidth());
        height += row.getHeight() + gap;
    }
    juce::Image result (juce::Image::ARGB, width, height, true);
    juce::Graphics g (result);
    g.fillAll (juce::Colour (0xff404040));
    int y = 0;
    for (const auto& row : rows)
    {
        g.drawImageAt (row, 0, y);
        y += row.getHeight() + gap;
    }
    return result;
}
} // namespace

// The drawing's own placement is the artwork's tests' business; these check that the bar and the
// panel paint it unscaled where it belongs, at both ends.
TEST (PanelDrawing, MenuBarPaintsItsDrawingInPlaceOnBlack)
{
    QuietBar quiet;
    const auto image = ComponentHarness::render (quiet.bar);

    const Box captions[] = {
        { "UNDO", box (16.7f, 10.1f, 43.4f, 20.1f) },
        { "?", box (1037.9f, 10.0f, 1042.2f, 20.0f) },
        { "warning sign", box (713.2f, 8.5f, 727.1f, 20.6f) },
    };
    for (const auto& c : captions)
        EXPECT_GT (greyPixelsIn (image, c.area), 3) << c.what;

    // A separator 1 pixel wide on a pixel border lights the two pixels beside it.
    EXPECT_GT (image.getPixelAt (1019, 25).getBrightness() + image.getPixelAt (1020, 25).getBrightness(), 0.4f);
    EXPECT_EQ (image.getPixelAt (690, 5), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (30, 5), juce::Colour (0xff000000));
}

TEST (PanelDrawing, MenuBarShowsTheProgramNameAndAPressedButton)
{
    QuietBar quiet;
    auto& bar = quiet.bar;
    const auto before = ComponentHarness::render (bar);
    EXPECT_GT (greyPixelsIn (before, box (300.0f, 5.0f, 500.0f, 25.0f)), 20); // "Default program"

    quiet.harness.processor.presetsHandler.setProgramName ("Warm tape echo*");
    buttonNamed (bar, "Save button").setState (juce::Button::buttonDown);
    const auto after = ComponentHarness::render (bar);
    // Pressed: a faint white over the whole cell; its neighbours stay black.
    EXPECT_GT (after.getPixelAt (965, 3).getBrightness(), 0.2f);
    EXPECT_EQ (after.getPixelAt (905, 3), juce::Colour (0xff000000));

    // For people to look at: docs/editor/menubar.png when VANDREL_RENDER_DIR points there.
    EXPECT_TRUE (ComponentHarness::savePng (sheet ({ before, after }, 6), "menubar.png").existsAsFile());
}

TEST (PanelDrawing, AdvancedPanelDrawsItsCaptionsAndFillsNothing)
{
    ProcessorHarness harness;
    ExtraParametersEditor panel (harness.processor, harness.processor.parameters);
    const auto image = ComponentHarness::render (panel);

    const Box captions[] = {
        { "DELAY:", box (10.8f, 5.6f, 37.2f, 14.0f) },
        { "MONO", box (200.7f, 61.5f, 224.2f, 70.1f) },
    };
    for (const auto& c : captions)
        EXPECT_GT (greyPixelsIn (image, c.area), 10) << c.what;

    // Between captions and controls the panel leaves whatever lies below.
    for (const auto& p : { juce::Point<int> (5, 5), { 86, 30 }, { 170, 50 }, { 250, 75 }, { 40, 16 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();
}

TEST (PanelDrawing, AdvancedPanelInTwoStates)
{
    ProcessorHarness harness;
    Backdrop backdrop;
    backdrop.setSize (ExtraParametersEditor::width, ExtraParametersEditor::height);
    ExtraParametersEditor panel (harness.processor, harness.processor.parameters);
    backdrop.addAndMakeVisible (panel);
    constexpr float scale = 3.0f;

    const auto defaults = ComponentHarness::render (backdrop, scale);

    const std::pair<const char*, float> changes[] = {
        { "interpolation", 0.0f }, { "timeSmtRatio", 0.75f },    { "numSteps", 1.0f },  { "amLen", 0.3f },
        { "duckKnee", 0.0f },      { "timeLinSmoothing", 1.0f }, { "monoInput", 1.0f },
    };
    for (const auto& [id, normalised] : changes)
        harness.processor.parameters.getParameter (id)->setValueNotifyingHost (normalised);
    const auto changed = ComponentHarness::render (backdrop, scale);

    // A ticked toggle shows its dot; an empty one does not. A knob at its top shows a full disc.
    const auto centreOf = [&] (juce::Point<float> p) {
        return changed.getPixelAt ((int) (p.x * scale), (int) (p.y * scale));
    };
    EXPECT_TRUE (isCaptionGrey (centreOf ({ 17.0f, 46.0f }))); // "Log glide" on
    EXPECT_FALSE (isCaptionGrey (centreOf ({ 97.0f, 66.0f }))); // "Rectify side chain" off
    EXPECT_TRUE (isCaptionGrey (centreOf ({ 97.25f, 26.5f }))); // "Stair steps" at its top

    // Hovered, a knob shows its value to the right, over its caption.
    auto& hovered = *childNamed<MySlider> (panel, "Glide smoothing");
    hovered.showValueBox (true);
    const auto withValueBox = ComponentHarness::render (backdrop, scale);
    ASSERT_NE (hovered.findValueBox(), nullptr);
    EXPECT_EQ (hovered.getTextBoxPosition(), juce::Slider::TextBoxRight);
    EXPECT_EQ (hovered.findValueBox()->getText(),
               harness.processor.parameters.getParameter ("timeSmtRatio")->getCurrentValueAsText());
    EXPECT_GT (hovered.findValueBox()->getX(), 20);

    // For people to look at: docs/editor/advanced-panel.png when VANDREL_RENDER_DIR points there.
    EXPECT_TRUE (ComponentHarness::savePng (sheet ({ defaults, changed, withValueBox }, 6), "advanced-panel.png")
                     .existsAsFile());
}
