#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/AwakeFromLoadMode.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Threads/JobFunction.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

// The interfaces of the optional subsystems as the core sees them: one global pointer each, set
// by the owning subsystem when its manager is created and cleared when it is destroyed. Null means
// the subsystem is absent, and every core caller skips the call. Each owner adds the operations
// its interface offers; the core calls only those declared here.

class AudioClip;
class AudioCustomFilter;
class MonoBehaviour;
class WWW;
namespace AudioKit
{
class DSP;
enum SoundType : int;
}

// The audio module: the player loop's audio and video-texture steps, clips from downloads and
// the script filters of script components. Installed by the audio module's registration.
class IAudio
{
public:
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void OnLevelLoad() = 0;
    // A new clip bound to the download, or null when the download cannot be played that way;
    // an unknown type is taken from the URL's extension.
    virtual AudioClip* CreateAudioClipFromWWW(WWW& download, bool threeD, bool realtime, AudioKit::SoundType type) = 0;
    virtual AudioClip* CreateAudioClipOGGFromWWW(WWW& download) = 0;
    // Unused: kept in the interface's slot order, no caller in this player.
    virtual bool IsFormatSupportedByPlatform(const char* extension) = 0;
    virtual AudioKit::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    // The caller owns the filter, and gives it back with DestroyAudioCustomFilter: the core does
    // not see the filter's class.
    virtual AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour& behaviour) = 0;
    virtual AudioKit::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) = 0;
    virtual void SetBypassOnDSP(AudioKit::DSP* dsp, bool bypass) = 0;
    // Unused: kept in the interface's slot order, no caller in this player.
    virtual void AwakeFromLoadAudioManager(AwakeFromLoadMode mode) = 0;
    virtual void DestroyAudioCustomFilter(AudioCustomFilter* filter) = 0;

protected:
    ~IAudio() = default;
};
template<> Seam<IAudio> Seams::Slot<IAudio>;

class Matrix4x4f;
struct ContactRecord;
class MemoryStream;
class Mesh;
struct Vector4f;
namespace Tamso
{
class Component;
}
namespace PhysicsKit
{
class CollisionMesh;
class HeightField;
struct HeightFieldDesc;
struct HeightFieldRegion;
}

// A rigid body's state as networking synchronises it.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

// Rigid bodies, colliders and collision meshes for the code outside physics. Collision meshes
// are opaque: a kit triangle mesh or a kit convex mesh. Cooked data and the meshes made from it
// belong to the physics module; the core only hands them back. Persistent references cross as
// the instance IDs they hold (0 for none).
class IPhysics
{
public:
    virtual ~IPhysics() = default;
    virtual void SetRigidbodyState(Tamso::Component& rigidbody, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(const Tamso::Component& rigidbody, RigidbodyState& state) = 0;
    // The rigid body's linear velocity in world space.
    virtual Vector3f GetRigidbodyVelocity(const Tamso::Component& rigidbody) = 0;
    virtual Vector3f GetGravity() = 0;
    // A convex or a triangle mesh made from the cooked data at the stream's start; null when the
    // data is damaged.
    virtual PhysicsKit::CollisionMesh* CreateCookedMesh(bool convex, MemoryStream& cooked) = 0;
    virtual void ReleaseTriangleMesh(PhysicsKit::CollisionMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(PhysicsKit::CollisionMesh* mesh) = 0;
    virtual void SetCapsuleColliderHeight(Tamso::Component& capsule, float height) = 0;
    // The managed Collision of a recorded contact as the receiving side sees it. Unused: message
    // delivery converts through the bindings directly.
    virtual ScriptingObjectPtr ConvertCollisionToScripting(const ContactRecord& contact) = 0;
    // The collider's shared physic material. Unused: no caller outside physics in this player.
    virtual int GetColliderMaterial(const Tamso::Component& collider) = 0;
    // The mesh collider's shared mesh. Unused: no caller outside physics in this player.
    virtual int GetMeshColliderMesh(const Tamso::Component& meshCollider) = 0;
    // Cooks the mesh's collision geometry into the stream, transformed by the matrix when
    // transformFlags (the transform's type flags) is not 0; false when the mesh cannot be cooked.
    // Unused: the mesh code cooks through CookAndCreateMesh and CookToNewStream.
    virtual bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags,
                          MemoryStream& stream) = 0;
    // Cooks the mesh and makes a collision mesh of it; null when the mesh has no vertices, its
    // data is not readable or cooking fails.
    virtual PhysicsKit::CollisionMesh* CookAndCreateMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix,
                                                         uint32_t transformFlags) = 0;
    // A new stream holding the mesh's untransformed geometry cooked, whether cooking succeeded or not.
    virtual MemoryStream* CookToNewStream(const Mesh& mesh, bool convex) = 0;
    // Null is ignored.
    virtual void DeleteStream(MemoryStream* stream) = 0;
    virtual void ReleaseHeightField(PhysicsKit::HeightField* heightField) = 0;
    // Null when the description is refused.
    virtual PhysicsKit::HeightField* CreateHeightField(const PhysicsKit::HeightFieldDesc& desc) = 0;
    // The height field takes the description's size and samples; shapes made over it must be
    // made again. False, the field unchanged, when the description is refused.
    virtual bool ReloadHeightField(PhysicsKit::HeightField* heightField, const PhysicsKit::HeightFieldDesc& desc) = 0;
    // Replaces the samples of a rectangle of the height field in place. False, nothing replaced,
    // when the region leaves the field.
    virtual bool ReplaceHeightFieldSamples(PhysicsKit::HeightField* heightField, const PhysicsKit::HeightFieldRegion& region) = 0;
    // Skinned vertices for a skinned cloth: byteStride apart; normals and tangents may be null.
    virtual void SkinnedClothSkinning(Tamso::Component& cloth, const Vector3f* positions, const Vector3f* normals,
                                      const Vector4f* tangents, int byteStride) = 0;
};
template<> Seam<IPhysics> Seams::Slot<IPhysics>;

