#include "Bindings/CombineInstanceConversion.h"

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Filters/Mesh/Mesh.h"

CombineInstances CombineInstancesFromScripting(std::span<const ScriptingCombineInstance> instances)
{
    CombineInstances combined(kMemTempAlloc);
    combined.resize_initialized(instances.size());
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const ScriptingCombineInstance& source = instances[i];
        combined[i].mesh = source.meshInstanceID != 0 ? static_cast<Mesh*>(PPtr<Mesh>(source.meshInstanceID)) : nullptr;
        combined[i].subMeshIndex = source.subMeshIndex;
        combined[i].transform = source.transform;
    }
    return combined;
}
