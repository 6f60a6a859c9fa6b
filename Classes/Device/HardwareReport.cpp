/*
 * Sends a description of the hardware, once per set of player preferences, as a form-encoded
 * request. SendHardwareReport checks the conditions, gathers the values and reads the endpoint and
 * salt, then passes them to SendHardwareReportWith, which marks the report done, checks the
 * endpoint, builds the query and starts the transfer. The transfer object stays in s_Report, where
 * GetHardwareReportDownload exposes it, until ReleaseHardwareReport lets it go.
 */
#include "Classes/Device/HardwareReport.h"

#include <cstdio>

#include "Classes/Display/AppEngineServices.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/Web/iPhoneWWW.h"
#include "Platform/Network/URLText.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Serialize/Files/SerializedFileFormat.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Set while a transfer object is held, finished or not; a non-null value also blocks a second
// report.
iPhoneWWW* s_Report = nullptr;

constexpr const char kHexDigits[] = "0123456789abcdef";
constexpr const char kReservedCharacters[] = "@&;:<>=?\"'/\\!#%+";

std::string Decimal(long long value)
{
    return std::to_string(value);
}
}

// A space becomes '+', so a real '+' has to be escaped as well. "a b&c" gives "a+b%26c", and a
// character beyond ASCII is escaped byte by byte.
EngineString EscapeFormValue(std::string_view value)
{
    EngineString escaped;
    for (char c : value)
    {
        // Made unsigned because a negative char would shift to a negative index into kHexDigits.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == ' ')
            escaped += '+';
        else if (byte < 0x20 || byte > 0x7E || std::string_view(kReservedCharacters).find(c) != std::string_view::npos)
        {
            escaped += '%';
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 15];
        }
        else
            escaped += c;
    }
    return escaped;
}

// Cuts the first occurrence of the driver together with the one character before it: "ES 2.0 abc"
// without "abc" gives "ES 2.0". A driver found at position 0 or 1, or not at all, leaves the
// version unchanged.
std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == std::string::npos || at < 2)
        return version;
    return version.substr(0, at - 1) + version.substr(at + driver.size());
}

// The flags are added rather than combined bit by bit, so the base value must not already contain
// either of them.
int HardwareReportFlags(bool depthTextures, bool shadowSamplers)
{
    return kHardwareReportBaseFlags + (depthTextures ? kHardwareReportDepthTextureFlag : 0) +
           (shadowSamplers ? kHardwareReportShadowSamplerFlag : 0);
}

