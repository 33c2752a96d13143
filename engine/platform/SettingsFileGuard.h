#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/state/BoundedXml.h"

// JUCE's PropertiesFile parses its whole file with JUCE's XML parser, without any bound: a damaged
// settings file (a full disk, a crash while writing, a bad sync) could crash or stall the program at
// every start, and a host whenever the editor opens. So each settings file goes through the bounded
// walk before JUCE opens it, must hold only what JUCE writes there (SettingsShape), and what JUCE
// would save from it must pass the walk too; one that fails is moved aside (its name with ".damaged"
// appended, replacing an older one), and JUCE starts with defaults and writes a fresh file.
class SettingsFileGuard
{
public:
    // What the standalone program's file may hold, and what the editor's own file may hold.
    static const BoundedXml::Limits& standaloneLimits();
    static const BoundedXml::Limits& editorLimits();

    enum class Verdict
    {
        absent,
        passed,
        movedAside,
        refused // failed, and could not be moved: JUCE must not open it
    };

    // Reads at most limits.maxBytes + 1 bytes of the file, walks them, checks their shape and walks
    // what JUCE would save from them. A file that fails, and anything but a regular file, is moved aside.
    static Verdict check (const juce::File& file, const BoundedXml::Limits& limits);

    // check() on each file juce::ApplicationProperties opens with these options (the per-user and the
    // all-users one). False when one was refused: the program then runs with defaults without them.
    static bool checkFilesOf (juce::PropertiesFile::Options options, const BoundedXml::Limits& limits);

    // Whether JUCE's standalone holder can decode its saved state ("filterState", JUCE's base64: the
    // size, a dot, the data) safely: it allocates whatever size is written there, and a negative one
    // aborts the program. A state with a size of at most StateDocument::maxBytes passes.
    static bool isDecodableState (const juce::String& base64);

    // Where a file that fails is kept.
    static juce::File damagedCopyOf (const juce::File& file);
};
