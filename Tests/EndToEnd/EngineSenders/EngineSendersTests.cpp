#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "Bindings/AllInternalCalls.h"
#include "Bindings/SendersProbeBindings.h"
#include "Platform/AudioKit/PlatformAudio.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"
#include "Runtime/GfxDevice/GLES20/FramebufferCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "SendersProbeBodies.h"
#include "Support/CaseTables.h"
#include "Support/FrameCaseTables.h"
#include "Support/PlayerTestStartup.h"

// Scripts that destroy, deactivate or change what the engine is walking from inside the messages
// and callbacks it sends them, each message sent by the engine's own sender in a real scene: the
// handler's action takes effect, or is refused where the sender forbids it, and the frames after
// it draw and end.
namespace
{
const int kMostFrames = 30000;
const int kCasesAssembly = MonoManager::kFirstScriptAssembly;

void RegisterCalls()
{
    RegisterAllInternalCalls();
    RegisterSendersProbeBindings();
}

// A screen of the phone's size, as the application layer would hand it over.
class PhoneScreen : public ScreenManager
{
public:
    PhoneScreen() { SetScreenSize(640.0f, 1136.0f); }
};

// The player in this process on the bundle, with the preferences in a folder of the test's own,
// drawing on one real Mesa device for the whole program, as the player keeps its device, and
// mixing its audio on the thread of SDL's silent device, as a device's own thread pulls it.
class EngineSendersEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_Home.emplace();
        setenv("XDG_DATA_HOME", m_Home->Path().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioKit::PlatformAudio audio;
        audio.output = AudioKit::kPlatformOutputSDL;
        AudioKit::SetPlatformAudio(audio);
        RunInitializeCallbacks();
        RegisterScriptClasses();
        RegisterTextureAndLightmapClasses();
        InstallAudioModule();
        // The application folder, as the device's bundle path: Application.streamingAssetsPath is
        // its Data/Raw.
        SetBundlePath(TAMSO_ENGINE_SENDERS_APP);
        ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_ENGINE_SENDERS_APP, &RegisterCalls));
        Seams::Set<ScreenManager>(new PhoneScreen);
        ReleaseFixedFunctionProgramCaches();
        FramebufferCacheGLES20::Clear();
        ASSERT_TRUE(m_Context.Create(kDeviceSize, kDeviceSize));
        m_Device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        SetGfxDevice(m_Device.get());
        m_Device->SetViewport(0, 0, kDeviceSize, kDeviceSize);
        ReloadAllShaders();
    }

    void TearDown() override
    {
        // The server's transport thread ends before the program does, as the player's quit ends it.
        if (NetworkManager* const network = GetNetworkManagerPtr())
            network->Disconnect(0);
        StopSendersCaseNetworkClient();
        SetGfxDevice(nullptr);
        ReloadAllShaders();
        ReleaseFixedFunctionProgramCaches();
        m_Device.reset();
        FramebufferCacheGLES20::Clear();
    }

private:
    static constexpr int kDeviceSize = 64;
    std::optional<TemporaryFolder> m_Home;
    HeadlessGLContext m_Context;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new EngineSendersEnvironment);

MonoClass* RunnerClass()
{
    return mono_class_from_name(GetMonoManager().GetScriptImage(kCasesAssembly), "TamsoTests", "SendersCaseRunner");
}

// One sender's table: every action of its handlers, each case in a scene of its own.
class SenderTable : public testing::TestWithParam<TestSupport::CaseTableName>
{
};

