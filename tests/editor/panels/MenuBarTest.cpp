/*
 * Drives MenuBar through a FakeDialogs whose shared DialogScript records every file request, popup
 * menu, replace question and opened document. The script holds each pending callback so that a
 * test can answer it later with answer. Presets are written as real state blobs under a scratch
 * documents root, so the tests can check menu contents, loading, saving, undo, panic and help
 * against the processor, its PresetsHandler and the files on disk. Most tests arrange files and
 * the program name before makeBar. The bar opens only one dialog at a time, and an empty file
 * answer means cancel.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "engine/PluginConstants.h"
#include "engine/state/StateBlob.h"
#include "support/HostNotices.h"
#include "support/ProcessorHarness.h"
#include "support/ScratchDocuments.h"
#include "tests/editor/panels/MenuBarTestSupport.h"
#include "tests/engine/state/StateTestSupport.h"

using namespace MenuBarTestSupport;

namespace
{
// Records each text the label reports, in order. A test can then check that a save renamed the
// label exactly once, or not at all.
struct NameWatcher : juce::Label::Listener
{
    void labelTextChanged (juce::Label* label) override { names.add (label->getText()); }
    juce::StringArray names;
};

class MenuBarTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp stops the test body. No test can then write presets outside the
    // scratch HOME.
    void SetUp() override { ASSERT_TRUE (documents.available()) << "the presets root must lie in a scratch HOME"; }

    void makeBar()
    {
        // The script is shared with the FakeDialogs, so the test keeps seeing requests and answers
        // even after the bar is destroyed.
        bar = std::make_unique<MenuBar> (processor, processor.parameters, std::make_unique<FakeDialogs> (script));
    }

    juce::Button& button (const juce::String& name) { return buttonNamed (*bar, name); }
    juce::Label& nameLabel() { return *childNamed<juce::Label> (*bar, "Name label"); }
    PresetsHandler& handler() { return processor.presetsHandler; }
    float value (const juce::String& id) { return StateTestSupport::rawValue (processor, id); }

    // A state blob of this processor with some values replaced.
    juce::MemoryBlock blobWith (const juce::String& name, const juce::String& description,
                                const std::map<juce::String, float>& values)
    {
        auto state = processor.parameters.copyState();
        for (const auto& [id, v] : values)
            state.getChildWithProperty ("id", id).setProperty ("value", v, nullptr);
        juce::MemoryBlock blob;
        StateBlob::write (state, name, description, blob);
        return blob;
    }

    juce::File writePreset (const juce::String& folder, const juce::String& fileName, const juce::String& name,
                            float feedback = 0.5f)
    {
        auto file = ScratchDocuments::writeFile (folder, fileName);
        // Only feedback varies between presets. The description is derived from the name, for
        // example "About x".
        const auto blob = blobWith (name, "About " + name, { { ParamIDs::feedback, feedback } });
        file.replaceWithData (blob.getData(), blob.getSize());
        return file;
    }

    // One file dialog was asked for, starting in the user's presets folder, with that file name
    // filled in. Before the first save made that folder, a load starts in a folder above it: a
    // chooser takes a folder that does not exist for the name of a file ("User").
    void expectOneFileRequest (MenuBarDialogs::FileMode mode, const juce::String& title, const juce::String& fileName)
    {
        // In a helper, a failed ASSERT returns only from the helper. The checks after the call
        // still run.
        ASSERT_EQ (script->fileRequests.size(), 1u);
        const auto& request = script->fileRequests[0];
        EXPECT_EQ (request.mode, mode);
        EXPECT_EQ (request.title, title);
        EXPECT_TRUE (request.startFolder.isDirectory()) << request.startFolder.getFullPathName();
        // A save creates the User folder before asking, as the save test below shows, so its start
        // folder is always that folder.
        if (mode == MenuBarDialogs::FileMode::save || userPresetsFolder().isDirectory())
            EXPECT_EQ (request.startFolder, userPresetsFolder());
        else
            EXPECT_TRUE (userPresetsFolder().isAChildOf (request.startFolder)) << request.startFolder.getFullPathName();
        EXPECT_EQ (request.pattern, "*.xml");
        EXPECT_EQ (request.fileName, fileName);
    }

    // Save through the bar, the chooser answering with the file.
    void saveAs (const juce::File& chosen)
    {
        // The click only registers a pending file callback. answer then runs it as the user's
        // choice.
        click (button ("Save button"));
        answer (script->pendingFile, chosen);
    }

    ScratchDocuments documents;
    ProcessorHarness harness;
    VandrelAudioProcessor& processor = harness.processor;
    std::shared_ptr<DialogScript> script = std::make_shared<DialogScript>();
    std::unique_ptr<MenuBar> bar;
};

// A flattened view of one popup entry, with submenus read one level deep. This makes whole menus
// comparable with operator== and printable in failure messages.
struct MenuEntry
{
    juce::String text;
    int id;
    bool isSeparator;
    juce::StringArray subItems; // "text#id"

    bool operator== (const MenuEntry& o) const
    {
        return text == o.text && id == o.id && isSeparator == o.isSeparator && subItems == o.subItems;
    }
};

std::ostream& operator<< (std::ostream& os, const MenuEntry& e)
{
    return os << (e.isSeparator ? "----" : e.text) << "#" << e.id << " [" << e.subItems.joinIntoString (", ") << "]";
}

std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    // Only the top level and one level of submenu are read. A deeper submenu would not show up in
    // the comparison.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuEntry entry { item.text, item.itemID, item.isSeparator, {} };
        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                entry.subItems.add (sub.getItem().text + "#" + juce::String (sub.getItem().itemID));
        entries.push_back (entry);
    }
    return entries;
}
} // namespace

TEST_F (MenuBarTest, ChildrenAndTooltipsAsTheBarIsLaidOut)
{
    makeBar();
    EXPECT_EQ (bar->getName(), "Menu bar");
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (0, 0, 1060, 30));
    EXPECT_NE (dynamic_cast<MyLookAndFeelMenu*> (&bar->getLookAndFeel()), nullptr);

    struct Expected
    {
        const char* name;
        juce::Rectangle<int> bounds;
        const char* tooltip;
    };
    const Expected expected[] = {
        { "Undo button", { 0, 0, 60, 30 }, "Undo last action" },
        { "Redo button", { 60, 0, 60, 30 }, "Redo last undone action" },
        { "Panic button", { 700, 0, 40, 30 }, "Panic button: reset internal state to a stable configuration" },
        { "Presets button", { 740, 0, 80, 30 }, "Show presets list (if present in the user documents folder)" },
        { "Previous button", { 820, 0, 40, 30 }, "" },
        { "Next button", { 860, 0, 40, 30 }, "" },
        { "Load button", { 900, 0, 60, 30 }, "Load preset from XML file" },
        { "Save button",
          { 960, 0, 60, 30 },
          "Save preset to XML file (the file name will be copied to the preset metadata as preset name)" },
        { "Help button", { 1020, 0, 40, 30 }, "Open user guide (if present in the user documents folder)" },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.name);
        auto* b = childNamed<juce::TextButton> (*bar, e.name);
        ASSERT_NE (b, nullptr);
        EXPECT_EQ (b->getBounds(), e.bounds);
        EXPECT_EQ (b->getTooltip(), e.tooltip);
        EXPECT_EQ (b->getButtonText(), "");
        // Every button is transparent and textless. Only the look-and-feel draws it.
        EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId), juce::Colour (0x00a45c94));
        EXPECT_TRUE (b->isVisible());
    }

    auto& label = nameLabel();
    // The label spans x 120 to 679. The bounds check below keeps x 680 to 699 empty before the
    // Panic button at 700.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (120, 0, 560, 30));
    EXPECT_EQ (label.getFont().getHeight(), 15.0f);
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff808080));
    // Ten children, and nothing in the strip from 680 to 700.
    EXPECT_EQ (bar->getNumChildComponents(), 10);
    for (auto* child : bar->getChildren())
        EXPECT_FALSE (child->getBounds().intersects (juce::Rectangle<int> (680, 0, 20, 30))) << child->getName();
}

TEST_F (MenuBarTest, NameLabelShowsTheProgramNameAtOnceAndFollowsIt)
{
    handler().setProgramName ("Warm");
    makeBar();
    EXPECT_EQ (nameLabel().getText(), "Warm");
    // The bar registers itself with the presets handler as it is built, and unregisters when it is
    // destroyed.
    EXPECT_EQ (handler().listener.load(), bar.get());

    processor.parameters.getParameter (ParamIDs::feedback)->setValueNotifyingHost (0.9f);
    // The modified mark follows the parameter change asynchronously, so the test pumps messages
    // until the label shows it.
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return nameLabel().getText() == "Warm*"; }, 2000));

    bar.reset();
    EXPECT_EQ (handler().listener.load(), nullptr);
    handler().setProgramName ("Nobody listens"); // must not reach the dead bar
}

// What the name label hands to drawing.
struct DrawnLabelText : MyLookAndFeelMenu
{
    // Records the text each time the label is drawn, then draws as the menu look-and-feel does.
    void drawLabel (juce::Graphics& g, juce::Label& label) override
    {
        drawn.add (label.getText());
        MyLookAndFeelMenu::drawLabel (g, label);
    }

    juce::StringArray drawn;
};

// A name of any length costs the label only what it can show.
TEST_F (MenuBarTest, NameLabelDrawsOnlyAsMuchOfTheNameAsFits)
{
    makeBar();
    DrawnLabelText recorder;
    nameLabel().setLookAndFeel (&recorder);
    const auto ellipsis = juce::String::charToString (0x2026);

    const struct
    {
        int length;
        bool fits;
    } cases[] { { 0, true }, { 14, true }, { 60, true }, { 300, false }, { 1000000, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        // Repeats the 14-character phrase enough times and then cuts it. For 60 that is 5 copies,
        // 70 characters, cut to 60.
        const auto name = juce::String::repeatedString ("Warm tape echo", c.length / 14 + 1).substring (0, c.length);
        handler().setProgramName (name);
        recorder.drawn.clear();
        // One render per case must draw the label once. A second draw would mean the label is
        // painted more than once per frame.
        ComponentHarness::render (*bar);
        ASSERT_EQ (recorder.drawn.size(), 1);

        const auto drawn = recorder.drawn[0];
        if (c.fits)
        {
            EXPECT_EQ (drawn, name);
            continue;
        }
        // A loose bound: the shortened text has no more characters than the label has pixels.
        EXPECT_LE (drawn.length(), MenuBar::nameLabelBounds.getWidth());
        EXPECT_TRUE (drawn.endsWith (ellipsis)) << drawn;
        // The drawn text, minus its trailing ellipsis, must be a prefix of the name.
        EXPECT_TRUE (name.startsWith (drawn.dropLastCharacters (1)));
        // JUCE squeezes a label's text down to 70 % of its width before it cuts it.
        EXPECT_LE (nameLabel().getFont().getStringWidthFloat (drawn) * 0.7f,
                   (float) MenuBar::nameLabelBounds.getWidth());
    }
    // The longest name a state keeps.
    EXPECT_EQ (handler().programName.get().length(), StateBlob::maxProgramNameLength);
    // Detaches the recorder before it is destroyed at the end of the test.
    nameLabel().setLookAndFeel (nullptr);
}

TEST_F (MenuBarTest, PresetsMenuListsEachFolderThenRandomizeAndDefault)
{
    writePreset ("A", "x.xml", "x");
    writePreset ("A", "y.xml", "y");
    // Folders A and B hold presets, C is empty and is still listed, and the root and B/deeper are
    // not listed.
    writePreset ("B", "z.xml", "z");
    productFolder().getChildFile ("C").createDirectory();
    writePreset ("", "root.xml", "root"); // directly in the root: not listed
    writePreset ("B/deeper", "nested.xml", "nested"); // two levels down: not listed
    makeBar();

    click (button ("Presets button"));
    ASSERT_EQ (script->menus.size(), 1u);
    // The menu is anchored on the Presets button.
    EXPECT_EQ (script->menuTarget, &button ("Presets button"));

    const std::vector<MenuEntry> expected {
        { "A", 0, false, { "x#1", "y#2" } }, { "B", 0, false, { "z#3" } }, { "C", 0, false, {} }, { "", 0, true, {} },
        { "Randomize", -1, false, {} },      { "Default", -2, false, {} },
    };
    EXPECT_EQ (entriesOf (script->menus[0]), expected);
    // The three listed presets are also the handler's list that Previous and Next step through.
    EXPECT_EQ (handler().presetFiles.size(), 3);
}

TEST_F (MenuBarTest, WithoutPresetFoldersTheMenuHoldsOnlyThePrograms)
{
    makeBar();
    const std::vector<MenuEntry> expected {
        { "Randomize", -1, false, {} },
        { "Default", -2, false, {} },
    };
    // Without folders there is no separator, only the two programs.
    EXPECT_EQ (entriesOf (bar->getPresetsMenu()), expected);

    // Previous and Next have nothing to step through.
    click (button ("Previous button"));
    click (button ("Next button"));
    // With no presets, Previous and Next leave the index at 0 and load nothing, so the default
    // program's name stays.
    EXPECT_EQ (handler().currentPresetIndex, 0);
    EXPECT_EQ (nameLabel().getText(), "Default program");
}

TEST_F (MenuBarTest, MenuChoicesLoadPresetsAndProgramsAndKeepTheIndexRight)
{
    writePreset ("A", "x.xml", "x", 0.1f);
    const auto y = writePreset ("A", "y.xml", "y", 0.2f);
    const auto z = writePreset ("B", "z.xml", "z", 0.3f);
    makeBar();

    const auto choose = [&] (int id) {
        click (button ("Presets button"));
        // The menu callback is answered with the item ID, as the user's choice would be.
        answer (script->pendingMenu, id);
        EXPECT_FALSE (bar->isDialogOpen());
    };

    // Item ID 2 is the second preset, y, at index 1: the index is the ID minus 1.
    choose (2);
    EXPECT_EQ (nameLabel().getText(), "y");
    EXPECT_FLOAT_EQ (value (ParamIDs::feedback), 0.2f);
    EXPECT_EQ (handler().currentPresetIndex, 1);

    choose (-1);
    EXPECT_EQ (nameLabel().getText(), "Randomized program");
    // Choosing a program leaves the preset index where it was.
    EXPECT_EQ (handler().currentPresetIndex, 1);

    choose (-2);
    EXPECT_EQ (nameLabel().getText(), "Default program");
    EXPECT_EQ (handler().currentPresetIndex, 1);

    // Next continues from the last preset chosen, not from the programs.
    click (button ("Next button"));
    EXPECT_EQ (nameLabel().getText(), "z");
    EXPECT_EQ (handler().currentPresetIndex, 2);

    // A preset deleted since the scan: nothing loads and the index stays.
    ASSERT_TRUE (y.deleteFile());
    // y is still in the scanned menu, but its file is gone, so nothing loads.
    choose (2);
    EXPECT_EQ (nameLabel().getText(), "z");
    EXPECT_EQ (handler().currentPresetIndex, 2);

    // An ID of 0 means the menu was dismissed.
    choose (0);
    EXPECT_EQ (nameLabel().getText(), "z");
    EXPECT_EQ (handler().currentPresetIndex, 2);
    // Choosing and failing loads must never remove other preset files.
    EXPECT_TRUE (z.existsAsFile());
}

// A preset whose file name is not UTF-8 (Latin-1 "Caf\xe9.xml") is in the menu and loads from it,
// and from Previous and Next.
TEST_F (MenuBarTest, APresetWhoseNameIsNotUtf8LoadsFromTheMenu)
{
    writePreset ("User", "Bright.xml", "Bright", 0.1f);
    const auto blob = blobWith ("Cafe", "Latin-1 name", { { ParamIDs::feedback, 0.4f } });
    // The file is written through POSIX calls, so the name on disk holds exactly these bytes, with
    // the single non-UTF-8 byte.
    const auto path = userPresetsFolder().getFullPathName().toStdString() + "/Caf\xe9.xml";
    const auto fd = open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE (fd, 0);
    ASSERT_EQ (write (fd, blob.getData(), blob.getSize()), (ssize_t) blob.getSize());
    close (fd);
    makeBar();

    const std::vector<MenuEntry> expected {
        { "User", 0, false, { "Bright#1", "Caf" + juce::String::charToString (0xfffd) + "#2" } },
        { "", 0, true, {} },
        { "Randomize", -1, false, {} },
        { "Default", -2, false, {} },
    };
    EXPECT_EQ (entriesOf (bar->getPresetsMenu()), expected);

    click (button ("Presets button"));
    answer (script->pendingMenu, 2);
    EXPECT_EQ (nameLabel().getText(), "Cafe");
    EXPECT_FLOAT_EQ (value (ParamIDs::feedback), 0.4f);
    // Bright comes first in the folder, so the second file has index 1.
    EXPECT_EQ (handler().currentPresetIndex, 1);

    click (button ("Previous button"));
    EXPECT_EQ (nameLabel().getText(), "Bright");
    click (button ("Next button"));
    EXPECT_EQ (nameLabel().getText(), "Cafe");
}

TEST_F (MenuBarTest, PreviousAndNextWrapAroundAndMoveEvenWhenALoadFails)
{
    writePreset ("A", "first.xml", "first");
    const auto second = writePreset ("A", "second.xml", "second");
    writePreset ("B", "third.xml", "third");
    makeBar();
    // A fresh bar starts at index 0 with three presets.
    ASSERT_EQ (handler().currentPresetIndex, 0);

    // Previous from index 0 wraps around to the last index, 2.
    click (button ("Previous button"));
    EXPECT_EQ (handler().currentPresetIndex, 2);
    EXPECT_EQ (nameLabel().getText(), "third");

    // Next from the last index wraps around to 0.
    click (button ("Next button"));
    EXPECT_EQ (handler().currentPresetIndex, 0);
    EXPECT_EQ (nameLabel().getText(), "first");

    ASSERT_TRUE (second.deleteFile());
    // The index moves to 1 even though second.xml is gone, and the label keeps the last name that
    // loaded.
    click (button ("Next button"));
    EXPECT_EQ (handler().currentPresetIndex, 1);
    EXPECT_EQ (nameLabel().getText(), "first");
}

TEST_F (MenuBarTest, LoadRestoresParametersNameAndDescriptionAndClearsUndo)
{
    makeBar();
    // A unique folder outside the presets root, so presetFolder's change to it is visible.
    const auto elsewhere = ComponentHarness::scratchFolder().getChildFile ("load-" + juce::Uuid().toString());
    auto file = elsewhere.getChildFile ("Warm.xml");
    elsewhere.createDirectory();
    const auto blob =
        blobWith ("Warm", "A warm echo", { { ParamIDs::feedback, 0.7f }, { ParamIDs::Saturation, 0.4f } });
    file.replaceWithData (blob.getData(), blob.getSize());
    // Set after the blob was taken, so the load must bring xtalk back to the value the blob holds,
    // its default.
    processor.parameters.getParameter (ParamIDs::xtalk)->setValueNotifyingHost (0.8f);

    click (button ("Load button"));
    expectOneFileRequest (MenuBarDialogs::FileMode::load, "Select preset to load...", {});

    // A preset added meanwhile shows up once the dialog is done.
    writePreset ("User", "Added.xml", "Added");
    answer (script->pendingFile, file);

    EXPECT_EQ (nameLabel().getText(), "Warm");
    EXPECT_EQ (handler().programDescription.get(), "A warm echo");
    EXPECT_FLOAT_EQ (value (ParamIDs::feedback), 0.7f);
    EXPECT_FLOAT_EQ (value (ParamIDs::Saturation), 0.4f);
    EXPECT_FLOAT_EQ (value (ParamIDs::xtalk), StateTestSupport::defaultValue (processor, ParamIDs::xtalk));
    // A successful load moves presetFolder to the loaded file's folder.
    EXPECT_EQ (processor.presetFolder, elsewhere);
    // The only preset under the root is the one added while the dialog was open.
    EXPECT_EQ (handler().presetFiles.size(), 1);
    EXPECT_FALSE (bar->isDialogOpen());

    // The load cleared the undo history: Undo does nothing.
    click (button ("Undo button"));
    EXPECT_FLOAT_EQ (value (ParamIDs::feedback), 0.7f);

    // Loading a file that is not a preset changes nothing but the start folder.
    auto junk = elsewhere.getChildFile ("sub").getChildFile ("junk.xml");
    junk.create();
    junk.replaceWithText ("<nope/>");
    click (button ("Load button"));
    answer (script->pendingFile, junk);
    EXPECT_EQ (nameLabel().getText(), "Warm");
    // Even a file that is not a preset moves presetFolder, while the label keeps "Warm".
    EXPECT_EQ (processor.presetFolder, junk.getParentDirectory());
    elsewhere.deleteRecursively();
}

TEST_F (MenuBarTest, CancelledDialogsWriteAndLoadNothing)
{
    handler().setProgramName ("Mine");
    makeBar();
    const auto folderBefore = processor.presetFolder;

    // Both dialogs are cancelled the same way. A preset is written first each time to show that
    // the menu is rescanned even so.
    for (const auto* name : { "Load button", "Save button" })
    {
        SCOPED_TRACE (name);
        writePreset ("User", juce::String (name) + ".xml", "later");
        // Counts every file and folder under the presets root, recursively, before the click.
        const auto before = productFolder().findChildFiles (juce::File::findFilesAndDirectories, true).size();

        click (button (name));
        // An empty File is the chooser's cancel.
        answer (script->pendingFile, juce::File());

        EXPECT_EQ (productFolder().findChildFiles (juce::File::findFilesAndDirectories, true).size(), before);
        EXPECT_EQ (nameLabel().getText(), "Mine");
        EXPECT_EQ (processor.presetFolder, folderBefore);
        EXPECT_FALSE (bar->isDialogOpen());
        // The menu is rebuilt all the same.
        EXPECT_TRUE (handler().presetFiles.contains (
            productFolder().getChildFile ("User").getChildFile (juce::String (name) + ".xml")));
    }
}

TEST_F (MenuBarTest, SaveWritesAValidBlobNamedAfterTheFileAndTellsTheHost)
{
    makeBar();
    HostNotices host;
    processor.addListener (&host);
    NameWatcher names;
    nameLabel().addListener (&names);
    processor.parameters.getParameter (ParamIDs::feedback)->setValueNotifyingHost (0.8f);
    ComponentHarness::pumpUntil ([&] { return nameLabel().getText() == "Default program*"; }, 2000);
    names.names.clear();
    // The User folder must not exist yet, so the check below shows that the save click itself
    // creates it.
    ASSERT_FALSE (userPresetsFolder().exists());

    click (button ("Save button"));
    // "User" exists as soon as the dialog opens, so the dialog starts inside it.
    EXPECT_TRUE (userPresetsFolder().isDirectory());
    // The program's own name, without its modified mark.
    expectOneFileRequest (MenuBarDialogs::FileMode::save, "Select save position...", "Default program.xml");

    const auto target = userPresetsFolder().getChildFile ("My preset.xml");
    answer (script->pendingFile, target);

    // The label changed exactly once, to the file's name without its extension.
    EXPECT_EQ (names.names, juce::StringArray ("My preset"));
    // The host is told of the state change once.
    EXPECT_EQ (host.stateChanges, 1);
    EXPECT_EQ (processor.presetFolder, userPresetsFolder());

    juce::MemoryBlock saved;
    ASSERT_TRUE (target.loadFileAsData (saved));
    const auto document = StateBlob::read (saved.getData(), (int) saved.getSize());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("ProgramName"), "My preset");
    EXPECT_EQ (document->getStringAttribute ("ProgramDescription"), PresetsHandler::defaultProgramDescription);
    juce::MemoryBlock current;
    processor.getStateInformation (current);
    // The saved file is byte for byte what getStateInformation produces now.
    EXPECT_EQ (saved, current);

    // The new preset is in the menu; only the preset itself is in the folder.
    EXPECT_EQ (handler().presetFiles, juce::Array<juce::File> (target));
    // Visible files plus hidden dot-files must total one. A save must leave no temporary or backup
    // file beside the preset.
    EXPECT_EQ (userPresetsFolder().findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false).size()
                   + userPresetsFolder().findChildFiles (juce::File::findFiles, false, ".*").size(),
               1);
    processor.removeListener (&host);
    nameLabel().removeListener (&names);
}

TEST_F (MenuBarTest, SavingOverAFileLeavesExactlyTheNewState)
{
    makeBar();
    // The old file holds 20000 characters, more than the new state. Equal bytes after the save
    // show that none of the old tail remains.
    const auto target = ScratchDocuments::writeFile ("User", "Old.xml", juce::String::repeatedString ("old ", 5000));
    saveAs (target);

    juce::MemoryBlock saved, current;
    target.loadFileAsData (saved);
    processor.getStateInformation (current);
    EXPECT_EQ (saved, current);
    // The preset takes its name from the file, "Old".
    EXPECT_EQ (nameLabel().getText(), "Old");
    EXPECT_EQ (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

TEST_F (MenuBarTest, ATypedNameGetsTheExtensionAndReplacingAFileIsAskedFirst)
{
    makeBar();
    userPresetsFolder().createDirectory();

    // Nothing of that name yet: written at once.
    saveAs (userPresetsFolder().getChildFile ("Mix.v2"));
    EXPECT_TRUE (script->replaceQuestions.empty());
    EXPECT_TRUE (userPresetsFolder().getChildFile ("Mix.v2.xml").existsAsFile());
    EXPECT_FALSE (userPresetsFolder().getChildFile ("Mix.v2").exists());
    EXPECT_EQ (nameLabel().getText(), "Mix.v2");

    // "Mix" names an existing "Mix.xml": the bar asks; cancel keeps the old file byte for byte.
    const auto existing = ScratchDocuments::writeFile ("User", "Mix.xml", "old content");
    // "Mix" becomes "Mix.xml", which exists, so the bar asks before writing and stays open while
    // it waits.
    saveAs (userPresetsFolder().getChildFile ("Mix"));
    ASSERT_EQ (script->replaceQuestions.size(), 1u);
    EXPECT_EQ (script->replaceQuestions[0], existing);
    EXPECT_TRUE (bar->isDialogOpen());
    answer (script->pendingReplace, false);
    EXPECT_EQ (existing.loadFileAsString(), "old content");
    EXPECT_EQ (nameLabel().getText(), "Mix.v2");
    EXPECT_FALSE (bar->isDialogOpen());

    // Replace: the new state goes in.
    saveAs (userPresetsFolder().getChildFile ("Mix"));
    answer (script->pendingReplace, true);
    // The file is read as a string and handed to StateBlob::read with the file's size.
    EXPECT_NE (StateBlob::read (existing.loadFileAsString().toRawUTF8(), (int) existing.getSize()), nullptr);
    EXPECT_EQ (nameLabel().getText(), "Mix");
    // The folder now holds Mix.v2.xml and Mix.xml.
    EXPECT_EQ (userPresetsFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 2);
}

TEST_F (MenuBarTest, AFailedWriteKeepsTheOldFileAndTheOldName)
{
    handler().setProgramName ("Kept");
    makeBar();
    HostNotices host;
    processor.addListener (&host);
    NameWatcher names;
    nameLabel().addListener (&names);

    const auto folderAsTarget = productFolder().getChildFile ("User").getChildFile ("Taken.xml");
    // Creating a file inside "Taken.xml" makes that path a folder.
    folderAsTarget.getChildFile ("inside").create();
    const std::vector<juce::File> unwritable {
        productFolder().getChildFile ("missing").getChildFile ("New.xml"), // no such folder
        folderAsTarget, // a folder is in the way
    };
    for (const auto& target : unwritable)
    {
        SCOPED_TRACE (target.getFullPathName());
        saveAs (target);
        EXPECT_EQ (nameLabel().getText(), "Kept");
        EXPECT_FALSE (target.existsAsFile());
    }
    // The save over the folder left its contents alone.
    EXPECT_TRUE (folderAsTarget.getChildFile ("inside").existsAsFile());
    // Neither failed save renamed the label or notified the host.
    EXPECT_TRUE (names.names.isEmpty());
    EXPECT_EQ (host.stateChanges, 0);
    // No hidden temporary file is left in User after either failure.
    EXPECT_EQ (productFolder().getChildFile ("User").findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
    processor.removeListener (&host);
    nameLabel().removeListener (&names);
}

TEST_F (MenuBarTest, OneDialogAtATime)
{
    makeBar();
    click (button ("Load button"));
    ASSERT_EQ (script->fileRequests.size(), 1u);

    // While the load dialog is open, further clicks on Load, Save and Presets are ignored.
    for (const auto* name : { "Load button", "Save button", "Presets button" })
        click (button (name));
    EXPECT_EQ (script->fileRequests.size(), 1u);
    EXPECT_TRUE (script->menus.empty());

    answer (script->pendingFile, juce::File());
    click (button ("Presets button"));
    ASSERT_EQ (script->menus.size(), 1u);
    // An open menu counts as a dialog too, so this Save is ignored.
    click (button ("Save button"));
    EXPECT_EQ (script->fileRequests.size(), 1u);

    // Once the menu is dismissed with 0, Save opens the second file request.
    answer (script->pendingMenu, 0);
    click (button ("Save button"));
    EXPECT_EQ (script->fileRequests.size(), 2u);
}

TEST_F (MenuBarTest, DestroyingTheBarClosesItsDialogAndALateAnswerDoesNothing)
{
    makeBar();
    click (button ("Save button"));
    const auto before = userPresetsFolder().findChildFiles (juce::File::findFiles, false, "*").size();
    // Moves the pending callback out of the script, so the test holds the only copy to call after
    // the bar is gone.
    auto lateAnswer = std::exchange (script->pendingFile, {});

    bar.reset();
    // Destroying the bar also destroys its dialogs, which the script records.
    EXPECT_TRUE (script->destroyed);

    // The late answer arrives as a later message. It must write no file and leave the program name
    // unchanged.
    deliverLater ([&] { lateAnswer (userPresetsFolder().getChildFile ("Late.xml")); });
    EXPECT_EQ (userPresetsFolder().findChildFiles (juce::File::findFiles, false, "*").size(), before);
    EXPECT_EQ (handler().programName.get(), "Default program");
}

TEST_F (MenuBarTest, UndoAndRedoAKnobGesture)
{
    makeBar();
    // A standalone slider attached to feedback, not a child of the bar. Undo therefore covers any
    // attached control, not only the bar's own.
    juce::Slider knob;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor.parameters, ParamIDs::feedback, knob);
    knob.setBounds (0, 0, 100, 100);
    const auto before = value (ParamIDs::feedback);

    // A drag, as the mouse makes it: start, move, end.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto at = [&] (float x) {
        // Events at y = 50 whose x changes. The default horizontal slider reads the move from 50
        // to 90 as a rise.
        return juce::MouseEvent (mouse, { x, 50.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob,
                                 juce::Time::getCurrentTime(), { 50.0f, 50.0f }, juce::Time::getCurrentTime(), 1, true);
    };
    knob.mouseDown (at (50.0f));
    knob.mouseDrag (at (90.0f));
    knob.mouseUp (at (90.0f));
    const auto after = value (ParamIDs::feedback);
    ASSERT_NE (after, before);
    // The parameter state records the change on its own timer.
    ComponentHarness::pumpUntil ([&] { return processor.parameters.undoManager->canUndo(); }, 2000);

    click (button ("Undo button"));
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return value (ParamIDs::feedback) == before; }, 2000));
    click (button ("Redo button"));
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return value (ParamIDs::feedback) == after; }, 2000));
}

TEST_F (MenuBarTest, PanicResetsFeedbackAndSaturationAtTheNextBlock)
{
    makeBar();
    processor.parameters.getParameter (ParamIDs::feedback)->setValueNotifyingHost (0.9f);
    processor.parameters.getParameter (ParamIDs::Saturation)->setValueNotifyingHost (0.6f);
    const auto xtalk = value (ParamIDs::xtalk);

    click (button ("Panic button"));
    // Panic only queues a reset. Feedback keeps its value until audio runs.
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::panic);
    EXPECT_NE (value (ParamIDs::feedback), 0.0f);

    // One block of four cleared channels at the harness's block size is enough to apply the
    // pending reset.
    juce::AudioBuffer<float> buffer (4, harness.blockSize);
    buffer.clear();
    harness.process (buffer);

    EXPECT_EQ (value (ParamIDs::feedback), 0.0f);
    EXPECT_EQ (value (ParamIDs::Saturation), 0.0f);
    // Only feedback and saturation are reset. Crosstalk keeps its value and the pending reset is
    // cleared.
    EXPECT_EQ (value (ParamIDs::xtalk), xtalk);
    EXPECT_EQ (processor.getPendingReset(), VandrelAudioProcessor::Reset::none);
}

TEST_F (MenuBarTest, HelpOpensTheManualOnlyWhenItExists)
{
    makeBar();
    click (button ("Help button"));
    // With no manual on disk, Help opens nothing.
    EXPECT_TRUE (script->openedDocuments.empty());

    ASSERT_TRUE (manualFile().create());
    click (button ("Help button"));
    // Once the manual exists, Help opens exactly that one file.
    EXPECT_EQ (script->openedDocuments, std::vector<juce::File> { manualFile() });
}
