// The private data JUCE's VST3 wrapper appends to a state: the walk, and behind it, when it accepts,
// what our wrapper then does: JUCE's reader and the "Bypass" flag taken as a bool.
#include <juce_data_structures/juce_data_structures.h>

#include "FuzzChecks.h"
#include "engine/state/JucePrivateData.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! JucePrivateData::isReadable (data, size))
        return 0;

    FuzzChecks::timed ("JUCE's reader took too long over private data the walk accepted", size, [&] {
        const auto privateData = juce::ValueTree::readFromData (data, size);
        if (! privateData.isValid())
            FuzzChecks::fail ("JUCE's reader gave no tree for private data the walk accepted");
        return static_cast<bool> (privateData.getProperty ("Bypass", juce::var (false)));
    });
    return 0;
}
