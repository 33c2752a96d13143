#pragma once

#include <juce_core/juce_core.h>

// Points HOME at a fresh folder of its own in the system's temporary folder for as long as it
// lives, so that what the tests write under HOME (the plug-in's size setting, the Documents folder
// with presets and the manual, what the desktop programs they start keep there) never reaches the
// user's files, however the test program is run. Every test program's main makes one before
// anything reads HOME: JUCE reads it afresh each time, the plug-in's folders once.
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();

    ScratchHome (const ScratchHome&) = delete;
    ScratchHome& operator= (const ScratchHome&) = delete;

    // Whether the file lies inside a HOME that a ScratchHome made.
    static bool holds (const juce::File& file);

private:
    const juce::File folder;
    const juce::String previousHome;
    const bool hadHome;
    const bool setsXAuthority;
};
