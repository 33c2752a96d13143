#pragma once

#include <juce_core/juce_core.h>

// A string that message, host and loader threads read and replace; never the audio thread.
// Readers get their own copy, so a string is never freed while another thread reads it.
class SharedString
{
public:
    explicit SharedString (juce::String initialText = {}) : text (std::move (initialText)) {}

    juce::String get() const
    {
        const juce::ScopedLock lock (mutex);
        return text;
    }

    void set (const juce::String& newText)
    {
        const juce::ScopedLock lock (mutex);
        text = newText;
    }

    SharedString& operator= (const juce::String& newText)
    {
        set (newText);
        return *this;
    }

    operator juce::String() const { return get(); }

    // Read-modify-write in one step: fn (juce::String&) runs under the lock.
    template <typename Fn>
    auto update (Fn&& fn)
    {
        const juce::ScopedLock lock (mutex);
        return fn (text);
    }

private:
    mutable juce::CriticalSection mutex;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE (SharedString)
};
