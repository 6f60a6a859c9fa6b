/*
 * Draws a list of objects with the vertex-lit passes of their shaders, in three steps that must
 * run in order. Preparing picks a subshader for each object, stores its vertex lights in one byte
 * buffer and collects the passes to draw as small items; sorting orders these items; rendering
 * walks them and hands the geometry to a batcher. The steps find an object's data by its place in
 * the list, so the list must not change between them. While a draw has the same state as the one
 * before, it joins the running batch, except for multi-pass objects outside static batches.
 */
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/ForwardLights.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderLoops/RenderLoopCore.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Drops the flag bits above the low eight: the word 0x20003, pass 3 with the multi-pass flag,
// gives 3.
int VertexLitPassIndexOf(uint32_t word)
{
    return static_cast<int>(word & kVertexLitPassIndexMask);
}

// Lightmap, static batch (ascending), slot, material and pass.
int CompareVertexLitBatchKeys(const RenderObjectData& a, const RenderObjectData& b, uint32_t wordA, uint32_t wordB)
{
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex ? -1 : 1;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex < b.staticBatchIndex ? -1 : 1;
    // The static batch indices are equal at this point, so a zero in one means that neither object
    // is batched; batched objects skip this key.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    const int materialA = InstanceIDOf(a.material);
    const int materialB = InstanceIDOf(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    // Compared through the mask, so the first-pass and multi-pass flags cannot separate two items
    // of the same pass.
    const int passA = VertexLitPassIndexOf(wordA);
    const int passB = VertexLitPassIndexOf(wordB);
    if (passA != passB)
        return passA < passB ? -1 : 1;
    // Zero says only that the keys match; two different objects can tie here.
    return 0;
}

// The sort, the pass collection and the two exported orders share this scheme, so they agree on
// flags and keys.
const RenderPassScheme kVertexLitScheme{kVertexLitFirstPass, kVertexLitMultiPass, &CompareVertexLitBatchKeys};

// Stricter than the forward loop: the index must name an entry whose lightmap exists.
bool HasLightmap(const LightmapSettings* settings, int lightmapIndex)
{
    if (settings == nullptr || lightmapIndex < 0 || lightmapIndex >= settings->GetLightmapTextureIDCount())
        return false;
    // The array holds three texture IDs per entry, so entry 2 starts at element 6; a zero there
    // counts as having no lightmap.
    return settings->GetLightmapTextureIDs()[lightmapIndex * 3] != 0;
}

// The reference points into the buffer and would dangle if the buffer grew, so blocks are read
// only after Prepare has filled it.
const VertexLitLightsBlock& VertexLitBlockAt(const dynamic_array<uint8_t>& buffer, int offset)
{
    return *reinterpret_cast<const VertexLitLightsBlock*>(buffer.data() + offset);
}

// Lives for one call: it refers to the context and the object list, which must outlive it, and
// keeps its own copy of the call settings.
class VertexLitRenderLoop
{
public:
    VertexLitRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, const VertexLitLoopCall& call)
        : m_Context(context), m_Objects(objects), m_Call(call)
    {
    }

    void Prepare();
    void Sort() { SortRenderPassItems(m_Passes, m_Objects, m_Call.opaque, kVertexLitScheme); }
    void PerformRendering(bool sRGBWrite, bool clearFirst);

private:
    // The last two arguments carry over from item to item: the state that was last set up, and the
    // vertex channels its pass returned.
    void DrawItem(const RenderPassItem& item, VertexLitDrawState& previous, const VertexChannelBindings*& channels);

    RenderLoopContext& m_Context;
    RenderObjectDataContainer& m_Objects;
    const VertexLitLoopCall m_Call;
    // One entry per object at the object's own index, including objects that end up drawing
    // nothing.
    dynamic_array<RenderLoopObjectData> m_ObjectData{kMemTempAlloc};
    // Light blocks, each a count followed by that many indices. Objects refer to them by byte
    // offset, which stays valid when the array reallocates while growing.
    dynamic_array<uint8_t> m_Lights{kMemTempAlloc};
    dynamic_array<RenderPassItem> m_Passes{kMemTempAlloc};
    BatchRenderer m_Batcher{GetRenderLoopBatchRoutines()};
};

