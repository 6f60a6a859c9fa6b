/*
 * Carries out the script calls on a mesh: reads copy engine data into new managed arrays, and
 * writes hand the managed array's elements and length on to the mesh. Most vertex and index calls
 * first ask MeshAllowsAccess; a refusal is logged, a read then returns an empty array and a write
 * changes nothing. Index reads try to copy triangle lists directly and otherwise let the mesh
 * build the indices in a temporary array. Only a bad blend shape index raises an exception here;
 * bad submesh counts and topology queries are logged.
 */
#include "Bindings/Graphics/Meshes/MeshCalls.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Mesh/BlendShapeChannels.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshCombiner.h"
#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const CommonScriptingClasses& MeshArrayClasses()
{
    return GetScriptingManager().GetCommonClasses();
}

// Logs the refusal (its %s the mesh's name) when the mesh does not allow access.
bool MeshAllowsAccess(const Mesh& mesh, const char* refusal)
{
    if (mesh.GetIsReadable())
        return true;
    // The refusal serves as the format string with the name as its one argument, so a text passed
    // in must hold exactly one %s.
    ErrorStringWithID(FormatString(refusal, mesh.GetName()).c_str(), mesh.GetInstanceID());
    return false;
}

// A new array of the vertex count filled from the channel walked with its stride; empty when the
// mesh has no such channel or no vertex data.
template<class T>
ScriptingArrayPtr MeshChannelArray(const Mesh& mesh, StridedIterator<T> source, ScriptingClassPtr elementClass)
{
    // Tested before the vertex count, so a mesh with vertices but without this channel gives an
    // array of length 0, not one full of zeros.
    if (source.GetPointer() == nullptr)
        return CreateScriptingArray(elementClass, 0);
    const int count = static_cast<int>(mesh.GetVertexCount());
    const ScriptingArrayPtr array = CreateScriptingArray(elementClass, count);
    if (count == 0)
        return array;
    T* const out = GetScriptingArrayElements<T>(array);
    // Copied one by one because the elements need not be adjacent: with 12-byte positions and
    // normals interleaved, the stride is 24 and a single block copy would mix the two.
    for (int i = 0; i < count; ++i)
        out[i] = source[i];
    return array;
}

ScriptingArrayPtr MeshIndexArray(const dynamic_array<uint32_t>& indices)
{
    const int count = static_cast<int>(indices.size());
    const ScriptingArrayPtr array = CreateScriptingArray(MeshArrayClasses().int32, count);
    // The indices keep their bits, as int and uint32_t are equally wide. An empty list is passed
    // over because its data pointer may be null, which memcpy does not accept even for zero bytes.
    if (count != 0)
        std::memcpy(GetScriptingArrayElements<int>(array), indices.data(), indices.size() * sizeof(uint32_t));
    return array;
}

ScriptingArrayPtr EmptyMeshIndexArray()
{
    return CreateScriptingArray(MeshArrayClasses().int32, 0);
}

// The triangles of submeshes first..end-1 written straight into a new array when every one of them
// is a triangle list, whose indices are its triangles as they are; null otherwise (strips and quads
// are turned into triangles by the mesh).
ScriptingArrayPtr TriangleListArray(const Mesh& mesh, uint32_t first, uint32_t end)
{
    // The first pass counts and can still give up before an array is made; the second one copies.
    // Both must pass over a submesh without a buffer in the same way, or the copy would not match
    // the length. Submeshes of 6 and 3 indices give 9 elements, the second starting at element 6.
    size_t count = 0;
    for (uint32_t subMesh = first; subMesh < end; ++subMesh)
    {
        const SubMesh& range = mesh.GetSubMesh(subMesh);
        if (range.topology != kPrimitiveTriangles)
            return nullptr;
        count += mesh.GetSubMeshBuffer(subMesh) != nullptr ? range.indexCount : 0;
    }
    // No submeshes, or none with indices, still gives an empty array rather than null, since null
    // tells the caller to take the slower route.
    const ScriptingArrayPtr array = CreateScriptingArray(MeshArrayClasses().int32, static_cast<int>(count));
    if (count == 0)
        return array;
    int* out = GetScriptingArrayElements<int>(array);
    for (uint32_t subMesh = first; subMesh < end; ++subMesh)
    {
        const uint16_t* const indices = mesh.GetSubMeshBuffer(subMesh);
        // Each 16-bit index is widened to an int, so 65535 stays 65535. The returned end is where
        // the next submesh begins.
        if (indices != nullptr)
            out = std::copy(indices, indices + mesh.GetSubMesh(subMesh).indexCount, out);
    }
    return array;
}

