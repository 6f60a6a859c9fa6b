#pragma once

#include <cstdint>

class Transform;

namespace velmoro
{
struct Skeleton;
}

// Animation data names a transform by the CRC-32 of its path below a root: the names from the
// root's child down to the transform joined by "/", the root's own name never part of it.
// Hashes grow one level at a time: the running (not yet complemented) value of the parent is
// extended by "/" and the child's name, or by the name alone below the root, whose running
// value is the initial 0xFFFFFFFF.
inline constexpr uint32_t kRootPathRunningHash = 0xFFFFFFFFu;

uint32_t AppendPathHash(uint32_t running, const char* name);
inline uint32_t FinishPathHash(uint32_t running)
{
    return ~running;
}
// The ID of `transform` below `root` (0 for the root itself); 0 as well when it is not below it.
uint32_t TransformPathHash(const Transform& root, const Transform& transform);

// The transform of the hierarchy below and including `root` that the avatar's skeleton sits
// on: with a full hierarchy the one under which the most skeleton nodes are found by path,
// with an optimized one the one whose direct children carry the most node names. The earlier
// candidate in depth-first order wins a tie; null when nothing matches.
Transform* FindAvatarRoot(const velmoro::Skeleton& skeleton, const uint32_t* nodeNameIDs, Transform& root,
                          bool hasTransformHierarchy);
