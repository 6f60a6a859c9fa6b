/*
 * Bounces legacy particles off the scene's colliders by casting one ray per particle over its
 * latest step. CollideParticles works in world space, converting local particles on the way in and
 * back out, and changes the emitter's array in place: survivors get a new position, velocity and
 * energy, the others are removed. Collision messages are only queued on the emitter class during
 * the loop, to be sent later.
 */
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Shorter steps are not tested.
constexpr float kMinimumTravel = 0.00001f;
// A bounced particle sits this share of its size above the surface.
constexpr float kSurfaceOffset = 0.51f;

// Gives 0 when the ID no longer resolves, is not a component's or has no game object; the caller
// then queues no message.
int GameObjectIDOfComponent(int componentID)
{
    Object* const object = Object::IDToPointer(componentID);
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), ClassID(Component)))
        return 0;
    const Tamso::GameObject* const gameObject = static_cast<Tamso::Component*>(object)->GetGameObject();
    return gameObject != nullptr ? gameObject->GetInstanceID() : 0;
}
}

WorldParticleCollider::WorldParticleCollider(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
}

WorldParticleCollider::~WorldParticleCollider() = default;

template<class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(bounceFactor, "m_BounceFactor");
    transfer.Transfer(collisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(collidesWith, "m_CollidesWith");
    transfer.Transfer(sendCollisionMessage, "m_SendCollisionMessage");
    // Pads the stream after the bool so that the next float starts aligned; removing it would
    // change the serialized layout.
    transfer.Align();
    transfer.Transfer(minKillVelocity, "m_MinKillVelocity");
}

IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

void WorldParticleCollider::Reset()
{
    Super::Reset();
    minKillVelocity = 0.0f;
    bounceFactor = 0.5f;
    collisionEnergyLoss = 0.0f;
    collidesWith = BitField(~0u);
    sendCollisionMessage = false;
}

void WorldParticleCollider::CollideParticles(ParticleArray& particles, LegacyParticleInfo& info, float dt)
{
    IRaycast* const raycast = Seams::Get<IRaycast>();
    Tamso::GameObject* const gameObject = GetGameObject();
    if (raycast == nullptr || gameObject == nullptr)
        return;
    const float minKillSquared = minKillVelocity * minKillVelocity;
    const bool local = !info.useWorldSpace;
    Matrix4x4f toWorld, toLocal;
    toWorld.SetIdentity();
    toLocal.SetIdentity();
    if (local && gameObject->GetTransform() != nullptr)
    {
        // Scale is left out, so lengths such as particle size and speed mean the same in both
        // spaces.
        gameObject->GetTransform()->GetLocalToWorldMatrixNoScale(toWorld);
        Matrix4x4f::InvertAffine(toWorld, toLocal);
    }
    // The index advances only for particles that stay, as a removal puts another particle into
    // slot i.
    for (size_t i = 0; i < particles.size();)
    {
        Particle& particle = particles[i];
        const Vector3f p = local ? toWorld.MultiplyPoint3(particle.position) : particle.position;
        const Vector3f v = local ? toWorld.MultiplyVector3(particle.velocity) : particle.velocity;
        const Vector3f d = v * dt;
        const float length = Magnitude(d);
        IRaycast::Hit hit;
        // The ray starts one step behind the particle and ends half its size ahead. At speed 10,
        // dt 0.02 and size 0.1 it is 0.2 + 0.05 = 0.25 long. The length test must come first, as
        // it keeps d / length from dividing by zero.
        if (length < kMinimumTravel ||
            !raycast->RaycastClosest(Ray(p - d, d / length), length + particle.size * 0.5f, collidesWith.m_Bits, hit))
        {
            ++i;
            continue;
        }
        const Vector3f b = v * bounceFactor;
        // Mirrors the scaled velocity about the surface. With v (3, -4, 0), normal (0, 1, 0) and
        // factor 0.5, b is (1.5, -2, 0) and the result (1.5, 2, 0).
        const Vector3f bounced = b - hit.normal * (2.0f * Dot(hit.normal, b));
        const Vector3f placed = hit.point + hit.normal * (particle.size * kSurfaceOffset);
        particle.position = local ? toLocal.MultiplyPoint3(placed) : placed;
        particle.velocity = local ? toLocal.MultiplyVector3(bounced) : bounced;
        if (sendCollisionMessage)
        {
            const int otherID = GameObjectIDOfComponent(hit.colliderInstanceID);
            if (otherID != 0)
            {
                // Each side is told about the other. This comes before the energy test, so a
                // particle that dies from the hit still reports it.
                ParticleEmitter::QueueCollisionMessage(gameObject->GetInstanceID(), otherID);
                ParticleEmitter::QueueCollisionMessage(otherID, gameObject->GetInstanceID());
            }
        }
        particle.energy -= collisionEnergyLoss;
        // The speed is taken after the bounce factor. With energy 3 and a loss of 1, the third hit
        // brings the energy to 0 and removes the particle.
        if (particle.energy <= 0.0f || SqrMagnitude(bounced) < minKillSquared)
        {
            // The last particle fills the gap, so order is not kept, and it is tested next at the
            // same index.
            particle = particles.back();
            particles.pop_back();
            continue;
        }
        // The bounce can move a particle outside the bounds gathered so far; the position is in
        // the particles' own space, as the bounds are.
        info.ExtendBounds(particle.position);
        ++i;
    }
}

void RegisterWorldParticleColliderClass()
{
    RegisterClassImplementation<WorldParticleCollider>();
}
