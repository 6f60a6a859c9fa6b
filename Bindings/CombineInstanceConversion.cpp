/*
 * Turns script-side combine records into engine ones, one for one and in order, resolving each
 * mesh instance ID to a mesh pointer. The plain conversion resolves each record by itself, while
 * the two batch conversions go through a small cache that remembers the last ID. Fields that a
 * source record does not supply keep the values they got from resize_initialized.
 */
#include "Bindings/CombineInstanceConversion.h"

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Filters/Mesh/Mesh.h"

namespace
{
Mesh* MeshOfInstanceID(int32_t instanceID)
{
    // An ID of 0 stands for no mesh and skips the lookup; for other IDs the conversion from PPtr
    // to a pointer does the work.
    return instanceID != 0 ? static_cast<Mesh*>(PPtr<Mesh>(instanceID)) : nullptr;
}

// The meshes of a run of records, looked up once for each run of equal instance IDs (batched
// objects mostly share their mesh).
class MeshLookup
{
public:
    Mesh* Find(int32_t instanceID)
    {
        // Only the previous ID is remembered: the IDs 5, 5, 7, 5 cause three lookups, for the
        // first 5, the 7 and the last 5. m_Found keeps a first ID of 0 from being taken for a hit
        // on the initial m_InstanceID. A null result is remembered like any other.
        if (!m_Found || instanceID != m_InstanceID)
        {
            m_Mesh = MeshOfInstanceID(instanceID);
            m_InstanceID = instanceID;
            m_Found = true;
        }
        return m_Mesh;
    }

private:
    int32_t m_InstanceID = 0;
    Mesh* m_Mesh = nullptr;
    bool m_Found = false;
};
}

CombineInstances CombineInstancesFromScripting(std::span<const ScriptingCombineInstance> instances)
{
    CombineInstances combined(kMemTempAlloc);
    combined.resize_initialized(instances.size());
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const ScriptingCombineInstance& source = instances[i];
        combined[i].mesh = MeshOfInstanceID(source.meshInstanceID);
        combined[i].subMeshIndex = source.subMeshIndex;
        combined[i].transform = source.transform;
    }
    return combined;
}

CombineInstances CombineInstancesFromBatchMeshes(std::span<const ScriptingBatchMeshInstance> meshes)
{
    CombineInstances combined(kMemTempAlloc);
    combined.resize_initialized(meshes.size());
    // The cache lives for this one call, so no mesh pointer is carried over to a later one.
    MeshLookup lookup;
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        combined[i].mesh = lookup.Find(meshes[i].meshInstanceID);
        combined[i].transform = meshes[i].transform;
        combined[i].lightmapTilingOffset = meshes[i].lightmapTilingOffset;
    }
    return combined;
}

CombineInstances CombineInstancesFromBatchSubMeshes(std::span<const ScriptingBatchSubMeshInstance> subMeshes)
{
    CombineInstances combined(kMemTempAlloc);
    combined.resize_initialized(subMeshes.size());
    MeshLookup lookup;
    for (size_t i = 0; i < subMeshes.size(); ++i)
    {
        combined[i].mesh = lookup.Find(subMeshes[i].meshInstanceID);
        combined[i].subMeshIndex = subMeshes[i].subMeshIndex;
        combined[i].transform = subMeshes[i].transform;
        combined[i].vertexOffset = subMeshes[i].vertexOffset;
    }
    return combined;
}
