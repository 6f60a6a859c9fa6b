#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;
class MemoryStream;
class Mesh;
namespace PhysicsKit
{
class ConvexMesh;
class TriangleMesh;
}

// A mesh's collision geometry: its positions welded where they are bit-identical and the
// triangles of its triangle-list and triangle-strip sub-meshes. False, with nothing to cook,
// for a mesh without vertices (silently), one whose data is no longer readable or one with a
// sub-mesh of another topology (both logged).
bool ExtractCollisionMesh(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices,
                          dynamic_array<uint16_t>& remap);

// Cooks the mesh's collision geometry into the stream as a hull or a triangle mesh. With
// transformFlags set the vertices are transformed by the matrix first, and flags carrying the
// odd-negative-scale bit mirror the triangles back outwards. False when extraction or the
// kit's cooker fails.
bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, uint32_t transformFlags, MemoryStream& stream);

// A new stream holding the untransformed mesh cooked, whether cooking succeeded or not; the
// caller deletes it with TAMSO_DELETE(stream, kMemFile).
MemoryStream* CookToNewStream(const Mesh& mesh, bool convex);

// The kit mesh cooked from the mesh, or null when cooking or the mesh's creation fails (and
// without a kit SDK).
PhysicsKit::TriangleMesh* CookAndCreateTriangleMesh(const Mesh& mesh, const Matrix4x4f& transform, uint32_t transformFlags);
PhysicsKit::ConvexMesh* CookAndCreateConvexMesh(const Mesh& mesh, const Matrix4x4f& transform, uint32_t transformFlags);
