// The walk with JUCE's parser behind it. The first byte picks the limits (a state's, the
// standalone's settings file, the editor's settings file), the rest is the text.
#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto& limits = FuzzChecks::limitsFor (data[0]);
    const auto* text = reinterpret_cast<const char*> (data + 1);
    const auto prepared = FuzzChecks::timed ("the walk took too long", size,
                                             [&] { return BoundedXml::prepare (text, size - 1, limits); });
    if (prepared)
        FuzzChecks::parseAccepted (*prepared, size);
    return 0;
}
