// The recorded-input reader on arbitrary text: it must never crash, must leave no events when
// it refuses the text, and what it accepts must write out to a text that reads back the same.
// Each input is tried as it is and after the file's first line, so that its events are read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Platform/DeviceInput/InputRecording.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    return 0;
}

namespace
{
void CheckText(std::string_view text)
{
    RecordedInput events;
    if (!ReadInputRecording(text, events))
    {
        if (!events.empty())
            std::abort();
        return;
    }
    const EngineString written = WriteInputRecording(events);
    RecordedInput again;
    if (!ReadInputRecording(written, again) || WriteInputRecording(again) != written)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckText(text);
    EngineString withHeader("tamso-input 1\n");
    withHeader.append(text.data(), text.size());
    CheckText(withHeader);
    return 0;
}
