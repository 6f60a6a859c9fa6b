/*
 * Cooks triangle and convex meshes into streams, reads them back and wraps them in Bullet shapes.
 * Triangle meshes keep their points and indices, while convex meshes are reduced to the corners of
 * their hull, from which mass properties are computed again on construction. Cooking validates
 * before its first write. Readers take the header first, then the counts, then the arrays, and
 * return null after reporting an error.
 */
#include "Platform/PhysicsKit/CollisionMeshes.h"

#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/MeshIndices.h"
#include "Platform/PhysicsKit/KitStream.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"

namespace PhysicsKit
{
namespace
{
// Cooked data: tag, version, then the counts and the arrays.
constexpr uint32_t kTriangleMeshTag = 0x48534D54;  // "TMSH"
constexpr uint32_t kConvexMeshTag = 0x58564354;    // "TCVX"
// Shared by both kinds, so raising it for one layout also refuses older data of the other.
constexpr uint32_t kCookedVersion = 1;
// Hulls flatter than this (relative to their size) have no volume.
constexpr double kFlatHullTolerance = 1e-6;

Vector3f PointAt(const void* points, uint32_t stride, uint32_t index)
{
    Vector3f point;
    std::memcpy(&point, static_cast<const uint8_t*>(points) + static_cast<size_t>(index) * stride, sizeof(point));
    return point;
}

uint32_t IndexAt(const TriangleMeshDesc& desc, uint32_t triangle, uint32_t corner)
{
    return TriangleCorner(desc.triangles, desc.triangleStrideBytes, (desc.flags & kMesh16BitIndices) != 0, triangle, corner);
}

void StorePoints(Stream& stream, const Vector3f* points, uint32_t count)
{
    stream.StoreBuffer(points, count * static_cast<uint32_t>(sizeof(Vector3f)));
}

// Consumes the tag and version, leaving the stream at the counts.
bool ReadHeader(const Stream& stream, uint32_t tag)
{
    if (stream.ReadDword() != tag || stream.ReadDword() != kCookedVersion)
    {
        KIT_ERROR(kErrorInvalidParameter, "the cooked mesh data is of another kind or version");
        return false;
    }
    return true;
}

bool ReadPoints(const Stream& stream, uint32_t count, KitVector<Vector3f>& points)
{
    // A count larger than the data left is refused by the read below; cap the allocation first.
    if (count > (UINT32_MAX / sizeof(Vector3f)))
        return false;
    points.resize(count);
    if (!stream.ReadBuffer(points.data(), count * static_cast<uint32_t>(sizeof(Vector3f))))
        return false;
    for (const Vector3f& point : points)
    {
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return false;
    }
    return true;
}

void ReportDamaged()
{
    KIT_ERROR(kErrorInvalidParameter, "the cooked mesh data is damaged");
}

// Asked on both cooking and reading, so a hull cooked under a higher limit can be refused later.
// Without an SDK the default description's limit applies.
uint32_t HullVertexLimit()
{
    const SDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->GetDesc().maxConvexHullVertices : SDKDesc().maxConvexHullVertices;
}
}

bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
{
    if (desc.triangleCount == 0 || desc.vertexCount == 0 || desc.points == nullptr || desc.triangles == nullptr)
    {
        KIT_ERROR(kErrorInvalidParameter, "CookTriangleMesh: the mesh has no triangles");
        return false;
    }
    KitVector<uint32_t> indices(static_cast<size_t>(desc.triangleCount) * 3);
    const bool flip = (desc.flags & kMeshFlipNormals) != 0;
    for (uint32_t t = 0; t < desc.triangleCount; ++t)
    {
        for (uint32_t c = 0; c < 3; ++c)
        {
            const uint32_t index = IndexAt(desc, t, c);
            if (index >= desc.vertexCount)
            {
                KIT_ERROR(kErrorInvalidParameter, "CookTriangleMesh: a triangle names a point beyond the mesh");
                return false;
            }
            // Flipping stores the corners as 2, 1, 0, which reverses the winding and so the
            // normal. The cooked data then needs no flag for it.
            indices[t * 3 + (flip ? 2 - c : c)] = index;
        }
    }
    KitVector<Vector3f> points(desc.vertexCount);
    for (uint32_t v = 0; v < desc.vertexCount; ++v)
        points[v] = PointAt(desc.points, desc.pointStrideBytes, v);

    stream.StoreDword(kTriangleMeshTag).StoreDword(kCookedVersion);
    stream.StoreDword(desc.vertexCount).StoreDword(desc.triangleCount);
    StorePoints(stream, points.data(), desc.vertexCount);
    stream.StoreBuffer(indices.data(), static_cast<uint32_t>(indices.size() * sizeof(uint32_t)));
    return true;
}

bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
{
    if (desc.vertexCount < 4 || desc.points == nullptr)
    {
        KIT_ERROR(kErrorInvalidParameter, "CookConvexMesh: a hull needs four points off one plane");
        return false;
    }
    KitVector<btScalar> coordinates(static_cast<size_t>(desc.vertexCount) * 3);
    for (uint32_t v = 0; v < desc.vertexCount; ++v)
    {
        const Vector3f point = PointAt(desc.points, desc.pointStrideBytes, v);
        coordinates[v * 3 + 0] = point.x;
        coordinates[v * 3 + 1] = point.y;
        coordinates[v * 3 + 2] = point.z;
    }
    btConvexHullComputer hull;
    // The two zeros turn off shrinking, so the corners stay on the hull of the input points.
    hull.compute(coordinates.data(), sizeof(btScalar) * 3, static_cast<int>(desc.vertexCount), 0.0f, 0.0f);

    // A hull with volume has four corners that do not lie on one plane.
    bool solid = false;
    if (hull.vertices.size() >= 4)
    {
        const btVector3& a = hull.vertices[0];
        btVector3 extent(0, 0, 0);
        for (int i = 0; i < hull.vertices.size(); ++i)
            extent.setMax((hull.vertices[i] - a).absolute());
        // The size scales both tolerances below, so a hull passes or fails alike whether it is
        // tiny or huge.
        const double size = extent.length();
        for (int i = 1; i < hull.vertices.size() && !solid; ++i)
            for (int j = i + 1; j < hull.vertices.size() && !solid; ++j)
            {
                const btVector3 normal = (hull.vertices[i] - a).cross(hull.vertices[j] - a);
                // The cross product grows with the square of the size, hence size twice. Corners
                // nearly in line with the first give no reliable plane and are passed over.
                if (normal.length() <= kFlatHullTolerance * size * size)
                    continue;
                const btVector3 unit = normal.normalized();
                // One corner far enough off the plane proves volume and ends all three loops. For
                // size 2 it must be more than 2e-6 away.
                for (int k = 1; k < hull.vertices.size() && !solid; ++k)
                    solid = std::fabs(unit.dot(hull.vertices[k] - a)) > kFlatHullTolerance * size;
            }
    }
    if (!solid)
    {
        KIT_ERROR(kErrorInvalidParameter, "CookConvexMesh: a hull needs four points off one plane");
        return false;
    }
    const uint32_t count = static_cast<uint32_t>(hull.vertices.size());
    // The limit applies to the hull's corners, so input points inside the hull do not count
    // against it.
    if (count > HullVertexLimit())
    {
        KIT_ERROR(kErrorInvalidParameter, "CookConvexMesh: the hull has more points than the SDK allows");
        return false;
    }
    // Faces are not stored; they are worked out again from the corners.
    stream.StoreDword(kConvexMeshTag).StoreDword(kCookedVersion).StoreDword(count);
    for (uint32_t v = 0; v < count; ++v)
    {
        const btVector3& p = hull.vertices[static_cast<int>(v)];
        stream.StoreFloat(p.x()).StoreFloat(p.y()).StoreFloat(p.z());
    }
    return true;
}

TriangleMesh::TriangleMesh(KitVector<Vector3f> points, KitVector<int32_t> triangles)
    : m_Points(std::move(points)), m_Triangles(std::move(triangles))
{
    // Bullet keeps pointers into these two vectors instead of copying them, so they must not be
    // resized while the shape exists. The members are used because the parameters have been moved
    // from. There must be at least one point, which ReadTriangleMesh checks.
    m_Arrays = MakeKitPtr<btTriangleIndexVertexArray>(static_cast<int>(GetTriangleCount()), m_Triangles.data(),
                                                     static_cast<int>(3 * sizeof(int32_t)), static_cast<int>(m_Points.size()),
                                                     const_cast<btScalar*>(&m_Points[0].x), static_cast<int>(sizeof(Vector3f)));
    // The shape in turn refers to m_Arrays, which must outlive it. The flag asks Bullet for
    // quantized bounds in its tree.
    m_Shape = MakeKitPtr<btBvhTriangleMeshShape>(m_Arrays.get(), true);
}

TriangleMesh::~TriangleMesh() = default;

void TriangleMesh::EnsureInternalEdgeInfo()
{
    // The edge data is generated on the first call only; later calls keep the existing map.
    if (m_EdgeInfo != nullptr)
        return;
    m_EdgeInfo = MakeKitPtr<btTriangleInfoMap>();
    // Bullet also records the map in the shape without owning it, so m_EdgeInfo must last as long
    // as the shape is used.
    btGenerateInternalEdgeInfo(m_Shape.get(), m_EdgeInfo.get());
}

namespace
{
// Volume, centroid and inertia of the hull of the points, summed over the tetrahedra that join
// its first corner to each of its faces' triangles.
ConvexMassProperties ComputeConvexMass(const KitVector<Vector3f>& points)
{
    ConvexMassProperties mass;
    // Too few points, or a hull without volume further down, give the default mass properties.
    if (points.size() < 4)
        return mass;
    btConvexHullComputer hull;
    hull.compute(&points[0].x, sizeof(Vector3f), static_cast<int>(points.size()), 0.0f, 0.0f);
    if (hull.vertices.size() < 4)
        return mass;
    // Measuring from a corner of the hull keeps the numbers small for a hull far from its own
    // origin.
    const btVector3 origin = hull.vertices[0];
    double volume = 0.0;
    double centroid[3] = {0.0, 0.0, 0.0};
    // The second moments about the origin corner: the integral of x_i x_j over the solid.
    double moments[3][3] = {};
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* const first = &hull.edges[hull.faces[f]];
        const btVector3 a = hull.vertices[first->getSourceVertex()] - origin;
        // Walks the face as a fan: corners a, b, c, d give the triangles a b c and a c d, and the
        // walk ends at the edge leading back to a. Faces touching the origin corner add nothing,
        // as their determinant is 0.
        for (const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
             edge->getTargetVertex() != first->getSourceVertex(); edge = edge->getNextEdgeOfFace())
        {
            const btVector3 b = hull.vertices[edge->getSourceVertex()] - origin;
            const btVector3 c = hull.vertices[edge->getTargetVertex()] - origin;
            const double determinant = a.dot(b.cross(c));
            volume += determinant / 6.0;
            for (int i = 0; i < 3; ++i)
            {
                // A tetrahedron's centroid is the mean of its four corners, one of them at zero,
                // and its volume is determinant / 6, which makes 1/24. The sum is divided by the
                // total volume later.
                centroid[i] += determinant / 24.0 * (a[i] + b[i] + c[i]);
                for (int j = 0; j < 3; ++j)
                    moments[i][j] += determinant / 120.0 *
                                     (2.0 * (a[i] * a[j] + b[i] * b[j] + c[i] * c[j]) + a[i] * b[j] + b[i] * a[j] + a[i] * c[j] +
                                      c[i] * a[j] + b[i] * c[j] + c[i] * b[j]);
            }
        }
    }
    // Every term carries the same orientation sign.
    if (volume < 0.0)
    {
        volume = -volume;
        for (int i = 0; i < 3; ++i)
        {
            centroid[i] = -centroid[i];
            for (double& value : moments[i])
                value = -value;
        }
    }
    // Written so that a NaN volume is turned away as well as zero, before the division.
    if (!(volume > 0.0))
        return mass;
    for (double& value : centroid)
        value /= volume;
    // Second moments about the centroid, then the inertia: trace times identity minus moments.
    double trace = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        // The parallel axis shift. It needs the centroid still relative to the origin corner,
        // which is why the corner is added back only afterwards.
        for (int j = 0; j < 3; ++j)
            moments[i][j] -= volume * centroid[i] * centroid[j];
        trace += moments[i][i];
    }
    mass.volume = static_cast<float>(volume);
    mass.centroid = Vector3f(static_cast<float>(centroid[0] + origin.x()), static_cast<float>(centroid[1] + origin.y()),
                             static_cast<float>(centroid[2] + origin.z()));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            mass.inertia[i][j] = static_cast<float>((i == j ? trace : 0.0) - moments[i][j]);
    return mass;
}
}

