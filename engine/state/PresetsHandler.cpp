#include "engine/state/PresetsHandler.h"

#include <juce_gui_basics/juce_gui_basics.h> // juce::PopupMenu: the scan fills the menu bar's presets menu
#include <algorithm>

#include "engine/PluginConstants.h"
#include "engine/VandrelAudioProcessor.h"
#include "engine/platform/NativePaths.h"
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

bool isPresetFile (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (".xml");
}

// One listed entry: the file as shown, and its path as the file system names it.
struct Listed
{
    juce::File shown;
    std::string path;
};

// The visible folders or preset files of a folder, sorted by the names shown (ignoring case).
std::vector<Listed> listVisible (const std::string& folderPath, const juce::String& shownFolder, bool folders)
{
    std::vector<Listed> listed;
    for (const auto& entry : NativePaths::listFolder (folderPath))
    {
        if (entry.name.startsWithChar ('.') || entry.isFolder != folders)
            continue;

        // Put together by hand: getChildFile would take a name starting with "~" for a path.
        Listed item { juce::File (shownFolder + "/" + entry.name), entry.path };
        if (folders || (isPresetFile (item.shown) && NativePaths::isRegularFile (entry.path)))
            listed.push_back (std::move (item));
    }

    std::sort (listed.begin(), listed.end(), [] (const Listed& a, const Listed& b) {
        const auto& pathA = a.shown.getFullPathName();
        const auto& pathB = b.shown.getFullPathName();
        // Names differing only in case, or only in bytes shown alike, keep a fixed order.
        if (const auto order = pathA.compareIgnoreCase (pathB); order != 0)
            return order < 0;
        if (const auto order = pathA.compare (pathB); order != 0)
            return order < 0;
        return a.path < b.path;
    });
    return listed;
}
} // namespace

PresetsHandler::PresetsHandler (VandrelAudioProcessor& owner, const ProcessingThread& ownerProcessingThread)
    : processor (owner),
      processingThread (ownerProcessingThread)
{
    noteMessageThread();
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
        current = StateBlob::boundedProgramName (name);
    });
    notifyListener();
}

void PresetsHandler::setProgramDescription (const juce::String& text, bool notify)
{
    programDescription.set (StateBlob::boundedDescription (text));
    if (notify)
        notifyListener();
}

void PresetsHandler::notifyListener()
{
    if (! noteMessageThread())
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
    // message loop. Changes made inside a block wait for the timer, wherever the block runs. The
    // thread is compared with the message thread seen last, not asked of JUCE, which takes a mutex:
    // this runs on the audio thread too.
    if (! processingThread.isCurrent() && messageThread.load() == juce::Thread::getCurrentThreadId())
        deliverPendingChanges();
}

bool PresetsHandler::noteMessageThread()
{
    if (! isOnMessageThread())
        return false;

    messageThread.store (juce::Thread::getCurrentThreadId());
    return true;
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
    noteMessageThread();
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
    presetPaths.clear();
    if (menu != nullptr)
        menu->clear();

    const auto rootPath = presetsRoot.getFullPathName();
    for (const auto& folder : listVisible (rootPath.toStdString(), rootPath, true))
    {
        const auto files = listVisible (folder.path, folder.shown.getFullPathName(), false);
        const auto base = presetFiles.size();

        juce::PopupMenu subMenu;
        for (size_t j = 0; j < files.size(); ++j)
        {
            presetFiles.add (files[j].shown);
            presetPaths.push_back (files[j].path);
            subMenu.addItem (base + (int) j + 1, presetNameOf (files[j].shown), true, false);
        }

        if (menu != nullptr)
            menu->addSubMenu (folder.shown.getFileName(), subMenu, true);
    }
}

bool PresetsHandler::loadPresetFile (const juce::File& file)
{
    return loadPresetPath (file.getFullPathName().toStdString());
}

bool PresetsHandler::loadPreset (int index)
{
    return juce::isPositiveAndBelow (index, (int) presetPaths.size()) && loadPresetPath (presetPaths[(size_t) index]);
}

bool PresetsHandler::loadPresetPath (const std::string& path)
{
    if (path.empty() || ! NativePaths::isRegularFile (path))
        return false;

    // One byte past the limit, so that a file grown past it is seen as too large.
    // A failed read leaves the block empty, and the loader refuses it. Parsed once, by the loader.
    juce::MemoryBlock block;
    NativePaths::readFile (path, (size_t) maxPresetFileBytes + 1, block);
    if ((juce::int64) block.getSize() > maxPresetFileBytes)
        return false;

    return processor.loadState (block.getData(), (int) block.getSize());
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
