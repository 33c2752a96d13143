/*
 * Returns JUCE's documents location, or the home folder when JUCE gives an empty path for it.
 */
#include "engine/platform/PlatformFolders.h"

namespace PlatformFolders
{
juce::File userDocumentsFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents.getFullPathName().isNotEmpty())
        return documents;

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
} // namespace PlatformFolders
