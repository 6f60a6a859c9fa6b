/*
 * Brings the engine up from an empty process to a loaded first level, and takes it down again, in
 * stages that the caller runs in order. Later stages rely on what earlier ones built, such as the
 * persistent manager, the registered classes and the preloaded managers. Two flags keep runtime
 * start-up and engine graphics from running twice, and the first also lets static clean-up be
 * reached from two places. A stage that fails prints its reason and returns false, leaving what
 * was already built in place. Quitting can be cancelled by a script only before any teardown has
 * begun.
 */
#include "Runtime/Player/Player.h"

#include <cstdlib>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Bindings/Network/NetworkScripting.h"
#include "Bindings/Scripting/ScriptRecordConversion.h"
#include "Runtime/Loading/Services/ApplicationLayerServices.h"
#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Loading/WWWCoroutineWait.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Loading/GlobalManagersLoading.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFileFormat.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Player/PlayerSubsystems.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr const char* kMainDataFile = "mainData";
constexpr const char* kFirstLevelAssetsFile = "sharedassets0.assets";
constexpr int kFirstLevelKind = 2;

constinit bool s_RuntimeInitialized = false;
// Nothing here clears this again, so engine graphics start once per process, even after
// PlayerCleanup.
constinit bool s_EngineGraphicsInitialized = false;

void StaticCleanupAtExit()
{
    PlayerStaticCleanup();
}

void SendToAllActiveGameObjects(const MessageIdentifier& message, MessageData data)
{
    SendMessageToAllActiveGameObjects(message, data);
}
}

void PlayerInitRuntime()
{
    if (s_RuntimeInitialized)
        return;
    Thread::RecordCurrentThreadAsMain();
    s_RuntimeInitialized = true;
    InitializeMemory();
    // The callbacks need a working memory manager, so they run after InitializeMemory.
    // PlayerStaticCleanup mirrors this by cleaning memory up last.
    RunInitializeCallbacks();
    // Exit handlers run in reverse order of registration, so this clean-up comes before the
    // destructors of static objects constructed earlier.
    std::atexit(&StaticCleanupAtExit);
}

void PlayerStaticCleanup()
{
    // PlayerShutdown calls this directly and the exit handler calls it again. The second call
    // finds the flag false and must not touch memory that is already gone.
    if (!s_RuntimeInitialized)
        return;
    s_RuntimeInitialized = false;
    RunCleanupCallbacks();
    CleanupCurrentDirectory();
    GetMemoryManager().FrameMaintenance(true);
    CleanupMemory();
}

bool IsPlayerRuntimeInitialized()
{
    return s_RuntimeInitialized;
}

void PlayerInitScripting()
{
    InstallCoroutineOperationWaits();
    InstallCoroutineDownloadWaits();
    InstallPreloadAssemblyReloadStep();
    InstallScriptRecordConversion();
    InstallNetworkScripting();
}

