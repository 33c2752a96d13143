/*
 * Builds one component that lays out the editor's widgets in a range of states on the editor
 * background, then renders it at 1x and 2x into PNG files. The state tables at the top drive the
 * rows. The WidgetSheet constructor calls its add helpers, which create widgets inside deques,
 * attach them to a parent and record captions that paint draws later. Buttons that should look
 * pressed are collected while the rows are built and set down only at the end. The test waits for
 * the info box's pitch read-out, then checks the face colours of three big knobs in each
 * rendering.
 */
#include <gtest/gtest.h>

#include <deque>

#include "editor/EditorColours.h"
#include "editor/lookandfeel/KnobGeometry.h"
#include "editor/lookandfeel/MyLookAndFeel.h"
#include "editor/lookandfeel/MyLookAndFeelExtra.h"
#include "editor/lookandfeel/MyLookAndFeelLock.h"
#include "editor/lookandfeel/MyLookAndFeelMenu.h"
#include "editor/lookandfeel/MyResizerLookAndFeel.h"
#include "editor/widgets/InfoBox.h"
#include "editor/widgets/LED.h"
#include "editor/widgets/MySlider.h"
#include "editor/widgets/RMeter.h"
#include "engine/VandrelAudioProcessor.h"
#include "support/ComponentHarness.h"
#include "support/EditorWidgets.h"
#include "support/FakeProbe.h"

namespace
{
// One knob to place: its caption, swept arc, value, highlight mode, accent colour and whether its
// value box shows.
struct KnobState
{
    const char* caption;
    float arc; // multiple of pi, centred on twelve o'clock
    double position; // 0..1
    // Copied into MySlider::highlightMode; the tables use only MySlider::always and
    // MySlider::never, captioned "lit" and "dim".
    int mode;
    bool accent;
    bool valueBox;
};

// The first row added, so these become sheet.knobs[0..6]; the spot checks read indices 0, 3 and 4
// ("lit 0", "dim 0.3", "accent lit"), so reordering this table changes what they check.
const KnobState mainKnobStates[] = {
    { "lit 0", 1.5f, 0.0, MySlider::always, false, false },
    { "lit 0.5", 1.5f, 0.5, MySlider::always, false, false },
    { "lit 1", 1.5f, 1.0, MySlider::always, false, false },
    { "dim 0.3", 1.5f, 0.3, MySlider::never, false, false },
    { "accent lit", 1.5f, 0.7, MySlider::always, true, false },
    { "accent dim", 1.5f, 0.2, MySlider::never, true, false },
    { "value box", 1.5f, 0.6, MySlider::always, false, true },
};

// The "step" states use a narrower 0.8 pi arc than the rest of the row.
const KnobState smallKnobStates[] = {
    { "lit 0", 1.5f, 0.0, MySlider::always, false, false },
    { "lit 0.5", 1.5f, 0.5, MySlider::always, false, false },
    { "lit 1", 1.5f, 1.0, MySlider::always, false, false },
    { "dim", 1.5f, 0.4, MySlider::never, false, false },
    { "accent lit", 1.5f, 0.8, MySlider::always, true, false },
    { "accent dim", 1.5f, 0.1, MySlider::never, true, false },
    { "step 0", 0.8f, 0.0, MySlider::always, false, false },
    { "step 1", 0.8f, 1.0, MySlider::always, false, false },
    { "value box", 1.5f, 0.25, MySlider::always, false, true },
};

// Knobs for the advanced panel, each 74 x 17 with a 2 pi arc, placed 100 px apart inside it.
const KnobState extraKnobStates[] = {
    { "0", 2.0f, 0.0, MySlider::always, false, false },         { "0.3", 2.0f, 0.3, MySlider::always, false, false },
    { "0.6", 2.0f, 0.6, MySlider::always, false, false },       { "1", 2.0f, 1.0, MySlider::always, false, false },
    { "value box", 2.0f, 0.45, MySlider::always, false, true },
};

// Covers values below 0 and above 1 as well as the range between; an LED without a source is
// placed before these.
const double ledValues[] = { -1.083, 0.0, 0.25, 0.5, 0.75, 1.0, 1.01 };

struct MeterState
{
    float minDb;
    bool inverted;
    double value;
};

// The first five are side-chain meters on a -60 dB scale, and the last five are inverted
// gain-reduction meters on a -24 dB scale. The order must match the caption text written in
// addDisplays.
const MeterState meterStates[] = {
    { -60.0f, false, 0.0 },   { -60.0f, false, 0.001 }, { -60.0f, false, 0.0316 }, { -60.0f, false, 0.3 },
    { -60.0f, false, 1.0 },   { -24.0f, true, 1.0 },    { -24.0f, true, 0.5 },     { -24.0f, true, 0.25 },
    { -24.0f, true, 0.0631 }, { -24.0f, true, 0.0 },
};

// Every widget in each of its states, captioned, on the editor's background.
class WidgetSheet : public juce::Component
{
public:
    explicit WidgetSheet (VandrelAudioProcessor& processor) : infoBox (processor)
    {
        // Set before any child is added, so children without their own look and feel draw with
        // this one.
        setLookAndFeel (&mainLookAndFeel);
        // The test expects the rendered width to be 1000 times the scale.
        setSize (1000, 760);

        // Arguments are the state table, the knob width and height, the first knob's top left and
        // the horizontal step; for example, the main row's knobs start at x 16, 152, 288 and so
        // on.
        addKnobRow (mainKnobStates, 126, 160, { 16, 24 }, 136);
        addKnobRow (smallKnobStates, 46, 80, { 16, 224 }, 70);
        addToggleRow ({ 16, 344 });
        addExtraPanel ({ 16, 420 });
        addMenuAndWindowRow ({ 560, 420 });
        addDisplays ({ 16, 540 });

        addAndMakeVisible (infoBox);
        infoBox.setBounds (700, 560, 240, 80);
        // A fixed delay text, so the box shows a value in the rendering.
        infoBox.setDelayText ("500.0 ms");
        addCaption ("info box", { 700, 540 });

        // Buttons take their pressed look only once they are on screen.
        for (auto* button : pressedButtons)
            button->setState (juce::Button::buttonDown);
    }

