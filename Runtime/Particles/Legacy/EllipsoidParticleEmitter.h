#pragma once

#include "Runtime/Particles/Legacy/ParticleEmitter.h"

// The legacy emitter that starts particles in an ellipsoidal shell around itself: from the
// minimum range (a fraction of the ellipsoid, 0 the whole volume) out to its surface, evenly by
// volume, with an optional tangent velocity around and away from its centre.
class EllipsoidParticleEmitter : public ParticleEmitter
{
    TAMSO_OBJECT_CLASS(EllipsoidParticleEmitter, ParticleEmitter)
    DECLARE_OBJECT_SERIALIZE()

public:
    EllipsoidParticleEmitter(MemLabelId label, ObjectCreationMode mode);
    ~EllipsoidParticleEmitter() override;

    // The shape's generator's reset after level loads.
    static void InitializeClass();
    static void CleanupClass();
    static void ResetRandom();

    Vector3f GetEllipsoid() const { return m_Ellipsoid; }
    void SetEllipsoid(const Vector3f& halfExtents) { m_Ellipsoid = halfExtents; }
    float GetMinEmitterRange() const { return m_MinEmitterRange; }
    void SetMinEmitterRange(float fraction) { m_MinEmitterRange = fraction; }

protected:
    void SetupNewParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, size_t firstIndex) override;

private:
    Vector3f m_Ellipsoid = Vector3f(1.0f, 1.0f, 1.0f);  // half-extents
    float m_MinEmitterRange = 0.0f;
};

void RegisterEllipsoidParticleEmitterClass();
