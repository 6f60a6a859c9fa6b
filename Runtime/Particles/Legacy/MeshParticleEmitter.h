#pragma once

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Serialize/Files/PPtr.h"

// The legacy emitter that starts particles on a mesh: at its vertices in order or at random, or
// at random points of its first sub-mesh's triangles, pushed out along the scaled surface
// normals. Without a usable mesh particles start at the emitter. It follows the mesh of a mesh
// filter on its game object.
class MeshParticleEmitter : public ParticleEmitter
{
    TAMSO_OBJECT_CLASS(MeshParticleEmitter, ParticleEmitter)
    DECLARE_OBJECT_SERIALIZE()

public:
    MeshParticleEmitter(MemLabelId label, ObjectCreationMode mode);
    ~MeshParticleEmitter() override;

    // The shape's generator's reset after level loads and following mesh filters.
    static void InitializeClass();
    static void CleanupClass();
    static void ResetRandom();

    void Reset() override;

    // Stores the mesh; the vertex cursor stays.
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    int GetVertexCursor() const { return m_VertexCursor; }

    bool interpolateTriangles = false;
    bool systematic = false;              // vertices in index order (wins over triangles)
    float minNormalVelocity = 0.0f;       // units per second along the normal
    float maxNormalVelocity = 0.0f;

protected:
    void SetupNewParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, size_t firstIndex) override;

private:
    struct Surface;
    // A particle at a surface point (position and normal in mesh space) or at the emitter.
    void InitializeAt(Particle& particle, const Surface& surface, const Vector3f& position, const Vector3f& normal,
                      const Vector3f& velocity, const Matrix3x3f& rotation, float deltaTime);

    int m_VertexCursor = 0;
    PPtr<Mesh> m_Mesh;
};

void RegisterMeshParticleEmitterClass();
