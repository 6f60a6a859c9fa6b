/*
 * Draws a list of visible objects with forward lighting in three steps that must run in order:
 * preparing picks a subshader, lights and passes for each object, sorting orders the passes, and
 * rendering makes the shadow maps and then draws. Per-object data shares its index with the object
 * list and refers by offset to one byte buffer of light blocks. Neighbouring passes with equal
 * draw state share a batch, while additive passes draw once per light. The loop object lives for a
 * single call, and its destructor returns the shadow maps it owns to the pool.
 */
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/LightRenderSettings.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderLoops/RenderLoopCore.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Camera/Shadows/Shadows.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Blocks differ in length because their light indices follow them, so they are found by byte
// offset. The reference holds only until the buffer grows, since growing may move the storage.
const ForwardLightsBlock& BlockAt(const dynamic_array<uint8_t>& buffer, int offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
}

// A pass word combines the pass index, the light mode shifted into its own bits, and the
// first-pass and multi-pass flags named by the scheme below.
int PassIndexOf(uint32_t word)
{
    return static_cast<int>(word & kPassWordPassIndexMask);
}

int LightModeOf(uint32_t word)
{
    return static_cast<int>((word & kPassWordLightModeMask) >> kPassWordLightModeShift);
}

// Rows of both orders once the queue, the pass and the sort distance are placed: lightmap,
// static batch, slot, shader, material and pass.
int CompareBatchKeys(const RenderObjectData& a, const RenderObjectData& b, uint32_t wordA, uint32_t wordB)
{
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex ? -1 : 1;
    // The larger index goes first, so objects outside a static batch, which have index 0, follow
    // those with a positive one: 7, 3, 0.
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex ? -1 : 1;
    // The slot separates only objects outside a static batch. Members of one batch skip this test,
    // so differing slots do not keep equal shaders and materials apart.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    const int shaderA = InstanceIDOf(a.shader);
    const int shaderB = InstanceIDOf(b.shader);
    if (shaderA != shaderB)
        return shaderA < shaderB ? -1 : 1;
    const int materialA = InstanceIDOf(a.material);
    const int materialB = InstanceIDOf(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    const int passA = PassIndexOf(wordA);
    const int passB = PassIndexOf(wordB);
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}

// The shared pass-keeping and sorting code learns this loop's flag bits and tie-break from here.
const RenderPassScheme kForwardScheme{kPassWordFirstPass, kPassWordMultiPass, &CompareBatchKeys};

void ResetShadowKeywords()
{
    SetNoShadowsKeywords();
}

bool SameLights(const ForwardLightsBlock& a, const ForwardLightsBlock& b)
{
    // The counts have to match before the indices are compared, because they decide how much is
    // read from both blocks.
    if (a.mainLight != b.mainLight || a.addLightCount != b.addLightCount || a.vertexLightCount != b.vertexLightCount)
        return false;
    const int count = a.addLightCount + a.vertexLightCount;
    // Order counts: the same lights listed differently are unequal, which costs a batch break but
    // no wrong lighting.
    if (std::memcmp(a.GetLights(), b.GetLights(), sizeof(int32_t) * count) != 0)
        return false;
    if (std::memcmp(a.sh, b.sh, sizeof(a.sh)) != 0)
        return false;
    // The harmonics must match bit for bit, while the two blend factors may differ by less than
    // the tolerance.
    return std::fabs(a.lastAddLightBlend - b.lastAddLightBlend) < kBatchScaleEpsilon &&
           std::fabs(a.lastVertexLightBlend - b.lastVertexLightBlend) < kBatchScaleEpsilon;
}

ColorRGBAf AmbientInActiveColorSpace(bool linear)
{
    const ColorRGBAf ambient = GetLightAmbientColor();
    if (!linear)
        return ambient;
    // Only the three colour channels are converted; alpha passes through.
    return ColorRGBAf(GammaToLinearSpace(ambient.r), GammaToLinearSpace(ambient.g), GammaToLinearSpace(ambient.b),
                      ambient.a);
}

// One run over one object list. The context and the list are borrowed and must outlive it, while
// the call's parameters are copied. It cannot be copied itself, since two destructors would then
// release the same shadow maps.
class ForwardShaderRenderLoop
{
public:
    ForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, const ForwardLoopCall& call)
        : m_Context(context), m_Objects(objects), m_Call(call)
    {
    }

    ~ForwardShaderRenderLoop();
    ForwardShaderRenderLoop(const ForwardShaderRenderLoop&) = delete;
    ForwardShaderRenderLoop& operator=(const ForwardShaderRenderLoop&) = delete;

    void Prepare();
    void Sort() { SortRenderPassItems(m_Passes, m_Objects, m_Call.opaque, kForwardScheme); }
    void PerformRendering();

private:
    void DrawItem(const RenderPassItem& item, ForwardDrawState& previous, const VertexChannelBindings*& channels);
    void DrawAdditiveLights(const RenderObjectData& object, const RenderLoopObjectData& data, int passIndex,
                            const ForwardLightsBlock& lights, bool receiveShadows);
    void SetupPassLights(const RenderObjectData& object, int lightMode, const ForwardLightsBlock& lights,
                         const Vector4f& lightmapST, bool receiveShadows);
    void RenderShadowMaps();
    void RenderLightShadowMaps(LightShadowEntry& entry, bool softShadows, bool dualLightmaps);
    const LightShadowEntry* FindShadowEntry(const ActiveLight& light) const;

    RenderLoopContext& m_Context;
    RenderObjectDataContainer& m_Objects;
    const ForwardLoopCall m_Call;
    dynamic_array<RenderLoopObjectData> m_ObjectData{kMemTempAlloc};
    dynamic_array<uint8_t> m_Lights{kMemTempAlloc};
    dynamic_array<RenderPassItem> m_Passes{kMemTempAlloc};
    BatchRenderer m_Batcher{GetRenderLoopBatchRoutines()};

    bool m_ShadowsEnabled = false;
    bool m_ShadowMapsRendered = false;
    // Stays false while the main shadow map comes from the caller, so that the destructor does not
    // release a texture the caller still owns.
    bool m_OwnsMainShadowMap = false;
    ForwardShadowGathering m_Shadows;
    // The shadow rendering works on this copy, taken when RenderShadowMaps starts; the range test
    // in DrawItem reads the original in the cull results.
    ShadowCullData m_ShadowCullCopy;
    // Holds the matrices of one light at a time and is overwritten by the next. That is why the
    // first matrix is copied into the light's entry and a directional light's shadows are
    // collected before another light is rendered.
    Matrix4x4f m_CascadeMatrices[kMaxShadowCascades];
};

