#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

#include "engine/state/BoundedXml.h"

// Random trees within a walk's limits, for round trips through JUCE's writer, the walk and JUCE's
// parser: any depth, count, number of names and attribute value length the limits allow, values of
// any character JUCE's strings hold (1 to 0x3FFFFF, surrogates included: what JUCE makes of bytes
// that are not UTF-8), names of the characters JUCE's parser takes in names. Choices is anything with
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
        for (auto* names : { &attributeNames, &elementNames })
        {
            const auto numNames =
                choices.between (1, names == &attributeNames ? limits.maxAttributeNames : limits.maxElementNames);
            for (int i = 0; i < numNames; ++i)
                names->add (randomName());
        }

        elementsLeft = limits.maxElements - 1;
        attributesLeft = limits.maxAttributes;
        auto root = std::make_unique<juce::XmlElement> (anyOf (elementNames));
        fill (*root, 1);
        return root;
    }

private:
    void fill (juce::XmlElement& element, int depth)
    {
        const auto numAttributes = choices.between (0, juce::jmin (attributesLeft, manyOrFew (limits.maxAttributes)));
        attributesLeft -= numAttributes;
        for (int i = 0; i < numAttributes; ++i)
            element.setAttribute (anyOf (attributeNames), randomValue());

        if (depth >= limits.maxDepth)
            return;

        const auto numChildren = choices.between (0, juce::jmin (elementsLeft, manyOrFew (limits.maxElements)));
        elementsLeft -= numChildren;
        for (int i = 0; i < numChildren; ++i)
            fill (*element.createNewChildElement (anyOf (elementNames)), depth + 1);
    }

    // Mostly a few, sometimes up to the limit.
    int manyOrFew (int limit) { return choices.between (0, 15) == 0 ? limit : juce::jmin (limit, 3); }

    const juce::String& anyOf (const juce::StringArray& names)
    {
        return names.getReference (choices.between (0, names.size() - 1));
    }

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
            switch (choices.between (0, 4))
            {
                case 0:
                    return choices.between (' ', '~');
                case 1:
                    return choices.between (1, 0x7f);
                case 2:
                    return choices.between (0x80, 0xffff);
                case 3:
                    return choices.between (1, 0x10ffff);
                default:
                    return choices.between (0xd800, 0x3fffff);
            }
        }();
        return (juce::juce_wchar) c;
    }

    Choices& choices;
    const BoundedXml::Limits& limits;
    juce::StringArray attributeNames;
    juce::StringArray elementNames;
    int elementsLeft = 0;
    int attributesLeft = 0;
};
