/*
 * Strings the player's stages together: scripting, engine, graphics, first level, then single
 * frames and shutdown. Each stage needs the one before it, so the first failure ends start-up. The
 * caller must have run PlayerInitRuntime beforehand, since no stage here does.
 */
#include "Runtime/Player/PlayerStartup.h"

#include <string>
#include <vector>

#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Utilities/Log.h"

namespace
{
bool Fail(const char* message)
{
    PrintConsole("   %s\n", message);
    return false;
}

bool StartScriptingRuntime(const EngineString& dataFolder)
{
    const EngineString managedFolder = AppendPathName(dataFolder, "Managed");
    const std::string managed(managedFolder.c_str(), managedFolder.size());
    return InitializeMonoRuntime(std::vector<std::string>{managed}, managed);
}

bool IsQuitRequested()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->m_ShouldQuit;
}
}

bool PlayerStartup(std::string_view applicationFolder, InternalCallRegistration registerInternalCalls)
{
    const EngineString dataFolder = AppendPathName(applicationFolder, "Data");
    if (!StartScriptingRuntime(dataFolder))
        return Fail("mono intialization failed");
    // Managed code can call into the engine only once these are registered, so they precede the
    // stages that load scripts.
    registerInternalCalls();
    PlayerInitScripting();
    if (!PlayerInitEngineNoGraphics(dataFolder, applicationFolder))
        return Fail("engine intialization failed");
    if (!PlayerInitEngineGraphics())
        return Fail("gfx intialization failed");
    LoadFirstLevel();
    PlayerLoop(false, true, nullptr);
    return true;
}

bool PlayerStepFrame()
{
    if (GetPlayerPause() == kPlayerRunning)
        PlayerLoop(false, true, nullptr);
    // Checked while paused too, so a paused player can still quit.
    return !IsQuitRequested();
}

void PlayerShutdown()
{
    // Forced, so no script can cancel it and the result needs no check.
    PlayerCleanup(true, true);
    PlayerStaticCleanup();
}
