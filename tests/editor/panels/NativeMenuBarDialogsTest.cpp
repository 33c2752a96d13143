/*
 * Tests for the menu bar with the desktop's real dialogs: a MenuBar in a window, with stub scripts
 * in a scratch bin folder placed first on PATH. Each stub writes how it was started (arguments,
 * working directory, WINDOWID, pid, standard streams) to record.txt, then either echoes a chosen
 * path or waits forever. SetUp sets the working directory to a host folder and WINDOWID to
 * "host-window", so a test can check that launching a chooser leaves both unchanged for the host.
 * Tests that depend on which chooser JUCE finds return early unless FreshProcess::runsHere() is
 * true.
 */
#include <gtest/gtest.h>

#include "editor/panels/NativeMenuBarDialogs.h"
#include "engine/PluginConstants.h"
#include "support/FreshProcess.h"
#include "support/JucePrinters.h"
#include "support/ProcessStubs.h"
#include "support/ScratchDocuments.h"
#include "support/TemporaryFolder.h"
#include "tests/editor/panels/MenuBarTestSupport.h"

using namespace MenuBarTestSupport;
using namespace ProcessStubs;

namespace
{
// The bar with the desktop's own dialogs, in a window on the (virtual) screen, with stand-ins for
// zenity and xdg-open first on PATH.
class NativeMenuBarDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT failing in SetUp skips the test body.
        ASSERT_TRUE (documents.available()) << "the presets root must lie in a scratch HOME";
        VANDREL_SKIP_WITHOUT_DISPLAY();

