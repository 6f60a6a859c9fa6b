/*
 * Draws a camera's opaque objects twice around a lighting step: the base pass lays down normals,
 * depth and a stencil value per object, the lights are accumulated from these, and the final pass
 * draws the same objects again with the light buffer bound. Run fixes this order, because each
 * step reads what the one before it left in the targets, in the outputs or in the receiver bounds.
 * Objects without a pre-pass subshader drop out in the base pass and at most add their depth
 * before the lighting. Both geometry passes walk the one sorted list and use StaticBatchRun to
 * skip state setup while static draws match, so the sort order decides how well they batch.
 */
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/BuiltinParamsByName.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/ForwardLights.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderLoops/RenderLoopCore.h"
#include "Runtime/Camera/RenderLoops/PrePassLighting.h"
#include "Runtime/Camera/RenderLoops/PrePassShared.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
// 2 x the square root of pi: the ambient term of the first spherical-harmonics coefficient.
constexpr float kAmbientSHScale = 3.5449078f;

// NOT of the AND of every registered light's culling mask; lights with an empty mask are left out.
uint32_t LayersSomeLightExcludes()
{
    const LightManager* const manager = GetLightManagerPtr();
    if (manager == nullptr)
        return 0;
    // Starting from all ones makes the result 0 when no light contributes, so no layer is then
    // excluded. With the masks 0xFFFFFFFF and 0xFFFFFEFF the AND is 0xFFFFFEFF and the result
    // 0x00000100: only layer 8 is excluded by some light.
    uint32_t all = 0xFFFFFFFFu;
    const List<Light>& lights = manager->GetAllLights();
    for (const List<Light>::Node* node = lights.Begin(); node != lights.End(); node = node->GetNext())
    {
        const uint32_t mask = node->GetOwner()->GetCullingMask();
        // An empty mask would clear every bit and report all 32 layers as excluded, using up the
        // four stencil layer bits on layers 0 to 3.
        if (mask != 0)
            all &= mask;
    }
    return ~all;
}

bool LightProbesExist()
{
    const LightProbes* const probes = GetLightProbes();
    return probes != nullptr && probes->GetProbeCount() > 0;
}

bool UsesLightProbes(const BaseRenderer& renderer, bool probesOn)
{
    return probesOn && renderer.GetRendererType() != kRendererIntermediate && renderer.GetUseLightProbes();
}

// Returns null without a pool, and the callers treat that like a failed allocation. Both textures
// made here hold encoded normals rather than colors, so they are linear: an sRGB conversion would
// distort the values.
RenderTexture* GetTempTexture(DepthBufferFormat depthFormat, RenderTextureFormat colorFormat)
{
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    return pool != nullptr ? pool->GetTempBuffer(-1, -1, depthFormat, colorFormat, 0, kRTReadWriteLinear, 1) : nullptr;
}

// The state a statically batched draw shares with the run it continues; the base pass leaves
// the lightmap out (no scale-offset).
RenderBatchState StaticRunState(const RenderObjectData& object, int subShader, const Vector4f* lightmapST)
{
    const VisibleNode& node = *object.visibleNode;
    RenderBatchState state;
    state.transformType = node.transformType;
    state.material = object.material;
    state.shader = object.shader;
    state.subShaderIndex = subShader;
    state.propertyBlockHash = node.renderer->GetPropertyBlockHash();
    state.invScale = node.invScale;
    state.lodFade = node.lodFade;
    // Without a scale-offset the lightmap fields stay at their defaults, the same for every draw,
    // so a change of lightmap alone does not end a run in the base pass. The final pass binds
    // lightmaps and must hand one in.
    if (lightmapST != nullptr)
    {
        state.lightmapIndex = object.lightmapIndex;
        state.lightmapST[0] = lightmapST->x;
        state.lightmapST[1] = lightmapST->y;
        state.lightmapST[2] = lightmapST->z;
        state.lightmapST[3] = lightmapST->w;
    }
    return state;
}