    ~WidgetSheet() override
    {
        // Each component given a look and feel is released from it here. The look-and-feel members
        // are destroyed before knobs, infoBox and the sheet's own Component base. Without this,
        // the sheet would still refer to mainLookAndFeel while that member is being destroyed.
        for (auto& toggle : lockToggles)
            toggle.setLookAndFeel (nullptr);
        extraPanel.setLookAndFeel (nullptr);
        menuStrip.setLookAndFeel (nullptr);
        corner.setLookAndFeel (nullptr);
        resetButton.setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (EditorColours::background);
        g.setColour (EditorColours::outline);
        // Outline-coloured fills sit behind the advanced panel (6 px wider on each side), the menu
        // strip and the info box, framing them against the background.
        g.fillRect (extraPanel.getBounds().expanded (6));
        g.fillRect (menuStrip.getBounds());
        g.fillRect (infoBox.getBounds());

        g.setColour (EditorColours::mid);
        g.setFont (11.0f);
        // Captions are clipped to their area with an ellipsis, so a long text needs a wider area
        // from addCaption.
        for (const auto& caption : captions)
            g.drawText (caption.text, caption.area, juce::Justification::centredLeft, true);
    }

    // Public so the test can read the pitch label and the knobs.
    InfoBox infoBox;
    // A deque, because emplace_back leaves references to earlier elements valid; those elements
    // are registered as children by address.
    std::deque<MySlider> knobs;

private:
    struct Caption
    {
        juce::String text;
        juce::Rectangle<int> area;
    };

    // The caption box is 14 px tall and ends 2 px above the point. For example, at (16, 24) the
    // box covers y 8 to 22.
    void addCaption (const juce::String& text, juce::Point<int> at, int width = 130)
    {
        captions.push_back ({ text, { at.x, at.y - 16, width, 14 } });
    }

    MySlider& addKnob (juce::Component& parent, const KnobState& state, juce::Rectangle<int> bounds)
    {
        auto& knob = knobs.emplace_back (state.caption);
        parent.addAndMakeVisible (knob);
        EditorWidgets::setUpKnob (knob, bounds.getWidth(), bounds.getHeight(), state.arc, 1.0);
        // Set without notification, so no listeners fire while the sheet is built.
        knob.setValue (state.position, juce::dontSendNotification);
        knob.highlightMode = state.mode;
        knob.accent = state.accent;
        knob.setBounds (bounds);
        knob.showValueBox (state.valueBox);
        return knob;
    }