// A plain block copy, so T must have the size and layout of the managed element class; the caller
// pairs the two and nothing here compares them.
template<class T>
ScriptingArrayPtr MeshRecordArray(const T* values, size_t count, ScriptingClassPtr elementClass)
{
    const ScriptingArrayPtr array = CreateScriptingArray(elementClass, static_cast<int>(count));
    if (count != 0)
        std::memcpy(GetScriptingArrayElements<T>(array), values, count * sizeof(T));
    return array;
}

void SetMeshSubMeshIndexList(Mesh& mesh, const int* indices, size_t count, int subMesh, GfxPrimitiveType topology)
{
    mesh.SetIndices(indices, static_cast<uint32_t>(count), static_cast<uint32_t>(subMesh), topology);
}
}

// The managed object exists already and gets a new native mesh. The two are bound before
// AwakeAfterLoad, so the mesh has its wrapper by the time it awakes.
void CreateMeshForScript(const ScriptingObjectArg<Mesh>& wrapper)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    mesh.Reset();
    BindScriptingWrapper(wrapper.GetWrapper(), &mesh);
    mesh.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// A refused read returns an empty array rather than null, so that a script can take its length
// without a test.
ScriptingArrayPtr MeshVertices(const Mesh& mesh)
{
    if (!MeshAllowsAccess(mesh, "Not allowed to access vertices on mesh '%s'"))
        return CreateScriptingArray(MeshArrayClasses().vector3, 0);
    return MeshChannelArray(mesh, mesh.GetVertexBegin(), MeshArrayClasses().vector3);
}

ScriptingArrayPtr MeshNormals(const Mesh& mesh)
{
    if (!MeshAllowsAccess(mesh, "Not allowed to access normals on mesh '%s'"))
        return CreateScriptingArray(MeshArrayClasses().vector3, 0);
    return MeshChannelArray(mesh, mesh.GetNormalBegin(), MeshArrayClasses().vector3);
}

ScriptingArrayPtr MeshTangents(const Mesh& mesh)
{
    if (!MeshAllowsAccess(mesh, "Not allowed to access tangents on mesh '%s'"))
        return CreateScriptingArray(MeshArrayClasses().vector4, 0);
    return MeshChannelArray(mesh, mesh.GetTangentBegin(), MeshArrayClasses().vector4);
}

// Set 0 is reported as uv and any other as uv2; the number itself goes to the mesh as given.
ScriptingArrayPtr MeshUv(const Mesh& mesh, int uvSet)
{
    const char* const refusal = uvSet == 0 ? "Not allowed to access uv on mesh '%s'" : "Not allowed to access uv2 on mesh '%s'";
    if (!MeshAllowsAccess(mesh, refusal))
        return CreateScriptingArray(MeshArrayClasses().vector2, 0);
    return MeshChannelArray(mesh, mesh.GetUvBegin(uvSet), MeshArrayClasses().vector2);
}

ScriptingArrayPtr MeshColors(const Mesh& mesh)
{
    const ScriptingClassPtr colorClass = MeshArrayClasses().color;
    if (!MeshAllowsAccess(mesh, "Not allowed to access colors on mesh '%s'") || !mesh.GetVertexData().HasChannel(kShaderChannelColor))
        return CreateScriptingArray(colorClass, 0);
    const ScriptingArrayPtr array = CreateScriptingArray(colorClass, static_cast<int>(mesh.GetVertexCount()));
    // GetColors is given only a destination and no length, so the array must have room for the
    // whole vertex count.
    if (mesh.GetVertexCount() != 0)
        mesh.GetColors(GetScriptingArrayElements<ColorRGBAf>(array));
    return array;
}

