#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

#include "engine/VandrelAudioProcessor.h"
#include "engine/platform/SettingsFileGuard.h"
#include "support/ComponentHarness.h"
#include "support/DamagedSettings.h"
#include "support/ScratchHome.h"
#include "support/XDisplay.h"

#include "StandaloneProgram.h"

// The built standalone program, started as a user starts it (under the test's scratch HOME), with
// its settings files in every state: it must always open its window, and come up at its defaults
// when a file is damaged.
namespace
{
using Verdict = SettingsFileGuard::Verdict;

juce::File configFolder()
{
    return StandaloneProgram::configFolder();
}

juce::File standaloneFile()
{
    return StandaloneProgram::settingsFile();
}

juce::File editorFile()
{
    return StandaloneProgram::editorSettingsFile();
}

// JUCE's standalone window: the editor and a 4-pixel border on each side.
constexpr int windowWidthAtFullSize = 1060 + 2 * 4;

struct Run
{
    bool showedWindow = false;
    int windowWidth = 0;
    juce::String ending;
    juce::String output;
};

// Starts the program, waits for its window, closes it as the user does (the program then saves its
// state and settings) and waits for it to end.
Run startAndClose()
{
    StandaloneProgram program;
    Run run;
    run.showedWindow = program.window() != 0;
    run.windowWidth = run.showedWindow ? XDisplay::windowWidth (program.window()) : 0;
    run.ending = program.close();
    run.output = program.output();
    return run;
}

juce::MemoryBlock defaultState()
{
    VandrelAudioProcessor processor;
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

juce::MemoryBlock savedState()
{
    return StandaloneProgram::savedState();
}

class StandaloneSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VANDREL_SKIP_WITHOUT_DISPLAY();
        // Only ever a scratch HOME's files.
        ASSERT_TRUE (ScratchHome::holds (standaloneFile())) << standaloneFile().getFullPathName();
        configFolder().deleteRecursively();
    }
};

// Built once: the cases hold megabytes.
const std::vector<DamagedSettings::Case>& damages()
{
    static const auto all = DamagedSettings::cases();
    return all;
}

struct Damage
{
    bool inStandaloneFile;
    size_t caseIndex;
};

class DamagedSettingsTest : public StandaloneSettingsTest, public testing::WithParamInterface<Damage>
{
};

std::vector<Damage> everyDamage()
{
    std::vector<Damage> all;
    for (const bool inStandaloneFile : { true, false })
        for (size_t i = 0; i < damages().size(); ++i)
            all.push_back ({ inStandaloneFile, i });
    return all;
}

std::string nameOf (const testing::TestParamInfo<Damage>& info)
{
    std::string name = info.param.inStandaloneFile ? "StandaloneFile" : "EditorFile";
    bool wordStart = true;
    for (const auto c : std::string (damages()[info.param.caseIndex].name))
    {
        const auto letter = std::isalnum ((unsigned char) c) != 0;
        if (letter)
            name += wordStart ? (char) std::toupper ((unsigned char) c) : c;
        wordStart = ! letter;
    }
    return name;
}
// A device set-up as JUCE's device manager writes it, of devices this machine does not have: a sound
// card, its MIDI ports and their names beyond ASCII, chosen channels.
std::unique_ptr<juce::XmlElement> deviceSetupOfGoneDevices()
{
    const juce::String card (juce::CharPointer_UTF8 ("Ger\xc3\xa4t \xe2\x80\x9cStudio\xe2\x80\x9d <2>"));
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", "ALSA");
    setup->setAttribute ("audioOutputDeviceName", card);
    setup->setAttribute ("audioInputDeviceName", card);
    setup->setAttribute ("audioDeviceRate", 96000.0);
    setup->setAttribute ("audioDeviceBufferSize", 128);
    setup->setAttribute ("audioDeviceInChans", "1100");
    setup->setAttribute ("audioDeviceOutChans", "11");
    for (const auto* port : { "1", "2" })
    {
        auto* input = setup->createNewChildElement ("MIDIINPUT");
        input->setAttribute ("name", card + " MIDI " + port);
        input->setAttribute ("identifier", juce::String ("24:") + port);
    }
    return setup;
}

const juce::String lastStateFile = "/home/me/<b> & \"c\".xml";
} // namespace

// Each damaged file is kept aside and the program starts at its defaults; closing it writes fresh files.
TEST_P (DamagedSettingsTest, IsKeptAsideAndTheProgramStartsAtItsDefaults)
{
    const auto file = GetParam().inStandaloneFile ? standaloneFile() : editorFile();
    const auto& damage = damages()[GetParam().caseIndex];
    DamagedSettings::write (file, damage.text);

    const auto run = startAndClose();

    ASSERT_TRUE (run.showedWindow) << run.ending << "\n" << run.output;
    EXPECT_EQ (run.ending, "exit 0") << run.output;
    EXPECT_TRUE (DamagedSettings::contentOf (SettingsFileGuard::damagedCopyOf (file)) == damage.text);
    EXPECT_EQ (run.windowWidth, windowWidthAtFullSize);
    EXPECT_EQ (SettingsFileGuard::check (standaloneFile(), SettingsFileGuard::standaloneLimits()), Verdict::passed);
    EXPECT_TRUE (savedState() == defaultState());
}

