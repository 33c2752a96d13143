#include <gtest/gtest.h>

#include <limits>

#include "editor/widgets/MySlider.h"
#include "support/ComponentHarness.h"
#include "support/EditorWidgets.h"

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

enum class Value
{
    equal,
    different,
    nan
};

// A knob with range 0..10 and reference 4, in the given state.
void setUp (MySlider& knob, int mode, Value value, bool visible, bool groupFlag)
{
    knob.setRange (0.0, 10.0, 0.0);
    knob.reference = 4.0f;
    knob.highlightMode = mode;
    knob.groupFlag = groupFlag;
    knob.setVisible (visible);
    knob.setValue (value == Value::equal ? 4.0 : (value == Value::different ? 7.0 : notANumber),
                   juce::dontSendNotification);
}
} // namespace

// Each pattern lists lit (1) or dim (0) for the twelve states, in this order: group flag off, then
// on; within each: value equal, different, NaN while visible, then the same three while hidden.
TEST (MySlider, IsActiveFollowsItsHighlightMode)
{
    const struct
    {
        int mode;
        const char* pattern;
    } cases[] = {
        { 0, "011000"
             "011000" }, // modified
        { 1, "111111"
             "111111" }, // always
        { 2, "000000"
             "000000" }, // never
        { 3, "000000"
             "111111" }, // group flag
        { 4, "000000"
             "011000" }, // group flag and modified
        { 5, "100111"
             "111111" }, // group flag or not modified
        { 6, "011000"
             "011000" }, // unknown modes act as 0
        { -1, "011000"
              "011000" },
    };

    for (const auto& c : cases)
    {
        int index = 0;
        for (const bool groupFlag : { false, true })
            for (const bool visible : { true, false })
                for (const auto value : { Value::equal, Value::different, Value::nan })
                {
                    MySlider knob ("Knob");
                    setUp (knob, c.mode, value, visible, groupFlag);
                    ASSERT_EQ (std::isnan (knob.getValue()), value == Value::nan);

                    EXPECT_EQ (knob.isActive(), c.pattern[index] == '1') << "mode " << c.mode << ", state " << index;
                    ++index;
                }
    }
}

TEST (MySlider, ReferenceThatIsNotANumberNeverEqualsTheValue)
{
    EXPECT_TRUE (MySlider::isModified (0.0, std::numeric_limits<float>::quiet_NaN(), true));
    EXPECT_FALSE (MySlider::isModified (0.0, std::numeric_limits<float>::quiet_NaN(), false));
    EXPECT_FALSE (MySlider::isModified (0.25, 0.25f, true));
    // The reference is a float: a value it cannot hold exactly counts as modified.
    EXPECT_TRUE (MySlider::isModified (0.1, 0.1f, true));
}

TEST (MySlider, StartsWithoutValueBoxOrTimer)
{
    MySlider knob ("Time (ms)");
    EXPECT_EQ (knob.getName(), "Time (ms)");
    EXPECT_FALSE (knob.hovered);
    EXPECT_FALSE (knob.accent);
    EXPECT_FALSE (knob.groupFlag);
    EXPECT_EQ (knob.reference, 0.0f);
    EXPECT_EQ (knob.highlightMode, 0);
    EXPECT_FALSE (knob.isTimerRunning());
}

// What the user sees: JUCE keeps a box within the knob's width, and a box beside the knob
// leaves the knob at least 30 px.
TEST (MySlider, ValueBoxSideAndSizeAsLaidOut)
{
    const struct
    {
        int width, height;
        juce::Slider::TextEntryBoxPosition position;
        int requestedWidth;
        juce::Rectangle<int> box;
    } cases[] = {
        { 126, 160, juce::Slider::TextBoxBelow, 90, { 18, 142, 90, 18 } }, // big knob
        { 46, 80, juce::Slider::TextBoxBelow, 50, { 0, 62, 46, 18 } }, // small knob
        { 74, 17, juce::Slider::TextBoxRight, 74, { 30, 0, 44, 17 } }, // advanced panel
        { 200, 60, juce::Slider::TextBoxRight, 90, { 110, 21, 90, 18 } },
        { 40, 40, juce::Slider::TextBoxBelow, 50, { 0, 22, 40, 18 } }, // square: below
    };

    for (const auto& c : cases)
    {
        MySlider knob ("Knob");
        EditorWidgets::setUpKnob (knob, c.width, c.height);
        ASSERT_EQ (knob.findValueBox(), nullptr);

        knob.showValueBox (true);
        EXPECT_EQ (knob.getTextBoxPosition(), c.position) << c.width << "x" << c.height;
        EXPECT_EQ (knob.getTextBoxWidth(), c.requestedWidth);
        EXPECT_EQ (knob.getTextBoxHeight(), 18);

        auto* box = knob.findValueBox();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getBounds(), c.box) << c.width << "x" << c.height;
        EXPECT_TRUE (box->isEditableOnSingleClick() || box->isEditableOnDoubleClick());

        knob.showValueBox (false);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (knob.findValueBox(), nullptr);
    }
}