ForwardShaderRenderLoop::~ForwardShaderRenderLoop()
{
    TempBufferManager* const pool = GetTempBufferManagerPtr();
    if (pool == nullptr)
        return;
    if (m_OwnsMainShadowMap && m_Shadows.mainShadow.shadowMap != nullptr)
        pool->ReleaseTempBuffer(m_Shadows.mainShadow.shadowMap);
    // The additional lights' maps are made by this loop in every case, so they need no ownership
    // flag.
    for (const LightShadowEntry& entry : m_Shadows.entries)
        if (entry.shadowMap != nullptr)
            pool->ReleaseTempBuffer(entry.shadowMap);
}

void ForwardShaderRenderLoop::RenderLightShadowMaps(LightShadowEntry& entry, bool softShadows, bool dualLightmaps)
{
    const Light& light = *entry.light->light;
    GfxDevice& device = GetGfxDevice();
    SetShadowsKeywords(light.GetType(), light.GetShadowType(), false, softShadows);
    // Each light starts from the camera's view, whatever the previous light's shadow rendering
    // left on the device.
    device.SetViewMatrix(m_Context.worldToCamera.GetPtr());
    entry.shadowMap = ::RenderShadowMaps(m_ShadowCullCopy, *entry.light, entry.receiverBounds, m_CascadeMatrices);
    entry.shadowMatrix = m_CascadeMatrices[0];
    // On devices that need it, a directional light's map is replaced by the texture CollectShadows
    // returns. Later binding and the final release both see that texture, because it takes the
    // map's place in the entry.
    if (GetGraphicsCaps().needsShadowCollector && entry.shadowMap != nullptr && light.GetType() == kLightDirectional)
    {
        SetShadowsKeywords(kLightDirectional, light.GetShadowType(), false, softShadows);
        ShadowCollectionInput input;
        input.shadowMap = entry.shadowMap;
        input.light = &light;
        input.shadowMatrix = entry.shadowMatrix;
        input.cullData = &m_ShadowCullCopy;
        input.cascadeMatrices = m_CascadeMatrices;
        input.softShadows = softShadows;
        input.dualLightmaps = dualLightmaps;
        input.clearAfterShadows = m_Call.clearAfterShadows;
        entry.shadowMap = CollectShadows(m_Context, m_Objects, m_Shadows.receivers, input);
    }
    else
        ResetShadowKeywords();
}

