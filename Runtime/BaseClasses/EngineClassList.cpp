/*
 * Describes the engine's classes in one constant table and connects each class ID to the class
 * registry. RecordEngineClassList walks a list of IDs and hands RegisterClassCallbacks a set of
 * per-ID functions, which run later, during start-up and shutdown, and read s_Implementations
 * then. SetClassImplementation fills that array separately, so recording and supplying can happen
 * in either order, as long as an implementation is there before the pass that reads it.
 * RegisterAllClasses does both for the base classes and the core list.
 */
#include "Runtime/BaseClasses/EngineClassList.h"

#include <array>
#include <utility>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Each row holds the class ID, name, base class ID, abstract flag and the callback kinds the class
// may have; a base of -1 marks the root. Lookups go through kClassIndex, so row order is free, but
// an ID must be below kLargestEngineClassID and unique, for a second row would hide the first.
constexpr EngineClassInfo kEngineClasses[] = {
    {0, "Object", -1, true, 0},
    {1, "GameObject", 18, false, kInitialize | kCleanup},
    {2, "Component", 18, false, 0},
    {3, "LevelGameManager", 9, true, 0},
    {4, "Transform", 2, false, 0},
    {5, "TimeManager", 6, false, 0},
    {6, "GlobalGameManager", 9, true, 0},
    {8, "Behaviour", 2, true, kInitialize | kCleanup},
    {9, "GameManager", 0, true, 0},
    {11, "AudioManager", 6, false, kInitialize | kCleanup},
    {12, "ParticleAnimator", 2, false, kInitialize | kCleanup},
    {13, "InputManager", 6, false, kInitialize | kCleanup},
    {15, "EllipsoidParticleEmitter", 88, false, kInitialize | kCleanup},
    {17, "Pipeline", 2, false, 0},
    {18, "EditorExtension", 0, false, 0},
    {19, "Physics2DSettings", 6, false, kInitialize | kCleanup},
    {20, "Camera", 8, false, kInitialize | kCleanup},
    {21, "Material", 130, false, 0},
    {23, "MeshRenderer", 25, false, kInitialize | kCleanup},
    {25, "Renderer", 2, true, kInitialize | kPostInitialize | kCleanup},
    {26, "ParticleRenderer", 25, false, 0},
    {27, "Texture", 130, true, 0},
    {28, "Texture2D", 27, false, 0},
    {29, "SceneSettings", 3, false, kInitialize | kCleanup},
    {30, "GraphicsSettings", 6, false, kInitialize | kCleanup},
    {33, "MeshFilter", 2, false, kInitialize | kCleanup},
    {41, "OcclusionPortal", 2, false, 0},
    {43, "Mesh", 130, false, 0},
    {45, "Skybox", 8, false, 0},
    {47, "QualitySettings", 6, false, kInitialize | kCleanup},
    {48, "Shader", 49, false, 0},
    {49, "TextAsset", 130, false, 0},
    {50, "Rigidbody2D", 2, false, kInitialize | kCleanup},
    {53, "Collider2D", 8, true, kInitialize | kCleanup},
    {54, "Rigidbody", 2, false, kInitialize | kCleanup},
    {55, "PhysicsManager", 6, false, kInitialize | kCleanup},
    {56, "Collider", 2, true, kInitialize | kCleanup},
    {57, "Joint", 2, true, 0},
    {58, "CircleCollider2D", 53, false, 0},
    {59, "HingeJoint", 57, false, 0},
    {60, "PolygonCollider2D", 69, false, 0},
    {61, "BoxCollider2D", 53, false, 0},
    {62, "PhysicsMaterial2D", 130, false, 0},
    {64, "MeshCollider", 56, false, kInitialize | kCleanup},
    {65, "BoxCollider", 56, false, 0},
    {68, "EdgeCollider2D", 53, false, 0},
    {69, "PolygonColliderBase2D", 53, true, 0},
    {72, "ComputeShader", 130, false, 0},
    {74, "AnimationClip", 207, false, kInitialize | kCleanup},
    {75, "ConstantForce", 8, false, 0},
    {76, "WorldParticleCollider", 2, false, 0},
    {78, "TagManager", 6, false, 0},
    {81, "AudioListener", 180, false, kInitialize | kCleanup},
    {82, "AudioSource", 180, false, kInitialize | kCleanup},
    {83, "AudioClip", 130, false, kInitialize | kCleanup},
    {84, "RenderTexture", 27, false, 0},
    {87, "MeshParticleEmitter", 88, false, kInitialize | kCleanup},
    {88, "ParticleEmitter", 2, true, kInitialize | kCleanup},
    {89, "Cubemap", 28, false, 0},
    {90, "Avatar", 130, false, 0},
    {91, "AnimatorController", 93, false, kInitialize | kCleanup},
    {92, "GUILayer", 8, false, kInitialize | kCleanup},
    {93, "RuntimeAnimatorController", 130, true, 0},
    {94, "ScriptMapper", 6, false, 0},
    {95, "Animator", 8, false, kInitialize | kCleanup},
    {96, "TrailRenderer", 25, false, kInitialize},
    {98, "DelayedCallManager", 6, false, 0},
    {102, "TextMesh", 2, false, kInitialize | kCleanup},
    {104, "RenderSettings", 3, false, kInitialize | kPostInitialize | kCleanup},
    {108, "Light", 8, false, kInitialize | kCleanup},
    {109, "CGProgram", 49, false, 0},
    {111, "Animation", 8, false, kInitialize | kCleanup},
    {114, "MonoBehaviour", 8, false, kInitialize | kCleanup},
    {115, "MonoScript", 49, false, 0},
    {116, "MonoManager", 6, false, 0},
    {117, "Texture3D", 27, false, 0},
    {119, "Projector", 8, false, kInitialize | kCleanup},
    {120, "LineRenderer", 25, false, kInitialize},
    {121, "Flare", 130, false, 0},
    {122, "Halo", 8, false, kInitialize | kCleanup},
    {123, "LensFlare", 8, false, kInitialize | kCleanup},
    {124, "FlareLayer", 8, false, 0},
    {125, "HaloLayer", 8, false, 0},
    {126, "NavMeshLayers", 6, false, 0},
    {127, "HaloManager", 3, false, 0},
    {128, "Font", 130, false, kInitialize | kCleanup},
    {129, "PlayerSettings", 6, false, kInitialize | kPostInitialize | kCleanup},
    {130, "NamedObject", 18, true, 0},
    {131, "GUITexture", 133, false, kInitialize | kCleanup},
    {132, "GUIText", 133, false, 0},
    {133, "GUIElement", 8, true, 0},
    {134, "PhysicMaterial", 130, false, kInitialize | kCleanup},
    {135, "SphereCollider", 56, false, 0},
    {136, "CapsuleCollider", 56, false, 0},
    {137, "SkinnedMeshRenderer", 25, false, kInitialize | kCleanup},
    {138, "FixedJoint", 57, false, 0},
    {140, "RaycastCollider", 56, false, kInitialize | kCleanup},
    {141, "BuildSettings", 6, false, 0},
    {142, "AssetBundle", 130, false, 0},
    {143, "CharacterController", 56, false, kInitialize | kCleanup},
    {144, "CharacterJoint", 57, false, 0},
    {145, "SpringJoint", 57, false, 0},
    {146, "WheelCollider", 56, false, kInitialize | kCleanup},
    {147, "ResourceManager", 6, false, 0},
    {148, "NetworkView", 8, false, kInitialize | kCleanup},
    {149, "NetworkManager", 6, false, kInitialize | kCleanup},
    {150, "PreloadData", 130, false, 0},
    {153, "ConfigurableJoint", 57, false, kInitialize | kCleanup},
    {154, "TerrainCollider", 56, false, kInitialize | kCleanup},
    {155, "MasterServerInterface", 6, false, 0},
    {156, "TerrainData", 130, false, kInitialize | kCleanup},
    {157, "LightmapSettings", 3, false, 0},
    {158, "WebCamTexture", 27, false, 0},
    {160, "InteractiveCloth", 183, false, 0},
    {161, "ClothRenderer", 25, false, 0},
    {163, "SkinnedCloth", 183, false, 0},
    {164, "AudioReverbFilter", 181, false, 0},
    {165, "AudioHighPassFilter", 181, false, 0},
    {166, "AudioChorusFilter", 181, false, 0},
    {167, "AudioReverbZone", 8, false, 0},
    {168, "AudioEchoFilter", 181, false, 0},
    {169, "AudioLowPassFilter", 181, false, 0},
    {170, "AudioDistortionFilter", 181, false, 0},
    {180, "AudioBehaviour", 8, true, 0},
    {181, "AudioFilter", 8, true, 0},
    {182, "WindZone", 8, false, 0},
    {183, "Cloth", 8, true, kInitialize | kCleanup},
    {184, "SubstanceArchive", 130, false, kInitialize | kPostInitialize | kCleanup},
    {185, "ProceduralMaterial", 21, false, 0},
    {186, "ProceduralTexture", 27, false, 0},
    {191, "OffMeshLink", 8, false, 0},
    {192, "OcclusionArea", 2, false, kInitialize | kCleanup},
    {193, "Tree", 2, false, kInitialize | kCleanup},
    {194, "NavMesh", 130, false, 0},
    {195, "NavMeshAgent", 8, false, kInitialize | kCleanup},
    {196, "NavMeshSettings", 3, false, kInitialize | kCleanup},
    {197, "LightProbes", 130, false, kInitialize | kCleanup},
    {198, "ParticleSystem", 2, false, kInitialize | kCleanup},
    {199, "ParticleSystemRenderer", 25, false, kInitialize},
    {205, "LODGroup", 2, false, kInitialize | kCleanup},
    {207, "Motion", 130, true, 0},
    {208, "NavMeshObstacle", 8, false, kInitialize | kCleanup},
    {212, "SpriteRenderer", 25, false, kInitialize | kCleanup},
    {213, "Sprite", 130, false, 0},
    {220, "LightProbeGroup", 8, false, 0},
    {221, "AnimatorOverrideController", 93, false, kInitialize | kCleanup},
    {230, "Joint2D", 8, true, 0},
    {231, "SpringJoint2D", 230, false, 0},
    {232, "DistanceJoint2D", 230, false, 0},
    {233, "HingeJoint2D", 230, false, 0},
    {234, "SliderJoint2D", 230, false, 0},
};

