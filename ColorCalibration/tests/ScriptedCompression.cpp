// A compression library whose answers a test chooses: the size and
// compression results, the steep range and word it leaves, and a record of
// the calls it received. Built once with deltaCompress and once without.

#include "Compression/DeltaCompress.h"

#include <cstring>
#include <vector>

#define SCRIPTED_EXPORT extern "C" __attribute__((visibility("default")))

namespace scriptedcompression {

// Holds the chosen answers together with the record of calls, so replacing the object resets both.
struct Script {
    int sizeResult = 0;
    int compressResult = 0;
    int outputBytes = 4;
    uint8_t range[6] = {0, 0, 0, 0, 0, 0};
    uint16_t steepWord = 0;
    int calls = 0;
    std::vector<uint16_t> values;
};

Script& script()
{
    static Script current;
    return current;
}

}

// Starts a new script, which also clears the call count and the values. A null range leaves six
// zeros; otherwise it must point to at least 6 bytes.
SCRIPTED_EXPORT void scriptedCompressionSet(int sizeResult, int compressResult, const uint8_t* range, uint16_t steepWord,
                                            int outputBytes)
{
    scriptedcompression::Script& script = scriptedcompression::script();
    script = scriptedcompression::Script();
    script.sizeResult = sizeResult;
    script.compressResult = compressResult;
    script.outputBytes = outputBytes;
    if (range)
        std::memcpy(script.range, range, 6);
    script.steepWord = steepWord;
}

SCRIPTED_EXPORT int scriptedCompressionCalls()
{
    return scriptedcompression::script().calls;
}

SCRIPTED_EXPORT int scriptedCompressionValue(int index)
{
    const std::vector<uint16_t>& values = scriptedcompression::script().values;
    // The values are 16 bits wide, 0 to 65535, so -1 cannot be mistaken for one of them.
    return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : -1;
}

#ifndef SCRIPTED_WITHOUT_FUNCTION
// Answers two kinds of call: a null output asks for the size, any other one compresses. Both are
// counted, so a size query followed by a compression makes 2.
SCRIPTED_EXPORT int deltaCompress(compression::DELTA_BIT_WIDTH_INFO, int count, const uint16_t* values, int* length,
                                  uint8_t* output, int, compression::STEEP_RANGE* range, uint16_t* steepWord,
                                  uint16_t* steepTable)
{
    scriptedcompression::Script& script = scriptedcompression::script();
    ++script.calls;
    // Keeps the values of the latest call only.
    script.values.assign(values, values + count);
    if (!output) {
        *length = script.outputBytes;
        return script.sizeResult;
    }
    // A scripted failure returns before any of the outputs is touched.
    if (script.compressResult != 0)
        return script.compressResult;
    // Recognisable filler: 4 bytes come out as A0 A1 A2 A3. The scripted size is used without a
    // look at the caller's capacity, so the buffer must hold it.
    for (int i = 0; i < script.outputBytes; ++i)
        output[i] = uint8_t(0xA0 + i);
    *length = script.outputBytes;
    std::memcpy(range->bytes, script.range, 6);
    *steepWord = script.steepWord;
    // The caller's table must have room for 128 entries.
    for (int i = 0; i < 128; ++i)
        steepTable[i] = uint16_t(i);
    return 0;
}
#endif
