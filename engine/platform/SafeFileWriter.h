#pragma once

#include <juce_core/juce_core.h>

// Writes files so that a failure never costs the old content.
namespace SafeFileWriter
{
// Replaces the target's content: writes a hidden temporary file beside it, flushes it to
// disk and renames it over the target. On any failure the target is left as it was, the
// temporary file is removed and false is returned.
bool replaceContent (const juce::File& target, const void* data, size_t size);
} // namespace SafeFileWriter
