/*
 * Works out which lights need shadow maps for a forward call, and turns a drawn map into a
 * screen-space shadow texture for the objects that look it up. GatherForwardShadows runs once per
 * prepared object and accumulates receivers, light entries and their bounds in one gathering.
 * CollectShadows later takes the finished receiver list, sorts it into batchable items, opens a
 * screen-size target, draws the items into it and optionally blurs the result.
 * SetLightShadowParameters writes to the device and the global property sheet, so its values have
 * to be set before the draws that read them.
 */
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"

#include <algorithm>

#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/ForwardLights.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/Shadows/ShadowBlur.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Camera/BuiltinParamsByName.h"
#include "Runtime/Camera/Shadows/Shadows.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
constexpr size_t kItemsOnStackBytes = 2000;

// The name is looked up on the first call only; later calls return the cached index.
int ShadowMapTextureName()
{
    static FastPropertyName s_Name;
    if (!s_Name.IsValid())
        s_Name.Init("_ShadowMapTexture");
    return s_Name.index;
}

// Evaluates just the z and w rows of the column-major matrix and divides them. A point with w of
// zero gives 0 instead of a division by zero.
float ClipDepth(const Matrix4x4f& worldToClip, const Vector3f& point)
{
    const float* m = worldToClip.GetPtr();
    const float z = m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14];
    const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    return w != 0.0f ? z / w : 0.0f;
}
}

void GatherForwardShadows(ForwardShadowGathering& gathering, const ForwardShadowObject& object,
                          const ActiveLights& activeLights, const ShadowCullData& shadowData,
                          const Matrix4x4f& worldToCamera)
{
    const VisibleNode& node = *object.node;
    if (!IsObjectWithinShadowRange(shadowData, node.worldAABB))
        return;
    // Added before the receive test, so an in-range object that doesn't receive shadows is still
    // drawn by the collector. It just adds nothing to a light's bounds.
    gathering.receivers.push_back({object.objectIndex, object.subShaderIndex});
    if (!node.renderer->GetReceiveShadows())
        return;
    const ForwardLightsBlock& lights = *object.lights;
    if (lights.mainLight >= 0)
    {
        const ActiveLight& main = activeLights.lights[lights.mainLight];
        if (main.light != nullptr && main.light->GetShadowType() != kShadowNone)
        {
            // The first shadowed main light claims the slot for the whole call. An object lit by a
            // different main light neither replaces it nor grows its box. The stored pointer
            // refers into activeLights, whose array must stay in place while the gathering is
            // used.
            if (gathering.mainShadow.light == nullptr)
                gathering.mainShadow.light = &main;
            if (gathering.mainShadow.light == &main)
                GrowReceiverBounds(gathering.mainShadow.receiverBounds, node.worldAABB);
        }
    }
    if (!object.additivePassesUseShadows)
        return;
    for (int k = 0; k < lights.addLightCount; ++k)
    {
        const ActiveLight& light = activeLights.lights[lights.GetLights()[k]];
        if (light.light == nullptr || light.light->GetShadowType() == kShadowNone)
            continue;
        // Lights are matched by address, so each one gets a single entry however many objects it
        // lights. The pointer into entries is used before the push_back below, which may move the
        // array.
        LightShadowEntry* found = nullptr;
        for (LightShadowEntry& entry : gathering.entries)
            if (entry.light == &light)
                found = &entry;
        if (found != nullptr)
        {
            GrowReceiverBounds(found->receiverBounds, node.worldAABB);
            continue;
        }
        // Tested only for lights without an entry: the answer depends on the light and camera, not
        // the object, so an existing entry has already passed.
        if (IsLightBeyondShadowDistance(light, worldToCamera, shadowData.shadowDistance))
            continue;
        LightShadowEntry entry;
        entry.light = &light;
        GrowReceiverBounds(entry.receiverBounds, node.worldAABB);
        gathering.entries.push_back(entry);
    }
}

