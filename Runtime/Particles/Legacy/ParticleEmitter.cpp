/*
 * Runs the legacy particle emitters: it decides how many particles are born in a frame, gives them
 * the values common to all shapes and drives the companion components. UpdateAll walks the list of
 * active emitters, and UpdateEmitter fills the shared info, emits, then calls the animator and the
 * collider and notifies the renderer. Emission goes from EmitForFrame or EmitFromScript through
 * EmitParticles to the shape's SetupNewParticles, which uses the protected steps near the end.
 * Collision messages are queued during the update and sent after it, since their handlers may
 * change or destroy emitters.
 */
#include "Runtime/Particles/Legacy/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Shorter frames leave every emitter as it is.
constexpr float kMinimumEmitterFrameTime = 0.0001f;
constexpr float kMaxEnergy = 1e20f;
constexpr uint32_t kEmitterSeed = 5;

// The active emitters, in the order they became active.
List<ParticleEmitter> s_ActiveEmitters;

struct LegacyCollisionMessage
{
    // Instance IDs rather than pointers, because either object may be gone by the time the message
    // is sent.
    int receiverGameObjectID;
    int argumentGameObjectID;
};
dynamic_array<LegacyCollisionMessage> s_CollisionMessages(kMemParticles);

Rand& EmitterRand()
{
    static Rand rand(kEmitterSeed);
    return rand;
}

void ResetEmitterRand()
{
    EmitterRand().SetSeed(kEmitterSeed);
}

float ClampEnergy(float energy)
{
    // NaN fails the comparison, and fmin then returns the other operand, so it ends as kMaxEnergy.
    return energy < 0.0f ? 0.0f : std::fmin(energy, kMaxEnergy);
}

// The unsigned conversion of the emission counts: truncated, negative and NaN give 0.
unsigned ToCount(float value)
{
    // 4294967040 is the largest float below 2^32. Converting a larger value to unsigned would be
    // undefined behaviour.
    return value > 0.0f ? static_cast<unsigned>(std::fmin(value, 4294967040.0f)) : 0u;
}

Matrix3x3f RotationMatrix(const Quaternionf& rotation)
{
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    return matrix;
}
}

void LegacyParticleInfo::ResetBounds()
{
    // The inverted infinite box is the neutral start for ExtendBounds: the first position replaces
    // both corners.
    const float infinity = std::numeric_limits<float>::infinity();
    boundsMin = Vector3f(infinity, infinity, infinity);
    boundsMax = Vector3f(-infinity, -infinity, -infinity);
}

void LegacyParticleInfo::ExtendBounds(const Vector3f& position)
{
    boundsMin = Min(boundsMin, position);
    boundsMax = Max(boundsMax, position);
}

unsigned char LegacyColorByte(float channel)
{
    // The comparison is false for NaN, which therefore becomes 0. Adding 0.5 before the cut
    // rounds: 0.5 gives 127.5 + 0.5 = 128.
    const float clamped = channel > 0.0f ? std::fmin(channel, 1.0f) : 0.0f;
    return static_cast<unsigned char>(static_cast<unsigned>(clamped * 255.0f + 0.5f));
}

float InverseDeltaTime(float deltaTime)
{
    // For a frame of nearly no length the factor is 1 instead of a huge number, so the emitter's
    // movement is not blown up into an extreme velocity.
    return deltaTime > 0.00001f ? 1.0f / deltaTime : 1.0f;
}

Vector3f UnitBallSample::Scaled(const Vector3f& scale) const
{
    // s, phi and z describe a point on the unit sphere and rho its distance from the centre.
    // Scaling per axis turns the ball into an ellipsoid.
    return Vector3f(s * std::cos(phi) * scale.x, s * std::sin(phi) * scale.y, z * scale.z) * rho;
}