// Recording order of each list, by class ID.
const int kCoreList[] = {1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 15, 17, 18, 20, 21, 43, 23, 33, 25, 26, 27, 28, 29, 41, 45,
                         47, 48, 49, 72, 76, 78, 84, 87, 88, 89, 92, 94, 96, 98, 102, 108, 109, 197, 147, 117, 119, 120,
                         121, 122, 123, 124, 125, 127, 150, 157, 104, 130, 132, 131, 128, 133, 137, 141, 142, 192, 198,
                         199, 30, 129, 184, 185, 186, 205, 220, 182, 115, 116, 114, 148, 149, 155, 212, 213};
// An ID in these lists needs a row in kEngineClasses, which RecordListedClass takes for granted,
// and may stand in one list only, or its second recording is reported as a duplicate. The order
// here does not set the order of the callbacks, which run by ascending class ID.
const int kNavigationList[] = {126, 194, 195, 196, 191, 208};
const int kLegacyAnimationList[] = {111, 74, 93, 91, 95, 90, 207, 221};
const int kPhysicsList[] = {54, 55, 56, 57, 59, 64, 65, 75, 134, 135, 136, 138, 140, 143, 144, 145, 146, 153, 183, 160,
                            161, 163, 154};
const int kTerrainList[] = {156, 193};
const int kPhysics2DList[] = {19, 50, 53, 58, 60, 69, 61, 68, 230, 231, 232, 233, 234, 62};
// 158 is WebCamTexture. It is recorded through this list alone, so leaving the audio list out
// leaves that class unregistered.
const int kAudioList[] = {11, 81, 82, 83, 180, 164, 165, 166, 167, 168, 169, 170, 181, 158};

