/*
 * Moves transforms between parents, repairs parent and child links after loading, and answers
 * questions about the tree by walking up it. A link is stored twice, as m_Father in the child and
 * as an entry in the parent's m_Children, so code that changes one side has to keep the other in
 * step. RemoveFromParentList finds the list through m_Father and therefore has to run before
 * m_Father is cleared. Upward walks end only at a null parent, which is why SetParent refuses a
 * move that would close a circle and BreakParentCycle cuts one that already exists.
 */
#include <algorithm>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A null object counts as not being destroyed, so SetParent can pass the object of a null new
// parent, which stands for a move to the root level.
bool IsBeingDestroyed(const Tamso::GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsBeingActivated(const Tamso::GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsActivating();
}
}

// Refusals all come before the first write, so a false result leaves both lists and m_Father
// untouched. Passing the current parent again succeeds and moves this transform to the end:
// children A, B, C become B, C, A when A is set.
bool Transform::SetParent(Transform* newParent, int options)
{
    Tamso::GameObject* const newParentObject = newParent != nullptr ? newParent->GetGameObject() : nullptr;
    if (IsBeingDestroyed(GetGameObject()) || IsBeingDestroyed(newParentObject))
        return false;

    Transform* const oldParent = GetParent();
    if (IsBeingActivated(oldParent != nullptr ? oldParent->GetGameObject() : nullptr) ||
        IsBeingActivated(newParentObject))
    {
        LogStringToConsole("Cannot change GameObject hierarchy while activating or deactivating the parent.", 0,
                           __FILE__, __LINE__, kError, GetInstanceID());
        return false;
    }

    // The walk starts at newParent itself, so it rejects this transform as its own parent as well
    // as any of its descendants.
    for (const Transform* walk = newParent; walk != nullptr; walk = walk->GetParent())
    {
        if (walk == this)
            return false;
    }

    // The world pose has to be read before the links change, because these getters walk up through
    // m_Father.
    const Vector3f worldPosition = GetPosition();
    const Quaternionf worldRotation = GetRotation();
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();

    if (oldParent != nullptr)
    {
        const TransformComList::iterator entry = FindChildEntry(*oldParent, *this);
        if (entry != oldParent->m_Children.end())
            oldParent->m_Children.erase(entry);
    }
    if (newParent != nullptr)
        newParent->m_Children.push_back(TaggedPPtr<Transform>(this));
    m_Father = TaggedPPtr<Transform>(newParent);

    // SetParentSilent skips this whole block, so the local values stay as they are and the world
    // pose follows the new parent.
    if ((options & SetParentSilent) == 0)
    {
        if ((options & SetParentKeepWorldPose) != 0)
        {
            // Rotation has to be stored before SetWorldRotationAndScale, which works out the local
            // scale from the local rotation it finds.
            SetRotationSafe(worldRotation);
            SetPosition(worldPosition);
            SetWorldRotationAndScale(worldRotationAndScale);
            SendTransformChanged(TransformChangeParent);
        }
        else
        {
            SendTransformChanged(TransformChangeAll);
        }
    }
    // Needed on the silent path too: matrices cached below here were built through the old parent.
    InvalidateWorldCacheRecursive();
    return true;
}

void Transform::CheckLoadedHierarchy(const char* inFile)
{
    // inFile is printed directly after the closing quote, so its text has to bring its own leading
    // space.
    const auto report = [this, inFile](const char* problem) {
        const Tamso::GameObject* const gameObject = GetGameObject();
        ErrorStringWithID(FormatString("The transform of '%s'%s %s.", gameObject != nullptr ? gameObject->GetName() : "",
                                       inFile, problem)
                              .c_str(),
                          GetInstanceID());
    };
    if (GetGameObject() == nullptr)
    {
        report("has no game object; it leaves the hierarchy");
        LeaveLoadedHierarchy();
        return;
    }
    for (size_t i = 0; i < m_Children.size();)
    {
        const Transform* const child = m_Children[i].GetObject();
        const char* problem = nullptr;
        // FindChildEntry returns the first match, so a match before i marks entry i as a repeat.
        // With A, B, A the check at i = 2 finds index 0 and drops the last entry.
        if (child == nullptr)
            problem = "lists a missing child; it is removed";
        else if (child->GetParent() != this)
            problem = "lists a child that names another parent; it is removed";
        else if (FindChildEntry(*this, *child) != m_Children.begin() + i)
            problem = "lists a child twice; the second entry is removed";
        if (problem == nullptr)
        {
            ++i;
            continue;
        }
        report(problem);
        // i stays put after the erase, because the next entry has moved into this slot.
        m_Children.erase(m_Children.begin() + i);
    }
    Transform* const parent = GetParent();
    if (parent != nullptr && FindChildEntry(*parent, *this) == parent->m_Children.end())
    {
        report("names a parent that does not list it; it becomes a root");
        m_Father = TaggedPPtr<Transform>();
    }
}

