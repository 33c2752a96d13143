#pragma once

#include <atomic>

// A measurement handed from the audio thread to the editor. The audio thread feeds
// one block at a time, only while a display has switched the probe on; the editor
// reads one number on its timers. Values are atomics: a reader sees an old or a new
// value, never a torn one.
//
// Probes are only ever destroyed as members of their owners, through the concrete
// type, hence the protected non-virtual destructor.
class Probe
{
public:
    virtual void prepare (double sampleRate) noexcept = 0;
    virtual void feed (const double* samples, int numSamples) noexcept = 0;
    virtual double getValue() const noexcept = 0;

    bool isActive() const noexcept { return active.load (std::memory_order_relaxed); }

    // Set by the editor when it attaches a display, cleared when it detaches.
    std::atomic<bool> active { false };

protected:
    Probe() noexcept;
    ~Probe();

    Probe (const Probe&) = delete;
    Probe& operator= (const Probe&) = delete;
};