    // The table's size n is deduced from the array. Knob i goes to origin.x + i * step; in the
    // small row, i = 2 lands at x 156, y 224.
    template <size_t n>
    void addKnobRow (const KnobState (&states)[n], int width, int height, juce::Point<int> origin, int step)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const auto at = origin.translated ((int) i * step, 0);
            addKnob (*this, states[i], { at.x, at.y, width, height });
            addCaption (states[i].caption, at);
        }
    }

    // Buttons whose click toggles their state show "on" through their toggle state. Other buttons
    // that are on are queued in pressedButtons and set down after the constructor has built every
    // row.
    template <typename ButtonType>
    ButtonType& addButton (std::deque<ButtonType>& buttons, juce::Component& parent, const juce::String& name,
                           juce::Rectangle<int> bounds, bool on)
    {
        auto& button = buttons.emplace_back (name);
        parent.addAndMakeVisible (button);
        EditorWidgets::setUpButton (button, bounds.getWidth(), bounds.getHeight(), on);
        button.setTopLeftPosition (bounds.getPosition());
        if (on && ! button.getClickingTogglesState())
            pressedButtons.push_back (&button);
        return button;
    }

    void addToggleRow (juce::Point<int> origin)
    {
        auto x = origin.x;
        // Captions the slot at the current x, advances x by the width and returns the old x. The
        // slots land at x 16, 86, 156, 226, 296, 356, 416 and 476.
        const auto next = [&] (const juce::String& caption, int width) {
            addCaption (caption, { x, origin.y });
            const auto at = x;
            x += width;
            return at;
        };

        for (const bool on : { false, true })
            addButton (toggles, *this, "Mute", { next (on ? "ticked" : "tick box", 70), origin.y, 22, 22 }, on);

        for (const bool on : { false, true })
            addButton (textButtons, *this, "Test", { next (on ? "pressed" : "button", 70), origin.y, 42, 42 }, on);

        for (const bool on : { false, true })
        {
            auto& more = addButton (textButtons, *this, "More settings",
                                    { next (on ? "pressed" : "more", 60), origin.y, 17, 17 }, on);
            more.setButtonText (">");
            more.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff808080));
            more.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff808080));
        }

        for (const bool on : { false, true })
        {
            auto& lock =
                addButton (lockToggles, *this, "DW Lock", { next (on ? "locked" : "lock", 60), origin.y, 18, 18 }, on);
            // The lock toggles get their own look and feel, which the destructor releases.
            lock.setLookAndFeel (&lockLookAndFeel);
        }
    }

    void addExtraPanel (juce::Point<int> origin)
    {
        addAndMakeVisible (extraPanel);
        // Children of the panel draw with extraLookAndFeel; their bounds below are relative to the
        // panel.
        extraPanel.setLookAndFeel (&extraLookAndFeel);
        extraPanel.setBounds (origin.x, origin.y, 520, 64);
        addCaption ("advanced panel: knobs 74 x 17, toggles 14 x 14", origin.translated (0, -6), 400);

        for (size_t i = 0; i < std::size (extraKnobStates); ++i)
            addKnob (extraPanel, extraKnobStates[i], { 8 + (int) i * 100, 6, 74, 17 });

        for (const bool on : { false, true })
            addButton (toggles, extraPanel, "Mono input", { on ? 40 : 8, 38, 14, 14 }, on);
    }

    void addMenuAndWindowRow (juce::Point<int> origin)
    {
        addAndMakeVisible (menuStrip);
        menuStrip.setLookAndFeel (&menuLookAndFeel);
        menuStrip.setBounds (origin.x, origin.y, 200, 30);
        addCaption ("menu buttons: normal, pressed", origin, 200);
        for (const bool on : { false, true })
        {
            auto& button = addButton (textButtons, menuStrip, "Presets", { on ? 100 : 0, 0, 90, 30 }, on);
            button.setButtonText ("Presets");
            // A transparent fill lets the outline colour that paint puts under the strip show
            // through.
            button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        }

        addAndMakeVisible (corner);
        // The corner resizes resizeTarget, a component never added to the sheet, so here the
        // corner is only drawn. The nullptr passed in its initializer means it has no constrainer.
        corner.setLookAndFeel (&resizerLookAndFeel);
        corner.setBounds (origin.x + 280, origin.y + 6, 18, 18);
        addCaption ("corner", { origin.x + 260, origin.y });

        addAndMakeVisible (resetButton);
        resetButton.setLookAndFeel (&resizerLookAndFeel);
        resetButton.setButtonText ("100%");
        resetButton.setColour (juce::TextButton::textColourOffId, EditorColours::resizer);
        resetButton.setBounds (origin.x + 330, origin.y + 4, 45, 22);
        addCaption ("scale", { origin.x + 330, origin.y });
    }

    // The first LED has no source. The others sit 16 px apart, and each watches a probe holding
    // one value from ledValues. Meters are 64 px wide and placed 66 px apart.
    void addDisplays (juce::Point<int> origin)
    {
        addCaption ("LEDs: none, -1.083, 0, 0.25, 0.5, 0.75, 1, 1.01", origin, 400);
        auto& none = leds.emplace_back();
        addAndMakeVisible (none);
        none.setBounds (origin.x, origin.y, 10, 10);
        for (size_t i = 0; i < std::size (ledValues); ++i)
        {
            auto& led = leds.emplace_back();
            addAndMakeVisible (led);
            led.setBounds (origin.x + 16 * (int) (i + 1), origin.y, 10, 10);
            // The probe's address stays valid because probes is a deque that is only appended to.
            led.setSource (&probes.emplace_back (ledValues[i]));
        }

        const auto meterTop = origin.y + 40;
        addCaption ("side chain: 0, 0.001, 0.0316, 0.3, 1 | gain reduction: 1, 0.5, 0.25, 0.0631, 0",
                    { origin.x, meterTop }, 600);
        for (size_t i = 0; i < std::size (meterStates); ++i)
        {
            auto& meter = meters.emplace_back();
            addAndMakeVisible (meter);
            meter.setBounds (origin.x + 66 * (int) i, meterTop, 64, 64);
            meter.setMinDb (meterStates[i].minDb);
            meter.setInverted (meterStates[i].inverted);
            meter.setSource (&probes.emplace_back (meterStates[i].value));
        }
    }

    MyLookAndFeel mainLookAndFeel;
    MyLookAndFeelLock lockLookAndFeel;
    MyLookAndFeelExtra extraLookAndFeel;
    MyLookAndFeelMenu menuLookAndFeel;
    MyResizerLookAndFeel resizerLookAndFeel;

    // Declared before leds and meters, so it is destroyed after them; each display still holds its
    // probe until the display itself goes.
    std::deque<FakeProbe> probes;
    std::deque<juce::ToggleButton> toggles;
    std::deque<juce::ToggleButton> lockToggles;
    std::deque<juce::TextButton> textButtons;
    std::deque<LED> leds;
    std::deque<RMeter> meters;
    // Raw pointers into the button deques; they stay valid because those deques are only appended
    // to.
    std::vector<juce::Button*> pressedButtons;

    juce::Component extraPanel;
    juce::Component menuStrip;
    juce::Component resizeTarget;
    // resizeTarget is declared just above, so it already exists when this initializer takes its
    // address.
    juce::ResizableCornerComponent corner { &resizeTarget, nullptr };
    juce::TextButton resetButton;
    std::vector<Caption> captions;
};
} // namespace

