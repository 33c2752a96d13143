/*
 * Serves each menu-bar request with a desktop dialog that is kept as a member, so destroying this
 * object, or starting a new file request, closes what is still open. File requests go to the
 * platform chooser when one is available, and otherwise to the in-process browser window. A guard
 * spans each chooser launch and reaps its helpers when the chooser closes. The alive flag lets the
 * alert's late answer be dropped after destruction, and the menu is tied to the owner's lifetime.
 */
#include "editor/panels/NativeMenuBarDialogs.h"

#include "engine/platform/DocumentOpener.h"

NativeMenuBarDialogs::NativeMenuBarDialogs (juce::Component& ownerToUse) : owner (ownerToUse)
{
}

NativeMenuBarDialogs::~NativeMenuBarDialogs()
{
    // Expiring alive first means the 0 that the deleted alert window still reports is ignored.
    alive.reset();
    closeMenu();
    confirmWindow.reset();
    closeChooser();
}

int NativeMenuBarDialogs::chooserFlags (FileMode mode)
{
    using Browser = juce::FileBrowserComponent;
    return mode == FileMode::load ? Browser::openMode | Browser::canSelectFiles
                                  : Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting;
}

void NativeMenuBarDialogs::chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onChosen)
{
    // Only one file request is open at a time: a new one first closes the earlier chooser or
    // browser.
    closeChooser();

    // JUCE 7.0.5 hands zenity the last part of the start as the name to save under: a folder
    // alone would be offered as the file's name.
    const auto start =
        request.fileName.isNotEmpty() ? request.startFolder.getChildFile (request.fileName) : request.startFolder;

    // Without a platform dialog, the in-process browser calls onChosen itself, and no guard is
    // made.
    if (! juce::FileChooser::isPlatformDialogAvailable())
    {
        browserDialog = std::make_unique<FileBrowserDialog> (request.title, start, request.pattern,
                                                             chooserFlags (request.mode), std::move (onChosen));
        return;
    }

    chooser = std::make_unique<juce::FileChooser> (request.title, start, request.pattern, true);
    // The guard spans the launch: it is made just before launchAsync and restored just after it.
    chooserGuard = std::make_unique<NativeDialogGuard>();
    chooser->launchAsync (chooserFlags (request.mode), [onChosen = std::move (onChosen)] (const juce::FileChooser& fc) {
        // getResult is the empty file when nothing was chosen, which matches the interface's
        // answer for a cancelled dialog.
        onChosen (fc.getResult());
    });
    chooserGuard->restore();
}

void NativeMenuBarDialogs::closeChooser()
{
    browserDialog.reset();

    // Destroying a chooser that is still open kills its helper process.
    chooser.reset();
    // The helpers are reaped after the chooser is gone, with a wait of at most 500 ms for them to
    // end.
    if (chooserGuard != nullptr)
        chooserGuard->reapHelpers (helperExitTimeoutMs);
    chooserGuard.reset();
}

void NativeMenuBarDialogs::chooseMenuItem (const juce::PopupMenu& menu, juce::Component& attachedTo,
                                           std::function<void (int)> onChosen)
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    // Counting modal components before and after tells whether exactly one new one, the menu
    // window, appeared. In any other case menuWindow stays null and closeMenu has nothing to
    // close.
    const auto modalBefore = modal.getNumModalComponents();

    juce::PopupMenu shown (menu);
    shown.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (attachedTo).withDeletionCheck (owner),
                         std::move (onChosen));

    // JUCE keeps a menu open after its target is deleted; the window is found to close it then.
    menuWindow =
        modal.getNumModalComponents() == modalBefore + 1 ? juce::Component::getCurrentlyModalComponent() : nullptr;
}

void NativeMenuBarDialogs::closeMenu()
{
    // Answers 0 later; the window deletes itself then.
    if (auto* window = menuWindow.getComponent())
    {
        window->exitModalState (0);
        window->setVisible (false);
    }
    // The pointer is cleared even when the window was already gone, so a second call finds nothing
    // to close.
    menuWindow = nullptr;
}

void NativeMenuBarDialogs::confirmReplace (const juce::File& existing, std::function<void (bool)> onAnswer)
{
    confirmWindow = std::make_unique<juce::AlertWindow> (
        "Replace preset", "\"" + existing.getFileName() + "\" already exists. Do you want to replace it?",
        juce::MessageBoxIconType::WarningIcon, &owner);
    // onAnswer gets true only for result 1, so Cancel, Escape and a 0 from closing all mean no.
    confirmWindow->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey));
    confirmWindow->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    auto answer = [this, weakAlive = std::weak_ptr<bool> (alive), onAnswer = std::move (onAnswer)] (int result) {
        // A window deleted with this object still reports, with 0.
        if (weakAlive.expired())
            return;
        // The window is deleted before onAnswer runs, so the caller already sees no alert open.
        confirmWindow.reset();
        onAnswer (result == 1);
    };
    confirmWindow->enterModalState (true, juce::ModalCallbackFunction::create (std::move (answer)), false);
}

void NativeMenuBarDialogs::openDocument (const juce::File& document)
{
    DocumentOpener::open (document);
}
