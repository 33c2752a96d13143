#pragma once

#include <juce_core/juce_core.h>
#include <memory>

#include "engine/state/BoundedXml.h"

// StateBlob::read step by step, with its limits. StateBlob.cpp cannot be built here: its other
// functions need juce_audio_processors, whose modules would cost the fuzz build minutes. Keep this
// in step with it until read and its limits live in a source of their own.
class StateReadPath
{
public:
    static constexpr int maxBytes = 1 << 20;
    static constexpr int maxDescriptionLength = 4096;

    static const BoundedXml::Limits& documentLimits();

    // The blob's document as StateBlob::read gives it, or null; the root type is not checked.
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
};
