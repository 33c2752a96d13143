#pragma once

#include "engine/modulation/Probe.h"

// A probe whose value a test sets directly, standing in for the engine's measuring points.
class FakeProbe final : public Probe
{
public:
    explicit FakeProbe (double initialValue = 0.0) noexcept { value.store (initialValue); }

    void prepare (double) noexcept override {}
    void feed (const double*, int) noexcept override {}
    double getValue() const noexcept override { return value.load(); }

    std::atomic<double> value { 0.0 };
};