struct ClassListSpan
{
    const int* ids;
    size_t count;
};

template<size_t N>
constexpr ClassListSpan Span(const int (&ids)[N])
{
    return {ids, N};
}

// RecordEngineClassList uses the EngineClassList value as the index, so the order here has to
// follow that enum.
const ClassListSpan kClassLists[] = {Span(kCoreList),    Span(kNavigationList), Span(kLegacyAnimationList),
                                     Span(kPhysicsList), Span(kTerrainList),    Span(kPhysics2DList),
                                     Span(kAudioList)};

// Index by class ID into kEngineClasses; -1 for an ID that is not listed.
constexpr std::array<short, kLargestEngineClassID> MakeClassIndex()
{
    std::array<short, kLargestEngineClassID> index{};
    // Zero-filling alone would send unlisted IDs to row 0, Object. The IDs have gaps: 6 is row 6,
    // 7 stays -1 and 8 is row 7.
    for (short& slot : index)
        slot = -1;
    for (size_t i = 0; i < std::size(kEngineClasses); ++i)
        index[kEngineClasses[i].classID] = static_cast<short>(i);
    return index;
}

// constinit rules out a run-time initializer that could wipe entries stored during another file's
// static initialization. An entry that is not supplied keeps size 0 and null functions.
constinit ClassImplementation s_Implementations[kLargestEngineClassID] = {};
// Classes whose implementation later supplies leave as it is.
constinit bool s_Kept[kLargestEngineClassID] = {};

