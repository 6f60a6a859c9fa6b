#pragma once

#include <cstddef>

#include "Runtime/Math/Random.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/Curves/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;
class ParticleArrays;
struct ParticleSystemRuntime;
struct ParticleSystemSettings;

// How a wind zone blows, as the zone stores it: any other value blows nowhere.
enum ParticleWindMode : int
{
    kParticleWindDirectional = 0,  // along the zone's forward axis
    kParticleWindSpherical = 1     // towards the zone's position
};

// A wind zone as the wind module reads it in one frame.
struct ParticleWindZone
{
    Vector3f position;   // world space
    Vector3f forward;    // the zone's local-to-world z column, not normalized
    ParticleWindMode mode;
    float radius;        // units
    float strength;      // the main wind with its pulse: units per second squared per unit of forward
};

// The matrix taking a module's vectors into the simulation space: the identity when both agree,
// localToWorld for a local module in a world-space system, worldToLocal for a world module in a
// local-space system. False for the identity.
bool GetModuleSpaceMatrix(Matrix4x4f& out, bool moduleInWorldSpace, const ParticleSystemSettings& settings,
                          const ParticleSystemRuntime& runtime);

// The modules that move particles beyond their own velocity: a velocity and a force over life
// (per axis, in the system's or in world space), the scene's wind, and a speed limit.

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "VelocityModule"; }

    // moduleVelocity of particles [from, to) gains the curves at their age.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                size_t from, size_t to) const;

    // The procedural form over every particle: position gains the start lifetime times the
    // curves' integrals over the normalized age, moduleVelocity the curves at that age.
    void ApplyProcedural(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles) const;
    // The box of the travel the module can cause over a life of lifetime seconds (the curves'
    // integral ranges times it), in the system's space: a box in world space is taken through
    // the inverse of localToWorld.
    void GetBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld, float lifetime) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    MinMaxCurve x;  // units per second
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ForceModule"; }

    // velocity of particles [from, to) gains dt times the curves at their age; with
    // randomizePerFrame the blends are drawn anew from the module's generator every step.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                size_t from, size_t to, float dt);

    // The procedural form over every particle: position gains the start lifetime squared times
    // the curves' double integrals over the normalized age, velocity the start lifetime times
    // their integrals.
    void ApplyProcedural(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles) const;
    // The box of the travel the module can cause over a life of lifetime seconds (the curves'
    // double integral ranges times its square), as for the velocity module.
    void GetBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld, float lifetime) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    MinMaxCurve x;  // units per second squared
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Never reseeded: its sequence runs on over the system's life.
    Rand random;
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ExternalForcesModule"; }

    // The frame's wind-zone records from the global list, at the game time since the level load.
    void PrepareWindZones();
    void ReleaseWindZones() { m_WindZones.clear_dealloc(); }
    const dynamic_array<ParticleWindZone>& GetWindZones() const { return m_WindZones; }
    // Every zone pushes the particles [from, to): directional ones along their axis, spherical
    // ones towards their centre while their sphere meets the system's bounds.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                size_t from, size_t to, float dt) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    float multiplier = 1.0f;  // a factor of the zones' strengths, no unit

private:
    dynamic_array<ParticleWindZone> m_WindZones{kMemParticles};
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ClampVelocityModule"; }

    // dampen to [0, 1]; the four curves rebuilt.
    void CheckConsistency();
    // Pulls the total velocity of particles [from, to) towards its limit by dampen; only
    // velocity is written.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                size_t from, size_t to) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    MinMaxCurve x;  // units per second, the limits
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;  // units per second
    bool separateAxis = false;
    bool inWorldSpace = false;
    float dampen = 1.0f;  // share of the excess removed per step, 0..1
};
