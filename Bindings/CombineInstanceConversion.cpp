#include "Bindings/CombineInstanceConversion.h"

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Filters/Mesh/Mesh.h"

namespace
{
Mesh* MeshOfInstanceID(int32_t instanceID)
{
    return instanceID != 0 ? static_cast<Mesh*>(PPtr<Mesh>(instanceID)) : nullptr;
}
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
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        combined[i].mesh = MeshOfInstanceID(meshes[i].meshInstanceID);
        combined[i].transform = meshes[i].transform;
        combined[i].lightmapTilingOffset = meshes[i].lightmapTilingOffset;
    }
    return combined;
}

CombineInstances CombineInstancesFromBatchSubMeshes(std::span<const ScriptingBatchSubMeshInstance> subMeshes)
{
    CombineInstances combined(kMemTempAlloc);
    combined.resize_initialized(subMeshes.size());
    for (size_t i = 0; i < subMeshes.size(); ++i)
    {
        combined[i].mesh = MeshOfInstanceID(subMeshes[i].meshInstanceID);
        combined[i].subMeshIndex = subMeshes[i].subMeshIndex;
        combined[i].transform = subMeshes[i].transform;
        combined[i].vertexOffset = subMeshes[i].vertexOffset;
    }
    return combined;
}
