#pragma once

#include <juce_core/juce_core.h>
#include <memory>

#include "engine/state/BoundedXml.h"

// A settings file in the shapes JUCE writes it, and nothing else. JUCE does more with a value than
// parse it: its PropertiesFile parses every value again as XML whenever it saves, and the
// standalone's device manager reads its audio set-up ("audioSetup") as it reads its own, channel
// masks digit by digit, and writes the element back on one line at quit. So a file passes only as
// PropertiesFile::saveAsXml writes one: a "PROPERTIES" root of "VALUE" elements, each with a
// distinct "name" and its text in "val", no value holding XML but the audio set-up, which is empty
// or one "DEVICESETUP" element as AudioDeviceManager::createStateXml writes it (given as an element
// or as text), and a last state file no longer than a path.
class SettingsShape
{
public:
    // A channel mask has a digit per channel up to the highest one in use; the largest interfaces
    // have a few hundred channels. JUCE reads a mask of this length in microseconds (the cost grows
    // with the square of its length).
    static constexpr int maxChannelDigits = 1024;
    // Device, device type and MIDI port names and identifiers: a device calls itself in a few dozen
    // characters.
    static constexpr int maxNameLength = 1024;
    // JUCE writes a sample rate in at most 23 characters ("-1.234567890123457e-300").
    static constexpr int maxNumberLength = 32;
    // The last state file ("lastStateFile"): a path names a file in at most 4,096 bytes. JUCE hands
    // the name to the file chooser as an argument, which fails to start past the system's limit on one.
    static constexpr int maxPathLength = 4096;

    // The document JUCE writes back from a parsed settings file when it saves it, as it would write
    // it; null when the file holds anything JUCE does not write. The limits are the file's: an audio
    // set-up given as text goes through the walk under them.
    static std::unique_ptr<juce::XmlElement> asJuceSavesIt (const juce::XmlElement& document,
                                                            const BoundedXml::Limits& limits);
};
