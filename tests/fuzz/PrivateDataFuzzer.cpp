// The private data JUCE's VST3 wrapper appends to a state: the walk, and behind it, when it accepts,
// what our wrapper then does: JUCE's reader and the "Bypass" flag taken as a bool. JUCE pools every
// name it reads, in this one process across all inputs as in a host: what the walk accepts must hold
// no more names than the walk's cap.
#include <set>

#include <juce_data_structures/juce_data_structures.h>

#include "FuzzChecks.h"
#include "engine/state/JucePrivateData.h"

namespace
{
// The type and property names of the tree and of every tree below it, each once.
void collectNames (const juce::ValueTree& tree, std::set<juce::String>& names)
{
    names.insert (tree.getType().toString());
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.insert (tree.getPropertyName (i).toString());
    for (const auto& child : tree)
        collectNames (child, names);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! JucePrivateData::isReadable (data, size))
        return 0;

    juce::ValueTree privateData;
    FuzzChecks::timed ("JUCE's reader took too long over private data the walk accepted", size, [&] {
        privateData = juce::ValueTree::readFromData (data, size);
        if (! privateData.isValid())
            FuzzChecks::fail ("JUCE's reader gave no tree for private data the walk accepted");
        return static_cast<bool> (privateData.getProperty ("Bypass", juce::var (false)));
    });

    std::set<juce::String> names;
    collectNames (privateData, names);
    if (names.size() > (size_t) JucePrivateData::maxNames)
        FuzzChecks::fail ("private data the walk accepted holds more names than it lets through");
    return 0;
}
