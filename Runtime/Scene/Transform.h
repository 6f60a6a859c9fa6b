#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/TransformTypes.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Prefetch.h"

// Places a game object: local position, rotation and scale under a parent transform, and the
// ordered children. World values are computed on demand by walking up the parents; the world
// matrix is cached per transform. Every change is announced to the own game object
// ("OnTransformChanged", to listeners only) and, as a cache invalidation, to every descendant.
// Main thread only: even the getters write resolved references and caches back.
class Transform : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(Transform, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef dynamic_array<TaggedPPtr<Transform>> TransformComList;

    // Everything zero, no parent, no children (the rotation is not yet the identity).
    Transform(MemLabelId label, ObjectCreationMode mode);
    ~Transform() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Repairs loaded data: non-finite values, an unnormalized rotation, the parent's and the
    // own child list.
    void CheckConsistency() override;
    // Identity pose; announces TransformChangeAll when attached to a game object.
    void Reset() override;
    uint32_t GetMessageMask() override;
    void MessageMaskChanged(uint32_t mask) override;

    // Local values; each setter announces its change.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    // Normalized; below length 1e-5 the identity.
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The stored local values, for writers that store many channels at once and announce them
    // afterwards with SendTransformChanged (the legacy animation's blend); a rotation is stored
    // as given, and a scale store is followed by RecalculateTransformType.
    Vector3f& GetLocalPositionStorage() { return m_LocalPosition; }
    Quaternionf& GetLocalRotationStorage() { return m_LocalRotation; }
    Vector3f& GetLocalScaleStorage() { return m_LocalScale; }
    // Classifies the local scale again after it was stored directly.
    void RecalculateTransformType();

    // World values.
    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);      // stored as given
    void SetRotationSafe(const Quaternionf& rotation);  // normalized
    // Without a parent the world pose is the local one, read in place.
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
    {
        if (const Transform* const parent = GetParent())
        {
            GetPositionAndRotationUnder(*parent, position, rotation);
            return;
        }
        position = m_LocalPosition;
        rotation = m_LocalRotation;
    }
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    // Stores as SetPositionAndRotation does and marks the transform and its descendants changed,
    // without a message: for a writer that knows no class takes "OnTransformChanged" now.
    void SetPositionAndRotationUnheard(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation);
    // Normalized, and nothing is announced (physics resetting its interpolation).
    void SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    // Asks the memory, without waiting, for what getting and setting the pose of many transforms
    // in turn read and write: every line ahead of the cached world matrix, which they leave alone.
    void PrefetchPose() const
    {
        const char* const end = reinterpret_cast<const char*>(&m_CachedWorldMatrix);
        for (const char* line = reinterpret_cast<const char*>(this); line < end; line += kCacheLineBytes)
            PrefetchLine(line);
        PrefetchLine(end - 1);
    }
    // Store only: no message, no cache invalidation; the caller announces the change.
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    Matrix3x3f GetWorldRotationAndScale() const;
    // Only the diagonal of what the parents leave can be matched by the local scale.
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    Vector3f GetWorldScaleLossy() const;

    Vector3f TransformPoint(const Vector3f& point) const;
    // An axis scaled by 1e-5 or less yields 0.
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    // Rotation only, no scale.
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    void MoveLocalPointToWorld(const Vector3f& localPoint, const Vector3f& worldPoint);
    Vector3f GetPositionDeltaForLocalPoint(const Vector3f& localPoint, const Vector3f& worldPoint) const;
    // Angles in radians; an axis of squared length 1e-5 or less is ignored.
    void RotateAroundLocal(const Vector3f& axis, float angle);
    void RotateAround(const Vector3f& axis, float angle);

    // Matrices; those that return a TransformType return the bits of the result.
    TransformType GetLocalToWorldMatrix(Matrix4x4f& out) const { return CalculateWorldMatrixCached(out); }
    void GetWorldToLocalMatrix(Matrix4x4f& out) const;
    void GetLocalToWorldMatrixNoScale(Matrix4x4f& out) const;
    void GetWorldToLocalMatrixNoScale(Matrix4x4f& out) const;
    TransformType GetWorldMatrixWithScaleSplit(Matrix4x4f& world, Matrix4x4f& scaleMatrix, float& uniformScale) const;
    TransformType GetWorldScaleMatrix(Matrix4x4f& out) const;
    TransformType GetPositionAndRotationWithType(Vector3f& position, Quaternionf& rotation) const;
    // Without scale when the own type is 0.
    TransformType CalculateLocalMatrix(Matrix4x4f& out) const;
    // Recomputes only the uncached part of the chain, bottom-up from the nearest cached
    // ancestor, without heap memory.
    TransformType CalculateWorldMatrixCached(Matrix4x4f& out) const;

    // Announces flags to the own game object's listeners, then flags | 1 to every descendant.
    void SendTransformChanged(int flags);
    // A change for announcing later: a transform whose game object listens, by pointer and
    // instance ID, and the flags SendTransformChanged would have given it.
    struct RecordedChange
    {
        Transform* transform;
        int instanceID;
        int flags;
    };
    // SendTransformChanged for flags without TransformChangeParent, the announcements appended to
    // `changes` in the order it makes them instead of made. A job may do this for transforms only
    // it writes, so that the main thread has only the listeners to tell: AnnounceChanges.
    void InvalidateRecordingChanges(int flags, dynamic_array<RecordedChange>& changes);
    // Main thread: announces the recorded changes whose transforms are still there.
    static void AnnounceChanges(const dynamic_array<RecordedChange>& changes);
    // Clears the cache flag and sets hasChanged on this transform and every descendant.
    void InvalidateWorldCacheRecursive();
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }
    bool HasCachedWorldMatrix() const { return m_HasCachedWorldMatrix != 0; }
    TransformType GetInternalTransformType() const { return static_cast<TransformType>(m_InternalTransformType); }

    // Hierarchy.
    Transform* GetParent() const { return m_Father.GetObject(); }
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    // Resolves a tagged entry and keeps the pointer.
    Transform* GetChild(int index) const { return m_Children[index].GetObject(); }
    // Refuses (false, nothing changed) while a game object involved is being destroyed (silently),
    // activated or deactivated (logged), or when the new parent is this transform or below it.
    bool SetParent(Transform* newParent, int options = SetParentKeepWorldPose);
    // Leaves the parent's child list without touching the parent reference or announcing anything.
    void RemoveFromParentList();
    // For a loaded transform the load's check destroys before anything is awoken: leaves the
    // parent's list, and its children become roots, so that no transform keeps a reference to it.
    void LeaveLoadedHierarchy();
    // Loaded transforms the load's check is about to destroy together: their addresses and their
    // instance IDs, each sorted, so that a reference to one is known without resolving it.
    struct LoadedTransformsGone
    {
        dynamic_array<const Transform*> addresses{kMemTempAlloc};
        dynamic_array<int> instanceIDs{kMemTempAlloc};
    };
    // Drops this transform's parent and child references to any of them, by address or instance
    // ID alone.
    void ForgetLoadedTransforms(const LoadedTransformsGone& gone);
    // For code that builds or tears down whole hierarchies (cloning, destruction): the parent
    // reference alone and the child list itself, with nothing checked or announced.
    void SetParentInternal(Transform* parent) { m_Father = TaggedPPtr<Transform>(parent); }
    TransformComList& GetChildrenInternal() { return m_Children; }
    // The child's entry in the parent's list, or the list's end.
    static TransformComList::iterator FindChildEntry(Transform& parent, const Transform& child);
    // Damaged data, before anything loaded with the transform is awoken: a child entry that is
    // missing, listed twice or names another parent leaves the list; a parent that does not list
    // the transform is no parent of it; a transform without a game object leaves the hierarchy.
    // Every mend logs an error naming the file (inFile: " in 'name'", as InFileOfObject gives it).
    void CheckLoadedHierarchy(const char* inFile);
    // Damaged data, before the transform is awoken: infinite or NaN components of the position,
    // scale and rotation become 0, and a rotation that is not of unit length is normalized (the
    // identity below length 1e-5), each field with a warning naming the file.
    void CheckLoadedValues(const char* inFile);
    // Damaged data: when the chain of parents from this transform runs in a circle, the circle
    // is broken above one of its transforms (with an error naming the file). True when it was.
    bool BreakParentCycle(const char* inFile);
    Transform& GetRoot();
    // True for the transform itself and its ancestors.
    bool IsChildOf(const Transform& other) const;
    int GetDepth() const;
    // Names separated by '/', ".." for the parent; a leading '/' searches the scene.
    Transform* FindRelativeByPath(const char* path);

