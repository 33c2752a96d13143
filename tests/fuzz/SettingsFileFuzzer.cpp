// A settings file as the program opens it: the guard's verdict, and when it passes, JUCE's
// PropertiesFile (its first pass over the root's start tag in the first 8,192 bytes, then the
// whole file), JUCE's parser over the whole file, every value parsed as XML (as the standalone
// reads "audioSetup") and "filterState" decoded and read as the standalone restores the state.
// The first byte picks the standalone's or the editor's limits.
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

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Vandrel";
    o.filenameSuffix = "settings";
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.millisecondsBeforeSaving = -1;
    o.doNotSave = true;
    return o;
}

void readAsJuceDoes (const juce::File& file, size_t size)
{
    FuzzChecks::timed ("JUCE's parser took too long over a settings file the guard passed", size, [&] {
        if (juce::XmlDocument (file).getDocumentElement() == nullptr)
            FuzzChecks::fail ("JUCE's parser gave no element for a settings file the guard passed");
        return true;
    });

    const auto properties =
        FuzzChecks::timed ("JUCE took too long to open a settings file the guard passed", size,
                           [&] { return std::make_unique<juce::PropertiesFile> (file, options()); });
    for (const auto& key : properties->getAllProperties().getAllKeys())
        FuzzChecks::timed ("JUCE's parser took too long over a value", size,
                           [&] { return properties->getXmlValue (key); });

    // As the standalone program restores its state: a state JUCE's holder could not decode safely is
    // dropped first (StandaloneApp), then JUCE decodes it (StandalonePluginHolder::reloadPluginState).
    const auto saved = properties->getValue ("filterState");
    juce::MemoryBlock state;
    if (SettingsFileGuard::isDecodableState (saved) && state.fromBase64Encoding (saved) && state.getSize() > 0)
        StateDocument::read (state.getData(), (int) state.getSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto& limits = data[0] % 2 == 0 ? SettingsFileGuard::standaloneLimits() : SettingsFileGuard::editorLimits();
    const auto& file = settingsFile();
    write (file, data + 1, size - 1);

    const auto verdict = SettingsFileGuard::check (file, limits);
    if (verdict == SettingsFileGuard::Verdict::passed)
        readAsJuceDoes (file, size);
    else if (verdict != SettingsFileGuard::Verdict::movedAside)
        FuzzChecks::fail ("the guard could neither pass nor move aside a regular file");

    SettingsFileGuard::damagedCopyOf (file).deleteFile();
    return 0;
}
