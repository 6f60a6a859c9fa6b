#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"

class BaseRenderer;

// One entry of the renderer scene (and of the intermediate renderer lists) as culling reads it;
// its world AABB lives in the parallel AABB array.
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    uint32_t layer = 0;
    int lodGroup = 0;          // index into the LOD masks and fades; 0 = no group
    uint8_t lodIndexMask = 0;  // 0 = not part of a LOD
    bool needsCullCallback = false;  // "OnWillRenderObject"
    bool dirtyAABB = false;
    bool disable = false;      // removed from the scene
};

// One culling queue: parallel AABB and node arrays.
struct RendererCullData
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    size_t count = 0;
};
