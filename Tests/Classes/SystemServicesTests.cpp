/*
 * Compares what scripts read about the system with the native values behind it. Static methods of
 * reader classes return their findings as one text, with fields parted by bars, and each test
 * checks that text against native getters, values it has just set, or fixed expectations. It
 * covers device and graphics facts, the display list, engine exceptions, file marks and handheld
 * settings. Tests that change shared state, such as the graphics capabilities or the player
 * settings slot, put it back or clear it afterwards.
 */
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "AppScriptingEnvironment.h"
#include "Classes/Base/AppEngineInterface.h"
#include "Classes/App/PlayerAppServices.h"
#include "Classes/Display/ActivityIndicator.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Device/DeviceInfo.h"
#include "Platform/Display/Screen.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Support/ScriptCalls.h"

namespace
{
std::string ReadSystem(const char* member)
{
    return TestSupport::CallStaticText(AppScriptingTest::AppClass("SystemReader"), member);
}

// A std::string must not be built from a null pointer, so getters that may return null are read
// through here and count as empty.
std::string TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Scripts reading the device over graphics capabilities the test sets.
class SystemInfoForScripts : public testing::Test
{
protected:
    // GetGraphicsCaps returns a reference to the shared capabilities. The copy is taken by value,
    // so a test may overwrite any field and the next one still finds the original values.
    void SetUp() override { m_Saved = GetGraphicsCaps(); }
    void TearDown() override { GetGraphicsCaps() = m_Saved; }

private:
    GraphicsCaps m_Saved;
};

TEST_F(SystemInfoForScripts, AHandheldWithProgramsAMotionSensorAndLocationButNoFillRate)
{
    EXPECT_EQ(ReadSystem("FixedFacts"), "-1|Handheld|True|True|True");
}

TEST_F(SystemInfoForScripts, DeviceFactsAreTheMachinesOwn)
{
    // The expected text is built from the native getters at run time, so it fits whichever machine
    // runs the test.
    const std::string expected = std::string(GetOperatingSystem().c_str()) + "|" + TextOrEmpty(GetProcessorType()) + "|" +
                                 std::to_string(GetProcessorCount()) + "|" + std::to_string(GetPhysicalMemoryMB()) + "|" +
                                 TextOrEmpty(GetDeviceModel()) + "|" + TextOrEmpty(GetDeviceName()) + "|" + TextOrEmpty(GetDeviceUniqueIdentifier());
    EXPECT_EQ(ReadSystem("DeviceFacts"), expected);
    // An empty processor name on both sides would pass the comparison above, so it is checked on
    // its own.
    EXPECT_NE(TextOrEmpty(GetProcessorType()), "");
}

TEST_F(SystemInfoForScripts, GraphicsFactsAreTheDevicesCapabilities)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.rendererString = "llvmpipe (LLVM 15.0.6, 256 bits)";
    caps.vendorString = "Mesa";
    caps.driverVersionString = "OpenGL ES 3.2 Mesa 22.3.6";
    caps.rendererID = 7;
    caps.vendorID = 9;
    // The script reads a whole number: 128.75 arrives as 128, with the fraction dropped and not
    // rounded up to 129.
    caps.videoMemoryMB = 128.75f;
    caps.shaderCaps = 30;
    caps.maxTextureSize = 4096;
    caps.npotSupport = kNPOTRestricted;
    EXPECT_EQ(ReadSystem("GraphicsFacts"), "llvmpipe (LLVM 15.0.6, 256 bits)|Mesa|OpenGL ES 3.2 Mesa 22.3.6|7|9|128|30|4096|Restricted");
}

TEST_F(SystemInfoForScripts, WithoutRenderTexturesNoTargetOrFormatIsSupported)
{
    // Four targets, cubemaps and nearly all formats are switched on first. With render textures
    // off the script must still read 0 targets and False throughout, which shows that the one flag
    // overrides the rest.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.maxMRTs = 4;
    caps.hasRenderToCubemap = true;
    for (bool& supported : caps.supportsRenderTextureFormat)
        supported = true;
    // One format inside the table is left unsupported, so the second reading has a False that
    // comes from the table and not from the general flag.
    caps.supportsRenderTextureFormat[1] = false;

    caps.hasRenderToTexture = false;
    EXPECT_EQ(ReadSystem("RenderTargets"), "False|0|False|False|False|False|False");
    caps.hasRenderToTexture = true;
    EXPECT_EQ(ReadSystem("RenderTargets"), "True|4|True|False|False|False|True") << "outside the table is unsupported";
}

