// Whole blobs through the state reader's path: header, UTF-8 decoding, walk, JUCE's parser.
#include "StateReadPath.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size <= (size_t) StateReadPath::maxBytes)
        StateReadPath::read (data, (int) size);
    return 0;
}