// Registers the base chain from the root down, because RegisterClass links a class only to a base
// record that exists already. With GameObject (1) first, the calls go 1, 18, 0 and the records are
// made in the order 0, 18, 1. Object stands in no list and gets its record only this way.
void RegisterListedClass(int classID)
{
    const EngineClassInfo& info = *FindEngineClassInfo(classID);
    if (info.baseClassID >= 0 && Object::FindClassRecord(info.baseClassID) == nullptr)
        RegisterListedClass(info.baseClassID);
    // Size and factory are copied into the record here, once; an implementation supplied later no
    // longer reaches it. A class without one is still registered, with size 0 and no factory, so
    // Produce returns null for it. An abstract class gets no factory even if one was supplied.
    const ClassImplementation& implementation = s_Implementations[classID];
    Object::RegisterClass(classID, info.baseClassID, info.name, implementation.size,
                          info.isAbstract ? nullptr : implementation.factory, info.isAbstract);
}

// Class callbacks take no argument, so each class ID gets its own small function; they read the
// class's implementation when they run, so it may be supplied after the list is recorded.
template<int ID>
void RegisterClassTrampoline()
{
    RegisterListedClass(ID);
}

// The null test is needed because the callback bit comes from the class table and the function
// from the implementation: Camera is recorded with an initialize callback even if no function was
// supplied.
template<int ID>
void InitializeClassTrampoline()
{
    if (s_Implementations[ID].initialize != nullptr)
        s_Implementations[ID].initialize();
}

template<int ID>
void PostInitializeClassTrampoline()
{
    if (s_Implementations[ID].postInitialize != nullptr)
        s_Implementations[ID].postInitialize();
}

template<int ID>
void CleanupClassTrampoline()
{
    if (s_Implementations[ID].cleanup != nullptr)
        s_Implementations[ID].cleanup();
}

struct ClassTrampolines
{
    ClassCallback registerClass;
    ClassCallback initialize;
    ClassCallback postInitialize;
    ClassCallback cleanup;
};

// The IDs run from 0 to kLargestEngineClassID - 1, so a set's position in the array is its class
// ID. IDs without a row get functions too, but these must not be recorded, as RegisterListedClass
// needs the row.
template<size_t... IDs>
constexpr std::array<ClassTrampolines, sizeof...(IDs)> MakeTrampolines(std::index_sequence<IDs...>)
{
    return {ClassTrampolines{&RegisterClassTrampoline<IDs>, &InitializeClassTrampoline<IDs>,
                             &PostInitializeClassTrampoline<IDs>, &CleanupClassTrampoline<IDs>}...};
}

