#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Which thread is inside the processor's block processing, if any: some hosts run blocks on the
// message thread, where an edit made by the block must not be taken for one made by the user.
class ProcessingThread
{
public:
    // Names the calling thread as the processing one while it lives.
    class Scope
    {
    public:
        explicit Scope (ProcessingThread& owner) noexcept : slot (owner.thread)
        {
            slot.store (juce::Thread::getCurrentThreadId());
        }

        ~Scope() { slot.store (nullptr); }

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        std::atomic<juce::Thread::ThreadID>& slot;
    };

    bool isCurrent() const noexcept { return thread.load() == juce::Thread::getCurrentThreadId(); }

private:
    std::atomic<juce::Thread::ThreadID> thread { nullptr };
};
