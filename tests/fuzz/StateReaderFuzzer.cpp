// Whole blobs through the state reader's path: header, UTF-8 decoding, walk, JUCE's parser.
#include "engine/state/StateDocument.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size <= (size_t) StateDocument::maxBytes)
        StateDocument::read (data, (int) size);
    return 0;
}