void ForwardShaderRenderLoop::RenderShadowMaps()
{
    m_ShadowCullCopy = m_Context.cullResults->shadowCullData;
    const bool soft = AreSoftShadowsEnabled();
    // A main shadow map given by the caller is used as it is; otherwise this loop renders one and
    // becomes its owner.
    if (m_Shadows.mainShadow.light != nullptr && m_Call.mainShadowMap == nullptr)
    {
        ExpandReceiverBounds(m_Shadows.mainShadow.receiverBounds);
        const LightmapSettings* const lightmaps = GetLightmapSettings();
        const bool dual = lightmaps != nullptr && lightmaps->UseDualLightmapsInForward();
        RenderLightShadowMaps(m_Shadows.mainShadow, soft, dual);
        // Without a map the main light counts as unshadowed: clearing the light here is what keeps
        // SetupPassLights from binding a null texture.
        if (m_Shadows.mainShadow.shadowMap == nullptr)
            m_Shadows.mainShadow.light = nullptr;
        else
            m_OwnsMainShadowMap = true;
    }
    else if (m_Shadows.mainShadow.light != nullptr)
        m_Shadows.mainShadow.shadowMap = m_Call.mainShadowMap;
    // An entry whose map could not be made stays in the list with a null map, so
    // DrawAdditiveLights tests the map as well as the entry.
    for (LightShadowEntry& entry : m_Shadows.entries)
    {
        ExpandReceiverBounds(entry.receiverBounds);
        RenderLightShadowMaps(entry, soft, false);
    }
    m_ShadowMapsRendered = m_Shadows.mainShadow.light != nullptr || !m_Shadows.entries.empty();
    if (m_ShadowMapsRendered)
    {
        // The shadow maps were drawn into other targets, so the camera's target and viewport have
        // to be put back before any object is drawn.
        m_Context.camera.SetupRender(kRenderFlagSetTargetAndViewport);
        ResetShadowKeywords();
    }
}

const LightShadowEntry* ForwardShaderRenderLoop::FindShadowEntry(const ActiveLight& light) const
{
    // Lights are matched by address. This works because the entries point into the active-light
    // array of the cull results, which must therefore not be resized while the loop lives.
    for (const LightShadowEntry& entry : m_Shadows.entries)
        if (entry.light == &light)
            return &entry;
    return nullptr;
}

