#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What a host must see of Vandrel's 46 automatable parameters, in host order.
// Written out independently of the engine's own layout so that the two are checked
// against each other; texts are JUCE's default texts for each parameter class.

enum class HostParameterKind
{
    floating,
    integer,
    boolean,
    choice
};

struct HostParameter
{
    const char* id = "";
    const char* name = "";
    HostParameterKind kind = HostParameterKind::floating;
    float start = 0.0f;
    float end = 1.0f;
    float interval = 0.0f;
    float skew = 1.0f;
    bool symmetricSkew = false;
    float defaultValue = 0.0f; // plain value; a choice's index
    juce::StringArray choices;

    const char* defaultText = "";
    const char* startText = ""; // text at normalised 0
    const char* endText = ""; // text at normalised 1
    const char* midText = ""; // text at normalised 0.5 (floats; empty: not checked)
};

const std::vector<HostParameter>& hostParameterTable();

const HostParameter& hostParameter (const juce::String& id);
int hostParameterIndex (const juce::String& id);

// Plain value -> normalised value, by the parameter's range, skew and class.
float normalise (const HostParameter& parameter, float plainValue);

// Normalised value -> plain value, snapped to the parameter's steps.
float denormalise (const HostParameter& parameter, float normalisedValue);

// The tempo-sync division names, keys 0..29.
const juce::StringArray& syncDivisionChoices();