bool PlayerInitEngineNoGraphics(std::string_view dataFolder, std::string_view applicationFolder)
{
    // Checked before anything is created, so a wrong folder leaves no persistent manager and no
    // changed directory behind.
    if (!FileExists(AppendPathName(dataFolder, kMainDataFile)))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }

    PersistentManager* persistentManager = CreatePathNamePersistentManager();
    // From here on data files go by their bare names, which is why the loads below pass "mainData"
    // while the check above needed the full path.
    SetCurrentDirectory(dataFolder);
    // The persistent manager registers and looks up every path in lower case.
    persistentManager->SetPathRemap("library/tamso default resources",
                                    AppendPathName(applicationFolder, "Data/tamso default resources").c_str());
    // The key becomes "resources/tamso_builtin_extra", while the target keeps its capital R for
    // file systems that tell case apart.
    persistentManager->SetPathRemap(ToLower(EngineString("Resources/tamso_builtin_extra")).c_str(),
                                    "Resources/tamso_builtin_extra");

    if (!InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    // This needs the classes and the manager context that InitializeEngine sets up. An empty
    // string means success.
    const EngineString error = PreloadGlobalManagers(kMainDataFile);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    StartCachingManager();
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", kTamsoReleaseVersion);
    CreateJobScheduler();
    ShaderScript::InitializeShaderScriptGlobals();
    Object::CallPostInitializeClassCallbacks();
    // InitializeEngine built only the first stage of the message tables. They have to be finished
    // before the first level's objects receive messages.
    FinishMessageRegistration();
    InitializeBuiltinResources();
    PlayerSubsystems::InitializeShaders();
    // Set before the callbacks run, so one that asks sees true, and one that calls
    // InitializeEngineGraphics returns at once instead of starting over.
    s_EngineGraphicsInitialized = true;
    GetGlobalCallbacks().didInitializeEngineGraphics.Invoke();
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return s_EngineGraphicsInitialized;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const EngineString unsupported = CheckGPUSupported();
    if (!unsupported.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported.c_str());
        return false;
    }
    GetApplicationLayerServices().SendHardwareStatistics();
    // A second pass over the file that was preloaded before graphics existed.
    const EngineString error = PlayerLoadGlobalManagers(kMainDataFile);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    PlayerSubsystems::CheckGUIScriptingRecords();
    return true;
}

void LoadFirstLevel()
{
    ResetLevelState(0);
    // No level has been loaded yet, so the context is rebuilt with no objects waiting to awake.
    AwakeAfterLoadQueue emptyQueue(kMemTempAlloc);
    RebuildManagerContextAfterLevelLoad(emptyQueue);
    LoadLevelAndWait(kMainDataFile, kFirstLevelAssetsFile, 0, kFirstLevelKind);
    // Without this the time spent loading would count towards the first frame's delta.
    GetTimeManager().ResetTime();
}

bool PlayerPrepareQuit(bool force)
{
    // With no player settings in the context, the quit is accepted without asking the scripts, and
    // the steps below are skipped.
    if (GetManagerPtrFromContext(kPlayerSettingsSlot) == nullptr)
        return true;
    InputManager* input = GetInputManagerPtr();
    // Set before the message goes out, because a script cancels by clearing it in its handler. If
    // it is false afterwards, an unforced quit returns false with nothing torn down; a forced one
    // goes on. Without an input manager there is no way to cancel.
    if (input != nullptr)
        input->m_ShouldQuit = true;
    SendToAllActiveGameObjects(kOnApplicationQuit, MessageData());
    if (!force && input != nullptr && !input->m_ShouldQuit)
        return false;

    if (IAudio* audio = Seams::Get<IAudio>())
        audio->StopVideoTextures();
    // Networking closes after the scripts' quit handlers, so they can still use it. An empty slot
    // is skipped.
    for (const int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (Object* manager = GetManagerPtrFromContext(slot))
            static_cast<GameManager*>(manager)->NetworkShutdown();
    }
    if (ScreenManager* screen = Seams::Get<ScreenManager>())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetLockCursor(false);
        screen->SetIsFocused(false);
    }
    StopPreloading();
    return true;
}

bool PlayerCleanup(bool unloadAll, bool force)
{
    MarkPlayerPauseState(kPlayerPausedInBackground);
    if (!PlayerPrepareQuit(force))
    {
        // PlayerStepFrame runs frames only in the running state, so a cancelled quit has to
        // restore it.
        MarkPlayerPauseState(kPlayerRunning);
        return false;
    }
    DestroyPreloadManager();
    // Comes after the quit handlers, so preferences they changed are written too.
    PlayerPrefs::Sync();
    GetApplicationLayerServices().ResetTouchesAndSensors();
    if (unloadAll)
    {
        // Unloading objects triggers their destruction callbacks, which may run scripts, so the
        // engine goes before Mono.
        CleanupEngine();
        CleanupMono();
        // The finalizers have all run now: what they handed over goes last.
        ComputeBuffer::ReleaseQueued();
    }
    CleanupPersistentManager();
    GetApplicationLayerServices().ReleaseHardwareStatistics();
    return true;
}
