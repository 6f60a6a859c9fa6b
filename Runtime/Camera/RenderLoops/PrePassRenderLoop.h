#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector4.h"

struct ActiveLights;
class RenderTexture;

// The stencil classification the pre-pass base pass writes, read by the lighting passes.
enum PrePassStencilBits : uint32_t
{
    // A pre-pass object covers the pixel.
    kPrePassStencilObject = 0x80,
    // The object is neither lightmapped nor lit by light probes.
    kPrePassStencilDynamic = 0x40,
    // The object lies beyond the shadow distance.
    kPrePassStencilBeyondShadows = 0x20,
    // Never written by the base pass; the light-volume marking uses it.
    kPrePassStencilVolume = 0x10,
    kPrePassBaseWriteMask = 0xEF
};

// The stencil bits of the layers some light excludes: the first four such layers, lowest
// first, get the bit indices 3, 2, 1 and 0; later layers get none.
struct LayerStencilTable
{
    uint32_t layerMask = 0;
    int8_t bitIndex[32];
    int layerCount = 0;
};
LayerStencilTable BuildLayerStencilTable(uint32_t layerMask);

// The base pass's stencil value of an object.
uint32_t PrePassBaseStencilValue(bool lightmappedOrProbeLit, bool withinShadows, int layerBitIndex);

// The pre-pass order: sorting layer, sorting order, queue, lightmap index ascending, static-batch
// index descending, material instance ID ascending, near to far. Objects equal in all of them
// compare equal; the loop sorts stably, so they keep their list order.
bool PrePassObjectBefore(const RenderObjectData& a, const RenderObjectData& b);

// What the pre-pass hands back to the dispatch; its textures are registered with the context
// and go back to the pool after the camera's frame.
struct PrePassOutputs
{
    RenderTexture* normals = nullptr;
    RenderTexture* depthNormals = nullptr;
    // The main directional light's screen-space shadow map, for the forward leftovers.
    RenderTexture* mainShadowMap = nullptr;
    // Objects whose shaders have no pre-pass subshader, for the forward loop.
    RenderObjectDataContainer leftovers{kMemRenderer};
};

// Draws the opaque objects of a pre-pass camera: the base pass writes normals, depth and the
// stencil classification; the lights accumulate into the light buffer; the final pass draws
// the objects again reading it. Sorts the objects in place.
void DoPrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, PrePassOutputs& outputs,
                         const ActiveLights& visibleLights, bool linearColorSpace);
