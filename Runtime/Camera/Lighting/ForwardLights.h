#pragma once

#include <cstdint>

#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDevice;
class Light;
struct VisibleNode;

// Nine spherical-harmonics coefficients, each as red, green, blue (coefficient-major).
enum
{
    kSHCoefficientCount = 9,
    kSHFloatCount = 27,
    kMaxForwardVertexLights = 4,
    kMaxVertexLitLights = 8
};

// One renderer's forward lighting, appended to the render loop's per-camera byte buffer and
// followed by its light list: the pixel lights, then the vertex lights, each an index into the
// camera's ActiveLights.
struct ForwardLightsBlock
{
    float sh[kSHFloatCount];
    // Index of the directional light of the base pass, -1 for none.
    int32_t mainLight;
    int32_t addLightCount;
    int32_t vertexLightCount;
    // Weights of the last pixel light and of the last vertex light.
    float lastAddLightBlend;
    float lastVertexLightBlend;

    const int32_t* GetLights() const { return reinterpret_cast<const int32_t*>(this + 1); }
    int32_t* GetLights() { return reinterpret_cast<int32_t*>(this + 1); }
    size_t GetTotalSize() const { return sizeof(ForwardLightsBlock) + sizeof(int32_t) * (addLightCount + vertexLightCount); }
};

// What SelectForwardLights knows of the renderer and its material.
struct ForwardLightsInput
{
    bool lightmapped = false;
    bool dualLightmaps = false;
    // The material draws with a vertex-lit pass.
    bool vertexLit = false;
    // The quality level's pixel light count.
    int maxPixelLights = 0;
    // The shader has no additive forward pass.
    bool noAdditivePass = false;
    ColorRGBAf ambient = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
};

// One light's place in a renderer's importance order.
struct LightImportance
{
    int index;  // into ActiveLights
    float importance;
};

// Appends one ForwardLightsBlock at the buffer's end; the block begins at the size before the call.
void SelectForwardLights(dynamic_array<uint8_t>& outBuffer, const int* lightIndices, int lightCount, const ActiveLights& activeLights,
                         const VisibleNode& node, const ForwardLightsInput& input);
// Fills the pairs in the given order, then sorts them, most important first.
void SortLightsByImportance(const int* lightIndices, int lightCount, const ActiveLights& activeLights, const Vector3f& objectPosition,
                            dynamic_array<LightImportance>& outLights);
// Adds the light's contribution, at the node's centre, to the coefficients.
void AddLightToSH(const VisibleNode& node, const Light& light, float sh[kSHFloatCount], float weight);
// Writes "tamso_SHAr" .. "tamso_SHC".
void SetSHConstants(GfxDevice& device, const float sh[kSHFloatCount]);

// The base pass: the coefficients, the vertex lights and the main light's state.
void SetupForwardBaseLights(GfxDevice& device, const ForwardLightsBlock& block, const ActiveLights& activeLights);
// One additive pass's light; the multiplier is the block's last pixel-light weight for the last
// pixel light and 1 for the others.
void SetupForwardAddLight(GfxDevice& device, const Light& light, float multiplier);

// Appends the count n (an int32) and then n active-light indices in importance order, n at most
// the device's fixed-function light count and 8.
void SelectVertexLitLights(dynamic_array<uint8_t>& outBuffer, const int* lightIndices, int lightCount, const ActiveLights& activeLights,
                           const VisibleNode& node);
// Fixed-function lights of a vertex-lit pass, each at its record's fade; later lights off.
void SetupVertexLightsFromActive(GfxDevice& device, int count, const int32_t* lightIndices, const ActiveLights& activeLights);

// Sets the device scissor to the light's viewport rectangle (relative: without the viewport
// origin), rounded and flipped for the screen's origin.
void SetLightScissorRect(GfxDevice& device, const Rectf& lightRect, const Rectf& viewport, bool relative);
// The scissor saved before a light's pass: the rect when enabled, else off.
void RestoreScissor(GfxDevice& device, bool enabled, const int rect[4]);