// Members are initialised in the order of their declaration, so m_Points must be declared before
// m_Mass, which is computed from it.
ConvexMesh::ConvexMesh(KitVector<Vector3f> points) : m_Points(std::move(points)), m_Mass(ComputeConvexMass(m_Points))
{
    m_Shape = MakeKitPtr<btConvexHullShape>();
    for (const Vector3f& point : m_Points)
        m_Shape->addPoint(btVector3(point.x, point.y, point.z), false);
    m_Shape->recalcLocalAabb();
    // Bullet pads convex shapes by a margin; at zero the surface lies on the points themselves.
    m_Shape->setMargin(0.0f);
}

ConvexMesh::~ConvexMesh() = default;

TriangleMesh* ReadTriangleMesh(const Stream& stream)
{
    if (!ReadHeader(stream, kTriangleMeshTag))
        return nullptr;
    const uint32_t vertexCount = stream.ReadDword();
    const uint32_t triangleCount = stream.ReadDword();
    KitVector<Vector3f> points;
    // The triangle limit keeps triangleCount * 12 within 32 bits: 357913941 is the largest count
    // that passes. The points are read last, only once both counts are accepted.
    if (vertexCount == 0 || triangleCount == 0 || triangleCount > UINT32_MAX / 12 || !ReadPoints(stream, vertexCount, points))
    {
        ReportDamaged();
        return nullptr;
    }
    KitVector<int32_t> triangles(static_cast<size_t>(triangleCount) * 3);
    if (!stream.ReadBuffer(triangles.data(), triangleCount * 12))
    {
        ReportDamaged();
        return nullptr;
    }
    for (const int32_t index : triangles)
    {
        // The indices are signed, so negatives are ruled out before the cast.
        if (index < 0 || static_cast<uint32_t>(index) >= vertexCount)
        {
            ReportDamaged();
            return nullptr;
        }
    }
    return KitNew<TriangleMesh>(std::move(points), std::move(triangles));
}

ConvexMesh* ReadConvexMesh(const Stream& stream)
{
    if (!ReadHeader(stream, kConvexMeshTag))
        return nullptr;
    const uint32_t count = stream.ReadDword();
    KitVector<Vector3f> points;
    // The count is checked before the points are allocated. Flatness is not tested again here;
    // ComputeConvexMass copes with a hull that has no volume.
    if (count < 4 || count > HullVertexLimit() || !ReadPoints(stream, count, points))
    {
        ReportDamaged();
        return nullptr;
    }
    return KitNew<ConvexMesh>(std::move(points));
}
}