void ForwardShaderRenderLoop::Prepare()
{
    const QualitySettings* const settings = GetQualitySettingsPtr();
    const QualitySetting* const quality = settings != nullptr ? settings->GetCurrent() : nullptr;
    // Soft vegetation is bit 0 of the options a pass may require. Without quality settings both
    // this mask and the pixel light count are 0.
    const int softVegetationMask = quality != nullptr && quality->softVegetation ? 1 : 0;
    const int pixelLightCount = quality != nullptr ? quality->pixelLightCount : 0;
    // The device reports no RGBM lightmap support.
    const bool rgbmLightmaps = false;
    const ColorRGBAf ambient = AmbientInActiveColorSpace(m_Call.linearColorSpace);
    const CullResults& results = *m_Context.cullResults;
    // Only the opaque list gathers and renders shadow maps; for the transparent list no object
    // receives shadows here.
    m_ShadowsEnabled = m_Call.opaque && AreForwardShadowsEnabled();

    m_ObjectData.reserve(m_Objects.size());
    m_Lights.reserve(m_Objects.size() * (sizeof(ForwardLightsBlock) + kMaxForwardVertexLights * sizeof(int32_t)));
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const RenderObjectData& object = m_Objects[i];
        const VisibleNode& node = *object.visibleNode;
        // The row is pushed before any test can skip the object, so that row i always belongs to
        // object i. A skipped object keeps its row but gets no pass, and so is never drawn.
        m_ObjectData.push_back({node.invScale, node.lodFade, 0, -1});
        const bool lightmapped = object.lightmapIndex < BaseRenderer::kFirstNonLightmappedIndex;
        const ShaderScript::RuntimeShader* const runtime =
            object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr)
            continue;
        int subShader = object.subShaderIndex;
        bool vertexLit = false;
        // With -1 the shader's forward subshader is preferred, then the vertex-lit one that suits
        // the lightmap state. A subshader fixed by a replacement shader is taken as given and
        // treated as forward.
        if (subShader == -1)
        {
            subShader = runtime->GetPathSubShaderIndex(kRenderPathForward);
            if (subShader == -1)
            {
                subShader = runtime->GetPathSubShaderIndex(kRenderPathVertex, lightmapped);
                vertexLit = true;
            }
            if (subShader == -1)
                continue;
        }
        const ShaderScript::SubShader& sub = runtime->GetSubShader(subShader);
        RenderLoopObjectData& data = m_ObjectData.back();
        data.subShaderIndex = subShader;
        // Taken before the selection appends to the buffer, so it marks the start of this object's
        // block.
        data.lightsOffset = static_cast<int>(m_Lights.size());
        const NodeLightIndices nodeLights = GetNodeLightIndices(results, node);
        ForwardLightsInput input;
        input.lightmapped = lightmapped;
        input.vertexLit = vertexLit;
        input.maxPixelLights = pixelLightCount;
        // A forward subshader without an additive pass has no way to draw additional lights, so
        // the selection is told beforehand.
        input.noAdditivePass = !vertexLit && !sub.HasForwardAddPass();
        input.ambient = ambient;
        SelectForwardLights(m_Lights, nodeLights.indices, nodeLights.count, results.activeLights, node, input);
        const bool hasAdditionalLights = BlockAt(m_Lights, data.lightsOffset).addLightCount > 0;
        // The block's address holds only until the next object appends its own lights and possibly
        // moves the buffer.
        if (m_ShadowsEnabled)
            GatherForwardShadows(m_Shadows,
                                 ForwardShadowObject{.objectIndex = static_cast<int>(i),
                                                     .subShaderIndex = subShader,
                                                     .node = &node,
                                                     .lights = &BlockAt(m_Lights, data.lightsOffset),
                                                     .additivePassesUseShadows = sub.ForwardAddUsesShadowKeywords()},
                                 results.activeLights, results.shadowCullData, m_Context.worldToCamera);

        // The first function decides whether pass j is kept, the second builds its word from the
        // index and the light mode. The first-pass and multi-pass flags are not set here; the
        // helper receives their bits with the scheme.
        AppendKeptPasses(
            m_Passes, static_cast<int>(i), sub.GetValidPassCount(), kForwardScheme,
            [&](int j) {
                const ShaderScript::Pass& pass = *sub.GetPass(j);
                return ShouldRenderForwardPass(softVegetationMask, pass.GetRequiredOptions(), pass.GetLightMode(),
                                               lightmapped, rgbmLightmaps, vertexLit, hasAdditionalLights);
            },
            [&](int j) {
                return static_cast<uint32_t>(j) |
                       (static_cast<uint32_t>(sub.GetPass(j)->GetLightMode()) << kPassWordLightModeShift);
            });
    }
}

