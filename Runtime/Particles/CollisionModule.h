/*
 * Holds the settings of a particle system's collision module and transfers them by name through
 * one template. The transfer functor given to Transfer decides what happens to each field. The
 * order of the calls, the names and the Align steps together make up the stored layout, so a
 * change to any of them affects existing data.
 */
#pragma once

#include "Runtime/Math/BitField.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class Transform;

// Particles bouncing off up to six planes or off the physics scene.
class CollisionModule : public ParticleSystemModule
{
public:
    enum { kMaxPlanes = 6 };
    // Transferred as a plain int through the field type, so existing numbers must keep their
    // meaning. The same holds for Quality.
    enum Type
    {
        kPlanes = 0,
        kWorld = 1
    };
    enum Quality
    {
        kHigh = 0,
        kMedium = 1,
        kLow = 2
    };

    CollisionModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "CollisionModule"; }

    // dampen to [0, 1], bounce to [0, 2], energy loss to [0, 1], radius at least 0.01.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Needs one name for each plane: if kMaxPlanes grows, the entries without a name would be
        // null pointers.
        static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }

    int type = kPlanes;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    // The default is also the smallest radius that CheckConsistency allows.
    float particleRadius = 0.01f;
    // All 32 bits are set by default.
    BitField collidesWith = BitField(0xFFFFFFFFu);
    int quality = kHigh;
    float voxelSize = 0.5f;
    bool collisionMessages = false;
};