TEST_P(SenderTable, EveryActionOfTheHandlerTakesEffectAndTheNextFramesDraw)
{
    TestSupport::RunFrameCaseTable(RunnerClass(), GetParam(), &BeforeSendersCaseFrame, kMostFrames);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

using Table = TestSupport::CaseTableName;

// Under the thread checker only the senders on threads of their own run: the others run on the
// main thread alone.
#if !defined(__SANITIZE_THREAD__)
INSTANTIATE_TEST_SUITE_P(
    Render, SenderTable,
    testing::Values(Table{"RenderSenders", "OnBecameVisible"}, Table{"RenderSenders", "OnBecameInvisible"},
                    Table{"RenderSenders", "OnWillRenderObject"}, Table{"RenderSenders", "OnPreCull"},
                    Table{"RenderSenders", "OnPreRender"}, Table{"RenderSenders", "OnPostRender"},
                    Table{"RenderSenders", "OnRenderObject"}, Table{"RenderSenders", "OnRenderImage"},
                    Table{"RenderSenders", "SceneChanges"}, Table{"GUISenders", "OnGUI"}),
    TestSupport::CaseTableTestName);

INSTANTIATE_TEST_SUITE_P(
    Physics, SenderTable,
    testing::Values(Table{"PhysicsSenders", "OnCollisionEnter"}, Table{"PhysicsSenders", "OnCollisionStay"},
                    Table{"PhysicsSenders", "OnCollisionExit"}, Table{"PhysicsSenders", "OnTriggerEnter"},
                    Table{"PhysicsSenders", "OnTriggerStay"}, Table{"PhysicsSenders", "OnTriggerExit"},
                    Table{"PhysicsSenders", "OnControllerColliderHit"}, Table{"PhysicsSenders", "OnJointBreak"},
                    Table{"PhysicsSenders", "OnCollisionEnter2D"}, Table{"PhysicsSenders", "OnCollisionStay2D"},
                    Table{"PhysicsSenders", "OnCollisionExit2D"}, Table{"PhysicsSenders", "OnTriggerEnter2D"},
                    Table{"PhysicsSenders", "OnTriggerStay2D"}, Table{"PhysicsSenders", "OnTriggerExit2D"}),
    TestSupport::CaseTableTestName);

INSTANTIATE_TEST_SUITE_P(
    Input, SenderTable,
    testing::Values(Table{"MouseSenders", "OnMouseEnter"}, Table{"MouseSenders", "OnMouseOver"},
                    Table{"MouseSenders", "OnMouseExit"}, Table{"MouseSenders", "OnMouseDown"},
                    Table{"MouseSenders", "OnMouseDrag"}, Table{"MouseSenders", "OnMouseUp"},
                    Table{"MouseSenders", "OnMouseUpAsButton"}),
    TestSupport::CaseTableTestName);

INSTANTIATE_TEST_SUITE_P(
    Life, SenderTable,
    testing::Values(Table{"LifeSenders", "Awake"}, Table{"LifeSenders", "OnEnable"}, Table{"LifeSenders", "Start"},
                    Table{"LifeSenders", "OnLevelWasLoaded"}, Table{"LifeSenders", "OnApplicationPause"},
                    Table{"LifeSenders", "OnDisable"}, Table{"LifeSenders", "OnDestroy"},
                    Table{"LifeSenders", "Coroutines"}, Table{"LifeSenders", "SendMessage"},
                    Table{"LifeSenders", "SendMessageUpwards"}, Table{"LifeSenders", "BroadcastMessage"},
                    Table{"LifeSenders", "Invoke"}, Table{"LifeSenders", "InvokeRepeating"}),
    TestSupport::CaseTableTestName);

INSTANTIATE_TEST_SUITE_P(Particles, SenderTable,
                         testing::Values(Table{"ParticleSenders", "ParticleSystem"}, Table{"ParticleSenders", "LegacyEmitter"}),
                         TestSupport::CaseTableTestName);

#endif

// The senders of threads of their own: the audio mixer's, and the network's with a client
// player process on 127.0.0.1. Under the thread checker the mixer's table is left out: there the
// next collection after it waits without end for SDL's mixer thread (known to the collector since
// its filter calls ran managed code, sleeping in SDL) to take the collector's suspend signal, which
// the checker's signal handling holds back; the table runs in the other trees.
std::vector<Table> ThreadTables()
{
    std::vector<Table> tables;
#if !defined(__SANITIZE_THREAD__)
    tables.push_back(Table{"AudioSenders", "OnAudioFilterRead"});
#endif
    for (const char* table : {"OnServerInitialized", "OnPlayerConnected", "OnPlayerDisconnected", "RPC", "OnSerializeNetworkView",
                              "OnNetworkInstantiate", "OnNetworkInstantiateFromTheClient"})
        tables.push_back(Table{"NetworkSenders", table});
    return tables;
}

INSTANTIATE_TEST_SUITE_P(Threads, SenderTable, testing::ValuesIn(ThreadTables()), TestSupport::CaseTableTestName);
}