// Draws one sorted pass of one object. It joins the running batch when its state equals the
// previous item's; otherwise the batch is flushed and the pass set up anew. The previous state and
// the channels belong to PerformRendering and carry over from item to item.
void ForwardShaderRenderLoop::DrawItem(const RenderPassItem& item, ForwardDrawState& previous,
                                       const VertexChannelBindings*& channels)
{
    GfxDevice& device = GetGfxDevice();
    const RenderObjectData& object = m_Objects[item.objectIndex];
    const RenderLoopObjectData& data = m_ObjectData[item.objectIndex];
    const VisibleNode& node = *object.visibleNode;
    BaseRenderer& renderer = *node.renderer;
    const int lightMode = LightModeOf(item.passWord);
    const int passIndex = PassIndexOf(item.passWord);
    const ForwardLightsBlock& lights = BlockAt(m_Lights, data.lightsOffset);
    const bool staticBatched = object.staticBatchIndex != 0;

    ForwardDrawState current;
    FillRenderBatchState(current, object, data.invScale, data.lodFade, data.subShaderIndex, passIndex);
    current.lightMode = lightMode;
    current.lights = &lights;
    const Vector4f st(current.lightmapST[0], current.lightmapST[1], current.lightmapST[2], current.lightmapST[3]);
    // This is part of the compared state, so a receiver and a non-receiver never share a batch,
    // even with equal materials and lights.
    current.receiveShadows =
        m_ShadowMapsRendered && renderer.GetReceiveShadows() &&
        IsObjectWithinShadowRange(m_Context.cullResults->shadowCullData, node.worldAABB);

    // While a main shadow map is bound, shadow casters are not merged with the item before them.
    // Static batches are exempt from this and from the multi-pass break.
    const bool castBreak = !staticBatched && m_Shadows.mainShadow.shadowMap != nullptr && renderer.GetCastShadows();
    const bool noBatch =
        !staticBatched && ((item.passWord & kPassWordMultiPass) != 0 || m_Call.forceNoBatching);
    // An additive pass takes the set-up path even when its state is equal, since each of its
    // lights sets the pass again.
    const bool setUp = lightMode == ShaderScript::kLightModeForwardAdd || !ForwardDrawStatesEqual(current, previous);
    if (!setUp)
    {
        // The flush ends the batch but keeps the pass and its channels, so the object is drawn
        // separately without another set-up.
        if (noBatch || castBreak)
            m_Batcher.Flush();
    }
    else
    {
        m_Batcher.Flush();
        // Recording additive states matters too: a base pass that follows differs in light mode
        // and is set up again, instead of relying on state the light loop has replaced.
        previous = current;
    }

    // These values follow the flush, so a batch that ended above was still drawn with its own.
    if (const RenderSettings* const settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    SetupObjectScaleAndLODFade(device, data.lodFade, data.invScale);
    renderer.ApplyCustomProperties(device);

    if (lightMode == ShaderScript::kLightModeForwardAdd)
    {
        // The additive draws bypass the batcher. It was flushed above, so earlier items are
        // already drawn and the sorted order holds.
        DrawAdditiveLights(object, data, passIndex, lights, current.receiveShadows);
        return;
    }
    if (setUp)
    {
        SetupPassLights(object, lightMode, lights, st, current.receiveShadows);
        channels = object.material->SetPassWithShader(passIndex, object.shader, data.subShaderIndex);
    }
    // A batched item reuses the channels of the last set-up. If that gave none, neither that item
    // nor those sharing its state are drawn.
    if (channels != nullptr)
        m_Batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
    // The keywords matter when the pass is chosen; clearing them keeps the main light's shadow
    // variant from reaching the next pass.
    if (lightMode == ShaderScript::kLightModeForwardBase)
        ResetShadowKeywords();
}

// An additive pass draws the object once per additional light, each light scissored to its
// screen rectangle unless directional and with its shadows when the object receives them.
void ForwardShaderRenderLoop::DrawAdditiveLights(const RenderObjectData& object, const RenderLoopObjectData& data,
                                                 int passIndex, const ForwardLightsBlock& lights, bool receiveShadows)
{
    GfxDevice& device = GetGfxDevice();
    const VisibleNode& node = *object.visibleNode;
    BaseRenderer& renderer = *node.renderer;
    const ActiveLights& active = m_Context.cullResults->activeLights;
    const bool scissorWasEnabled = device.IsScissorEnabled();
    int scissor[4];
    device.GetScissorRect(scissor);
    for (int k = 0; k < lights.addLightCount; ++k)
    {
        const ActiveLight& light = active.lights[lights.GetLights()[k]];
        // Only the last light is blended: with three lights the factors are 1, 1 and
        // lastAddLightBlend.
        const float fade = k == lights.addLightCount - 1 ? lights.lastAddLightBlend : 1.0f;
        SetupForwardAddLight(device, *light.light, fade);
        const bool directional = light.lightType == kLightDirectional;
        if (!directional)
            SetLightScissorRect(device, light.screenRect, m_Context.viewport, false);
        const bool shadowed = receiveShadows && light.light->GetShadowType() != kShadowNone;
        if (shadowed)
        {
            // A light may ask for shadows and still have no entry or no map; it is then drawn
            // unshadowed rather than skipped.
            const LightShadowEntry* const entry = FindShadowEntry(light);
            if (entry != nullptr && entry->shadowMap != nullptr)
            {
                SetLightShadowParameters(m_Context.camera, *light.light, entry->shadowMap, entry->shadowMatrix, false);
                SetShadowsKeywords(light.lightType, light.light->GetShadowType(), directional, AreSoftShadowsEnabled());
            }
        }
        if (const VertexChannelBindings* const added =
                object.material->SetPassWithShader(passIndex, object.shader, data.subShaderIndex))
        {
            SetupObjectMatrix(node.worldMatrix, node.transformType);
            renderer.Render(object.subsetIndex, *added);
        }
        if (shadowed)
            ResetShadowKeywords();
        // Restoring after each light keeps a directional light that follows from being clipped to
        // this one's rectangle.
        if (!directional)
            RestoreScissor(device, scissorWasEnabled, scissor);
    }
}

// The lights and lightmaps a base, always or vertex-lit pass starts a batch with: the base pass
// also the main light's shadows when the object receives them.
void ForwardShaderRenderLoop::SetupPassLights(const RenderObjectData& object, int lightMode,
                                              const ForwardLightsBlock& lights, const Vector4f& lightmapST,
                                              bool receiveShadows)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f identity;
    identity.SetIdentity();
    const ActiveLights& active = m_Context.cullResults->activeLights;
    const LightmapSettings* const lightmaps = GetLightmapSettings();
    if (lightMode == ShaderScript::kLightModeForwardBase)
    {
        // The identity keeps the transform of an earlier object off the device while the lights
        // are set.
        device.SetWorldMatrix(identity.GetPtr());
        SetupForwardBaseLights(device, lights, active);
        SetupLightmaps(lightmaps, object.lightmapIndex, lightmapST, false);
        const LightShadowEntry& main = m_Shadows.mainShadow;
        // The main shadow map belongs to one light, so an object whose own main light is a
        // different one goes without it. The index is tested before the array is read because it
        // is negative when the object has no main light.
        if (receiveShadows && main.light != nullptr && lights.mainLight >= 0 &&
            &active.lights[lights.mainLight] == main.light)
        {
            const Light& light = *main.light->light;
            SetLightShadowParameters(m_Context.camera, light, main.shadowMap, main.shadowMatrix, false);
            SetShadowsKeywords(light.GetType(), light.GetShadowType(), true, AreSoftShadowsEnabled());
        }
    }
    else if (lightMode == ShaderScript::kLightModeAlways)
    {
        // Lights are switched off and the harmonics zeroed so that nothing from the previous pass
        // lights this one; its lightmap still applies.
        device.DisableLights(0);
        const float noLight[kSHFloatCount] = {};
        SetSHConstants(device, noLight);
        SetupLightmaps(lightmaps, object.lightmapIndex, lightmapST, false);
    }
    else
    {
        device.SetWorldMatrix(identity.GetPtr());
        SetupLightmaps(lightmaps, object.lightmapIndex, lightmapST, true);
        // Vertex lights follow the additive ones in the same index array: with 2 additive and 4
        // vertex lights, reading starts at entry 2.
        SetupVertexLightsFromActive(device, lights.vertexLightCount, lights.GetLights() + lights.addLightCount, active);
    }
}