private:
    static constexpr uint32_t kSupportsTransformChanged = 8;

    TransformType CalculateWorldMatrixDeep(Matrix4x4f& out) const;
    // The world pose below the parent, walking up from it.
    void GetPositionAndRotationUnder(const Transform& parent, Vector3f& position, Quaternionf& rotation) const;
    void StoreLocalRotationFromWorld(const Quaternionf& worldRotation, bool normalize);
    // The world pose, stored as given without a parent.
    void StorePositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void RemoveInvalidChildren();

    // What setting a pose reads and writes comes first, to share as few cache lines as it can.
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    TaggedPPtr<Transform> m_Father;
    mutable uint8_t m_CachedWorldType = 0;
    mutable uint8_t m_HasCachedWorldMatrix = 0;
    uint8_t m_HasChanged = 0;
    uint8_t m_InternalTransformType = 0;
    uint8_t m_SupportsTransformChanged = 0;
    Vector3f m_LocalScale;
    TransformComList m_Children;
    mutable Matrix4x4f m_CachedWorldMatrix;
};

// The transform-type bits of a chain: uniform and non-uniform ORed over the levels, the mirror
// bit once per odd number of mirrored levels (recomputed from the transform up to the root when
// set), uniform dropped when non-uniform is set.
TransformType CombineTransformType(TransformType accumulatedBits, const Transform& transform);

// 1/s per axis, 0 where |s| is 1e-5 or less: inverse operations never divide by such a scale.
Vector3f InverseScaleSafe(const Vector3f& scale);

// Searches from the active game objects: tagged ones first, then the untagged.
Transform* FindActiveTransformByPath(const char* path);
// The components of the transform's game object, then every child's subtree in list order.
void SendMessageToHierarchy(Transform& transform, const MessageIdentifier& message, MessageData& data);
// The names from transform up to (not including) root, top-down, joined with '/'.
EngineString CalculateTransformPath(const Transform* transform, const Transform* root);
void AppendTransformPath(EngineString& path, const char* name);
