#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// States inside the size limit that JUCE's XML parser alone takes seconds over, reads past the end of,
// recurses too deep on or never gets out of, old states with texts longer than a state keeps today, and
// private data that fills JUCE's pool of names. Shared by the tests and the benchmark that times their loads.
namespace HostileStates
{
// A blob around any text: magic, little-endian length, the text, a zero byte.
juce::MemoryBlock blobAround (const juce::String& text);

struct Refused
{
    const char* name;
    juce::MemoryBlock blob;
};

// Old states whose texts are longer than a state keeps: each loads with "drywet" 0.3 and its texts
// cut, each text made only of the characters given.
struct LongTexts
{
    const char* name;
    juce::MemoryBlock blob;
    juce::String nameCharacters;
    juce::String descriptionCharacters;
};

// Each case is at most 1 MiB.
std::vector<Refused> refusedCases();
std::vector<LongTexts> longTextCases();

// A state with `count` attribute names, or element names, no other state has (each call gives new
// ones): JUCE keeps every element and attribute name it parses in a global pool.
juce::MemoryBlock withOwnAttributeNames (int count);
juce::MemoryBlock withOwnElementNames (int count);

// Private data (as JUCE's VST3 wrapper writes it, without the trailer around it) with "Bypass" on and
// `count` property names, at most 768, no earlier call gave, each call's sorting before the last
// call's: JUCE pools every name it reads, and each new name moves every later one.
juce::MemoryBlock privateDataWithOwnNames (int count);
} // namespace HostileStates
