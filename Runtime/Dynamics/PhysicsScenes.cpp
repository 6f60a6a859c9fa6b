/*
 * Owns the physics SDK, the main scene, the scene for inactive bodies and a pool of cloth scenes,
 * held in file-level statics. InitializeClass makes the SDK first, then the scenes, then the loop
 * hooks and interface seams; CleanupClass undoes this with the SDK released last. When a world is
 * destroyed and the main scene is empty, RecreateScenesIfEmpty replaces that scene and carries the
 * materials across as descriptions. The accessors at the end hand out the statics, and those
 * returning a scene reference need the SDK to have been created.
 */
#include <algorithm>
#include <bit>
#include <climits>

#include "Platform/PhysicsKit/PhysicsMaterial.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsKitServices.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Dynamics/PhysicsRaycast.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

// The physics world outside the manager: the SDK and its scenes exist from the class's
// initialization to its cleanup, before and after any manager.
namespace
{
constexpr Vector3f kSceneGravity(0.0f, -9.81f, 0.0f);
// Reached from eight processors on, since the pool takes four scenes per processor.
constexpr int kMaximumClothScenes = 32;

PhysicsMemory s_Memory;
PhysicsErrorStream s_ErrorStream;
PhysicsKit::SDK* s_SDK = nullptr;
PhysicsKit::Scene* s_MainScene = nullptr;
PhysicsKit::Scene* s_InactiveBodyScene = nullptr;
// The size is set by CreateScenes and then stays; an entry is null until FindClothScene needs it
// and again after ReleaseClothScenes frees it.
dynamic_array<PhysicsKit::Scene*> s_ClothScenes(kMemPhysics);
// Zero means that no delta has been taken yet.
float s_ClothSmoothedDeltaTime = 0.0f;
OwnedPtr<PhysicsRaycast, kMemPhysics> s_Raycast;
OwnedPtr<PhysicsModule, kMemPhysics> s_Module;
// The smoothing weights of the cloth pass's delta, as the floats of bits 0x3F7D70A4 and 0x3C23D70A.
constexpr float kClothDeltaKept = std::bit_cast<float>(0x3F7D70A4u);
// The two weights are about 0.99 and 0.01 and add up to about one, so a steady frame delta is left
// unchanged by the smoothing.
constexpr float kClothDeltaTaken = std::bit_cast<float>(0x3C23D70Au);

PhysicsKit::SDKDesc MakeSDKDesc()
{
    PhysicsKit::SDKDesc desc;
    desc.manifoldPoolBytes = 65536;
    desc.collisionAlgorithmPoolSize = 256;
    desc.maxConvexHullVertices = 2048;
    desc.workerThreadMask = 0;
    desc.flags = 0x80000000;
    desc.actorCapacity = 128;
    desc.maxSceneCount = -1;
    return desc;
}

// One simulate call advances by exactly the time it is given, in one step.
void SetSingleStepTiming(PhysicsKit::Scene& scene)
{
    scene.SetGravity(kSceneGravity);
    scene.SetTiming(1.0f, 8, PhysicsKit::kTimeStepVariable);
}

// Needs s_SDK; returns null when the kit refuses the scene, in which case no timing is set.
PhysicsKit::Scene* CreateSingleStepScene()
{
    PhysicsKit::Scene* scene = s_SDK->CreateScene(PhysicsKit::SceneDesc());
    if (scene != nullptr)
        SetSingleStepTiming(*scene);
    return scene;
}

int ClothScenePoolSize()
{
    // One processor gives 1 scene, two give 8, four give 16, and eight or more give 32.
    const int processors = GetProcessorCount();
    return processors < 2 ? 1 : std::min(4 * processors, kMaximumClothScenes);
}

// Contact reports by actor group: 0 none, 1 enter and exit, 2 also stay.
constexpr uint32_t kGroupReports[3] = {0, PhysicsKit::kContactStartTouch | PhysicsKit::kContactEndTouch,
                                       PhysicsKit::kContactStartTouch | PhysicsKit::kContactEndTouch | PhysicsKit::kContactTouch};

// The same description is used twice, so the second material differs from the first by the
// friction flag alone. Both belong to the scene they are made in, so each new main scene needs its
// own pair.
void CreateExtraSceneMaterials(PhysicsKit::Scene& scene)
{
    PhysicsKit::MaterialDesc still;
    scene.CreateMaterial(still);
    still.flags = PhysicsKit::kMaterialFlagDisableFriction;
    scene.CreateMaterial(still);
}

// Works through references to the entries so that a freed scene leaves a null in its place. The
// pool keeps its size and FindClothScene can fill the gap later.
void ReleaseClothScenes()
{
    for (PhysicsKit::Scene*& scene : s_ClothScenes)
    {
        if (scene != nullptr && scene->GetClothCount() == 0)
        {
            s_SDK->ReleaseScene(*scene);
            scene = nullptr;
        }
    }
}

// Materials are not counted: they would not survive the scene, but RecreateScenesIfEmpty saves
// them and makes them again.
bool SceneIsEmpty(const PhysicsKit::Scene& scene)
{
    return scene.GetActorCount() == 0 && scene.GetStaticShapeCount() == 0 && scene.GetJointCount() == 0 &&
           scene.GetClothCount() == 0;
}
}

