#pragma once

#include <cstdint>
#include <unordered_map>

#include "Runtime/Allocator/STLAllocator.h"

class Transform;

// The transforms of a hierarchy by the path IDs animation data names them with (see
// TransformPathHash.h). For the sources that bind curves to a hierarchy; kept apart from the
// path hashes so that their header stays light.
typedef std::unordered_map<uint32_t, Transform*, std::hash<uint32_t>, std::equal_to<uint32_t>,
                           stl_allocator<std::pair<const uint32_t, Transform*>, kMemTempAlloc>>
    TransformPathMap;

// Every transform below and including the root (ID 0) by its path ID; of two equal paths the
// first met depth first stays.
void CollectPathTransforms(Transform& root, TransformPathMap& transforms);
// Null for a path no transform has.
Transform* FindPathTransform(const TransformPathMap& transforms, uint32_t path);