        hostFolder.createDirectory();
        userPresetsFolder().createDirectory();
        // PATH, working directory and WINDOWID are all in place before the editor opens, and
        // TearDown undoes them in reverse order.
        path = std::make_unique<ScopedPathPrefix> (stubs);
        cwd = std::make_unique<ScopedWorkingDirectory> (hostFolder);
        windowId = std::make_unique<ScopedEnvironment> ("WINDOWID", "host-window");
        openEditor();
    }

    void openEditor()
    {
        // The fixture owns the bar and the window only shows it (setContentNonOwned), so
        // closeEditor must delete the window before the bar.
        bar = std::make_unique<MenuBar> (processor, processor.parameters);
        window = std::make_unique<juce::DocumentWindow> ("Host", juce::Colours::black, 0);
        window->setContentNonOwned (bar.get(), true);
        window->setVisible (true);
        window->toFront (true);
        // JUCE hands zenity and kdialog the active window's id.
        ComponentHarness::pumpUntil ([] { return juce::TopLevelWindow::getActiveTopLevelWindow() != nullptr; }, 2000);
    }

    void TearDown() override
    {
        EXPECT_EQ (ComponentHarness::xErrorCount(), 0);
        // The editor goes while PATH, working directory and WINDOWID are still the test's own.
        closeEditor();
        windowId.reset();
        cwd.reset();
        path.reset();
    }

    // JUCE finds only that desktop chooser (a stand-in that waits), or none with an empty name,
    // whatever the machine has installed. Whether it finds any is decided once per process, so the
    // tests that depend on it run alone in a process of their own (FreshProcess); which one it
    // starts, at every launch.
    bool onlyChooserIs (const juce::String& program)
    {
        writeWhichFindingOnly (stubs, program);
        if (program.isNotEmpty())
            stubChooser (program, {});
        // True when JUCE's answer matches the request: a platform dialog is available for a named
        // program, and none for an empty name.
        return juce::FileChooser::isPlatformDialogAvailable() == program.isNotEmpty();
    }

    // A stand-in for zenity or kdialog that records how it was started, then prints the answer
    // (or waits forever).
    void stubChooser (const juce::String& program, const juce::String& answer)
    {
        // With an empty answer the stub loops forever, so its dialog never answers; otherwise it
        // prints the answer in single quotes, for example echo '/home/x/Warm.xml'.
        const auto tail =
            answer.isEmpty() ? juce::String ("while :; do sleep 0.1; done") : "echo " + answer.quoted ('\'');
        writeScript (stubs, program, recordingLines (record) + tail);
    }

    void stubZenity (const juce::String& answer) { stubChooser ("zenity", answer); }

    void closeEditor()
    {
        window.reset();
        bar.reset();
    }

    juce::Button& button (const juce::String& name) { return buttonNamed (*bar, name); }
    juce::String programName() { return processor.presetsHandler.programName.get(); }

    juce::File presetFile (const juce::String& name, const juce::String& programName)
    {
        // Saves the state under programName, then sets the processor back to "Default program".
        // The file holds the new name while the processor does not, so a later change of
        // programName() shows the file was loaded.
        juce::MemoryBlock blob;
        processor.presetsHandler.setProgramName (programName);
        processor.getStateInformation (blob);
        processor.presetsHandler.setProgramName ("Default program");
        auto file = userPresetsFolder().getChildFile (name);
        file.replaceWithData (blob.getData(), blob.getSize());
        return file;
    }

    static juce::AlertWindow* alertWindow()
    {
        // Null unless the current modal component is an AlertWindow.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    // JUCE's own file browser, when one is open.
    static juce::FileChooserDialogBox* browserWindow()
    {
        // Returns the first FileChooserDialogBox among the top-level windows.
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                return box;
        return nullptr;
    }

    // documents is declared before processor, so the scratch HOME exists before the processor is
    // built. Members are destroyed in reverse order, so window goes before bar.
    ScratchDocuments documents;
    VandrelAudioProcessor processor;
    TemporaryFolder scratch { "dialogs" };
    const juce::File stubs = scratch.folder.getChildFile ("bin");
    const juce::File record = scratch.folder.getChildFile ("record.txt");
    const juce::File hostFolder = scratch.folder.getChildFile ("host");
    std::unique_ptr<ScopedPathPrefix> path;
    std::unique_ptr<ScopedWorkingDirectory> cwd;
    std::unique_ptr<ScopedEnvironment> windowId;
    std::unique_ptr<MenuBar> bar;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

TEST (NativeMenuBarDialogs, ChooserFlags)
{
    // Pins the exact flag value for each file mode.
    EXPECT_EQ (NativeMenuBarDialogs::chooserFlags (MenuBarDialogs::FileMode::load), 5);
    EXPECT_EQ (NativeMenuBarDialogs::chooserFlags (MenuBarDialogs::FileMode::save), 134);
}

TEST_F (NativeMenuBarDialogsTest, ZenityStartsInThePresetFolderAndTheHostKeepsItsDirectoryAndWindowId)
{
    // Outside its own fresh process the test returns without failing.
    if (! FreshProcess::runsHere())
        return;
    ASSERT_TRUE (onlyChooserIs ("zenity"));

    const auto preset = presetFile ("Warm.xml", "Warm");
    stubZenity (preset.getFullPathName());

    // click returns once the button has handled the click, while the zenity stub is still running.
    click (button ("Load button"));
    // Right after the launch, while zenity runs.
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), hostFolder);
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("WINDOWID", {}), "host-window");

    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return programName() == "Warm"; }, 5000));
    const auto lines = waitForRecord (record, 2000);
    EXPECT_EQ (valueOf (lines, "cwd"), userPresetsFolder().getFullPathName());
    // zenity got a WINDOWID different from the host's, while the host's own value stays
    // "host-window".
    EXPECT_NE (valueOf (lines, "windowid"), "host-window"); // JUCE did set it, for zenity
    EXPECT_TRUE (lines.contains ("arg=--title=Select preset to load...")) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("arg=--file-filter=*.xml"));
    EXPECT_FALSE (lines.contains ("arg=--save"));

    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), hostFolder);
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("WINDOWID", {}), "host-window");
    // An empty list means the finished chooser was reaped.
    EXPECT_TRUE (ComponentHarness::pumpUntil ([] { return zombieChildren() == std::vector<int> {}; }, 1000));
    EXPECT_FALSE (bar->isDialogOpen());
}