void ForwardShaderRenderLoop::PerformRendering()
{
    GfxDevice& device = GetGfxDevice();
    const bool scissorWasEnabled = device.IsScissorEnabled();
    int scissor[4];
    device.GetScissorRect(scissor);
    ResetShadowKeywords();
    if (m_ShadowsEnabled)
        RenderShadowMaps();

    // The shadow rendering sets view matrices of its own, so the camera's view has to be loaded
    // after it.
    device.SetViewMatrix(m_Context.worldToCamera.GetPtr());
    const RenderTexture* const target = m_Context.camera.GetCurrentTargetTexture();
    // Conversion on write needs linear colour space and a target that stores sRGB; having no
    // target texture counts as one that does.
    device.SetSRGBWrite(m_Call.linearColorSpace && (target == nullptr || target->GetSRGB()));
    // The clear comes after RenderShadowMaps has put the camera's target back, so it reaches that
    // target and not a shadow map.
    if (m_Call.clearAfterShadows)
        m_Context.camera.ClearNoSkybox(false);

    CustomRenderableWalk renderables(m_Context);
    // Both outlive the single item, which lets DrawItem compare neighbours and reuse the channels
    // of the last set-up.
    ForwardDrawState previous;
    const VertexChannelBindings* channels = nullptr;
    DrawPassItemsByQueue(m_Context, m_Objects, m_Passes, m_Batcher, renderables,
                         [&](const RenderPassItem& item) { DrawItem(item, previous, channels); });

    ResetShadowKeywords();
    if (scissorWasEnabled)
        device.SetScissorRect(scissor[0], scissor[1], scissor[2], scissor[3]);
    else
        device.DisableScissor();
    // The renderables the queue walk did not reach are drawn with shadow keywords off and the
    // caller's scissor restored, but before the sRGB write setting is dropped.
    renderables.DrawRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(m_Context.worldToCamera.GetPtr());
}
}

