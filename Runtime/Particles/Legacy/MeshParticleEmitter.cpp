/*
 * Starts particles on the surface of a mesh and keeps that mesh in step with a mesh filter on the
 * same game object. The base emitter appends blank particles and calls SetupNewParticles, which
 * gathers a Surface from the mesh and the transform, chooses a vertex or a triangle point for a
 * particle and hands it to InitializeAt. That method runs the base class's shared steps in a fixed
 * order, because some of them assign a field and others add to it. The mesh emitters draw from one
 * shared generator, so the order in which they update affects the result.
 */
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr uint32_t kMeshSeed = 4;

// Built at the first call. ResetRandom seeds it again after a level load, so the sequence starts
// over with the same numbers.
Rand& MeshRand()
{
    static Rand rand(kMeshSeed);
    return rand;
}

// The emitter of a game object takes the mesh of its mesh filter whenever it changes.
class MeshFilterFollower final : public IMeshFilterChangeListener
{
public:
    void OnMeshChanged(MeshFilter& filter) override
    {
        const Tamso::GameObject* const gameObject = filter.GetGameObject();
        if (gameObject == nullptr)
            return;
        // A game object without a mesh emitter is left alone. With one, the stored mesh changes
        // and the living particles stay as they are.
        if (MeshParticleEmitter* const emitter =
                static_cast<MeshParticleEmitter*>(gameObject->QueryComponentDerivedFrom(ClassID(MeshParticleEmitter))))
            emitter->SetMesh(filter.GetSharedMesh());
    }
};

// constinit demands constant initialization, so the object is ready before dynamic initializers
// run, and as a static it outlives the pointer that InitializeClass hands to the seam.
constinit MeshFilterFollower s_MeshFilterFollower;

// A random triangle of the first sub-mesh (a list or a strip of at least three indices). A strip
// whose triangles are all degenerate is searched for one full pass, then false.
bool PickTriangle(Rand& rand, const SubMesh& subMesh, const uint16_t* indices, uint32_t out[3])
{
    const uint32_t indexCount = subMesh.indexCount;
    if (subMesh.topology == kPrimitiveTriangles)
    {
        // Indices beyond the last full triple are ignored: 10 indices make 3 triangles, so t is 0
        // to 2 and the highest index read is 8. The test on the next line avoids a remainder by
        // zero.
        const uint32_t triangles = indexCount / 3;
        const uint32_t t = triangles >= 1 ? rand.Get() % triangles : 0;
        out[0] = indices[3 * t];
        out[1] = indices[3 * t + 1];
        out[2] = indices[3 * t + 2];
        return true;
    }
    // A strip triangle is named by the position of its last index, so at must be 2 or more. Two
    // equal indices mean a triangle without area.
    const auto degenerate = [indices](uint32_t at) {
        return indices[at - 2] == indices[at - 1] || indices[at - 1] == indices[at] || indices[at - 2] == indices[at];
    };
    // With 6 indices this gives 2 to 5, the four triangles of the strip. It needs at least three
    // indices, which SetupNewParticles checks through stripUsable.
    const auto draw = [&rand, indexCount] { return 2 + rand.Get() % (indexCount - 2); };
    uint32_t at = draw();
    if (degenerate(at))
    {
        // After a degenerate first draw the search starts at a new random place and walks forward.
        // Running off the end costs one round and draws again, so the loop is bounded by
        // indexCount rounds.
        at = draw();
        for (uint32_t examined = 0; examined < indexCount; ++examined)
        {
            if (at >= indexCount)
                at = draw();
            else if (!degenerate(at))
                break;
            else
                ++at;
        }
    }
    // The loop can also end by its count, with at one past the end or on a degenerate triangle.
    // The range test comes first so that no index outside the strip is read.
    if (at >= indexCount || degenerate(at))
        return false;
    out[0] = indices[at - 2];
    out[1] = indices[at - 1];
    out[2] = indices[at];
    return true;
}
}

// The mesh as the emitter reads it: positions scaled by the transform, normals turned by the
// normal matrix; no positions at all without a usable mesh.
struct MeshParticleEmitter::Surface
{
    Matrix4x4f scale;
    Matrix3x3f normalMatrix;
    StridedIterator<Vector3f> positions;
    StridedIterator<Vector3f> normals;
    bool hasPositions = false;
    bool hasNormals = false;

