/*
 * Shows a file browser in a dialog box that goes modal as soon as it is built and hands the choice
 * to a callback once. Filter, browser and window are built in member order, each using the one
 * before it.
 */
#include "editor/panels/FileBrowserDialog.h"

FileBrowserDialog::FileBrowserDialog (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                      int browserFlags, std::function<void (const juce::File&)> onChosen)
    : filter (pattern, {}, {}),
      browser (browserFlags, start, &filter, nullptr),
      window (title, {}, browser, (browserFlags & juce::FileBrowserComponent::warnAboutOverwriting) != 0,
              browser.findColour (juce::AlertWindow::backgroundColourId), nullptr)
{
    window.setUsingNativeTitleBar (true);
    window.centreWithDefaultSize (nullptr);

    // A nonzero result means the browser accepted a file, and its first selection is passed on.
    auto answer = [this, weakAlive = std::weak_ptr<bool> (alive), onChosen = std::move (onChosen)] (int result) {
        // A window closed with this object still reports, with 0.
        if (weakAlive.expired())
            return;
        // JUCE hides the window on Cancel only.
        window.setVisible (false);
        onChosen (result != 0 ? browser.getSelectedFile (0) : juce::File());
    };
    window.enterModalState (true, juce::ModalCallbackFunction::create (std::move (answer)), false);
}

FileBrowserDialog::~FileBrowserDialog()
{
    // Expiring the flag before leaving the modal state means the 0 that this exit sends is
    // dropped, so onChosen does not run during destruction.
    alive.reset();
    window.exitModalState (0);
}
