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

juce::File join (const juce::File& parent, const juce::String& name)
{
    auto path = parent.getFullPathName();
    if (! path.endsWithChar (juce::File::getSeparatorChar()))
        path << juce::File::getSeparatorChar();

    return juce::File (path + name);
}

bool isExistingFile (const juce::File& file)
{
    return file.existsAsFile();
}
} // namespace PlatformFolders
