/*
 * Answers the engine's questions about the device from Linux sources: environment variables,
 * uname, sysconf, the interface list and a few small system files. Text getters keep their first
 * answer in a function-local CachedText, while the Read... functions look again at each call. The
 * model string selects a row of the generation table, and the generation then feeds the screen
 * density and the target resolution. The version text feeds the comparison functions and decides
 * which identifier is handed out as the unique one. ReadSystemVersionFlags has to run before the
 * stored version flags say anything about the system.
 */
#include "Classes/Device/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/Base/AppEngineInterface.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Platform/Application/Application.h"
#include "Platform/Display/Screen.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GfxDevice/GLES20/GLES2Caps.h"
#include "Runtime/Utilities/Digest.h"

namespace
{
// All five are false until ReadSystemVersionFlags runs, so an earlier reader is told that the
// system is older than 4.2.
SystemVersionFlags s_VersionFlags;

// A row with threshold 0 gives value alone. Otherwise the number after the comma decides:
// "iPad2,4" gives kiPad2Gen, while "iPad2,5" gives kiPadMini1Gen because 5 is not below 5. The
// first matching row wins, so a new specific row must stand before the bare "iPhone", "iPad" and
// "iPod" rows, which match their whole family.
struct GenerationRule
{
    const char* prefix;
    // An exact row must equal the whole string: "iPhone2,10" misses the "iPhone2,1" row and ends
    // at the bare "iPhone" row.
    bool exact;
    iPhoneGeneration value;
    int threshold;       // with a threshold: value when the number after the comma is below it
    iPhoneGeneration valueAtOrAbove;
};

// Tested in this order.
constexpr GenerationRule kGenerationRules[] = {
    {"iPhone2,1", true, kiPhone3GS, 0, kDeviceGenerationUnknown},
    {"iPhone3,", false, kiPhone4, 0, kDeviceGenerationUnknown},
    {"iPhone4,", false, kiPhone4S, 0, kDeviceGenerationUnknown},
    {"iPhone6,", false, kiPhone5S, 0, kDeviceGenerationUnknown},
    {"iPod1,1", true, kiPodTouch1Gen, 0, kDeviceGenerationUnknown},
    {"iPod2,1", true, kiPodTouch2Gen, 0, kDeviceGenerationUnknown},
    {"iPod3,1", true, kiPodTouch3Gen, 0, kDeviceGenerationUnknown},
    {"iPod4,1", true, kiPodTouch4Gen, 0, kDeviceGenerationUnknown},
    {"iPod5,", false, kiPodTouch5Gen, 0, kDeviceGenerationUnknown},
    {"iPad1,1", true, kiPad1Gen, 0, kDeviceGenerationUnknown},
    {"iPhone5,", false, kiPhone5, 3, kiPhone5C},
    {"iPad2,", false, kiPad2Gen, 5, kiPadMini1Gen},
    {"iPad3,", false, kiPad3Gen, 4, kiPad4Gen},
    {"iPad4,", false, kiPadAir1, 4, kiPadMini2Gen},
    {"iPhone", false, kiPhoneUnknown, 0, kDeviceGenerationUnknown},
    {"iPad", false, kiPadUnknown, 0, kDeviceGenerationUnknown},
    {"iPod", false, kiPodTouchUnknown, 0, kDeviceGenerationUnknown}};

struct LanguageCode
{
    const char* code;
    SystemLanguage value;
};

// Codes must be two lower-case letters, since SystemLanguageFromCode lower-cases its input and
// then compares exactly. Several codes may share a language, as "he" and "iw" do, or "nb" and
// "no".
constexpr LanguageCode kLanguages[] = {
    {"af", kSystemLanguageAfrikaans}, {"ar", kSystemLanguageArabic}, {"eu", kSystemLanguageBasque},
    {"be", kSystemLanguageBelarusian}, {"bg", kSystemLanguageBulgarian}, {"ca", kSystemLanguageCatalan},
    {"zh", kSystemLanguageChinese}, {"hr", kSystemLanguageSerboCroatian}, {"cs", kSystemLanguageCzech},
    {"da", kSystemLanguageDanish}, {"nl", kSystemLanguageDutch}, {"en", kSystemLanguageEnglish},
    {"et", kSystemLanguageEstonian}, {"fo", kSystemLanguageFaroese}, {"fi", kSystemLanguageFinnish},
    {"fr", kSystemLanguageFrench}, {"de", kSystemLanguageGerman}, {"el", kSystemLanguageGreek},
    {"he", kSystemLanguageHebrew}, {"iw", kSystemLanguageHebrew}, {"hu", kSystemLanguageHungarian},
    {"is", kSystemLanguageIcelandic}, {"id", kSystemLanguageIndonesian}, {"in", kSystemLanguageIndonesian},
    {"it", kSystemLanguageItalian}, {"ja", kSystemLanguageJapanese}, {"ko", kSystemLanguageKorean},
    {"lv", kSystemLanguageLatvian}, {"lt", kSystemLanguageLithuanian}, {"no", kSystemLanguageNorwegian},
    {"nb", kSystemLanguageNorwegian}, {"pl", kSystemLanguagePolish}, {"pt", kSystemLanguagePortuguese},
    {"ro", kSystemLanguageRomanian}, {"ru", kSystemLanguageRussian}, {"sr", kSystemLanguageSerboCroatian},
    {"sk", kSystemLanguageSlovak}, {"sl", kSystemLanguageSlovenian}, {"es", kSystemLanguageSpanish},
    {"sv", kSystemLanguageSwedish}, {"th", kSystemLanguageThai}, {"tr", kSystemLanguageTurkish},
    {"uk", kSystemLanguageUkrainian}, {"vi", kSystemLanguageVietnamese}};

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix yields a shorter
    // piece and compares unequal instead of reading too far.
    return text.substr(0, prefix.size()) == prefix;
}