TEST_F (NativeMenuBarDialogsTest, ClosingTheEditorWithADesktopChooserOpenEndsAndReapsIt)
{
    if (! FreshProcess::runsHere())
        return;
    ASSERT_TRUE (onlyChooserIs ("zenity"));

    for (const auto* program : { "zenity", "kdialog" })
    {
        SCOPED_TRACE (program);
        // Deleting the old record means waitForRecord reads only this launch.
        record.deleteFile();
        writeWhichFindingOnly (stubs, program);
        stubChooser (program, {});
        click (button ("Save button"));
        const auto lines = waitForRecord (record, 5000);
        ASSERT_FALSE (lines.isEmpty());
        // zenity is started for saving with --save, kdialog with --getsavefilename.
        EXPECT_TRUE (lines.contains ("arg=--save") || lines.contains ("arg=--getsavefilename"))
            << lines.joinIntoString ("\n");
        EXPECT_TRUE (lines.contains ("arg=--title=Select save position..."));
        const auto helper = valueOf (lines, "pid").getIntValue();
        ASSERT_TRUE (processExists (helper));

        closeEditor();

        // Checked right after closeEditor, without pumping, so closing alone must end and reap the
        // waiting helper.
        EXPECT_FALSE (processExists (helper)); // neither running nor a zombie
        EXPECT_EQ (zombieChildren(), std::vector<int> {});
        // Nothing was saved into the preset folder.
        EXPECT_EQ (userPresetsFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 0);
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), hostFolder);
        // Reopens for the next program; TearDown closes the last editor.
        openEditor();
    }
}

// The chooser has answered, but the editor closes before it has taken the answer: nothing is
// loaded or written when the answer would have arrived.
TEST_F (NativeMenuBarDialogsTest, AnAnswerNotTakenBeforeTheEditorClosesChangesNothing)
{
    if (! FreshProcess::runsHere())
        return;
    ASSERT_TRUE (onlyChooserIs ("zenity"));
    const auto preset = presetFile ("Warm.xml", "Warm");
    const auto saved = userPresetsFolder().getChildFile ("Cold.xml");

    for (const auto* program : { "zenity", "kdialog" })
        for (const auto* buttonName : { "Load button", "Save button" })
        {
            SCOPED_TRACE (juce::String (program) + ", " + buttonName);
            record.deleteFile();
            writeWhichFindingOnly (stubs, program);
            // The Load case answers the existing Warm preset; the Save case answers Cold.xml,
            // which does not yet exist.
            stubChooser (program, (juce::String (buttonName) == "Load button" ? preset : saved).getFullPathName());
            click (button (buttonName));
            // The message loop does not run meanwhile, so JUCE has not looked at the chooser.
            const auto lines = waitForRecord (record, 5000);
            ASSERT_FALSE (lines.isEmpty());
            const auto helper = valueOf (lines, "pid").getIntValue();
            // The helper has exited after printing its answer, but the answer has not been read
            // yet.
            ASSERT_TRUE (waitForEnd (helper, 5000));

            closeEditor();
            // Runs the messages posted up to the close, which is when a late answer would be
            // taken.
            ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());

            EXPECT_FALSE (processExists (helper));
            EXPECT_EQ (programName(), "Default program");
            EXPECT_FALSE (saved.exists());
            // The preset folder is left as it was.
            EXPECT_EQ (processor.presetFolder, userPresetsFolder());
            openEditor();
        }
}

// Where zenity is missing (or on a KDE desktop) JUCE starts kdialog, which is given the folder
// as an argument.
TEST_F (NativeMenuBarDialogsTest, KdialogStartsInThePresetFolderAndItsAnswerIsTaken)
{
    if (! FreshProcess::runsHere())
        return;
    ASSERT_TRUE (onlyChooserIs ("kdialog"));
    const auto preset = presetFile ("Warm.xml", "Warm");
    const auto saved = userPresetsFolder().getChildFile ("Cold.xml");

    const struct
    {
        const char* button;
        const char* modeArgument;
        juce::String title;
        juce::File answer;
        juce::String programName;
    } cases[] { { "Load button", "--getopenfilename", MenuBar::loadTitle, preset, "Warm" },
                { "Save button", "--getsavefilename", MenuBar::saveTitle, saved, "Cold" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        record.deleteFile();
        stubChooser ("kdialog", c.answer.getFullPathName());
        click (button (c.button));
        ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return programName() == c.programName; }, 5000));

        const auto lines = waitForRecord (record, 2000);
        EXPECT_TRUE (lines.contains ("arg=--title=" + c.title)) << lines.joinIntoString ("\n");
        // The folder, or a file in it (JUCE passes kdialog the proposed name only when the file exists).
        const auto mode = lines.indexOf (juce::String ("arg=") + c.modeArgument);
        ASSERT_GE (mode, 0);
        // The argument after the mode flag is where kdialog starts.
        const juce::File start (lines[mode + 1].fromFirstOccurrenceOf ("arg=", false, false));
        EXPECT_TRUE (start == userPresetsFolder() || start.getParentDirectory() == userPresetsFolder())
            << start.getFullPathName();
        EXPECT_TRUE (lines.contains ("arg=(*.xml)"));
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), hostFolder);
        EXPECT_TRUE (ComponentHarness::pumpUntil ([] { return zombieChildren() == std::vector<int> {}; }, 1000));
        EXPECT_FALSE (bar->isDialogOpen());
    }
    // The Save case wrote Cold.xml.
    EXPECT_TRUE (saved.existsAsFile());
}

