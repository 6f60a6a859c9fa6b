#pragma once

#include <cstddef>
#include <cstdint>

#include <optional>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Files/NoBackupAttribute.h"
#include "Runtime/Loading/Services/NetworkReachability.h"
#include "Runtime/Loading/Services/SystemLanguage.h"
#include "Runtime/Utilities/EngineString.h"

// What the engine asks about the device and its system, from this machine: identifiers, names,
// the model and its generation, screen density and the render size for the device, memory,
// language, reachability, the do-not-backup mark and MD5. Texts are UTF-8, null where the
// machine has no answer; most values are computed once and kept for the process. The bundle and
// system folders are SystemFolders.h, the clock is GetTimeSinceStartup and the processor count
// GetProcessorCount of the core. Main thread only.
//
// The machine's answers: the model string is the configured TAMSO_DEVICE_MODEL (for example
// "iPhone5,3"), else the machine's hardware name ("x86_64"); the system name is the operating
// system's ("Debian GNU/Linux"), the version the configured TAMSO_SYSTEM_VERSION (for example
// "5.1"), else the operating system's ("12"); the device name is the host name; the vendor
// identifier is the machine identifier as a UUID; there is no advertising framework.

// The kinds of device a player runs on, as scripts read them.
enum DeviceType : int
{
    kDeviceTypeUnknown = 0,
    kDeviceTypeHandheld = 1,
    kDeviceTypeConsole = 2,
    kDeviceTypeDesktop = 3
};

// This player's device: always a handheld.
inline constexpr DeviceType GetDeviceType()
{
    return kDeviceTypeHandheld;
}

// The models by generation, as scripts read them; the three unknown values are models of the
// family not in the table.
enum iPhoneGeneration : int
{
    kDeviceGenerationUnknown = 0,
    kiPhone3GS = 3,
    kiPodTouch1Gen = 4,
    kiPodTouch2Gen = 5,
    kiPodTouch3Gen = 6,
    kiPad1Gen = 7,
    kiPhone4 = 8,
    kiPodTouch4Gen = 9,
    kiPad2Gen = 10,
    kiPhone4S = 11,
    kiPad3Gen = 12,
    kiPhone5 = 13,
    kiPodTouch5Gen = 14,
    kiPadMini1Gen = 15,
    kiPad4Gen = 16,
    kiPhone5C = 17,
    kiPhone5S = 18,
    kiPadAir1 = 19,
    kiPadMini2Gen = 20,
    kiPhoneUnknown = 10001,
    kiPadUnknown = 10002,
    kiPodTouchUnknown = 10003
};

const char* GetDeviceUniqueIdentifier();
// ReadVendorIdentifier("/"), kept for the process.
const char* GetVendorIdentifier();
// The machine identifier below a system root folder as an upper-case UUID: from its
// "etc/machine-id", else its "var/lib/dbus/machine-id"; none when neither file can be read or
// the one read does not hold 32 hexadecimal digits.
std::optional<EngineString> ReadVendorIdentifier(const char* systemRoot);
// Null: no advertising framework.
const char* GetAdvertisingIdentifier();
// The last answer of the advertising framework, false without one.
bool IsAdvertisingTrackingEnabled();
const char* GetDeviceName();
const char* GetSystemName();
const char* GetSystemVersion();
const char* GetDeviceModel();
iPhoneGeneration GetDeviceGeneration();
bool IsIPhoneDevice();

// The generation table of a model string: "iPhone5,3" gives kiPhone5C, unknown "iPhone..."
// kiPhoneUnknown, "iPad..." kiPadUnknown, "iPod..." kiPodTouchUnknown, anything else
// kDeviceGenerationUnknown.
iPhoneGeneration DeviceGenerationFromModel(const char* model);
// The model string the machine reports (uncached): the configuration, else the hardware name.
EngineString ReadDeviceModel();
// The system version as GetSystemVersion first reads it, read again.
EngineString ReadSystemVersion();

// Screen.
float GetDeviceDPI();
// 160 dots per inch, for iPads 130 (163 for the first iPad mini), times the screen scale.
float DeviceDPIFor(const char* model, iPhoneGeneration generation, float scale);
void GetTargetResolutionForDevice(int* width, int* height);
// The render size for the "targetResolution" setting on a device of that generation and screen.
void TargetResolutionFor(int setting, iPhoneGeneration generation, int screenWidth, int screenHeight, int* width, int* height);
// The screen manager's native and current size.
void SetScreenSize(int width, int height);

// System.
EngineString GetOperatingSystem();
const char* GetProcessorType();
int GetPhysicalMemoryMB();
SystemLanguage GetSystemLanguage();
// The language of a preferred-language text ("pt-BR", "de_DE.UTF-8"): its first two letters in
// any case; kSystemLanguageUnknown for anything else and for null.
SystemLanguage SystemLanguageFromCode(const char* language);
// Numeric comparisons with the system version, per dotted component.
bool IsSystemVersionAtLeast(const char* version);
bool IsSystemVersionInRange(const char* lowest, const char* beyond);
// Whether the system version is at least 4.2, 4.3, 5.0, 6.0 and 7.0; read by
// ReadSystemVersionFlags, which the application layer's early set-up calls.
struct SystemVersionFlags
{
    bool atLeast4_2 = false;
    bool atLeast4_3 = false;
    bool atLeast5_0 = false;
    bool atLeast6_0 = false;
    bool atLeast7_0 = false;
};
void ReadSystemVersionFlags();
const SystemVersionFlags& GetSystemVersionFlags();
// One of the five flags; other versions are compared anew.
bool SystemVersionAtLeast(int major, int minor);
void Vibrate();
bool GetIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);
NetworkReachability GetInternetReachability();

// Files: the extended attribute that keeps a file out of backups (Runtime/Files).

// The 16-byte MD5 digest of the bytes; true.
bool ComputeMD5(const uint8_t* bytes, size_t length, uint8_t digest[16]);
