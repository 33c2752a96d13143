#pragma once

#include <juce_core/juce_core.h>

// The few operating-system services the engine needs, on JUCE's portable calls (POSIX where JUCE has none).
namespace PlatformFolders
{
    // The user's Documents folder: the XDG documents folder, else ~/Documents;
    // the home folder when neither can be had.
    juce::File userDocumentsFolder();

    // True when the path names an existing regular file: not a folder, FIFO, device or socket
    // (a link counts as what it points to).
    bool isExistingFile (const juce::File& file);
} // namespace PlatformFolders
