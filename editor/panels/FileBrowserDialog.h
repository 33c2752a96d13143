#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

// JUCE's own file browser, for desktops without zenity or kdialog, in a window with the window
// system's title bar: JUCE 7.0.5 opens it undecorated, without a title and without anything to
// move it by.
class FileBrowserDialog
{
public:
    // Opens at once, modal, starting at the folder or at the file (whose name is filled in).
    // onChosen gets the chosen file, or the empty file when the dialog is cancelled; the window
    // is closed by then. It is never called once this object is gone.
    FileBrowserDialog (const juce::String& title, const juce::File& start, const juce::String& pattern,
                       int browserFlags, std::function<void (const juce::File&)> onChosen);
    ~FileBrowserDialog();

private:
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::FileChooserDialogBox window;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (FileBrowserDialog)
};
