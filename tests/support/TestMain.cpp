#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/ScratchHome.h"

// JUCE's message manager must exist for parameter states, timers and async updates.
int main (int argc, char** argv)
{
    const ScratchHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