UnitBallSample SampleUnitBall(Rand& rand, float r0, float r1)
{
    UnitBallSample sample;
    // A uniform height z with a uniform angle spreads points evenly over a sphere. The draws
    // happen in this order; swapping them would change the results for a given seed.
    sample.z = RangedRandom(rand, -1.0f, 1.0f);
    sample.phi = RangedRandom(rand, 0.0f, 2.0f * 3.1415927f);
    // r0 and r1 are cubes of radii. Volume grows with the cube of the radius, so the cube root
    // fills the ball evenly: a draw of 0.125 gives radius 0.5, and an eighth of the points lie
    // within it.
    sample.rho = std::cbrt(RangedRandom(rand, r0, r1));
    // fmax guards the square root against a slightly negative value from rounding when z is close
    // to 1 or -1.
    sample.s = std::sqrt(std::fmax(1.0f - sample.z * sample.z, 0.0f));
    return sample;
}

ParticleEmitter::ParticleEmitter(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_Particles(kMemParticles), m_ListNode(this)
{
}

ParticleEmitter::~ParticleEmitter() = default;

template<class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    ParticleEmitterSettings& s = m_Settings;
    // The names and the order of these calls define the stored layout, so changing either affects
    // existing data.
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaFlagHidden);
    transfer.Transfer(m_Emit, "m_Emit", kMetaFlagEditableSetting);
    transfer.Align();
    transfer.Transfer(s.minSize, "minSize", kMetaFlagEditableSetting);
    transfer.Transfer(s.maxSize, "maxSize", kMetaFlagEditableSetting);
    transfer.Transfer(s.minEnergy, "minEnergy", kMetaFlagEditableSetting);
    transfer.Transfer(s.maxEnergy, "maxEnergy", kMetaFlagEditableSetting);
    transfer.Transfer(s.minEmission, "minEmission", kMetaFlagEditableSetting);
    transfer.Transfer(s.maxEmission, "maxEmission", kMetaFlagEditableSetting);
    transfer.Transfer(s.worldVelocity, "worldVelocity", kMetaFlagEditableSetting);
    transfer.Transfer(s.localVelocity, "localVelocity", kMetaFlagEditableSetting);
    transfer.Transfer(s.rndVelocity, "rndVelocity", kMetaFlagEditableSetting);
    transfer.Transfer(s.emitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(s.tangentVelocity, "tangentVelocity");
    transfer.Transfer(s.angularVelocity, "angularVelocity", kMetaFlagEditableSetting);
    transfer.Transfer(s.rndAngularVelocity, "rndAngularVelocity", kMetaFlagEditableSetting);
    transfer.Transfer(s.rndRotation, "rndRotation", kMetaFlagEditableSetting);
    transfer.Transfer(s.useWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(s.oneShot, "m_OneShot");
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

void ParticleEmitter::InitializeClass()
{
    GetGlobalCallbacks().didLoadLevel.Register(&ResetEmitterRand);
}

void ParticleEmitter::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel.Unregister(&ResetEmitterRand);
    // The list and the message queue are static and would otherwise keep their contents after the
    // class is shut down.
    s_ActiveEmitters.Clear();
    s_CollisionMessages.clear_dealloc();
}

bool ParticleEmitter::HasActiveGameObject() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void ParticleEmitter::UpdateListMembership()
{
    const bool listed = HasActiveGameObject();
    // Does nothing when the list already agrees, so it can be called after any change without
    // adding a node twice or moving an emitter within the order.
    if (listed == m_ListNode.IsInList())
        return;
    if (listed)
        s_ActiveEmitters.PushBack(m_ListNode);
    else
        m_ListNode.RemoveFromList();
}

void ParticleEmitter::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (HasActiveGameObject())
        ResetEmitterPositions();
    // A one-shot emitter fires only while it has no particles, so clearing them lets the burst
    // start afresh.
    if (m_Settings.oneShot)
        ClearParticles();
    UpdateListMembership();
}

void ParticleEmitter::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // After reactivation the animator must see emission again before hadEverEmitted can count
    // towards destroying the game object.
    m_Info.hadEverEmitted = false;
    m_ListNode.RemoveFromList();
}

