/*
 * Finds transforms by slash-separated names and builds such paths from transforms.
 * FindRelativeByPath consumes one segment per call and recurses for the rest; a leading '/' hands
 * over to FindActiveTransformByPath, which scans the active objects and may call back into it.
 * Both directions share the nesting counter.
 */
#include <cstring>
#include <string_view>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
constexpr int kMaxPathNesting = 2000;
int s_PathNesting = 0;

// Counts one level for the lifetime of the object, so each early return also gives the level back.
// Copying is disabled because a copy would decrement without having incremented.
class PathNesting
{
public:
    PathNesting() { ++s_PathNesting; }
    ~PathNesting() { --s_PathNesting; }
    PathNesting(const PathNesting&) = delete;
    PathNesting& operator=(const PathNesting&) = delete;
    bool TooDeep() const { return s_PathNesting > kMaxPathNesting; }
};

// The first segment of path: up to the first '/' or the end.
std::string_view FirstSegment(const char* path)
{
    const char* const slash = std::strchr(path, '/');
    return slash != nullptr ? std::string_view(path, static_cast<size_t>(slash - path)) : std::string_view(path);
}

// Unless rooted is set, the first segment may match an object at any depth. The object at the end
// of the path must be active; those between are not checked.
Transform* FindActiveRootByPath(Tamso::GameObject& candidate, const char* path, bool rooted)
{
    const std::string_view segment = FirstSegment(path);
    if (segment != candidate.GetName())
        return nullptr;
    Transform* const transform = candidate.GetTransform();
    if (transform == nullptr || (rooted && transform->GetParent() != nullptr))
        return nullptr;
    if (path[segment.size()] == '\0')
        return candidate.IsActive() ? transform : nullptr;
    // For "a/" the rest is empty, and the relative search then returns the transform of a itself.
    Transform* const found = transform->FindRelativeByPath(path + segment.size() + 1);
    if (found == nullptr)
        return nullptr;
    const Tamso::GameObject* const foundObject = found->GetGameObject();
    return foundObject != nullptr && foundObject->IsActive() ? found : nullptr;
}

Transform* FindInActiveList(const Tamso::GameObject::ActiveList& list, const char* path, bool rooted)
{
    for (const auto* node = list.Begin(); node != list.End(); node = node->GetNext())
    {
        if (Transform* const found = FindActiveRootByPath(*node->GetOwner(), path, rooted))
            return found;
    }
    return nullptr;
}
}

Transform* Transform::FindRelativeByPath(const char* path)
{
    const PathNesting nesting;
    if (nesting.TooDeep())
        return nullptr;
    if (path[0] == '\0')
        return this;

    // Only a whole ".." segment means the parent; a name such as "..b" falls through to the child
    // search.
    if (path[0] == '.' && path[1] == '.')
    {
        if (path[2] == '\0')
            return GetParent();
        if (path[2] == '/')
        {
            Transform* const parent = GetParent();
            return parent != nullptr ? parent->FindRelativeByPath(path + 3) : nullptr;
        }
    }
    // Also reached inside a path: after "a", the rest of "a//b" is "/b" and starts again from the
    // roots.
    if (path[0] == '/')
        return FindActiveTransformByPath(path);

    const std::string_view segment = FirstSegment(path);
    const bool lastSegment = path[segment.size()] == '\0';
    for (int i = 0; i < GetChildrenCount(); ++i)
    {
        Transform* const child = GetChild(i);
        if (child == nullptr || segment != child->GetName())
            continue;
        if (lastSegment)
            return child;
        // A failed branch does not end the search, so with two children of the same name the
        // second is tried too.
        if (Transform* const found = child->FindRelativeByPath(path + segment.size() + 1))
            return found;
    }
    return nullptr;
}

Transform* FindActiveTransformByPath(const char* path)
{
    bool rooted = false;
    if (path[0] == '/')
    {
        ++path;
        rooted = true;
    }
    // A lone "/" names no object and ends here.
    if (path[0] == '\0')
        return nullptr;
    if (Transform* const found = FindInActiveList(Tamso::GameObject::GetActiveTaggedList(), path, rooted))
        return found;
    return FindInActiveList(Tamso::GameObject::GetActiveUntaggedList(), path, rooted);
}

// root itself is left out: for C under B under A the result is "B/C" with root A and "A/B/C" with
// a null root. A root that is not an ancestor has the same effect as null.
EngineString CalculateTransformPath(const Transform* transform, const Transform* root)
{
    EngineString path;
    for (const Transform* walk = transform; walk != nullptr && walk != root; walk = walk->GetParent())
    {
        if (path.empty())
            path = walk->GetName();
        else
            path = EngineString(walk->GetName()) + "/" + path;
    }
    return path;
}

void AppendTransformPath(EngineString& path, const char* name)
{
    if (!path.empty())
        path += '/';
    path += name;
}