// A run of statically batched draws of one pass: the state they share and how many draws
// continued it. No draw continues the first.
class StaticBatchRun
{
public:
    // Whether a draw continues the run: statically batched, with the run's state, the inverse
    // scales within kBatchScaleEpsilon and the LOD fades within the tolerance. Otherwise the
    // run starts again at the draw.
    bool Continue(const RenderBatchState& draw, bool staticBatched, float lodFadeTolerance)
    {
        const RenderBatchState& run = m_State;
        // m_Started keeps the very first draw from matching the default state. The scale and fade
        // differences are taken against the draw that started the run, not the previous one, so
        // small steps cannot add up to a large drift along a long run.
        const bool continues = staticBatched && m_Started && draw.transformType == run.transformType &&
                               draw.material == run.material && draw.shader == run.shader &&
                               draw.subShaderIndex == run.subShaderIndex && draw.lightmapIndex == run.lightmapIndex &&
                               std::memcmp(draw.lightmapST, run.lightmapST, sizeof(run.lightmapST)) == 0 &&
                               draw.propertyBlockHash == run.propertyBlockHash &&
                               std::fabs(draw.invScale - run.invScale) < kBatchScaleEpsilon &&
                               std::fabs(draw.lodFade - run.lodFade) < lodFadeTolerance;
        if (continues)
        {
            ++m_Count;
            return true;
        }
        m_State = draw;
        m_Started = true;
        m_Count = 0;
        return false;
    }
    // A new pass or stencil value: the next draws start counting again.
    void Restart() { m_Count = 0; }
    int Count() const { return m_Count; }

private:
    RenderBatchState m_State;
    bool m_Started = false;
    int m_Count = 0;
};

// Meant for a single Run: the receiver bounds are not emptied again, so a second Run would begin
// with the box of the first. The context, objects, outputs and lights are held by reference and
// must outlive the loop.
class PrePassRenderLoop
{
public:
    PrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, PrePassOutputs& outputs,
                      const ActiveLights& lights, bool linear)
        : m_Context(context), m_Objects(objects), m_Outputs(outputs), m_Lights(lights), m_Linear(linear)
    {
    }

    void Run();

private:
    int PrePassSubShader(const RenderObjectData& object) const;
    RenderTexture* BeginNormalsTarget(RenderTexture* cameraTarget);
    bool WithinShadowDistance(const RenderObjectData& object, float shadowDistance) const;
    RenderTexture* RenderBasePass(RenderTexture* cameraTarget, const LayerStencilTable& table);
    void SetupFinalPassLighting(const RenderObjectData& object, const Vector4f& lightmapST, const ColorRGBAf& ambient,
                                bool probesOn);
    void RenderLeftoverDepth(RenderTexture* cameraTarget);
    void RenderFinalPass(RenderTexture* cameraTarget, RenderTexture* lightBuffer, bool hdr);
    void RenderDepthNormals(RenderTexture* cameraTarget);

    RenderLoopContext& m_Context;
    RenderObjectDataContainer& m_Objects;
    PrePassOutputs& m_Outputs;
    const ActiveLights& m_Lights;
    // Selects the color space of the ambient color and takes part in deciding whether the final
    // pass writes sRGB.
    const bool m_Linear;
    // Empty at the start.
    MinMaxAABB m_ReceiverBounds;
    // Shared by the base and the final pass. Each flushes it before it returns, so no queued draw
    // can land in the targets or the state of a later step.
    BatchRenderer m_Batcher{GetRenderLoopBatchRoutines()};

    void GrowReceiverBounds(const AABB& box)
    {
        m_ReceiverBounds.Encapsulate(box.GetMin());
        m_ReceiverBounds.Encapsulate(box.GetMax());
    }
};

// Returns -1 for an object this loop cannot draw. The base pass then moves it to the leftovers and
// the final pass skips it, so both have to ask here to agree on the set of objects. For any other
// result they use the shader and its runtime shader without checking, so an object that brings its
// own subshader index needs both.
int PrePassRenderLoop::PrePassSubShader(const RenderObjectData& object) const
{
    if (object.subShaderIndex != -1)
        return object.subShaderIndex;
    const ShaderScript::RuntimeShader* const runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->GetPathSubShaderIndex(kRenderPathPrePass) : -1;
}

// One state serves all objects, because the value of each object goes in as the stencil reference.
// The stencil test always passes and only a passed depth test replaces the value, so a pixel ends
// up with the class of the surface that won the depth test. The write mask 0xEF leaves bit 0x10 to
// the light volumes.
const DeviceStencilState* CreateBaseStencilState()
{
    GfxStencilState stencil{};
    stencil.stencilEnable = 1;
    stencil.readMask = 0xFF;
    stencil.writeMask = kPrePassBaseWriteMask;
    stencil.stencilFuncFront = stencil.stencilFuncBack = kFuncAlways;
    stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilOpReplace;
    stencil.stencilFailOpFront = stencil.stencilFailOpBack = kStencilOpKeep;
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kStencilOpKeep;
    return GetGfxDevice().CreateStencilState(stencil);
}

