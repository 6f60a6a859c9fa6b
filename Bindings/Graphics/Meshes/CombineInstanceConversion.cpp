/*
 * Turns the flat records a script call passes into the engine's combine records, resolving each
 * mesh instance ID to a mesh pointer on the way. All three conversions size the result once
 * without constructing it and let SetInstance fill the slots in input order, so record i describes
 * input i. What a kind of record lacks gets a fixed value: submesh 0, no lightmap tiling or vertex
 * offset 0.
 */
#include "Bindings/Graphics/Meshes/CombineInstanceConversion.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/Files/LastPPtrLookup.h"
#include "Runtime/Serialize/Files/PPtr.h"

namespace
{
// Every field of an element written, so that the elements need not be constructed first.
void SetInstance(CombineInstance& out, Mesh* mesh, int subMeshIndex, const Matrix4x4f& transform,
                 const Vector4f& lightmapTilingOffset, int vertexOffset)
{
    // A field added to CombineInstance has to be assigned here too, or it would keep whatever the
    // uninitialized memory held.
    out.mesh = mesh;
    out.subMeshIndex = subMeshIndex;
    out.transform = transform;
    out.lightmapTilingOffset = lightmapTilingOffset;
    out.vertexOffset = vertexOffset;
}
}

CombineInstances CombineInstancesFromScripting(std::span<const ScriptingCombineInstance> instances)
{
    CombineInstances combined(kMemTempAlloc);
    combined.resize_uninitialized(instances.size());
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const ScriptingCombineInstance& source = instances[i];
        SetInstance(combined[i], PPtr<Mesh>(source.meshInstanceID), source.subMeshIndex, source.transform,
                    kNoLightmapTilingOffset, 0);
    }
    return combined;
}

CombineInstances CombineInstancesFromBatchMeshes(std::span<const ScriptingBatchMeshInstance> meshes)
{
    CombineInstances combined(kMemTempAlloc);
    combined.resize_uninitialized(meshes.size());
    // Batched objects mostly share their mesh.
    LastPPtrLookup<Mesh> lookup;
    for (size_t i = 0; i < meshes.size(); ++i)
        SetInstance(combined[i], lookup.Find(PPtr<Mesh>(meshes[i].meshInstanceID)), 0, meshes[i].transform,
                    meshes[i].lightmapTilingOffset, 0);
    return combined;
}

CombineInstances CombineInstancesFromBatchSubMeshes(std::span<const ScriptingBatchSubMeshInstance> subMeshes)
{
    CombineInstances combined(kMemTempAlloc);
    combined.resize_uninitialized(subMeshes.size());
    // Batched objects mostly share their mesh.
    LastPPtrLookup<Mesh> lookup;
    // The vertex offset comes from the caller: when a mesh of 100 vertices was combined first, the
    // records of the second mesh carry 100. The record's game object ID is not carried over.
    for (size_t i = 0; i < subMeshes.size(); ++i)
        SetInstance(combined[i], lookup.Find(PPtr<Mesh>(subMeshes[i].meshInstanceID)), subMeshes[i].subMeshIndex,
                    subMeshes[i].transform, kNoLightmapTilingOffset, subMeshes[i].vertexOffset);
    return combined;
}
