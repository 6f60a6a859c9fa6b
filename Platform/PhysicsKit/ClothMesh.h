#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/ClothDescs.h"
#include "Platform/PhysicsKit/KitMemory.h"
#include "Runtime/Math/Vector3.h"

namespace PhysicsKit
{
class Stream;

// Cooking writes the cloth mesh into the stream in the kit's format: false, with an error and
// nothing written, for a mesh without points or triangles, with more points than 16-bit indices
// reach, a point that is not finite or a triangle naming a point beyond the mesh.
bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream);

// A cloth mesh made from cooked data: the rest points and triangles that cloths are built from.
// Cloths share it without owning it.
class ClothMesh
{
public:
    ClothMesh(KitVector<Vector3f> points, KitVector<uint32_t> triangles, uint32_t flags);
    ClothMesh(const ClothMesh&) = delete;
    ClothMesh& operator=(const ClothMesh&) = delete;

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_Points.size()); }
    uint32_t GetTriangleCount() const { return static_cast<uint32_t>(m_Triangles.size() / 3); }
    const Vector3f* GetPoints() const { return m_Points.data(); }
    const uint32_t* GetTriangles() const { return m_Triangles.data(); }
    bool IsTearable() const { return (m_Flags & kClothMeshTearable) != 0; }
    // Cloths made from the mesh and not yet released.
    uint32_t GetReferenceCount() const { return m_References; }

private:
    friend class Cloth;

    KitVector<Vector3f> m_Points;
    KitVector<uint32_t> m_Triangles;
    uint32_t m_Flags;
    uint32_t m_References = 0;
};

// The cloth mesh in cooked data, read from the stream's position; null, with an error, for data
// of another kind, another version or damaged.
ClothMesh* ReadClothMesh(const Stream& stream);
}
