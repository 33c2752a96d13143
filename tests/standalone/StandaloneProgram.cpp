/*
 * Starts the built standalone program through a shell that caps its address space, waits for its X
 * window, and lets tests wait on conditions, close it as a user does and read what it left in its
 * XML settings file under HOME's .config. The constructor waits for the window only when a process
 * started. waitUntil is the one wait loop, used by the constructor, by close and by the tests.
 * savedState and setting read the settings file afresh on each call, so after close they see what
 * the program wrote as it ended.
 */
#include "StandaloneProgram.h"

#include "support/ComponentHarness.h"
#include "support/XDisplay.h"

namespace
{
// A few times what the program maps (about 160 MB without an audio device).
constexpr const char* addressSpaceKilobytes = "1048576";

juce::StringArray cappedCommand()
{
    // The program's path goes in as $0 of the sh -c script, and exec replaces the shell with it,
    // so the cap (in kilobytes: 1048576 is 1 GiB) binds the program itself.
    return { "/bin/sh", "-c", juce::String ("ulimit -v ") + addressSpaceKilobytes + " && exec \"$0\"",
             VANDREL_STANDALONE_PROGRAM };
}
} // namespace

StandaloneProgram::StandaloneProgram()
    : outputFile (ComponentHarness::scratchFolder().getChildFile ("standalone-output.txt")),
      program (cappedCommand(), outputFile)
{
    if (program.pid() != 0)
        waitUntil ([this] { return (mainWindow = XDisplay::windowOfProcess (program.pid())) != 0; });
}

bool StandaloneProgram::waitUntil (const std::function<bool()>& condition)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) hangGuardMs;
    while (! condition())
    {
        // An ended program stops the wait at once rather than after the full hang guard.
        if (program.ending().has_value() || juce::Time::getMillisecondCounter() >= deadline)
            return false;
        // Nothing is nudged until a window is known, as during the constructor's own wait.
        if (mainWindow != 0)
            XDisplay::nudge (mainWindow);
        juce::Thread::sleep (10);
    }
    return true;
}

juce::String StandaloneProgram::close()
{
    if (program.pid() == 0)
        return "not started";
    if (mainWindow != 0)
    {
        XDisplay::sendDeleteWindow (mainWindow);
        // Without a window nothing is sent, and the result is "still running" unless the program
        // had already ended.
        waitUntil ([this] { return program.ending().has_value(); });
    }
    return program.ending().value_or ("still running");
}

juce::String StandaloneProgram::output() const
{
    return outputFile.loadFileAsString();
}

juce::File StandaloneProgram::configFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
}

juce::File StandaloneProgram::settingsFile()
{
    return configFolder().getChildFile ("Vandrel.settings");
}

juce::File StandaloneProgram::editorSettingsFile()
{
    return configFolder().getChildFile ("Vandrel/Vandrel.settings");
}

juce::MemoryBlock StandaloneProgram::savedState()
{
    juce::MemoryBlock state;
    state.fromBase64Encoding (setting ("filterState"));
    return state;
}

juce::String StandaloneProgram::setting (const juce::String& name)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return juce::PropertiesFile (settingsFile(), options).getValue (name);
}
