#include "engine/platform/SettingsFileGuard.h"

#include <filesystem>
#include <string>

#include "engine/platform/NativePaths.h"
#include "engine/platform/SettingsShape.h"
#include "engine/state/StateDocument.h"

namespace
{
// Length of JUCE's base64 text for a block (MemoryBlock::toBase64Encoding): the decimal size, a dot,
// six bits per character.
size_t base64Length (size_t bytes)
{
    return std::to_string (bytes).size() + 1 + (bytes * 8 + 5) / 6;
}

std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toRawUTF8());
}

// JUCE's PropertiesFile parses the root's start tag alone from the file's first block before it reads
// the whole file (XmlDocument::getDocumentElementIfTagMatches).
constexpr size_t juceFirstBlockBytes = 8192;

bool passes (const juce::File& file, const BoundedXml::Limits& limits)
{
    // One byte past the limit tells a file that is too large, without reading the rest of it.
    juce::MemoryBlock text;
    if (! NativePaths::readFile (file.getFullPathName().toStdString(), limits.maxBytes + 1, text)
        || text.getSize() > limits.maxBytes)
        return false;

    const auto document = BoundedXml::parse (static_cast<const char*> (text.getData()), text.getSize(), limits);
    if (document == nullptr)
        return false;

    // JUCE saves what it read at every quit: what it would write must pass too, or the next start loses it.
    const auto saved = SettingsShape::asJuceSavesIt (*document, limits);
    if (saved == nullptr)
        return false;
    const auto savedText = saved->toString();
    return BoundedXml::prepare (savedText.toRawUTF8(), savedText.getNumBytesAsUTF8(), limits).has_value();
}
} // namespace

const BoundedXml::Limits& SettingsFileGuard::standaloneLimits()
{
    // JUCE's standalone holder writes "filterState" (the state in JUCE's base64, by far the longest
    // value), "audioSetup" (the audio device set-up as an element, with a child per MIDI input),
    // "shouldMuteInput", "lastStateFile" (a path), "windowX" and "windowY": a few kilobytes.
    static const auto limits = [] {
        BoundedXml::Limits l;
        // Any state the plug-in reads, with room for a thousand MIDI inputs with long names.
        l.maxBytes = base64Length ((size_t) StateDocument::maxBytes) + 512 * 1024;
        // JUCE writes 4 levels: the file, a value, the device set-up, its MIDI inputs.
        l.maxDepth = 8;
        // An element per value and per MIDI input.
        l.maxElements = 2048;
        // Two per value and per MIDI input, about ten on the device set-up.
        l.maxAttributes = 4096;
        // JUCE writes 13 names: a value's two, the device set-up's ten and a MIDI input's identifier.
        l.maxAttributeNames = 64;
        // JUCE writes 4: the file, a value, the device set-up, a MIDI input.
        l.maxElementNames = 16;
        // The longest, "defaultMidiOutputDevice", has 23 characters.
        l.maxNameLength = 64;
        // JUCE writes each character outside printable ASCII as a reference: a path of 4096 characters
        // and the names of the devices.
        l.maxReferences = 16384;
        // JUCE reads the file itself: nothing may be cut.
        l.maxValueLength = 0;
        // The longest text with references is a path (4096 bytes on Linux); the state has none.
        l.maxReferencedValueLength = 8192;
        l.rootStartTagWithin = juceFirstBlockBytes;
        return l;
    }();
    return limits;
}

const BoundedXml::Limits& SettingsFileGuard::editorLimits()
{
    // One value, "sizeRatio": JUCE writes about 110 bytes on 2 levels.
    static const auto limits = [] {
        BoundedXml::Limits l;
        l.maxBytes = 16 * 1024;
        l.maxDepth = 4;
        l.maxElements = 64;
        l.maxAttributes = 128;
        l.maxAttributeNames = 16;
        // JUCE writes 2 ("PROPERTIES", "VALUE") and attributes "name" and "val".
        l.maxElementNames = 8;
        l.maxNameLength = 64;
        l.maxReferences = 1024;
        l.maxValueLength = 0;
        // The size alone keeps references cheap.
        l.maxReferencedValueLength = 0;
        l.rootStartTagWithin = juceFirstBlockBytes;
        return l;
    }();
    return limits;
}

SettingsFileGuard::Verdict SettingsFileGuard::check (const juce::File& file, const BoundedXml::Limits& limits)
{
    std::error_code error;
    const auto type = std::filesystem::status (pathOf (file), error).type();
    if (type == std::filesystem::file_type::not_found)
        return Verdict::absent;
    // Opening a pipe or a device could block or never end.
    if (type == std::filesystem::file_type::regular && passes (file, limits))
        return Verdict::passed;

    std::filesystem::rename (pathOf (file), pathOf (damagedCopyOf (file)), error);
    if (! error)
        return Verdict::movedAside;
    // Another process may have moved it meanwhile.
    const auto typeNow = std::filesystem::symlink_status (pathOf (file), error).type();
    return typeNow == std::filesystem::file_type::not_found ? Verdict::absent : Verdict::refused;
}

bool SettingsFileGuard::checkFilesOf (juce::PropertiesFile::Options options, const BoundedXml::Limits& limits)
{
    bool usable = true;
    for (const auto commonToAllUsers : { false, true })
    {
        options.commonToAllUsers = commonToAllUsers;
        usable = check (options.getDefaultFile(), limits) != Verdict::refused && usable;
    }
    return usable;
}

bool SettingsFileGuard::isDecodableState (const juce::String& base64)
{
    const auto dot = base64.indexOfChar ('.');
    const auto size = base64.substring (0, dot);
    return dot > 0 && dot <= 9 && size.containsOnly ("0123456789") && size.getIntValue() <= StateDocument::maxBytes;
}

juce::File SettingsFileGuard::damagedCopyOf (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".damaged");
}
