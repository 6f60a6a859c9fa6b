/*
 * Checks the device queries in two ways. Functions that take their input as arguments, such as
 * model to generation or setting to resolution, run over tables of cases with fixed answers.
 * Functions that read the running machine are compared with what the system calls, the environment
 * variables or a temporary folder give for the same question. Tests that set an environment
 * variable unset it again before they read the machine's own value.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "Classes/Device/DeviceInfo.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
struct GenerationCase
{
    const char* model;
    iPhoneGeneration generation;
};

class DeviceGeneration : public testing::TestWithParam<GenerationCase>
{
};

// The model is printed on failure because the generations alone would not tell which row went
// wrong.
TEST_P(DeviceGeneration, TheModelStringGivesItsGeneration)
{
    EXPECT_EQ(DeviceGenerationFromModel(GetParam().model), GetParam().generation) << GetParam().model;
}

// The number after the comma can decide the generation: iPad2,4 is still the iPad 2 while iPad2,5
// is the first mini, and iPad3,3 and iPad3,4 differ likewise. A known family with numbers that are
// not recognised gives that family's unknown value, as iPhone7,2 does. A name of no known family,
// such as AppleTV2,1, gives the general unknown value.
INSTANTIATE_TEST_SUITE_P(
    Models, DeviceGeneration,
    testing::Values(GenerationCase{"iPhone2,1", kiPhone3GS}, GenerationCase{"iPhone3,3", kiPhone4},
                    GenerationCase{"iPhone4,1", kiPhone4S}, GenerationCase{"iPhone5,2", kiPhone5},
                    GenerationCase{"iPhone5,3", kiPhone5C}, GenerationCase{"iPhone6,2", kiPhone5S},
                    GenerationCase{"iPod1,1", kiPodTouch1Gen}, GenerationCase{"iPod4,1", kiPodTouch4Gen},
                    GenerationCase{"iPod5,1", kiPodTouch5Gen}, GenerationCase{"iPad1,1", kiPad1Gen},
                    GenerationCase{"iPad2,4", kiPad2Gen}, GenerationCase{"iPad2,5", kiPadMini1Gen},
                    GenerationCase{"iPad3,3", kiPad3Gen}, GenerationCase{"iPad3,4", kiPad4Gen},
                    GenerationCase{"iPad4,3", kiPadAir1}, GenerationCase{"iPad4,4", kiPadMini2Gen},
                    GenerationCase{"iPhone7,2", kiPhoneUnknown}, GenerationCase{"iPhone2,2", kiPhoneUnknown},
                    GenerationCase{"iPad1,2", kiPadUnknown}, GenerationCase{"iPod6,1", kiPodTouchUnknown},
                    GenerationCase{"AppleTV2,1", kDeviceGenerationUnknown}, GenerationCase{"iPhone1,2", kiPhoneUnknown},
                    GenerationCase{"iPod7,1", kiPodTouchUnknown}, GenerationCase{"x86_64", kDeviceGenerationUnknown},
                    GenerationCase{"", kDeviceGenerationUnknown}));

struct LanguageCase
{
    const char* language;
    int value;
};

class SystemLanguageCode : public testing::TestWithParam<LanguageCase>
{
};

TEST_P(SystemLanguageCode, TheFirstTwoLettersGiveTheLanguage)
{
    EXPECT_EQ(SystemLanguageFromCode(GetParam().language), GetParam().value);
}

// What follows the first two letters does not matter, nor does their case: "de_DE.UTF-8" gives 15
// and "EN" gives 10. Two codes can share a value, as hr and sr do with 31. A null pointer, a
// single letter and an unknown pair all end at 40, so callers need no check of their own.
INSTANTIATE_TEST_SUITE_P(Codes, SystemLanguageCode,
                         testing::Values(LanguageCase{"pt-BR", 28}, LanguageCase{"hr", 31}, LanguageCase{"sr", 31},
                                         LanguageCase{"de_DE.UTF-8", 15}, LanguageCase{"EN", 10}, LanguageCase{"iw", 17},
                                         LanguageCase{"nb_NO", 26}, LanguageCase{"af", 0}, LanguageCase{"vi", 39},
                                         LanguageCase{"C", 40}, LanguageCase{"", 40}, LanguageCase{nullptr, 40},
                                         LanguageCase{"xx", 40}));

// The scale multiplies a base density: 160 x 2 = 320 for the phone and 130 x 2 = 260 for the
// iPad4,4. That second mini takes the base of the large tablets; only the first mini is checked at
// 163. An unknown device counts as a phone with 160.
TEST(DeviceScreen, TheDensityIs160Or130ForIPadsOr163ForTheSmallIPadTimesTheScale)
{
    EXPECT_FLOAT_EQ(DeviceDPIFor("iPhone5,3", kiPhone5C, 2.0f), 320.0f);
    EXPECT_FLOAT_EQ(DeviceDPIFor("iPad2,5", kiPadMini1Gen, 1.0f), 163.0f);
    EXPECT_FLOAT_EQ(DeviceDPIFor("iPad4,4", kiPadMini2Gen, 2.0f), 260.0f);
    EXPECT_FLOAT_EQ(DeviceDPIFor("x86_64", kDeviceGenerationUnknown, 1.0f), 160.0f);
}

struct ResolutionCase
{
    int setting;
    iPhoneGeneration generation;
    int width;
    int height;
};

class TargetResolution : public testing::TestWithParam<ResolutionCase>
{
};

TEST_P(TargetResolution, TheSettingGivesAFixedSizeOrAFactorOfTheScreen)
{
    // Both start at -1, which is no expected size, so a call that leaves an output unwritten fails
    // the comparison.
    int width = -1, height = -1;
    TargetResolutionFor(GetParam().setting, GetParam().generation, 640, 960, &width, &height);
    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
}

// On the 640 x 960 screen, setting 3 scales by 0.6 on the iPhone 4 (384 x 576), 0.5 on the first
// iPad (320 x 480) and 0.75 on the 5C (480 x 720). Setting 4 scales by 0.8, 0.75 and 1 for the
// same devices. Setting 7 gives 768 x 1024, which has another aspect than the screen and so cannot
// come from a factor. Setting 0 keeps the screen's size.
INSTANTIATE_TEST_SUITE_P(Settings, TargetResolution,
                         testing::Values(ResolutionCase{3, kiPhone4, 384, 576}, ResolutionCase{3, kiPad1Gen, 320, 480},
                                         ResolutionCase{3, kiPhone5C, 480, 720}, ResolutionCase{4, kiPhone4, 512, 768},
                                         ResolutionCase{4, kiPad1Gen, 480, 720}, ResolutionCase{4, kiPhone5C, 640, 960},
                                         ResolutionCase{5, kiPhone5C, 320, 480}, ResolutionCase{6, kiPhone4, 640, 960},
                                         ResolutionCase{7, kiPad1Gen, 768, 1024}, ResolutionCase{0, kiPhone4, 640, 960}));

TEST(SystemVersion, TheSystemsOwnVersionIsInItsRange)
{
    const std::string version = GetSystemVersion();
    EXPECT_TRUE(IsSystemVersionAtLeast(version.c_str()));
    EXPECT_TRUE(IsSystemVersionInRange("0.1", "100000"));
    // The upper end of a range is excluded, so a range from a version to itself is empty, while
    // "at least" includes the version itself.
    EXPECT_FALSE(IsSystemVersionInRange(version.c_str(), version.c_str()));
    EXPECT_FALSE(IsSystemVersionAtLeast("100000"));
}

TEST(DeviceModel, TheConfiguredModelWinsOverTheMachinesName)
{
    // The last argument makes setenv replace a value that is already there, so the test does not
    // depend on the shell it is started from.
    setenv("TAMSO_DEVICE_MODEL", "iPhone5,3", 1);
    EXPECT_EQ(ReadDeviceModel(), "iPhone5,3");
    // Without this the second read would return the configured model again, and so would reads in
    // later tests of the same process.
    unsetenv("TAMSO_DEVICE_MODEL");
    utsname machine = {};
    uname(&machine);
    EXPECT_EQ(ReadDeviceModel(), machine.machine);
}

TEST(DeviceSystemVersion, TheConfiguredVersionWinsOverTheSystems)
{
    setenv("TAMSO_SYSTEM_VERSION", "5.1", 1);
    EXPECT_EQ(ReadSystemVersion(), "5.1");
    unsetenv("TAMSO_SYSTEM_VERSION");
    // Only inequality and a non-empty answer can be asked for here, as the real version depends on
    // the machine that runs the test.
    EXPECT_NE(ReadSystemVersion(), "5.1");
    EXPECT_FALSE(ReadSystemVersion().empty());
}

TEST(DeviceMachine, MemoryProcessorAndNamesComeFromThisMachine)
{
    // Pages times page size gives bytes, and the division cuts down to whole megabytes: 2097152
    // pages of 4096 bytes are 8192 MB.
    const long megabytes = sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / 1048576;
    EXPECT_EQ(GetPhysicalMemoryMB(), megabytes);
    utsname machine = {};
    uname(&machine);
    EXPECT_STREQ(GetProcessorType(), machine.machine);
    ASSERT_NE(GetSystemVersion(), nullptr);
    EXPECT_EQ(GetOperatingSystem(), EngineString(GetSystemName()) + " " + GetSystemVersion());
    char host[256] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the text even if the
    // host name had to be cut.
    gethostname(host, sizeof(host) - 1);
    EXPECT_STREQ(GetDeviceName(), host);
    EXPECT_EQ(GetAdvertisingIdentifier(), nullptr);
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());
}

struct MachineIdentifierCase
{
    const char* name;
    const char* etcFile;   // null: no such file
    const char* dbusFile;
    const char* vendor;    // null: none
};

// gtest finds this overload through the argument's type and prints the case's name on failure
// instead of the raw bytes of the struct.
void PrintTo(const MachineIdentifierCase& identifierCase, std::ostream* out)
{
    *out << identifierCase.name;
}

class VendorIdentifier : public testing::TestWithParam<MachineIdentifierCase>
{
};

TEST_P(VendorIdentifier, TheMachineIdentifierBelowTheRootBecomesAnUpperCaseUUID)
{
    // The folder takes the place of the file system's root, so the test controls which of the two
    // identifier files exist and never reads the machine's own.
    TemporaryFolder root;
    if (GetParam().etcFile != nullptr)
        root.Write("etc/machine-id", GetParam().etcFile);
    if (GetParam().dbusFile != nullptr)
        root.Write("var/lib/dbus/machine-id", GetParam().dbusFile);
    const std::optional<EngineString> vendor = ReadVendorIdentifier(root.Path().c_str());
    // A null expected value means that no identifier may be returned. Because this assertion ends
    // the test on a mismatch, the comparison below never meets a null pointer.
    ASSERT_EQ(GetParam().vendor != nullptr, vendor.has_value());
    if (vendor)
    {
        EXPECT_EQ(GetParam().vendor, *vendor);
    }
}

// The 32 hex digits are grouped 8-4-4-4-12 and raised to upper case, and a trailing newline is
// ignored. The file under etc wins when both exist. With 31 digits there is no identifier at all
// rather than a padded one. The last argument names each test after its case, and gtest requires
// such names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Files, VendorIdentifier,
    testing::Values(
        MachineIdentifierCase{"Etc", "0123456789abcdef0123456789ABCDEF\n", nullptr, "01234567-89AB-CDEF-0123-456789ABCDEF"},
        MachineIdentifierCase{"DBusWithoutEtc", nullptr, "fedcba9876543210fedcba9876543210", "FEDCBA98-7654-3210-FEDC-BA9876543210"},
        MachineIdentifierCase{"EtcBeforeDBus", "11111111111111111111111111111111", "22222222222222222222222222222222",
                              "11111111-1111-1111-1111-111111111111"},
        MachineIdentifierCase{"TooFewDigits", "0123456789abcdef0123456789abcde\n", nullptr, nullptr},
        MachineIdentifierCase{"Empty", "", nullptr, nullptr},
        MachineIdentifierCase{"NoFile", nullptr, nullptr, nullptr}),
    [](const testing::TestParamInfo<MachineIdentifierCase>& info) { return info.param.name; });

TEST(DeviceIdentity, TheVendorIdentifierIsThisMachinesKeptAndTheUniqueIdentifierFollowsIt)
{
    const std::optional<EngineString> machine = ReadVendorIdentifier("/");
    const char* vendor = GetVendorIdentifier();
    ASSERT_EQ(machine.has_value(), vendor != nullptr);
    if (machine)
    {
        EXPECT_EQ(*machine, vendor);
    }
    // This compares the two addresses, not the text: a repeated call must return the same kept
    // string, so a pointer from an earlier call still holds.
    EXPECT_EQ(GetVendorIdentifier(), vendor);
    // On this system (version 7.0 or later) the unique identifier is the vendor identifier, or
    // the advertising identifier, which there is none of.
    const char* unique = GetDeviceUniqueIdentifier();
    ASSERT_EQ(vendor != nullptr, unique != nullptr);
    if (vendor)
    {
        EXPECT_STREQ(unique, vendor);
    }
}

std::string Hex(const uint8_t digest[16])
{
    std::string text;
    // Two hex digits and the terminating zero that snprintf writes.
    char pair[3];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        text += pair;
    }
    return text;
}

TEST(Hashing, MD5GivesTheKnownDigests)
{
    uint8_t digest[16];
    EXPECT_TRUE(ComputeMD5(reinterpret_cast<const uint8_t*>("abc"), 3, digest));
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
    // A message of length zero may come with a null pointer, and it still has a digest.
    EXPECT_TRUE(ComputeMD5(nullptr, 0, digest));
    EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(NoBackupMark, TheAttributeIsSetToOneAndRemoved)
{
    // A file in the build tree: unlike a memory-backed temporary folder, its file system keeps
    // extended attributes.
    const std::string file = std::string(TAMSO_TEST_ATTRIBUTE_DIR) + "/no-backup-mark.dat";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the attribute is set on it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "x";
    ASSERT_EQ(SetNoBackupAttribute(file.c_str()), 0) << file << ": " << std::strerror(errno);
    unsigned char value = 0;
    // getxattr returns the size of the value, so the first 1 is a length of one byte. The next
    // check is on the byte itself, which is the number 1 and not the character.
    EXPECT_EQ(getxattr(file.c_str(), "user.com.apple.MobileBackup", &value, 1), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(RemoveNoBackupAttribute(file.c_str()), 0);
    EXPECT_LT(getxattr(file.c_str(), "user.com.apple.MobileBackup", &value, 1), 0);
    // Both calls report a file that does not exist through a result other than zero.
    EXPECT_NE(RemoveNoBackupAttribute((file + ".missing").c_str()), 0);
    EXPECT_NE(SetNoBackupAttribute((file + ".missing").c_str()), 0);
    std::remove(file.c_str());
}
}
