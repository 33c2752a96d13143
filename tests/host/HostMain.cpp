#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's message manager exists (VST3 hosting needs a message thread). Only the editor tests
// show windows, and only where an X server is reachable (the test command starts Xvfb).
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
