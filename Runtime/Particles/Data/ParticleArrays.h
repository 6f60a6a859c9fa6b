#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/Data/ParticleRecords.h"
#include "Runtime/Utilities/dynamic_array.h"

// The live particles of a system as a structure of arrays: one array per attribute, all of
// `count` elements, index i being particle i. The optional arrays (rotation axis, angular
// velocity, the birth accumulators) exist only while enabled and are never read otherwise.
// Removing a particle moves the last one into its slot, so order is not kept. Capacity is
// kept from frame to frame: resizing never frees.
class ParticleArrays
{
public:
    enum { kMaxBirthAccumulators = 2 };

    ParticleArrays();
    ParticleArrays(const ParticleArrays&) = delete;
    ParticleArrays& operator=(const ParticleArrays&) = delete;

    size_t count() const { return position.size(); }
    // New elements are not initialised.
    void resize(size_t n);

    bool usesRotationAxis() const { return m_UsesRotationAxis; }
    bool usesAngularVelocity() const { return m_UsesAngularVelocity; }
    bool recordsCollisionEvents() const { return m_RecordsCollisionEvents; }
    int birthAccumulatorCount() const { return m_BirthAccumulatorCount; }

    // Sizes the axes to count and sets every one, old and new, to (0, 1, 0).
    void setUsesRotationAxis();
    // Sizes the angular velocities to count and zeroes them.
    void setUsesAngularVelocity();
    // Clearing empties and frees both event buffers; nothing when unchanged.
    void setRecordsCollisionEvents(bool records);
    // Accumulators from the current count up to k - 1 are sized to count and zeroed; a smaller
    // k only lowers the count. k is limited to 0..2.
    void setBirthAccumulatorCount(int k);

    // One particle from a script record: module velocity and accumulators start at 0, the
    // optional arrays take the record's values only while enabled.
    void appendParticle(const ScriptParticle& record);
    // Between the first n particles and n records, every attribute; the angular velocity only
    // while it is used. The caller enables the rotation axis and two accumulators first.
    // Copying in cuts each lifetime to its start lifetime (and writes the cut lifetime back when
    // cutRecords, which is then records itself, is given); returns the larger of largestSize
    // and the records' sizes, and whether a copied lifetime is negative (a dead particle).
    struct RecordCopy
    {
        float largestSize = 0.0f;
        bool anyDead = false;
    };
    RecordCopy copyFromRecords(const ScriptParticle* records, size_t n, float largestSize = 0.0f,
                               ScriptParticle* cutRecords = nullptr);
    void copyToRecords(ScriptParticle* records, size_t n) const;

    // Particle src over particle dst in every present array.
    void moveParticle(size_t dst, size_t src);
    // Moves the last particle into slot i and shrinks by one.
    void removeParticle(size_t i);
    void swapParticles(size_t i, size_t j);
    // Copies every particle of other into this set from start on (the caller has resized).
    void appendFrom(const ParticleArrays& other, size_t start, bool withRotationAxis, bool withAccumulators);
    // Every array becomes a view of one block of n particles (at least 84 * n bytes, 4-byte
    // aligned, owned by the caller): runs of position, velocity, module velocity, rotation,
    // angular velocity (when used), size, colour, seed, lifetime, start lifetime, rotation axis
    // (when used) and one run per accumulator.
    void bindExternal(void* block, size_t n);

    // Collision events: the collision pass appends to the current buffer; readers see the other
    // one, which holds the events of the frame before the last swap.
    void addCollisionEvent(const ParticleCollisionEvent& event);
    // The current buffer becomes readable; the new current one is emptied and freed.
    void swapCollisionBuffers();
    size_t readableEventCount() const { return readableEvents().size(); }
    const dynamic_array<ParticleCollisionEvent>& readableEvents() const { return m_Events[(m_CurrentBuffer + 1) % 2]; }
    // By receiver, ascending.
    void sortCurrentEvents();
    // The readable events of the game object: from the first whose receiver is a component of
    // it, that one and the following ones of the same game object, at most max of them.
    size_t getEventsFor(int gameObjectInstanceID, ScriptCollisionEvent* out, size_t max) const;

    dynamic_array<Vector3f> position;        // units, in the simulation space
    dynamic_array<Vector3f> velocity;        // units per second
    dynamic_array<Vector3f> moduleVelocity;  // units per second, what the modules add this step
    dynamic_array<Vector3f> rotationAxis;
    dynamic_array<float> rotation;           // radians
    dynamic_array<float> angularVelocity;    // radians per second
    dynamic_array<float> size;               // units
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> seed;
    dynamic_array<float> lifetime;       // seconds remaining; the particle dies below 0
    dynamic_array<float> startLifetime;  // seconds
    dynamic_array<float> birthAccumulator[kMaxBirthAccumulators];

private:
    template<class Visit>
    void forEachPresentArray(Visit&& visit);

    dynamic_array<ParticleCollisionEvent> m_Events[2];
    int m_CurrentBuffer = 0;
    bool m_UsesRotationAxis = false;
    bool m_UsesAngularVelocity = false;
    bool m_RecordsCollisionEvents = false;
    int m_BirthAccumulatorCount = 0;
};

// A particle's normalized age: (start lifetime - lifetime) / start lifetime, and 1 for a
// particle whose start lifetime is 0, so that no pass divides by zero.
inline float NormalizedAge(const ParticleArrays& particles, size_t i)
{
    const float start = particles.startLifetime[i];
    return start > 0.0f ? (start - particles.lifetime[i]) / start : 1.0f;
}

// What the renderer draws of a range of particles in one frame, filled by the render-data pass.
// The frame array is optional (the sheet animation fills it).
struct ParticleRenderData
{
    ColorRGBA32* color = nullptr;
    float* size = nullptr;
    float* sheetFrame = nullptr;
    size_t count = 0;

    void Swap(size_t i, size_t j);
};