RenderTexture* PrePassRenderLoop::BeginNormalsTarget(RenderTexture* cameraTarget)
{
    RenderTexture* const normals = GetTempTexture(kDepthFormatNone, kRTFormatARGB32);
    if (normals == nullptr)
        return nullptr;
    // Encoded normals of neighboring pixels must not be blended by filtering.
    normals->SetFilterMode(kTexFilterNearest);
    if (!normals->IsCreated())
        normals->Create();
    // A camera that clears nothing draws on top of existing depth. Its depth and stencil contents
    // are therefore restored and only the color is cleared; otherwise all three are cleared, with
    // depth 1 and stencil 0, which means no object.
    const bool keepDepth = m_Context.camera.GetClearFlags() == kClearNothing;
    const RenderSurfaceHandle color = normals->GetColorSurface();
    RenderTexture::SetActiveBuffers(
        {.colors = &color,
         .depth = PrePassDepthSurface(cameraTarget),
         .texture = normals,
         .flags = keepDepth ? uint32_t{kRTActivateNoRestoreColor}
                            : uint32_t{kRTActivateNoRestoreColor | kRTActivateNoRestoreDepth}});
    m_Context.RegisterTempTexture(normals);
    const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GetGfxDevice().Clear(keepDepth ? kGfxClearColor : kGfxClearAll, clearColor, 1.0f, 0);
    return normals;
}

bool PrePassRenderLoop::WithinShadowDistance(const RenderObjectData& object, float shadowDistance) const
{
    // The plain distance settles most near objects without looking at the box.
    if (object.distanceAlongView <= shadowDistance)
        return true;
    const Matrix4x4f& view = m_Context.worldToCamera;
    const Vector3f& extent = object.visibleNode->worldAABB.GetExtent();
    // The absolute values of the view matrix's third row weight the extents, which gives how far
    // the box reaches along the view axis. Looking along world z with extents (2, 3, 4) the reach
    // is 4: at distance 53 and shadow distance 50 the object counts as within, since 53 - 4 = 49,
    // but at 55 it does not, since 51 is beyond.
    const float reach = std::fabs(view.Get(2, 0)) * extent.x + std::fabs(view.Get(2, 1)) * extent.y +
                        std::fabs(view.Get(2, 2)) * extent.z;
    return object.distanceAlongView - reach <= shadowDistance;
}

