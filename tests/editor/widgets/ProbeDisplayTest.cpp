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
// Counts its paints in a window of its own.
template <typename Display>
struct CountingDisplay : Display
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        Display::paint (g);
    }

    int paints = 0;
};

template <typename Display>
void checkRepaintsOnlyOnChange (double restingValue, double newValue)
{
    FakeProbe probe (restingValue);
    CountingDisplay<Display> display;
    display.setSize (64, 64);
    display.setSource (&probe);
    ComponentHarness::DesktopWindow window (display, { 300, 300 });
    ComponentHarness::pumpMessages (200);

    // A value at rest: the 50 ms look finds nothing new to draw.
    const auto settled = display.paints;
    ComponentHarness::pumpMessages (500);
    EXPECT_EQ (display.paints, settled);

    probe.value = newValue;
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&display, settled] { return display.paints > settled; }, 500));
}
} // namespace

TEST (ProbeDisplay, RepaintsOnlyWhenThePictureChanges)
{
    if (! ComponentHarness::hasDisplay())
        GTEST_SKIP() << "needs an X server";
    checkRepaintsOnlyOnChange<LED> (0.0, 0.5);
    checkRepaintsOnlyOnChange<RMeter> (0.01, 0.5);
}
