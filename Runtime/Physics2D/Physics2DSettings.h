#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class PhysicsMaterial2D;

// The global settings of the 2D world (manager-context slot 16): gravity, the default material of
// colliders without one, the solver iterations of each step, whether queries see triggers, and the
// 32 x 32 layer collision matrix (word i bit j set: layers i and j collide).
class Physics2DSettings : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(Physics2DSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultVelocityIterations = 8;
    static constexpr int kDefaultPositionIterations = 3;

    Physics2DSettings(MemLabelId label, ObjectCreationMode mode);

    // Applies the stored gravity to the world.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;

    // Metres per second squared.
    const Vector2f& GetGravity() const { return m_Gravity; }
    // Also the world's; a gravity other than (0, 0) wakes the sleeping dynamic bodies that feel it.
    void SetGravity(const Vector2f& gravity);
    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicsMaterial2D> material) { m_DefaultMaterial = material; }
    // At least 1.
    int GetVelocityIterations() const { return m_VelocityIterations; }
    void SetVelocityIterations(int iterations);
    int GetPositionIterations() const { return m_PositionIterations; }
    void SetPositionIterations(int iterations);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }

    // Layers 0-31; others are logged and change nothing (the getter then returns false).
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // The layers that layer collides with, one bit each.
    uint32_t GetLayerCollisionMask(int layer) const { return m_LayerCollisionMatrix[layer]; }
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

private:
    // Exactly 32 words: missing ones collide with every layer, extra ones go.
    void ResizeLayerMatrix();

    Vector2f m_Gravity;  // metres per second squared
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations = kDefaultVelocityIterations;
    int32_t m_PositionIterations = kDefaultPositionIterations;
    bool m_RaycastsHitTriggers = true;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
};

// Null while no settings are loaded.
Physics2DSettings* GetPhysics2DSettingsPtr();
Physics2DSettings& GetPhysics2DSettings();
