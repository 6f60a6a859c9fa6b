#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/AppStartup.h"
#include "Classes/PlayerRun.h"
#include "Runtime/BaseClasses/AnimationBinding.h"
#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/BaseClasses/GameClock.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Camera/CameraGUIHook.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderManagerInterface.h"
#include "Runtime/Camera/Renderers/RendererSceneInterface.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/Loading/GlobalManagersLoading.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptComponentHooks.h"
#include "Runtime/Mono/ScriptRecordConversion.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/RendererComponents.h"
#include "Runtime/Serialize/PersistentIdentifier.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Textures/RenderTextureServices.h"

namespace
{
// Each seam's name and whether it had its interface at the end of the start-up's graphics stage,
// the last of PlayerInitApplication that installs anything.
struct SeamState
{
    std::string name;
    bool installed;
};
std::vector<SeamState> s_Installed;

void RecordSeams()
{
    if (!s_Installed.empty())
        return;
    s_Installed = {
        {"IScriptingHost", GetScriptingHost() != nullptr},
        {"IScriptRenderObjectList", GetIScriptRenderObjectList() != nullptr},
        {"IScriptImageFilters", GetIScriptImageFilters() != nullptr},
        {"IScriptGUI", GetIScriptGUI() != nullptr},
        {"IAudio", GetIAudio() != nullptr},
        {"IPhysics", GetIPhysics() != nullptr},
        {"IRaycast", GetIRaycast() != nullptr},
        {"ICoroutineOperationWaits", GetICoroutineOperationWaits() != nullptr},
        {"ICoroutineDownloadWaits", GetICoroutineDownloadWaits() != nullptr},
        {"IAssemblyReloadSteps", GetIAssemblyReloadSteps() != nullptr},
        {"IScriptRecordConversion", GetIScriptRecordConversion() != nullptr},
        {"IRenderManager", GetIRenderManager() != nullptr},
        {"IRendererTransformChanges", GetIRendererTransformChanges() != nullptr},
        {"GrabPassServices", ShaderScript::GetGrabPassServices() != nullptr},
        {"ITagNames", GetITagNames() != nullptr},
        {"IShaderPropertyNames", GetIShaderPropertyNames() != nullptr},
        {"IGlslFogPatch", GetIGlslFogPatch() != nullptr},
        {"IMainDisplaySurface", GetIMainDisplaySurface() != nullptr},
        {"IGameClock", GetIGameClock() != nullptr},
        {"IGUIModalWindow", GetIGUIModalWindow() != nullptr},
        {"IGlobalManagersRebind", GetIGlobalManagersRebind() != nullptr},
        {"ICameraGUILayer", GetICameraGUILayer() != nullptr},
        {"IPhysics2D", GetIPhysics2D() != nullptr},
        {"IRendererScene", GetIRendererScene() != nullptr},
        {"ISceneLighting", GetISceneLighting() != nullptr},
        {"ILODGroupManager", GetILODGroupManager() != nullptr},
        {"IPersistentObjectStore", GetPersistentObjectStore() != nullptr},
        {"PersistentIdentifierMapper", GetPersistentIdentifierMapper() != nullptr},
        {"IBuiltinResources", GetIBuiltinResources() != nullptr},
        {"IRendererComponents", GetIRendererComponents() != nullptr},
        {"IRenderTextureCameras", GetIRenderTextureCameras() != nullptr},
        {"IGlobalTextureProperties", GetIGlobalTextureProperties() != nullptr},
        {"IAnimationStateNetworkProvider", GetIAnimationStateNetworkProvider() != nullptr},
        {"IParticleSync", GetIParticleSync() != nullptr},
        {"IAnimationBindingRegistry", GetAnimationBindingRegistry() != nullptr},
        {"ITerrainManager", GetITerrainManager() != nullptr},
        {"IScriptRPCMethods", GetIScriptRPCMethods() != nullptr},
        {"INetworkInstantiateMessages", GetINetworkInstantiateMessages() != nullptr},
        {"IAnimation", GetIAnimation() != nullptr},
    };
}

TEST(PlayerSeams, EverySeamThePlayerNeedsIsInstalledByTheEndOfStartUp)
{
    const TemporaryFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    GetGlobalCallbacks().didInitializeEngineGraphics.Register(&RecordSeams);
    AppLayerInit();
    char program[] = "tamso-player";
    char* arguments[] = {program, nullptr};
    InitRuntimeAndCommandLine(1, arguments);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_BUNDLE_FOLDER;
    options.frames = 2;
    ASSERT_EQ(RunPlayerApplication(options), 0);

    ASSERT_FALSE(s_Installed.empty()) << "the start-up never reached its graphics stage";
    for (const SeamState& seam : s_Installed)
        EXPECT_TRUE(seam.installed) << seam.name << " is empty after start-up";
}
}
