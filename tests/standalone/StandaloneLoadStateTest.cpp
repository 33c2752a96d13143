#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/VandrelAudioProcessor.h"
#include "engine/state/StateBlob.h"
#include "support/ComponentHarness.h"
#include "support/ProcessStubs.h"
#include "support/ScratchHome.h"
#include "support/XDisplay.h"

#include "StandaloneProgram.h"

// "Load a saved state..." in the Options menu of the standalone window, used as a user does, the file
// chosen in a stand-in zenity: a saved state loads, and whatever else is chosen (a FIFO, a device, a
// file far larger than a state) leaves the program answering and its state as it was.
namespace
{
juce::MemoryBlock stateOf (float mix, const juce::String& programName)
{
    VandrelAudioProcessor processor;
    processor.parameters.getParameter ("drywet")->setValueNotifyingHost (mix);
    processor.presetsHandler.setProgramName (programName);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// What the program has before the load, and what the user saved earlier.
const juce::MemoryBlock& currentState()
{
    static const auto state = stateOf (0.3f, "Current program");
    return state;
}

const juce::MemoryBlock& savedEarlier()
{
    static const auto state = stateOf (0.8f, "Saved program");
    return state;
}

juce::File folder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("states");
}

juce::File fileWith (const juce::String& name, const juce::MemoryBlock& content)
{
    const auto file = folder().getChildFile (name);
    file.replaceWithData (content.getData(), content.getSize());
    return file;
}

juce::File savedEarlierPaddedTo (juce::int64 size)
{
    auto padded = savedEarlier();
    padded.setSize ((size_t) size, true);
    return fileWith ("padded.vstate", padded);
}

juce::File fifo()
{
    const auto file = folder().getChildFile ("a fifo");
    mkfifo (file.getFullPathName().toRawUTF8(), 0600);
    return file;
}

// Holes only: no disk space taken.
juce::File sparseFileOfGigabytes (int gigabytes)
{
    const auto file = fileWith ("huge.vstate", savedEarlier());
    truncate (file.getFullPathName().toRawUTF8(), (off_t) gigabytes << 30);
    return file;
}

enum class Outcome
{
    loads,
    refused, // silently, as the state loader refuses what it cannot read
    unreadable // JUCE's alert says the file could not be read
};

struct Choice
{
    const char* name;
    std::function<juce::File()> make;
    Outcome outcome;
};

void PrintTo (const Choice& choice, std::ostream* stream)
{
    *stream << choice.name;
}

const Choice choices[] = {
    { "ASavedState", [] { return fileWith ("saved.vstate", savedEarlier()); }, Outcome::loads },
    { "ASavedStatePaddedTo1MiB", [] { return savedEarlierPaddedTo (StateBlob::maxBytes); }, Outcome::loads },
    { "ASavedStatePaddedPast1MiB", [] { return savedEarlierPaddedTo (StateBlob::maxBytes + 1); }, Outcome::refused },
    { "AFileOf4GiB", [] { return sparseFileOfGigabytes (4); }, Outcome::refused },
    { "AFifo", fifo, Outcome::unreadable },
    { "DevZero", [] { return juce::File ("/dev/zero"); }, Outcome::unreadable },
};

// JUCE's window draws its own title bar; the Options button sits at its left.
constexpr int optionsButtonX = 38;
constexpr int optionsButtonY = 15;

// "Load a saved state..." counted from the end of the Options menu: JUCE's menus go to the last item
// on the first Up, whatever the pointer highlights, and skip separators.
constexpr int loadItemFromEnd = 2;

constexpr const char* errorTitle = "Error whilst loading";

// The program's windows with that title on the screen now.
int windowsTitled (const StandaloneProgram& program, const char* title)
{
    const auto windows = XDisplay::windowsOfProcess (program.pid());
    return (int) std::count_if (windows.begin(), windows.end(),
                                [title] (auto window) { return XDisplay::titleOf (window) == title; });
}

std::string nameOf (const testing::TestParamInfo<Choice>& choice)
{
    return choice.param.name;
}

class StandaloneLoadStateTest : public testing::TestWithParam<Choice>
{
protected:
    void SetUp() override
    {
        VANDREL_SKIP_WITHOUT_DISPLAY();
        // Only ever a scratch HOME's files.
        ASSERT_TRUE (ScratchHome::holds (StandaloneProgram::settingsFile()));
        StandaloneProgram::configFolder().deleteRecursively();
        folder().deleteRecursively();
        folder().createDirectory();
        stubs.deleteRecursively();

        // The program's state, and the file it last loaded or saved, from its settings file.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile settings (StandaloneProgram::settingsFile(), options);
        settings.setValue ("filterState", currentState().toBase64Encoding());
        settings.setValue ("lastStateFile", previousFile.getFullPathName());
        ASSERT_TRUE (settings.save());

        // zenity answers the file written into answerFile.
        ProcessStubs::writeWhichFindingOnly (stubs, "zenity");
        ProcessStubs::writeScript (stubs, "zenity",
                                   ProcessStubs::recordingLines (loadRecord) + "cat "
                                       + answerFile.getFullPathName().quoted ('\''));
    }