// ---- the frame ----

void UpdateLegacyParticleEmitters()
{
    ParticleEmitter::UpdateAll();
}

void ParticleEmitter::UpdateAll()
{
    const TimeManager* const time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // Written as a negated comparison so that a NaN step is refused too.
    if (!(dt >= kMinimumEmitterFrameTime))
        return;
    // No script runs during the walk: the collision messages wait for its end.
    for (List<ParticleEmitter>::Node* node = s_ActiveEmitters.Begin(); node != s_ActiveEmitters.End();)
    {
        // Taken before the update, so the walk can go on even if the current emitter leaves the
        // list.
        List<ParticleEmitter>::Node* const next = node->GetNext();
        node->GetOwner()->UpdateEmitter(dt);
        node = next;
    }
    SendQueuedCollisionMessages();
}

void ParticleEmitter::Simulate(float deltaTime)
{
    // Uses the given step as it is, without the minimum frame time of UpdateAll. Collision
    // handlers run before this returns.
    UpdateEmitter(deltaTime);
    SendQueuedCollisionMessages();
}

void ParticleEmitter::QueueCollisionMessage(int receiverGameObjectID, int argumentGameObjectID)
{
    s_CollisionMessages.push_back({receiverGameObjectID, argumentGameObjectID});
}

void ParticleEmitter::SendQueuedCollisionMessages()
{
    if (s_CollisionMessages.empty())
        return;
    // The queue is emptied by the swap before any handler runs. A handler that calls Simulate
    // queues into the emptied array and cannot disturb the one walked here.
    dynamic_array<LegacyCollisionMessage> messages(kMemTempAlloc);
    messages.swap(s_CollisionMessages);
    for (const LegacyCollisionMessage& message : messages)
    {
        // Looked up again before every message: a handler may have destroyed either.
        Object* const receiver = Object::IDToPointer(message.receiverGameObjectID);
        Object* const argument = Object::IDToPointer(message.argumentGameObjectID);
        if (receiver == nullptr || argument == nullptr)
            continue;
        MessageData data = MessageData::FromObject(argument, ClassID(GameObject));
        static_cast<Tamso::GameObject*>(receiver)->SendMessageToComponents(kOnParticleCollision, data);
    }
}

void ParticleEmitter::UpdateEmitter(float deltaTime)
{
    Tamso::GameObject* const gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive() || !m_Enabled)
        return;
    // Written before emission and animation because both companions read it. The animator may
    // replace maxParticleSize with a larger bound to allow for growth.
    m_Info.maxEmitterParticleSize = m_Info.maxParticleSize = m_Settings.maxSize;
    m_Info.maxEnergy = ClampEnergy(m_Settings.maxEnergy);
    m_Info.useWorldSpace = m_Settings.useWorldSpace;
    if (m_Emit)
        m_Info.hadEverEmitted = true;
    m_Info.isEmitting = m_Emit;

    ParticleAnimator* const animator = static_cast<ParticleAnimator*>(gameObject->QueryComponentDerivedFrom(ClassID(ParticleAnimator)));
    if (m_Emit)
    {
        // An empty one-shot emitter that is due for destruction must not fire again. A new burst
        // would fill the array before the animator looks at it, and the animator destroys the game
        // object only when the array is empty.
        if (animator == nullptr || !m_Settings.oneShot || !m_Particles.empty() || !animator->IsReadyToDestroy(m_Info))
            EmitForFrame(deltaTime);
    }
    // Follows emission, so new particles are aged in the frame of their birth; InitializeEnergy
    // adds the step to their energy to make up for it.
    if (animator != nullptr)
        animator->AnimateParticles(m_Particles, m_Info, deltaTime);
    if (WorldParticleCollider* const collider =
            static_cast<WorldParticleCollider*>(gameObject->QueryComponentDerivedFrom(ClassID(WorldParticleCollider))))
        collider->CollideParticles(m_Particles, m_Info, deltaTime);
    if (ParticleRenderer* const renderer = static_cast<ParticleRenderer*>(gameObject->QueryComponentDerivedFrom(ClassID(ParticleRenderer))))
        renderer->SetTransformChangePending(true);
}

