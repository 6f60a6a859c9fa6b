#include "Platform/CrashReports/CrashReportFormat.h"

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{
template<class T>
T ReadLittle(const char* bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<T>(value);
}

template<class T>
void WriteLittle(std::string& out, T value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}
}

std::optional<CrashReport> ParseCrashReport(std::span<const char> bytes)
{
    if (bytes.size() < kCrashReportHeaderSize || std::memcmp(bytes.data(), kCrashReportMagic, 4) != 0)
        return std::nullopt;
    const char* at = bytes.data() + 4;
    if (ReadLittle<uint32_t>(at) != kCrashReportVersion)
        return std::nullopt;
    CrashReport report;
    report.seconds = ReadLittle<int64_t>(at + 4);
    report.nanoseconds = ReadLittle<uint32_t>(at + 12);
    report.signal = ReadLittle<int32_t>(at + 16);
    report.thread = ReadLittle<int64_t>(at + 20);
    const uint32_t frameCount = ReadLittle<uint32_t>(at + 28);
    if (report.nanoseconds >= 1000000000u || report.signal < 1 || report.signal > 64 ||
        frameCount > kCrashReportMaxFrames || bytes.size() != kCrashReportHeaderSize + frameCount * 8u)
        return std::nullopt;
    const char* frames = bytes.data() + kCrashReportHeaderSize;
    for (uint32_t i = 0; i < frameCount; ++i)
        report.frames.push_back(ReadLittle<uint64_t>(frames + i * 8));
    return report;
}

std::string SerializeCrashReport(const CrashReport& report)
{
    std::string out(kCrashReportMagic, 4);
    WriteLittle<uint32_t>(out, kCrashReportVersion);
    WriteLittle<int64_t>(out, report.seconds);
    WriteLittle<uint32_t>(out, report.nanoseconds);
    WriteLittle<int32_t>(out, report.signal);
    WriteLittle<int64_t>(out, report.thread);
    WriteLittle<uint32_t>(out, static_cast<uint32_t>(report.frames.size()));
    for (uint64_t frame : report.frames)
        WriteLittle<uint64_t>(out, frame);
    return out;
}

std::string RenderCrashReportText(const CrashReport& report, CrashReportTextFormat)
{
    const char* abbreviation = sigabbrev_np(report.signal);
    const char* description = sigdescr_np(report.signal);
    char line[160];
    std::snprintf(line, sizeof(line), "Signal: %d (SIG%s: %s)\n", report.signal, abbreviation ? abbreviation : "?",
                  description ? description : "unknown signal");
    std::string text = line;
    std::snprintf(line, sizeof(line), "Thread: %" PRId64 "\nTime: %" PRId64 ".%09u\nBacktrace:\n", report.thread,
                  report.seconds, report.nanoseconds);
    text += line;
    for (size_t i = 0; i < report.frames.size(); ++i)
    {
        std::snprintf(line, sizeof(line), "  #%zu 0x%016" PRIx64 "\n", i, report.frames[i]);
        text += line;
    }
    return text;
}
