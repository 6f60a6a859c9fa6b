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

void PutLittle(unsigned char* out, uint64_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}
}

void EncodeCrashReportHeader(unsigned char (&header)[kCrashReportHeaderSize], int64_t seconds, uint32_t nanoseconds,
                             int32_t signal, int64_t thread, uint32_t frameCount)
{
    std::memcpy(header, kCrashReportMagic, 4);
    PutLittle(header + 4, kCrashReportVersion, 4);
    PutLittle(header + 8, static_cast<uint64_t>(seconds), 8);
    PutLittle(header + 16, nanoseconds, 4);
    PutLittle(header + 20, static_cast<uint32_t>(signal), 4);
    PutLittle(header + 24, static_cast<uint64_t>(thread), 8);
    PutLittle(header + 32, frameCount, 4);
}

void EncodeCrashReportFrame(unsigned char (&frame)[8], uint64_t address)
{
    PutLittle(frame, address, 8);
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
    unsigned char header[kCrashReportHeaderSize];
    EncodeCrashReportHeader(header, report.seconds, report.nanoseconds, report.signal, report.thread,
                            static_cast<uint32_t>(report.frames.size()));
    std::string out(reinterpret_cast<const char*>(header), sizeof(header));
    for (uint64_t address : report.frames)
    {
        unsigned char frame[8];
        EncodeCrashReportFrame(frame, address);
        out.append(reinterpret_cast<const char*>(frame), sizeof(frame));
    }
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
