#pragma once

#include <cstddef>

#include "Runtime/Camera/RenderLoopContext.h"
#include "Runtime/Shaders/RenderingPath.h"
#include "Runtime/Utilities/EngineString.h"

// Queues above this one are drawn after the skybox, back to front.
constexpr int kLastOpaqueQueue = 2500;

// Sorts the visible renderers into the opaque and transparent lists and draws them with the
// loop of the rendering path, the skybox and the after-opaque image filters in between.
void DoRenderLoop(RenderLoopContext& context, RenderingPath renderingPath, CullResults& results, bool skipCustomRenderables);

// Fills the context's two lists from the cull results (no drawing).
void BuildRenderObjectLists(RenderLoopContext& context, CullResults& results);

// Draws objects the pre-pass did not draw (its forward leftovers, the transparent objects) into
// the pre-pass's depth textures, each pass over the depth buffer of the camera's target: with
// "Hidden/Camera-DepthTexture" into the colour of the pre-pass's texture when the device reads
// depth and stencil from one texture and the camera asks for depth, and with
// "Hidden/Camera-DepthNormalTexture" into the depth-normals texture when the camera asks for it.
// Each pass ends by making the camera's target current again: its own (final) or the one the
// image filters saved.
struct DepthFromPrePassCall
{
    bool onlyDepthNormals = false;
    bool final = false;
};
void RenderDepthFromPrePass(Camera& camera, RenderTexture* depth, RenderTexture* depthNormals,
                            const RenderObjectDataContainer& objects, const DepthFromPrePassCall& call);

// Draws the nodes, or the objects, with the replacement shader: each material slot with the
// replacement subshader whose tag matches the value the material's shader has for the tag
// (any tag: subshader 0), skipping slots without a match; by sorting layer, sorting order,
// subshader, then near to far.
void RenderSceneShaderReplacement(const VisibleNode* nodes, size_t nodeCount, Shader& shader, const EngineString& tag);
void RenderObjectsShaderReplacement(const RenderObjectDataContainer& objects, Shader& shader, const EngineString& tag);
