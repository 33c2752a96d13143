#pragma once

#include <juce_core/juce_core.h>
#include <memory>

// The presets root (productFolder() under the Documents folder) emptied for one test and locked
// against other test processes that use it. Only inside a scratch HOME (ScratchHome, which every
// test program's main makes): anywhere else, available() is false and nothing is touched.
class ScratchDocuments
{
public:
    ScratchDocuments();
    ~ScratchDocuments();

    bool available() const noexcept { return lock != nullptr; }

    // productFolder()/folder/name, with the text as content (folders made as needed).
    static juce::File writeFile (const juce::String& folder, const juce::String& name, const juce::String& text = "x");

private:
    std::unique_ptr<juce::InterProcessLock> lock;
};