// A cached text: computed on first use; null stays null.
struct CachedText
{
    // Kept apart from value so that "no answer" is remembered too; testing value alone would
    // repeat a failed file or interface lookup at every call.
    bool computed = false;
    std::optional<EngineString> value;

    template<class Compute>
    const char* Get(Compute compute)
    {
        if (!computed)
        {
            value = compute();
            computed = true;
        }
        // The pointer stays good for as long as this object lives, because value is not assigned
        // again after the first call. The callers hold these objects in statics, so their texts
        // last for the process.
        return value.has_value() ? value->c_str() : nullptr;
    }
};

utsname MachineName()
{
    // Zeroed first, so every field reads as an empty string if uname fails.
    utsname name = {};
    uname(&name);
    return name;
}

// A value of /etc/os-release, quotes removed.
std::optional<EngineString> OSReleaseValue(std::string_view key)
{
    EngineString contents;
    if (!ReadStringFromFile(&contents, "/etc/os-release"))
        return std::nullopt;
    std::string_view rest(contents.data(), contents.size());
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The '=' must follow the key directly; otherwise asking for "VERSION" would also accept a
        // "VERSION_ID=" line. The first matching line wins.
        if (!StartsWith(line, key) || line.size() <= key.size() || line[key.size()] != '=')
            continue;
        line.remove_prefix(key.size() + 1);
        // Quotes go only as a matching pair: VERSION_ID="12" gives 12. The size test keeps a lone
        // quote character from counting as both ends of a pair.
        if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front())
            line = line.substr(1, line.size() - 2);
        return EngineString(line.data(), line.size());
    }
    return std::nullopt;
}

// The link-level address of the first interface that has one, other than loopback.
std::optional<EngineString> FirstHardwareAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<EngineString> found;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next)
    {
        // An interface is listed once per address family, and only its AF_PACKET entry carries the
        // link-level address. Entries may have no address at all, so the null test comes first.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6)
            continue;
        const unsigned char* a = link->sll_addr;
        // Six pairs of digits, five colons and the terminator make exactly 18 characters.
        char text[18];
        std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
        found = EngineString(text);
    }
    // The entries belong to the list, so it is freed only after the address has been copied into
    // found. Each path after a successful getifaddrs reaches this line.
    freeifaddrs(list);
    return found;
}

std::optional<EngineString> HardwareAddressDigest()
{
    const std::optional<EngineString> address = FirstHardwareAddress();
    if (!address)
        return std::nullopt;
    uint8_t digest[16];
    // The digest is taken over the 17-character text with its colons and upper-case digits, not
    // over the six raw bytes. Changing that format would change the identifier of every device
    // that uses it.
    ComputeMD5(reinterpret_cast<const uint8_t*>(address->data()), address->size(), digest);
    char hex[33];
    // Each call writes two digits and a terminator, and the next call overwrites that terminator.
    // The last one lands at index 32, hence the 33 characters.
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return EngineString(hex, 32);
}

// The first variable that is set and not empty wins, even if its language turns out to be unknown.
// "C", for example, is returned here and becomes kSystemLanguageUnknown later.
const char* PreferredLanguage()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return nullptr;
}

int64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<int64_t>(pages) * pageSize;
    struct sysinfo info = {};
    // totalram counts units of mem_unit bytes, not bytes.
    if (sysinfo(&info) == 0)
        return static_cast<int64_t>(info.totalram) * info.mem_unit;
    return 0;
}