RenderTexture* PrePassRenderLoop::RenderBasePass(RenderTexture* cameraTarget, const LayerStencilTable& table)
{
    GfxDevice& device = GetGfxDevice();
    device.SetNormalizationBackface(0, false);
    const DeviceStencilState* const stencilState = CreateBaseStencilState();
    RenderTexture* const normals = BeginNormalsTarget(cameraTarget);
    if (normals == nullptr)
        return nullptr;
    device.SetViewMatrix(m_Context.worldToCamera.GetPtr());

    const LightmapSettings* const lightmaps = GetLightmapSettings();
    // With dual lightmaps probes are left out of the classification, so a probe-lit object without
    // a lightmap still gets the dynamic bit. The final pass does not make this exception and adds
    // the probe all the same.
    const bool probesOn = LightProbesExist() && (lightmaps == nullptr || lightmaps->GetLightmapsMode() != kDualLightmaps);
    // Without cull results the distance is 0, so only objects whose reach brings them to the
    // camera plane or behind it count as within the shadows.
    const float shadowDistance = m_Context.cullResults != nullptr ? m_Context.cullResults->shadowCullData.shadowDistance : 0.0f;
    m_Outputs.leftovers.reserve(m_Objects.size() / 16);

    StaticBatchRun run;
    int previousPass = -1;
    // No object can have this value, as the classification fits in eight bits; together with pass
    // -1 it forces a setup for the first draw.
    uint32_t previousStencil = 0xFFFFFFFFu;
    const VertexChannelBindings* channels = nullptr;
    for (const RenderObjectData& object : m_Objects)
    {
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool withinShadows = WithinShadowDistance(object, shadowDistance);
        const int subShader = PrePassSubShader(object);
        if (subShader == -1)
        {
            // A leftover object grows the bounds only when it receives shadows and lies within
            // their distance, while an object drawn here grows them with each of its base passes.
            if (withinShadows && renderer.GetReceiveShadows())
                GrowReceiverBounds(node.worldAABB);
            m_Outputs.leftovers.push_back(object);
            continue;
        }

        // The flush has to come before the scale, LOD fade and custom properties below are set,
        // because the queued draws still need those of their own run.
        if (!run.Continue(StaticRunState(object, subShader, nullptr), object.staticBatchIndex != 0,
                          kBatchLODFadeTolerance))
            m_Batcher.Flush();
        SetupObjectScaleAndLODFade(device, node.lodFade, node.invScale);
        renderer.ApplyCustomProperties(device);

        const bool lightmapped = object.lightmapIndex < BaseRenderer::kFirstNonLightmappedIndex;
        const int layer = renderer.GetLayer();
        // A layer outside 0 to 31 has no table entry and is treated like a layer without a stencil
        // bit.
        const int layerBit = layer >= 0 && layer < 32 ? table.bitIndex[layer] : -1;
        const uint32_t value =
            PrePassBaseStencilValue(lightmapped || UsesLightProbes(renderer, probesOn), withinShadows, layerBit);

        const ShaderScript::SubShader& sub = object.shader->GetRuntimeShader()->GetSubShader(subShader);
        const int passCount = sub.GetValidPassCount();
        for (int i = 0; i < passCount; ++i)
        {
            if (sub.GetPass(i)->GetLightMode() != ShaderScript::kLightModePrePassBase)
                continue;
            // For matching static draws with one pass and one stencil value the run counts 0, 1, 2
            // and so on: the first two draws set up the pass, and from the third on they reuse it.
            // A draw with another material or shader has already set the count back to 0 in
            // Continue, so it sets up even when its pass index equals the previous one.
            bool setUp = true;
            if (i != previousPass || value != previousStencil)
            {
                m_Batcher.Flush();
                run.Restart();
            }
            else if (run.Count() > 1)
                setUp = false;
            if (setUp)
            {
                device.SetStencilState(stencilState, static_cast<int>(value));
                channels = object.material->SetPassWithShader(i, object.shader, subShader);
                previousPass = i;
                previousStencil = value;
            }
            GrowReceiverBounds(node.worldAABB);
            // Null channels mean the pass could not be set. Draws that skip the setup see the same
            // null and are left out too.
            if (channels != nullptr)
                m_Batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
        }
    }
    m_Batcher.Flush();
    return normals;
}

// Adds the leftovers to the depth buffer before the lighting step, where that buffer can be read
// as a texture. A camera that asks for the depth texture needs all of them. Otherwise they matter
// only to the screen-space shadows of a main directional light, and the list narrows to shadow
// receivers with a forward subshader.
void PrePassRenderLoop::RenderLeftoverDepth(RenderTexture* cameraTarget)
{
    if (!GetGraphicsCaps().hasNativeDepthTexture || m_Outputs.leftovers.empty())
        return;
    const bool depthBit = (m_Context.camera.GetDepthTextureMode() & kDepthTextureDepth) != 0;
    const ActiveLight* const main = m_Lights.GetMainLight();
    const bool shadowedMain = main != nullptr && main->lightType == kLightDirectional && PrePassLightCastsShadows(*main);
    if (!depthBit && !shadowedMain)
        return;
    Shader* const depthShader = GetCameraDepthTextureShader();
    if (depthShader == nullptr)
        return;
    RenderObjectDataContainer selection(kMemTempAlloc);
    // Points at the full list unless it has to be narrowed, which avoids a copy in the common case
    // of a requested depth texture.
    const RenderObjectDataContainer* drawn = &m_Outputs.leftovers;
    if (!depthBit)
    {
        for (const RenderObjectData& object : m_Outputs.leftovers)
        {
            const ShaderScript::RuntimeShader* const runtime =
                object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
            if (object.visibleNode->renderer->GetReceiveShadows() && runtime != nullptr &&
                runtime->GetPathSubShaderIndex(kRenderPathForward) != -1)
                selection.push_back(object);
        }
        if (selection.empty())
            return;
        drawn = &selection;
    }
    const RenderSurfaceHandle color = m_Outputs.normals->GetColorSurface();
    RenderTexture::SetActiveBuffers(
        {.colors = &color, .depth = PrePassDepthSurface(cameraTarget), .texture = cameraTarget});
    RenderObjectsShaderReplacement(*drawn, *depthShader, EngineString("RenderType"));
}

