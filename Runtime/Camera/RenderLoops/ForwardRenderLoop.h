#pragma once

#include <cstdint>

#include "Runtime/Camera/Lighting/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopCore.h"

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

// What decides whether a draw continues the previous batch: the shared state, the lights, the
// light mode and whether the object receives shadows.
struct ForwardDrawState : RenderBatchState
{
    int lightMode = -1;
    const ForwardLightsBlock* lights = nullptr;
    bool receiveShadows = false;
};
bool ForwardDrawStatesEqual(const ForwardDrawState& a, const ForwardDrawState& b);