bool ShouldRenderForwardPass(int softVegetationMask, int requiredOptions, int lightMode, bool lightmapped,
                             bool rgbmLightmaps, bool vertexLit, bool hasAdditionalLights)
{
    // A pass goes when it requires any bit the mask lacks: with mask 1 a requirement of 1 is met
    // and 3 is not, and with mask 0 only passes requiring nothing remain.
    if ((requiredOptions & ~softVegetationMask) != 0)
        return false;
    switch (lightMode)
    {
    case ShaderScript::kLightModeAlways:
        return true;
    // The three vertex modes exclude each other, so a vertex-lit object matches exactly one. A
    // lightmapped one with rgbmLightmaps false matches VertexLM.
    case ShaderScript::kLightModeVertex:
        return vertexLit && !lightmapped;
    case ShaderScript::kLightModeVertexLM:
        return vertexLit && lightmapped && !rgbmLightmaps;
    case ShaderScript::kLightModeVertexLMRGBM:
        return vertexLit && lightmapped && rgbmLightmaps;
    case ShaderScript::kLightModeForwardBase:
        return !vertexLit;
    // Without additional lights DrawAdditiveLights would loop zero times, so the pass is not even
    // queued.
    case ShaderScript::kLightModeForwardAdd:
        return !vertexLit && hasAdditionalLights;
    default:
        return false;
    }
}

bool ForwardOpaquePassBefore(const RenderObjectDataContainer& objects, const RenderPassItem& a, const RenderPassItem& b)
{
    return OpaquePassBefore(objects, kForwardScheme, a, b);
}

bool ForwardTransparentPassBefore(const RenderObjectDataContainer& objects, const RenderPassItem& a,
                                  const RenderPassItem& b)
{
    return TransparentPassBefore(objects, kForwardScheme, a, b);
}

bool ForwardDrawStatesEqual(const ForwardDrawState& a, const ForwardDrawState& b)
{
    // A state equals itself even without lights, but two separate states need a light block each,
    // so an unfilled one never matches.
    if (&a == &b)
        return true;
    if (a.lights == nullptr || b.lights == nullptr || !SameLights(*a.lights, *b.lights))
        return false;
    return a.lightMode == b.lightMode && a.receiveShadows == b.receiveShadows && SameRenderBatchState(a, b);
}

void DoForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, const ForwardLoopCall& call)
{
    // The shadow maps stay bound to this object's lifetime, so it has to live until the drawing is
    // finished.
    ForwardShaderRenderLoop loop(context, objects, call);
    loop.Prepare();
    loop.Sort();
    loop.PerformRendering();
}
