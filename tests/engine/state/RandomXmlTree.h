#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

#include "engine/state/BoundedXml.h"

// Random trees within a walk's limits, for round trips through JUCE's writer, the walk and JUCE's
// parser: any depth, count and attribute value length the limits allow, values of any character
// (U+0001..U+10FFFF but surrogates, which StateBlobTest takes on their own), names of the
// characters JUCE's parser takes in names. Choices is anything with
// `int between (int min, int max)` (inclusive): juce::Random in the tests, the fuzzer's bytes there.
template <typename Choices>
class RandomXmlTree
{
public:
    RandomXmlTree (Choices& choicesToUse, const BoundedXml::Limits& limitsToKeep)
        : choices (choicesToUse),
          limits (limitsToKeep)
    {
    }

    std::unique_ptr<juce::XmlElement> build()
    {
        const auto numNames = choices.between (1, limits.maxAttributeNames);
        for (int i = 0; i < numNames; ++i)
            attributeNames.add (randomName());

        elementsLeft = limits.maxElements - 1;
        attributesLeft = limits.maxAttributes;
        auto root = std::make_unique<juce::XmlElement> (randomName());
        fill (*root, 1);
        return root;
    }

private:
    void fill (juce::XmlElement& element, int depth)
    {
        const auto numAttributes = choices.between (0, juce::jmin (attributesLeft, manyOrFew (limits.maxAttributes)));
        attributesLeft -= numAttributes;
        for (int i = 0; i < numAttributes; ++i)
            element.setAttribute (attributeNames[choices.between (0, attributeNames.size() - 1)], randomValue());

        if (depth >= limits.maxDepth)
            return;

        const auto numChildren = choices.between (0, juce::jmin (elementsLeft, manyOrFew (limits.maxElements)));
        elementsLeft -= numChildren;
        for (int i = 0; i < numChildren; ++i)
            fill (*element.createNewChildElement (randomName()), depth + 1);
    }

    // Mostly a few, sometimes up to the limit.
    int manyOrFew (int limit) { return choices.between (0, 15) == 0 ? limit : juce::jmin (limit, 3); }

    // A small alphabet: JUCE keeps every name it parses for good, so the names must not pile up.
    juce::String randomName()
    {
        static constexpr const char* alphabet = "aZ09_-.:";
        juce::String name;
        for (int i = choices.between (1, 4); --i >= 0;)
            name << alphabet[choices.between (0, 7)];
        return name;
    }

    juce::String randomValue()
    {
        const auto limit = limits.maxValueLength > 0 ? limits.maxValueLength : 8192;
        std::vector<juce::juce_wchar> characters ((size_t) choices.between (0, manyOrFew (limit)));
        for (auto& c : characters)
            c = randomCharacter();
        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

    juce::juce_wchar randomCharacter()
    {
        const auto c = [this] {
            switch (choices.between (0, 3))
            {
                case 0:
                    return choices.between (' ', '~');
                case 1:
                    return choices.between (1, 0x7f);
                case 2:
                    return choices.between (0x80, 0xffff);
                default:
                    return choices.between (1, 0x10ffff);
            }
        }();
        return (juce::juce_wchar) (c >= 0xd800 && c <= 0xdfff ? c + 0x800 : c);
    }

    Choices& choices;
    const BoundedXml::Limits& limits;
    juce::StringArray attributeNames;
    int elementsLeft = 0;
    int attributesLeft = 0;
};