    Vector3f Normal(const Vector3f& n) const
    {
        // The matrix also scales, so the length is restored here. A zero normal is returned as it
        // is, which avoids dividing by zero and adds no velocity.
        const Vector3f turned = normalMatrix.MultiplyVector3(n);
        const float lengthSquared = SqrMagnitude(turned);
        return lengthSquared != 0.0f ? turned / std::sqrt(lengthSquared) : turned;
    }
};

MeshParticleEmitter::MeshParticleEmitter(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
}

MeshParticleEmitter::~MeshParticleEmitter() = default;

template<class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The shape's fields start on a 4-byte boundary after the emitter's, as the ellipsoid's do.
    transfer.Align();
    transfer.Transfer(interpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(systematic, "m_Systematic");
    transfer.Align();
    transfer.Transfer(minNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(maxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_SERIALIZE(MeshParticleEmitter)

void MeshParticleEmitter::InitializeClass()
{
    GetGlobalCallbacks().didLoadLevel.Register(&MeshParticleEmitter::ResetRandom);
    Seams::Set<IMeshFilterChangeListener>(&s_MeshFilterFollower);
}

void MeshParticleEmitter::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel.Unregister(&MeshParticleEmitter::ResetRandom);
    Seams::Set<IMeshFilterChangeListener>(nullptr);
}

void MeshParticleEmitter::ResetRandom()
{
    MeshRand().SetSeed(kMeshSeed);
}

void MeshParticleEmitter::Reset()
{
    // The stored mesh and the vertex cursor are not touched here.
    Super::Reset();
    interpolateTriangles = false;
    systematic = false;
    minNormalVelocity = maxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::InitializeAt(Particle& particle, const Surface& surface, const Vector3f& position, const Vector3f& normal,
                                       const Vector3f& velocity, const Matrix3x3f& rotation, float deltaTime)
{
    Rand& rand = MeshRand();
    const Vector3f p = surface.hasPositions ? surface.scale.MultiplyPoint3(position) : Vector3f::zero;
    const Vector3f n = surface.hasNormals ? surface.Normal(normal) : Vector3f::zero;
    // SpreadAlongPath assigns the position, so the surface offset has to be added after it.
    // Likewise the velocity is assigned before AddRandomVelocity adds to it. The energy must
    // already be set by the caller.
    SpreadAlongPath(rand, particle, velocity, deltaTime);
    // The point has only been scaled so far and is turned into the particles' space here. The
    // normal needs no such step, since normalMatrix already contains the rotation.
    particle.position += rotation.MultiplyVector3(p);
    particle.velocity = velocity + n * RangedRandom(rand, minNormalVelocity, maxNormalVelocity);
    AddRandomVelocity(rand, particle, rotation);
    FinishParticle(rand, particle);
}

void MeshParticleEmitter::SetupNewParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                            size_t firstIndex)
{
    Rand& rand = MeshRand();
    const TimeManager* const time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const Mesh* const mesh = m_Mesh;
    Surface surface;
    surface.scale.SetIdentity();
    if (const Transform* const transform = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr)
        transform->GetWorldScaleMatrix(surface.scale);
    // The inverse transpose of rotation times scale keeps normals perpendicular under uneven
    // scaling. With scale (2, 1, 1) and no rotation, the normal (0.71, 0.71, 0) becomes (0.35,
    // 0.71, 0), which Surface::Normal brings to (0.45, 0.89, 0).
    surface.normalMatrix = rotation;
    surface.normalMatrix.MultiplyInPlace(Matrix3x3f::FromMatrix4x4(surface.scale));
    surface.normalMatrix.InvertTranspose();

    const SubMesh* const subMesh = mesh != nullptr && mesh->GetSubMeshCount() > 0 ? &mesh->GetSubMesh(0) : nullptr;
    const uint16_t* const indices = subMesh != nullptr ? mesh->GetSubMeshBuffer(0) : nullptr;
    const uint32_t vertexCount = mesh != nullptr ? mesh->GetVertexCount() : 0;
    const bool listUsable = subMesh == nullptr || subMesh->topology != kPrimitiveTriangles || subMesh->indexCount >= 3;
    const bool stripUsable = subMesh == nullptr || subMesh->topology != kPrimitiveTriangleStrip || subMesh->indexCount >= 3;
    // The null test on subMesh comes first because the later terms read through it. A vertex count
    // above 0 is what the random vertex choice below relies on for its remainder.
    const bool usable = subMesh != nullptr && subMesh->indexCount != 0 && indices != nullptr && mesh->HasVertexData() && vertexCount > 0 &&
                        listUsable && stripUsable;
    if (usable)
    {
        surface.positions = mesh->GetVertexBegin();
        surface.hasPositions = true;
        surface.hasNormals = mesh->GetVertexData().HasChannel(kShaderChannelNormal);
        if (surface.hasNormals)
            surface.normals = mesh->GetNormalBegin();
    }
    const auto normalAt = [&surface](uint32_t k) { return surface.hasNormals ? surface.normals[k] : Vector3f::zero; };

    for (size_t i = firstIndex; i < particles.size(); ++i)
    {
        Particle& particle = particles[i];
        if (!usable)
        {
            InitializeEnergy(rand, particle, dt);
            InitializeAt(particle, surface, Vector3f::zero, Vector3f::zero, velocity, rotation, dt);
        }
        else if (systematic)
        {
            // The cursor outlives both the frame and a change of mesh, so it can lie beyond the
            // vertices of a smaller mesh and then starts again at 0.
            if (m_VertexCursor < 0 || static_cast<uint32_t>(m_VertexCursor) >= vertexCount)
                m_VertexCursor = 0;
            InitializeEnergy(rand, particle, dt);
            const uint32_t k = static_cast<uint32_t>(m_VertexCursor);
            InitializeAt(particle, surface, surface.positions[k], normalAt(k), velocity, rotation, dt);
            m_VertexCursor = static_cast<uint32_t>(m_VertexCursor + 1) < vertexCount ? m_VertexCursor + 1 : 0;
        }
        else if (interpolateTriangles)
        {
            // For other topologies the particle keeps the zeros EmitParticles gave it. Its energy
            // of 0 makes the animator's next step remove it.
            if (subMesh->topology != kPrimitiveTriangles && subMesh->topology != kPrimitiveTriangleStrip)
                continue;
            InitializeEnergy(rand, particle, dt);
            uint32_t triangle[3] = {0, 0, 0};
            const bool found = PickTriangle(rand, *subMesh, indices, triangle);
            const uint32_t i0 = triangle[0], i1 = triangle[1], i2 = triangle[2];
            float a = rand.GetFloat();
            float b = rand.GetFloat();
            // Two free weights cover a parallelogram. Mirroring the half beyond the edge folds it
            // back into the triangle and keeps the spread even: 0.8 and 0.6 become 0.2 and 0.4,
            // which leaves 0.4 for c.
            if (a + b > 1.0f)
            {
                a = 1.0f - a;
                b = 1.0f - b;
            }
            const float c = 1.0f - a - b;
            if (!found || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            {
                // With both flags off, InitializeAt adds no surface offset and no normal velocity,
                // so the particle starts on the emitter's path.
                Surface none = surface;
                none.hasPositions = none.hasNormals = false;
                InitializeAt(particle, none, Vector3f::zero, Vector3f::zero, velocity, rotation, dt);
                continue;
            }
            const Vector3f position = surface.positions[i0] * a + surface.positions[i1] * b + surface.positions[i2] * c;
            // The blend of three unit normals is usually shorter than 1; InitializeAt normalizes
            // it through Surface::Normal.
            const Vector3f normal = normalAt(i0) * a + normalAt(i1) * b + normalAt(i2) * c;
            InitializeAt(particle, surface, position, normal, velocity, rotation, dt);
        }
        else
        {
            InitializeEnergy(rand, particle, dt);
            const uint32_t k = rand.Get() % vertexCount;
            InitializeAt(particle, surface, surface.positions[k], normalAt(k), velocity, rotation, dt);
        }
        GetInfo().ExtendBounds(particle.position);
    }
}

void RegisterMeshParticleEmitterClass()
{
    RegisterClassImplementation<MeshParticleEmitter>(&MeshParticleEmitter::InitializeClass, nullptr, &MeshParticleEmitter::CleanupClass);
}
