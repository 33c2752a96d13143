#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/SettingsFileGuard.h"
#include "engine/state/StateTestSupport.h"
#include "support/DamagedSettings.h"
#include "support/TemporaryFolder.h"

using namespace StateTestSupport;
using Verdict = SettingsFileGuard::Verdict;

namespace
{
struct Kind
{
    const char* name;
    const BoundedXml::Limits& limits;
};

const Kind kinds[] = {
    { "standalone", SettingsFileGuard::standaloneLimits() },
    { "editor", SettingsFileGuard::editorLimits() },
};

class SettingsFileGuardTest : public ::testing::Test
{
protected:
    // The options JUCE's programs use, for a file in the scratch folder: both of JUCE's files are that one.
    juce::PropertiesFile::Options options() const
    {
        juce::PropertiesFile::Options o;
        o.applicationName = "Vandrel";
        o.filenameSuffix = "settings";
        o.folderName = folder.getFullPathName();
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        o.millisecondsBeforeSaving = -1;
        return o;
    }

    TemporaryFolder scratch { "settings-guard" };
    const juce::File folder = scratch.folder;
    const juce::File file = folder.getChildFile ("Vandrel.settings");
    const juce::File damaged = folder.getChildFile ("Vandrel.settings.damaged");
};

// The largest state the plug-in writes: every text at its bound in the character that escapes worst.
juce::MemoryBlock largestStateWritten()
{
    VandrelAudioProcessor processor;
    const juce::String worst (juce::CharPointer_UTF8 ("\xf4\x8f\xbf\xbf"));
    processor.presetsHandler.setProgramName (juce::String::repeatedString (worst, StateBlob::maxProgramNameLength));
    processor.presetsHandler.setProgramDescription (
        juce::String::repeatedString (worst, StateBlob::maxDescriptionLength), false);
    setAllAwayFromDefaults (processor);
    processor.presetsHandler.deliverPendingChanges();
    return stateOf (processor);
}

// The largest block the plug-in reads as a state.
juce::MemoryBlock largestStateRead()
{
    juce::MemoryBlock block ((size_t) StateBlob::maxBytes);
    juce::Random random (25);
    random.fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

// An audio set-up as JUCE's device manager writes it, with a thousand MIDI inputs whose names are
// written as references.
std::unique_ptr<juce::XmlElement> audioSetup()
{
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", "ALSA");
    setup->setAttribute ("audioOutputDeviceName", "HDA Intel PCH; Direct hardware device without any conversions");
    setup->setAttribute ("audioInputDeviceName", "HDA Intel PCH; Direct hardware device without any conversions");
    setup->setAttribute ("audioDeviceRate", 48000.0);
    setup->setAttribute ("audioDeviceBufferSize", 512);
    setup->setAttribute ("audioDeviceInChans", "11");
    setup->setAttribute ("audioDeviceOutChans", "11");
    for (int i = 0; i < 1000; ++i)
    {
        auto* input = setup->createNewChildElement ("MIDIINPUT");
        input->setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("Ger\xc3\xa4t \xe2\x80\x9c"))
                                         + juce::String (i) + "\"");
        input->setAttribute ("identifier", "/dev/snd/midiC" + juce::String (i) + "D0");
    }
    setup->setAttribute ("defaultMidiOutput", "");
    setup->setAttribute ("defaultMidiOutputDevice", "");
    return setup;
}
} // namespace

TEST_F (SettingsFileGuardTest, DamagedFilesAreMovedAsideWhole)
{
    for (const auto& kind : kinds)
    {
        for (const auto& c : DamagedSettings::cases())
        {
            SCOPED_TRACE (std::string (kind.name) + ": " + c.name);
            DamagedSettings::write (file, c.text);
            DamagedSettings::write (damaged, "an older one");

            EXPECT_EQ (SettingsFileGuard::check (file, kind.limits), Verdict::movedAside);

            EXPECT_FALSE (file.exists());
            EXPECT_TRUE (DamagedSettings::contentOf (damaged) == c.text);
        }
    }
}

