/*
 * Ranks the lights that reach an object, decides how each is drawn, and later loads the result
 * into the shader state. Selection appends to a byte buffer a header followed by light indices,
 * first the per-pixel ones and then the vertex ones; the base setup reads them back in that order.
 * The indices point into the ActiveLights given at selection, so setup needs the same array,
 * unchanged. Lights that get neither a pixel nor a vertex place are folded into spherical
 * harmonics, unless the object is lightmapped. Vertex-lit objects take a shorter path with only a
 * count and sorted indices.
 */
#include "Runtime/Camera/Lighting/ForwardLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Camera/Lighting/LightShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Indexed by render mode. The offset of 1000 is meant to outweigh ordinary brightness, so a mode
// with a bias sorts ahead of or behind the unbiased ones whatever their colour.
constexpr float kRenderModeBias[4] = {0.0f, 1000.0f, -1000.0f, 0.0f};
// Cancels the 0.2820948 that SetSHConstants applies to the constant band: an ambient of 0.2 is
// stored as about 0.709 and reaches the shader as 0.2 again.
constexpr float kTwoSqrtPi = 3.5449077f;

// The weights add up to 1, so a white light of intensity 2 scores 2. The colour is taken as
// stored, without the conversion to the active colour space used for shading.
float LuminanceImportance(const Light& light)
{
    const ColorRGBAf& color = light.GetColor();
    return light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
}

// Places the middle importance between its neighbours: 3, 2, 1 gives about 0.5, a light level with
// the next one gives 0 and one level with the previous gives nearly 1. The 0.001 keeps three equal
// values from dividing by zero; they give 0. Expects before >= at >= after.
float BlendFactor(float before, float at, float after)
{
    const float spread = before - after;
    return std::clamp((at - after) / (spread + 0.001f), 0.0f, 1.0f);
}

int MaxFixedFunctionLights()
{
    return GetGraphicsCaps().maxLights;
}

// The new bytes are uninitialized, so every field is set here. The returned reference holds only
// until the buffer grows again; offset stays valid and is what callers should keep.
ForwardLightsBlock& AppendBlockHeader(dynamic_array<uint8_t>& buffer, size_t& offset)
{
    offset = buffer.size();
    buffer.resize_uninitialized(offset + sizeof(ForwardLightsBlock));
    ForwardLightsBlock& block = *reinterpret_cast<ForwardLightsBlock*>(buffer.data() + offset);
    std::fill(block.sh, block.sh + kSHFloatCount, 0.0f);
    block.mainLight = -1;
    block.addLightCount = 0;
    block.vertexLightCount = 0;
    block.lastAddLightBlend = 1.0f;
    block.lastVertexLightBlend = 1.0f;
    return block;
}

void AppendIndices(dynamic_array<uint8_t>& buffer, const int32_t* indices, size_t count)
{
    const size_t offset = buffer.size();
    buffer.resize_uninitialized(offset + count * sizeof(int32_t));
    // An empty list may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count != 0)
        std::memcpy(buffer.data() + offset, indices, count * sizeof(int32_t));
}

Vector4f ColorToVector(const ColorRGBAf& color, float scale)
{
    return Vector4f(color.r * scale, color.g * scale, color.b * scale, color.a * scale);
}

// Starts from the matrix already in force, so whatever ComputeLightMatrix leaves untouched keeps
// its value.
void SetMainLightMatrix(GfxDevice& device, const Light& light)
{
    Matrix4x4f matrix = GetLightShaderMatrix(device);
    light.ComputeLightMatrix(light.GetWorldToLocalMatrix(), matrix);
    SetLightShaderMatrix(device, matrix);
}
}

