#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/Data/ParticleConsistency.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;
class Mesh;
class ParticleArrays;
struct ParticleSystemRuntime;
struct ParticleSystemSettings;

// Where new particles start and which way they go: a sphere, hemisphere, cone, box or mesh
// around the emitter.
class ShapeModule : public ParticleSystemModule
{
public:
    // Stored codes outside these and the placement modes are read as the nearer end.
    enum class Type : int32_t
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9
    };
    enum class PlacementMode : int32_t
    {
        kVertex = 0,
        kEdge = 1,
        kTriangle = 2
    };

    // The owner is the object the mesh tells of its changes: the particle system.
    explicit ShapeModule(Object* owner) : ParticleSystemModule(true), m_MeshNode(owner) {}
    static const char* GetTypeString() { return "ShapeModule"; }

    // Links to the mesh (unlinking any earlier one), rebuilds the caches and reseeds.
    void Awake(const ParticleSystemSettings& settings);
    // The settings' seed, or the next value of the systems' seed counter when it is 0.
    void Reseed(const ParticleSystemSettings& settings);
    // The vertex and triangle caches of the mesh's first sub-mesh; a sub-mesh of neither
    // triangles nor a strip drops the mesh.
    void RebuildMeshCaches();
    // The mesh went away: it is no longer used (the caches stay).
    void ForgetMesh() { m_ResolvedMesh = nullptr; }
    // Copies the box of the mesh's first sub-mesh, which GetBounds reads: taken on the main
    // thread before a job runs, as a script may change the mesh's sub-meshes while it does.
    void CaptureMeshBounds();
    // Places the particles from first to the end of the arrays on the shape and turns their
    // velocities (keeping their speeds) by the emit matrix.
    void Emit(const ParticleSystemRuntime& runtime, ParticleArrays& particles, const Matrix4x4f& emitMatrix, size_t first);
    // The box the shape's particles reach within the two distances, for an emitter of the
    // given scale; a mesh gives the box last captured.
    void GetBounds(Vector3f& minimum, Vector3f& maximum, const Vector3f& scale, float distance0, float distance1) const;

    // The angle to [0, 90] degrees; a radius not above 0.01 becomes
    // 0.01; negative lengths and box edges become 0.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        ParticleSystemModule::Transfer(transfer);
        TransferSettingCode(transfer, type, Type::kConeVolumeShell, OutsideSettingCode::kNearestEnd, GetTypeString(), "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        TransferSettingCode(transfer, placementMode, PlacementMode::kTriangle, OutsideSettingCode::kNearestEnd, GetTypeString(),
                            "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }

    Type type = Type::kCone;
    float radius = 1.0f;   // units
    float angle = 25.0f;   // degrees
    float length = 5.0f;   // units
    float boxX = 1.0f;     // units
    float boxY = 1.0f;     // units
    float boxZ = 1.0f;     // units
    PlacementMode placementMode = PlacementMode::kVertex;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;
private:
    struct CachedVertex
    {
        Vector3f position;
        Vector3f normal;     // zero without normals
        ColorRGBA32 color;   // white without colours
    };
    struct CachedTriangle
    {
        float area;
        uint16_t indices[3];
    };

    // A point of the mesh by the placement mode: its position and normal, and its colour.
    bool SampleMesh(Vector3f& position, Vector3f& normal, ColorRGBA32& color);
    // A point and direction of the shape, for particle i (a mesh tints its colour); false when the
    // mesh gives none. randomizable: whether a random direction may replace the shape's.
    bool SampleShape(ParticleArrays& particles, size_t i, float sinAlpha, float cosAlpha, Vector3f& p, Vector3f& d,
                     bool& randomizable);

    Rand m_Random;
    Mesh* m_ResolvedMesh = nullptr;
    // The first sub-mesh's box, from its minimum to its maximum (zero without one).
    Vector3f m_MeshMinimum = Vector3f::zero;
    Vector3f m_MeshMaximum = Vector3f::zero;
    ListNode<Object> m_MeshNode;
    dynamic_array<CachedVertex> m_Vertices;
    dynamic_array<CachedTriangle> m_Triangles;  // largest first
    float m_TotalArea = 0.0f;
};