// The display list the engine hands to scripts by name, and its update event.
TEST(DisplaysForScripts, TheEnginesListReachesTheScriptsAndItsUpdateFiresByName)
{
    EXPECT_EQ(ReadSystem("Displays"), "1|0|0|0|0|0") << "the display made before the engine reports any";

    // These are made-up handles that name no display. 0x1000 is 4096 in decimal, the number the
    // script reports for the first display; the sizes that depend on a real display come back as
    // zeros.
    Screen* const screens[] = {reinterpret_cast<Screen*>(0x1000), reinterpret_cast<Screen*>(0x2000)};
    RecreateDisplayListInScripts(screens, 2);
    EXPECT_EQ(ReadSystem("Displays"), "2|4096|0|0|0|0") << "handles naming no display answer zeros";
    RecreateDisplayListInScripts(screens, 0);
    EXPECT_EQ(ReadSystem("Displays"), "2|4096|0|0|0|0") << "an empty list keeps the displays";

    ReadSystem("ListenForDisplayUpdates");
    // Raising the event is followed by firing the pending ones, and only then is the listener's
    // count read.
    RaiseDisplaysUpdatedEvent();
    FirePendingAppEvents();
    EXPECT_EQ(ReadSystem("DisplayUpdates"), "1");

    // One display with a null handle is the state the first expectation of this test found, so the
    // made-up handles do not stay in the scripts' list.
    Screen* const none[] = {nullptr};
    RecreateDisplayListInScripts(none, 1);
}
}

namespace
{
std::string ReadExceptions(const char* member)
{
    return TestSupport::CallStaticText(AppScriptingTest::AppClass("ExceptionReader"), member);
}

TEST(EngineExceptions, EachAnswersTheEngineResultFromItsThreeConstructors)
{
    // The three codes of each entry come from its three constructors. A constructor that failed to
    // set the result would show a different code in its place, and the last field holds the base
    // type.
    EXPECT_EQ(ReadExceptions("Codes"), "TamsoException:80004003,80004003,80004003,SystemException|"
                                       "AbsentComponentException:80004003,80004003,80004003,SystemException|"
                                       "UnsetReferenceException:80004003,80004003,80004003,SystemException|"
                                       "DestroyedObjectException:80004003,80004003,80004003,SystemException");
}

TEST(EngineExceptions, EachTravelsThroughItsSerializationConstructor)
{
    // Three things have to come back for each type after serialization: the text kept, the code
    // 80004003 and the text cause.
    EXPECT_EQ(ReadExceptions("RoundTrips"), "TamsoException:kept,80004003,cause|AbsentComponentException:kept,80004003,cause|"
                                            "UnsetReferenceException:kept,80004003,cause|"
                                            "DestroyedObjectException:kept,80004003,cause");
}
}

namespace
{
MonoClass* DeviceReaderClass()
{
    return AppScriptingTest::AppClass("DeviceReader");
}

TEST(DeviceIdentifiersForScripts, TheVendorIdentifierIsTheMachinesAndNoAdvertisingServiceAnswers)
{
    // The identifier may be null, and then the script is expected to give the bare prefix "vendor
    // ".
    const std::string vendor = GetVendorIdentifier() != nullptr ? std::string("vendor ") + GetVendorIdentifier() : "vendor ";
    EXPECT_EQ(TestSupport::CallStaticText(DeviceReaderClass(), "Identifiers"), vendor + "|advertising ''|False");
}

TEST(DeviceIdentifiersForScripts, TheNoBackupMarkIsSetAndTakenAwayAndAMissingFileIsSilent)
{
    // A file in the build tree: its file system keeps extended attributes.
    const std::string file = std::string(TAMSO_TEST_ATTRIBUTE_DIR) + "/script-no-backup-mark.dat";
    // The temporary stream closes at the end of this statement, so the file exists with its one
    // byte before a mark is put on it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "x";
    MonoString* const path = mono_string_new(mono_domain_get(), file.c_str());
    TestSupport::CallStatic(DeviceReaderClass(), "MarkForNoBackup", {path});
    // Starting from 0 means that the 1 checked below can only have been read from the attribute.
    // getxattr returns the size it read, here one byte.
    unsigned char value = 0;
    EXPECT_EQ(getxattr(file.c_str(), "user.com.apple.MobileBackup", &value, 1), 1);
    EXPECT_EQ(value, 1);
    TestSupport::CallStatic(DeviceReaderClass(), "UnmarkForNoBackup", {path});
    // A negative return means that the attribute can no longer be read, so unmarking removes it
    // and does not merely store a 0.
    EXPECT_LT(getxattr(file.c_str(), "user.com.apple.MobileBackup", &value, 1), 0);
    // The two calls on the missing path have no expectation of their own; they only have to
    // return.
    MonoString* const missing = mono_string_new(mono_domain_get(), (file + ".missing").c_str());
    TestSupport::CallStatic(DeviceReaderClass(), "MarkForNoBackup", {missing});
    TestSupport::CallStatic(DeviceReaderClass(), "UnmarkForNoBackup", {missing});
    std::remove(file.c_str());
}
}