void BindLightBuffer(RenderTexture* lightBuffer, bool hdr)
{
    if (lightBuffer != nullptr)
        lightBuffer->SetGlobalShaderProperty("_LightBuffer");
    else if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
    {
        FastPropertyName name;
        name.Init("_LightBuffer");
        globals->SetTextureWithPlacement(name.index, hdr ? GetBuiltinBlackTexture() : GetBuiltinWhiteTexture(), 1.0f,
                                         1.0f, 0.0f, 0.0f);
    }
    // The keyword set is global and outlasts this camera, so it is switched off as explicitly as
    // it is switched on.
    const int hdrKeyword = GetOrCreateShaderKeyword("HDR_LIGHT_PREPASS_ON");
    if (hdr)
        GetActiveShaderKeywords().Enable(hdrKeyword);
    else
        GetActiveShaderKeywords().Disable(hdrKeyword);
}

void PrePassRenderLoop::SetupFinalPassLighting(const RenderObjectData& object, const Vector4f& lightmapST,
                                               const ColorRGBAf& ambient, bool probesOn)
{
    const VisibleNode& node = *object.visibleNode;
    BaseRenderer& renderer = *node.renderer;
    SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, lightmapST, false);
    float sh[kSHFloatCount] = {};
    const LightProbes* const probes = GetLightProbes();
    if (probes != nullptr && UsesLightProbes(renderer, probesOn))
    {
        const Vector3f position = renderer.GetLightProbePosition(node.worldAABB.GetCenter());
        // The renderer remembers the cell found last time, which gives the search a starting
        // point; the updated cell is stored back for the next lookup.
        int cell = renderer.GetLastLightProbeCell();
        float weights[4];
        float t = 0.0f;
        probes->GetInterpolatedLightProbe(position, &renderer, sh, cell, weights, t);
        renderer.SetLastLightProbeCell(cell);
    }
    // Ambient is added on top of the probe, or stands alone when the array is still zero. The
    // constant basis function is 1 / (2 x the square root of pi), about 0.2821, so an ambient of
    // 0.2 becomes a coefficient of 0.709 and evaluates to 0.2 again.
    sh[0] += ambient.r * kAmbientSHScale;
    sh[1] += ambient.g * kAmbientSHScale;
    sh[2] += ambient.b * kAmbientSHScale;
    SetSHConstants(GetGfxDevice(), sh);
}

void PrePassRenderLoop::RenderFinalPass(RenderTexture* cameraTarget, RenderTexture* lightBuffer, bool hdr)
{
    GfxDevice& device = GetGfxDevice();
    device.SetNormalizationBackface(0, false);
    RenderTexture::SetActive(cameraTarget, 0, -1, 0);
    // Conversion on write is for linear rendering straight into a display-encoded target: the
    // screen or an sRGB texture. An HDR camera keeps linear values. The state belongs to the
    // device, so it is switched off again after the last flush.
    device.SetSRGBWrite(!hdr && m_Linear && (cameraTarget == nullptr || cameraTarget->GetSRGB()));
    m_Context.camera.ClearNoSkybox(true);
    BindLightBuffer(lightBuffer, hdr);

    const bool probesOn = LightProbesExist();
    const ColorRGBAf ambient = PrePassAmbient(m_Linear);
    StaticBatchRun run;
    int previousPass = -1;
    const VertexChannelBindings* channels = nullptr;
    for (const RenderObjectData& object : m_Objects)
    {
        const int subShader = PrePassSubShader(object);
        if (subShader == -1)
            continue;
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool staticBatched = object.staticBatchIndex != 0;
        // A static draw takes the identity scale-offset, so objects that use different regions of
        // one lightmap still compare equal and can continue a run.
        const Vector4f st = staticBatched ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : renderer.GetLightmapST();
        if (!run.Continue(StaticRunState(object, subShader, &st), staticBatched, kBatchScaleEpsilon))
            m_Batcher.Flush();
        SetupObjectScaleAndLODFade(device, node.lodFade, node.invScale);
        renderer.ApplyCustomProperties(device);

        const ShaderScript::SubShader& sub = object.shader->GetRuntimeShader()->GetSubShader(subShader);
        const int passCount = sub.GetValidPassCount();
        for (int i = 0; i < passCount; ++i)
        {
            if (sub.GetPass(i)->GetLightMode() != ShaderScript::kLightModePrePassFinal)
                continue;
            bool setUp = true;
            // Only the pass index can force a restart here, as this pass writes no per-object
            // stencil value. A subshader with two final passes alternates between them and
            // therefore flushes and sets up for every draw.
            if (i != previousPass)
            {
                m_Batcher.Flush();
                run.Restart();
            }
            else
                setUp = run.Count() < 2;
            if (setUp)
            {
                SetupFinalPassLighting(object, st, ambient, probesOn);
                channels = object.material->SetPassWithShader(i, object.shader, subShader);
                previousPass = i;
            }
            if (channels != nullptr)
                m_Batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
        }
    }
    m_Batcher.Flush();
    device.SetSRGBWrite(false);
}