// Hashes the salt and six values, joined in this order and in their raw form. The query carries
// the same values escaped, so whoever recomputes the hash must decode them first. A change of
// order changes every hash.
std::string HardwareReportHash(const HardwareReportValues& values, const std::string& salt)
{
    const std::string input = salt + values.uuid + values.os + values.cpu + values.gfxName + values.gfxVendor + values.gfxVersion;
    uint8_t digest[16];
    ComputeMD5(reinterpret_cast<const uint8_t*>(input.data()), input.size(), digest);
    std::string text;
    for (uint8_t byte : digest)
    {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

std::string BuildHardwareReportQuery(const HardwareReportValues& values, const std::string& salt)
{
    // A zero byte is escaped to "%00", so going through c_str() cuts nothing off.
    const auto E = [](const std::string& value) { return std::string(EscapeFormValue(value).c_str()); };
    char screen[32];
    std::snprintf(screen, sizeof(screen), "%u x %u", values.screenWidth, values.screenHeight);
    std::string query;
    query += "os=" + E(values.os);
    query += "&cpu=" + E(values.cpu);
    query += "&gfxname=" + E(values.gfxName);
    query += "&gfxvendor=" + E(values.gfxVendor);
    query += "&gfxversion=" + E(values.gfxVersion);
    query += "&gfxdriver=" + E(values.gfxDriver);
    query += "&cpucount=" + Decimal(values.cpuCount);
    query += "&ram=" + Decimal(values.ramMB);
    query += "&vram=" + Decimal(values.vramMB);
    // The spaces around the x are escaped too: 640 by 960 is sent as "640+x+960".
    query += "&screen=" + E(screen);
    query += "&platform=" + Decimal(kHardwareReportPlatform);
    query += "&flags=" + Decimal(values.flags);
    query += "&hash=" + HardwareReportHash(values, salt);
    query += "&appId=" + E(values.appId);
    // The identifiers and versions are escaped too: their usual values hold no reserved byte,
    // and an unusual one cannot add pairs of its own.
    query += "&uuid=" + E(values.uuid);
    query += "&model=" + E(values.model);
    // The pair is left out entirely when there is no advertising identifier, while adtrack is sent
    // in either case.
    if (values.advertisingId)
        query += "&adid=" + E(*values.advertisingId);
    query += std::string("&adtrack=") + (values.advertisingTracking ? "1" : "0");
    query += "&tamso=" + E(values.engineVersion);
    query += "&build=" + E(values.build);
    return query;
}

// Sources that may be missing are tested first, because a std::string must not be built from a
// null pointer. Without a screen manager, player settings or build settings, the matching fields
// keep their defaults.
HardwareReportValues GatherHardwareReportValues()
{
    HardwareReportValues values;
    const GraphicsCaps& caps = GetGraphicsCaps();
    values.os = GetOperatingSystem().c_str();
    values.cpu = GetProcessorType() != nullptr ? GetProcessorType() : "";
    values.gfxName = caps.rendererString.c_str();
    values.gfxVendor = caps.vendorString.c_str();
    values.gfxDriver = caps.driverLibraryString.c_str();
    // Needs gfxDriver, so it must come after the line that fills it.
    values.gfxVersion = RemoveDriverFromVersion(caps.fixedVersionString.c_str(), values.gfxDriver);
    values.cpuCount = GetProcessorCount();
    values.ramMB = GetPhysicalMemoryMB();
    values.vramMB = static_cast<int>(caps.videoMemoryMB);
    if (const ScreenManager* screen = Seams::Get<ScreenManager>())
    {
        values.screenWidth = static_cast<unsigned>(screen->GetWidth());
        values.screenHeight = static_cast<unsigned>(screen->GetHeight());
    }
    values.flags = HardwareReportFlags(caps.hasNativeDepthTexture, caps.hasNativeShadowMap);
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        values.appId = settings->iPhoneBundleIdentifier.c_str();
    values.uuid = GetDeviceUniqueIdentifier() != nullptr ? GetDeviceUniqueIdentifier() : "";
    values.model = GetDeviceModel() != nullptr ? GetDeviceModel() : "";
    if (const char* advertising = GetAdvertisingIdentifier())
        values.advertisingId = advertising;
    values.advertisingTracking = IsAdvertisingTrackingEnabled();
    values.engineVersion = kTamsoReleaseVersion;
    if (const BuildSettings* build = GetBuildSettingsPtr())
        values.build = build->m_Version.c_str();
    return values;
}

HardwareReportSettings ReadHardwareReportSettings()
{
    HardwareReportSettings settings;
    AppEngineServices& services = GetAppEngineServices();
    if (services.HasInfoKey(kHardwareReportEndpointKey))
        settings.endpoint = services.GetInfoString(kHardwareReportEndpointKey).c_str();
    if (services.HasInfoKey(kHardwareReportSaltKey))
        settings.salt = services.GetInfoString(kHardwareReportSaltKey).c_str();
    return settings;
}

// An empty result means the endpoint is accepted; otherwise the text is the reason for the log.
// Plain http passes only for a loopback address without user information.
std::string CheckHardwareReportEndpoint(const std::string& endpoint)
{
    const std::string scheme = GetURLScheme(endpoint);
    if (scheme == "https")
        return std::string();
    if (scheme == "http" && IsLoopbackURL(endpoint) && !SplitURLUserInfo(endpoint).hasUser)
        return std::string();
    return "only https, or http to this machine, may carry the report";
}

void SendHardwareReport()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool enabled = settings != nullptr && settings->enableHWStatistics;
    // SendHardwareReportWith tests these conditions again; testing them here spares the gathering
    // when nothing will be sent.
    if (!IsInteractiveSession() || !enabled || PlayerPrefs::GetString(kHardwareReportDoneKey) == "yes")
        return;
    SendHardwareReportWith(true, true, GatherHardwareReportValues(), ReadHardwareReportSettings());
}

void SendHardwareReportWith(bool interactive, bool enabled, const HardwareReportValues& values,
                            const HardwareReportSettings& settings)
{
    if (!interactive || !enabled || PlayerPrefs::GetString(kHardwareReportDoneKey) == "yes" || s_Report != nullptr)
        return;
    // Stored before the endpoint check and the transfer, so a refused or failed report also counts
    // as done and is not repeated at the next start.
    PlayerPrefs::SetString(kHardwareReportDoneKey, "yes");
    const std::string refusal = CheckHardwareReportEndpoint(settings.endpoint);
    if (!refusal.empty())
    {
        // The endpoint is named without any user information it may hold.
        ErrorString(("The hardware report is not sent to " + SplitURLUserInfo(settings.endpoint).url + ": " + refusal).c_str());
        return;
    }
    const std::string query = BuildHardwareReportQuery(values, settings.salt);
    s_Report = new iPhoneWWW(settings.endpoint.c_str(), query.data(), static_cast<int>(query.size()),
                             WWWRequestHeaders{{"Content-Type", "application/x-www-form-urlencoded"}});
}

// Clearing the pointer makes a second call do nothing and keeps GetHardwareReportDownload from
// returning a released object.
void ReleaseHardwareReport()
{
    if (s_Report == nullptr)
        return;
    s_Report->Release();
    s_Report = nullptr;
}

// Null before a transfer has started and after ReleaseHardwareReport, so callers must test it.
WWW* GetHardwareReportDownload()
{
    return s_Report;
}
