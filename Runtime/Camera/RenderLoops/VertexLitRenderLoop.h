#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoopCore.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

// How one call of the vertex-lit loop draws its list.
struct VertexLitLoopCall
{
    // The opaque list (sorted for batching), else the transparent one (far to near).
    bool opaque = true;
    bool linearColorSpace = false;
    // Clear the target by the camera's clear flags (no sky) before drawing.
    bool clearFirst = false;
};

// Draws the objects of the context's queue range with the vertex-lit subshaders of their
// shaders: fixed-function vertex lights and lightmaps, no shadows and no per-pixel lights; the
// custom renderables draw at their queues. The device is left with sRGB writes off and the
// camera's view matrix.
void DoVertexLitRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, const VertexLitLoopCall& call);

// Whether the vertex-lit loop draws a pass of the light mode for an object.
bool ShouldRenderVertexLitPass(int softVegetationMask, int requiredOptions, int lightMode, bool lightmapped,
                               bool rgbmLightmaps);

// Pass words of the vertex-lit loop's items: bits 0-7 the pass index.
enum VertexLitPassWordBits : uint32_t
{
    kVertexLitPassIndexMask = 0xFFu,
    kVertexLitFirstPass = 1u << 16,
    kVertexLitMultiPass = 1u << 17
};

// The two draw orders; both are total over the items of one call. Unlike the forward orders
// the static-batch index ascends and the shader is not a key.
bool VertexLitOpaquePassBefore(const RenderObjectDataContainer& objects, const RenderPassItem& a, const RenderPassItem& b);
bool VertexLitTransparentPassBefore(const RenderObjectDataContainer& objects, const RenderPassItem& a,
                                    const RenderPassItem& b);

// One object's vertex lights in the loop's light buffer: the count, then that many indices into
// the camera's active lights.
struct VertexLitLightsBlock
{
    int32_t count;

    const int32_t* GetLights() const { return reinterpret_cast<const int32_t*>(this + 1); }
};

// What decides whether a draw continues the previous batch: the shared state and the lights.
struct VertexLitDrawState : RenderBatchState
{
    const VertexLitLightsBlock* lights = nullptr;

    static bool Equals(const VertexLitDrawState& a, const VertexLitDrawState& b);
};
