/*
 * Runs whole level loads and checks which objects, managers and messages are left afterwards.
 * Tests build a scene in memory, write a level file, load it and compare the sorted object names,
 * the captured log and the level messages that TestLevelRenderer records. They cover replacing the
 * scene, adding a level to it with its lightmaps merged, holding back activation, unloading unused
 * assets and loading the first level. The scene and the level file can be made in either order,
 * since writing a file destroys only the builder's own objects.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"
#include "LoadingTestClasses.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Textures/LightmapSettings.h"

namespace
{
// Name lists with several entries need parentheses around them inside EXPECT_EQ, as the macro
// would otherwise split its arguments at the commas between the braces.
typedef std::vector<std::string> Names;


class LevelSwitch : public LevelFixture
{
protected:
    // "level0" (Forest): a tree with a renderer.
    void WriteForest()
    {
        LevelFileBuilder level;
        level.AddComponent<TestLevelRenderer>(level.AddGameObject("Tree"));
        ASSERT_TRUE(level.Write(PathOf("level0")));
    }

    // Messages are matched by instance ID, so the count also works for a renderer that exists only
    // once the level is loaded. It is 0 when none arrived.
    int LevelMessageCount(int instanceID)
    {
        int count = 0;
        for (const TestLevelRenderer::LevelMessage& message : TestLevelRenderer::ReceivedLevelMessages())
            count += message.instanceID == instanceID ? 1 : 0;
        return count;
    }

    // No result array is passed; the return value alone gives the number of objects.
    static int CountObjects(int classID)
    {
        return Object::FindAllDerivedObjects(classID, nullptr, 0);
    }
};

// Only the player is marked. Hand survives as its child and Companion through the reference held
// by the player's renderer, while Bystander has neither link and is destroyed.
TEST_F(LevelSwitch, AMarkedObjectKeepsItsHierarchyAndWhatItReferencesAndAllGetTheLevelMessage)
{
    Tamso::GameObject& player = CreateSceneGameObject("Player");
    CreateSceneGameObject("Hand", &player);
    Tamso::GameObject& companion = CreateSceneGameObject("Companion");
    CreateSceneGameObject("Bystander");
    // Objects produced for ClassID(LineRenderer) are cast to TestLevelRenderer here and in later
    // tests, so that class has to be the one registered under this ID.
    TestLevelRenderer& playerRenderer = *static_cast<TestLevelRenderer*>(
        Object::Produce(ClassID(LineRenderer), 0, kMemBaseObject, kCreateObjectDefault));
    player.AddComponentInternal(&playerRenderer);
    playerRenderer.reference = PPtr<Object>(&companion);
    MarkDontDestroyOnLoad(&player);
    WriteForest();

    LogCapture capture;
    LoadAndWait("Forest", -1, false);
    EXPECT_EQ(GameObjectNames(), (Names{"Companion", "Hand", "Player", "Tree"}));
    // The unload time is printed when a scene is replaced, so the log tells a switch from an
    // additive or failed load.
    EXPECT_EQ(capture.Count("UnloadTime: "), 1);
    EXPECT_EQ(GetLoadedLevel(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Forest");

    // Awake before the message, survivors included, with the level index.
    EXPECT_EQ(LevelMessageCount(playerRenderer.GetInstanceID()), 1);
    // The renderer that WriteForest built is gone, so the loaded one has to be looked up again.
    const TestLevelRenderer* treeRenderer = static_cast<const TestLevelRenderer*>(
        FindGameObject("Tree")->QueryComponentExactType(ClassID(LineRenderer)));
    EXPECT_EQ(LevelMessageCount(treeRenderer->GetInstanceID()), 1);
    for (const TestLevelRenderer::LevelMessage& message : TestLevelRenderer::ReceivedLevelMessages())
        EXPECT_EQ(message.levelIndex, 1);

    // The flag lasted only for the switch.
    EXPECT_EQ(player.GetHideFlags() & kHideFlagDontSave, 0);
    EXPECT_EQ(playerRenderer.GetHideFlags() & kHideFlagDontSave, 0);
    EXPECT_EQ(companion.GetHideFlags() & kHideFlagDontSave, 0);
}

// Three ways through the list of marks: Gone is destroyed after marking and its entry is dropped,
// a null mark adds nothing, and Kept stays listed for the next switch. Hidden survives through its
// own flag without ever entering the list.
TEST_F(LevelSwitch, DestroyedMarksAreDroppedAndDoNotSaveObjectsSurviveUnmarkedKeepingTheirFlag)
{
    Tamso::GameObject& gone = CreateSceneGameObject("Gone");
    MarkDontDestroyOnLoad(&gone);
    DestroyObjectWithChecks(&gone);
    Tamso::GameObject& kept = CreateSceneGameObject("Kept");
    MarkDontDestroyOnLoad(&kept);
    MarkDontDestroyOnLoad(nullptr);
    Tamso::GameObject& hidden = CreateSceneGameObject("Hidden");
    hidden.SetHideFlags(kHideFlagDontSave);
    WriteForest();

    LoadAndWait("Forest", -1, false);
    EXPECT_EQ(GameObjectNames(), (Names{"Hidden", "Kept", "Tree"}));
    // A flag that was set before the switch must not be cleared along with those set temporarily
    // for marked objects.
    EXPECT_EQ(hidden.GetHideFlags() & kHideFlagDontSave, kHideFlagDontSave);
    EXPECT_EQ(std::vector<int>(GetLevelState().dontDestroyOnLoad.begin(), GetLevelState().dontDestroyOnLoad.end()),
              std::vector<int>{kept.GetInstanceID()});
}

TEST_F(LevelSwitch, AnEmptyLevelStillDestroysTheSceneAndPrintsTheUnloadTimeOnce)
{
    CreateSceneGameObject("Old");
    // A builder without objects still writes a readable file. This sets the case apart from an
    // unreadable level, which leaves the old scene standing.
    ASSERT_TRUE(LevelFileBuilder().Write(PathOf("level1")));
    LogCapture capture;
    LoadAndWait("Cave", -1, false);
    EXPECT_EQ(GameObjectNames(), Names{});
    EXPECT_EQ(capture.Count("UnloadTime: "), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Cave");
}

// The file exists, so the name resolves and an operation is created; the failure only shows when
// the file is read. By then nothing may have been destroyed, and the operation still has to
// finish, which LoadAndWait checks.
TEST_F(LevelSwitch, AnUnreadableLevelFileKeepsTheSceneAndSendsNoLevelMessage)
{
    Tamso::GameObject& old = CreateSceneGameObject("Old");
    TestLevelRenderer& renderer = *static_cast<TestLevelRenderer*>(
        Object::Produce(ClassID(LineRenderer), 0, kMemBaseObject, kCreateObjectDefault));
    old.AddComponentInternal(&renderer);
    std::ofstream(PathOf("level0")) << "not a serialized file";

    LogCapture capture;
    LoadAndWait("Forest", -1, false);
    EXPECT_EQ(GameObjectNames(), Names{"Old"});
    // This message names the file, unlike the build settings message, which names the level.
    EXPECT_TRUE(capture.Contains("Level 'level0' couldn't be loaded because its file could not be read.")) << capture.Text();
    EXPECT_FALSE(capture.Contains("UnloadTime: "));
    EXPECT_TRUE(TestLevelRenderer::ReceivedLevelMessages().empty());
    // The value is still the 0 set by the fixture, as a failed load does not become the current
    // level.
    EXPECT_EQ(GetLoadedLevel(), 0);
}

TEST_F(LevelSwitch, ReplacingTheSceneReadsLevelManagersButNeverAGlobalManager)
{
    Object& network = *Object::Produce(ClassID(NetworkManager), 0, kMemBaseObject, kCreateObjectDefault);
    // The scene's own network manager occupies the slot before the load. If the level's copy were
    // read, the count would be 2 or the slot would hold another pointer.
    SetManagerPtrInContext(kNetworkManagerSlot, &network);
    LevelFileBuilder level;
    level.AddObject(ClassID(NetworkManager));
    level.AddObject(ClassID(RenderSettings));
    level.AddGameObject("Tree");
    ASSERT_TRUE(level.Write(PathOf("level0")));

    LoadAndWait("Forest", -1, false);
    EXPECT_EQ(CountObjects(ClassID(NetworkManager)), 1);
    EXPECT_EQ(GetManagerPtrFromContext(kNetworkManagerSlot), &network);
    // The scene had no render settings, so the single one found came from the level, and loading
    // it also filled the manager slot.
    ASSERT_EQ(CountObjects(ClassID(RenderSettings)), 1);
    EXPECT_NE(GetManagerPtrFromContext(kRenderSettingsSlot), nullptr);
}

// The scene holds three lightmaps in mode 0; the added level two, used by two of its renderers;
// one renderer has no index and one an index without a lightmap of its own.
class AdditiveLoad : public LevelSwitch
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since it creates the managers and the level state that
        // the lightmap settings are added to.
        LevelSwitch::SetUp();
        m_Current = static_cast<LightmapSettings*>(
            Object::Produce(ClassID(LightmapSettings), 0, kMemBaseObject, kCreateObjectDefault));
        SetLightmapCount(*m_Current, 3);
        m_Current->SetLightmapsMode(kSingleLightmaps);
        SetManagerPtrInContext(kLightmapSettingsSlot, m_Current);
        CreateSceneGameObject("Old");
    }

    static void SetLightmapCount(LightmapSettings& settings, int count)
    {
        // The merge tests look at counts and indices, so default-made entries are enough.
        const std::vector<LightmapData> lightmaps(static_cast<size_t>(count));
        settings.SetLightmaps(lightmaps.data(), count);
    }

    void WriteCave(LightmapsMode loadedLightmapsMode)
    {
        LevelFileBuilder level;
        // The two managers are in the file so that an additive load can be seen to leave them
        // unread.
        level.AddObject(ClassID(NetworkManager));
        level.AddObject(ClassID(RenderSettings));
        LightmapSettings& lightmaps = static_cast<LightmapSettings&>(level.AddObject(ClassID(LightmapSettings)));
        SetLightmapCount(lightmaps, 2);
        lightmaps.SetLightmapsMode(loadedLightmapsMode);
        // Rock and Moss use the level's own lightmaps 0 and 1. Sand with -1 and Ember with 254 lie
        // outside that range and must come through a merge unchanged.
        for (const auto& [name, index] : {std::pair{"Rock", 0}, std::pair{"Moss", 1}, std::pair{"Sand", -1}, std::pair{"Ember", 254}})
            level.AddComponent<TestLevelRenderer>(level.AddGameObject(name)).SetLightmapIndexInt(index);
        ASSERT_TRUE(level.Write(PathOf("level1")));
    }

    // The named object must be loaded and carry the test renderer.
    int LightmapIndexOf(const char* name)
    {
        return static_cast<TestLevelRenderer*>(FindGameObject(name)->QueryComponentExactType(ClassID(LineRenderer)))
            ->GetLightmapIndexInt();
    }

    // Only the two indices that a merge may shift are passed in; the other two are expected to be
    // the same after every load.
    void ExpectIndices(int rock, int moss)
    {
        EXPECT_EQ(LightmapIndexOf("Rock"), rock);
        EXPECT_EQ(LightmapIndexOf("Moss"), moss);
        EXPECT_EQ(LightmapIndexOf("Sand"), -1);
        EXPECT_EQ(LightmapIndexOf("Ember"), 254);
    }

    int CurrentLightmapCount() const { return static_cast<int>(m_Current->GetLightmaps().size()); }

    LightmapSettings* m_Current = nullptr;
};

// Appending two lightmaps to three gives five, and the level's indices move by the old count: Rock
// goes from 0 to 3 and Moss from 1 to 4.
TEST_F(AdditiveLoad, ShiftsTheLevelsLightmapIndicesPastTheSceneLightmapsAndKeepsTheScene)
{
    WriteCave(kSingleLightmaps);
    LogCapture capture;
    LoadAndWait("Cave", -1, true);

    EXPECT_EQ(GameObjectNames(), (Names{"Ember", "Moss", "Old", "Rock", "Sand"}));
    ExpectIndices(3, 4);
    EXPECT_EQ(CurrentLightmapCount(), 5);
    // The texture ID count is kept beside the lightmap list and has to grow with it.
    EXPECT_EQ(m_Current->GetLightmapTextureIDCount(), 5);
    EXPECT_EQ(GetManagerPtrFromContext(kLightmapSettingsSlot), m_Current);
    // Only the lightmap settings of the level were read, and they are gone after the merge.
    EXPECT_EQ(CountObjects(ClassID(LightmapSettings)), 1);
    EXPECT_EQ(CountObjects(ClassID(RenderSettings)), 0);
    EXPECT_EQ(CountObjects(ClassID(NetworkManager)), 0);

    EXPECT_FALSE(capture.Contains("different lightmaps mode"));
    EXPECT_FALSE(capture.Contains("UnloadTime: "));
    EXPECT_TRUE(TestLevelRenderer::ReceivedLevelMessages().empty());
    // An added level does not replace the current one, so the level index stays and no level
    // message is sent.
    EXPECT_EQ(GetLoadedLevel(), 0);
}

// The warning does not stop the merge: lightmaps are still appended and indices shifted just as
// with equal modes.
TEST_F(AdditiveLoad, ADifferentLightmapsModeIsOnlyAWarningAndTheCurrentModeStays)
{
    WriteCave(kDualLightmaps);
    LogCapture capture;
    LoadAndWait("Cave", -1, true);
    EXPECT_TRUE(capture.Contains("The loaded level has a different lightmaps mode than the current one. Current: Single "
                                 "Lightmaps. Loaded: Dual Lightmaps. Will use: Single Lightmaps."))
        << capture.Text();
    EXPECT_EQ(m_Current->GetLightmapsMode(), 0);
    EXPECT_EQ(CurrentLightmapCount(), 5);
    ExpectIndices(3, 4);
}

// With no lightmaps in the scene the offset is 0, so Rock and Moss keep 0 and 1 while the level's
// two lightmaps still move into the current settings. The modes are compared even then.
TEST_F(AdditiveLoad, NothingIsShiftedIntoASceneWithoutLightmaps)
{
    SetLightmapCount(*m_Current, 0);
    WriteCave(kDirectionalLightmaps);
    LogCapture capture;
    LoadAndWait("Cave", -1, true);
    ExpectIndices(0, 1);
    EXPECT_EQ(CurrentLightmapCount(), 2);
    EXPECT_TRUE(capture.Contains("Current: Single Lightmaps. Loaded: Directional Lightmaps.")) << capture.Text();
    EXPECT_EQ(CountObjects(ClassID(LightmapSettings)), 1);
}

// The modes differ here too, single against directional, but a level that brings no lightmaps
// causes no warning, and the scene keeps its three.
TEST_F(AdditiveLoad, ALevelWithoutLightmapsLeavesTheScenesAndItsSettingsGo)
{
    LevelFileBuilder level;
    LightmapSettings& lightmaps = static_cast<LightmapSettings&>(level.AddObject(ClassID(LightmapSettings)));
    lightmaps.SetLightmapsMode(kDirectionalLightmaps);
    level.AddGameObject("Rock");
    ASSERT_TRUE(level.Write(PathOf("level1")));
    LogCapture capture;
    LoadAndWait("Cave", -1, true);
    EXPECT_EQ(CurrentLightmapCount(), 3);
    EXPECT_FALSE(capture.Contains("different lightmaps mode"));
    EXPECT_EQ(CountObjects(ClassID(LightmapSettings)), 1);
}

// The slot holds render settings, so there is nothing to merge into: indices stay 0 and 1, the
// modes are not compared, and m_Current keeps its three lightmaps although it is no longer in the
// slot.
TEST_F(AdditiveLoad, ALightmapSlotHoldingNoSettingsTakesNothingAndTheLevelsSettingsGo)
{
    Object& other = *Object::Produce(ClassID(RenderSettings), 0, kMemBaseObject, kCreateObjectDefault);
    SetManagerPtrInContext(kLightmapSettingsSlot, &other);
    WriteCave(kDualLightmaps);
    LogCapture capture;
    LoadAndWait("Cave", -1, true);
    EXPECT_EQ(GameObjectNames(), (Names{"Ember", "Moss", "Old", "Rock", "Sand"}));
    ExpectIndices(0, 1);
    EXPECT_EQ(CurrentLightmapCount(), 3);
    EXPECT_FALSE(capture.Contains("different lightmaps mode"));
    // The level's settings still go; the scene's own stay.
    EXPECT_EQ(CountObjects(ClassID(LightmapSettings)), 1);
    EXPECT_EQ(GetManagerPtrFromContext(kLightmapSettingsSlot), &other);
}

// The typedef gives these tests a suite name of their own while they share the fixture class.
typedef LevelSwitch SceneActivation;

TEST_F(SceneActivation, HeldBackTheLoadStopsAt90PercentAndCompletesTheFrameAfterItIsAllowed)
{
    CreateSceneGameObject("Old");
    WriteForest();
    PreloadLevelOperation* operation = LoadLevelAsync("Forest", -1, false, false);
    ASSERT_NE(operation, nullptr);
    // This has to be set before the first preload step, or the load could activate before the test
    // can look at it.
    operation->SetAllowSceneActivation(false);
    ASSERT_TRUE(StepPreloadingUntilWaitingForActivation());
    // Further frames must not move a held load on: it stays at 0.9 with the old scene untouched.
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdatePreloading();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_EQ(GameObjectNames(), Names{"Old"});

    operation->SetAllowSceneActivation(true);
    // A single step is enough, because all that was left was the activation on the main thread.
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(GameObjectNames(), Names{"Tree"});
    operation->Release();
}

// The second load is requested with the must-complete argument set. One update then finishes both
// in queue order, even though activation of the first was never allowed, and the scene that
// remains is Cave's.
TEST_F(SceneActivation, ALoadThatMustCompleteDoesNotWaitForever)
{
    WriteForest();
    LevelFileBuilder cave;
    cave.AddGameObject("Rock");
    ASSERT_TRUE(cave.Write(PathOf("level1")));
    PreloadLevelOperation* held = LoadLevelAsync("Forest", -1, false, false);
    held->SetAllowSceneActivation(false);
    ASSERT_TRUE(StepPreloadingUntilWaitingForActivation());

    PreloadLevelOperation* now = LoadLevelAsync("Cave", -1, false, true);
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(now->IsDone());
    EXPECT_EQ(GameObjectNames(), Names{"Rock"});
    EXPECT_EQ(GetLoadedLevelName(), "Cave");
    held->Release();
    now->Release();
}

TEST_F(LevelSwitch, UnloadingUnusedAssetsCollectsOnTheMainThreadInALaterFrame)
{
    // Lightmap settings that nothing holds are unused.
    const int unused = Object::Produce(ClassID(LightmapSettings), 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();
    LogCapture capture;
    AsyncOperation* operation = CreateUnloadUnusedAssetsOperation();
    // Creating the operation collects nothing yet: progress is 0, nothing is logged and the object
    // is still there until the preload manager runs.
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.0f);
    EXPECT_EQ(capture.Count("unused Assets to reduce memory usage"), 0);
    EXPECT_NE(Object::IDToPointer(unused), nullptr);
    GetPreloadManager().CompleteAllOperations();
    EXPECT_EQ(capture.Count("unused Assets to reduce memory usage"), 1);
    EXPECT_EQ(Object::IDToPointer(unused), nullptr);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    operation->Release();
}

// The files are given directly, without a lookup in the build settings. Unlike a scene
// replacement, this mode reads a global manager from the level, which is why one network manager
// exists afterwards.
TEST_F(LevelSwitch, TheFirstLevelComesFromMainDataWithoutDestroyingTheSceneOrSendingTheMessage)
{
    CreateSceneGameObject("Kept");
    LevelFileBuilder mainData;
    mainData.AddObject(ClassID(NetworkManager));
    // The renderer gives the level a possible receiver, so the empty message list below means that
    // none was sent.
    mainData.AddComponent<TestLevelRenderer>(mainData.AddGameObject("Start"));
    ASSERT_TRUE(mainData.Write(PathOf("mainData")));
    LogCapture capture;
    LoadLevelAndWait("mainData", "sharedassets0.assets", 0, kLoadFirstLevel);
    EXPECT_EQ(GameObjectNames(), (Names{"Kept", "Start"}));
    EXPECT_EQ(CountObjects(ClassID(NetworkManager)), 1);
    EXPECT_FALSE(capture.Contains("UnloadTime: "));
    EXPECT_TRUE(TestLevelRenderer::ReceivedLevelMessages().empty());
}
}
