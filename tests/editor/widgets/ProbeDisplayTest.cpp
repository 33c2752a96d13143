#include <gtest/gtest.h>

#include "editor/widgets/LED.h"
#include "editor/widgets/RMeter.h"
#include "support/ComponentHarness.h"
#include "support/FakeProbe.h"

namespace
{
// The same life cycle for both displays.
template <typename Display>
void checkProbeFlags()
{
    FakeProbe first, second;
    {
        Display display;
        display.setSource (&first);
        EXPECT_TRUE (first.isActive());
        EXPECT_EQ (display.getSource(), &first);

        // A null source is ignored: the display keeps its probe.
        display.setSource (nullptr);
        EXPECT_TRUE (first.isActive());
        EXPECT_EQ (display.getSource(), &first);

        // Another probe takes the place of the first, which stops measuring.
        display.setSource (&second);
        EXPECT_FALSE (first.isActive());
        EXPECT_TRUE (second.isActive());

        display.releaseSource();
        EXPECT_FALSE (second.isActive());
        EXPECT_EQ (display.getSource(), nullptr);
        display.releaseSource();

        display.setSource (&first);
    }
    // Gone while still attached: the probe is switched off with it.
    EXPECT_FALSE (first.isActive());
}
} // namespace

TEST (ProbeDisplay, LEDSwitchesItsProbeOnAndOff)
{
    checkProbeFlags<LED>();
}

TEST (ProbeDisplay, RMeterSwitchesItsProbeOnAndOff)
{
    checkProbeFlags<RMeter>();
}

namespace
{
// Counts the repaints a component asks for (JUCE hands each one to the component's cached image
// first) and lets them go on to the window. Paints alone would also count the window system's
// own, such as the exposure of a newly mapped window, which may come at any time.
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        ++requests;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++requests;
        return true;
    }
    void releaseResources() override {}

    juce::Component& owner;
    int requests = 0;
};

// Counts its paints and the looks its timer actually delivered, in a window of its own.
template <typename Display>
struct CountingDisplay : Display
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        Display::paint (g);
    }

    void timerCallback() override
    {
        Display::timerCallback();
        ++ticks;
    }

    int paints = 0;
    int ticks = 0;
};

template <typename Display>
void checkRepaintsOnlyOnChange (double restingValue, double newValue)
{
    FakeProbe probe (restingValue);
    CountingDisplay<Display> display;
    display.setSize (64, 64);
    display.setSource (&probe);
    auto* counter = new RepaintCounter (display);
    display.setCachedComponentImage (counter); // owned by the display
    ComponentHarness::DesktopWindow window (display, { 300, 300 });

    // The first picture, then two looks that found it current.
    const auto ticksAfter = [&display] (int start, int count) {
        return ComponentHarness::pumpUntil ([&display, start, count] { return display.ticks >= start + count; }, 10000);
    };
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&display] { return display.paints > 0; }, 5000));
    ASSERT_TRUE (ticksAfter (display.ticks, 2));

    // A value at rest: ten looks find nothing new to draw.
    const auto settledRequests = counter->requests;
    ASSERT_TRUE (ticksAfter (display.ticks, 10));
    EXPECT_EQ (counter->requests, settledRequests);

    // A new value: the next look asks for the new picture, and it is drawn.
    const auto paintsBefore = display.paints;
    probe.value = newValue;
    EXPECT_TRUE (ComponentHarness::pumpUntil (
        [&] { return counter->requests > settledRequests && display.paints > paintsBefore; }, 5000));
}
} // namespace

TEST (ProbeDisplay, RepaintsOnlyWhenThePictureChanges)
{
    VANDREL_SKIP_WITHOUT_DISPLAY();
    checkRepaintsOnlyOnChange<LED> (0.0, 0.5);
    checkRepaintsOnlyOnChange<RMeter> (0.01, 0.5);
}