// Works as MeshColors does, but with byte colors. The refusal text is the same for both, so the
// log does not tell which was called.
ScriptingArrayPtr MeshColors32(const Mesh& mesh)
{
    const ScriptingClassPtr colorClass = MeshArrayClasses().color32;
    if (!MeshAllowsAccess(mesh, "Not allowed to access colors on mesh '%s'") || !mesh.GetVertexData().HasChannel(kShaderChannelColor))
        return CreateScriptingArray(colorClass, 0);
    const ScriptingArrayPtr array = CreateScriptingArray(colorClass, static_cast<int>(mesh.GetVertexCount()));
    if (mesh.GetVertexCount() != 0)
        mesh.GetColors32(GetScriptingArrayElements<ColorRGBA32>(array));
    return array;
}

// A refusal raises nothing: the script goes on, the mesh keeps its vertices and only the log shows
// it. The other channel setters behave alike.
void SetMeshVertices(Mesh& mesh, const ScriptingArrayArg<Vector3f>& vertices)
{
    if (MeshAllowsAccess(mesh, "Not allowed to access vertices on mesh '%s'"))
        mesh.SetVertices(vertices.data(), vertices.size());
}

void SetMeshNormals(Mesh& mesh, const ScriptingArrayArg<Vector3f>& normals)
{
    if (MeshAllowsAccess(mesh, "Not allowed to access normals on mesh '%s'"))
        mesh.SetNormals(normals.data(), normals.size());
}

void SetMeshTangents(Mesh& mesh, const ScriptingArrayArg<Vector4f>& tangents)
{
    if (MeshAllowsAccess(mesh, "Not allowed to access tangents on mesh '%s'"))
        mesh.SetTangents(tangents.data(), tangents.size());
}

void SetMeshUv(Mesh& mesh, int uvSet, const ScriptingArrayArg<Vector2f>& uv)
{
    const char* const refusal = uvSet == 0 ? "Not allowed to access uv on mesh '%s'" : "Not allowed to access uv2 on mesh '%s'";
    if (MeshAllowsAccess(mesh, refusal))
        mesh.SetUv(uvSet, uv.data(), uv.size());
}

void SetMeshColors(Mesh& mesh, const ScriptingArrayArg<ColorRGBAf>& colors)
{
    if (MeshAllowsAccess(mesh, "Not allowed to access colors on mesh '%s'"))
        mesh.SetColors(colors.data(), colors.size());
}

void SetMeshColors32(Mesh& mesh, const ScriptingArrayArg<ColorRGBA32>& colors)
{
    if (MeshAllowsAccess(mesh, "Not allowed to access colors on mesh '%s'"))
        mesh.SetColors32(colors.data(), colors.size());
}