// JUCE 7.0.5 hands zenity the start folder as a file name ("User"): the dialog starts in the
// folder with the program's own name as the file's.
TEST_F (NativeMenuBarDialogsTest, ZenitySavesUnderTheProgramsNameInThePresetFolder)
{
    if (! FreshProcess::runsHere())
        return;
    ASSERT_TRUE (onlyChooserIs ("zenity"));

    // The trailing asterisk is not part of the file name the test expects, "Warm tape echo.xml".
    processor.presetsHandler.setProgramName ("Warm tape echo*");
    stubZenity (userPresetsFolder().getChildFile ("Warm tape echo.xml").getFullPathName());
    click (button ("Save button"));
    const auto lines = waitForRecord (record, 5000);
    ASSERT_FALSE (lines.isEmpty());

    EXPECT_TRUE (lines.contains ("arg=--save"));
    EXPECT_EQ (valueOf (lines, "cwd"), userPresetsFolder().getFullPathName());
    EXPECT_TRUE (lines.contains ("arg=--filename=Warm tape echo.xml")) << lines.joinIntoString ("\n");
    // The start folder's name must not reach zenity as the file name.
    EXPECT_FALSE (lines.contains ("arg=--filename=User"));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return ! bar->isDialogOpen(); }, 5000));
    EXPECT_TRUE (userPresetsFolder().getChildFile ("Warm tape echo.xml").existsAsFile());
}

// Without zenity or kdialog, JUCE's own browser is a window of its own: the window system's
// title bar shows its title.
TEST_F (NativeMenuBarDialogsTest, JucesOwnBrowserShowsItsTitleInATitleBar)
{
    if (! FreshProcess::runsHere())
        return;
    // An empty name means no desktop chooser is found, so JUCE falls back to its own browser.
    ASSERT_TRUE (onlyChooserIs ({}));

    const struct
    {
        const char* button;
        juce::String title;
        juce::String fileName;
    } cases[] { { "Load button", MenuBar::loadTitle, {} },
                { "Save button", MenuBar::saveTitle, "Default program.xml" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        click (button (c.button));
        ASSERT_TRUE (ComponentHarness::pumpUntil ([] { return browserWindow() != nullptr; }, 2000));
        auto* box = browserWindow();
        EXPECT_EQ (box->getName(), c.title);
        EXPECT_TRUE (box->isOnDesktop());
        ASSERT_NE (box->getPeer(), nullptr);
        // The native window has a title bar, as its peer's style flags show.
        EXPECT_NE (box->getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);

        // Saving proposes the program's name in the preset folder.
        juce::FileBrowserComponent* browser = nullptr;
        // If several children are FileBrowserComponents, the last one is used.
        for (auto* child : box->getContentComponent()->getChildren())
            if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (child))
                browser = b;
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), userPresetsFolder());
        if (c.fileName.isNotEmpty())
        {
            EXPECT_EQ (browser->getSelectedFile (0), userPresetsFolder().getChildFile (c.fileName));
        }

        auto* cancel = childNamed<juce::Button> (*box->getContentComponent(), "Cancel");
        ASSERT_NE (cancel, nullptr);
        click (*cancel);
        ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return ! bar->isDialogOpen(); }, 2000));
        // The box may be hidden rather than deleted, so either state counts as closed.
        EXPECT_TRUE (ComponentHarness::pumpUntil (
            [] { return browserWindow() == nullptr || ! browserWindow()->isVisible(); }, 2000));
    }

    // Closing the editor closes an open browser.
    click (button ("Load button"));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([] { return browserWindow() != nullptr; }, 2000));
    // Closes the editor while the browser is still open.
    closeEditor();
    EXPECT_TRUE (ComponentHarness::pumpUntil ([] { return browserWindow() == nullptr; }, 2000));
}