namespace
{
// A window with one knob, for pointer tests.
struct KnobWindow : juce::Component
{
    KnobWindow (int knobWidth, int knobHeight)
    {
        EditorWidgets::setUpKnob (knob, knobWidth, knobHeight);
        addAndMakeVisible (knob);
        knob.setTopLeftPosition (40, 40);
        setSize (300, 260);
        setOpaque (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    bool boxShown() const { return knob.findValueBox() != nullptr; }

    MySlider knob { "Knob" };
};

class MySliderPointer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANDREL_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (ComponentHarness::movePointerTo (outside));
        metronome.startTimer (5);
    }

    // JUCE's timer thread counts a new timer's first period from its own last wake-up, up to
    // 100 ms earlier; a short timer keeps it awake, so the hover period is measured to within 5 ms.
    struct Metronome : juce::Timer
    {
        void timerCallback() override {}
    } metronome;

    const juce::Point<int> windowPosition { 200, 200 };
    const juce::Point<int> outside { 20, 20 };
};
} // namespace

TEST_F (MySliderPointer, ValueBoxComesAfterTheHoverPeriodAndGoesAfterThePointerLeaves)
{
    KnobWindow window (46, 80);
    ComponentHarness::DesktopWindow shown (window, windowPosition);

    // Timed from before the pointer moves: the test may see the entry late on a busy machine, the
    // knob cannot.
    const auto entered = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (ComponentHarness::movePointerOver (window.knob, { 23, 20 }));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return window.knob.hovered; }, 1000));
    EXPECT_FALSE (window.boxShown());
    EXPECT_EQ (window.knob.getTimerInterval(), MySlider::hoverPeriodMs);

    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return window.boxShown(); }, 2000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - entered, (juce::uint32) MySlider::hoverPeriodMs - 20);
    EXPECT_EQ (window.knob.findValueBox()->getBounds(), juce::Rectangle<int> (0, 62, 46, 18));

    // While the pointer rests on the knob, the box stays and the timer keeps checking.
    EXPECT_FALSE (ComponentHarness::pumpUntil ([&] { return ! window.boxShown(); }, 500));
    EXPECT_TRUE (window.knob.isTimerRunning());

    const auto left = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (ComponentHarness::movePointerTo (outside));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return ! window.knob.hovered; }, 1000));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return ! window.boxShown(); }, 2000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - left, (juce::uint32) MySlider::hoverPeriodMs - 20);
    EXPECT_FALSE (window.knob.isTimerRunning());
    EXPECT_EQ (ComponentHarness::xErrorCount(), 0);
}

TEST_F (MySliderPointer, ValueBoxStaysWhileThePointerIsOnIt)
{
    KnobWindow window (126, 160);
    ComponentHarness::DesktopWindow shown (window, windowPosition);

    ASSERT_TRUE (ComponentHarness::movePointerOver (window.knob, { 63, 60 }));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return window.boxShown(); }, 2000));
    auto* box = window.knob.findValueBox();
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (18, 142, 90, 18));

    // Onto the box: the knob itself is left, the box is not.
    ASSERT_TRUE (ComponentHarness::movePointerOver (*box, { 45, 9 }));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return ! window.knob.hovered; }, 1000));
    EXPECT_FALSE (ComponentHarness::pumpUntil ([&] { return ! window.boxShown(); }, 600)) << "the box went away";

    ASSERT_TRUE (ComponentHarness::movePointerTo (outside));
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return ! window.boxShown(); }, 2000));
}

TEST_F (MySliderPointer, ValueBoxStaysWhileTheUserTypes)
{
    KnobWindow window (46, 80);
    ComponentHarness::DesktopWindow shown (window, windowPosition);

    ASSERT_TRUE (ComponentHarness::movePointerOver (window.knob, { 23, 20 }));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return window.boxShown(); }, 2000));
    auto* box = window.knob.findValueBox();
    box->showEditor();
    ASSERT_TRUE (box->isBeingEdited());

    ASSERT_TRUE (ComponentHarness::movePointerTo (outside));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return ! window.knob.hovered; }, 1000));
    ASSERT_FALSE (ComponentHarness::pumpUntil ([&] { return window.knob.findValueBox() != box; }, 600))
        << "the box being typed in went away";
    EXPECT_TRUE (box->isBeingEdited());

    box->hideEditor (false);
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return ! window.boxShown(); }, 2000));
}

TEST_F (MySliderPointer, WideKnobShowsItsBoxToTheRight)
{
    KnobWindow window (74, 17);
    ComponentHarness::DesktopWindow shown (window, windowPosition);

    ASSERT_TRUE (ComponentHarness::movePointerOver (window.knob, { 7, 8 }));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return window.boxShown(); }, 2000));
    EXPECT_EQ (window.knob.getTextBoxPosition(), juce::Slider::TextBoxRight);
    EXPECT_EQ (window.knob.findValueBox()->getBounds(), juce::Rectangle<int> (30, 0, 44, 17));
}