void SetLightShadowParameters(const Camera& camera, const Light& light, RenderTexture* shadowMap,
                              const Matrix4x4f& shadowMatrix, bool noFadeFactors)
{
    GfxDevice& device = GetGfxDevice();
    SetBuiltinMatrixByName(device, "_World2Shadow", shadowMatrix);
    if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
        globals->SetTexture(ShadowMapTextureName(), shadowMap);
    if (light.GetType() == kLightPoint)
        SetBuiltinVectorByName(device, "_LightPositionRange",
                               Vector4f(light.GetWorldPosition(), 1.0f / light.GetRange()));
    Vector4f fade;
    Vector4f center;
    CalculateShadowFadeParams(camera, light.GetShadowSettings().m_Strength, fade, center);
    SetBuiltinVectorByName(device, "tamso_LightmapFade", fade);
    // The third and fourth components carry the fade terms; zeroing them leaves the first two as
    // computed.
    SetBuiltinVectorByName(device, "_LightShadowData",
                           noFadeFactors ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade);
    SetBuiltinVectorByName(device, "tamso_ShadowFadeCenterAndType", center);
    // A null map counts as one texel wide and high, which keeps the divisions below defined.
    const float width = shadowMap != nullptr ? static_cast<float>(shadowMap->GetWidth()) : 1.0f;
    const float height = shadowMap != nullptr ? static_cast<float>(shadowMap->GetHeight()) : 1.0f;
    // Half a texel in texture coordinates: a map 1024 wide gives 0.5 / 1024, about 0.00049. The
    // four offsets are the sign combinations of these two values, one for each diagonal.
    const float g = 0.5f / width;
    const float k = 0.5f / height;
    SetBuiltinVectorByName(device, "_ShadowOffsets0", Vector4f(-g, -k, 0.0f, 0.0f));
    SetBuiltinVectorByName(device, "_ShadowOffsets1", Vector4f(g, -k, 0.0f, 0.0f));
    SetBuiltinVectorByName(device, "_ShadowOffsets2", Vector4f(-g, k, 0.0f, 0.0f));
    SetBuiltinVectorByName(device, "_ShadowOffsets3", Vector4f(g, k, 0.0f, 0.0f));
}

bool IsLightBeyondShadowDistance(const ActiveLight& light, const Matrix4x4f& worldToCamera, float shadowDistance)
{
    if (light.lightType == kLightDirectional || light.light == nullptr)
        return false;
    // The camera looks down negative z, so -viewZ is the distance ahead and subtracting the range
    // gives the sphere's nearest depth. With a shadow distance of 50, a light at z -70 with range
    // 10 starts at 60 and is beyond; with range 25 it starts at 45 and is kept.
    const float viewZ = worldToCamera.MultiplyPoint3(light.light->GetWorldPosition()).z;
    return shadowDistance < -viewZ - light.light->GetRange();
}

