/*
 * Gives the process a fresh HOME in the temporary folder for as long as the object lives, and
 * restores the old one afterwards. holds() lets other helpers check that a path lies under such a
 * HOME before they delete anything there.
 */
#include "support/ScratchHome.h"

#include <cstdlib>
#include <string>

namespace
{
const juce::String namePrefix = "vandrel-test-home-";

// A new folder no other process uses (mkdtemp picks the name), or the failure is loud.
juce::File makeFreshFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder atomically. So the
    // string must be writable and must end with exactly those six characters.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile (namePrefix + "XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::perror ("ScratchHome: mkdtemp");
        std::abort();
    }
    return juce::File (pattern);
}
} // namespace

ScratchHome::ScratchHome()
    : folder (makeFreshFolder()),
      previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
      hadHome (std::getenv ("HOME") != nullptr),
      setsXAuthority (hadHome && std::getenv ("XAUTHORITY") == nullptr)
{
    // X clients look for their cookie under HOME: they keep finding the user's.
    if (setsXAuthority)
        setenv ("XAUTHORITY", juce::File (previousHome).getChildFile (".Xauthority").getFullPathName().toRawUTF8(), 1);
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
}

ScratchHome::~ScratchHome()
{
    // HOME gets its old value back, or is removed when it was unset, so an absent HOME never turns
    // into an empty one.
    if (hadHome)
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");
    if (setsXAuthority)
        unsetenv ("XAUTHORITY");
    folder.deleteRecursively();
}

bool ScratchHome::holds (const juce::File& file)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return home.getFileName().startsWith (namePrefix)
           && home.getParentDirectory() == juce::File::getSpecialLocation (juce::File::tempDirectory)
           && file.isAChildOf (home);
}
