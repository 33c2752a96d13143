#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The host runs headless: JUCE's message manager exists (VST3 hosting needs a message
// thread), but no window is ever shown, so no X display is required.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
