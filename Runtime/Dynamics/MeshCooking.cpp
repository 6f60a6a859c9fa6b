/*
 * Turns a Mesh into cooked collision data and, if asked, into a kit mesh. ExtractCollisionMesh
 * gathers welded positions and a plain triangle list; CookMesh applies the scale and passes them
 * to the kit's cooker, which writes into a MemoryStream. From there CookToNewStream hands the
 * bytes to its caller, while the CookAndCreate functions read them back at once to create a kit
 * mesh and drop the stream.
 */
#include "Runtime/Dynamics/MeshCooking.h"

#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/TransformTypes.h"
#include "Runtime/Scene/VertexWelding.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kTopologyTriangles = 0;
constexpr int kTopologyTriangleStrip = 1;

struct CollisionGeometry
{
    dynamic_array<Vector3f> vertices{kMemDynamicArray};
    dynamic_array<uint16_t> indices{kMemDynamicArray};
    dynamic_array<uint16_t> remap{kMemDynamicArray};
};
}

bool ExtractCollisionMesh(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices,
                          dynamic_array<uint16_t>& remap)
{
    if (mesh.GetVertexCount() == 0)
        return false;
    if (!mesh.GetIsReadable() || !mesh.HasVertexData())
    {
        ErrorStringObject("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible", &mesh);
        return false;
    }
    vertices.resize_uninitialized(mesh.GetVertexCount());
    mesh.CopyPositions(vertices.data());
    indices.clear();

    dynamic_array<uint32_t> stripTriangles(kMemTempAlloc);
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        const uint16_t* const source = mesh.GetSubMeshBuffer(s);
        // Checked before the empty test below, so even an empty sub-mesh of another topology fails
        // the whole mesh.
        if (subMesh.topology != kTopologyTriangles && subMesh.topology != kTopologyTriangleStrip)
        {
            ErrorStringObject("Failed to extract collision data: non-triangle mesh.", &mesh);
            return false;
        }
        if (source == nullptr || subMesh.indexCount == 0)
            continue;
        if (subMesh.topology == kTopologyTriangles)
        {
            // Indices are appended without an offset, because the sub-meshes all index the one
            // vertex array copied above.
            indices.append(source, subMesh.indexCount);
            continue;
        }
        stripTriangles.clear();
        AppendStripTriangles(source, subMesh.indexCount, stripTriangles);
        // The strip's indices come from a 16-bit buffer, so narrowing them again loses nothing.
        for (const uint32_t index : stripTriangles)
            indices.push_back(static_cast<uint16_t>(index));
    }
    // Welding comes last, when the indices of all sub-meshes are gathered, so that they are
    // remapped together with the vertices.
    WeldVertices(vertices, indices, remap);
    return true;
}

bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, uint32_t transformFlags, MemoryStream& stream)
{
    CollisionGeometry geometry;
    if (!ExtractCollisionMesh(mesh, geometry.vertices, geometry.indices, geometry.remap))
        return false;
    // With flags of 0 the matrix is not read and the positions stay in mesh space.
    if (transformFlags != 0)
    {
        for (Vector3f& vertex : geometry.vertices)
            vertex = transform.MultiplyPoint3(vertex);
    }
    // A lone triangle is entered twice, so 3 indices become 6 and the cooker gets two triangles.
    // The values are copied out first, because appending can move the array they are read from.
    if (geometry.indices.size() == 3)
    {
        const uint16_t triangle[3] = {geometry.indices[0], geometry.indices[1], geometry.indices[2]};
        geometry.indices.append(triangle, 3);
    }

    const uint32_t vertexCount = static_cast<uint32_t>(geometry.vertices.size());
    if (convex)
    {
        // A hull needs just the points; the flag has the kit compute it, and the triangle indices
        // are not passed.
        PhysicsKit::ConvexMeshDesc desc;
        desc.vertexCount = vertexCount;
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = geometry.vertices.data();
        desc.flags = PhysicsKit::kConvexComputeConvex;
        return PhysicsKit::CookConvexMesh(desc, stream);
    }
    PhysicsKit::TriangleMeshDesc desc;
    desc.vertexCount = vertexCount;
    desc.triangleCount = static_cast<uint32_t>(geometry.indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = geometry.vertices.data();
    desc.triangles = geometry.indices.data();
    desc.flags = PhysicsKit::kMesh16BitIndices;
    // A scale such as (-1, 1, 1) mirrors the vertices and so reverses each triangle's winding. The
    // indices stay as they are and the kit flips the normals instead.
    if ((transformFlags & TransformTypeOddNegativeScale) != 0)
        desc.flags |= PhysicsKit::kMeshFlipNormals;
    desc.heightFieldVerticalAxis = 255;
    desc.heightFieldVerticalExtent = 0.0f;
    desc.convexEdgeThreshold = 0.001f;
    return PhysicsKit::CookTriangleMesh(desc, stream);
}

MemoryStream* CookToNewStream(const Mesh& mesh, bool convex)
{
    MemoryStream* const stream = TAMSO_NEW(MemoryStream, kMemFile)(nullptr, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The result is dropped: if extraction fails, the caller receives a stream of size 0.
    CookMesh(mesh, convex, identity, 0, *stream);
    return stream;
}

namespace
{
// KitMesh, convex and create must agree, since create reads the stream as the kind that convex had
// cooked. The SDK is checked first, which saves cooking a mesh that could not be created.
template<class KitMesh, class Create>
KitMesh* CookAndCreate(const Mesh& mesh, bool convex, const Matrix4x4f& transform, uint32_t transformFlags, Create create)
{
    PhysicsKit::SDK* const sdk = PhysicsKit::GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // Starts empty and grows as the cooker stores. Stores leave the read position at 0, so create
    // reads from the first byte. The buffer is freed on return.
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, transform, transformFlags, stream))
        return nullptr;
    return create(*sdk, stream);
}
}

PhysicsKit::TriangleMesh* CookAndCreateTriangleMesh(const Mesh& mesh, const Matrix4x4f& transform, uint32_t transformFlags)
{
    return CookAndCreate<PhysicsKit::TriangleMesh>(mesh, false, transform, transformFlags,
                                                   [](PhysicsKit::SDK& sdk, const MemoryStream& stream) { return sdk.CreateTriangleMesh(stream); });
}

PhysicsKit::ConvexMesh* CookAndCreateConvexMesh(const Mesh& mesh, const Matrix4x4f& transform, uint32_t transformFlags)
{
    return CookAndCreate<PhysicsKit::ConvexMesh>(mesh, true, transform, transformFlags,
                                                 [](PhysicsKit::SDK& sdk, const MemoryStream& stream) { return sdk.CreateConvexMesh(stream); });
}
