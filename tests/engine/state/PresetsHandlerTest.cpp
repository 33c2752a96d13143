/*
 * Tests PresetsHandler: scanning a folder of preset folders into a popup menu and into the
 * parallel presetFiles list, loading entries from that list or loading a file directly, deriving
 * names and file names, and the "*" that marks a program name as edited. The fixture gives each
 * test a fresh temporary folder and a processor whose presetsHandler is under test. A parameter
 * change made on the message thread marks the name at once. A change or state load made on any
 * other thread stays pending until deliverPendingChanges, the handler's timer or a save applies
 * it, and the listener is only ever called on the message thread. Tests that install a
 * RecordingListener set presets.listener back to nullptr before the recorder goes out of scope.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "engine/state/PresetsHandler.h"
#include "engine/state/Programs.h"
#include "engine/state/StateBlob.h"
#include "support/ComponentHarness.h"
#include "tests/engine/state/StateTestSupport.h"

using namespace StateTestSupport;

namespace
{
// Records each name it is given and whether the call came on the message thread, so tests can
// check both the order and the thread of notifications.
struct RecordingListener : PresetHandlerListener
{
    void presetNameChanged (const juce::String& newName) override
    {
        names.add (newName);
        onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
    }

    juce::StringArray names;
    std::vector<bool> onMessageThread;
};

struct MenuEntry
{
    juce::String folder;
    juce::String text;
    int id;

    bool operator== (const MenuEntry& other) const
    {
        return folder == other.folder && text == other.text && id == other.id;
    }
};

std::ostream& operator<< (std::ostream& os, const MenuEntry& e)
{
    return os << e.folder << "/" << e.text << "#" << e.id;
}

// Folder names of the menu, and every item under its folder.
std::pair<juce::StringArray, std::vector<MenuEntry>> contentsOf (const juce::PopupMenu& menu)
{
    // Expects a menu of sub-menus only, one per folder. Each item is recorded with its folder,
    // text and id so that id-to-file mapping can be compared.
    juce::StringArray folders;
    std::vector<MenuEntry> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& folder = it.getItem();
        // A top-level entry that is not a sub-menu fails the test but is still listed among the
        // folders.
        EXPECT_NE (folder.subMenu, nullptr) << folder.text;
        folders.add (folder.text);
        if (folder.subMenu == nullptr)
            continue;

        // JUCE greys out an empty sub-menu however it is added.
        EXPECT_EQ (folder.isEnabled, folder.subMenu->getNumItems() > 0) << folder.text;

        // Preset items must be enabled and unticked, because the handler marks no current preset
        // in the menu.
        for (juce::PopupMenu::MenuItemIterator sub (*folder.subMenu); sub.next();)
        {
            const auto& item = sub.getItem();
            EXPECT_TRUE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
            items.push_back ({ folder.text, item.text, item.itemID });
        }
    }
    return { folders, items };
}

// The program name in the processor's saved state.
juce::String savedProgramName (VandrelAudioProcessor& processor)
{
    // The name is read back from a saved state, to show what a host would store rather than what
    // the handler holds in memory.
    const auto blob = stateOf (processor);
    const auto document = StateBlob::read (blob.getData(), (int) blob.getSize());
    // A state that StateBlob refuses becomes a marker string, so the mismatch shows up in the
    // failure message.
    return document != nullptr ? StateBlob::programNameOf (*document) : juce::String ("(refused)");
}

class PresetsHandlerTest : public ::testing::Test
{
protected:
    // A UUID in the folder name keeps parallel test processes from seeing each other's files.
    void SetUp() override
    {
        // A fresh folder per test: CTest runs tests in parallel processes.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("vandrel-presets-" + juce::Uuid().toString());
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    // Creates any missing parent folders first. An empty block makes an empty file, and other
    // content replaces the file's bytes.
    juce::File makeFile (const juce::String& relativePath, const juce::MemoryBlock& content = {})
    {
        const auto file = root.getChildFile (relativePath);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        // replaceWithData deletes the file for empty content.
        EXPECT_TRUE (content.isEmpty() ? file.create().wasOk()
                                       : file.replaceWithData (content.getData(), content.getSize()));
        return file;
    }

    // A file whose name holds bytes that are not UTF-8, written through the file system's own calls.
    void makeRawFile (const std::string& relativePath, const juce::MemoryBlock& content)
    {
        // Goes through POSIX calls with a std::string path, so that non-UTF-8 bytes in the name
        // reach the file system unchanged.
        const auto path = root.getFullPathName().toStdString() + "/" + relativePath;
        const auto fd = open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE (fd, 0) << path;
        // A short write would leave a truncated preset, so the whole block must be written.
        ASSERT_EQ (write (fd, content.getData(), content.getSize()), (ssize_t) content.getSize());
        close (fd);
    }

    // A separate processor writes the state, so the processor under test is not changed by
    // building a preset.
    juce::MemoryBlock presetNamed (const juce::String& name)
    {
        VandrelAudioProcessor writer;
        // 0.25 differs from the default of 0.5, so a successful load is visible in rawValue.
        writer.parameters.getParameter ("drywet")->setValueNotifyingHost (0.25f);
        writer.presetsHandler.setProgramName (name);
        return stateOf (writer);
    }

    // Declared before processor, so JUCE's GUI support exists when the processor is constructed
    // and outlives it when the processor is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File root;
    VandrelAudioProcessor processor;
    // Bound after processor is constructed, because members initialise in declaration order.
    PresetsHandler& presets = processor.presetsHandler;
};

TEST_F (PresetsHandlerTest, StartsWithTheDefaultProgram)
{
    EXPECT_EQ (presets.programName.get(), "Default program");
    EXPECT_EQ (presets.programDescription.get(),
               "Current settings are based on the default program. Click here to enter a description.");
    EXPECT_EQ (presets.listener.load(), nullptr);
    EXPECT_EQ (presets.currentPresetIndex, 0);
    EXPECT_TRUE (presets.presetFiles.isEmpty());
    EXPECT_EQ (&presets.processor, &processor);
}

TEST_F (PresetsHandlerTest, ScanListsEachFolderAsASubMenuWithIdsIntoTheFileList)
{
    const auto x = makeFile ("A/x.xml");
    const auto y = makeFile ("A/y.xml");
    const auto z = makeFile ("B/z.xml");

    juce::PopupMenu menu;
    // A stale item and a stale presetFiles entry show that a scan replaces both rather than
    // appending to them.
    menu.addItem (99, "stale");
    presets.presetFiles.add (root);
    presets.scanPresets (&menu, root);

    const auto [folders, items] = contentsOf (menu);
    EXPECT_EQ (folders, juce::StringArray ("A", "B"));
    // Menu ids start at 1, and id n stands for presetFiles[n - 1], as the file list below shows.
    const std::vector<MenuEntry> expected { { "A", "x", 1 }, { "A", "y", 2 }, { "B", "z", 3 } };
    EXPECT_EQ (items, expected);
    EXPECT_EQ (presets.presetFiles, juce::Array<juce::File> ({ x, y, z }));
}

TEST_F (PresetsHandlerTest, ScanListsOnlyVisibleXmlFilesOneLevelDownSortedIgnoringCase)
{
    makeFile ("loose.xml");
    makeFile ("b/z.xml");
    makeFile ("A/y.xml");
    makeFile ("A/X.xml");
    makeFile ("A/w.XML");
    makeFile ("A/notes.txt");
    makeFile ("A/.hidden.xml");
    makeFile ("A/deeper/v.xml");
    makeFile (".secret/s.xml");
    ASSERT_TRUE (root.getChildFile ("C").createDirectory());

    juce::PopupMenu menu;
    // Only visible .xml files one level below root count, whatever the case of the extension.
    // Loose files, .txt files, hidden files or folders and deeper levels are skipped, and the
    // empty folder C is still listed.
    presets.scanPresets (&menu, root);

    const auto [folders, items] = contentsOf (menu);
    // Folders and files are both sorted ignoring case, so "b" sits between "A" and "C", and
    // "w.XML" comes before "X" and "y".
    EXPECT_EQ (folders, juce::StringArray ("A", "b", "C"));
    const std::vector<MenuEntry> expected { { "A", "w", 1 }, { "A", "X", 2 }, { "A", "y", 3 }, { "b", "z", 4 } };
    EXPECT_EQ (items, expected);
    ASSERT_EQ (presets.presetFiles.size(), 4);
    EXPECT_EQ (presets.presetFiles[0].getFileName(), "w.XML");
}

// Names are bytes to the file system: one that is not UTF-8 (Latin-1 here) is listed with U+FFFD in
// place of each bad byte, sorted by that name, and loads the file it stands for.
TEST_F (PresetsHandlerTest, PresetsWhoseNamesAreNotUtf8AreListedAndLoad)
{
    // Each file holds a different program name, so loadPreset shows exactly which file was read.
    makeFile ("A/Bright.xml", presetNamed ("Bright"));
    makeRawFile ("A/Caf\xe9.xml", presetNamed ("Cafe"));
    makeFile ("A/Dark.xml", presetNamed ("Dark"));
    // The folder is also made through POSIX, so that its non-UTF-8 name survives.
    ASSERT_EQ (mkdir ((root.getFullPathName().toStdString()
                       + "/Ma\xf1"
                         "ana")
                          .c_str(),
                      0755),
               0);
    makeRawFile ("Ma\xf1"
                 "ana/\xff\xfe.xml",
                 presetNamed ("Bytes"));

    juce::PopupMenu menu;
    presets.scanPresets (&menu, root);

    // Each byte that is not valid UTF-8 becomes its own U+FFFD, so a two-byte name shows two
    // replacement characters.
    const auto replacement = juce::String::charToString (0xfffd);
    const auto [folders, items] = contentsOf (menu);
    EXPECT_EQ (folders, juce::StringArray ("A", "Ma" + replacement + "ana"));
    const std::vector<MenuEntry> expected {
        { "A", "Bright", 1 },
        { "A", "Caf" + replacement, 2 },
        { "A", "Dark", 3 },
        { "Ma" + replacement + "ana", replacement + replacement, 4 },
    };
    EXPECT_EQ (items, expected);
    ASSERT_EQ (presets.presetFiles.size(), 4);
    EXPECT_EQ (presets.presetFiles[1].getFileName(), "Caf" + replacement + ".xml");

    // loadPreset takes a 0-based index into presetFiles, one less than the menu id: index 1 is the
    // Latin-1 file, which has menu id 2.
    EXPECT_TRUE (presets.loadPreset (1));
    EXPECT_EQ (presets.programName.get(), "Cafe");
    EXPECT_TRUE (presets.loadPreset (3));
    EXPECT_EQ (presets.programName.get(), "Bytes");
    EXPECT_TRUE (presets.loadPreset (2));
    EXPECT_EQ (presets.programName.get(), "Dark");

    // Indices the list does not hold load nothing.
    for (const auto index : { -1, 4, 1000 })
        EXPECT_FALSE (presets.loadPreset (index)) << index;
    EXPECT_EQ (presets.programName.get(), "Dark");
}

TEST_F (PresetsHandlerTest, ScanWithoutAMenuOrWithoutAFolder)
{
    makeFile ("A/x.xml");
    // With no menu, the scan still fills presetFiles.
    presets.scanPresets (nullptr, root);
    EXPECT_EQ (presets.presetFiles.size(), 1);

    juce::PopupMenu menu;
    menu.addItem (1, "stale");
    // A missing folder empties both the list and the menu, including the stale item.
    presets.scanPresets (&menu, root.getChildFile ("missing"));
    EXPECT_TRUE (presets.presetFiles.isEmpty());
    EXPECT_FALSE (juce::PopupMenu::MenuItemIterator (menu).next());
}

TEST_F (PresetsHandlerTest, PresetNameDropsTheXmlExtensionOfAnyCase)
{
    // The extension check ignores case, so "XmL" is dropped too.
    EXPECT_EQ (PresetsHandler::presetNameOf (juce::File ("/p/Warm.xml")), "Warm");
    EXPECT_EQ (PresetsHandler::presetNameOf (juce::File ("/p/Warm.XmL")), "Warm");
    // Only the last extension is removed.
    EXPECT_EQ (PresetsHandler::presetNameOf (juce::File ("/p/a.b.xml")), "a.b");
    // A name without an extension comes back unchanged.
    EXPECT_EQ (PresetsHandler::presetNameOf (juce::File ("/p/Warm")), "Warm");
}

// The texts the system writes in place of a description of the user's own.
TEST_F (PresetsHandlerTest, SystemDescriptionsAreTheOnesTheSystemWrites)
{
    // Builds the description the system writes for a program based on the given name, so each such
    // description can be checked for recognition.
    const auto basedOn = [] (const juce::String& name) {
        return StateBlob::programDescriptionOf (juce::XmlElement ("VandrelParameters"), name);
    };
    const struct
    {
        juce::String text;
        bool isSystems;
    } cases[] {
        { PresetsHandler::defaultProgramDescription, true },
        { Programs::randomProgramDescription, true },
        { basedOn ("Warm"), true },
        { basedOn ({}), true },
        { basedOn ("(unnamed program)"), true },
        { {}, false },
        { "Long echoes for the chorus", false },
        { PresetsHandler::defaultProgramDescription + " Mine.", false },
        { "Current settings are based on \"Warm\". Mine.", false },
    };

    // Only exact system texts count; any text appended to one makes it the user's own.
    for (const auto& c : cases)
        EXPECT_EQ (PresetsHandler::isSystemDescription (c.text), c.isSystems) << c.text;
}

TEST_F (PresetsHandlerTest, ProposedFileNameIsTheProgramsNameAsAPlainVisibleFile)
{
    const struct
    {
        juce::String programName;
        juce::String fileName;
    } cases[] {
        { "Default program", "Default program.xml" },
        { "Warm*", "Warm.xml" },
        { "Warm *", "Warm.xml" },
        { "Delay, 1/4 note", "Delay, 1-4 note.xml" },
        { juce::CharPointer_UTF8 ("\xc3\x89"
                                  "cho \xe2\x9c\x93"),
          juce::CharPointer_UTF8 ("\xc3\x89"
                                  "cho \xe2\x9c\x93.xml") },
        { "Tab\tand\nnewline", "Tabandnewline.xml" },
        { ".hidden", "hidden.xml" },
        { "..", "New preset.xml" },
        { "*", "New preset.xml" },
        { "   ", "New preset.xml" },
        { {}, "New preset.xml" },
    };
    // Cases cover the edit mark, slashes, control characters, a leading dot, and names left empty
    // after cleaning, which fall back to "New preset".
    for (const auto& c : cases)
        EXPECT_EQ (PresetsHandler::presetFileNameFor (c.programName), c.fileName) << c.programName;

    // Any length fits a file system's names.
    for (const auto* unit : { "a", "\xc3\xa9", "\xe2\x9c\x93", "\xf0\x9f\x8e\xb8" })
    {
        // A million repetitions of units of 1 to 4 bytes force truncation whatever the width of
        // the characters.
        const auto name = juce::String::repeatedString (juce::CharPointer_UTF8 (unit), 1000000);
        const auto fileName = PresetsHandler::presetFileNameFor (name);
        // 255 bytes is the usual per-name limit of file systems.
        EXPECT_LE (fileName.getNumBytesAsUTF8(), 255u) << unit;
        // The lower bound allows the cut to land on a character boundary below the maximum.
        EXPECT_GE (fileName.getNumBytesAsUTF8(), 248u) << unit;
        EXPECT_TRUE (fileName.endsWith (".xml"));
        // The stem must be a prefix of the name, so truncation keeps whole characters and adds
        // nothing.
        EXPECT_TRUE (name.startsWith (fileName.dropLastCharacters (4)));
    }
}

TEST_F (PresetsHandlerTest, LoadingAPresetFileAppliesItsState)
{
    const auto file = makeFile ("A/Warm.xml", presetNamed ("Warm"));
    // Set to 5 to show that loading a file by path leaves currentPresetIndex alone.
    presets.currentPresetIndex = 5;

    EXPECT_TRUE (presets.loadPresetFile (file));

    EXPECT_EQ (presets.programName.get(), "Warm");
    EXPECT_EQ (rawValue (processor, "drywet"), 0.25f);
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::stateReplaced);
    // The index is unchanged from before the load.
    EXPECT_EQ (presets.currentPresetIndex, 5);
}

TEST_F (PresetsHandlerTest, FilesThatAreNotPresetsLoadNothing)
{
    // Zero bytes are added one past the limit, so the content is otherwise a valid state and only
    // its size is refused.
    auto oversized = presetNamed ("Huge");
    oversized.setSize ((size_t) PresetsHandler::maxPresetFileBytes + 1, true);
    const struct
    {
        const char* name;
        juce::File file;
    } cases[] = {
        { "empty path", juce::File() },
        { "missing file", root.getChildFile ("A/missing.xml") },
        { "a folder", root },
        { "empty file", makeFile ("A/empty.xml") },
        { "not a state", makeFile ("A/text.xml", blobAround ("<Other/>")) },
        { "larger than 1 MiB", makeFile ("A/huge.xml", oversized) },
    };

    // After each refusal the name, the parameter and the pending reset must still be at their
    // defaults, so a refused file has no partial effect.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (presets.loadPresetFile (c.file));
        EXPECT_EQ (presets.programName.get(), "Default program");
        EXPECT_EQ (rawValue (processor, "drywet"), 0.5f);
        EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
    }
}

TEST_F (PresetsHandlerTest, OnlyRegularFilesArePresets)
{
    // A pipe and a link to a device get .xml names, so only their file type can exclude them.
    const auto regular = makeFile ("A/x.xml", presetNamed ("Warm"));
    const auto pipe = root.getChildFile ("A/pipe.xml");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto device = root.getChildFile ("A/zero.xml");
    // The second argument is false, so any existing file at the link's path is not overwritten.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, false));

    // The scan lists the regular file only.
    presets.scanPresets (nullptr, root);
    EXPECT_EQ (presets.presetFiles, juce::Array<juce::File> ({ regular }));

    // Opening a pipe for reading waits for a writer: the load must not even try.
    auto loading = std::async (std::launch::async, [&] { return presets.loadPresetFile (pipe); });
    // The load runs on its own thread, so a blocking open fails the test after two seconds instead
    // of hanging it.
    const auto returned = loading.wait_for (std::chrono::seconds (2)) == std::future_status::ready;
    if (! returned)
    {
        // Frees the waiting reader: a writer completes its open, and closing gives it an empty read.
        for (int attempt = 0; attempt < 500; ++attempt)
        {
            // A non-blocking write-only open of a pipe succeeds only once a reader waits on it, so
            // it is retried every 10 ms, up to 500 times.
            const auto writer = open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
            {
                close (writer);
                break;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }
    EXPECT_TRUE (returned);
    // get() waits for the load thread, which is why any blocked reader has to be freed first.
    EXPECT_FALSE (loading.get());

    // Reading the device would never end, so the load must refuse it by its type.
    EXPECT_FALSE (presets.loadPresetFile (device));
    EXPECT_EQ (presets.programName.get(), "Default program");
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
}

TEST_F (PresetsHandlerTest, AFileOfExactlyTheLimitLoads)
{
    // The preset is padded with zero bytes up to exactly maxPresetFileBytes; the trailing zeros do
    // not stop the state from loading.
    auto padded = presetNamed ("Padded");
    padded.setSize ((size_t) PresetsHandler::maxPresetFileBytes, true);
    EXPECT_TRUE (presets.loadPresetFile (makeFile ("A/padded.xml", padded)));
    EXPECT_EQ (presets.programName.get(), "Padded");
}

TEST_F (PresetsHandlerTest, AParameterChangeMarksTheNameOnce)
{
    // setProgramName notifies the listener, which accounts for "Warm" as the first recorded name.
    RecordingListener recorder;
    presets.listener = &recorder;
    presets.setProgramName ("Warm");

    processor.parameters.getParameter ("width")->setValueNotifyingHost (0.1f);
    // Delivers any mark left pending; the assertion that follows holds after it either way.
    presets.deliverPendingChanges();
    EXPECT_EQ (presets.programName.get(), "Warm*");

    processor.parameters.getParameter ("width")->setValueNotifyingHost (0.2f);
    presets.deliverPendingChanges();
    // The second change adds no second "*" and no second notification.
    EXPECT_EQ (presets.programName.get(), "Warm*");
    EXPECT_EQ (recorder.names, juce::StringArray ("Warm", "Warm*"));

    // An empty name marked as edited becomes "*" alone.
    presets.setProgramName ("");
    processor.parameters.getParameter ("width")->setValueNotifyingHost (0.3f);
    presets.deliverPendingChanges();
    EXPECT_EQ (presets.programName.get(), "*");
    presets.listener = nullptr;
}

TEST_F (PresetsHandlerTest, AMessageThreadEditMarksTheNameAtOnce)
{
    RecordingListener recorder;
    presets.listener = &recorder;
    presets.setProgramName ("Warm");

    // No timer tick in between: a host may save right away, or run no message loop at all.
    processor.parameters.getParameter ("width")->setValueNotifyingHost (0.1f);
    // The test body runs on the message thread, so the mark is applied within
    // setValueNotifyingHost.
    EXPECT_EQ (presets.programName.get(), "Warm*");
    EXPECT_EQ (recorder.names, juce::StringArray ("Warm", "Warm*"));
    EXPECT_EQ (savedProgramName (processor), "Warm*");
    presets.listener = nullptr;
}

TEST_F (PresetsHandlerTest, SavingAppliesAMarkPendingFromAnotherThread)
{
    presets.setProgramName ("Warm");
    // A change on a thread other than the message thread only records the mark as pending.
    std::thread audio ([this] { processor.parameters.getParameter ("width")->setValueNotifyingHost (0.1f); });
    audio.join();
    // The mark is still pending here, not yet applied.
    EXPECT_EQ (presets.programName.get(), "Warm");

    juce::String saved;
    // A save on a host thread applies the pending mark, so both the stored name and the live name
    // carry it.
    std::thread host ([&] { saved = savedProgramName (processor); });
    host.join();
    EXPECT_EQ (saved, "Warm*");
    EXPECT_EQ (presets.programName.get(), "Warm*");
}

TEST_F (PresetsHandlerTest, ANewNameDropsAPendingMark)
{
    // Only a change made off the message thread leaves its mark pending.
    std::thread audio ([this] { processor.parameters.getParameter ("width")->setValueNotifyingHost (0.1f); });
    // The default name shows that the mark is still pending here rather than already applied.
    audio.join();
    ASSERT_EQ (presets.programName.get(), PresetsHandler::defaultProgramName);

    // A new name supersedes the pending mark, so delivery afterwards adds no "*".
    presets.setProgramName ("Fresh");
    presets.deliverPendingChanges();
    EXPECT_EQ (presets.programName.get(), "Fresh");
}

TEST_F (PresetsHandlerTest, AudioThreadChangesReachTheListenerOnTheMessageThreadOnly)
{
    RecordingListener recorder;
    presets.listener = &recorder;
    presets.setProgramName ("Warm");

    std::thread audio ([this] { processor.parameters.getParameter ("width")->setValueNotifyingHost (0.1f); });
    audio.join();

    // No listener call may come from the audio thread.
    EXPECT_EQ (presets.programName.get(), "Warm");
    EXPECT_EQ (recorder.names, juce::StringArray ("Warm"));

    // Delivering the pending change applies the mark and notifies the listener on this thread.
    presets.deliverPendingChanges();
    EXPECT_EQ (presets.programName.get(), "Warm*");
    EXPECT_EQ (recorder.names, juce::StringArray ("Warm", "Warm*"));
    EXPECT_EQ (recorder.onMessageThread, std::vector<bool> ({ true, true }));
    presets.listener = nullptr;
}

TEST_F (PresetsHandlerTest, AStateLoadOnAHostThreadIsReportedOnTheMessageThreadWithoutAMark)
{
    RecordingListener recorder;
    presets.listener = &recorder;
    const auto blob = presetNamed ("Warm");

    // Loading on another thread changes parameters, but neither that nor the name change is
    // reported until delivery on the message thread.
    std::thread host ([&] { load (processor, blob); });
    host.join();
    EXPECT_TRUE (recorder.names.isEmpty());

    presets.deliverPendingChanges();
    EXPECT_EQ (recorder.names, juce::StringArray ("Warm"));
    EXPECT_EQ (recorder.onMessageThread, std::vector<bool> ({ true }));
    // The load's own parameter changes do not mark the loaded name as edited.
    EXPECT_EQ (presets.programName.get(), "Warm");
    presets.listener = nullptr;
}

TEST_F (PresetsHandlerTest, TheTimerDeliversChangesMadeElsewhere)
{
    RecordingListener recorder;
    presets.listener = &recorder;
    presets.setProgramName ("Warm");

    std::thread audio ([this] { processor.parameters.getParameter ("width")->setValueNotifyingHost (0.1f); });
    audio.join();

    // Nothing calls deliverPendingChanges here, so the second name can only come from the
    // handler's timer while the message loop is pumped.
    ComponentHarness::pumpUntil ([&] { return recorder.names.size() >= 2; }, 2000);

    EXPECT_EQ (recorder.names, juce::StringArray ("Warm", "Warm*"));
    presets.listener = nullptr;
}

TEST_F (PresetsHandlerTest, DescriptionReportsTheNameOnlyWhenAsked)
{
    RecordingListener recorder;
    presets.listener = &recorder;

    // With false, the description changes without any notification.
    presets.setProgramDescription ("Quiet", false);
    EXPECT_TRUE (recorder.names.isEmpty());
    // With true, the listener is called with the current program name, not with the description.
    presets.setProgramDescription ("Loud", true);
    EXPECT_EQ (recorder.names, juce::StringArray ("Default program"));
    EXPECT_EQ (presets.programDescription.get(), "Loud");

    presets.listener = nullptr;
    // With no listener set, changes go unreported and nothing is called.
    presets.setProgramName ("Nobody hears this");
    EXPECT_EQ (recorder.names.size(), 1);
}

TEST_F (PresetsHandlerTest, HostProgramNameIsTheCurrentNameAndNeverEmpty)
{
    EXPECT_EQ (processor.getProgramName (0), "Default program");
    presets.setProgramName ("Warm");
    EXPECT_EQ (processor.getProgramName (0), "Warm");
    presets.setProgramName ("");
    // An empty program name is not passed to the host as it is.
    EXPECT_TRUE (processor.getProgramName (0).isNotEmpty());
}

TEST_F (PresetsHandlerTest, AddListenerToAllParametersRegistersOncePerParameter)
{
    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String& id, float) override { ids.add (id); }
        juce::StringArray ids;
    } counter;

    // The second call must not add a second registration, or each change would be reported twice.
    addListenerToAllParameters (processor.parameters, &counter);
    addListenerToAllParameters (processor.parameters, &counter);
    // Moves every parameter away from its default, so each one should report exactly once.
    setAllAwayFromDefaults (processor);

    EXPECT_EQ (counter.ids.size(), processor.getParameters().size());
    for (auto* p : parametersOf (processor))
    {
        EXPECT_TRUE (counter.ids.contains (p->getParameterID()));
        // Removes the counter before it goes out of scope, since it is registered with every
        // parameter.
        processor.parameters.removeParameterListener (p->getParameterID(), &counter);
    }
}
} // namespace
