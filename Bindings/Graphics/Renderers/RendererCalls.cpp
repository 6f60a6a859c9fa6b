#include "Bindings/Graphics/Renderers/RendererCalls.h"

#include <algorithm>

#include "Bindings/Graphics/Shaders/MaterialPropertyBlockCalls.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/ImmediatePass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/Log.h"

void SetRendererSharedMaterial(Renderer& renderer, const ScriptingObjectArg<Tamso::Material>& material)
{
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), 1));
    renderer.SetMaterial(PPtr<Tamso::Material>(material.GetInstanceID()), 0);
}

ScriptingArrayPtr RendererSharedMaterials(const Renderer& renderer)
{
    dynamic_array<Tamso::Material*> materials(kMemTempAlloc);
    materials.resize_initialized(static_cast<size_t>(renderer.GetMaterialCount()), nullptr);
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        materials[i] = renderer.GetMaterial(i);
    return ScriptingObjectArrayResult(materials, "TamsoEngine", "Material");
}

ScriptingArrayPtr RendererInstantiatedMaterials(Renderer& renderer)
{
    dynamic_array<Tamso::Material*> materials(kMemTempAlloc);
    materials.resize_initialized(static_cast<size_t>(renderer.GetMaterialCount()), nullptr);
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        materials[i] = renderer.GetInstantiatedMaterial(i);
    return ScriptingObjectArrayResult(materials, "TamsoEngine", "Material");
}

void SetRendererSharedMaterials(Renderer& renderer, const ScriptingObjectArrayArg<Tamso::Material>& materials)
{
    if (materials.IsNull())
        RaiseNullException("material array is null");
    const int count = static_cast<int>(materials.size());
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
        renderer.SetMaterial(PPtr<Tamso::Material>(materials[static_cast<size_t>(i)]), i);
}

void SetRendererSubsetIndex(Renderer& renderer, int materialIndex, int subsetIndex)
{
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), materialIndex + 1));
    renderer.SetSubsetIndex(materialIndex, subsetIndex);
}

AABB RendererBounds(Renderer& renderer)
{
    AABB bounds = AABB::zero;
    if (Tamso::GameObject* const gameObject = renderer.GetGameObject())
        CalculateWorldAABB(*gameObject, bounds);
    return bounds;
}

void SetRendererPropertyBlock(Renderer& renderer, ScriptingObjectPtr block)
{
    const MaterialPropertyBlock* const source = PropertyBlockOfManagedOrNull(block);
    if (source == nullptr)
        renderer.ClearPropertyBlock();
    else
        renderer.SetPropertyBlock(*source);
}

void GetRendererPropertyBlock(const Renderer& renderer, ScriptingObjectPtr destination)
{
    MaterialPropertyBlock* const block = PropertyBlockOfManagedOrNull(destination);
    if (block == nullptr)
        RaiseNullException("dest property block is null");
    renderer.GetPropertyBlock(*block);
}

void RenderRendererNow(Renderer& renderer, int subsetIndex)
{
    const VertexChannelBindings* const channels = GetImmediatePassChannels();
    if (channels == nullptr)
    {
        ErrorStringObject("Render requires material.SetPass before!", &renderer);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    const TransformInfo& transform = renderer.GetTransformInfo();
    SetupObjectMatrix(transform.worldMatrix, transform.transformType);
    renderer.Render(subsetIndex, *channels);
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
}