// The number after the comma of a model string, 0 when there is none.
int ModelMinorNumber(const char* model)
{
    const char* comma = std::strchr(model, ',');
    // atoi stops at the first character that is not a digit, so "iPad2,5" gives 5 and a string
    // ending in the comma gives 0.
    return comma != nullptr ? std::atoi(comma + 1) : 0;
}

bool IsCarrierInterface(std::string_view name)
{
    return StartsWith(name, "wwan") || StartsWith(name, "ppp") || StartsWith(name, "rmnet");
}
}

// Below system version 7.0 this is the hardware address digest, 32 lower-case digits without
// dashes. From 7.0 on, or when no interface has an address, it is the vendor identifier in its
// dashed form. The configured version therefore changes the identifier, and the first answer is
// kept.
const char* GetDeviceUniqueIdentifier()
{
    static CachedText s_Identifier;
    return s_Identifier.Get([]() -> std::optional<EngineString> {
        if (!IsSystemVersionAtLeast("7.0"))
        {
            if (std::optional<EngineString> digest = HardwareAddressDigest())
                return digest;
        }
        if (const char* vendor = GetVendorIdentifier())
            return EngineString(vendor);
        if (const char* advertising = GetAdvertisingIdentifier())
            return EngineString(advertising);
        return std::nullopt;
    });
}

const char* GetVendorIdentifier()
{
    static CachedText s_Vendor;
    return s_Vendor.Get([] { return ReadVendorIdentifier("/"); });
}

