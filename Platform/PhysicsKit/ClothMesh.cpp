/*
 * Turns a caller's cloth description into cooked bytes and those bytes back into a mesh. Cooking
 * copies points and indices into packed arrays and checks them before the first write, so a
 * refused mesh leaves the stream untouched. Reading repeats the range and finiteness checks,
 * because cooked data can be damaged on the way. Both directions must keep the same field order
 * and limits, or data written by one is refused or misread by the other.
 */
#include "Platform/PhysicsKit/ClothMesh.h"

#include <cstring>

#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/MeshIndices.h"
#include "Platform/PhysicsKit/KitStream.h"

namespace PhysicsKit
{
namespace
{
// Cooked data: tag, version, flags, the counts, the points and the triangles (three 32-bit
// indices each).
constexpr uint32_t kClothMeshTag = 0x48544C43;  // "CLTH"
// Compared for equality on reading, so a change to the layout needs a new number here for older
// data to be refused rather than misread.
constexpr uint32_t kCookedClothVersion = 1;
// Vertices, torn ones included, are reported with 16-bit indices.
constexpr uint32_t kMaxClothVertices = 65535;
// Far more triangles than a surface over that many points has: a damaged count is refused before
// anything is allocated for it.
constexpr uint32_t kMaxClothTriangles = kMaxClothVertices * 8;

uint32_t IndexAt(const ClothMeshDesc& desc, uint32_t triangle, uint32_t corner)
{
    return TriangleCorner(desc.triangles, desc.triangleStrideBytes, (desc.flags & kClothMesh16BitIndices) != 0, triangle, corner);
}

void ReportDamagedCloth()
{
    KIT_ERROR(kErrorInvalidParameter, "the cooked cloth mesh data is damaged");
}
}

bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream)
{
    if (desc.vertexCount == 0 || desc.triangleCount == 0 || desc.points == nullptr || desc.triangles == nullptr)
    {
        KIT_ERROR(kErrorInvalidParameter, "CookClothMesh: the mesh has no triangles");
        return false;
    }
    if (desc.vertexCount > kMaxClothVertices || desc.triangleCount > kMaxClothTriangles)
    {
        KIT_ERROR(kErrorInvalidParameter, "CookClothMesh: the mesh has more points than 16-bit indices reach");
        return false;
    }
    KitVector<Vector3f> points(desc.vertexCount);
    for (uint32_t v = 0; v < desc.vertexCount; ++v)
    {
        // Copying bytes works for any stride and alignment of the caller's array.
        std::memcpy(&points[v], static_cast<const uint8_t*>(desc.points) + static_cast<size_t>(v) * desc.pointStrideBytes,
                    sizeof(Vector3f));
        if (!IsFinite(points[v]))
        {
            KIT_ERROR(kErrorInvalidParameter, "CookClothMesh: a point is not finite");
            return false;
        }
    }
    KitVector<uint32_t> indices(static_cast<size_t>(desc.triangleCount) * 3);
    for (uint32_t t = 0; t < desc.triangleCount; ++t)
    {
        for (uint32_t c = 0; c < 3; ++c)
        {
            // Indices are widened to 32 bits whatever the source width, so the cooked form has a
            // single index layout.
            indices[t * 3 + c] = IndexAt(desc, t, c);
            if (indices[t * 3 + c] >= desc.vertexCount)
            {
                KIT_ERROR(kErrorInvalidParameter, "CookClothMesh: a triangle names a point beyond the mesh");
                return false;
            }
        }
    }
    stream.StoreDword(kClothMeshTag).StoreDword(kCookedClothVersion);
    // Only the tearable bit is kept: the 16-bit flag describes the caller's array, not the cooked
    // one, and ReadClothMesh refuses any other bit.
    stream.StoreDword(desc.flags & kClothMeshTearable).StoreDword(desc.vertexCount).StoreDword(desc.triangleCount);
    stream.StoreBuffer(points.data(), desc.vertexCount * static_cast<uint32_t>(sizeof(Vector3f)));
    // The triangle limit keeps this size within 32 bits: at most 524280 triangles of 12 bytes, or
    // 6291360 bytes.
    stream.StoreBuffer(indices.data(), static_cast<uint32_t>(indices.size() * sizeof(uint32_t)));
    return true;
}

ClothMesh::ClothMesh(KitVector<Vector3f> points, KitVector<uint32_t> triangles, uint32_t flags)
    : m_Points(std::move(points)), m_Triangles(std::move(triangles)), m_Flags(flags)
{
}

ClothMesh* ReadClothMesh(const Stream& stream)
{
    // The || evaluates left to right, so the tag is consumed before the version. With a wrong tag
    // the version is not read at all.
    if (stream.ReadDword() != kClothMeshTag || stream.ReadDword() != kCookedClothVersion)
    {
        KIT_ERROR(kErrorInvalidParameter, "the cooked cloth mesh data is of another kind or version");
        return nullptr;
    }
    const uint32_t flags = stream.ReadDword();
    const uint32_t vertexCount = stream.ReadDword();
    const uint32_t triangleCount = stream.ReadDword();
    // Both counts are bounded before the vectors below are sized by them. Zero counts are refused
    // too, as cooking never writes them.
    if ((flags & ~uint32_t(kClothMeshTearable)) != 0 || vertexCount == 0 || vertexCount > kMaxClothVertices ||
        triangleCount == 0 || triangleCount > kMaxClothTriangles)
    {
        ReportDamagedCloth();
        return nullptr;
    }
    KitVector<Vector3f> points(vertexCount);
    KitVector<uint32_t> triangles(static_cast<size_t>(triangleCount) * 3);
    if (!stream.ReadBuffer(points.data(), vertexCount * static_cast<uint32_t>(sizeof(Vector3f))) ||
        !stream.ReadBuffer(triangles.data(), triangleCount * 12))
    {
        ReportDamagedCloth();
        return nullptr;
    }
    for (const Vector3f& point : points)
    {
        if (!IsFinite(point))
        {
            ReportDamagedCloth();
            return nullptr;
        }
    }
    for (const uint32_t index : triangles)
    {
        // Solver code indexes positions with these values directly, so an index equal to the
        // vertex count is already too large.
        if (index >= vertexCount)
        {
            ReportDamagedCloth();
            return nullptr;
        }
    }
    return KitNew<ClothMesh>(std::move(points), std::move(triangles), flags);
}
}
