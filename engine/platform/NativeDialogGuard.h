#pragma once

#include <juce_core/juce_core.h>
#include <sys/types.h>
#include <vector>

// Undoes what JUCE's Linux file chooser leaves behind. To start zenity or kdialog it changes the
// whole process's working directory and sets WINDOWID, and never puts them back; destroyed while
// open, it kills its helper without reaping it. Construct the guard just before launching the
// chooser, call restore() right after, and reapHelpers() once the chooser has been destroyed.
class NativeDialogGuard
{
public:
    // Programs the chooser may start.
    inline static const juce::StringArray helperNames { "zenity", "kdialog" };

    // Remembers the working directory, WINDOWID and the process's current children.
    NativeDialogGuard();
    ~NativeDialogGuard();

    // Puts the working directory and WINDOWID back and notes the children started since the
    // guard was made (the helper among them).
    void restore();

    // Reaps the noted children that are helpers (or were killed before they became one) and
    // have ended, waiting up to timeoutMs for one that was just killed. Children of other names
    // or already reaped are left alone.
    void reapHelpers (int timeoutMs);

    // Children of this process, from /proc.
    static std::vector<pid_t> childProcesses();

private:
    int workingDirectory = -1;
    bool hadWindowId = false;
    juce::String windowId;
    std::vector<pid_t> childrenBefore;
    std::vector<pid_t> startedChildren;

    JUCE_DECLARE_NON_COPYABLE (NativeDialogGuard)
};