TEST_F (NativeMenuBarDialogsTest, ReplacingIsAskedInAnAlertWindow)
{
    if (! FreshProcess::runsHere())
        return;
    ASSERT_TRUE (onlyChooserIs ("zenity"));

    const auto existing = userPresetsFolder().getChildFile ("Mix.xml");
    // The typed name has no .xml, yet the replace question is expected for Mix.xml, so the
    // extension is added before the existence check.
    const auto typed = userPresetsFolder().getChildFile ("Mix").getFullPathName();

    // Cancel comes first and Replace second; only after Replace do the content and program name
    // change.
    for (const auto* answerText : { "Cancel", "Replace" })
    {
        SCOPED_TRACE (answerText);
        existing.replaceWithText ("old content");
        record.deleteFile();
        stubZenity (typed);
        click (button ("Save button"));
        ASSERT_TRUE (ComponentHarness::pumpUntil ([] { return alertWindow() != nullptr; }, 5000));

        auto* answer = childNamed<juce::Button> (*alertWindow(), answerText);
        ASSERT_NE (answer, nullptr);
        click (*answer);
        ASSERT_TRUE (ComponentHarness::pumpUntil ([&] { return ! bar->isDialogOpen(); }, 2000));
        EXPECT_EQ (alertWindow(), nullptr);
    }
    // Replace overwrote the old content and took the typed name as the program name.
    EXPECT_NE (existing.loadFileAsString(), "old content");
    EXPECT_EQ (programName(), "Mix");

    // Closing the editor with the question open removes it and writes nothing.
    existing.replaceWithText ("old content");
    stubZenity (typed);
    click (button ("Save button"));
    ASSERT_TRUE (ComponentHarness::pumpUntil ([] { return alertWindow() != nullptr; }, 5000));
    closeEditor();
    EXPECT_TRUE (ComponentHarness::pumpUntil ([] { return alertWindow() == nullptr; }, 5000));
    // Whatever the closing left to run has run.
    ASSERT_TRUE (ComponentHarness::dispatchPostedMessages());
    EXPECT_EQ (existing.loadFileAsString(), "old content");
}

TEST_F (NativeMenuBarDialogsTest, ThePresetsMenuIsAPopupThatClosesWithTheEditor)
{
    // This test does not use FreshProcess, since a popup menu does not depend on which chooser is
    // found.
    auto& modal = *juce::ModalComponentManager::getInstance();
    click (button ("Presets button"));
    ASSERT_EQ (modal.getNumModalComponents(), 1);
    // Becomes null when the menu component is deleted.
    const juce::Component::SafePointer<juce::Component> menu (juce::Component::getCurrentlyModalComponent());
    EXPECT_TRUE (menu->isShowing());
    EXPECT_NE (dynamic_cast<MyLookAndFeelMenu*> (&menu->getLookAndFeel()), nullptr);
    EXPECT_TRUE (bar->isDialogOpen());

    closeEditor();
    // The menu is hidden as soon as the editor closes, and deleted later through the message loop.
    EXPECT_FALSE (menu->isVisible());
    EXPECT_TRUE (ComponentHarness::pumpUntil ([&] { return menu == nullptr; }, 2000));
    EXPECT_EQ (modal.getNumModalComponents(), 0);
}

TEST_F (NativeMenuBarDialogsTest, HelpRunsTheDesktopOpenerOnTheManual)
{
    // The xdg-open stub only records how it was started.
    writeScript (stubs, "xdg-open", recordingLines (record));
    {
        // Without the manual nothing starts: a program started, however detached, would be this
        // process's child from then on.
        const ScopedSubreaper subreaper;
        click (button ("Help button"));
        EXPECT_EQ (children(), std::vector<int> {});
        EXPECT_FALSE (record.exists());
    }

    // Once the manual exists, Help starts the opener on it.
    ASSERT_TRUE (manualFile().create());
    click (button ("Help button"));
    const auto lines = waitForRecord (record, 5000);
    EXPECT_EQ (valueOf (lines, "arg"), manualFile().getFullPathName());
    EXPECT_EQ (valueOf (lines, "cwd"), hostFolder.getFullPathName());
    // The opener's standard input, output and error are all redirected to /dev/null.
    for (const auto* fd : { "fd0", "fd1", "fd2" })
        EXPECT_EQ (valueOf (lines, fd), "/dev/null") << fd;
    // No child is left behind once the opener has run.
    EXPECT_EQ (children(), std::vector<int> {});
}
