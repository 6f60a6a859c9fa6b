// The defaults-file reader on arbitrary bytes: it must never crash, must leave nothing behind
// when it refuses the bytes, and whatever it accepts must encode back to exactly those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Platform/UserDefaults/UserDefaultsFormat.h"
#include "Runtime/Allocator/MemoryManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UserDefaultsDictionary values;
    EngineString error;
    if (DecodeUserDefaults(bytes, values, error) != kUserDefaultsDecoded)
    {
        if (!values.empty() || error.empty())
            std::abort();
        return 0;
    }
    EngineString encoded;
    EncodeUserDefaults(values, encoded);
    if (std::string_view(encoded) != bytes)
        std::abort();
    return 0;
}