void ParticleEmitter::ResetEmitterPositions()
{
    if (m_Settings.useWorldSpace && GetGameObject() != nullptr && GetGameObject()->GetTransform() != nullptr)
        m_EmitterPosition = GetGameObject()->GetTransform()->GetPosition();
    else
        m_EmitterPosition = Vector3f::zero;
    // Equal positions mean no path and no emitter velocity, so nothing is smeared between an old
    // place and the current one.
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateListMembership();
    // While emission is off, EmitForFrame does not track the emitter. Without the reset, the first
    // new particles would be spread from the place where emission stopped.
    if (emit)
        ResetEmitterPositions();
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    UpdateListMembership();
}

// ---- script access ----

void ParticleEmitter::ReadParticles(ScriptLegacyParticle* destination, int first, int count) const
{
    // The sum is formed in size_t, so a large first plus a large count cannot overflow int. On
    // failure the destination is not written.
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > m_Particles.size())
    {
        ErrorString("Reading out of bounds particles");
        return;
    }
    for (int i = first; i < first + count; ++i)
    {
        const Particle& p = m_Particles[i];
        ScriptLegacyParticle& out = destination[i];
        out.position = p.position;
        out.velocity = p.velocity;
        out.size = p.size;
        out.rotation = LegacyRadiansToDegrees(p.rotation);
        out.angularVelocity = LegacyRadiansToDegrees(p.angularVelocity);
        out.energy = p.energy;
        out.startEnergy = p.startEnergy;
        out.color = ColorRGBAf(p.color.r / 255.0f, p.color.g / 255.0f, p.color.b / 255.0f, p.color.a / 255.0f);
    }
}

void ParticleEmitter::WriteParticles(const ScriptLegacyParticle* source, int count)
{
    if (count > kMaxParticles)
    {
        ErrorStringObject(FormatString("You are assigning more than %d particles", static_cast<int>(kMaxParticles)).c_str(), this);
        count = kMaxParticles;
    }
    count = std::max(count, 0);
    m_Info.ResetBounds();
    m_Particles.resize_uninitialized(static_cast<size_t>(count));
    // k is the next slot to fill and moves on only past a living particle, so a dead one is
    // overwritten by its successor. Energies of 2, 0 and 3 leave two particles, and the last
    // resize cuts off the rest.
    size_t k = 0;
    for (int i = 0; i < count; ++i)
    {
        const ScriptLegacyParticle& in = source[i];
        Particle& p = m_Particles[k];
        p.position = in.position;
        p.velocity = in.velocity;
        m_Info.ExtendBounds(in.position);
        p.size = in.size;
        p.rotation = LegacyDegreesToRadians(in.rotation);
        p.angularVelocity = LegacyDegreesToRadians(in.angularVelocity);
        p.energy = in.energy;
        // Keeps startEnergy from falling below energy, so the remaining share of life, which
        // drives the colour keys, does not exceed 1.
        p.startEnergy = std::fmax(in.energy, in.startEnergy);
        p.color = ColorRGBA32(LegacyColorByte(in.color.r), LegacyColorByte(in.color.g), LegacyColorByte(in.color.b), LegacyColorByte(in.color.a));
        if (in.energy > 0.0f)
            ++k;
    }
    m_Particles.resize_uninitialized(k);
}

// ---- emission ----

