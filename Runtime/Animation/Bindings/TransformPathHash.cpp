/*
 * Computes the path IDs that tie transforms to skeleton nodes and animation bindings, and searches
 * hierarchies with them. A path is hashed one name at a time: AppendPathHash extends a running
 * hash, and FinishPathHash turns it into an ID that is compared but not extended further.
 * FindAvatarRoot scores each transform as a possible root by how many skeleton nodes match below
 * it, while CollectPathTransforms builds a map from ID to transform for FindPathTransform to
 * query.
 */
#include "Runtime/Animation/Bindings/TransformPathHash.h"
#include "Runtime/Animation/Bindings/TransformPathMap.h"

#include <cstring>

#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
const char* TransformName(const Transform& transform)
{
    const Tamso::GameObject* const gameObject = transform.GetGameObject();
    return gameObject != nullptr ? gameObject->GetName() : "";
}

// The child (from `start` on, wrapping) whose ID below `running` is `wanted`, with its running hash.
Transform* FindChildByPathHash(const Transform& transform, uint32_t running, uint32_t wanted, int start, uint32_t& childRunning)
{
    const int count = transform.GetChildrenCount();
    for (int attempt = 0; attempt < count; ++attempt)
    {
        // Starting at the number of children already matched makes the first try succeed when both
        // sides list children in the same order. With 4 children and start 2 the order is 2, 3, 0,
        // 1. Without children the loop never runs, so there is no modulo by zero.
        Transform* const child = transform.GetChild((start + attempt) % count);
        if (child == nullptr)
            continue;
        const uint32_t hash = AppendPathHash(running, TransformName(*child));
        if (FinishPathHash(hash) == wanted)
        {
            childRunning = hash;
            return child;
        }
    }
    return nullptr;
}

// Treats the transform as node `parent` and counts the nodes matched below it, not the transform
// itself. The scan starts at `parent`, so it relies on child nodes being stored after their
// parents.
int CountHierarchyMatches(const Transform& transform, const velmoro::Skeleton& skeleton, uint32_t parent, uint32_t running)
{
    int matches = 0;
    int matchedChildren = 0;
    for (uint32_t k = parent; k < skeleton.m_Count; ++k)
    {
        if (skeleton.m_Node[k].m_ParentId != int32_t(parent))
            continue;
        uint32_t childRunning = 0;
        Transform* const child = FindChildByPathHash(transform, running, skeleton.m_ID[k], matchedChildren, childRunning);
        // An unmatched node drops its whole subtree from the score.
        if (child == nullptr)
            continue;
        ++matchedChildren;
        matches += 1 + CountHierarchyMatches(*child, skeleton, k, childRunning);
    }
    return matches;
}

int CountChildNameMatches(const Transform& transform, const velmoro::Skeleton& skeleton, const uint32_t* nodeNameIDs)
{
    int matches = 0;
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        const Transform* const child = transform.GetChild(c);
        if (child == nullptr)
            continue;
        // Hashed as if directly below the root, so the result depends on the name alone and
        // compares with the name IDs.
        const uint32_t nameID = FinishPathHash(AppendPathHash(kRootPathRunningHash, TransformName(*child)));
        for (uint32_t i = 0; i < skeleton.m_Count; ++i)
            matches += nodeNameIDs[i] == nameID ? 1 : 0;
    }
    return matches;
}

void CollectTransformsRecursive(Transform& transform, dynamic_array<Transform*>& transforms)
{
    transforms.push_back(&transform);
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        if (Transform* const child = transform.GetChild(c))
            CollectTransformsRecursive(*child, transforms);
    }
}
}

uint32_t AppendPathHash(uint32_t running, const char* name)
{
    // The separator comes only after an earlier name: "Hips" then "Spine" hashes as "Hips/Spine",
    // without a leading slash. The root's own name is never part of a path.
    if (running != kRootPathRunningHash)
        running = CRC32Update(running, "/", 1);
    return CRC32Update(running, name, std::strlen(name));
}

uint32_t TransformPathHash(const Transform& root, const Transform& transform)
{
    if (&transform == &root)
        return 0;
    // The names from the root's child down to the transform.
    dynamic_array<const Transform*> chain(kMemTempAlloc);
    for (const Transform* at = &transform; at != &root; at = at->GetParent())
    {
        // The transform is not below the root; the result is the same 0 that the root itself gets.
        if (at == nullptr)
            return 0;
        chain.push_back(at);
    }
    uint32_t running = kRootPathRunningHash;
    // The chain was gathered from the transform upwards, but the hash depends on order, so it is
    // read backwards, topmost name first.
    for (size_t i = chain.size(); i-- > 0;)
        running = AppendPathHash(running, TransformName(*chain[i]));
    return FinishPathHash(running);
}

Transform* FindAvatarRoot(const velmoro::Skeleton& skeleton, const uint32_t* nodeNameIDs, Transform& root,
                          bool hasTransformHierarchy)
{
    dynamic_array<Transform*> candidates(kMemTempAlloc);
    candidates.reserve(size_t(skeleton.m_Count) * 2);
    // Depth first with the root in front, an order the early exit below depends on.
    CollectTransformsRecursive(root, candidates);
    int best = 0;
    Transform* result = nullptr;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const int score = hasTransformHierarchy ? CountHierarchyMatches(*candidates[i], skeleton, 0, kRootPathRunningHash)
                                                : CountChildNameMatches(*candidates[i], skeleton, nodeNameIDs);
        // Strictly greater, so a tie keeps the earlier candidate, and a transform that matches
        // nothing is never chosen: the result stays null.
        if (score > best)
        {
            best = score;
            result = candidates[i];
        }
        // A later candidate can match only transforms that follow it in the list, so if each
        // matches at most one node, none can beat a best equal to the number remaining. With 10
        // candidates and i = 3, six remain and a best of 6 ends the search.
        if (size_t(best) >= candidates.size() - i - 1)
            break;
    }
    return result;
}

namespace
{
void CollectBelow(Transform& transform, uint32_t running, uint32_t id, TransformPathMap& transforms)
{
    // The ID comes in beside the running hash because the root's is fixed at 0, the value
    // TransformPathHash gives it, rather than derived from the hash.
    transforms.emplace(id, &transform);
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        Transform* const child = transform.GetChild(c);
        if (child == nullptr)
            continue;
        const Tamso::GameObject* const gameObject = child->GetGameObject();
        const uint32_t childRunning = AppendPathHash(running, gameObject != nullptr ? gameObject->GetName() : "");
        CollectBelow(*child, childRunning, FinishPathHash(childRunning), transforms);
    }
}
}

void CollectPathTransforms(Transform& root, TransformPathMap& transforms)
{
    CollectBelow(root, kRootPathRunningHash, 0, transforms);
}

Transform* FindPathTransform(const TransformPathMap& transforms, uint32_t path)
{
    const TransformPathMap::const_iterator found = transforms.find(path);
    return found != transforms.end() ? found->second : nullptr;
}