void RecalculateMeshBounds(Mesh& mesh)
{
    if (MeshAllowsAccess(mesh, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh.RecalculateBounds();
}

void RecalculateMeshNormals(Mesh& mesh)
{
    if (MeshAllowsAccess(mesh, "Not allowed to call RecalculateNormals() on mesh '%s'"))
        mesh.RecalculateNormals();
}

ScriptingArrayPtr MeshTriangles(const Mesh& mesh)
{
    if (!MeshAllowsAccess(mesh, "Not allowed to access triangles on mesh '%s'"))
        return EmptyMeshIndexArray();
    // Null means that some submesh is not a triangle list, not that there are no triangles. One
    // strip among many lists sends the whole mesh through GetTriangles.
    if (const ScriptingArrayPtr lists = TriangleListArray(mesh, 0, mesh.GetSubMeshCount()))
        return lists;
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    return MeshIndexArray(triangles);
}

void SetMeshTriangles(Mesh& mesh, const ScriptingArrayArg<int>& triangles)
{
    if (!MeshAllowsAccess(mesh, "Not allowed to access triangles on mesh '%s'"))
        return;
    // Replaces the triangles of the whole mesh: the count is set first, so that submesh 0 exists
    // and is the only one when it receives the indices.
    mesh.SetSubMeshCount(1);
    SetMeshSubMeshIndexList(mesh, triangles.data(), triangles.size(), 0, kPrimitiveTriangles);
}

ScriptingArrayPtr MeshSubMeshTriangles(const Mesh& mesh, int subMesh)
{
    if (!MeshAllowsAccess(mesh, "Not allowed to call GetTriangles() on mesh '%s'"))
        return EmptyMeshIndexArray();
    // TriangleListArray looks its submeshes up without a range test, so only a valid index may
    // reach it; submesh 2 becomes the range 2 to 3. Any other index is left to GetTriangles below.
    if (subMesh >= 0 && static_cast<uint32_t>(subMesh) < mesh.GetSubMeshCount())
    {
        if (const ScriptingArrayPtr lists = TriangleListArray(mesh, static_cast<uint32_t>(subMesh), static_cast<uint32_t>(subMesh) + 1))
            return lists;
    }
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles, static_cast<uint32_t>(subMesh));
    return MeshIndexArray(triangles);
}

// Unlike SetMeshTriangles, this leaves the submesh count alone and gives indices to the one
// submesh named.
void SetMeshSubMeshTriangles(Mesh& mesh, const ScriptingArrayArg<int>& triangles, int subMesh)
{
    if (MeshAllowsAccess(mesh, "Not allowed to call SetTriangles() on mesh '%s'"))
        SetMeshSubMeshIndexList(mesh, triangles.data(), triangles.size(), subMesh, kPrimitiveTriangles);
}

// The topology is not looked at, so a script needs MeshSubMeshTopology to know how the indices
// group.
ScriptingArrayPtr MeshSubMeshIndices(const Mesh& mesh, int subMesh)
{
    if (!MeshAllowsAccess(mesh, "Not allowed to call GetIndices() on mesh '%s'"))
        return EmptyMeshIndexArray();
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh.GetIndices(indices, static_cast<uint32_t>(subMesh));
    return MeshIndexArray(indices);
}

void SetMeshSubMeshIndices(Mesh& mesh, const ScriptingArrayArg<int>& indices, GfxPrimitiveType topology, int subMesh)
{
    if (MeshAllowsAccess(mesh, "Not allowed to call SetIndices() on mesh '%s'"))
        SetMeshSubMeshIndexList(mesh, indices.data(), indices.size(), subMesh, topology);
}

GfxPrimitiveType MeshSubMeshTopology(const Mesh& mesh, int subMesh)
{
    // The cast lets one comparison catch negative indices too, as -1 becomes 4294967295. The
    // answer is then triangles, which the caller cannot tell from a real one except by the log.
    if (static_cast<uint32_t>(subMesh) >= mesh.GetSubMeshCount())
    {
        ErrorStringWithID("Failed getting topology. Submesh index is out of bounds.", mesh.GetInstanceID());
        return kPrimitiveTriangles;
    }
    return mesh.GetSubMesh(static_cast<uint32_t>(subMesh)).GetTopology();
}

void SetMeshSubMeshCount(Mesh& mesh, int count)
{
    // Has to come before the casts below, which would turn -1 into 4294967295.
    if (count < 0)
    {
        ErrorStringWithID("subMeshCount can't be set to negative value", mesh.GetInstanceID());
        return;
    }
    // The limit is the larger of the two numbers, and a count equal to it passes. A mesh without
    // indices may have up to kMostEmptySubMeshes; one with more indices than that may have a
    // submesh for each index. This keeps a huge count from reaching SetSubMeshCount.
    if (static_cast<uint32_t>(count) > std::max(mesh.GetTotalIndexCount(), kMostEmptySubMeshes))
    {
        ErrorStringWithID(FormatString("subMeshCount %d is more than the mesh's %u indices can fill", count,
                                       mesh.GetTotalIndexCount())
                              .c_str(),
                          mesh.GetInstanceID());
        return;
    }
    mesh.SetSubMeshCount(static_cast<uint32_t>(count));
}

// The strip is not kept as one: it is unrolled and stored as a triangle list. The strip 0 1 2 3
// holds two triangles, so it becomes 6 indices.
void SetMeshTriangleStrip(Mesh& mesh, const ScriptingArrayArg<int>& strip, int subMesh)
{
    const uint32_t* const indices = reinterpret_cast<const uint32_t*>(strip.data());
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    // Destripify32 is given no capacity, so the room must come from the count taken over the same
    // indices and length.
    triangles.resize_uninitialized(CountTrianglesInStrip32(indices, strip.size()) * 3);
    Destripify32(indices, strip.size(), triangles.data());
    mesh.SetIndices(triangles.data(), static_cast<uint32_t>(triangles.size()), static_cast<uint32_t>(subMesh),
                    kPrimitiveTriangles);
}

// Builds a new strip from the submesh's triangles, so it need not equal the one given to
// SetMeshTriangleStrip.
ScriptingArrayPtr MeshTriangleStrip(const Mesh& mesh, int subMesh)
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles, static_cast<uint32_t>(subMesh));
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    Stripify(triangles.data(), triangles.size(), strip);
    return MeshIndexArray(strip);
}