constexpr std::array<short, kLargestEngineClassID> kClassIndex = MakeClassIndex();
constexpr std::array<ClassTrampolines, kLargestEngineClassID> kTrampolines =
    MakeTrampolines(std::make_index_sequence<kLargestEngineClassID>());

void RecordListedClass(int classID)
{
    const EngineClassInfo& info = *FindEngineClassInfo(classID);
    const ClassTrampolines& trampolines = kTrampolines[classID];
    // The register function is passed for every listed class, which lets RegisterClassCallbacks
    // notice a repeated ID even when the class has no other callback. TrailRenderer (96), with
    // kInitialize alone, gets null for post-initialize and clean-up.
    RegisterClassCallbacks(classID, trampolines.registerClass,
                           (info.callbacks & kInitialize) != 0 ? trampolines.initialize : nullptr,
                           (info.callbacks & kPostInitialize) != 0 ? trampolines.postInitialize : nullptr,
                           (info.callbacks & kCleanup) != 0 ? trampolines.cleanup : nullptr);
}

// Only reports. The implementation is stored all the same, but the callback does not run, since
// the table's bits decide what RecordListedClass records. A bit without a function is accepted
// silently.
void CheckCallback(const EngineClassInfo& info, ClassCallback callback, int bit, const char* kind)
{
    if (callback != nullptr && (info.callbacks & bit) == 0)
        ErrorString(FormatString("Class %s (%d) has no %s callback in the class list", info.name, info.classID, kind).c_str());
}
}

// The range test comes first because the ID indexes kClassIndex directly. The result points into
// the constant table and stays valid for the whole run; null means the ID has no row.
const EngineClassInfo* FindEngineClassInfo(int classID)
{
    if (classID < 0 || classID >= kLargestEngineClassID || kClassIndex[classID] < 0)
        return nullptr;
    return &kEngineClasses[kClassIndex[classID]];
}

void SetClassImplementation(int classID, const ClassImplementation& implementation)
{
    const EngineClassInfo* info = FindEngineClassInfo(classID);
    if (info == nullptr)
    {
        ErrorString(FormatString("Class ID %d is not in the engine class list", classID).c_str());
        return;
    }
    // A kept class drops the new implementation without a message, and before the callback checks.
    if (s_Kept[classID])
        return;
    CheckCallback(*info, implementation.initialize, kInitialize, "initialize");
    CheckCallback(*info, implementation.postInitialize, kPostInitialize, "post-initialize");
    CheckCallback(*info, implementation.cleanup, kCleanup, "clean-up");
    // The whole entry is replaced, so a null field overwrites a function supplied earlier.
    s_Implementations[classID] = implementation;
}

// Freezes what the class has at this moment, so the implementation to protect has to be supplied
// first; a class kept while its entry is empty stays without one.
void KeepClassImplementation(int classID)
{
    if (FindEngineClassInfo(classID) == nullptr)
    {
        ErrorString(FormatString("Class ID %d is not in the engine class list", classID).c_str());
        return;
    }
    s_Kept[classID] = true;
}

// Each list may be recorded once per start-up, since a repeat reports every ID in it as a
// duplicate.
void RecordEngineClassList(EngineClassList list)
{
    const ClassListSpan& span = kClassLists[list];
    for (size_t i = 0; i < span.count; ++i)
        RecordListedClass(span.ids[i]);
}

void RegisterAllClasses()
{
    // Object is supplied by hand with a size and no factory, and its row is abstract as well, so
    // Produce returns null for class ID 0.
    SetClassImplementation(ClassID(Object), {nullptr, static_cast<int>(sizeof(Object)), nullptr, nullptr, nullptr});
    RegisterClassImplementation<EditorExtension>();
    RegisterClassImplementation<NamedObject>();
    RegisterClassImplementation<GameManager>();
    RegisterClassImplementation<LevelGameManager>();
    RegisterClassImplementation<GlobalGameManager>();
    // Only the core list is recorded here; each other list needs its own RecordEngineClassList
    // call before InitializeClassRegistry runs the register callbacks.
    RecordEngineClassList(kCoreClassList);
}