void PrePassRenderLoop::RenderDepthNormals(RenderTexture* cameraTarget)
{
    // Kept for the process by instance ID: made again when it went with the loaded objects.
    static PPtr<Tamso::Material> s_CombineMaterial;
    Tamso::Material* combine = s_CombineMaterial;
    if (combine == nullptr)
    {
        combine = CreateHiddenMaterial("Hidden/Internal-CombineDepthNormals");
        s_CombineMaterial = PPtr<Tamso::Material>(combine);
    }
    // Without the material or the texture the step ends early: the output stays null and the
    // global texture keeps what it had.
    if (combine == nullptr)
        return;
    RenderTexture* const target = GetTempTexture(kDepthFormatNone, kRTFormatARGB32);
    if (target == nullptr)
        return;
    RenderTexture::SetActive(target, 0, -1, 0);
    const float clearColor[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, clearColor, 1.0f, 0);
    DrawFullScreenWithMaterial(*combine, 0);
    m_Context.RegisterTempTexture(target);
    target->SetGlobalShaderProperty("_CameraDepthNormalsTexture");
    m_Outputs.depthNormals = target;
    // The full-screen draw changed the active target, so the camera's target is made current again
    // for whatever is drawn next.
    RenderTexture::SetActive(cameraTarget, 0, -1, 0);
}

