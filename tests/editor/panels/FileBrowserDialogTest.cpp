/*
 * Opens a FileBrowserDialog once for loading and once for saving. It finds JUCE's
 * FileBrowserComponent inside the dialog's top-level window, types a file name and presses the
 * confirm button. It then checks that the callback receives that file in the scratch folder and
 * that the window hides. The test skips itself where there is no display.
 */
#include <gtest/gtest.h>

#include <optional>

#include "editor/panels/FileBrowserDialog.h"
#include "editor/panels/NativeMenuBarDialogs.h"
#include "support/ComponentHarness.h"
#include "support/TemporaryFolder.h"

// JUCE's own file browser, as Load and Save show it where neither zenity nor kdialog is installed.
namespace
{
// Returns the first top-level window that is a file chooser box, or null. The test holds no
// pointer to the window the dialog opens.
juce::FileChooserDialogBox* browserWindow()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            return box;
    return nullptr;
}

// A depth-first search in which each child is tested before its descendants. It returns the first
// match anywhere below root, or null.
template <typename ComponentType>
ComponentType* findInside (juce::Component& root, const std::function<bool (ComponentType&)>& matches)
{
    for (auto* child : root.getChildren())
    {
        if (auto* c = dynamic_cast<ComponentType*> (child); c != nullptr && matches (*c))
            return c;
        if (auto* found = findInside (*child, matches))
            return found;
    }
    return nullptr;
}
} // namespace

// OK closes the window, as Cancel does, whether the file is one to load or to save.
TEST (FileBrowserDialog, ClosesWhenTheUserChoosesAFile)
{
    VANDREL_SKIP_WITHOUT_DISPLAY();
    TemporaryFolder scratch ("browser");
    const auto existing = scratch.folder.getChildFile ("Warm.xml");
    ASSERT_TRUE (existing.replaceWithText ("<x/>"));

    const struct
    {
        MenuBarDialogs::FileMode mode;
        const char* okText;
        const char* name;
    } cases[] {
        { MenuBarDialogs::FileMode::load, "Open", "Warm.xml" },
        { MenuBarDialogs::FileMode::save, "Save", "New.xml" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.okText);
        std::optional<juce::File> chosen;
        // chooserFlags turns the load or save mode into the chooser's flags. This is what decides
        // the text on the confirm button that the case looks for.
        FileBrowserDialog dialog ("Title", scratch.folder, "*.xml", NativeMenuBarDialogs::chooserFlags (c.mode),
                                  [&chosen] (const juce::File& file) { chosen = file; });
        auto* window = browserWindow();
        ASSERT_NE (window, nullptr);
        // The window may appear only after messages are dispatched, so the test pumps until it
        // shows.
        ASSERT_TRUE (ComponentHarness::pumpUntil ([window] { return window->isShowing(); }, 2000));

        auto* browser = findInside<juce::FileBrowserComponent> (*window, [] (auto&) { return true; });
        ASSERT_NE (browser, nullptr);
        // A folder to start in: no name is filled in.
        EXPECT_EQ (browser->getSelectedFile (0), scratch.folder.getChildFile (""));
        browser->setFileName (c.name);

        // The confirm button is found by its text, so the case's okText must match the mode's
        // flags.
        auto* ok = findInside<juce::TextButton> (*window,
                                                 [&c] (juce::TextButton& b) { return b.getButtonText() == c.okText; });
        ASSERT_NE (ok, nullptr);
        ok->triggerClick();

        // The callback may arrive on a later message, so the test waits for it before reading
        // chosen.
        ASSERT_TRUE (ComponentHarness::pumpUntil ([&chosen] { return chosen.has_value(); }, 2000));
        EXPECT_EQ (*chosen, scratch.folder.getChildFile (c.name));
        EXPECT_FALSE (window->isVisible());
    }
}
