// The crash-report parser on arbitrary bytes: it must never crash, whatever it accepts must
// write back to exactly those bytes, and its text rendering must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Platform/CrashReports/CrashReportFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<CrashReport> report = ParseCrashReport(bytes);
    if (!report)
        return 0;
    if (SerializeCrashReport(*report) != std::string(bytes.data(), bytes.size()))
        std::abort();
    if (RenderCrashReportText(*report).find("Signal: ") != 0)
        std::abort();
    return 0;
}
