#pragma once

#include <juce_core/juce_core.h>

// Told the current program name whenever it changes; always called on the message thread.
class PresetHandlerListener
{
public:
    virtual void presetNameChanged (const juce::String& newName) = 0;

protected:
    // Never deleted through this interface.
    ~PresetHandlerListener() = default;
};