void PrePassRenderLoop::Run()
{
    GfxDevice& device = GetGfxDevice();
    // The outputs are reset first because a failed base pass returns early, and the caller must
    // not find results of an earlier camera in them.
    m_Outputs.normals = nullptr;
    m_Outputs.depthNormals = nullptr;
    m_Outputs.mainShadowMap = nullptr;
    m_Outputs.leftovers.resize_uninitialized(0);
    // Both geometry passes rely on this order: it brings objects with the same lightmap, static
    // batch and material together, which is what lets runs continue.
    std::stable_sort(m_Objects.begin(), m_Objects.end(), &PrePassObjectBefore);

    Vector4f fade;
    Vector4f fadeCenter;
    CalculateShadowFadeParams(m_Context.camera, 1.0f, fade, fadeCenter);
    SetBuiltinVectorByName(GetGfxDevice(), "tamso_LightmapFade", fade);
    SetBuiltinVectorByName(GetGfxDevice(), "tamso_ShadowFadeCenterAndType", fadeCenter);
    const ColorRGBAf ambient = PrePassAmbient(m_Linear);
    SetBuiltinVectorByName(GetGfxDevice(), "tamso_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    RenderTexture* const cameraTarget = m_Context.camera.GetCurrentTargetTexture();
    // The base pass already binds the depth surface of this target, so it has to exist before
    // then.
    if (cameraTarget != nullptr && !cameraTarget->IsCreated())
        cameraTarget->Create();
    // The base pass writes the layer bits and the lights test them, so both must work from this
    // one table.
    const LayerStencilTable table = BuildLayerStencilTable(LayersSomeLightExcludes());

    // The loop sets its own stencil states up to the end of the lighting step, and states from the
    // shaders would overwrite the classification. Each way out has to enable them again.
    ShaderScript::SetStencilStateEnabled(false);
    m_Outputs.normals = RenderBasePass(cameraTarget, table);
    if (m_Outputs.normals == nullptr)
    {
        ShaderScript::SetStencilStateEnabled(true);
        return;
    }
    RenderLeftoverDepth(cameraTarget);

    PrePassLightingCall lighting;
    lighting.visibleLights = &m_Lights;
    lighting.cameraTarget = cameraTarget;
    lighting.normals = m_Outputs.normals;
    lighting.fade = fade;
    lighting.layerTable = &table;
    // The box is complete only after the base pass has walked all objects, so it is copied here
    // and not earlier.
    lighting.receiverBounds = m_ReceiverBounds;
    RenderTexture* const lightBuffer = RenderPrePassLighting(m_Context, lighting, m_Outputs.mainShadowMap);
    ShaderScript::SetStencilStateEnabled(true);

    // The classification otherwise stays in the stencil buffer, where later draws would find it.
    // It can be cleared only now, since the lights were its last reader in this loop.
    if (m_Context.camera.GetClearStencilAfterLightingPass())
    {
        const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        device.Clear(kGfxClearStencil, clearColor, 1.0f, 0);
    }
    const bool hdr = m_Context.camera.GetUsesHDR();
    RenderFinalPass(cameraTarget, lightBuffer, hdr);
    if (lightBuffer != nullptr)
    {
        device.SetSurfaceFlags(lightBuffer->GetColorSurface(), 0, -4);
        device.SetSurfaceFlags(lightBuffer->GetDepthSurface(), 0, -4);
        m_Context.RegisterTempTexture(lightBuffer);
    }
    if ((m_Context.camera.GetDepthTextureMode() & kDepthTextureDepthNormals) != 0)
        RenderDepthNormals(cameraTarget);
    // The steps above may leave another view matrix on the device, so the camera's is put back for
    // the loops that follow.
    device.SetViewMatrix(m_Context.worldToCamera.GetPtr());
    device.SetNormalizationBackface(0, false);
}
}

LayerStencilTable BuildLayerStencilTable(uint32_t layerMask)
{
    LayerStencilTable table;
    table.layerMask = layerMask;
    // Filling the bytes with 0xFF makes each signed entry -1, the mark for a layer without a bit.
    std::memset(table.bitIndex, -1, sizeof(table.bitIndex));
    int assigned = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        if ((layerMask & (1u << layer)) == 0)
            continue;
        // For the mask 0x1F00 the layers 8, 9, 10 and 11 get the bits 3, 2, 1 and 0, and layer 12
        // keeps -1. The layer count still becomes 5, so a count above 4 shows that some layers
        // went without a bit.
        if (assigned < 4)
            table.bitIndex[layer] = static_cast<int8_t>(3 - assigned++);
        ++table.layerCount;
    }
    return table;
}

// A dynamic object within the shadow distance on a layer with bit 3 gets 0x80 + 0x40 + 0x08 =
// 0xC8. A lightmapped one beyond that distance without a layer bit gets 0x80 + 0x20 = 0xA0.
uint32_t PrePassBaseStencilValue(bool lightmappedOrProbeLit, bool withinShadows, int layerBitIndex)
{
    uint32_t value = kPrePassStencilObject;
    if (!lightmappedOrProbeLit)
        value |= kPrePassStencilDynamic;
    if (!withinShadows)
        value |= kPrePassStencilBeyondShadows;
    if (layerBitIndex >= 0)
        value |= 1u << layerBitIndex;
    return value;
}

// Each key decides only when it differs, which keeps this a strict weak ordering as the sort
// requires.
bool PrePassObjectBefore(const RenderObjectData& a, const RenderObjectData& b)
{
    if (const int order = CompareLayerOrderQueue(a, b))
        return order < 0;
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    // Equal indices end up side by side. The material is compared after them, so each batch splits
    // into one stretch per material, and a run can cover each stretch.
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex;
    const int materialA = InstanceIDOf(a.material);
    const int materialB = InstanceIDOf(b.material);
    if (materialA != materialB)
        return materialA < materialB;
    return a.distance > b.distance;
}

void DoPrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, PrePassOutputs& outputs,
                         const ActiveLights& visibleLights, bool linearColorSpace)
{
    PrePassRenderLoop loop(context, objects, outputs, visibleLights, linearColorSpace);
    loop.Run();
}
