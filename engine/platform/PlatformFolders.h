#pragma once

#include <juce_core/juce_core.h>

// Where the user's folders are, on JUCE's portable calls.
namespace PlatformFolders
{
// The user's Documents folder: the XDG documents folder, else ~/Documents;
// the home folder when neither can be had.
juce::File userDocumentsFolder();
} // namespace PlatformFolders
