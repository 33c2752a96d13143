// SettingsFileGuard.cpp takes the state's size from StateBlob.h, whose includes bring juce_graphics'
// colour constants (juce_Colours.h) into it: their constructor is all it links from juce_graphics.
#include <juce_graphics/juce_graphics.h>

#include <juce_graphics/colour/juce_Colour.cpp>