void ParticleEmitter::EmitForFrame(float deltaTime)
{
    const float limit = static_cast<float>(kMaxParticles);
    // The number of particles alive at once that the settings can call for. A one-shot rounds
    // maxEmission to the nearest count; otherwise rate times lifetime is rounded up, so 2.5 per
    // second over 3 seconds, 7.5, gives 8.
    const unsigned wish = m_Settings.oneShot ? ToCount(std::fmin(m_Settings.maxEmission, limit) + 0.5f)
                                             : ToCount(std::fmin(m_Settings.maxEmission * m_Settings.maxEnergy, limit) + 0.99999994f);
    m_Particles.reserve(wish);
    const float rate = std::fmin(RangedRandom(EmitterRand(), m_Settings.minEmission, m_Settings.maxEmission), static_cast<float>(wish));
    unsigned count;
    if (!m_Settings.oneShot)
    {
        // The fraction is carried to the next frame, so low rates still emit: 50 per second over
        // 0.03 seconds with 0.2 left over is 1.7, which emits one particle and keeps 0.7.
        const float total = rate * deltaTime + m_EmissionRemainder;
        count = ToCount(total);
        m_EmissionRemainder = total - static_cast<float>(count);
    }
    else
    {
        // Nothing is added until the whole previous burst has died.
        count = m_Particles.empty() ? ToCount(rate + 0.5f) : 0u;
    }
    const size_t room = m_Particles.capacity() > m_Particles.size() ? m_Particles.capacity() - m_Particles.size() : 0;
    // Emission stays within the reserved capacity. Particles that do not fit are dropped and are
    // not added to the remainder.
    count = static_cast<unsigned>(std::min<size_t>(count, room));
    if (m_Settings.useWorldSpace && GetGameObject()->GetTransform() != nullptr)
    {
        // m_EmitterPosition still holds the place of the last emitting frame, so the pair spans
        // the path travelled since. In the emitter's own space there is no path, and both are
        // zero.
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = GetGameObject()->GetTransform()->GetPosition();
    }
    else
    {
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f::zero;
    }
    if (count >= 1)
        EmitParticles(static_cast<int>(count), InverseDeltaTime(deltaTime));
}

void ParticleEmitter::EmitParticles(int count, float inverseDeltaTime)
{
    if (count <= 0)
        return;
    if (m_FirstEmit)
    {
        // The first emission has no earlier place to come from, so it starts with an empty path.
        ResetEmitterPositions();
        m_FirstEmit = false;
    }
    const size_t oldCount = m_Particles.size();
    const size_t newCount = std::min(oldCount + static_cast<size_t>(count), static_cast<size_t>(kMaxParticles));
    if (newCount == oldCount)
        return;
    // New particles start zeroed, and the shape fills those from oldCount on. One velocity and one
    // rotation serve the whole batch.
    m_Particles.resize_initialized(newCount, Particle{});
    Vector3f velocity;
    Matrix3x3f rotation;
    ComputeEmitVelocity(velocity, rotation, inverseDeltaTime);
    SetupNewParticles(m_Particles, velocity, rotation, oldCount);
}

void ParticleEmitter::EmitFromScript(int count)
{
    // The reset and the zero factor both remove the emitter's movement, so a scripted burst starts
    // at the current place without inherited velocity.
    ResetEmitterPositions();
    EmitParticles(count, 0.0f);
}

void ParticleEmitter::EmitOne(const Vector3f& position, const Vector3f& velocity, float size, float energy, ColorRGBA32 color,
                              float rotationDegrees, float angularVelocityDegrees)
{
    // At the limit the particle is silently left out. Position and velocity are taken as already
    // being in the particles' space, and the energy gets no extra step as it does in
    // InitializeEnergy.
    if (m_Particles.size() >= static_cast<size_t>(kMaxParticles))
        return;
    Particle particle;
    particle.position = position;
    particle.velocity = velocity;
    particle.size = size;
    particle.rotation = LegacyDegreesToRadians(rotationDegrees);
    particle.angularVelocity = LegacyDegreesToRadians(angularVelocityDegrees);
    particle.energy = particle.startEnergy = energy;
    particle.color = color;
    m_Particles.push_back(particle);
    m_Info.ExtendBounds(position);
    UpdateListMembership();
}