void GrowReceiverBounds(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

void ExpandReceiverBounds(MinMaxAABB& bounds)
{
    // An empty box has no meaningful sides to move, so it stays empty. A flat box, such as a floor
    // with both y sides at 0, becomes 0.02 thick.
    if (!bounds.IsValid())
        return;
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    bounds = MinMaxAABB(bounds.GetMin() - margin, bounds.GetMax() + margin);
}

uint32_t MakeShadowCollectorKey(float zOverW, TransformType transformType, int meshKey)
{
    // The mesh key outranks the transform type, which outranks depth, so sorting puts batchable
    // items next to each other and orders by depth only within them. Type 1 with mesh key 3 gives
    // 0x34000 plus the depth. The depth must stay below 0x4000 or it would spill into the type
    // bits, and only the low 16 bits of the mesh key survive the shift.
    return QuantizeShadowDepth(zOverW) | (static_cast<uint32_t>(transformType & 3) << 14) |
           (static_cast<uint32_t>(meshKey) << 16);
}

bool ShadowCollectorItemBefore(const ShadowCollectorItem& a, const ShadowCollectorItem& b)
{
    // The hash comes first so that items sharing a collector pass setup are neighbours. Equal
    // items compare false both ways, as std::sort requires.
    if (a.collectorHash != b.collectorHash)
        return a.collectorHash < b.collectorHash;
    return a.key < b.key;
}

// The caller provides room for one item per receiver. Skipped receivers leave no gaps, so only the
// first count entries are written and valid.
int SortShadowCollectorObjects(const RenderLoopContext& context, const RenderObjectDataContainer& objects,
                               const ForwardShadowReceivers& receivers, ShadowCollectorItem* items)
{
    const Matrix4x4f& worldToClip = context.camera.GetWorldToClipMatrix();
    int count = 0;
    for (const ForwardShadowReceiver& receiver : receivers)
    {
        const RenderObjectData& object = objects[receiver.objectIndex];
        if (object.shader == nullptr || object.shader->GetRuntimeShader() == nullptr ||
            object.shader->GetShadowCollectorPass(receiver.subShaderIndex) == nullptr)
            continue;
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        renderer.GetTransformInfo();
        object.material->GetProperties();
        items[count++] = {MakeShadowCollectorKey(ClipDepth(worldToClip, node.worldAABB.GetCenter()), node.transformType,
                                                 renderer.GetStaticBatchData()),
                          object.material->GetShadowCollectorHash(), receiver.objectIndex};
    }
    std::sort(items, items + count, ShadowCollectorItemBefore);
    return count;
}

bool ShadowCollectorReusesTargetDepth(const RenderTexture* target)
{
    return target != nullptr && target->GetDepthFormat() != 0 && target->GetAntiAliasing() <= 1;
}

namespace
{
// The screen-space shadow texture made current and cleared to white: over the depth of the
// camera's target when it can be reused, else with a depth buffer of its own.
RenderTexture* BeginShadowCollector(TempBufferManager& pool, RenderTexture* target, bool reuseDepth,
                                    bool clearAfterShadows)
{
    RenderTexture* const collected = pool.GetTempBuffer(-1, -1, reuseDepth ? kDepthFormatNone : kDepthFormat24,
                                                        kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
    if (collected == nullptr)
        return nullptr;
    // A true reuseDepth implies a non-null target, because ShadowCollectorReusesTargetDepth
    // rejects null; the depth surface can be read without another test.
    if (reuseDepth)
    {
        // The colour surface is fetched by hand on this path, so the texture has to exist first.
        if (!collected->IsCreated())
            collected->Create();
        const RenderSurfaceHandle color = collected->GetColorSurface();
        RenderTexture::SetActiveBuffers({.colors = &color, .depth = target->GetDepthSurface(), .texture = collected});
    }
    else
        RenderTexture::SetActive(collected, 0, -1, 0);
    // White stands for unshadowed, so pixels that no receiver covers stay lit.
    const float white[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    // Reused depth is kept, since the receivers are drawn against what the camera's target already
    // holds. When the target is to be cleared after the shadows, its old depth is of no use and is
    // cleared here too.
    GetGfxDevice().Clear(reuseDepth && !clearAfterShadows ? kGfxClearColor : kGfxClearAll, white, 1.0f, 0);
    return collected;
}

// Draws the sorted receivers with their shadow collector passes: one at a time when the depth
// is reused or the property block changes, else batched while the sort key (above its low 14
// bits) and the collector hash stay.
void DrawShadowCollectorItems(const RenderObjectDataContainer& objects, const ForwardShadowReceivers& receivers,
                              const ShadowCollectorItem* items, int count, bool reuseDepth)
{
    GfxDevice& device = GetGfxDevice();
    BatchRenderer batcher(GetRenderLoopBatchRoutines());
    const VertexChannelBindings* channels = nullptr;
    uint32_t previousBlock = 0;
    uint32_t previousKey = 0;
    uint32_t previousHash = 0;
    const auto setPass = [&](const RenderObjectData& object, int subShader) {
        channels = object.material->SetShadowCollectorPassWithShader(object.shader, subShader);
    };
    // Items don't carry their subshader, so it is searched for in the receiver list, giving a
    // linear scan per item. The first match wins.
    const auto subShaderOf = [&receivers](int objectIndex) {
        for (const ForwardShadowReceiver& receiver : receivers)
            if (receiver.objectIndex == objectIndex)
                return receiver.subShaderIndex;
        return 0;
    };
    // The previous key and hash start at 0, so a first item whose own upper key bits and hash are
    // 0 would see no change in the loop and be added without a pass. Setting the pass up front
    // covers that case.
    if (count > 0)
        setPass(objects[items[0].objectIndex], subShaderOf(items[0].objectIndex));
    for (int i = 0; i < count; ++i)
    {
        const ShadowCollectorItem& item = items[i];
        const RenderObjectData& object = objects[item.objectIndex];
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const TransformInfo& info = renderer.GetTransformInfo();
        renderer.ApplyCustomProperties(device);
        const uint32_t block = renderer.GetPropertyBlockHash();
        const int subShader = subShaderOf(item.objectIndex);
        // A changed property block forces an immediate draw, but following items with the same
        // block can batch again. With blocks 0, 0, 7, 7, 0 and no depth reuse, the third and fifth
        // items are drawn at once and the others go through the batcher.
        if (reuseDepth || block != previousBlock)
        {
            // Pending items belong to the previous pass and must be drawn before it is replaced.
            batcher.Flush();
            setPass(object, subShader);
            if (channels != nullptr)
            {
                SetupObjectMatrix(info.worldMatrix, info.transformType);
                renderer.Render(object.subsetIndex, *channels);
            }
        }
        else
        {
            // The mask drops the depth bits, so depth alone never splits a batch: 0x34005 and
            // 0x34100 both reduce to 0x34000 and continue it, while 0x38005 has another transform
            // type and starts a new one.
            if ((item.key & ~0x3FFFu) != (previousKey & ~0x3FFFu) || item.collectorHash != previousHash)
            {
                batcher.Flush();
                setPass(object, subShader);
            }
            if (channels != nullptr)
                batcher.Add(renderer, object.subsetIndex, *channels, info.worldMatrix, info.transformType);
        }
        previousBlock = block;
        previousKey = item.key;
        previousHash = item.collectorHash;
    }
    // Items added since the last flush are still waiting and would otherwise not be drawn.
    batcher.Flush();
}
}

// Returns the texture to use for shadows from here on. On an early exit that is the input map,
// untouched; otherwise the input map has been released and must not be used again.
RenderTexture* CollectShadows(RenderLoopContext& context, const RenderObjectDataContainer& objects,
                              const ForwardShadowReceivers& receivers, const ShadowCollectionInput& input)
{
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    if (pool == nullptr || input.light == nullptr)
        return input.shadowMap;
    GfxDevice& device = GetGfxDevice();
    Camera& camera = context.camera;

    ShadowCollectorItem stackItems[kItemsOnStackBytes / sizeof(ShadowCollectorItem)];
    dynamic_array<ShadowCollectorItem> heapItems(kMemTempAlloc);
    ShadowCollectorItem* items = stackItems;
    // An item takes 12 bytes, so 166 receivers (1992 bytes) fit on the stack and 167 (2004 bytes)
    // move to the heap. The array can stay uninitialized because only entries the sort has written
    // are read.
    if (receivers.size() * sizeof(ShadowCollectorItem) >= kItemsOnStackBytes)
    {
        heapItems.resize_uninitialized(receivers.size());
        items = heapItems.data();
    }
    const int count = SortShadowCollectorObjects(context, objects, receivers, items);

    RenderTexture* const target = camera.GetCurrentTargetTexture();
    // The target's depth surface may be bound below, so it must exist by then.
    if (target != nullptr && !target->IsCreated())
        target->Create();
    const bool reuseDepth = ShadowCollectorReusesTargetDepth(target);
    RenderTexture* const collected = BeginShadowCollector(*pool, target, reuseDepth, input.clearAfterShadows);
    if (collected == nullptr)
        return input.shadowMap;

    camera.SetupRender(0);
    SetLightShadowParameters(camera, *input.light, input.shadowMap, input.shadowMatrix, input.dualLightmaps);
    // The cascade parameters need both the split data and the matrices; without either, just the
    // single shadow matrix set above applies.
    if (input.cullData != nullptr && input.cascadeMatrices != nullptr)
        SetCascadedShadowShaderParams(input.cascadeMatrices, input.cullData->splitDistances,
                                      input.cullData->splitSpheres);
    input.light->SetShaderColorAndTexture(1.0f);
    // Set after SetupRender, so the receivers are drawn with the context's view matrix.
    device.SetViewMatrix(context.worldToCamera.GetPtr());
    device.SetNormalizeScale(1.0f);
    DrawShadowCollectorItems(objects, receivers, items, count, reuseDepth);
    // The collector passes sample this map, so it can go back to the pool only after the last
    // batch has been flushed.
    pool->ReleaseTempBuffer(input.shadowMap);

    // Blurring needs both a soft light and the caller's permission; a hard light returns the
    // collected texture as drawn.
    if (input.light->GetShadowType() == kShadowSoft && input.softShadows)
        return BlurScreenShadowMap(collected, camera.GetFar(), input.light->GetShadowSettings().m_Softness,
                                   input.light->GetShadowSettings().m_SoftnessFade);
    return collected;
}

bool AreSoftShadowsEnabled()
{
    const QualitySetting* const quality = GetCurrentQualitySetting();
    // Relies on the quality values being ordered, with soft shadows allowed from kShadowQualityAll
    // upward. No current quality setting means no soft shadows.
    return quality != nullptr && quality->GetShadows() >= kShadowQualityAll;
}

bool AreForwardShadowsEnabled()
{
    const QualitySetting* const quality = GetCurrentQualitySetting();
    // A shadow distance of 0 turns shadows off even when the quality level asks for them.
    return CheckPlatformSupportsShadows() && quality != nullptr && quality->GetShadows() != kShadowQualityDisable &&
           quality->shadowDistance > 0.0f;
}