void CombineMeshesForScript(Mesh& mesh, const ScriptingArrayArg<ScriptingCombineInstance>& instances, bool mergeSubMeshes,
                            bool useMatrices)
{
    // An ID that names no mesh stays in the list as a record with a null mesh, so CombineMeshes
    // gets as many records as the script passed.
    const CombineInstances combined = CombineInstancesFromScripting(instances.span());
    CombineMeshes(combined.data(), combined.size(), mesh, mergeSubMeshes, useMatrices);
}

// Returns a copy: changes a script makes to the array reach the mesh only through
// SetMeshBoneWeights. Bind poses work the same way.
ScriptingArrayPtr MeshBoneWeights(const Mesh& mesh)
{
    const dynamic_array<BoneInfluence>& skin = mesh.GetBoneWeights();
    return MeshRecordArray(skin.data(), skin.size(), MeshArrayClasses().boneWeight);
}

void SetMeshBoneWeights(Mesh& mesh, const ScriptingArrayArg<BoneInfluence>& weights)
{
    mesh.SetBoneWeights(weights.data(), weights.size());
}

ScriptingArrayPtr MeshBindposes(const Mesh& mesh)
{
    const dynamic_array<Matrix4x4f>& poses = mesh.GetBindposes();
    return MeshRecordArray(poses.data(), poses.size(), MeshArrayClasses().matrix4x4);
}

void SetMeshBindposes(Mesh& mesh, const ScriptingArrayArg<Matrix4x4f>& poses)
{
    mesh.SetBindposes(poses.data(), poses.size());
}

void MarkMeshDynamic(Mesh& mesh)
{
    // An unreadable mesh is passed over without a log entry, unlike in the vertex calls;
    // UploadMeshDataForScript does the same.
    if (mesh.GetIsReadable())
        mesh.MarkDynamic();
}

void UploadMeshDataForScript(Mesh& mesh, bool markNoLongerReadable)
{
    if (mesh.GetIsReadable())
        mesh.UploadMeshData(markNoLongerReadable);
}

// A blend shape is one channel here, so the indices that go with this count are positions in the
// channel list.
int MeshBlendShapeCount(const Mesh& mesh)
{
    return static_cast<int>(mesh.GetBlendShapeData().channels.size());
}

ScriptingStringPtr MeshBlendShapeName(const Mesh& mesh, int index)
{
    const int count = MeshBlendShapeCount(mesh);
    // The channel is indexed unchecked below, so this test must stay ahead of it. With 3 shapes, 0
    // to 2 pass and 3 raises; without shapes every index raises.
    if (index < 0 || index >= count)
        RaiseArgumentException("Blend shape index %d is out of range: the mesh has %d blend shapes.", index, count);
    return ScriptingStringResult(mesh.GetBlendShapeData().channels[static_cast<size_t>(index)].name.c_str());
}

int MeshBlendShapeIndex(const Mesh& mesh, const ScriptingStringArg& name)
{
    return GetChannelIndex(mesh.GetBlendShapeData(), name.c_str());
}

// The managed record holds an ID and no reference, so the mesh is looked up anew at each call. ID
// 0 stands for no mesh and skips the lookup.
ScriptingObjectPtr CombineInstanceMesh(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return ScriptingObjectResult(static_cast<Mesh*>(PPtr<Mesh>(instanceID)));
}
