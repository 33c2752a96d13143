#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/SettingsFileGuard.h"
#include "engine/platform/SettingsShape.h"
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

        // Saved again as JUCE saves it, it passes again.
        read.setNeedsToBeSaved (true);
        ASSERT_TRUE (read.save());
        EXPECT_EQ (SettingsFileGuard::check (file, c.limits), Verdict::passed);
    }
}

namespace
{
const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";

// A settings file of these VALUE elements.
std::string fileOf (const std::string& values)
{
    return header + "<PROPERTIES>\n" + values + "</PROPERTIES>\n";
}

// A value as JUCE writes text: in "val", escaped.
std::string textValue (const juce::String& name, const juce::String& text)
{
    juce::XmlElement value ("VALUE");
    value.setAttribute ("name", name);
    value.setAttribute ("val", text);
    return "  " + value.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString() + "\n";
}

// The audio set-up given as an element, as JUCE writes one, or as any text of XML.
std::string setupValue (const std::string& deviceSetup)
{
    return "  <VALUE name=\"audioSetup\">" + deviceSetup + "</VALUE>\n";
}

// JUCE's device manager's element, with one attribute more or changed.
std::string setupWith (const std::string& attribute, const std::string& value)
{
    return setupValue ("<DEVICESETUP deviceType=\"ALSA\" " + attribute + "=\"" + value + "\"/>");
}

std::string digits (int count)
{
    std::string text (1, '1');
    text.resize ((size_t) count, '0');
    return text;
}

juce::String characters (const char* utf8, int count)
{
    return juce::String::repeatedString (juce::CharPointer_UTF8 (utf8), count);
}

// A name of that many characters, beyond ASCII but for its first.
std::string nameOf (int length)
{
    return ("d" + characters ("\xc3\xa9", length - 1)).toStdString();
}

juce::BigInteger channels (std::initializer_list<int> bits)
{
    juce::BigInteger mask;
    for (const auto bit : bits)
        mask.setBit (bit);
    return mask;
}

// JUCE's device manager's element (AudioDeviceManager::updateXml), with its MIDI inputs and the
// first of them as the MIDI output.
std::unique_ptr<juce::XmlElement> deviceSetup (const juce::String& name, double rate, const juce::BigInteger& inputs,
                                               const juce::StringArray& midiInputs = {})
{
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", "ALSA");
    setup->setAttribute ("audioOutputDeviceName", name);
    setup->setAttribute ("audioInputDeviceName", name);
    setup->setAttribute ("audioDeviceRate", rate);
    setup->setAttribute ("audioDeviceBufferSize", 256);
    setup->setAttribute ("audioDeviceInChans", inputs.toString (2));
    setup->setAttribute ("audioDeviceOutChans", channels ({ 0, 1 }).toString (2));
    for (int i = 0; i < midiInputs.size(); ++i)
    {
        auto* input = setup->createNewChildElement ("MIDIINPUT");
        input->setAttribute ("name", midiInputs[i]);
        input->setAttribute ("identifier", juce::String (20 + i) + ":0");
    }
    if (! midiInputs.isEmpty())
    {
        setup->setAttribute ("defaultMidiOutput", midiInputs[0]);
        setup->setAttribute ("defaultMidiOutputDevice", "20:0");
    }
    return setup;
}
} // namespace

