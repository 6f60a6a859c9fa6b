#include "Bindings/Graphics/Meshes/MeshFilterCalls.h"

#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/Transform.h"

ScriptingArrayPtr SkinnedMeshBones(const SkinnedMeshRenderer& renderer)
{
    const dynamic_array<PPtr<Transform>>& bones = renderer.GetBones();
    dynamic_array<Transform*> transforms(kMemTempAlloc);
    transforms.resize_initialized(bones.size(), nullptr);
    for (size_t i = 0; i < bones.size(); ++i)
        transforms[i] = bones[i];
    return ScriptingObjectArrayResult(transforms, "TamsoEngine", "Transform");
}

void SetSkinnedMeshBones(SkinnedMeshRenderer& renderer, const ScriptingObjectArrayArg<Transform>& bones)
{
    dynamic_array<PPtr<Transform>> references(kMemDynamicArray);
    references.resize_initialized(bones.size(), PPtr<Transform>());
    for (size_t i = 0; i < bones.size(); ++i)
        references[i] = PPtr<Transform>(GetInstanceIDFromScriptingWrapper(bones.GetWrapper(i)));
    renderer.SetBones(references);
}