std::optional<EngineString> ReadVendorIdentifier(const char* systemRoot)
{
    EngineString id;
    // The second file is read only when the first cannot be read. A first file that is readable
    // but malformed ends in no identifier, not in a second try.
    if (!ReadStringFromFile(&id, AppendPathName(systemRoot, "etc/machine-id")) &&
        !ReadStringFromFile(&id, AppendPathName(systemRoot, "var/lib/dbus/machine-id")))
        return std::nullopt;
    EngineString hex;
    // Keeps only hexadecimal digits, which drops the trailing newline and any dashes before the
    // length is tested.
    for (const char c : id)
    {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (hex.size() != 32)
        return std::nullopt;
    // Cuts the digits 8-4-4-4-12: "0123456789abcdef0123456789abcdef" becomes
    // "01234567-89AB-CDEF-0123-456789ABCDEF".
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

const char* GetAdvertisingIdentifier()
{
    return nullptr;
}

bool IsAdvertisingTrackingEnabled()
{
    return false;
}

const char* GetDeviceName()
{
    static CachedText s_Name;
    return s_Name.Get([]() -> std::optional<EngineString> {
        char host[256] = {};
        // One byte less than the buffer is offered, so the zeroed last byte still ends a name that
        // was cut off.
        if (gethostname(host, sizeof(host) - 1) != 0)
            return std::nullopt;
        return EngineString(host);
    });
}

const char* GetSystemName()
{
    static CachedText s_Name;
    return s_Name.Get([]() -> std::optional<EngineString> {
        // The uname name is used only when the release file cannot be read or has no NAME line.
        if (std::optional<EngineString> name = OSReleaseValue("NAME"))
            return name;
        return EngineString(MachineName().sysname);
    });
}

// Tries the environment, then VERSION_ID, then the kernel release. An empty variable counts as
// unset. A variable changed after GetSystemVersion was first called shows here but not there.
EngineString ReadSystemVersion()
{
    const char* configured = std::getenv("TAMSO_SYSTEM_VERSION");
    if (configured != nullptr && configured[0] != '\0')
        return configured;
    if (std::optional<EngineString> version = OSReleaseValue("VERSION_ID"))
        return *version;
    return MachineName().release;
}

const char* GetSystemVersion()
{
    static CachedText s_Version;
    return s_Version.Get([]() -> std::optional<EngineString> { return ReadSystemVersion(); });
}

EngineString ReadDeviceModel()
{
    const char* configured = std::getenv("TAMSO_DEVICE_MODEL");
    if (configured != nullptr && configured[0] != '\0')
        return configured;
    return MachineName().machine;
}

const char* GetDeviceModel()
{
    static CachedText s_Model;
    return s_Model.Get([]() -> std::optional<EngineString> { return ReadDeviceModel(); });
}

// "iPhone5,2" matches the "iPhone5," row and 2 is below 3, so it gives kiPhone5; "iPhone7,2" falls
// through to kiPhoneUnknown, and "x86_64" matches no row.
iPhoneGeneration DeviceGenerationFromModel(const char* model)
{
    if (model == nullptr)
        return kDeviceGenerationUnknown;
    const std::string_view text(model);
    for (const GenerationRule& rule : kGenerationRules)
    {
        if (rule.exact ? text != rule.prefix : !StartsWith(text, rule.prefix))
            continue;
        if (rule.threshold == 0)
            return rule.value;
        return ModelMinorNumber(model) < rule.threshold ? rule.value : rule.valueAtOrAbove;
    }
    return kDeviceGenerationUnknown;
}

iPhoneGeneration GetDeviceGeneration()
{
    // Unknown also stands for "not looked up yet", so an unrecognised model walks the table at
    // each call. The answer stays the same because GetDeviceModel is cached.
    static iPhoneGeneration s_Generation = kDeviceGenerationUnknown;
    if (s_Generation == kDeviceGenerationUnknown)
        s_Generation = DeviceGenerationFromModel(GetDeviceModel());
    return s_Generation;
}

bool IsIPhoneDevice()
{
    // ReadDeviceModel yields a text in every case, so the pointer is not null, which the
    // string_view conversion requires.
    static const bool s_IsIPhone = StartsWith(GetDeviceModel(), "iPhone");
    return s_IsIPhone;
}

// The generation matters only for a model starting with "iPad". An "iPhone" model at scale 2 gives
// 320, a kiPadMini1Gen iPad at scale 1 gives 163, and another iPad at scale 2 gives 260.
float DeviceDPIFor(const char* model, iPhoneGeneration generation, float scale)
{
    float dpi = 160.0f;
    if (model != nullptr && StartsWith(model, "iPad"))
        dpi = generation == kiPadMini1Gen ? 163.0f : 130.0f;
    return dpi * scale;
}

float GetDeviceDPI()
{
    static float s_DPI = -1.0f;
    // Negative marks "not computed". The first call fixes the scale for the process, with 1 used
    // if there is no main screen at that moment.
    if (s_DPI < 0.0f)
    {
        const Screen* const main = ScreenList::GetMainScreen();
        s_DPI = DeviceDPIFor(GetDeviceModel(), GetDeviceGeneration(), main != nullptr ? main->GetScale() : 1.0f);
    }
    return s_DPI;
}

// Settings 5 to 7 are fixed sizes that ignore the screen. Settings 3 and 4 scale the screen by a
// factor chosen by generation, and any other setting keeps the screen size. Setting 3 on a 768 x
// 1024 kiPad1Gen gives 384 x 512. Fractions are cut off, and both output pointers must be valid.
void TargetResolutionFor(int setting, iPhoneGeneration generation, int screenWidth, int screenHeight, int* width, int* height)
{
    switch (setting)
    {
    case 5: *width = 320; *height = 480; return;
    case 6: *width = 640; *height = 960; return;
    case 7: *width = 768; *height = 1024; return;
    default: break;
    }
    float factor = 1.0f;
    if (setting == 3)
        factor = generation == kiPhone4 ? 0.6f : generation == kiPad1Gen ? 0.5f : 0.75f;
    else if (setting == 4)
        factor = generation == kiPhone4 ? 0.8f : generation == kiPad1Gen ? 0.75f : 1.0f;
    *width = static_cast<int>(static_cast<float>(screenWidth) * factor);
    *height = static_cast<int>(static_cast<float>(screenHeight) * factor);
}

void GetTargetResolutionForDevice(int* width, int* height)
{
    // Without a display manager or main display the screen counts as 0 x 0, so only the fixed-size
    // settings then give a usable size.
    DisplayManager* const manager = DisplayManager::GetInstanceIfCreated();
    const DisplayConnection* const main = manager != nullptr ? manager->GetMainDisplay() : nullptr;
    TargetResolutionFor(GetTargetResolutionSetting(), GetDeviceGeneration(), main != nullptr ? main->GetScreenWidth() : 0,
                        main != nullptr ? main->GetScreenHeight() : 0, width, height);
}

void SetScreenSize(int width, int height)
{
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->SetNativeResolution(width, height);
}

EngineString GetOperatingSystem()
{
    const char* name = GetSystemName();
    const char* version = GetSystemVersion();
    return EngineString(name != nullptr ? name : "") + " " + (version != nullptr ? version : "");
}

const char* GetProcessorType()
{
    static CachedText s_Type;
    return s_Type.Get([]() -> std::optional<EngineString> {
        // Reads the hardware name directly, so a configured TAMSO_DEVICE_MODEL changes
        // GetDeviceModel but not this.
        const utsname name = MachineName();
        return EngineString(name.machine[0] != '\0' ? name.machine : "UNKNOWN");
    });
}

int GetPhysicalMemoryMB()
{
    static int s_Megabytes = 0;
    // Zero means "not known yet", so a failed reading is tried again at the next call. The
    // division drops any part of a megabyte.
    if (s_Megabytes == 0)
        s_Megabytes = static_cast<int>(PhysicalMemoryBytes() / 1048576);
    return s_Megabytes;
}

SystemLanguage SystemLanguageFromCode(const char* language)
{
    // Tested from left to right, so a one-character text is rejected without reading past its
    // terminator.
    if (language == nullptr || language[0] == '\0' || language[1] == '\0')
        return kSystemLanguageUnknown;
    const char code[3] = {static_cast<char>(std::tolower(static_cast<unsigned char>(language[0]))),
                          static_cast<char>(std::tolower(static_cast<unsigned char>(language[1]))), '\0'};
    for (const LanguageCode& entry : kLanguages)
    {
        if (std::strcmp(entry.code, code) == 0)
            return entry.value;
    }
    return kSystemLanguageUnknown;
}

SystemLanguage GetSystemLanguage()
{
    static const SystemLanguage s_Language = SystemLanguageFromCode(PreferredLanguage());
    return s_Language;
}

bool IsSystemVersionAtLeast(const char* version)
{
    const char* const system = GetSystemVersion();
    return CompareVersionStrings(system != nullptr ? system : "", version) >= 0;
}

// The lower bound is included and the upper one is not: with "5.0" and "6.0", version 5.1 is in
// range and 6.0 is outside.
bool IsSystemVersionInRange(const char* lowest, const char* beyond)
{
    const char* const system = GetSystemVersion();
    return IsSystemVersionAtLeast(lowest) && CompareVersionStrings(system != nullptr ? system : "", beyond) < 0;
}

// All five comparisons use the one cached version text, so the flags agree with each other.
// Version 5.1 sets the first three and leaves 6.0 and 7.0 false.
void ReadSystemVersionFlags()
{
    s_VersionFlags.atLeast4_2 = IsSystemVersionAtLeast("4.2");
    s_VersionFlags.atLeast4_3 = IsSystemVersionAtLeast("4.3");
    s_VersionFlags.atLeast5_0 = IsSystemVersionAtLeast("5.0");
    s_VersionFlags.atLeast6_0 = IsSystemVersionAtLeast("6.0");
    s_VersionFlags.atLeast7_0 = IsSystemVersionAtLeast("7.0");
}

const SystemVersionFlags& GetSystemVersionFlags()
{
    return s_VersionFlags;
}

bool SystemVersionAtLeast(int major, int minor)
{
    switch (major * 10 + minor)
    {
    case 42: return s_VersionFlags.atLeast4_2;
    case 43: return s_VersionFlags.atLeast4_3;
    case 50: return s_VersionFlags.atLeast5_0;
    case 60: return s_VersionFlags.atLeast6_0;
    case 70: return s_VersionFlags.atLeast7_0;
    // A pair without a flag is turned into text, 8 and 1 into "8.1", and compared directly, so
    // this path does not depend on the flags having been read.
    default: return IsSystemVersionAtLeast((std::to_string(major) + "." + std::to_string(minor)).c_str());
    }
}

void Vibrate()
{
    // This machine has no vibration motor.
}

bool GetIdleTimerEnabled()
{
    const Application* const application = Application::GetShared();
    // The application stores the opposite sense, "disabled". With no application the timer counts
    // as enabled.
    return application == nullptr || !application->IsIdleTimerDisabled();
}

void SetIdleTimerEnabled(bool enabled)
{
    if (Application* const application = Application::GetShared())
        application->SetIdleTimerDisabled(!enabled);
}

// Judges by the interface list alone and contacts no host: an interface counts when it is up,
// running, not loopback and has an IPv4 or IPv6 address.
NetworkReachability GetInternetReachability()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return kNotReachable;
    bool local = false;
    bool carrier = false;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        const unsigned flags = entry->ifa_flags;
        if (entry->ifa_addr == nullptr || (flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING))
            continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        (IsCarrierInterface(entry->ifa_name) ? carrier : local) = true;
    }
    freeifaddrs(list);
    // A local interface wins when both kinds are present, so carrier data is reported only when it
    // is the sole way out.
    return local ? kReachableViaLocalAreaNetwork : carrier ? kReachableViaCarrierDataNetwork : kNotReachable;
}

bool ComputeMD5(const uint8_t* bytes, size_t length, uint8_t digest[16])
{
    ComputeDigest(kDigestMD5, bytes, length, digest);
    return true;
}
