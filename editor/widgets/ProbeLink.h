#pragma once

// A display's borrowed probe. Attaching switches the probe on, so that the audio thread measures
// into it; releasing switches it off again. A link still attached when it goes releases itself, so
// no probe keeps working for a display that is gone. A null probe is ignored.
template <typename ProbeType>
class ProbeLink
{
public:
    ProbeLink() = default;
    ~ProbeLink() { release(); }

    ProbeLink (const ProbeLink&) = delete;
    ProbeLink& operator= (const ProbeLink&) = delete;

    void attach (ProbeType* newProbe) noexcept
    {
        if (newProbe == nullptr || newProbe == probe)
            return;

        release();
        probe = newProbe;
        probe->active.store (true);
    }

    void release() noexcept
    {
        if (probe != nullptr)
            probe->active.store (false);
        probe = nullptr;
    }

    ProbeType* get() const noexcept { return probe; }

private:
    ProbeType* probe = nullptr;
};
