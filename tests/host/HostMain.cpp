#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/ScratchHome.h"

// JUCE's message manager exists (VST3 hosting needs a message thread). Only the editor tests
// show windows, and only where an X server is reachable (the test command starts Xvfb). The
// loaded plug-in writes its size setting under HOME, which is a scratch folder.
int main (int argc, char** argv)
{
    const ScratchHome home;
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
