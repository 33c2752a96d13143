#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

// Hands parameter values from listeners (any thread) to the audio thread.
// A listener posts the newest value of a slot; the audio thread takes the set of
// changed slots once per block and applies them before it processes, so ramps
// always start from the value the audio thread is using. Wait-free both ways.
// A host may hand over NaN or Inf: such a value is never posted, so every stage
// keeps the setting it is using.
template <int NumSlots>
class ParameterInbox
{
    static_assert (NumSlots > 0 && NumSlots <= 32, "one bit per slot");

public:
    using Mask = std::uint32_t;

    // The parameter that feeds each slot, in slot order.
    using SlotIDs = std::array<const juce::String*, (size_t) NumSlots>;

    ParameterInbox() = default;
    explicit ParameterInbox (const SlotIDs& slotIDs) noexcept : ids (slotIDs) {}

    // Any thread: the value goes to the slot of that parameter; other parameters are ignored.
    void post (const juce::String& parameterID, float value) noexcept
    {
        for (int slot = 0; slot < NumSlots; ++slot)
            if (ids[(size_t) slot] != nullptr && *ids[(size_t) slot] == parameterID)
                post (slot, value);
    }

    void post (int slot, float value) noexcept
    {
        if (! std::isfinite (value))
            return;

        values[(size_t) slot].store (value, std::memory_order_relaxed);
        pending.fetch_or (Mask (1) << slot, std::memory_order_release);
    }

    // Audio thread: the slots posted since the last call. A post racing with this
    // call is either in this mask or in the next one, never lost.
    // A quiet block looks without the locked exchange, which costs more than the rest of its bookkeeping.
    Mask takeChanged() noexcept
    {
        if (pending.load (std::memory_order_relaxed) == 0)
            return 0;
        return pending.exchange (0, std::memory_order_acquire);
    }

    float get (int slot) const noexcept { return values[(size_t) slot].load (std::memory_order_relaxed); }

    const SlotIDs& getParameterIDs() const noexcept { return ids; }

    static bool contains (Mask mask, int slot) noexcept { return ((mask >> slot) & 1u) != 0; }

    // The slot's value when it is in `changed`.
    bool changedValue (Mask changed, int slot, float& value) const noexcept
    {
        if (! contains (changed, slot))
            return false;
        value = get (slot);
        return true;
    }

private:
    SlotIDs ids {};
    std::array<std::atomic<float>, (size_t) NumSlots> values {};
    std::atomic<Mask> pending { 0 };
};