// The 2D physics world's share of the player loop, in its hook order.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // Every fixed step: the world step, the pose write-back and the collision messages.
    virtual void FixedUpdate() = 0;
    // Once per frame after the fixed steps: the interpolated and extrapolated poses.
    virtual void DynamicUpdate() = 0;
    // Before the first fixed step of a frame: the simulated poses back on the transforms.
    virtual void ResetInterpolations() = 0;
};
// Stored only: no core code reads it.
template<> Seam<IPhysics2D> Seams::Slot<IPhysics2D>;

struct Ray;
struct RaycastSegment;

// Rays into the main scene for engine subsystems; the batch may be cast from several job
// threads at once.
class IRaycast
{
public:
    // 36 bytes: the segment's index in the batch, the hit, the collider's instance ID and that
    // of its rigid body (the collider's own without one).
    struct Hit
    {
        int32_t segmentIndex;
        Vector3f point;
        Vector3f normal;
        int32_t colliderInstanceID;
        int32_t bodyInstanceID;
    };

    virtual ~IRaycast() = default;
    // The nearest solid collider on each segment of the layers in the mask (static colliders
    // only when staticOnly is set), triggers never; hits holds one entry per segment. Returns the
    // number of hits written, in segment order.
    virtual int Raycast(const RaycastSegment* segments, int segmentCount, Hit* hits, uint32_t layerMask,
                        bool staticOnly) = 0;
    // As the physics manager's ray query; the hit's segment index is left as it was.
    virtual bool RaycastClosest(const Ray& ray, float maxDistance, uint32_t layerMask, Hit& hit) = 0;
};
template<> Seam<IRaycast> Seams::Slot<IRaycast>;

namespace velmoro
{
struct SkeletonPose;
}

// The animation module as skinned meshes see it: meshes under an Animator whose bone transforms
// were optimized away skin from the nodes of its avatar skeleton, found by bone name hashes.
// Installed by the animator class while it is initialized.
class IAnimation
{
public:
    // The global pose the animator's last evaluation made for an optimized hierarchy; null when
    // none is ready.
    virtual const velmoro::SkeletonPose* GetGlobalSkeletonPose(Tamso::Component& animator) = 0;
    // One bone matrix (translation, normalized rotation, scale; world space) per node index: from
    // the global pose, else from the avatar's default pose placed at the game object's world
    // transform. False without an avatar constant.
    virtual bool CalculateBoneMatrices(Tamso::Component& animator, const uint16_t* boneIndices, int count, Matrix4x4f* output) = 0;
    // The job function taking a SkinningJobData (Runtime/BaseClasses/SkinningJobData.h); it
    // returns 0. No seam of its own: it is reached through this listed seam and is there
    // whenever the seam is filled.
    virtual JobFunction GetSkinningJob() = 0;
    // output[b] = the first avatar skeleton node whose ID is hashes[b], stopping at the first
    // bone without one (logged; later entries keep their values). False without an optimized
    // hierarchy or an avatar skeleton, or when a bone has no node; true for count 0.
    virtual bool MapBonesToSkeleton(Tamso::Component& animator, const uint32_t* hashes, int count, uint16_t* output) = 0;

protected:
    ~IAnimation() = default;
};
template<> Seam<IAnimation> Seams::Slot<IAnimation>;

