#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <utility>

// Shared read-only values: tempo-sync table, choice lists, names and folders. Never changed once
// built. The parameter IDs are in ParameterIDs.h.

// The longest delay the line holds, in seconds.
inline constexpr double maxDelaySeconds = 10.0;

// The tempo taken when the host gives none, or none that is a positive number.
inline constexpr double fallbackTempoBpm = 120.0;

// The speed of sound in metres per second, which turns a distance into a delay.
inline constexpr double speedOfSound = 343.1;

// Key 0..29 -> division name and its length in whole notes.
extern const std::map<int, std::pair<juce::String, double>> syncDivisions;
extern const juce::StringArray syncDivisionNames;
extern const juce::StringArray lfoWaveformNames;
extern const juce::StringArray timeUnitNames; // columns of TimeUnits::rows()
extern const juce::StringArray timeUnitSuffixes;
extern const juce::StringArray fxRoutingNames;
extern const juce::StringArray fxTypeNames;
extern const juce::StringArray polarityNames;
extern const juce::StringArray interpolationNames;

extern const juce::String makerName;
extern const juce::String productName;
extern const juce::String userFolderName;
extern const juce::String manualFileName;

// The folders, built when first asked for: a host that only loads the plug-in to list it makes no
// folder lookup. Nothing is created here.
const juce::File& documentsPath();
const juce::File& makerFolder(); // documents/Ostrand
const juce::File& productFolder(); // documents/Ostrand/Vandrel: the presets root
const juce::File& userPresetsFolder(); // documents/Ostrand/Vandrel/User
const juce::File& manualFile(); // documents/Ostrand/Vandrel/Vandrel User Manual.pdf
