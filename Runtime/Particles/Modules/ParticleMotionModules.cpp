/*
 * Moves and spins particles through velocity, force, wind, speed limit and rotation modules. The
 * stepwise Update methods work on a range [from, to): forces and wind change velocity, the
 * velocity module adds to moduleVelocity, and the limit acts on the sum of the two. The
 * ApplyProcedural methods instead compute the result at a particle's current age from curve
 * integrals, over the whole arrays. Random blends come from the particle's seed and a stream per
 * module, so both forms pick the same curve for a particle, except for forces randomized per
 * frame. PrepareWindZones has to run before the wind Update, which reads only the records it
 * stored.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Filters/WindZone.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Particles/Curves/MinMaxCurveIntegrals.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleRandom.h"
#include "Runtime/Particles/Data/ParticleSystemState.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Below this length a vector is treated as having no direction, which avoids dividing by a length
// near zero.
constexpr float kMinimumMotionLength = 1e-5f;

// The three per-particle blends of a stream.
struct AxisBlends
{
    float r1, r2, r3;
};

// The generator is built anew from the seed on each call, so a particle gets the same three blends
// at every step without storing them.
AxisBlends StreamBlends(uint32_t seed, ParticleRandomStream stream)
{
    Rand random = ParticleRandom(seed, stream);
    AxisBlends blends;
    // Separate statements fix the order of the draws; as arguments of one function call their
    // order would be unspecified.
    blends.r1 = random.GetFloat();
    blends.r2 = random.GetFloat();
    blends.r3 = random.GetFloat();
    return blends;
}

Vector3f EvaluateAxes(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, float t, const AxisBlends& r)
{
    return Vector3f(x.Evaluate(t, r.r1), y.Evaluate(t, r.r2), z.Evaluate(t, r.r3));
}

// The main wind of a zone with its pulse at a time, without the position terms.
float PulsedStrength(const WindZone& zone, float time)
{
    const float phi = time * 3.1415927f * zone.GetWindPulseFrequency();
    // At time 0 the three cosines add up to 3, so a main wind of 2 with a pulse magnitude of 0.5
    // gives 2 * (1 + 0.5 * 3 * 0.333), about 3.
    return zone.GetWindMain() *
           (1.0f + zone.GetWindPulseMagnitude() * (std::cos(phi) + std::cos(0.05f * phi) + std::cos(0.375f * phi)) * 0.333f);
}
}

float NormalizedSpeed(const ParticleArrays& particles, size_t i, const Vector2f& range)
{
    // The limits must differ, or this divides by zero; FixRange is what moves them apart. For a
    // range of 2 to 6, k is 0.25 and a speed of 3 gives 0.75 - 0.5 = 0.25.
    const float k = 1.0f / (range.y - range.x);
    const float speed = Magnitude(particles.velocity[i] + particles.moduleVelocity[i]);
    const float s = speed * k - range.x * k;
    return std::clamp(s, 0.0f, 1.0f);
}

// The matrix leads from the module's space to the space the particles are simulated in. The result
// is false when the two agree; out is then the identity, so callers may multiply by it without
// looking at the result.
bool GetModuleSpaceMatrix(Matrix4x4f& out, bool moduleInWorldSpace, const ParticleSystemSettings& settings,
                          const ParticleSystemRuntime& runtime)
{
    const bool systemInWorldSpace = !settings.moveWithTransform;
    if (moduleInWorldSpace == systemInWorldSpace)
    {
        out.SetIdentity();
        return false;
    }
    out = systemInWorldSpace ? runtime.localToWorld : runtime.worldToLocal;
    return true;
}

void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                            size_t from, size_t to) const
{
    Matrix4x4f space;
    GetModuleSpaceMatrix(space, inWorldSpace, settings, runtime);
    for (size_t i = from; i < to; ++i)
    {
        const Vector3f v = EvaluateAxes(x, y, z, NormalizedAge(particles, i), StreamBlends(particles.seed[i], kVelocityStream));
        // Added and not assigned, so that contributions of several modules sum up. It relies on
        // InitialModule::Update having cleared moduleVelocity earlier in the step.
        particles.moduleVelocity[i] = particles.moduleVelocity[i] + space.MultiplyVector3(v);
    }
}

// Not const, because randomizePerFrame advances the module's own generator. In that mode three
// draws are taken per particle in index order, so the outcome depends on which ranges are updated
// and in what order.
void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                         size_t from, size_t to, float dt)
{
    Matrix4x4f space;
    GetModuleSpaceMatrix(space, inWorldSpace, settings, runtime);
    for (size_t i = from; i < to; ++i)
    {
        AxisBlends blends;
        if (randomizePerFrame)
        {
            blends.r1 = random.GetFloat();
            blends.r2 = random.GetFloat();
            blends.r3 = random.GetFloat();
        }
        else
        {
            blends = StreamBlends(particles.seed[i], kForceStream);
        }
        const Vector3f f = EvaluateAxes(x, y, z, NormalizedAge(particles, i), blends);
        // The curve value acts as an acceleration: it is scaled by dt and stays in velocity,
        // unlike moduleVelocity, which is rebuilt each step.
        particles.velocity[i] = particles.velocity[i] + space.MultiplyVector3(f) * dt;
    }
}

// Copies what Update needs from the scene's wind zones into plain records, so that Update touches
// neither the zone list, the transforms nor the time manager. The pulse is evaluated once here and
// is the same for all particles until the next call.
void ExternalForcesModule::PrepareWindZones()
{
    m_WindZones.clear();
    const TimeManager* const timeManager = GetTimeManagerPtr();
    const float time = timeManager != nullptr ? static_cast<float>(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    WindZoneList& zones = GetWindZoneList();
    for (ListNode<WindZone>* node = zones.Begin(); node != zones.End(); node = node->GetNext())
    {
        const WindZone& zone = *node->GetOwner();
        ParticleWindZone record;
        // A zone without a transform keeps these defaults: it sits at the origin and blows along
        // +z.
        record.position = Vector3f::zero;
        record.forward = Vector3f(0.0f, 0.0f, 1.0f);
        const Tamso::GameObject* const gameObject = zone.GetGameObject();
        const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform != nullptr)
        {
            Matrix4x4f localToWorld;
            transform->GetLocalToWorldMatrix(localToWorld);
            record.position = localToWorld.GetPosition();
            record.forward = localToWorld.GetAxisZ();
        }
        record.mode = static_cast<ParticleWindMode>(zone.GetMode());
        record.radius = zone.GetRadius();
        record.strength = PulsedStrength(zone, time);
        m_WindZones.push_back(record);
    }
}

void ExternalForcesModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                                  size_t from, size_t to, float dt) const
{
    const bool systemInWorldSpace = !settings.moveWithTransform;
    // AABB takes a centre and half extents. The box is compared with p below, so the runtime
    // bounds must be in the simulation's space.
    const AABB bounds((runtime.boundsMin + runtime.boundsMax) * 0.5f, (runtime.boundsMax - runtime.boundsMin) * 0.5f);
    for (const ParticleWindZone& zone : m_WindZones)
    {
        // Zones are recorded in world space; for a system that moves with its transform they are
        // brought into local space, the position as a point and the direction as a vector.
        const Vector3f p = systemInWorldSpace ? zone.position : runtime.worldToLocal.MultiplyPoint3(zone.position);
        const Vector3f a = systemInWorldSpace ? zone.forward : runtime.worldToLocal.MultiplyVector3(zone.forward);
        const float k = zone.strength * multiplier;
        if (zone.mode == kParticleWindDirectional)
        {
            const Vector3f push = a * (dt * k);
            for (size_t i = from; i < to; ++i)
                particles.velocity[i] = particles.velocity[i] + push;
        }
        else if (zone.mode == kParticleWindSpherical)
        {
            // Skips the whole zone when its sphere does not reach the particles' box; squared
            // distances spare a square root.
            if (SqrDistancePointAABB(p, bounds) > zone.radius * zone.radius)
                continue;
            for (size_t i = from; i < to; ++i)
            {
                const Vector3f d = p - particles.position[i];
                const float length = Magnitude(d);
                const Vector3f n = length > kMinimumMotionLength ? d / length : Vector3f::zero;
                // The push fades with the square of the distance: at half the radius q is 0.5 and
                // 0.75 of the strength is left, and from the radius outwards nothing is. A radius
                // of 0 gives q = 1, so no push.
                const float q = std::clamp(zone.radius > 0.0f ? length / zone.radius : 1.0f, 0.0f, 1.0f);
                particles.velocity[i] = particles.velocity[i] + n * (dt * k * (1.0f - q * q));
            }
        }
    }
}

// Limits the total of velocity and moduleVelocity, either by its length or per axis in the
// module's space. Only velocity is written, so the module's part is subtracted again at the end
// and the sum comes out as the limited value. The limit therefore sees just those contributions
// already in moduleVelocity when it is called.
void ClampVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime,
                                 ParticleArrays& particles, size_t from, size_t to) const
{
    const float c = dampen;
    if (!separateAxis)
    {
        for (size_t i = from; i < to; ++i)
        {
            const Vector3f u = particles.velocity[i] + particles.moduleVelocity[i];
            const float s = Magnitude(u);
            const Vector3f n = s > kMinimumMotionLength ? u / s : Vector3f::zero;
            const float m = magnitude.Evaluate(NormalizedAge(particles, i), StreamBlends(particles.seed[i], kClampVelocityStream).r1);
            // The part of the speed above the limit is reduced by the dampen share: a speed of 10
            // with a limit of 4 and a dampen of 0.5 becomes 7. A dampen of 1 cuts to the limit at
            // once, and 0 changes nothing.
            const float speed = m < s ? (1.0f - c) * s + c * m : s;
            particles.velocity[i] = n * speed - particles.moduleVelocity[i];
        }
        return;
    }
    // Into the module's space and back; no conversion where the spaces agree.
    Matrix4x4f forward;
    // Filled only when convert is true, and read only then.
    Matrix4x4f backward;
    const bool convert = GetModuleSpaceMatrix(forward, inWorldSpace, settings, runtime);
    if (convert)
        Matrix4x4f::InvertAffine(forward, backward);
    // The same blend for one axis, keeping its sign: -6 with a limit of 2 and a dampen of 0.25
    // becomes -(0.5 + 4.5) = -5.
    const auto limit = [c](float component, float l) {
        const float size = std::fabs(component);
        if (!(size > l))
            return component;
        const float sign = component >= 0.0f ? 1.0f : -1.0f;
        return sign * (c * l + (1.0f - c) * size);
    };
    for (size_t i = from; i < to; ++i)
    {
        Vector3f u = particles.velocity[i] + particles.moduleVelocity[i];
        if (convert)
            u = backward.MultiplyVector3(u);
        const Vector3f l = EvaluateAxes(x, y, z, NormalizedAge(particles, i), StreamBlends(particles.seed[i], kClampVelocityStream));
        Vector3f limited(limit(u.x, l.x), limit(u.y, l.y), limit(u.z, l.z));
        if (convert)
            limited = forward.MultiplyVector3(limited);
        particles.velocity[i] = limited - particles.moduleVelocity[i];
    }
}

template<class InputOf, ParticleRandomStream stream>
void ParticleRotationModule<InputOf, stream>::Update(ParticleArrays& particles, size_t from, size_t to) const
{
    // The array is optional, so without it there is nothing to add to.
    if (!particles.usesAngularVelocity())
        return;
    for (size_t i = from; i < to; ++i)
    {
        // Adds to what is there, so the over-lifetime and by-speed modules can both contribute
        // after InitialModule::Update has cleared the value. A plain scalar needs neither the
        // input nor the random value, so both are skipped.
        particles.angularVelocity[i] += curve.GetState() == kMinMaxCurveScalar
                                            ? curve.GetScalar()
                                            : curve.Evaluate(this->Input(particles, i), ParticleRandomValue(particles.seed[i], stream));
    }
}

// The template's body is only in this file, so each combination used elsewhere must be
// instantiated here; a new one without its line would fail to link.
template class ParticleRotationModule<ParticleAgeInput, kRotationStream>;
template class ParticleRotationModule<ParticleSpeedInputRaisingMaximum, kRotationBySpeedStream>;

namespace
{
// The integrals of three axis curves, built once for a pass over every particle.
struct AxisIntegrals
{
    AxisIntegrals(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z) : x(x), y(y), z(z) {}

    // The blends go to the axes as in EvaluateAxes; a different pairing would make the travelled
    // path disagree with the velocity.
    Vector3f Integral(float t, const AxisBlends& r) const { return Vector3f(x.Integral(t, r.r1), y.Integral(t, r.r2), z.Integral(t, r.r3)); }
    Vector3f DoubleIntegral(float t, const AxisBlends& r) const
    {
        return Vector3f(x.DoubleIntegral(t, r.r1), y.DoubleIntegral(t, r.r2), z.DoubleIntegral(t, r.r3));
    }

    MinMaxCurveIntegrals x;
    MinMaxCurveIntegrals y;
    MinMaxCurveIntegrals z;
};

// The box of per-axis ranges scaled by k, in the system's space: a module in world space has it
// turned by the inverse of localToWorld (offsets, so without translation).
void TravelBox(Vector3f& minimum, Vector3f& maximum, const ValueRange ranges[3], float k, bool inWorldSpace, const Matrix4x4f& localToWorld)
{
    Vector3f lo(ranges[0].minimum * k, ranges[1].minimum * k, ranges[2].minimum * k);
    Vector3f hi(ranges[0].maximum * k, ranges[1].maximum * k, ranges[2].maximum * k);
    if (inWorldSpace)
    {
        Matrix4x4f turn;
        Matrix4x4f::InvertAffine(localToWorld, turn);
        // Without this the system's own position would shift the box, although the ranges are
        // offsets from a particle's start.
        turn.SetPosition(Vector3f::zero);
        // Ranges of -1 to 3 with k = 2 give -2 to 6, that is a centre of 2 and an extent of 4.
        AABB box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
        AABB turned;
        TransformAABB(box, turn, turned);
        lo = turned.GetCenter() - turned.GetExtent();
        hi = turned.GetCenter() + turned.GetExtent();
    }
    minimum = lo;
    maximum = hi;
}
}

namespace
{
// A procedural pass over every particle: each with its normalized age, its blends of the
// module's stream, the axis curves' integrals and the module's space matrix.
template<class Apply>
void ApplyOverAge(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime, ParticleArrays& particles,
                  bool inWorldSpace, const AxisIntegrals& integrals, ParticleRandomStream stream, Apply&& apply)
{
    // The matrix is the same for all particles, so it is fetched once before the loop.
    Matrix4x4f space;
    GetModuleSpaceMatrix(space, inWorldSpace, settings, runtime);
    for (size_t i = 0; i < particles.count(); ++i)
        apply(i, NormalizedAge(particles, i), StreamBlends(particles.seed[i], stream), space);
}
}

void VelocityModule::ApplyProcedural(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime,
                                     ParticleArrays& particles) const
{
    const AxisIntegrals integrals(x, y, z);
    ApplyOverAge(settings, runtime, particles, inWorldSpace, integrals, kVelocityStream,
                 [&](size_t i, float t, const AxisBlends& blends, const Matrix4x4f& space) {
                     // The integral runs over normalized age, so the start lifetime turns it into
                     // distance: a constant velocity of 2 at age 0.5 of a 4 second life gives 1 *
                     // 4 = 4 units, the same as 2 units per second for 2 seconds.
                     const Vector3f travel = space.MultiplyVector3(integrals.Integral(t, blends)) * particles.startLifetime[i];
                     particles.position[i] = particles.position[i] + travel;
                     // The position already includes the travel; this only records the current
                     // velocity for whatever reads moduleVelocity later.
                     particles.moduleVelocity[i] = particles.moduleVelocity[i] + space.MultiplyVector3(EvaluateAxes(x, y, z, t, blends));
                 });
}

void VelocityModule::GetBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld, float lifetime) const
{
    const ValueRange ranges[3] = {MinMaxCurveIntegrals::IntegralRange(x), MinMaxCurveIntegrals::IntegralRange(y),
                                  MinMaxCurveIntegrals::IntegralRange(z)};
    // Scales with lifetime, so a particle that lives longer than the value passed in can travel
    // beyond the box.
    TravelBox(minimum, maximum, ranges, lifetime, inWorldSpace, localToWorld);
}

void ForceModule::ApplyProcedural(const ParticleSystemSettings& settings, const ParticleSystemRuntime& runtime,
                                  ParticleArrays& particles) const
{
    const AxisIntegrals integrals(x, y, z);
    // Blends come from the particle's seed here; randomizePerFrame is not read, as a closed form
    // has no frames to draw for.
    ApplyOverAge(settings, runtime, particles, inWorldSpace, integrals, kForceStream,
                 [&](size_t i, float t, const AxisBlends& blends, const Matrix4x4f& space) {
                     const float lifetime = particles.startLifetime[i];
                     // Two integrations over normalized age need the lifetime squared. A constant
                     // force of 2 at age 0.5 of a 4 second life has a double integral of 0.25, and
                     // 0.25 * 16 = 4 units, which matches half of 2 * 2 * 2.
                     const Vector3f travel = space.MultiplyVector3(integrals.DoubleIntegral(t, blends)) * (lifetime * lifetime);
                     particles.position[i] = particles.position[i] + travel;
                     // Integrated once, so scaled by the lifetime once: in the same example 1 * 4
                     // = 4 units per second.
                     particles.velocity[i] = particles.velocity[i] + space.MultiplyVector3(integrals.Integral(t, blends)) * lifetime;
                 });
}

void ForceModule::GetBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld, float lifetime) const
{
    const ValueRange ranges[3] = {MinMaxCurveIntegrals::DoubleIntegralRange(x), MinMaxCurveIntegrals::DoubleIntegralRange(y),
                                  MinMaxCurveIntegrals::DoubleIntegralRange(z)};
    // Squared for the same reason as the travel in ApplyProcedural; the two must scale alike for
    // the box to fit the motion.
    TravelBox(minimum, maximum, ranges, lifetime * lifetime, inWorldSpace, localToWorld);
}

void RotationModule::ApplyProcedural(ParticleArrays& particles) const
{
    const MinMaxCurveIntegrals integral(curve);
    for (size_t i = 0; i < particles.count(); ++i)
    {
        const float r = ParticleRandomValue(particles.seed[i], kRotationStream);
        // Writes the angle itself and leaves angularVelocity alone. A constant 3 radians per
        // second at half of a 2 second life adds 2 * 1.5 = 3 radians.
        particles.rotation[i] += particles.startLifetime[i] * integral.Integral(NormalizedAge(particles, i), r);
    }
}
