#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <utility>

// Shared read-only values: tempo-sync table, choice lists, names and folders. Built once at static
// initialisation, never changed afterwards. The parameter IDs are in ParameterIDs.h.

// Key 0..29 -> division name and its length in whole notes.
extern const std::map<int, std::pair<juce::String, double>> syncDivisions;
extern const juce::StringArray syncDivisionNames;
extern const juce::StringArray lfoWaveformNames;
extern const juce::StringArray timeUnitNames;
extern const juce::StringArray timeUnitSuffixes;
extern const juce::StringArray fxRoutingNames;
extern const juce::StringArray fxTypeNames;
extern const juce::StringArray polarityNames;
extern const juce::StringArray interpolationNames;

extern const juce::String makerName;
extern const juce::String productName;
extern const juce::String userFolderName;
extern const juce::String manualFileName;

extern const juce::File documentsPath;
extern const juce::File makerFolder;
extern const juce::File productFolder;
extern const juce::File userPresetsFolder;
extern const juce::File manualFile;
