#pragma once

#include <cstddef>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/IntrusiveList.h"

// The serialized settings of a legacy emitter, with their defaults.
struct ParticleEmitterSettings
{
    float minSize = 0.1f;             // units
    float maxSize = 0.1f;
    float minEnergy = 3.0f;           // seconds
    float maxEnergy = 3.0f;
    float minEmission = 50.0f;        // particles per second
    float maxEmission = 50.0f;
    float emitterVelocityScale = 0.05f;  // a factor of the emitter's velocity, no unit
    Vector3f worldVelocity = Vector3f::zero;    // units per second
    Vector3f localVelocity = Vector3f::zero;
    Vector3f tangentVelocity = Vector3f::zero;
    Vector3f rndVelocity = Vector3f::zero;
    bool useWorldSpace = true;
    bool rndRotation = false;
    float rndAngularVelocity = 0.0f;  // degrees per second
    float angularVelocity = 0.0f;     // degrees per second
    bool oneShot = false;
};

// The base of the legacy emitter shapes: it owns the particles and their info block, emits at a
// rate (or in one-shot bursts) and, once a frame, runs its game object's animator, collider and
// renderer over them. Active emitters are listed in the order they became active and updated
// in that order. Main thread only.
class ParticleEmitter : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(ParticleEmitter, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The most particles an emitter holds.
    enum { kMaxParticles = 16250 };

    ParticleEmitter(MemLabelId label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    // The emitter-core generator's reset after level loads.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;

    // One update: emission, then the animator, the collider and the renderer's refresh. Nothing
    // on an inactive game object or while disabled.
    void UpdateEmitter(float deltaTime);

    void SetEmit(bool emit);
    bool IsEmitting() const { return m_Emit; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEnabled() const { return m_Enabled; }
    void ClearParticles();
    size_t GetParticleCount() const { return m_Particles.size(); }
    // Particles [first, first + count) into destination[first ...]; out of range logs
    // "Reading out of bounds particles" and copies nothing.
    void ReadParticles(ScriptLegacyParticle* destination, int first, int count) const;
    // The first 16250 records become the particles, those without energy dropped.
    void WriteParticles(const ScriptLegacyParticle* source, int count);
    // Both emitter positions at the game object's (world space) or the origin.
    void ResetEmitterPositions();

    // Emission.
    void EmitForFrame(float deltaTime);
    // Up to count new particles set up by the shape (none past 16250).
    void EmitParticles(int count, float inverseDeltaTime);
    // A script's emission of count particles from the present position, without the emitter's
    // own motion.
    void EmitFromScript(int count);
    // A script's emission of one particle as given; nothing when full.
    void EmitOne(const Vector3f& position, const Vector3f& velocity, float size, float energy, ColorRGBA32 color, float rotationDegrees,
                 float angularVelocityDegrees);

    ParticleArray& GetParticles() { return m_Particles; }
    const ParticleArray& GetParticles() const { return m_Particles; }
    LegacyParticleInfo& GetInfo() { return m_Info; }
    const LegacyParticleInfo& GetInfo() const { return m_Info; }
    ParticleEmitterSettings& GetSettings() { return m_Settings; }
    const ParticleEmitterSettings& GetSettings() const { return m_Settings; }
    float GetEmissionRemainder() const { return m_EmissionRemainder; }
    bool IsInUpdateList() const { return m_ListNode.IsInList(); }

    // The emitters' frame: every listed emitter updated with the frame's delta time (nothing
    // below 0.0001 s), then the collision messages gathered on the way are sent.
    static void UpdateAll();
    // A script's simulation step: one update, then its collision messages.
    void Simulate(float deltaTime);
    // "OnParticleCollision" to the receiver game object with the other as its argument, held
    // until the walk over the emitters ends (handlers may destroy emitters and objects).
    static void QueueCollisionMessage(int receiverGameObjectID, int argumentGameObjectID);
    static void SendQueuedCollisionMessages();

protected:
    // Initializes particles [firstIndex, end) from the emitter velocity v and rotation R.
    virtual void SetupNewParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                   size_t firstIndex) = 0;

    // Shared steps of the shapes, drawing from the shape's generator.
    void InitializeEnergy(Rand& rand, Particle& particle, float deltaTime) const;
    // Start position spread over the step and over the way the emitter moved.
    void SpreadAlongPath(Rand& rand, Particle& particle, const Vector3f& velocity, float deltaTime) const;
    void AddRandomVelocity(Rand& rand, Particle& particle, const Matrix3x3f& rotation) const;
    // Rotation, angular velocity, white colour and size, in this order.
    void FinishParticle(Rand& rand, Particle& particle) const;

private:
    void ComputeEmitVelocity(Vector3f& velocity, Matrix3x3f& rotation, float inverseDeltaTime);
    bool HasActiveGameObject() const;
    void UpdateListMembership();

    Vector3f m_EmitterPosition = Vector3f::zero;
    Vector3f m_PreviousEmitterPosition = Vector3f::zero;
    ParticleArray m_Particles;
    LegacyParticleInfo m_Info;
    float m_EmissionRemainder = 0.0f;
    ParticleEmitterSettings m_Settings;
    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_FirstEmit = true;
    ListNode<ParticleEmitter> m_ListNode;
};

// A unit-ball sample from three draws: z, the angle, then the radius fraction between r0 and
// r1, of which the cube root is taken.
struct UnitBallSample
{
    float s;    // sqrt(1 - z^2)
    float z;
    float phi;  // radians
    float rho;  // the cube root of the radius fraction
    Vector3f Scaled(const Vector3f& scale) const;
};
UnitBallSample SampleUnitBall(Rand& rand, float r0, float r1);

// The frame's legacy emitter update for the player loop.
void UpdateLegacyParticleEmitters();
// The delta time of an emission step: 1/dt above 0.00001, else 1.
float InverseDeltaTime(float deltaTime);
void RegisterParticleEmitterClass();