class Heightmap;
class Object;
class TerrainInstance;
struct CullResults;
namespace PhysicsKit
{
class HeightField;
}

// The terrain module's manager as the engine sees it: the enabled terrains and the active one,
// each camera's terrain work, and the height and physics questions asked about a terrain asset.
// Installed by the terrain module at start-up.
class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // The heightmap's physics heightfield, made on first use; null without physics.
    virtual PhysicsKit::HeightField* GetHeightfield(Heightmap& heightmap) = 0;
    virtual int GetHeightfieldMaterialIndex(const Heightmap& heightmap) const = 0;
    // World width, height and length of the heightmap.
    virtual Vector3f GetHeightmapSize(const Heightmap& heightmap) const = 0;
    // The ground height of a terrain asset placed at terrainPosition under the point, its y
    // position included; false, the height untouched, when the point lies outside the terrain in
    // x or z or the object is not a terrain asset. Safe from worker threads.
    virtual bool SampleHeightAt(const Object& terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                                float& height) const = 0;
    // Before the current camera culls: selects, stitches and emits the patches, details and trees
    // of every enabled terrain whose layer is in the mask.
    virtual void PrepareTerrainsForCamera(uint32_t cullingMask) = 0;
    // Unused: no caller in this player.
    virtual void SetLightmapIndexForAll(int index) = 0;
    // Lists the terrain (once) and makes it the active one.
    virtual void AddTerrainAndSetActive(TerrainInstance& terrain) = 0;
    // Unlists it; when it was active, none is.
    virtual void RemoveTerrain(TerrainInstance& terrain) = 0;
    virtual TerrainInstance* GetActiveTerrain() const = 0;
    // In enabling order.
    virtual const dynamic_array<TerrainInstance*>& GetActiveTerrains() const = 0;
    // Unused: no caller in this player.
    virtual void ReleaseTerrainVertexBuffers() = 0;
    virtual void RestoreTerrainVertexBuffers() = 0;
    // Appends the current camera's tree renderers of every enabled terrain and their bounds to the
    // cull's terrain queue.
    virtual void GatherTreeRenderNodes(CullResults& results) = 0;
    // The detail patch meshes the cameras' detail renderers have made since the manager was
    // created, those dropped since included; empty patches make none.
    virtual uint64_t GetDetailMeshBuildCount() const = 0;
};
template<> Seam<ITerrainManager> Seams::Slot<ITerrainManager>;

// One state of a legacy animation component as networking synchronises it: 12 bytes.
struct NetworkAnimationState
{
    uint8_t enabled;  // 0 or 1
    uint8_t unused[3];
    float weight;
    float time;  // the state's time, narrowed
};
static_assert(sizeof(NetworkAnimationState) == 12, "the network record of an animation state");

// The legacy animation module's states for the networking layer, registered with the animation
// manager. Filled by the animation module; the networking layer reads it.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    // Builds the component's states when needed; their number.
    virtual int GetNetworkAnimationStateCount(Tamso::Component& animation) = 0;
    // count records, one per state in list order; count is at most the state count.
    virtual void GetNetworkAnimationStates(Tamso::Component& animation, NetworkAnimationState* states, int count) = 0;
    // The first count states in list order take the records' enabled flags, weights (without a
    // fade) and times.
    virtual void SetNetworkAnimationStates(Tamso::Component& animation, const NetworkAnimationState* states, int count) = 0;
};
template<> Seam<IAnimationStateNetworkProvider> Seams::Slot<IAnimationStateNetworkProvider>;