INSTANTIATE_TEST_SUITE_P (EachKind, DamagedSettingsTest, testing::ValuesIn (everyDamage()), nameOf);

// JUCE read a channel mask of 1.8 million digits at every start for a minute before the window showed.
// A stall, not a speed: the window shows in about a second, the bound is ten times that and more.
TEST_F (StandaloneSettingsTest, ADeviceSetUpOfMillionsOfChannelsDoesNotStallTheStart)
{
    const auto& damage = *std::find_if (damages().begin(), damages().end(),
                                        [] (const auto& c) { return juce::String (c.name).contains ("1.8 million"); });
    DamagedSettings::write (standaloneFile(), damage.text);

    const auto started = juce::Time::getMillisecondCounter();
    StandaloneProgram program;
    const auto elapsedMs = juce::Time::getMillisecondCounter() - started;

    ASSERT_NE (program.window(), 0u) << program.output();
    EXPECT_LT (elapsedMs, 15000u);
    EXPECT_EQ (program.close(), "exit 0") << program.output();
}

// Files as the program and the editor write them are read, and nothing is moved aside.
TEST_F (StandaloneSettingsTest, GoodFilesAreRead)
{
    VandrelAudioProcessor processor;
    processor.parameters.getParameter ("drywet")->setValueNotifyingHost (0.3f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile standalone (standaloneFile(), options);
        standalone.setValue ("filterState", state.toBase64Encoding());
        standalone.setValue ("shouldMuteInput", true);
        standalone.setValue ("audioSetup", deviceSetupOfGoneDevices().get());
        standalone.setValue ("lastStateFile", lastStateFile);
        ASSERT_TRUE (standalone.save());
        juce::PropertiesFile editor (editorFile(), options);
        editor.setValue ("sizeRatio", 1.5);
        ASSERT_TRUE (editor.save());
    }

    const auto run = startAndClose();

    ASSERT_TRUE (run.showedWindow) << run.ending << "\n" << run.output;
    EXPECT_EQ (run.ending, "exit 0") << run.output;
    EXPECT_EQ (run.windowWidth, 1590 + windowWidthAtFullSize - 1060);
    EXPECT_TRUE (savedState() == state);
    EXPECT_FALSE (SettingsFileGuard::damagedCopyOf (standaloneFile()).exists());
    EXPECT_FALSE (SettingsFileGuard::damagedCopyOf (editorFile()).exists());
    // With its devices gone, JUCE's device manager keeps the set-up it read and saves it again.
    const auto setup = juce::parseXML (StandaloneProgram::setting ("audioSetup"));
    ASSERT_NE (setup, nullptr);
    EXPECT_TRUE (setup->isEquivalentTo (deviceSetupOfGoneDevices().get(), false));
    EXPECT_EQ (StandaloneProgram::setting ("lastStateFile"), lastStateFile);
    EXPECT_EQ (SettingsFileGuard::check (standaloneFile(), SettingsFileGuard::standaloneLimits()), Verdict::passed);
}

// JUCE's holder would make a block of whatever length the saved state gives: the state is dropped,
// the rest of the file kept.
TEST_F (StandaloneSettingsTest, ASavedStateOfADamagedLengthIsDropped)
{
    for (const auto* length : { "-1", "2000000000", "99999999999" })
    {
        SCOPED_TRACE (length);
        configFolder().deleteRecursively();
        DamagedSettings::write (standaloneFile(),
                                "<PROPERTIES><VALUE name=\"filterState\" val=\"" + std::string (length)
                                    + ".AAAA\"/><VALUE name=\"lastStateFile\" val=\"/kept\"/></PROPERTIES>");

        const auto run = startAndClose();

        ASSERT_TRUE (run.showedWindow) << run.ending << "\n" << run.output;
        EXPECT_EQ (run.ending, "exit 0") << run.output;
        EXPECT_FALSE (SettingsFileGuard::damagedCopyOf (standaloneFile()).exists());
        EXPECT_TRUE (savedState() == defaultState());
        EXPECT_TRUE (standaloneFile().loadFileAsString().contains ("\"/kept\""));
    }
}

// Where a damaged file cannot be moved aside, the program runs without it and leaves it as it was.
TEST_F (StandaloneSettingsTest, ADamagedFileThatCannotBeMovedIsLeftAlone)
{
    ASSERT_TRUE (SettingsFileGuard::damagedCopyOf (standaloneFile()).getChildFile ("inside").create());
    const auto& text = damages().front().text;
    DamagedSettings::write (standaloneFile(), text);

    const auto run = startAndClose();

    ASSERT_TRUE (run.showedWindow) << run.ending << "\n" << run.output;
    EXPECT_EQ (run.ending, "exit 0") << run.output;
    EXPECT_TRUE (DamagedSettings::contentOf (standaloneFile()) == text);
}
