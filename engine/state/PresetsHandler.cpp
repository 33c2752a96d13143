#include "engine/state/PresetsHandler.h"

#include <juce_gui_basics/juce_gui_basics.h> // juce::PopupMenu: the scan fills the menu bar's presets menu
#include <algorithm>

#include "engine/PluginConstants.h"
#include "engine/platform/PlatformFolders.h"
#include "engine/state/Programs.h"
#include "engine/state/StateBlob.h"

namespace
{
bool isOnMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

bool endsWithModifiedMark (const juce::String& name)
{
    return name.isNotEmpty() && name.getLastCharacter() == '*';
}

void sortIgnoringCase (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const auto& pathA = a.getFullPathName();
        const auto& pathB = b.getFullPathName();
        const auto order = pathA.compareIgnoreCase (pathB);
        // Names differing only in case keep a fixed order.
        return order != 0 ? order < 0 : pathA.compare (pathB) < 0;
    });
}

bool isPresetFile (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (".xml");
}

juce::Array<juce::File> listPresetFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*"))
        if (isPresetFile (file) && PlatformFolders::isExistingFile (file))
            files.add (file);

    sortIgnoringCase (files);
    return files;
}

// Reads at most limit + 1 bytes, so that a file grown past the limit is seen as too large.
bool readWholeFile (const juce::File& file, juce::int64 limit, juce::MemoryBlock& destination)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return false;

    stream.readIntoMemoryBlock (destination, (ssize_t) (limit + 1));
    return true;
}
} // namespace

PresetsHandler::PresetsHandler (juce::AudioProcessor& owner, const ProcessingThread& ownerProcessingThread)
    : processor (owner), processingThread (ownerProcessingThread)
{
    startTimer (deliveryIntervalMs);
}

PresetsHandler::~PresetsHandler()
{
    stopTimer();
}

void PresetsHandler::setProgramName (const juce::String& name)
{
    programName.update ([&] (juce::String& current) {
        modifiedPending.store (false);
        current = name;
    });
    notifyListener();
}

void PresetsHandler::setProgramDescription (const juce::String& text, bool notify)
{
    programDescription.set (text);
    if (notify)
        notifyListener();
}

void PresetsHandler::notifyListener()
{
    if (! isOnMessageThread())
    {
        reportPending.store (true);
        return;
    }

    if (auto* l = listener.load())
        l->presetNameChanged (programName.get());
}

juce::String PresetsHandler::getHostProgramName() const
{
    const auto name = programName.get();
    return name.isNotEmpty() ? name : juce::String (StateBlob::unnamedProgramName);
}

void PresetsHandler::parameterChanged (const juce::String&, float)
{
    modifiedPending.store (true);

    // An edit on the message thread shows at once: a host may save right after it, or run no
    // message loop. Changes made inside a block wait for the timer, wherever the block runs.
    if (isOnMessageThread() && ! processingThread.isCurrent())
        deliverPendingChanges();
}

void PresetsHandler::deliverPendingChanges()
{
    // Flag and name change together, so a name set meanwhile by another thread never gets a
    // "*" meant for the program it replaced.
    const auto marked = programName.update ([this] (juce::String& name) {
        if (! modifiedPending.exchange (false) || endsWithModifiedMark (name))
            return false;

        name << "*";
        return true;
    });

    if (reportPending.exchange (false) || marked)
        notifyListener();
}

void PresetsHandler::timerCallback()
{
    deliverPendingChanges();
}

juce::String PresetsHandler::presetNameOf (const juce::File& file)
{
    const auto name = file.getFileName();
    return isPresetFile (file) ? name.dropLastCharacters (4) : name;
}

juce::String PresetsHandler::presetFileNameFor (const juce::String& programName)
{
    const juce::String extension (".xml");
    juce::String name;
    for (auto c = programName.getCharPointer(); ! c.isEmpty(); ++c)
    {
        // Enough for the longest name allowed, however long the program's name.
        if (name.getNumBytesAsUTF8() + (size_t) extension.length() >= (size_t) maxPresetFileNameBytes)
            break;
        const auto character = *c;
        if (character == '/')
            name << '-';
        else if (character >= ' ' && character != 0x7f)
            name << juce::String::charToString (character);
    }
    while (name.getNumBytesAsUTF8() + (size_t) extension.length() > (size_t) maxPresetFileNameBytes)
        name = name.dropLastCharacters (1);

    // Without the modified mark; a leading dot would hide the file from the presets menu.
    name = name.trim().trimCharactersAtEnd ("*").trimEnd().trimCharactersAtStart (".").trimStart();
    return (name.isNotEmpty() ? name : untitledPresetName) + extension;
}

bool PresetsHandler::isSystemDescription (const juce::String& text)
{
    if (text == defaultProgramDescription || text == Programs::randomProgramDescription)
        return true;

    // The state's own wording around a program name: the name is marked to find where it goes.
    const juce::String nameMark ("\x01");
    const auto basedOn = StateBlob::programDescriptionOf (juce::XmlElement ("state"), nameMark);
    const auto before = basedOn.upToFirstOccurrenceOf (nameMark, false, false);
    const auto after = basedOn.fromFirstOccurrenceOf (nameMark, false, false);
    return text.length() >= before.length() + after.length() && text.startsWith (before) && text.endsWith (after);
}

void PresetsHandler::scanPresets (juce::PopupMenu* menu)
{
    scanPresets (menu, productFolder());
}

void PresetsHandler::scanPresets (juce::PopupMenu* menu, const juce::File& presetsRoot)
{
    presetFiles.clear();
    if (menu != nullptr)
        menu->clear();

    auto folders = presetsRoot.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false, "*");
    sortIgnoringCase (folders);

    for (const auto& folder : folders)
    {
        const auto files = listPresetFiles (folder);
        const auto base = presetFiles.size();
        presetFiles.addArray (files);

        juce::PopupMenu subMenu;
        for (int j = 0; j < files.size(); ++j)
            subMenu.addItem (base + j + 1, presetNameOf (files.getReference (j)), true, false);

        if (menu != nullptr)
            menu->addSubMenu (folder.getFileName(), subMenu, true);
    }
}

bool PresetsHandler::loadPresetFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! PlatformFolders::isExistingFile (file))
        return false;

    if (file.getSize() > maxPresetFileBytes)
        return false;

    juce::MemoryBlock block;
    const auto wasRead = readWholeFile (file, maxPresetFileBytes, block);
    if (! wasRead)
        block.reset();
    else if ((juce::int64) block.getSize() > maxPresetFileBytes)
        return false;

    const auto* data = block.getData();
    const auto size = (int) block.getSize();
    const auto accepted = wasRead && StateBlob::read (data, size) != nullptr;
    processor.setStateInformation (data, size);
    return accepted;
}

void addListenerToAllParameters (juce::AudioProcessorValueTreeState& parameters,
                                 juce::AudioProcessorValueTreeState::Listener* listener)
{
    const auto xml = parameters.copyState().createXml();
    if (xml == nullptr)
        return;

    for (auto* child : xml->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("PARAM"))
            parameters.addParameterListener (child->getStringAttribute ("id"), listener);
}