void ParticleEmitter::ComputeEmitVelocity(Vector3f& velocity, Matrix3x3f& rotation, float inverseDeltaTime)
{
    const Transform* const transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    const Quaternionf worldRotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    if (m_Settings.useWorldSpace)
    {
        if (transform != nullptr)
            m_EmitterPosition = transform->GetPosition();
        rotation = RotationMatrix(worldRotation);
        // The emitter's own speed is its movement times the inverse step: 0.5 units in 0.02
        // seconds is 25 units per second, and a scale of 0.1 passes on 2.5.
        velocity = rotation.MultiplyVector3(m_Settings.localVelocity) + m_Settings.worldVelocity +
                   (m_EmitterPosition - m_PreviousEmitterPosition) * inverseDeltaTime * m_Settings.emitterVelocityScale;
    }
    else
    {
        // The particles' space already turns with the emitter, so shapes need no rotation, and the
        // world velocity is brought into that space by the inverse rotation.
        rotation.SetIdentity();
        velocity = m_Settings.localVelocity + RotateVectorByQuat(Conjugate(worldRotation), m_Settings.worldVelocity);
    }
}

// ---- the shapes' shared steps ----

void ParticleEmitter::InitializeEnergy(Rand& rand, Particle& particle, float deltaTime) const
{
    const float energy = ClampEnergy(RangedRandom(rand, m_Settings.minEnergy, m_Settings.maxEnergy));
    // The animator subtracts the same step later in the frame, and the extra 0.001 keeps a
    // particle of zero energy alive through it. With 3 seconds and a step of 0.02, energy starts
    // at 3.021 and startEnergy at 3.
    particle.energy = energy + deltaTime + 0.001f;
    particle.startEnergy = energy;
}

void ParticleEmitter::SpreadAlongPath(Rand& rand, Particle& particle, const Vector3f& velocity, float deltaTime) const
{
    // Assigns the position, so shapes add their offset afterwards. The two draws act as a random
    // birth time within the frame and a random place on the emitter's path, which avoids clumps at
    // one point per frame.
    particle.position = m_PreviousEmitterPosition;
    particle.position += velocity * RangedRandom(rand, 0.0f, deltaTime);
    particle.position += (m_EmitterPosition - m_PreviousEmitterPosition) * rand.GetFloat();
}

void ParticleEmitter::AddRandomVelocity(Rand& rand, Particle& particle, const Matrix3x3f& rotation) const
{
    // The range from 1 to 0 covers the whole ball, which rndVelocity stretches per axis before the
    // rotation brings it into the particles' space.
    const UnitBallSample sample = SampleUnitBall(rand, 1.0f, 0.0f);
    particle.velocity += rotation.MultiplyVector3(sample.Scaled(m_Settings.rndVelocity));
}

void ParticleEmitter::FinishParticle(Rand& rand, Particle& particle) const
{
    // The draw is made only when rndRotation is on, so switching it shifts the random numbers used
    // for everything after it.
    particle.rotation = m_Settings.rndRotation ? RangedRandom(rand, 0.0f, 2.0f * 3.1415927f) : 0.0f;
    const float degrees =
        m_Settings.angularVelocity + RangedRandom(rand, -m_Settings.rndAngularVelocity, m_Settings.rndAngularVelocity);
    // Degrees per second become radians per second: 90 / 360 * 2 * pi is about 1.571.
    particle.angularVelocity = (degrees / 360.0f * 2.0f) * 3.1415927f;
    particle.color = ColorRGBA32(255, 255, 255, 255);
    particle.size = RangedRandom(rand, m_Settings.minSize, m_Settings.maxSize);
}

void RegisterParticleEmitterClass()
{
    RegisterClassImplementation<ParticleEmitter>(&ParticleEmitter::InitializeClass, nullptr, &ParticleEmitter::CleanupClass);
}