// Both of JUCE's files as its standalone holder and the editor write them, at their largest.
TEST_F (SettingsFileGuardTest, WhatJuceWritesPassesAndIsReadBack)
{
    const juce::String path = "/home/" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 4090);
    const auto setup = audioSetup();
    const struct
    {
        const char* name;
        const BoundedXml::Limits& limits;
        juce::MemoryBlock state; // none for the editor's file
    } cases[] = {
        { "standalone, the largest state written", SettingsFileGuard::standaloneLimits(), largestStateWritten() },
        { "standalone, the largest state read", SettingsFileGuard::standaloneLimits(), largestStateRead() },
        { "editor", SettingsFileGuard::editorLimits(), {} },
    };
    ASSERT_GT (cases[0].state.getSize(), 20000u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool standalone = ! c.state.isEmpty();
        file.deleteFile();
        {
            juce::PropertiesFile written (file, options());
            if (standalone)
            {
                written.setValue ("filterState", c.state.toBase64Encoding());
                written.setValue ("audioSetup", setup.get());
                written.setValue ("shouldMuteInput", true);
                written.setValue ("lastStateFile", path);
                written.setValue ("windowX", -12000);
                written.setValue ("windowY", 249);
            }
            written.setValue ("sizeRatio", 0.849056601524353);
            ASSERT_TRUE (written.save());
        }
        const auto before = DamagedSettings::contentOf (file);

        EXPECT_EQ (SettingsFileGuard::check (file, c.limits), Verdict::passed);

        EXPECT_TRUE (DamagedSettings::contentOf (file) == before);
        EXPECT_FALSE (damaged.exists());
        juce::PropertiesFile read (file, options());
        EXPECT_EQ (read.getDoubleValue ("sizeRatio"), 0.849056601524353);
        if (standalone)
        {
            juce::MemoryBlock state;
            EXPECT_TRUE (state.fromBase64Encoding (read.getValue ("filterState")));
            EXPECT_TRUE (state == c.state);
            const auto readSetup = read.getXmlValue ("audioSetup");
            ASSERT_NE (readSetup, nullptr);
            EXPECT_TRUE (readSetup->isEquivalentTo (setup.get(), false));
            EXPECT_EQ (read.getValue ("lastStateFile"), path);
            EXPECT_EQ (read.getIntValue ("windowX"), -12000);
        }
    }
}

TEST_F (SettingsFileGuardTest, AMissingFileStaysMissing)
{
    EXPECT_EQ (SettingsFileGuard::check (file, SettingsFileGuard::editorLimits()), Verdict::absent);
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (damaged.exists());
    EXPECT_TRUE (SettingsFileGuard::checkFilesOf (options(), SettingsFileGuard::editorLimits()));
}

// Opening a pipe would wait for a writer; a folder in the file's place keeps JUCE from saving.
TEST_F (SettingsFileGuardTest, AnythingButARegularFileIsMovedAsideUnread)
{
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (SettingsFileGuard::check (file, SettingsFileGuard::editorLimits()), Verdict::movedAside);
    EXPECT_FALSE (file.exists());

    damaged.deleteFile();
    ASSERT_TRUE (file.getChildFile ("inside").create());
    EXPECT_EQ (SettingsFileGuard::check (file, SettingsFileGuard::editorLimits()), Verdict::movedAside);
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (damaged.getChildFile ("inside").existsAsFile());
}

// A folder where the damaged copy goes: the file stays, and JUCE must not open it.
TEST_F (SettingsFileGuardTest, AFileThatCannotBeMovedIsRefusedAndLeftAsItWas)
{
    ASSERT_TRUE (damaged.getChildFile ("inside").create());
    const auto text = DamagedSettings::cases().front().text;
    DamagedSettings::write (file, text);

    EXPECT_EQ (SettingsFileGuard::check (file, SettingsFileGuard::standaloneLimits()), Verdict::refused);
    EXPECT_FALSE (SettingsFileGuard::checkFilesOf (options(), SettingsFileGuard::standaloneLimits()));

    EXPECT_TRUE (DamagedSettings::contentOf (file) == text);
    EXPECT_TRUE (damaged.getChildFile ("inside").existsAsFile());
}

