#include <gtest/gtest.h>

#include "editor/widgets/LED.h"
#include "editor/widgets/RMeter.h"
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
