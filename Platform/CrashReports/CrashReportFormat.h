#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A crash report file, little-endian throughout:
//   magic "TCRP", version (uint32, 1), time (int64 seconds since 1970, uint32 nanoseconds),
//   signal (int32), thread (int64, the kernel's thread id), frame count (uint32, at most
//   kCrashReportMaxFrames), then that many frame addresses (uint64).
// Addresses are stored in 64 bits whatever the build's pointer size.

inline constexpr char kCrashReportMagic[4] = {'T', 'C', 'R', 'P'};
inline constexpr uint32_t kCrashReportVersion = 1;
inline constexpr uint32_t kCrashReportMaxFrames = 128;
inline constexpr size_t kCrashReportHeaderSize = 4 + 4 + 8 + 4 + 4 + 8 + 4;

struct CrashReport
{
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    int32_t signal = 0;
    int64_t thread = 0;
    std::vector<uint64_t> frames;
};

enum CrashReportTextFormat
{
    kCrashReportTextPlain = 0
};

// The fixed part of a report: no allocation and no locks, so a signal handler may call it.
void EncodeCrashReportHeader(unsigned char (&header)[kCrashReportHeaderSize], int64_t seconds, uint32_t nanoseconds,
                             int32_t signal, int64_t thread, uint32_t frameCount);
// One frame address as it follows the header; signal-safe too.
void EncodeCrashReportFrame(unsigned char (&frame)[8], uint64_t address);

// The report the bytes hold; none for anything else: a wrong magic or version, a short or
// overlong file, a signal outside 1..64, nanoseconds past a second, too many frames.
std::optional<CrashReport> ParseCrashReport(std::span<const char> bytes);
// The bytes of the report, as the crash handler writes them.
std::string SerializeCrashReport(const CrashReport& report);
// The plain text: the signal with its name, the thread, the time, then one line per frame.
std::string RenderCrashReportText(const CrashReport& report, CrashReportTextFormat format = kCrashReportTextPlain);
