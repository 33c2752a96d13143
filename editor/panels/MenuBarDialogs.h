#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// The dialogs the menu bar opens, behind one interface so that tests can answer them. Each
// request is answered later, on the message thread, at most once. Destroying the object closes
// whatever it still has open.
class MenuBarDialogs
{
public:
    enum class FileMode
    {
        load,
        save
    };

    struct FileRequest
    {
        FileMode mode;
        juce::String title;
        juce::File startFolder;
        juce::String pattern;
        juce::String fileName; // filled in for the user; empty for none
    };

    virtual ~MenuBarDialogs() = default;

    // Answers with the chosen file, or the empty file when the dialog was cancelled.
    virtual void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onChosen) = 0;

    // Shows the menu under the component; answers with the chosen item id, 0 when dismissed.
    virtual void chooseMenuItem (const juce::PopupMenu& menu, juce::Component& attachedTo,
                                 std::function<void (int)> onChosen) = 0;

    // Asks whether the existing file may be replaced.
    virtual void confirmReplace (const juce::File& existing, std::function<void (bool)> onAnswer) = 0;

    // Opens the document with the desktop's default application; nothing is answered.
    virtual void openDocument (const juce::File& document) = 0;
};
