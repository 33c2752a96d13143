#include "engine/platform/PlatformFolders.h"

#include <sys/stat.h>

namespace PlatformFolders
{
juce::File userDocumentsFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents.getFullPathName().isNotEmpty())
        return documents;

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

bool isExistingFile (const juce::File& file)
{
    // JUCE's existsAsFile is true for anything that is not a folder; opening a FIFO for reading
    // would wait for a writer.
    struct stat info;
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace PlatformFolders