    // Opens the Options menu as a user does: a click on its button.
    static testing::AssertionResult openOptionsMenu (StandaloneProgram& program)
    {
        // As a window manager does when the user turns to the window.
        XDisplay::setFocus (program.window());
        const auto window = XDisplay::positionOf (program.window());
        if (! window.has_value())
            return testing::AssertionFailure() << "no window (" << program.ending().value_or ("running") << ")";
        XDisplay::clickAt (window->x + optionsButtonX, window->y + optionsButtonY);
        if (! program.waitUntil ([&program] { return windowsTitled (program, "menu") == 1; }))
            return testing::AssertionFailure() << "no menu (" << program.ending().value_or ("running") << ")";
        return testing::AssertionSuccess();
    }

    // Closes the open menu with that key, having pressed Up so many times.
    static testing::AssertionResult closeMenuWith (StandaloneProgram& program, int upPresses, const char* key)
    {
        for (int i = 0; i < upPresses; ++i)
            XDisplay::pressKey ("Up");
        XDisplay::pressKey (key);
        if (! program.waitUntil ([&program] { return windowsTitled (program, "menu") == 0; }))
            return testing::AssertionFailure() << "the menu stayed (" << program.ending().value_or ("running") << ")";
        return testing::AssertionSuccess();
    }

    // "Load a saved state..." picked as a user picks it, up to the moment the program has taken the
    // chooser's answer (it reaps the chooser then, and handles the answer right then: what the test
    // sends from then on comes after it). What the chooser was asked; empty when it never started.
    juce::StringArray loadThroughTheMenu (StandaloneProgram& program) const
    {
        if (! openOptionsMenu (program) || ! closeMenuWith (program, loadItemFromEnd, "Return"))
            return {};
        const auto asked = ProcessStubs::waitForRecord (loadRecord, StandaloneProgram::hangGuardMs);
        const auto chooser = ProcessStubs::valueOf (asked, "pid").getIntValue();
        if (asked.isEmpty() || ! program.waitUntil ([chooser] { return ! ProcessStubs::processExists (chooser); }))
            return {};
        return asked;
    }

    const juce::File stubs = ComponentHarness::scratchFolder().getChildFile ("load-state-stubs");
    const juce::File loadRecord = stubs.getChildFile ("load-record");
    const juce::File answerFile = stubs.getChildFile ("answer");
    const juce::File previousFile = folder().getChildFile ("previous.vstate");
    ProcessStubs::ScopedPathPrefix path { stubs };
};
} // namespace

TEST_P (StandaloneLoadStateTest, LoadsASavedStateAndNothingElse)
{
    const auto& choice = GetParam();
    const auto chosen = choice.make();
    ASSERT_TRUE (chosen.exists());
    ASSERT_TRUE (answerFile.replaceWithText (chosen.getFullPathName()));
    const auto expected = choice.outcome == Outcome::loads ? savedEarlier() : currentState();

    StandaloneProgram program;
    ASSERT_NE (program.window(), 0u) << program.output();

    // JUCE's chooser, as it was: its title, no pattern, opening where the last state file was.
    const auto asked = loadThroughTheMenu (program);
    ASSERT_FALSE (asked.isEmpty()) << program.ending().value_or ("still running") << "\n" << program.output();
    EXPECT_TRUE (asked.contains ("arg=--title=Load a saved state"));
    EXPECT_TRUE (asked.contains ("arg=--filename=previous.vstate"));
    EXPECT_EQ (ProcessStubs::valueOf (asked, "cwd"), folder().getFullPathName());
    EXPECT_FALSE (asked.contains ("arg=--save"));
    EXPECT_EQ (asked.joinIntoString ("\n").indexOf ("--file-filter"), -1);

    if (choice.outcome == Outcome::unreadable)
    {
        ASSERT_TRUE (program.waitUntil ([&program] { return windowsTitled (program, errorTitle) == 1; }))
            << program.ending().value_or ("no alert") << "\n"
            << program.output();
    }
    else
    {
        // No alert in the way: the menu opens again.
        ASSERT_TRUE (openOptionsMenu (program)) << program.output();
        EXPECT_EQ (windowsTitled (program, errorTitle), 0);
        ASSERT_TRUE (closeMenuWith (program, 0, "Escape"));
    }

    // Still answering: it closes, saving its state and settings.
    EXPECT_EQ (program.close(), "exit 0") << program.output();
    EXPECT_TRUE (StandaloneProgram::savedState() == expected);
    EXPECT_EQ (StandaloneProgram::setting ("lastStateFile"), chosen.getFullPathName());
}

INSTANTIATE_TEST_SUITE_P (EachChoice, StandaloneLoadStateTest, testing::ValuesIn (choices), nameOf);

using StandaloneLastStateFileTest = StandaloneLoadStateTest;

// JUCE hands the last state file's name to the chooser as an argument: a name longer than the system
// takes for one kept the chooser from starting, and the menu did nothing from then on. No path is that
// long: the settings file is damaged.
TEST_F (StandaloneLastStateFileTest, ANameNoPathCanHoldLeavesTheChooserWorking)
{
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile settings (StandaloneProgram::settingsFile(), options);
        settings.setValue ("lastStateFile",
                           folder().getFullPathName() + "/" + juce::String::repeatedString ("a", 200000));
        ASSERT_TRUE (settings.save());
    }
    const auto chosen = fileWith ("saved.vstate", savedEarlier());
    ASSERT_TRUE (answerFile.replaceWithText (chosen.getFullPathName()));

    StandaloneProgram program;
    ASSERT_NE (program.window(), 0u) << program.output();
    ASSERT_FALSE (loadThroughTheMenu (program).isEmpty()) << program.output();

    EXPECT_EQ (program.close(), "exit 0") << program.output();
    EXPECT_TRUE (StandaloneProgram::savedState() == savedEarlier());
}
