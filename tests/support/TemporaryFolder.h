#pragma once

#include "support/ComponentHarness.h"

// A fresh folder inside the test scratch folder, deleted with the object (tests run in parallel
// processes, so each gets its own).
struct TemporaryFolder
{
    explicit TemporaryFolder (const juce::String& prefix)
        : folder (ComponentHarness::scratchFolder().getChildFile (prefix + "-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File folder;
};