// Children that name another parent keep that link; only those pointing here become roots.
void Transform::LeaveLoadedHierarchy()
{
    RemoveFromParentList();
    m_Father = TaggedPPtr<Transform>();
    for (TaggedPPtr<Transform>& entry : m_Children)
    {
        Transform* const child = entry.GetObject();
        if (child != nullptr && child->GetParent() == this)
            child->m_Father = TaggedPPtr<Transform>();
    }
    m_Children.clear();
}

// Both lists in gone must be sorted, since they are searched by bisection. References are matched
// by instance ID or by address alone, without reading the transform they name.
void Transform::ForgetLoadedTransforms(const LoadedTransformsGone& gone)
{
    const auto names = [&gone](const TaggedPPtr<Transform>& reference) {
        if (reference.IsTagged())
            return std::binary_search(gone.instanceIDs.begin(), gone.instanceIDs.end(), reference.GetInstanceID());
        const Transform* const address = reference.GetUntaggedObject();
        return std::binary_search(gone.addresses.begin(), gone.addresses.end(), address);
    };
    if (names(m_Father))
        m_Father = TaggedPPtr<Transform>();
    m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(), names), m_Children.end());
}

// Cuts the circle at the meeting point, which need not be this transform. For A under B, B under C
// and C under B, starting at A, the walkers stand at B and C, then both at C, so C becomes a root
// and A stays under B.
bool Transform::BreakParentCycle(const char* inFile)
{
    // Two walkers up the chain, one twice as fast: they meet only inside a circle.
    const Transform* slow = this;
    const Transform* fast = this;
    for (;;)
    {
        if (fast == nullptr || fast->GetParent() == nullptr)
            return false;
        slow = slow->GetParent();
        fast = fast->GetParent()->GetParent();
        if (slow == fast)
            break;
    }
    Transform& cut = *const_cast<Transform*>(slow);
    const Tamso::GameObject* const gameObject = cut.GetGameObject();
    ErrorStringWithID(FormatString("The transform of '%s'%s is its own ancestor; it becomes a root.",
                                   gameObject != nullptr ? gameObject->GetName() : "", inFile)
                          .c_str(),
                      cut.GetInstanceID());
    cut.RemoveFromParentList();
    cut.m_Father = TaggedPPtr<Transform>();
    return true;
}

void Transform::RemoveFromParentList()
{
    Transform* const parent = GetParent();
    if (parent == nullptr || parent->m_Children.empty())
        return;
    // Checking the last entry first spares the search when children are removed from back to
    // front.
    if (parent->m_Children.back().GetObject() == this)
    {
        parent->m_Children.pop_back();
        return;
    }
    const TransformComList::iterator entry = FindChildEntry(*parent, *this);
    if (entry != parent->m_Children.end())
        parent->m_Children.erase(entry);
}

Transform::TransformComList::iterator Transform::FindChildEntry(Transform& parent, const Transform& child)
{
    for (TransformComList::iterator entry = parent.m_Children.begin(); entry != parent.m_Children.end(); ++entry)
    {
        if (entry->GetObject() == &child)
            return entry;
    }
    return parent.m_Children.end();
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* const parent = root->GetParent())
        root = parent;
    return *root;
}

// A transform counts as a child of itself here, because the walk begins at this.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* walk = this; walk != nullptr; walk = walk->GetParent())
    {
        if (walk == &other)
            return true;
    }
    return false;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* walk = GetParent(); walk != nullptr; walk = walk->GetParent())
        ++depth;
    return depth;
}

// Parents receive the message before their children. A transform without a game object is passed
// over, but its children are still visited.
void SendMessageToHierarchy(Transform& transform, const MessageIdentifier& message, MessageData& data)
{
    if (Tamso::GameObject* const gameObject = transform.GetGameObject())
        gameObject->SendMessageToComponents(message, data);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        if (Transform* const child = transform.GetChild(i))
            SendMessageToHierarchy(*child, message, data);
    }
}