// Writes the sheet for review (docs/editor/widgets.png when VANDREL_RENDER_DIR points there).
TEST (WidgetSheet, RendersEveryWidgetInEachState)
{
    VandrelAudioProcessor processor;
    WidgetSheet sheet (processor);

    // One tick of the pitch read-out.
    ASSERT_TRUE (
        ComponentHarness::pumpUntil ([&] { return sheet.infoBox.getPitchLabel()->getText() == "+000.00 st >"; }, 1000));

    // Two passes, one at 1x and one at 2x, each with its own file name.
    for (const auto& [scale, name] : { std::pair { 1.0f, "widgets.png" }, std::pair { 2.0f, "widgets-2x.png" } })
    {
        const auto image = ComponentHarness::render (sheet, scale);
        ASSERT_EQ (image.getWidth(), juce::roundToInt (1000 * scale));
        EXPECT_TRUE (ComponentHarness::savePng (image, name).existsAsFile());

        // Spot checks: a lit and a dim big knob's face.
        const auto face = [&] (const MySlider& knob) {
            // The face centre comes from KnobGeometry for the knob's size, shifted by the knob's
            // position on the sheet. The sample is taken 2 px below that centre.
            const auto geometry = KnobGeometry::forArea ((float) knob.getWidth(), (float) knob.getHeight());
            const auto centre = knob.getBounds().getTopLeft().toFloat() + geometry.centre;
            return ComponentHarness::argbAt (image, centre.x, centre.y + 2.0f, scale);
        };
        // Colours are compared as strings, so a failure prints readable ARGB values.
        EXPECT_EQ (face (sheet.knobs[0]), EditorColours::lit.toString());
        EXPECT_EQ (face (sheet.knobs[3]), EditorColours::dim.toString());
        EXPECT_EQ (face (sheet.knobs[4]), EditorColours::accentLit.toString());
    }
}