// Every shape JUCE's standalone holder, device manager and PropertiesFile write passes, and so does the
// file JUCE saves after reading it (at every quit), also from a file edited by hand.
TEST_F (SettingsFileGuardTest, EveryShapeJuceWritesPassesAndSoDoesItsSave)
{
    const auto studio = juce::String (juce::CharPointer_UTF8 ("Ger\xc3\xa4t \xe2\x80\x9cStudio\xe2\x80\x9d <2> & co"));
    const auto longest = juce::String (nameOf (SettingsShape::maxNameLength));
    struct Case
    {
        std::string name;
        std::function<void (juce::PropertiesFile&)> write; // none: the text below, as a hand wrote it
        std::string text = {};
    };
    std::vector<Case> cases = {
        { "a device set-up with MIDI inputs, channel masks, a MIDI output and names beyond ASCII",
          [&] (auto& f) {
              f.setValue ("audioSetup",
                          deviceSetup (studio, 48000.0, channels ({ 0, 1, 5 }), { studio + " 1", "Through" }).get());
          } },
        { "no device set-up", [] (auto& f) { f.setValue ("audioSetup", (const juce::XmlElement*) nullptr); } },
        { "the widest channel masks and the longest names",
          [&] (auto& f) {
              f.setValue ("audioSetup", deviceSetup (longest, 44100.0,
                                                     channels ({ SettingsShape::maxChannelDigits - 1 }), { longest })
                                            .get());
          } },
        { "no channels at all", [] (auto& f) { f.setValue ("audioSetup", deviceSetup ("hw:0", 44100.0, {}).get()); } },
        { "a last state file with '<', '&', quotes and characters beyond ASCII",
          [&] (auto& f) { f.setValue ("lastStateFile", "/home/me/<?p?>x <b> & \"" + studio + "\".xml"); } },
        { "the longest last state file",
          [&] (auto& f) {
              f.setValue ("lastStateFile", "/" + characters ("\xc3\xa9", SettingsShape::maxPathLength - 1));
          } },
        { "numbers",
          [] (auto& f) {
              f.setValue ("windowX", -12000);
              f.setValue ("sizeRatio", 1.5);
              f.setValue ("shouldMuteInput", false);
          } },
        { "the device set-up of an older JUCE, one name for both directions",
          {},
          fileOf ("  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"JACK\" audioDeviceName=\"system\"/>\n"
                  "  </VALUE>\n") },
        { "the device set-up given as text",
          {},
          fileOf (textValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\"><MIDIINPUT name=\"a\"/></DEVICESETUP>")) },
        { "characters beyond ASCII as they are, up to what JUCE writes back as references",
          {},
          fileOf ("  <VALUE name=\"notes\" val=\"/" + characters ("\xc3\xa9", 8190).toStdString() + "\"/>\n"
                  + setupValue ("<DEVICESETUP audioOutputDeviceName=\"" + nameOf (SettingsShape::maxNameLength)
                                + "\"/>")) },
    };
    // Sample rates in every form JUCE writes a double.
    for (const auto rate : { 0.0, 8000.0, 22050.5, 1.0e6, 2.5e-6, 1.234567890123457e300 })
        cases.push_back ({ "a sample rate of " + juce::String (rate).toStdString(), [rate] (auto& f) {
                              f.setValue ("audioSetup", deviceSetup ("hw:0", rate, channels ({ 0 })).get());
                          } });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        file.deleteFile();
        if (c.write)
        {
            juce::PropertiesFile written (file, options());
            c.write (written);
            ASSERT_TRUE (written.save());
        }
        else
        {
            DamagedSettings::write (file, c.text);
        }
        const auto before = DamagedSettings::contentOf (file);

        EXPECT_EQ (SettingsFileGuard::check (file, SettingsFileGuard::standaloneLimits()), Verdict::passed);
        EXPECT_TRUE (DamagedSettings::contentOf (file) == before);

        // As at quit: the device manager hands back the set-up it read, and the file is saved whole.
        {
            juce::PropertiesFile read (file, options());
            const auto setup = read.getXmlValue ("audioSetup");
            read.setValue ("audioSetup", setup.get());
            read.setNeedsToBeSaved (true);
            ASSERT_TRUE (read.save());
        }
        EXPECT_EQ (SettingsFileGuard::check (file, SettingsFileGuard::standaloneLimits()), Verdict::passed);
        EXPECT_FALSE (damaged.exists());
    }
}

