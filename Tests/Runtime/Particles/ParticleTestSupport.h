#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace Tamso
{
class GameObject;
}

namespace ParticleTests
{
// While set, the stand-in particle renderer cannot be produced.
void SetRendererRefused(bool refused);

// Particle systems on game objects of their own, gone with the fixture.
class ParticleSystemTest : public testing::Test
{
protected:
    ~ParticleSystemTest() override;

    // An active game object with a transform and a particle system (and the stand-in renderer).
    ParticleSystem& NewSystem(const char* name = "Particles");
    // One frame of dt seconds, driven by hand.
    static void Frame(ParticleSystem& system, float dt);

private:
    std::vector<Tamso::GameObject*> m_GameObjects;
};

// The physics module as far as particles use it: one gravity.
class FixedGravityPhysics final : public IPhysics
{
public:
    explicit FixedGravityPhysics(const Vector3f& g) : gravity(g) {}
    void SetRigidbodyState(Tamso::Component&, const RigidbodyState&) override {}
    void GetRigidbodyState(const Tamso::Component&, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(const Tamso::Component&) override { return Vector3f::zero; }
    Vector3f GetGravity() override { return gravity; }
    void* CreateCookedMesh(bool, MemoryStream&) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    void SetCapsuleColliderHeight(Tamso::Component&, float) override {}
    ScriptingObjectPtr ConvertCollisionToScripting(const ContactRecord&) override { return nullptr; }
    int GetColliderMaterial(const Tamso::Component&) override { return 0; }
    int GetMeshColliderMesh(const Tamso::Component&) override { return 0; }
    bool CookMesh(const Mesh&, bool, const Matrix4x4f&, uint32_t, MemoryStream&) override { return false; }
    void* CookAndCreateMesh(const Mesh&, bool, const Matrix4x4f&, uint32_t) override { return nullptr; }
    MemoryStream* CookToNewStream(const Mesh&, bool) override { return nullptr; }
    void DeleteStream(MemoryStream*) override {}
    void ReleaseHeightField(void*) override {}
    void* CreateHeightField(const PhysicsKit::HeightFieldDesc&) override { return nullptr; }
    bool ReloadHeightField(void*, const PhysicsKit::HeightFieldDesc&) override { return false; }
    bool ReplaceHeightFieldSamples(void*, const PhysicsKit::HeightFieldRegion&) override { return false; }
    void SkinnedClothSkinning(Tamso::Component&, const Vector3f*, const Vector3f*, const Vector4f*, int) override {}

    Vector3f gravity;
};

// Installs the physics module for the life of the scope.
class PhysicsScope
{
public:
    explicit PhysicsScope(IPhysics& physics) { SetIPhysics(&physics); }
    ~PhysicsScope() { SetIPhysics(nullptr); }
    PhysicsScope(const PhysicsScope&) = delete;
    PhysicsScope& operator=(const PhysicsScope&) = delete;
};

// A particle record with the given lifetimes, everything else zero.
ScriptParticle MakeRecord(float lifetime, float startLifetime, float size = 1.0f);
}
