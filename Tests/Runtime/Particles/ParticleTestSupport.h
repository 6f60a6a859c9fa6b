#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/NullPhysics.h"

namespace Tamso
{
class GameObject;
}

namespace ParticleTests
{
// A component that records the "OnParticleCollision" messages its game object gets (the game
// object of each parameter) and, when told to, destroys a game object from its handler. It
// stands in for a collider as well: collision events name it as their receiver.
class CollisionListener : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(MeshFilter);
    CollisionListener(MemLabelId label, ObjectCreationMode mode) : Tamso::Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    std::vector<int> senders;           // instance IDs of the parameter game objects
    Tamso::GameObject* destroyOnMessage = nullptr;
};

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
    // By instance ID: a test may destroy what it made.
    std::vector<int> m_GameObjects;
};

// The physics module as far as particles use it: one gravity.
class FixedGravityPhysics final : public NullPhysics
{
public:
    explicit FixedGravityPhysics(const Vector3f& g) : gravity(g) {}
    Vector3f GetGravity() override { return gravity; }

    Vector3f gravity;
};

// Installs the physics module for the life of the scope.
class PhysicsScope
{
public:
    explicit PhysicsScope(IPhysics& physics) { Seams::Set<IPhysics>(&physics); }
    ~PhysicsScope() { Seams::Set<IPhysics>(nullptr); }
    PhysicsScope(const PhysicsScope&) = delete;
    PhysicsScope& operator=(const PhysicsScope&) = delete;
};

// A particle record with the given lifetimes, everything else zero.
ScriptParticle MakeRecord(float lifetime, float startLifetime, float size = 1.0f);
}
