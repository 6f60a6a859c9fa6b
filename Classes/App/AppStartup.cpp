/*
 * Brings the process from its entry to a loaded first level. AppLayerInit reads the system's facts
 * and chooses the logging, PlayerInitApplication then builds the engine in stages that depend on
 * earlier ones, and PlayerLoadFirstLevel loads the first level. A failed stage ends the start with
 * a console message and false, and what was already set up is not undone here.
 */
#include "Classes/App/AppStartup.h"

#include <syslog.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Bindings/AllInternalCalls.h"
#include "Classes/App/AppLayerServices.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/App/FrameDriver.h"
#include "Classes/Display/GLESHelper.h"
#include "Classes/Input/GameControllers.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/NavMesh/NavigationModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/VideoTextureCacheHelpers.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr const char* kScriptingModules[] = {"Assembly-CSharp-firstpass", "Assembly-CSharp", "Assembly-TamsoScript",
                                             "Mono.Security", "RestSupport", "System.Core", "System.Xml", "System",
                                             "TamsoEngine", "mscorlib"};

// The console's lines through SystemLogHook.
class SystemLogConsole final : public ILogConsoleHook
{
public:
    int WriteConsole(int level, const char* format, va_list args) override { return SystemLogHook(level, format, args); }
};

// constinit guarantees initialization at compile time, so the hook does not depend on the order of
// static constructors.
constinit SystemLogConsole s_SystemLog;

// Gives false so that a failing step can print and leave in one return statement.
bool FailStartup(const char* message)
{
    PrintConsole("   %s\n", message);
    return false;
}

// The screen manager's allowed auto-rotations and requested orientation from the settings.
void ApplyOrientationSettings()
{
    ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    // Without a screen manager or settings the orientation is left as it was, and the start goes
    // on.
    if (screen == nullptr || settings == nullptr)
        return;
    // The flags go by position, landscape right before landscape left; swapping them would compile
    // without complaint.
    screen->LoadAutorotationFromPlayerSettings(settings->allowedAutorotateToPortrait,
                                               settings->allowedAutorotateToPortraitUpsideDown,
                                               settings->allowedAutorotateToLandscapeRight,
                                               settings->allowedAutorotateToLandscapeLeft);
    // Auto-rotation is a request to follow the device, not one fixed orientation, so it takes a
    // separate call.
    if (settings->defaultScreenOrientation == PlayerSettings::kAutoRotation)
        screen->SetRequestedOrientation(kScreenAutoRotation);
    else
        screen->SetDefaultOrientation(settings->defaultScreenOrientation);
}
}

void AppLayerInit()
{
    // Must come first: the next line already reads these flags.
    ReadSystemVersionFlags();
    SetVideoTextureCacheSupported(GetSystemVersionFlags().atLeast5_0);
    const char* const model = GetDeviceModel();
    // A model such as "iPad2,1" gives the tablet idiom; other models, and a null one, give the
    // phone idiom.
    InterfaceState::SetIdiom(model != nullptr && std::string_view(model).starts_with("iPad") ? kUserInterfaceIdiomPad
                                                                                            : kUserInterfaceIdiomPhone);

    std::fputc('\n', stdout);
    std::fflush(stdout);
    // ftell fails on a stream that cannot seek, such as a pipe. Only then is the system log hooked
    // in; output sent to a regular file is left as it is.
    if (std::ftell(stdout) < 0)
    {
        // openlog may keep the pointer to the name rather than copy it, so the name has to be a
        // literal or otherwise stay alive.
        openlog("tamso-player", LOG_PID, LOG_USER);
        Seams::Set<ILogConsoleHook>(&s_SystemLog);
    }
    LoadGameControllerFramework();
}

int SystemLogHook(int, const char* format, va_list args)
{
    // The level is ignored and each line is logged as a notice. vsyslog uses up args, so a caller
    // that formats the same arguments again needs its own va_copy.
    vsyslog(LOG_NOTICE, format, args);
    return 1;
}

int InitRuntimeAndCommandLine(int argc, char** argv)
{
    PlayerInitRuntime();
    SetCommandLineArguments(argc, argv);
    return 1;
}

void RegisterMonoModules()
{
    SetGyroscopeEnabledFlag(false);
    // The runtime compiles managed code with its JIT: the modules are the assemblies of the
    // data folder's Managed folder, found by name when first needed, and the platform-invoke
    // entry points are the player's exported symbols.
    RegisterScriptClasses();
}

// Writes through count unchecked, so it must not be null. The array is static and the caller does
// not free it.
const char* const* GetScriptingModuleNames(int* count)
{
    *count = static_cast<int>(std::size(kScriptingModules));
    return kScriptingModules;
}

bool PlayerInitApplication(const char* bundlePath)
{
    // The services and the screen manager are in place before the engine starts;
    // ApplyOrientationSettings later needs that manager.
    InstallApplicationLayerServices();
    CreateScreenManagerIPhone();
    InstallAudioModule();
    InstallPhysicsModule();
    InstallPhysics2DModule();
    InstallNavigationModule();
    InstallLegacyAnimationModule();
    InstallTerrainModule();
    RegisterTextureAndLightmapClasses();
    // A bundle path of "/App" gives "/App/Data" for the engine and "/App/Data/Managed" for the
    // assemblies.
    const EngineString dataPath = AppendPathName(bundlePath, "Data");
    const EngineString managedPath = AppendPathName(dataPath, "Managed");
    const std::string managed(managedPath.c_str(), managedPath.size());
    if (!InitializeMonoRuntime(std::vector<std::string>{managed}, managed))
        return FailStartup("mono intialization failed");
    // Internal calls are registered once the runtime exists and before scripting is initialized,
    // so managed code finds its native functions.
    RegisterAllInternalCalls();
    RegisterModuleInternalCalls();
    PlayerInitScripting();
    if (!PlayerInitEngineNoGraphics(dataPath, bundlePath))
        return FailStartup("engine intialization failed");
    // Placed after the engine start, which is given the data path, and before the graphics device
    // and the GL surface are made.
    ApplyOrientationSettings();
    if (!InitializeGfxDevice(CreatePlatformGfxDevice()))
        return FailStartup("gfx device intialization failed");
    // Needs the device created just above; the built-in textures and the engine's graphics follow
    // in turn.
    InitGLES();
    InitializeBuiltinTextures();
    if (!PlayerInitEngineGraphics())
        return FailStartup("gfx intialization failed");
    StartMotionSensors();
    InitTouchTable();
    return true;
}

void PlayerLoadFirstLevel()
{
    LoadFirstLevel();
    // Uses the graphics device, so PlayerInitApplication must have succeeded first.
    GetGfxDevice().BeginFrameStats();
}