// Orders the lights from most to least important for an object at objectPosition. The sort is not
// stable, so lights of equal importance may come out in either order. Indices in the result refer
// to activeLights, not to places in lightIndices.
void SortLightsByImportance(const int* lightIndices, int lightCount, const ActiveLights& activeLights, const Vector3f& objectPosition,
                            dynamic_array<LightImportance>& outLights)
{
    outLights.clear();
    outLights.reserve(lightCount);
    for (int i = 0; i < lightCount; ++i)
    {
        const ActiveLight& record = activeLights.lights[lightIndices[i]];
        const Light& light = *record.light;
        float importance = LuminanceImportance(light);
        // Local lights lose importance with distance, and the attenuation takes the squared
        // distance. Directional lights have none to lose; one that casts shadows is raised
        // instead, so a white one of intensity 1 scores 16.
        if (light.GetType() != kLightDirectional)
            importance *= light.AttenuationAt(SqrMagnitude(light.GetWorldPosition() - objectPosition));
        else if (light.GetShadowType() != kShadowNone)
            importance *= 16.0f;
        // Added after the scaling, so that distance and shadows do not change the bias. The clamp
        // keeps an unexpected mode inside the table.
        importance += kRenderModeBias[std::clamp(static_cast<int>(light.GetRenderMode()), 0, 3)];
        outLights.push_back(LightImportance{lightIndices[i], importance});
    }
    std::sort(outLights.begin(), outLights.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
}

// Adds the light, scaled by weight, to the nine coefficients of each colour channel, stored as
// sh[3 * k + channel]. It accumulates, so the caller must clear or preset sh first. The whole
// object is lit as if from its centre.
void AddLightToSH(const VisibleNode& node, const Light& light, float sh[kSHFloatCount], float weight)
{
    const Vector3f center = node.worldAABB.GetCenter();
    Vector3f n(0.0f, 0.0f, 0.0f);
    float intensity = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
        n = light.GetDirectionTowardsLight();
    else
    {
        const Vector3f v = light.GetWorldPosition() - center;
        const float length = Magnitude(v);
        if (length > 1e-5f)
            n = v / length;
        const float range = light.GetRange();
        const float rangeSquared = range * range;
        // A light smaller than the object can reach only part of it, so its intensity drops by the
        // ratio of the squares: range 10 against a squared size of 400 leaves a quarter.
        const float sizeSquared = SqrMagnitude(node.localAABB.GetExtent() / node.invScale);
        if (sizeSquared > rangeSquared)
            intensity *= rangeSquared / sizeSquared;
        // The distance is not taken as less than the object's size, so a light near the centre of
        // a large object does not light all of it at full strength. At a distance equal to the
        // range the factor is 1 / 26.
        const float distanceSquared = std::max(length * length, sizeSquared);
        intensity *= 1.0f / (1.0f + distanceSquared * 25.0f / rangeSquared);
    }
    const ColorRGBAf color = LightColorToActiveSpace(light.GetColor());
    const float channels[3] = {color.r * intensity, color.g * intensity, color.b * intensity};
    // A light without a direction (at the centre) lights every side alike: the constant band only.
    const bool directionless = n.x == 0.0f && n.y == 0.0f && n.z == 0.0f;
    // With a zero direction the other bands vanish by themselves, but the seventh term would leave
    // -0.315, hence its explicit zero.
    const float basis[kSHCoefficientCount] = {0.282095f,
                                              -0.488603f * n.y,
                                              0.488603f * n.z,
                                              -0.488603f * n.x,
                                              1.092548f * n.x * n.y,
                                              -1.092548f * n.y * n.z,
                                              directionless ? 0.0f : 0.946175f * (n.z * n.z - 1.0f / 3.0f),
                                              -1.092548f * n.x * n.z,
                                              0.546274f * (n.x * n.x - n.y * n.y)};
    const float scale = 2.0f * weight * 2.9567930f;
    for (int k = 0; k < kSHCoefficientCount; ++k)
        for (int channel = 0; channel < 3; ++channel)
            sh[3 * k + channel] += basis[k] * channels[channel] * scale;
}

// Packs the coefficients so that a shader can evaluate them with a few dot products. The casts
// rely on the parameters of the three channels following one another in LightShaderParam.
void SetSHConstants(GfxDevice& device, const float sh[kSHFloatCount])
{
    const auto L = [sh](int k, int channel) { return sh[3 * k + channel]; };
    for (int channel = 0; channel < 3; ++channel)
    {
        // The z squared term of coefficient 6 has a constant part, which is folded into w here:
        // 0.0788479 is a third of the 0.2365437 used below.
        SetLightShaderVector(device, static_cast<LightShaderParam>(kLightParamSHAr + channel),
                             Vector4f(-0.3257350f * L(3, channel), -0.3257350f * L(1, channel), 0.3257350f * L(2, channel),
                                      0.2820948f * L(0, channel) - 0.0788479f * L(6, channel)));
        SetLightShaderVector(device, static_cast<LightShaderParam>(kLightParamSHBr + channel),
                             Vector4f(0.2731371f * L(4, channel), -0.2731371f * L(5, channel), 0.2365437f * L(6, channel),
                                      -0.2731371f * L(7, channel)));
    }
    SetLightShaderVector(device, kLightParamSHC,
                         Vector4f(0.1365685f * L(8, 0), 0.1365685f * L(8, 1), 0.1365685f * L(8, 2), 1.0f));
}

namespace
{
// The lights before the first off-screen one; a vertex-lit object takes them all.
int CountOnscreenLights(const int* lightIndices, int lightCount, const ActiveLights& activeLights, bool vertexLit)
{
    if (vertexLit)
        return lightCount;
    // Stops at the first off-screen light, so the list must have its off-screen lights last; an
    // on-screen one behind it would be dropped too.
    for (int i = 0; i < lightCount; ++i)
        if (activeLights.lights[lightIndices[i]].isOffscreen)
            return i;
    return lightCount;
}

// The first active light (0) as the object's main light when it lights the object's layer,
// has no cookie and is not baked into the probes the object uses; -1 otherwise.
int32_t PresetMainLight(const ActiveLights& activeLights, const BaseRenderer* renderer, bool useProbes, bool dualLightmaps)
{
    const ActiveLight* const main = activeLights.GetMainLight();
    if (main == nullptr)
        return -1;
    const int layer = renderer != nullptr ? renderer->GetLayer() : 0;
    // A layer outside 0 to 31 gets no bit, which rules out a preset main light and avoids an
    // undefined shift.
    const uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    if ((main->cullingMask & layerBit) != 0 && !main->hasCookie &&
        !(useProbes && !dualLightmaps && main->lightmappingMode == kLightmappingAuto))
        return 0;
    return -1;
}

// How the sorted lights of one object split: the main light, the per-pixel (additive) lights,
// the vertex lights, and the place in the order of the last automatic per-pixel light that
// filled the quality level's count (-1: none). The rest went into the spherical harmonics.
struct ForwardLightSplit
{
    int32_t mainLight = -1;
    dynamic_array<int32_t> pixelLights{kMemTempAlloc};
    dynamic_array<int32_t> vertexLights{kMemTempAlloc};
    int lastAutoPixel = -1;
};

// Walks the lights in order of importance and gives each the best place still free: main, per
// pixel, per vertex, harmonics. The order matters, since the counts reached so far decide where
// the next light goes.
void SplitLights(const dynamic_array<LightImportance>& sorted, int count, const ActiveLights& activeLights,
                 const VisibleNode& node, const ForwardLightsInput& input, float sh[kSHFloatCount], ForwardLightSplit& split)
{
    for (int i = 0; i < count; ++i)
    {
        const int index = sorted[i].index;
        const ActiveLight& record = activeLights.lights[index];
        // A realtime-only light on a lightmapped object; this loop does not choose it as the main
        // light, but it can still take a per-pixel place.
        const bool lm = input.lightmapped && record.lightmappingMode == kLightmappingRealtimeOnly;
        if (index == 0 && split.mainLight != -1 && !lm)
            continue;
        if (split.mainLight == -1 && record.lightType == kLightDirectional &&
            record.renderMode != kLightRenderModeNotImportant && !record.hasCookie && !lm)
        {
            split.mainLight = index;
            continue;
        }
        // Important lights go per pixel even beyond maxPixelLights, yet they use up the count.
        // With a limit of 2, one Important and two Auto lights, the second Auto no longer fits.
        const bool wantsPixel = record.renderMode == kLightRenderModeImportant ||
                                (record.renderMode == kLightRenderModeAuto &&
                                 static_cast<int>(split.pixelLights.size()) < input.maxPixelLights);
        if (wantsPixel && !input.noAdditivePass)
        {
            split.pixelLights.push_back(index);
            // Only an automatic light that exactly fills the count is remembered, as it is the one
            // that could swap places with the next light when the object moves. The stored value
            // is its place in the sorted order, not its light index.
            if (static_cast<int>(split.pixelLights.size()) == input.maxPixelLights &&
                record.renderMode != kLightRenderModeImportant)
                split.lastAutoPixel = i;
            continue;
        }
        // On a lightmapped object, lights without a per-pixel place are dropped.
        if (input.lightmapped)
            continue;
        // Vertex lights are described by a position, which a directional light lacks, so it goes
        // into the harmonics, as do local lights once the vertex places are full.
        if (record.lightType == kLightDirectional || split.vertexLights.size() >= kMaxForwardVertexLights)
            AddLightToSH(node, *record.light, sh, 1.0f);
        else
            split.vertexLights.push_back(index);
    }
}

// Fades the last automatic per-pixel light out when its neighbours in the order are close in
// importance, the rest of it drawn per vertex (or in the harmonics when directional); returns
// the per-pixel fade and sets vertexCountCut when that pushed a vertex light out.
float BlendLastPixelLight(const dynamic_array<LightImportance>& sorted, int count, const ActiveLights& activeLights,
                          const VisibleNode& node, const ForwardLightsInput& input, float sh[kSHFloatCount],
                          ForwardLightSplit& split, bool& vertexCountCut)
{
    vertexCountCut = false;
    const int last = split.lastAutoPixel;
    // The fade needs a neighbour on both sides; without one the light keeps its full strength.
    if (last < 1 || last >= count - 1)
        return 1.0f;
    const float before = sorted[last - 1].importance;
    const float at = sorted[last].importance;
    const float after = sorted[last + 1].importance;
    // A gap this wide means the render mode bias separates the neighbours, as with 1003 before and
    // 2 after, so their importances say nothing about a gradual change.
    if (before - after >= 1000.0f)
        return 1.0f;
    const float pixelFade = BlendFactor(before, at, after);
    if (input.lightmapped)
        return pixelFade;
    // What the pixel pass loses is made up elsewhere, so the total stays about the same: a fade of
    // 0.75 puts 0.25 of a directional light into the harmonics.
    const int index = sorted[last].index;
    const ActiveLight& record = activeLights.lights[index];
    if (record.lightType == kLightDirectional)
        AddLightToSH(node, *record.light, sh, 1.0f - pixelFade);
    else
    {
        // Goes to the front because SetupForwardBaseLights scales the first vertex light by 1 -
        // lastAddLightBlend. If that exceeds the limit, the last and least important vertex light
        // gives way.
        split.vertexLights.insert(split.vertexLights.begin(), index);
        if (split.vertexLights.size() > kMaxForwardVertexLights)
        {
            split.vertexLights.resize_uninitialized(kMaxForwardVertexLights);
            vertexCountCut = true;
        }
    }
    return pixelFade;
}

void AddLightProbesToSH(const LightProbes& probes, BaseRenderer& renderer, const VisibleNode& node, float sh[kSHFloatCount])
{
    // Only the interpolated coefficients are used; the cell, weights and t are discarded. They are
    // added on top of the ambient and the lights already gathered, in the same layout.
    float interpolated[kLightProbeCoefficientCount];
    float weights[4];
    float t = 0.0f;
    int cell = -1;
    probes.GetInterpolatedLightProbe(renderer.GetLightProbePosition(node.worldAABB.GetCenter()), &renderer, interpolated,
                                     cell, weights, t);
    for (int i = 0; i < kSHFloatCount; ++i)
        sh[i] += interpolated[i];
}
}

// Appends one block for the object and leaves earlier contents of outBuffer in place. Apart from
// vertex-lit objects, the harmonics are gathered in a local array and copied into the header at
// the end.
void SelectForwardLights(dynamic_array<uint8_t>& outBuffer, const int* lightIndices, int lightCount, const ActiveLights& activeLights,
                         const VisibleNode& node, const ForwardLightsInput& input)
{
    const int count = CountOnscreenLights(lightIndices, lightCount, activeLights, input.vertexLit);
    dynamic_array<LightImportance> sorted(kMemTempAlloc);
    SortLightsByImportance(lightIndices, count, activeLights, node.worldAABB.GetCenter(), sorted);

    size_t offset = 0;
    AppendBlockHeader(outBuffer, offset);
    // Finds the header anew at each call, because appending indices may move the buffer and would
    // leave a stored pointer dangling.
    const auto block = [&outBuffer, offset]() -> ForwardLightsBlock& {
        return *reinterpret_cast<ForwardLightsBlock*>(outBuffer.data() + offset);
    };

    if (input.vertexLit)
    {
        // The list is sorted, so the limit cuts the least important lights. The header keeps its
        // defaults otherwise: no main light, no per-pixel lights and black harmonics.
        const int n = std::min(count, std::min(MaxFixedFunctionLights(), static_cast<int>(kMaxVertexLitLights)));
        block().vertexLightCount = n;
        for (int i = 0; i < n; ++i)
        {
            const int32_t index = sorted[i].index;
            AppendIndices(outBuffer, &index, 1);
        }
        return;
    }

    BaseRenderer* const renderer = node.renderer;
    const LightProbes* const probes = GetLightProbes();
    // Intermediate renderers and nodes without a renderer do without probes, as does a scene whose
    // probes have no cells.
    const bool useProbes = renderer != nullptr && renderer->GetRendererType() != kRendererIntermediate &&
                           renderer->GetUseLightProbes() && probes != nullptr && probes->GetCellCount() > 0;
    ForwardLightSplit split;
    split.mainLight = PresetMainLight(activeLights, renderer, useProbes, input.dualLightmaps);
    float sh[kSHFloatCount] = {};
    sh[0] = input.ambient.r * kTwoSqrtPi;
    sh[1] = input.ambient.g * kTwoSqrtPi;
    sh[2] = input.ambient.b * kTwoSqrtPi;
    SplitLights(sorted, count, activeLights, node, input, sh, split);

    // Counted before the blend, which can enter a per-pixel light a second time as a vertex light.
    const int lightsBeforeBlend = static_cast<int>(split.pixelLights.size() + split.vertexLights.size());
    bool vertexCountCut = false;
    const float pixelFade = BlendLastPixelLight(sorted, count, activeLights, node, input, sh, split, vertexCountCut);
    float vertexFade = 1.0f;
    if (!split.vertexLights.empty())
    {
        // When the blend pushed the last vertex light out, the fade is judged one place earlier.
        const int last = vertexCountCut ? lightsBeforeBlend - 2 : lightsBeforeBlend - 1;
        if (last >= 1 && last < count - 1)
            vertexFade = BlendFactor(sorted[last - 1].importance, sorted[last].importance, sorted[last + 1].importance);
    }
    if (useProbes)
        AddLightProbesToSH(*probes, *renderer, node, sh);

    // The header is filled before the indices are appended, since growing the buffer may
    // invalidate this reference.
    ForwardLightsBlock& header = block();
    std::copy(sh, sh + kSHFloatCount, header.sh);
    header.mainLight = split.mainLight;
    header.addLightCount = static_cast<int32_t>(split.pixelLights.size());
    header.vertexLightCount = static_cast<int32_t>(split.vertexLights.size());
    header.lastAddLightBlend = pixelFade;
    header.lastVertexLightBlend = vertexFade;
    AppendIndices(outBuffer, split.pixelLights.data(), split.pixelLights.size());
    AppendIndices(outBuffer, split.vertexLights.data(), split.vertexLights.size());
}

// Loads the harmonics, the vertex lights and the main light of one block. The vertex indices start
// after the per-pixel ones, which are skipped here.
void SetupForwardBaseLights(GfxDevice& device, const ForwardLightsBlock& block, const ActiveLights& activeLights)
{
    SetSHConstants(device, block.sh);

    const int32_t* const vertexIndices = block.GetLights() + block.addLightCount;
    const int vertexCount = std::min<int>(block.vertexLightCount, kMaxForwardVertexLights);
    float posX[4], posY[4], posZ[4], atten[4];
    Vector4f colors[4];
    for (int k = 0; k < kMaxForwardVertexLights; ++k)
    {
        // Unused slots are black, so they add nothing, and their attenuation of 1 is a harmless
        // filler.
        if (k >= vertexCount)
        {
            posX[k] = posY[k] = posZ[k] = 0.0f;
            atten[k] = 1.0f;
            colors[k] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const Light& light = *activeLights.lights[vertexIndices[k]].light;
        float scale = 2.0f * light.GetIntensity();
        if (k == 0 && block.lastAddLightBlend != 1.0f)
            scale *= 1.0f - block.lastAddLightBlend;
        else if (k == vertexCount - 1)
            scale *= block.lastVertexLightBlend;
        colors[k] = ColorToVector(LightColorToActiveSpace(light.GetColor()), scale);
        const Vector3f& position = light.GetWorldPosition();
        posX[k] = position.x;
        posY[k] = position.y;
        posZ[k] = position.z;
        atten[k] = LightQuadraticAttenuation(light.GetRange());
    }
    if (vertexCount > 0)
    {
        // Each vector holds one axis of all the lights, not one light's position, so a shader can
        // compute them side by side.
        SetLightShaderVector(device, kLightParam4LightPosX0, Vector4f(posX[0], posX[1], posX[2], posX[3]));
        SetLightShaderVector(device, kLightParam4LightPosY0, Vector4f(posY[0], posY[1], posY[2], posY[3]));
        SetLightShaderVector(device, kLightParam4LightPosZ0, Vector4f(posZ[0], posZ[1], posZ[2], posZ[3]));
        SetLightShaderVector(device, kLightParam4LightAtten0, Vector4f(atten[0], atten[1], atten[2], atten[3]));
        for (int k = 0; k < kMaxForwardVertexLights; ++k)
            SetLightShaderVector(device, static_cast<LightShaderParam>(kLightParamVertexLightColor0 + k), colors[k]);
        // The keyword is set or cleared on every call; otherwise an object would inherit the state
        // of the one drawn before it.
        GetActiveShaderKeywords().Enable(kKeywordVertexLightOn);
    }
    else
        GetActiveShaderKeywords().Disable(kKeywordVertexLightOn);

    if (block.mainLight < 0)
    {
        // A black colour silences the main light; its position, matrix and keyword stay as they
        // were.
        SetLightShaderVector(device, kLightParamLightColor0, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const Light& light = *activeLights.lights[block.mainLight].light;
    const Vector3f direction = light.GetDirectionTowardsLight();
    SetLightShaderVector(device, kLightParamWorldSpaceLightPos0, Vector4f(direction.x, direction.y, direction.z, 0.0f));
    SetMainLightMatrix(device, light);
    light.SetLightKeyword();
    light.SetShaderColorAndTexture(1.0f);
}

// Prepares one additive light, with its colour scaled by multiplier. The w of the position tells
// the two kinds apart: 0 marks a direction towards the light, 1 a point in the world.
void SetupForwardAddLight(GfxDevice& device, const Light& light, float multiplier)
{
    if (light.GetType() == kLightDirectional)
    {
        const Vector3f direction = light.GetDirectionTowardsLight();
        SetLightShaderVector(device, kLightParamWorldSpaceLightPos0, Vector4f(direction.x, direction.y, direction.z, 0.0f));
    }
    else
    {
        const Vector3f& position = light.GetWorldPosition();
        SetLightShaderVector(device, kLightParamWorldSpaceLightPos0, Vector4f(position.x, position.y, position.z, 1.0f));
    }
    SetMainLightMatrix(device, light);
    light.SetLightKeyword();
    light.SetShaderColorAndTexture(multiplier);
}

// Appends a count and then that many indices, most important first, without a ForwardLightsBlock
// header. With no lights it still writes the count of 0, so a reader can always start with it.
void SelectVertexLitLights(dynamic_array<uint8_t>& outBuffer, const int* lightIndices, int lightCount, const ActiveLights& activeLights,
                           const VisibleNode& node)
{
    dynamic_array<LightImportance> sorted(kMemTempAlloc);
    SortLightsByImportance(lightIndices, lightCount, activeLights, node.worldAABB.GetCenter(), sorted);
    const int32_t n = std::min(lightCount, std::min(MaxFixedFunctionLights(), static_cast<int>(kMaxVertexLitLights)));
    AppendIndices(outBuffer, &n, 1);
    for (int i = 0; i < n; ++i)
    {
        const int32_t index = sorted[i].index;
        AppendIndices(outBuffer, &index, 1);
    }
}

// Fills the light slots from 0 in list order, each with the fade of its record. The count is
// limited again to what the device supports.
void SetupVertexLightsFromActive(GfxDevice& device, int count, const int32_t* lightIndices, const ActiveLights& activeLights)
{
    const int n = std::min(count, MaxFixedFunctionLights());
    for (int i = 0; i < n; ++i)
    {
        const ActiveLight& record = activeLights.lights[lightIndices[i]];
        record.light->SetupVertexLight(i, record.fade);
    }
    device.DisableLights(n);
}

// lightRect is given in fractions of the viewport. With relative set, the viewport's own origin is
// left out of the result.
void SetLightScissorRect(GfxDevice& device, const Rectf& lightRect, const Rectf& viewport, bool relative)
{
    float x = lightRect.x * viewport.width;
    float y = lightRect.y * viewport.height;
    const float width = lightRect.width * viewport.width;
    const float height = lightRect.height * viewport.height;
    if (!relative)
    {
        x += viewport.x;
        y += viewport.y;
    }
    RectInt rect;
    // Rounds the edges and derives the size from them, so that rectangles sharing an edge neither
    // overlap nor leave a gap. A left edge at 50.5 and a right edge at 101 give x 51 and width 50;
    // rounding the width of 50.5 by itself would give 51 and end one pixel too far.
    rect.x = static_cast<int>(std::floor(x + 0.5f));
    rect.y = static_cast<int>(std::floor(y + 0.5f));
    rect.width = static_cast<int>(std::floor(x + width + 0.5f)) - rect.x;
    rect.height = static_cast<int>(std::floor(y + height + 0.5f)) - rect.y;
    FlipRectForBackBuffer(device, rect);
    device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
}

// Puts back a scissor state saved by the caller; rect is x, y, width and height, and is not read
// when enabled is false.
void RestoreScissor(GfxDevice& device, bool enabled, const int rect[4])
{
    if (enabled)
        device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    else
        device.DisableScissor();
}
