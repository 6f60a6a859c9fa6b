#pragma once

#include <cstddef>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/Data/ParticleConsistency.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleArrays;
class ParticleSystem;
class Transform;
struct ParticleSystemRuntime;
struct ParticleSystemSettings;

// A collision plane in the simulation space: normal . p + distance = 0, the normal of unit length.
struct ParticlePlane
{
    Vector3f normal;
    float distance;  // units
};

// The planes of world hits seen earlier, by cell and direction of the ray that found them.
struct ParticleVoxelCache;

// Particles bouncing off up to six planes or off the physics scene.
class CollisionModule : public ParticleSystemModule
{
public:
    enum { kMaxPlanes = 6 };
    // Stored codes outside these and the qualities are read as the nearer end.
    enum class Type : int32_t
    {
        kPlanes = 0,
        kWorld = 1
    };
    enum class Quality : int32_t
    {
        kHigh = 0,
        kMedium = 1,
        kLow = 2
    };

    CollisionModule();
    ~CollisionModule() override;
    static const char* GetTypeString() { return "CollisionModule"; }

    // dampen to [0, 1], bounce to [0, 2], energy loss to [0, 1], radius at least 0.01.
    void CheckConsistency();

    // The frame's planes from the resolving plane transforms, in the simulation space.
    void PreparePlanes(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime);
    void ReleasePlanes() { m_Planes.clear_dealloc(); }
    const dynamic_array<ParticlePlane>& GetPlanes() const { return m_Planes; }
    // The step's collisions of the system's particles from first on: found, answered by
    // bouncing, the collision sub-emitters fired and recorded as events; particles that die or
    // become too slow are removed (their death sub-emitters firing).
    void Update(ParticleSystem& system, size_t first, float dt);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        ParticleSystemModule::Transfer(transfer);
        TransferSettingCode(transfer, type, Type::kWorld, OutsideSettingCode::kNearestEnd, GetTypeString(), "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        TransferSettingCode(transfer, quality, Quality::kLow, OutsideSettingCode::kNearestEnd, GetTypeString(), "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }

    Type type = Type::kPlanes;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;                 // share of the speed lost, no unit
    float bounce = 1.0f;                 // share of the normal speed kept, no unit
    float energyLossOnCollision = 0.0f;  // share of the start lifetime lost, no unit
    float minKillSpeed = 0.0f;           // units per second
    float particleRadius = 0.01f;        // units
    BitField collidesWith = BitField(0xFFFFFFFFu);
    Quality quality = Quality::kHigh;
    float voxelSize = 0.5f;  // units, the side of a cell of the hit cache
    bool collisionMessages = false;

private:
    dynamic_array<ParticlePlane> m_Planes{kMemParticles};
    OwnedPtr<ParticleVoxelCache, kMemParticles> m_Cache;
};
