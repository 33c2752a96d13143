/*
 * Renders a resize corner and a text button through MyResizerLookAndFeel and checks single pixels.
 * The corner must show the resizer colour on four points of its diagonal and be transparent
 * between them. The button must draw no pixel at all in its normal, hover and pressed states.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/lookandfeel/MyResizerLookAndFeel.h"
#include "support/ComponentHarness.h"

namespace
{
// The render scale is passed both to the render and to every pixel lookup, so the tests can name
// points in component units.
constexpr float scale = 4.0f;
} // namespace

// Four strokes cross the corner's diagonal at x + y = 18c + 19 for c = 0, 0.3, 0.6, 0.9.
TEST (MyResizerLookAndFeel, CornerHasFourParallelStrokes)
{
    MyResizerLookAndFeel lookAndFeel;
    juce::Component target;
    juce::ResizableCornerComponent corner (&target, nullptr);
    corner.setLookAndFeel (&lookAndFeel);
    corner.setSize (18, 18);
    const auto image = ComponentHarness::render (corner, scale);

    // Each point lies on x = y at half of 18c + 19. For example, c = 0.3 gives (5.4 + 19) / 2 =
    // 12.2.
    for (const float onStroke : { 9.5f, 12.2f, 14.9f, 17.6f })
        EXPECT_EQ (ComponentHarness::argbAt (image, onStroke, onStroke, scale), EditorColours::resizer.toString())
            << onStroke;

    // The gaps are points on the same diagonal that fall between the strokes, plus two points
    // nearer the top-left corner where nothing is drawn.
    for (const float between : { 2.0f, 8.0f, 10.85f, 13.55f, 16.25f })
        EXPECT_EQ (ComponentHarness::pixelAt (image, between, between, scale).getAlpha(), 0) << between;

    // Detaches the look-and-feel so that no component still refers to it when the test's locals
    // are destroyed.
    corner.setLookAndFeel (nullptr);
}

TEST (MyResizerLookAndFeel, ScaleButtonHasNoBackground)
{
    MyResizerLookAndFeel lookAndFeel;
    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        juce::TextButton button;
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (45, 22);
        button.setState (state);
        const auto image = ComponentHarness::render (button);

        bool anyPixel = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                anyPixel = anyPixel || image.getPixelAt (x, y).getAlpha() != 0;
        // Streaming the state names which of the three states drew a pixel.
        EXPECT_FALSE (anyPixel) << (int) state;
        button.setLookAndFeel (nullptr);
    }
}
