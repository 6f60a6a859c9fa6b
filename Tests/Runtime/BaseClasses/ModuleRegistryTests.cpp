/*
 * Checks that a module registry installs the built-in modules on its first walk, visits modules in
 * a fixed order and refuses those beyond its capacity. Stub modules write to s_ModuleCalls, so
 * order and context are compared as a list of strings. The built-in registrations live outside the
 * registry, so the fixture sets them before each test and removes them afterwards. The last two
 * tests look at interface seams and the color space without a registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
std::vector<std::string> s_ModuleCalls;

// The text differs only by whether a context arrived, which is enough to show that the walk passes
// it on.
void NavigationClasses(void* context) { s_ModuleCalls.push_back(context != nullptr ? "navigation classes with context" : "navigation classes"); }
void AudioClasses(void*) { s_ModuleCalls.push_back("audio classes"); }
void AudioCalls() { s_ModuleCalls.push_back("audio calls"); }
void RegisterNavigation(ModuleRegistry& registry)
{
    s_ModuleCalls.push_back("register navigation");
    // With a null second entry, the internal-call walk has to skip this module, so no call for it
    // appears in the expected list.
    registry.RegisterModule({&NavigationClasses, nullptr});
}
void RegisterAudio(ModuleRegistry& registry)
{
    s_ModuleCalls.push_back("register audio");
    registry.RegisterModule({&AudioClasses, &AudioCalls});
}

// A fresh table with two built-in modules installed (out of their order) for the test.
class ModuleRegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_ModuleCalls.clear();
        SetBuiltinModuleRegistration(kAudioModule, &RegisterAudio);
        SetBuiltinModuleRegistration(kNavigationModule, &RegisterNavigation);
    }
    void TearDown() override
    {
        // Without this, a registry used by a later test could install these stubs.
        SetBuiltinModuleRegistration(kAudioModule, nullptr);
        SetBuiltinModuleRegistration(kNavigationModule, nullptr);
    }

    ModuleRegistry m_Registry;
};

TEST_F(ModuleRegistryTest, TheFirstWalkRegistersTheBuiltinModulesOnceInModuleOrder)
{
    // This walk comes first, so it triggers the built-in registration. Both modules are registered
    // before any internal call runs, and navigation comes first although audio was set first.
    m_Registry.RegisterModuleInternalCalls();
    EXPECT_EQ(s_ModuleCalls, (std::vector<std::string>{"register navigation", "register audio", "audio calls"}));

    s_ModuleCalls.clear();
    // Only the address matters; the value is not read.
    int context = 0;
    m_Registry.RegisterModuleClasses(&context);
    // No "register" entries appear, so the second walk did not install the modules again.
    EXPECT_EQ(s_ModuleCalls, (std::vector<std::string>{"navigation classes with context", "audio classes"}));
    EXPECT_EQ(m_Registry.GetModuleCount(), 2);
}

TEST_F(ModuleRegistryTest, AnEleventhModuleIsLoggedAndLeftOut)
{
    // Fills the table directly, before any walk has taken place.
    for (int i = 0; i < ModuleRegistry::kCapacity; ++i)
        m_Registry.RegisterModule({&AudioClasses, nullptr});
    LogCapture capture;
    m_Registry.RegisterModule({&NavigationClasses, nullptr});
    EXPECT_TRUE(capture.Contains("The module table is full"));
    EXPECT_EQ(m_Registry.GetModuleCount(), ModuleRegistry::kCapacity);
    // This is the registry's first walk, but the table already holds modules. The expected list
    // has no "register" entry, so the built-in registrations must not run here.
    m_Registry.RegisterModuleClasses(nullptr);
    EXPECT_EQ(s_ModuleCalls, std::vector<std::string>(ModuleRegistry::kCapacity, "audio classes"));
}

// Does nothing by design; the test needs only an object of the right type whose address can go
// into the seam.
class TestAudio : public IAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void OnLevelLoad() override {}
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, AudioKit::SoundType) override { return nullptr; }
    AudioClip* CreateAudioClipOGGFromWWW(WWW&) override { return nullptr; }
    bool IsFormatSupportedByPlatform(const char*) override { return false; }
    AudioKit::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour&) override { return nullptr; }
    AudioKit::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter*) override { return nullptr; }
    void SetBypassOnDSP(AudioKit::DSP*, bool) override {}
    void AwakeFromLoadAudioManager(AwakeFromLoadMode) override {}
    void DestroyAudioCustomFilter(AudioCustomFilter*) override {}
};

TEST(ModuleInterfaces, NullUntilTheSubsystemSetsItsInterface)
{
    // The seams belong to the process, so these checks hold only while other tests leave them
    // empty.
    EXPECT_EQ(Seams::Get<IAudio>(), nullptr);
    EXPECT_EQ(Seams::Get<IPhysics>(), nullptr);
    EXPECT_EQ(Seams::Get<IRaycast>(), nullptr);
    EXPECT_EQ(Seams::Get<IAnimation>(), nullptr);
    EXPECT_EQ(Seams::Get<ITerrainManager>(), nullptr);
    EXPECT_EQ(Seams::Get<IAnimationStateNetworkProvider>(), nullptr);
    TestAudio audio;
    Seams::Set<IAudio>(&audio);
    EXPECT_EQ(Seams::Get<IAudio>(), &audio);
    // audio is a local object, so the seam must be emptied before it goes out of scope and leaves
    // a dangling pointer.
    Seams::Set<IAudio>(nullptr);
}

TEST(ModuleInterfaces, ColorSpaceIsUnknownBeforeThePlayerSettingsExist)
{
    // -1 is the answer while no player settings exist, so a test that creates them must not leave
    // them behind.
    EXPECT_EQ(GetActiveColorSpace(), -1);
}
}