// Failing until the guard moves them aside. JUCE's parser never returns from "audioSetup" holding an
// instruction followed by text (the standalone parses that value). PropertiesFile first parses the
// root's start tag from the file's first 8,192 bytes: cut inside a character, its parser steps over
// the zero that ends them and reads on past its buffer. It keeps a value given as an element by
// writing that element on one line: after text, JUCE's writer indents what follows and writes its
// line breaks, which for one line are a null pointer (a crash at every start). JUCE's standalone
// decodes "filterState" into a block of the size written before its dot: -1 throws std::bad_alloc
// at every start.
TEST_F (SettingsFileGuardTest, FilesJuceReadsBadlyAreMovedAside)
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";
    // The root's start tag with `tail` at its end, of which the first `beforeCut` bytes are inside the
    // first 8,192.
    const auto rootPastFirstPass = [&] (const std::string& tail, size_t beforeCut) {
        const auto start = header + "<PROPERTIES x=\"";
        return start + std::string (8192 - start.size() - beforeCut, 'A') + tail + "\"/>";
    };
    const struct
    {
        const char* name;
        const BoundedXml::Limits& limits;
        std::string text;
    } cases[] = {
        { "\"audioSetup\" holding an instruction, then text", SettingsFileGuard::standaloneLimits(),
          header
              + "<PROPERTIES>\n  <VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP deviceType=&quot;ALSA&quot;&gt;"
                "&lt;?p?&gt;x&lt;/DEVICESETUP&gt;\"/>\n</PROPERTIES>\n" },
        { "the first pass cut inside a character of 3 bytes", SettingsFileGuard::standaloneLimits(),
          rootPastFirstPass ("\xe2\x82\xac", 1) },
        { "the first pass cut inside a character of 4 bytes", SettingsFileGuard::editorLimits(),
          rootPastFirstPass ("\xf0\x9d\x84\x9e", 2) },
        { "a value's element holding text, then an element with a child", SettingsFileGuard::standaloneLimits(),
          header
              + "<PROPERTIES>\n  <VALUE name=\"audioSetup\"><DEVICESETUP>x<MIDIINPUT><a/></MIDIINPUT></DEVICESETUP>"
                "</VALUE>\n</PROPERTIES>\n" },
        { "a value's element holding text, then an element with long attributes", SettingsFileGuard::editorLimits(),
          header + "<PROPERTIES>\n  <VALUE name=\"sizeRatio\"><a>x<b n=\"" + std::string (64, 'a')
              + "\" m=\"\"/></a></VALUE>\n</PROPERTIES>\n" },
        { "the state of a negative size", SettingsFileGuard::standaloneLimits(),
          header + "<PROPERTIES>\n  <VALUE name=\"filterState\" val=\"-1.AAAA\"/>\n</PROPERTIES>\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DamagedSettings::write (file, c.text);
        EXPECT_EQ (SettingsFileGuard::check (file, c.limits), Verdict::movedAside);
    }
}

// Failing until the guard passes it, or a lone surrogate is kept out of what JUCE writes: a Linux path
// is any bytes, and JUCE decodes those of a lone surrogate into its String and writes it as
// "&#55296;", which the walk refuses; the standalone's settings would be lost at every start.
TEST_F (SettingsFileGuardTest, APathHoldingALoneSurrogateAsJuceWritesItPasses)
{
    const auto path = juce::String::fromUTF8 ("/home/a\xed\xa0\x80"
                                              "b/state.vandrel");
    {
        juce::PropertiesFile written (file, options());
        written.setValue ("lastStateFile", path);
        ASSERT_TRUE (written.save());
    }

    EXPECT_EQ (SettingsFileGuard::check (file, SettingsFileGuard::standaloneLimits()), Verdict::passed);
}
