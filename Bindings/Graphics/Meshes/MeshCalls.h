#pragma once

#include "Bindings/Graphics/Meshes/CombineInstanceConversion.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Mesh;

// The bodies of the mesh internal calls that are more than a forward. The data calls test the
// mesh's readable flag first: a mesh that does not allow access logs the call's refusal with its
// name, a getter then returns an empty array and a setter changes nothing. Every array a getter
// returns is new (empty, never null, for a missing channel); a setter copies its array, a null
// array counting as empty.

// A new empty engine mesh bound to the wrapper under construction.
void CreateMeshForScript(const ScriptingObjectArg<Mesh>& wrapper);

ScriptingArrayPtr MeshVertices(const Mesh& mesh);
ScriptingArrayPtr MeshNormals(const Mesh& mesh);
ScriptingArrayPtr MeshTangents(const Mesh& mesh);
// uvSet 0 is uv, 1 uv2.
ScriptingArrayPtr MeshUv(const Mesh& mesh, int uvSet);
ScriptingArrayPtr MeshColors(const Mesh& mesh);
ScriptingArrayPtr MeshColors32(const Mesh& mesh);
void SetMeshVertices(Mesh& mesh, const ScriptingArrayArg<Vector3f>& vertices);
void SetMeshNormals(Mesh& mesh, const ScriptingArrayArg<Vector3f>& normals);
void SetMeshTangents(Mesh& mesh, const ScriptingArrayArg<Vector4f>& tangents);
void SetMeshUv(Mesh& mesh, int uvSet, const ScriptingArrayArg<Vector2f>& uv);
void SetMeshColors(Mesh& mesh, const ScriptingArrayArg<ColorRGBAf>& colors);
void SetMeshColors32(Mesh& mesh, const ScriptingArrayArg<ColorRGBA32>& colors);

void RecalculateMeshBounds(Mesh& mesh);
void RecalculateMeshNormals(Mesh& mesh);

// Every submesh's triangles in submesh order.
ScriptingArrayPtr MeshTriangles(const Mesh& mesh);
// One submesh with the list as triangles.
void SetMeshTriangles(Mesh& mesh, const ScriptingArrayArg<int>& triangles);
ScriptingArrayPtr MeshSubMeshTriangles(const Mesh& mesh, int subMesh);
void SetMeshSubMeshTriangles(Mesh& mesh, const ScriptingArrayArg<int>& triangles, int subMesh);
ScriptingArrayPtr MeshSubMeshIndices(const Mesh& mesh, int subMesh);
void SetMeshSubMeshIndices(Mesh& mesh, const ScriptingArrayArg<int>& indices, GfxPrimitiveType topology, int subMesh);
// 0, after "Failed getting topology. Submesh index is out of bounds.", for an index outside the
// submeshes (a negative one too).
GfxPrimitiveType MeshSubMeshTopology(const Mesh& mesh, int subMesh);
// Sub-meshes beyond those the mesh's indices fill are empty; a script may have as many of them as
// a mesh may have vertices. More are a script's mistake, whose records alone would not fit in
// memory.
inline constexpr uint32_t kMostEmptySubMeshes = 65535;
// A negative count logs "subMeshCount can't be set to negative value" and changes nothing; so does
// one above both the mesh's index count and kMostEmptySubMeshes, with its own error.
void SetMeshSubMeshCount(Mesh& mesh, int count);
// The strip's non-degenerate triangles, every second one's first two indices swapped, as the
// submesh's triangles; no readable test.
void SetMeshTriangleStrip(Mesh& mesh, const ScriptingArrayArg<int>& strip, int subMesh);
// The submesh's triangles as one strip; empty when they do not make exactly one. No readable test.
ScriptingArrayPtr MeshTriangleStrip(const Mesh& mesh, int subMesh);

void CombineMeshesForScript(Mesh& mesh, const ScriptingArrayArg<ScriptingCombineInstance>& instances, bool mergeSubMeshes,
                            bool useMatrices);

// No readable test for the skin and the bind poses.
ScriptingArrayPtr MeshBoneWeights(const Mesh& mesh);
void SetMeshBoneWeights(Mesh& mesh, const ScriptingArrayArg<BoneInfluence>& weights);
ScriptingArrayPtr MeshBindposes(const Mesh& mesh);
void SetMeshBindposes(Mesh& mesh, const ScriptingArrayArg<Matrix4x4f>& poses);

// Nothing, silently, for a mesh that does not allow access.
void MarkMeshDynamic(Mesh& mesh);
void UploadMeshDataForScript(Mesh& mesh, bool markNoLongerReadable);

int MeshBlendShapeCount(const Mesh& mesh);
// An index outside the blend shapes raises ArgumentException.
ScriptingStringPtr MeshBlendShapeName(const Mesh& mesh, int index);
// The first blend shape of the name, -1 when none.
int MeshBlendShapeIndex(const Mesh& mesh, const ScriptingStringArg& name);

// The wrapper of the mesh of the instance ID; null for 0 or an ID that names no mesh.
ScriptingObjectPtr CombineInstanceMesh(int instanceID);