void VertexLitRenderLoop::Prepare()
{
    const int softVegetationMask = GetSoftVegetationEnabled() ? 1 : 0;
    // The device reports no RGBM lightmap support.
    const bool rgbmLightmaps = false;
    const LightmapSettings* const lightmaps = GetLightmapSettings();
    const CullResults& results = *m_Context.cullResults;

    m_ObjectData.reserve(m_Objects.size());
    // A starting guess of one count and one light index per object; objects with more lights make
    // the buffer grow.
    m_Lights.reserve(m_Objects.size() * sizeof(int32_t) * 2);
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const RenderObjectData& object = m_Objects[i];
        const VisibleNode& node = *object.visibleNode;
        // Added before any of the early exits below, so that index i means the same object in both
        // arrays.
        m_ObjectData.push_back({node.invScale, node.lodFade, 0, -1});
        const ShaderScript::RuntimeShader* const runtime =
            object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr)
            continue;
        const bool lightmapped = HasLightmap(lightmaps, object.lightmapIndex);
        int subShader = object.subShaderIndex;
        // An object may come with its subshader already chosen; -1 asks the shader for the one
        // that suits the vertex path. If that also gives -1, the object adds no items.
        if (subShader == -1)
            subShader = runtime->GetPathSubShaderIndex(kRenderPathVertex, lightmapped);
        if (subShader == -1)
            continue;
        RenderLoopObjectData& data = m_ObjectData.back();
        data.subShaderIndex = subShader;
        // Taken before the light selection writes to the buffer, so it marks where this object's
        // block begins. A block with two lights takes 12 bytes: the count and two indices.
        data.lightsOffset = static_cast<int>(m_Lights.size());
        const NodeLightIndices nodeLights = GetNodeLightIndices(results, node);
        SelectVertexLitLights(m_Lights, nodeLights.indices, nodeLights.count, results.activeLights, node);

        const ShaderScript::SubShader& sub = runtime->GetSubShader(subShader);
        // The word of an item starts out as the plain pass number, which DrawItem later reads back
        // through the mask.
        AppendKeptPasses(
            m_Passes, static_cast<int>(i), sub.GetValidPassCount(), kVertexLitScheme,
            [&](int j) {
                const ShaderScript::Pass& pass = *sub.GetPass(j);
                return ShouldRenderVertexLitPass(softVegetationMask, pass.GetRequiredOptions(), pass.GetLightMode(),
                                                 lightmapped, rgbmLightmaps);
            },
            [](int j) { return static_cast<uint32_t>(j); });
    }
}

void VertexLitRenderLoop::DrawItem(const RenderPassItem& item, VertexLitDrawState& previous,
                                   const VertexChannelBindings*& channels)
{
    GfxDevice& device = GetGfxDevice();
    const RenderObjectData& object = m_Objects[item.objectIndex];
    const RenderLoopObjectData& data = m_ObjectData[item.objectIndex];
    const VisibleNode& node = *object.visibleNode;
    BaseRenderer& renderer = *node.renderer;
    const bool staticBatched = object.staticBatchIndex != 0;
    const VertexLitLightsBlock& lights = VertexLitBlockAt(m_Lights, data.lightsOffset);

    VertexLitDrawState current;
    FillRenderBatchState(current, object, data.invScale, data.lodFade, data.subShaderIndex, VertexLitPassIndexOf(item.passWord));
    current.lights = &lights;
    const Vector4f st(current.lightmapST[0], current.lightmapST[1], current.lightmapST[2], current.lightmapST[3]);

    // A multi-pass item outside a static batch is set up anew even if its state is unchanged. The
    // first item is set up as well, because the initial state has no lights and so equals nothing.
    const bool setUp = (!staticBatched && (item.passWord & kVertexLitMultiPass) != 0) ||
                       !VertexLitDrawState::Equals(current, previous);
    if (setUp)
    {
        // Geometry already collected belongs to the old state, so it has to go out before any
        // device state below changes.
        m_Batcher.Flush();
        previous = current;
    }

    // The world matrix stays identity because each object's own matrix goes to the batcher with
    // its geometry.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity.GetPtr());
    if (const RenderSettings* const settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    SetupObjectScaleAndLODFade(device, data.lodFade, data.invScale);
    renderer.ApplyCustomProperties(device);
    if (setUp)
    {
        SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, st, true);
        SetupVertexLightsFromActive(device, lights.count, lights.GetLights(), m_Context.cullResults->activeLights);
        channels = object.material->SetPassWithShader(current.passIndex, object.shader, data.subShaderIndex);
    }
    // Null channels mean that the pass could not be set, and nothing is drawn. Items that continue
    // this state see the same null and are skipped too.
    if (channels != nullptr)
        m_Batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
}

