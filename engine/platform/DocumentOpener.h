#pragma once

#include <juce_core/juce_core.h>

// Opens a document with the desktop's default application.
namespace DocumentOpener
{
// The desktop's opener; it takes the document as its only argument.
inline constexpr const char* openerName = "xdg-open";

// Starts the opener on an existing file: no shell, the path as one argument, standard input,
// output and error on /dev/null (a viewer that writes to a closed pipe would die), in a
// session of its own and detached, so that the calling process never has a child to reap.
// False when the file does not exist, the opener is not on PATH or could not be started.
bool open (const juce::File& document);

// The first executable regular file of that name in an absolute folder of PATH, or the
// empty file.
juce::File findOnPath (const juce::String& programName);
} // namespace DocumentOpener
