#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"

class BaseRenderer;

// One entry of the renderer scene (and of the intermediate renderer lists) as culling reads it;
// its world AABB lives in the parallel AABB array. A scene node without renderer holds the place
// of an occlusion object whose renderer is missing.
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    uint32_t layer = 0;
    int occlusionObject = -1;  // index in the scene's occlusion data; -1 for other nodes
    int lodGroup = 0;          // index into the LOD masks and fades; 0 = no group
    uint8_t lodIndexMask = 0;  // 0 = not part of a LOD
    bool needsCullCallback = false;  // "OnWillRenderObject"
    bool dirtyAABB = false;    // the handle is in the scene's dirty list
    bool disable = false;      // removal requested while culling, applied after the camera
};

// One culling queue: parallel AABB and node arrays.
struct RendererCullData
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    size_t count = 0;
};
