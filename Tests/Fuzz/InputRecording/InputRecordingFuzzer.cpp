// The recorded-input reader on arbitrary text: it must never crash, must leave no events when
// it refuses the text, and what it accepts must write out to a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Platform/DeviceInput/InputRecording.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SetLogConsoleHook([](int, const char*, va_list) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RecordedInput events;
    if (!ReadInputRecording(text, events))
    {
        if (!events.empty())
            std::abort();
        return 0;
    }
    const EngineString written = WriteInputRecording(events);
    RecordedInput again;
    if (!ReadInputRecording(written, again) || WriteInputRecording(again) != written)
        std::abort();
    return 0;
}