void VertexLitRenderLoop::PerformRendering(bool sRGBWrite, bool clearFirst)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m_Context.worldToCamera.GetPtr());
    device.SetSRGBWrite(sRGBWrite);
    // Comes after the sRGB switch, so the clear starts under the same write setting as the draws.
    if (clearFirst)
        m_Context.camera.ClearNoSkybox(false);

    CustomRenderableWalk renderables(m_Context);
    // Both live outside the per-item callback, since each item is compared with the state left by
    // an earlier one.
    VertexLitDrawState previous;
    const VertexChannelBindings* channels = nullptr;
    DrawPassItemsByQueue(m_Context, m_Objects, m_Passes, m_Batcher, renderables,
                         [&](const RenderPassItem& item) { DrawItem(item, previous, channels); });
    // Reset before the remaining custom renderables run, so they start with sRGB writes off and
    // the camera's view matrix.
    device.SetSRGBWrite(false);
    device.SetViewMatrix(m_Context.worldToCamera.GetPtr());
    renderables.DrawRest();
}
}

bool ShouldRenderVertexLitPass(int softVegetationMask, int requiredOptions, int lightMode, bool lightmapped,
                               bool rgbmLightmaps)
{
    // A pass is refused if it requires an option outside the mask. With mask 1, a requirement of 1
    // passes and 2 does not; with mask 0, both are refused.
    if ((requiredOptions & ~softVegetationMask) != 0)
        return false;
    // An object without a lightmap gets the Always and Vertex passes. With one, it gets Always
    // and, as Prepare passes false for RGBM, VertexLM.
    switch (lightMode)
    {
    case ShaderScript::kLightModeAlways:
        return true;
    case ShaderScript::kLightModeVertex:
        return !lightmapped;
    case ShaderScript::kLightModeVertexLM:
        return lightmapped && !rgbmLightmaps;
    case ShaderScript::kLightModeVertexLMRGBM:
        return lightmapped && rgbmLightmaps;
    default:
        return false;
    }
}

bool VertexLitOpaquePassBefore(const RenderObjectDataContainer& objects, const RenderPassItem& a, const RenderPassItem& b)
{
    return OpaquePassBefore(objects, kVertexLitScheme, a, b);
}

bool VertexLitTransparentPassBefore(const RenderObjectDataContainer& objects, const RenderPassItem& a,
                                    const RenderPassItem& b)
{
    return TransparentPassBefore(objects, kVertexLitScheme, a, b);
}

bool VertexLitDrawState::Equals(const VertexLitDrawState& a, const VertexLitDrawState& b)
{
    if (&a == &b)
        return true;
    // Lights are compared by content, since each object has its own block. The counts are checked
    // first so that the byte comparison stays inside both blocks; the same lights in another order
    // count as different.
    if (a.lights == nullptr || b.lights == nullptr || a.lights->count != b.lights->count ||
        std::memcmp(a.lights->GetLights(), b.lights->GetLights(), sizeof(int32_t) * a.lights->count) != 0)
        return false;
    return SameRenderBatchState(a, b);
}

void DoVertexLitRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, const VertexLitLoopCall& call)
{
    VertexLitRenderLoop loop(context, objects, call);
    loop.Prepare();
    loop.Sort();
    const RenderTexture* const target = context.camera.GetCurrentTargetTexture();
    // Writes are converted to sRGB only in linear color space, and then for the default target or
    // a texture marked sRGB.
    loop.PerformRendering(call.linearColorSpace && (target == nullptr || target->GetSRGB()), call.clearFirst);
}