void PhysicsManager::InitializeClass()
{
    RegisterFieldRenaming("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    s_SDK = PhysicsKit::CreatePhysicsSDK(PhysicsKit::kVersion, s_Memory, s_ErrorStream, MakeSDKDesc());
    if (s_SDK == nullptr)
        LogStringToConsole("Couldn't load physics", 0, __FILE__, __LINE__, kMemoryFailure);
    else if (!PhysicsKit::InitCooking(s_ErrorStream))
        LogStringToConsole("Couldn't load physics ", 0, __FILE__, __LINE__, kMemoryFailure);
    // Tested apart from the chain above because a cooking failure is only logged: the SDK is kept
    // and the scenes are still made.
    if (s_SDK != nullptr)
    {
        s_SDK->SetParameter(PhysicsKit::kParameterRandomizeSolverOrder, 0.0f);
        CreateScenes();
        CreateControllerManager();
    }

    // The hooks are set even when the SDK failed to load, so every function registered here has to
    // test for the SDK itself.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physicsFixedUpdate = &PhysicsManager::FixedUpdate;
    hooks.physicsInterpolate = &PhysicsManager::Interpolate;
    hooks.physicsSimulatePaused = &PhysicsManager::SimulatePaused;
    hooks.clothUpdate = &PhysicsManager::UpdateCloths;
    hooks.physicsResetInterpolations = &PhysicsManager::ResetInterpolations;
    GetGlobalCallbacks().didDestroyWorld.Register(&PhysicsManager::RecreateScenesIfEmpty);
    s_Raycast = TAMSO_NEW_OWNED(PhysicsRaycast, kMemPhysics)();
    Seams::Set<IRaycast>(s_Raycast.get());
    s_Module = TAMSO_NEW_OWNED(PhysicsModule, kMemPhysics)();
    Seams::Set<IPhysics>(s_Module.get());
}

void PhysicsManager::CleanupClass()
{
    GetGlobalCallbacks().didDestroyWorld.Unregister(&PhysicsManager::RecreateScenesIfEmpty);
    // Each seam is cleared before its object is destroyed, so that nobody can reach a deleted
    // object through it. This comes before the SDK test because the registrations are made with or
    // without an SDK.
    Seams::Set<IPhysics>(nullptr);
    DestroyOwned(s_Module);
    Seams::Set<IRaycast>(nullptr);
    DestroyOwned(s_Raycast);
    if (s_SDK == nullptr)
        return;
    // The descriptions are thrown away; the call is made for its release of the materials, which
    // needs the main scene still alive.
    dynamic_array<PhysicsKit::MaterialDesc> discarded(kMemTempAlloc);
    SaveAndReleaseMaterials(discarded);
    DetachReportCallbacks();
    DestroyControllerManager();
    s_SDK->ReleaseScene(*s_MainScene);
    s_SDK->ReleaseScene(*s_InactiveBodyScene);
    for (PhysicsKit::Scene* scene : s_ClothScenes)
    {
        if (scene != nullptr)
            s_SDK->ReleaseScene(*scene);
    }
    s_ClothScenes.clear();
    s_MainScene = nullptr;
    s_InactiveBodyScene = nullptr;
    PhysicsKit::ReleasePhysicsSDK(*s_SDK);
    s_SDK = nullptr;
}

void PhysicsManager::CreateScenes()
{
    // The inactive-body scene is made once per process and never simulated.
    if (s_InactiveBodyScene == nullptr)
        s_InactiveBodyScene = s_SDK->CreateScene(PhysicsKit::SceneDesc());
    // Overwrites the pointer, so a caller replacing the scene must have released the old one.
    s_MainScene = CreateSingleStepScene();
    // Cloth scenes kept across a re-creation keep their entries.
    if (s_ClothScenes.size() != static_cast<size_t>(ClothScenePoolSize()))
    {
        s_ClothScenes.clear();
        s_ClothScenes.resize_initialized(ClothScenePoolSize(), nullptr);
    }

    for (int i = 0; i < 3; ++i)
    {
        // A pair reports what either group asks for. Group 0 with group 0 reports nothing, 0 with
        // 1 reports start and end, and 0 with 2 adds the stay event. Rigidbody::MessageMaskChanged
        // picks the group.
        for (int j = 0; j < 3; ++j)
            s_MainScene->SetActorGroupPairFlags(i, j, kGroupReports[i] | kGroupReports[j]);
    }
    s_MainScene->SetGroupCollisionFlag(3, 3, false);
    CreateExtraSceneMaterials(*s_MainScene);
}

// A scene still holding objects kept across a level load, cloths included, is kept with them.
void PhysicsManager::RecreateScenesIfEmpty()
{
    if (s_SDK == nullptr || !SceneIsEmpty(*s_MainScene))
        return;
    dynamic_array<Object*> materials(kMemTempAlloc);
    // SaveAndReleaseMaterials runs the same search, and the loop below pairs materials[i] with
    // saved[i]. No material may be made or destroyed between the two searches, or the values would
    // go to the wrong objects.
    Object::FindAllDerivedObjectPointers(ClassID(PhysicMaterial), &materials, 1);
    dynamic_array<PhysicsKit::MaterialDesc> saved(kMemTempAlloc);
    SaveAndReleaseMaterials(saved);
    DetachReportCallbacks();
    ReleaseClothScenes();
    s_SDK->ReleaseScene(*s_MainScene);
    CreateScenes();

    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr)
        manager->AttachReportCallbacks();
    for (size_t i = 0; i < materials.size() && i < saved.size(); ++i)
    {
        PhysicMaterial& material = static_cast<PhysicMaterial&>(*materials[i]);
        PhysicsKit::Material* created = s_MainScene->CreateMaterial(saved[i]);
        material.SetSceneMaterial(created);
        // A refused material behaves like the default one; awaking it would only be refused again.
        if (created == nullptr)
            ErrorString((EngineString("Invalid physics material ") + material.GetName()).c_str());
        else
            material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    if (manager != nullptr)
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

// The cloth pass steps every cloth scene by the smoothed frame delta.
void PhysicsManager::UpdateCloths()
{
    const float delta = GetTimeManager().GetDeltaTime();
    // The first frame takes the raw delta, as blending from zero would start far too small.
    // Afterwards a smoothed 0.02 and a frame of 0.04 give 0.0198 + 0.0004 = 0.0202, so a single
    // slow frame hardly shows.
    s_ClothSmoothedDeltaTime = s_ClothSmoothedDeltaTime == 0.0f ? delta : s_ClothSmoothedDeltaTime * kClothDeltaKept + delta * kClothDeltaTaken;
    if (s_SDK == nullptr)
        return;
    Tamso::Cloth::BeginUpdateAll();
    Tamso::Cloth::EndUpdateAll();
}

void PhysicsManager::ReleaseEmptyClothScenes()
{
    if (s_SDK != nullptr)
        ReleaseClothScenes();
}

float PhysicsManager::GetClothSmoothedDeltaTime()
{
    return s_ClothSmoothedDeltaTime;
}

PhysicsKit::Scene* PhysicsManager::FindClothScene()
{
    if (s_ClothScenes.empty())
        return nullptr;
    // Scenes are made on demand, and one without cloths is returned at once, so cloths share a
    // scene only when every usable entry already holds some. Counts of 3, 1, 1 and 2 then give the
    // second entry, since a tie keeps the earlier one.
    size_t best = 0;
    int bestTotal = INT_MAX;
    for (size_t i = 0; i < s_ClothScenes.size(); ++i)
    {
        PhysicsKit::Scene*& scene = s_ClothScenes[i];
        if (scene == nullptr)
            scene = CreateSingleStepScene();
        if (scene == nullptr)
            continue;
        if (scene->GetClothCount() == 0)
            return scene;
        // Each cloth counts one: the pool balances cloths over scenes.
        const int total = static_cast<int>(scene->GetClothCount());
        if (total < bestTotal)
        {
            best = i;
            bestTotal = total;
        }
    }
    // If no scene could be made, best is still 0 and that entry is null, so callers must expect
    // null.
    return s_ClothScenes[best];
}

void PhysicsManager::SaveAndReleaseMaterials(dynamic_array<PhysicsKit::MaterialDesc>& descs)
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(PhysicMaterial), &materials, 1);
    descs.clear();
    descs.resize_initialized(materials.size(), PhysicsKit::MaterialDesc());
    for (size_t i = 0; i < materials.size(); ++i)
    {
        PhysicMaterial& material = static_cast<PhysicMaterial&>(*materials[i]);
        if (PhysicsKit::Material* sceneMaterial = material.GetSceneMaterial())
        {
            // Saved before the release, which ends the kit's material.
            sceneMaterial->SaveToDesc(descs[i]);
            s_MainScene->ReleaseMaterial(*sceneMaterial);
        }
        else
        {
            // One the kit refused keeps its own values for the next try.
            descs[i] = material.MakeSceneDesc();
        }
        material.SetSceneMaterial(nullptr);
    }
}

PhysicsKit::SDK* GetPhysicsSDK()
{
    return s_SDK;
}

// RecreateScenesIfEmpty can replace this scene, so the reference must not be kept across the
// destruction of a world.
PhysicsKit::Scene& GetPhysicsScene()
{
    return *s_MainScene;
}

PhysicsKit::Scene& GetInactiveBodyScene()
{
    return *s_InactiveBodyScene;
}

// Entries can be null and must be tested.
const dynamic_array<PhysicsKit::Scene*>& GetClothScenes()
{
    return s_ClothScenes;
}
