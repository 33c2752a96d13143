// A settings file as the program opens, uses and saves it: the guard's verdict, and when it passes,
// JUCE's PropertiesFile (its first pass over the root's start tag in the first 8,192 bytes, then the
// whole file), JUCE's parser over the whole file, the audio set-up read as the standalone's device
// manager reads it and written back on one line as at quit, "filterState" decoded and read as the
// standalone restores the state, and the file saved as PropertiesFile saves it. What JUCE saves
// from a file the guard passed must pass the guard again. Every step is timed. The first byte picks
// the standalone's or the editor's limits.
#include <juce_data_structures/juce_data_structures.h>
#include <unistd.h>

#include "FuzzChecks.h"
#include "engine/platform/SettingsFileGuard.h"
#include "engine/state/StateDocument.h"

namespace
{
// One file per process, in TMPDIR: the guard reads and moves files by path.
const juce::File& settingsFile()
{
    static const auto file = [] {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vandrel-fuzz-settings-" + juce::String (getpid()));
        folder.createDirectory();
        return folder.getChildFile ("Vandrel.settings");
    }();
    return file;
}

void write (const juce::File& file, const uint8_t* data, size_t size)
{
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk() || ! out.write (data, size))
        FuzzChecks::fail ("could not write the settings file");
}

// As the programs open their files; saved only when asked to.
juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Vandrel";
    o.filenameSuffix = "settings";
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.millisecondsBeforeSaving = -1;
    return o;
}

// What AudioDeviceManager::initialiseFromXML reads of the set-up it is given (the devices it names
// are not there: it keeps the element as it is), and what it reads it with.
void readAsTheDeviceManagerDoes (const juce::XmlElement& setup)
{
    juce::StringArray names;
    for (const auto* name : { "audioDeviceName", "audioInputDeviceName", "audioOutputDeviceName", "deviceType",
                              "defaultMidiOutput", "defaultMidiOutputDevice" })
        names.add (setup.getStringAttribute (name));
    for (const auto* input : setup.getChildWithTagNameIterator ("MIDIINPUT"))
        names.add (input->getStringAttribute ("name") + input->getStringAttribute ("identifier"));

    juce::ignoreUnused (setup.getIntAttribute ("audioDeviceBufferSize", 512),
                        setup.getDoubleAttribute ("audioDeviceRate", 44100.0));

    for (const auto* mask : { "audioDeviceInChans", "audioDeviceOutChans" })
    {
        juce::BigInteger channels;
        channels.parseString (setup.getStringAttribute (mask, "11"), 2);
        juce::ignoreUnused (channels.countNumberOfSetBits());
    }
}

// The standalone program from its start to its quit, or the editor from its opening to its closing,
// on a file the guard passed.
void useAsTheProgramDoes (const juce::File& file, size_t size, bool standalone)
{
    FuzzChecks::timed ("JUCE's parser took too long over a settings file the guard passed", size, [&] {
        if (juce::XmlDocument (file).getDocumentElement() == nullptr)
            FuzzChecks::fail ("JUCE's parser gave no element for a settings file the guard passed");
        return true;
    });

    const auto properties =
        FuzzChecks::timed ("JUCE took too long to open a settings file the guard passed", size,
                           [&] { return std::make_unique<juce::PropertiesFile> (file, options()); });

    // StandalonePluginHolder::reloadAudioDeviceState, then the device manager.
    auto setup = FuzzChecks::timed ("JUCE's parser took too long over the audio set-up", size,
                                    [&] { return properties->getXmlValue ("audioSetup"); });
    if (setup != nullptr && setup->hasTagName ("DEVICESETUP"))
        FuzzChecks::timed ("the device manager took too long over the audio set-up", size, [&] {
            readAsTheDeviceManagerDoes (*setup);
            return true;
        });
    else
        setup = nullptr;

    // As the standalone program restores its state: a state JUCE's holder could not decode safely is
    // dropped first (StandaloneApp), then JUCE decodes it (StandalonePluginHolder::reloadPluginState).
    const auto saved = properties->getValue ("filterState");
    juce::MemoryBlock state;
    if (SettingsFileGuard::isDecodableState (saved) && state.fromBase64Encoding (saved) && state.getSize() > 0)
        StateDocument::read (state.getData(), (int) state.getSize());

    // At quit: the window's place and the set-up on one line (saveAudioDeviceState); the editor's
    // size. PropertiesFile then parses every value again as it saves.
    FuzzChecks::timed ("JUCE took too long to save a settings file the guard passed", size, [&] {
        if (standalone)
        {
            properties->setValue ("windowX", properties->getIntValue ("windowX"));
            properties->setValue ("shouldMuteInput", properties->getBoolValue ("shouldMuteInput", true));
            properties->setValue ("audioSetup", setup.get());
        }
        else
        {
            properties->setValue ("sizeRatio", properties->getDoubleValue ("sizeRatio", 1.0));
        }
        properties->setNeedsToBeSaved (true);
        if (! properties->save())
            FuzzChecks::fail ("JUCE could not save a settings file the guard passed");
        return true;
    });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const bool standalone = data[0] % 2 == 0;
    const auto& limits = standalone ? SettingsFileGuard::standaloneLimits() : SettingsFileGuard::editorLimits();
    const auto& file = settingsFile();
    write (file, data + 1, size - 1);

    const auto verdict = SettingsFileGuard::check (file, limits);
    if (verdict == SettingsFileGuard::Verdict::passed)
    {
        useAsTheProgramDoes (file, size, standalone);
        if (SettingsFileGuard::check (file, limits) != SettingsFileGuard::Verdict::passed)
            FuzzChecks::fail ("the guard moved aside what JUCE saved from a file it passed");
    }
    else if (verdict != SettingsFileGuard::Verdict::movedAside)
    {
        FuzzChecks::fail ("the guard could neither pass nor move aside a regular file");
    }

    SettingsFileGuard::damagedCopyOf (file).deleteFile();
    return 0;
}
