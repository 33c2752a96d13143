#pragma once

#include "engine/effects/Fx.h"

// The effect used while "Saturation" is 0: passes everything unchanged.
class NullFx : public Fx
{
public:
    void prepare (double, int) override {}
    void release() override {}
    void processBlock (juce::AudioBuffer<float>&, int) override {}
    void processSample (float*, float*) override {}
    void setAmount (float) override {}
    void reset() override {}
};