// What JUCE does not write is damage, moved aside before JUCE reads it: text in the device set-up (its
// writer crashed at quit), channel masks longer than any device's (minutes to read), XML in any other
// value (parsed at every save, deeper than the file allows once saved), and what JUCE would write back
// past the file's limits.
TEST_F (SettingsFileGuardTest, ShapesJuceNeverWritesAreMovedAside)
{
    const juce::String ideographicSpace (juce::CharPointer_UTF8 ("\xe3\x80\x80"));
    const auto longName = nameOf (SettingsShape::maxNameLength + 1);
    const auto number = [] (const std::string& value) { return setupWith ("audioDeviceRate", value); };
    const auto bufferSize = [] (const std::string& value) { return setupWith ("audioDeviceBufferSize", value); };
    const auto manyValues = [] (int count) {
        std::string values;
        for (int i = 0; i < count; ++i)
            values += "  <VALUE name=\"v" + std::to_string (i) + "\" val=\"1\"/>\n";
        return values;
    };
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        // The device set-up.
        { "text in the device set-up", fileOf (setupValue ("<DEVICESETUP deviceType=\"ALSA\">x</DEVICESETUP>")) },
        { "text, then an element, in the device set-up",
          fileOf (setupValue ("<DEVICESETUP audioOutputDeviceName=\"gone\">x<a><b/></a></DEVICESETUP>")) },
        { "a CDATA section in the device set-up", fileOf (setupValue ("<DEVICESETUP><![CDATA[x]]></DEVICESETUP>")) },
        { "text in a MIDI input",
          fileOf (setupValue ("<DEVICESETUP><MIDIINPUT name=\"a\">x</MIDIINPUT></DEVICESETUP>")) },
        { "an element in a MIDI input",
          fileOf (setupValue ("<DEVICESETUP><MIDIINPUT name=\"a\"><MIDIINPUT/></MIDIINPUT></DEVICESETUP>")) },
        { "a child other than a MIDI input",
          fileOf (setupValue ("<DEVICESETUP><MIDIOUTPUT name=\"a\"/></DEVICESETUP>")) },
        { "an attribute JUCE does not write", fileOf (setupWith ("audioDeviceInChannels", "11")) },
        { "an attribute of a MIDI input JUCE does not write",
          fileOf (setupValue ("<DEVICESETUP><MIDIINPUT name=\"a\" port=\"1\"/></DEVICESETUP>")) },
        { "an attribute twice", fileOf (setupWith ("deviceType", "JACK")) },
        { "a channel mask a digit longer than the widest",
          fileOf (setupWith ("audioDeviceInChans", digits (SettingsShape::maxChannelDigits + 1))) },
        { "a channel mask of other digits", fileOf (setupWith ("audioDeviceOutChans", "012")) },
        { "a channel mask with a space", fileOf (setupWith ("audioDeviceOutChans", "1 1")) },
        { "a negative channel mask", fileOf (setupWith ("audioDeviceInChans", "-1")) },
        { "an empty channel mask", fileOf (setupWith ("audioDeviceInChans", "")) },
        { "a sample rate that is a word", fileOf (number ("fast")) },
        { "a sample rate of two points", fileOf (number ("48000.0.0")) },
        { "an infinite sample rate", fileOf (number ("1e999")) },
        { "a negative sample rate", fileOf (number ("-48000.0")) },
        { "a sample rate followed by a space", fileOf (number ("48000 ")) },
        { "a sample rate longer than JUCE writes", fileOf (number ("4" + std::string (32, '0'))) },
        { "a buffer size with a point", fileOf (bufferSize ("512.0")) },
        { "a negative buffer size", fileOf (bufferSize ("-512")) },
        { "a buffer size past the largest int", fileOf (bufferSize ("2147483648")) },
        { "an empty buffer size", fileOf (bufferSize ("")) },
        { "a device name a character longer than the longest", fileOf (setupWith ("audioOutputDeviceName", longName)) },
        { "a MIDI input name a character longer than the longest",
          fileOf (setupValue ("<DEVICESETUP><MIDIINPUT name=\"" + longName + "\"/></DEVICESETUP>")) },
        { "another root than the device set-up", fileOf (setupValue ("<DEVICE deviceType=\"ALSA\"/>")) },
        { "a device set-up given as text that is no XML", fileOf (textValue ("audioSetup", "ALSA")) },
        { "a device set-up given as text holding an instruction, then text",
          fileOf (textValue ("audioSetup", "<DEVICESETUP><?p?>x</DEVICESETUP>")) },
        { "a device set-up given as text nested 20 deep",
          fileOf (textValue ("audioSetup", "<DEVICESETUP>" + juce::String::repeatedString ("<a>", 20)
                                               + juce::String::repeatedString ("</a>", 20) + "</DEVICESETUP>")) },
        // The file.
        { "another root than PROPERTIES", header + "<SETTINGS>\n  <VALUE name=\"windowX\" val=\"1\"/>\n</SETTINGS>\n" },
        { "an attribute on the root", header + "<PROPERTIES version=\"2\">\n</PROPERTIES>\n" },
        { "text in the root", fileOf ("x\n  <VALUE name=\"windowX\" val=\"1\"/>\n") },
        { "a child other than a value", fileOf ("  <ITEM name=\"windowX\" val=\"1\"/>\n") },
        { "a value without a name", fileOf ("  <VALUE val=\"1\"/>\n") },
        { "a value with an empty name", fileOf ("  <VALUE name=\"\" val=\"1\"/>\n") },
        { "a value with an attribute JUCE does not write",
          fileOf ("  <VALUE name=\"windowX\" val=\"1\" type=\"int\"/>\n") },
        { "a value with a name twice", fileOf ("  <VALUE name=\"windowX\" name=\"windowY\" val=\"1\"/>\n") },
        { "two values of one name", fileOf (textValue ("windowX", "1") + textValue ("windowX", "2")) },
        { "a value given as text and as an element",
          fileOf ("  <VALUE name=\"audioSetup\" val=\"\"><DEVICESETUP/></VALUE>\n") },
        { "a value given as two elements", fileOf (setupValue ("<DEVICESETUP/><DEVICESETUP/>")) },
        { "a value holding text", fileOf ("  <VALUE name=\"windowX\">1</VALUE>\n") },
        { "another value given as an element", fileOf ("  <VALUE name=\"lastStateFile\"><a/></VALUE>\n") },
        { "another value holding XML", fileOf (textValue ("lastStateFile", "<a/>")) },
        { "another value holding a comment and XML", fileOf (textValue ("lastStateFile", "<!--c--><a/>")) },
        { "another value holding XML after white space", fileOf (textValue ("lastStateFile", " \n\t<a/>")) },
        { "another value holding XML after an ideographic space",
          fileOf (textValue ("lastStateFile", ideographicSpace + "<a/>")) },
        { "a last state file longer than any path",
          fileOf (
              textValue ("lastStateFile", "/" + juce::String::repeatedString ("a", SettingsShape::maxPathLength))) },
        // What JUCE would write back.
        { "a value JUCE would write back too long for its references",
          fileOf ("  <VALUE name=\"notes\" val=\"/" + characters ("\xc3\xa9", 8192).toStdString() + "\"/>\n") },
        { "values JUCE would write back with more references than a file holds",
          fileOf ("  <VALUE name=\"a\" val=\"" + nameOf (6000) + "\"/>\n  <VALUE name=\"b\" val=\"" + nameOf (6000)
                  + "\"/>\n  <VALUE name=\"c\" val=\"" + nameOf (6000) + "\"/>\n") },
        { "a device set-up given as text whose MIDI inputs JUCE would write back past the elements a file holds",
          fileOf (manyValues (1700)
                  + textValue ("audioSetup", "<DEVICESETUP>" + juce::String::repeatedString ("<MIDIINPUT/>", 400)
                                                 + "</DEVICESETUP>")) },
    };

    for (const auto& kind : kinds)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (kind.name) + ": " + c.name);
            DamagedSettings::write (file, c.text);
            damaged.deleteFile();

            EXPECT_EQ (SettingsFileGuard::check (file, kind.limits), Verdict::movedAside);
        }
    }
}

// JUCE's standalone holder allocates the size written before the dot of its saved state.
TEST (SettingsFileGuardState, OnlyAStateOfASizeThePluginReadsIsDecoded)
{
    const struct
    {
        const char* base64;
        bool decodable;
    } cases[] = {
        { "1864.VC2!AAAAzHjaxVbbbtsw", true },
        { "1048576.A", true },
        { "0.", true },
        { "1048577.A", false },
        { "-1.AAAA", false },
        { "+5.A", false },
        { "12a.A", false },
        { ".A", false },
        { "1234567890.A", false },
        { "AAAA", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsFileGuard::isDecodableState (c.base64), c.decodable) << c.base64;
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
// line breaks, which for one line are a null pointer (a crash at every start).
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
