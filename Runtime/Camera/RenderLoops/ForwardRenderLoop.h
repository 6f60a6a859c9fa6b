#pragma once

#include <cstdint>

#include "Runtime/Camera/Lighting/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

class RenderTexture;

// How one call of the forward loop draws its list.
struct ForwardLoopCall
{
    // The opaque list (renders and receives shadows), else the transparent one.
    bool opaque = true;
    bool forceNoBatching = false;
    // A main directional shadow map the caller made and releases itself.
    RenderTexture* mainShadowMap = nullptr;
    bool linearColorSpace = false;
    // Clear the target by the camera's clear flags (no sky) after the shadow maps.
    bool clearAfterShadows = false;
};

// Draws the objects of the context's queue range with their forward passes, sorted for
// batching when opaque and back to front when not, with the custom renderables at their queues.
void DoForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, const ForwardLoopCall& call);

// Whether the forward loop draws a pass of the light mode for an object.
bool ShouldRenderForwardPass(int softVegetationMask, int requiredOptions, int lightMode, bool lightmapped,
                             bool rgbmLightmaps, bool vertexLit, bool hasAdditionalLights);

// One pass of one object in the forward loop's draw order.
struct RenderPassItem
{
    int objectIndex;
    uint32_t passWord;
};

enum RenderPassWordBits : uint32_t
{
    kPassWordPassIndexMask = 0xFFu,
    kPassWordLightModeShift = 8,
    kPassWordLightModeMask = 0xFF00u,
    kPassWordFirstPass = 1u << 24,
    kPassWordMultiPass = 1u << 25
};

// The two draw orders; both are total over the items of one call.
bool ForwardOpaquePassBefore(const RenderObjectDataContainer& objects, const RenderPassItem& a, const RenderPassItem& b);
bool ForwardTransparentPassBefore(const RenderObjectDataContainer& objects, const RenderPassItem& a,
                                  const RenderPassItem& b);

// What decides whether a draw continues the previous batch.
struct ForwardDrawState
{
    int rendererType = -1;
    int transformType = 0;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    const void* material = nullptr;
    const void* shader = nullptr;
    int subShaderIndex = -1;
    int lightMode = -1;
    int passIndex = -1;
    const ForwardLightsBlock* lights = nullptr;
    bool receiveShadows = false;
    int lightmapIndex = -1;
    float lightmapST[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t propertyBlockHash = 0;
};
bool ForwardDrawStatesEqual(const ForwardDrawState& a, const ForwardDrawState& b);
