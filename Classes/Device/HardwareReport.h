#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"

class WWW;

// The one-time hardware report: a form POST describing the device to the statistics endpoint,
// sent once per installation when the session is interactive and the player settings allow it.
// The endpoint and the digest's salt come from the bundle's property list, under the keys
// below, else the defaults; the endpoint must be https, or http to a loopback host.

inline constexpr const char* kHardwareReportEndpointKey = "TamsoHardwareReportURL";
inline constexpr const char* kHardwareReportSaltKey = "TamsoHardwareReportSalt";
inline constexpr const char* kDefaultHardwareReportEndpoint = "https://stats.tamso.invalid/HWStats.cgi";
inline constexpr const char* kDefaultHardwareReportSalt = "TamsoHardwareStatisticsSalt-";
inline constexpr const char* kHardwareReportDoneKey = "StatsDone";
inline constexpr int kHardwareReportPlatform = 8;
inline constexpr int kHardwareReportBaseFlags = 2242;
inline constexpr int kHardwareReportDepthTextureFlag = 16777216;
inline constexpr int kHardwareReportShadowSamplerFlag = 33554432;

struct HardwareReportValues
{
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;  // with the driver text taken out
    std::string gfxDriver;
    int cpuCount = 0;
    int ramMB = 0;
    int vramMB = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    int flags = kHardwareReportBaseFlags;
    std::string appId;
    std::string uuid;
    std::string model;
    std::optional<std::string> advertisingId;
    bool advertisingTracking = false;
    std::string engineVersion;
    std::string build = "0.0.0";
};

struct HardwareReportSettings
{
    std::string endpoint = kDefaultHardwareReportEndpoint;
    std::string salt = kDefaultHardwareReportSalt;
};

// Form escaping: ' ' becomes '+'; bytes below 0x20 or above 0x7E and the reserved characters
// @ & ; : < > = ? " ' / \ ! # % + become '%' and two lowercase hexadecimal digits.
EngineString EscapeFormValue(std::string_view value);
// The version text without the driver text and the one character before it, when the driver
// text occurs at index 2 or later; else the version text whole.
std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver);
int HardwareReportFlags(bool depthTextures, bool shadowSamplers);
// 32 lowercase hexadecimal digits: MD5 of salt, uuid, os, cpu, gfx name, vendor and version.
std::string HardwareReportHash(const HardwareReportValues& values, const std::string& salt);
// The form body, its pairs in the report's order.
std::string BuildHardwareReportQuery(const HardwareReportValues& values, const std::string& salt);

// What this device and player answer.
HardwareReportValues GatherHardwareReportValues();
HardwareReportSettings ReadHardwareReportSettings();
// Empty when the endpoint may receive the report, else why not.
std::string CheckHardwareReportEndpoint(const std::string& endpoint);

// The start-up step: at most once per installation ("StatsDone" is set to "yes" before
// anything is sent, so a failed report is never repeated).
void SendHardwareReport();
// The same with the conditions and values given.
void SendHardwareReportWith(bool interactive, bool enabled, const HardwareReportValues& values,
                            const HardwareReportSettings& settings);
// At player clean-up: releases the report's download.
void ReleaseHardwareReport();
WWW* GetHardwareReportDownload();
