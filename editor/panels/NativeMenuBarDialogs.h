#pragma once

#include <memory>

#include "editor/panels/FileBrowserDialog.h"
#include "editor/panels/MenuBarDialogs.h"
#include "engine/platform/NativeDialogGuard.h"

// The menu bar's dialogs on the desktop: JUCE's native file chooser (zenity or kdialog on Linux,
// JUCE's own browser in a titled window without them), JUCE's pop-up menu and alert window, and
// the desktop's document opener. Nothing here runs a modal loop.
class NativeMenuBarDialogs : public MenuBarDialogs
{
public:
    // Dialogs are placed over the owner; the pop-up menu answers 0 once the owner is deleted.
    explicit NativeMenuBarDialogs (juce::Component& owner);
    ~NativeMenuBarDialogs() override;

    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onChosen) override;
    void chooseMenuItem (const juce::PopupMenu& menu, juce::Component& attachedTo,
                         std::function<void (int)> onChosen) override;
    void confirmReplace (const juce::File& existing, std::function<void (bool)> onAnswer) override;
    void openDocument (const juce::File& document) override;

    // juce::FileBrowserComponent flags: open + files (5); save + files + warn before overwriting (134).
    static int chooserFlags (FileMode mode);

    // The longest wait for a killed chooser helper to end, so that it can be reaped.
    static constexpr int helperExitTimeoutMs = 500;

private:
    void closeChooser();
    void closeMenu();

    juce::Component& owner;
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<NativeDialogGuard> chooserGuard;
    std::unique_ptr<FileBrowserDialog> browserDialog;
    std::unique_ptr<juce::AlertWindow> confirmWindow;
    juce::Component::SafePointer<juce::Component> menuWindow;

    // Modal callbacks may arrive after this object is gone; they check this first.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (NativeMenuBarDialogs)
};