namespace
{
std::string ReadHandheld(const char* member)
{
    return TestSupport::CallStaticText(AppScriptingTest::AppClass("HandheldReader"), member);
}

// The settings a script writes go to the player settings in their slot.
class HandheldForScripts : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings = static_cast<PlayerSettings*>(Object::Produce(ClassID(PlayerSettings), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kPlayerSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        // The slot is cleared before the object is deleted, so nothing can reach the deleted
        // settings through it.
        SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
        DeleteObject(m_Settings);
    }

    PlayerSettings* m_Settings = nullptr;
};

TEST_F(HandheldForScripts, TheIndicatorStyleAndTheDisplayBufferAreStoredSettings)
{
    EXPECT_EQ(ReadHandheld("Settings"), "2|-1|False");
    // The native fields are read directly, so a value that the script side merely remembered would
    // not pass.
    EXPECT_EQ(m_Settings->iosShowActivityIndicatorOnLoading, -1);
    EXPECT_FALSE(m_Settings->use32BitDisplayBuffer);
}

// The indicator a script starts shows over the engine's view in the stored style: none for a
// negative style, one however often it is started, none after a stop.
TEST_F(HandheldForScripts, TheLoadingIndicatorShowsOnceInItsStyleUntilItIsStopped)
{
    // The player's services read the indicator style from the player settings.
    PlayerAppServices services;
    AppEngineServices* const previous = SetAppEngineServices(&services);
    ScreenList::ResetWithMainScreen(320.0f, 480.0f, 1.0f);
    // The order matters: the main display must exist before its view is created, and the indicator
    // needs that view as its superview.
    DisplayManager::Initialize();
    DisplayConnection& main = *DisplayManager::Instance().GetMainDisplay();
    main.CreateView(true, false);
    MonoClass* const reader = AppScriptingTest::AppClass("HandheldReader");
    const auto call = [reader](const char* method) { TestSupport::CallStatic(reader, method); };
    const auto setStyle = [reader](int style) {
        // The argument is passed by address, so it is copied into a local that lives until the
        // call returns.
        int value = style;
        TestSupport::CallStatic(reader, "SetIndicatorStyle", {&value});
    };

    setStyle(-1);
    call("StartIndicator");
    EXPECT_EQ(nullptr, GetActivityIndicator()) << "style -1 shows none";

    setStyle(2);
    call("StartIndicator");
    ActivityIndicator* const shown = GetActivityIndicator();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(2, shown->GetStyle());
    EXPECT_TRUE(shown->IsAnimating());
    EXPECT_EQ(main.GetView(), shown->GetSuperview());
    call("StartIndicator");
    EXPECT_EQ(shown, GetActivityIndicator()) << "a second start shows no second indicator";
    // GetActivityIndicator can name only one indicator. Counting the subviews by type also finds a
    // second one that was added to the view without being reported there.
    size_t indicators = 0;
    for (const View* subview : main.GetView()->GetSubviews())
        indicators += dynamic_cast<const ActivityIndicator*>(subview) != nullptr ? 1 : 0;
    EXPECT_EQ(1u, indicators);

    call("StopIndicator");
    EXPECT_EQ(nullptr, GetActivityIndicator());
    for (const View* subview : main.GetView()->GetSubviews())
        EXPECT_EQ(nullptr, dynamic_cast<const ActivityIndicator*>(subview)) << "the stop removes it";
    // A stop with no indicator showing is accepted as well.
    call("StopIndicator");
    DisplayManager::Release();
    SetAppEngineServices(previous);
}

TEST_F(HandheldForScripts, AnEmptyPathAndModesOutsideZeroToThreeAreRefused)
{
    EXPECT_EQ(ReadHandheld("RefusedMovies"), "False|False|False");
}
}
