/*
 * Stores a transform's local pose, mends it after loading and spreads each change down the
 * hierarchy. Setters write the local values, classify the scale again if they stored one, then
 * call SendTransformChanged, which drops the cached world matrix, tells the game object's
 * listeners and recurses into the children. InvalidateRecordingChanges makes the same walk but
 * records the announcements, which AnnounceChanges delivers later. CheckLoadedValues mends numbers
 * with warnings, while CheckConsistency also mends the child lists.
 */
#include "Runtime/Scene/Transform.h"

#include <cmath>
#include <cstring>

#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/Files/StoredValueWarning.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr TransferMetaFlags kLocalValueFlags = 0x800 | 0x200000;
// Holds the hierarchy reference bit 0x40, which the father's flags lack. IDCollectorFunctor
// therefore follows children but does not climb to the parent.
constexpr TransferMetaFlags kChildrenFlags = 0x10041;
constexpr TransferMetaFlags kFatherFlags = 0x10001;
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;

// Infinity and NaN (every exponent bit set) become 0.
float ZeroIfNotFinite(float value)
{
    // memcpy reads the bits without breaking the aliasing rules. 1.0f is 0x3F800000, whose masked
    // bits differ from 0x7F800000, so it is kept; infinity is exactly 0x7F800000 and becomes 0.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) == 0x7F800000u ? 0.0f : value;
}

// A stored rotation this far from unit length (in its squared length) is damaged, not rounded.
constexpr float kStoredRotationTolerance = 1e-4f;

// Infinite and NaN components of a vector or rotation become 0; true when one did.
template<class Value>
bool ZeroComponentsNotFinite(Value& value, int count)
{
    bool replaced = false;
    for (int i = 0; i < count; ++i)
    {
        const float kept = ZeroIfNotFinite(value[i]);
        // Written as a negated equality because NaN equals nothing: a NaN turned into 0 counts as
        // replaced, and a finite value compares equal to itself.
        replaced = replaced || !(kept == value[i]);
        value[i] = kept;
    }
    return replaced;
}

// The count must not exceed 4, the size of the local array.
template<class Value>
EngineString ComponentsText(const Value& value, int count)
{
    float components[4];
    for (int i = 0; i < count; ++i)
        components[i] = value[i];
    return StoredNumbersText(components, count);
}

// The ID ties the console entry to an object: the parent when a child can't be loaded, otherwise
// the child.
void LogChildError(const char* text, int instanceID)
{
    LogStringToConsole(text, 0, __FILE__, __LINE__, kError, instanceID);
}
}

Transform::Transform(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalRotation(0.0f, 0.0f, 0.0f, 0.0f), m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(0.0f, 0.0f, 0.0f)
{
    m_CachedWorldMatrix.SetZero();
}

Transform::~Transform() = default;

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kLocalValueFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kLocalValueFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kLocalValueFlags);
    // The type is not serialized, so it is derived as soon as the scale has been read.
    if constexpr (TransferFunction::IsReading())
        RecalculateTransformType();
    // When cloning, the links are left out, so the destination of CopySerializedState keeps its
    // own parent and children.
    if ((transfer.GetOptions() & kTransferCloning) == 0)
    {
        transfer.Transfer(m_Children, "m_Children", kChildrenFlags);
        transfer.Transfer(m_Father, "m_Father", kFatherFlags);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Transform)

void Transform::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Comes before the early return, so a loaded transform and its descendants also drop their
    // world matrices. What follows announces the change, which loading from disk does not do.
    InvalidateWorldCacheRecursive();
    if ((awakeMode & kDidLoadFromDisk) != 0)
        return;
    RecalculateTransformType();
    SendTransformChanged(TransformChangePosition | TransformChangeRotation | TransformChangeScale);
}

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateTransformType();
    // SendTransformChanged sets both flags too, but it runs only with a game object, so they are
    // set here for a transform without one.
    m_HasCachedWorldMatrix = 0;
    m_HasChanged = 1;
    if (GetGameObject() != nullptr)
        SendTransformChanged(TransformChangeAll);
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();
    for (int i = 0; i < 4; ++i)
        m_LocalRotation[i] = ZeroIfNotFinite(m_LocalRotation[i]);
    for (int i = 0; i < 3; ++i)
    {
        m_LocalPosition[i] = ZeroIfNotFinite(m_LocalPosition[i]);
        m_LocalScale[i] = ZeroIfNotFinite(m_LocalScale[i]);
    }
    // Follows the loop above because one NaN component would spread to the whole rotation when
    // normalizing.
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    if (Transform* const parent = GetParent())
    {
        // The parent reference decides: a parent that does not list this transform gets it
        // appended as its last child.
        if (FindChildEntry(*parent, *this) == parent->m_Children.end())
            parent->m_Children.push_back(TaggedPPtr<Transform>(this));
    }
    RemoveInvalidChildren();
}

void Transform::CheckLoadedValues(const char* inFile)
{
    const auto mend = [this, inFile](const char* field, Vector3f& value) {
        // Copied before the mending, so that the warning can show both the stored and the new
        // value.
        const Vector3f stored = value;
        if (!ZeroComponentsNotFinite(value, 3))
            return false;
        WarnStoredValueReplaced(*this, inFile, field, ComponentsText(stored, 3), ComponentsText(value, 3));
        return true;
    };
    bool changed = mend("m_LocalPosition", m_LocalPosition);
    // mend stands left of the || so that the scale is mended even when the position already was.
    changed = mend("m_LocalScale", m_LocalScale) || changed;
    const Quaternionf storedRotation = m_LocalRotation;
    const bool notFinite = ZeroComponentsNotFinite(m_LocalRotation, 4);
    // Compares the squared length: a rotation of length 1.0001 gives about 1.0002, is off by 2e-4
    // and gets normalized, while 1.00001 is off by 2e-5 and stays. The negated test also catches a
    // length that overflowed to infinity.
    if (notFinite || !(std::fabs(SqrMagnitude(m_LocalRotation) - 1.0f) <= kStoredRotationTolerance))
    {
        m_LocalRotation = NormalizeSafe(m_LocalRotation);
        WarnStoredValueReplaced(*this, inFile, "m_LocalRotation", ComponentsText(storedRotation, 4), ComponentsText(m_LocalRotation, 4));
        changed = true;
    }
    if (changed)
        RecalculateTransformType();
}

// Unloadable entries, children of another parent and repeated entries leave the list; the
// rest keep their order.
void Transform::RemoveInvalidChildren()
{
    // The index advances only past an entry that stays, because erasing moves the next entry into
    // position i.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* const child = m_Children[i].GetObject();
        if (child == nullptr)
        {
            LogChildError("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->GetParent() != this)
        {
            LogChildError("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        bool removedDuplicate = false;
        // Only later entries are searched, so the first link survives: A, B, A becomes A, B.
        // However many links go, one error is logged per child.
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].GetObject() == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removedDuplicate = true;
            }
            else
            {
                ++j;
            }
        }
        if (removedDuplicate)
            LogChildError("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                          "links from parent",
                          child->GetInstanceID());
        ++i;
    }
}

// Asks for the transform-changed bit only if the game object handles the message.
// MessageMaskChanged stores the resulting bit, which lets SendTransformChanged skip the game
// object when nobody listens.
uint32_t Transform::GetMessageMask()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? kSupportsTransformChanged : 0;
}

void Transform::MessageMaskChanged(uint32_t mask)
{
    m_SupportsTransformChanged = static_cast<uint8_t>(mask & kSupportsTransformChanged);
}

void Transform::SendTransformChanged(int flags)
{
    // Cleared before the message goes out, so a listener that asks for this transform's world
    // matrix gets it recomputed.
    m_HasCachedWorldMatrix = 0;
    m_HasChanged = 1;
    // A parent change must reach the game object even without listeners, since
    // TransformParentHasChanged is called for it as well.
    if (m_SupportsTransformChanged != 0 || (flags & TransformChangeParent) != 0)
    {
        if (Tamso::GameObject* const gameObject = GetGameObject())
        {
            if (m_SupportsTransformChanged != 0)
            {
                MessageData data = MessageData::FromInt(flags);
                gameObject->SendMessageToComponents(kOnTransformChanged, data);
            }
            if ((flags & TransformChangeParent) != 0)
                gameObject->TransformParentHasChanged();
        }
    }
    // The flags are passed down whole, so a parent change reaches the game object of every
    // descendant too. The size is read on each pass, which keeps the index within the list if a
    // listener has changed it.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* const child = m_Children[i].GetObject())
            child->SendTransformChanged(flags | TransformChangePosition);
    }
}

void Transform::InvalidateRecordingChanges(int flags, dynamic_array<RecordedChange>& changes)
{
    m_HasCachedWorldMatrix = 0;
    m_HasChanged = 1;
    // Recorded before the children, as SendTransformChanged tells a transform's listeners before
    // it descends. The pointer is kept beside the ID so that AnnounceChanges can compare the two.
    if (m_SupportsTransformChanged != 0)
        changes.push_back(RecordedChange{this, GetInstanceID(), flags});
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* const child = m_Children[i].GetObject())
            child->InvalidateRecordingChanges(flags | TransformChangePosition, changes);
    }
}

void Transform::AnnounceChanges(const dynamic_array<RecordedChange>& changes)
{
    // A listener may destroy transforms whose changes come later: once one has run, each
    // transform is looked up again before its turn.
    bool listenersRan = false;
    for (const RecordedChange& change : changes)
    {
        // The recorded pointer may dangle, so it is compared here and not followed. An ID that now
        // yields null or another object skips the entry.
        if (listenersRan && Object::IDToPointer(change.instanceID) != change.transform)
            continue;
        if (Tamso::GameObject* const gameObject = change.transform->GetGameObject())
        {
            MessageData data = MessageData::FromInt(change.flags);
            // The send stands left of the || so that it happens for each change, even after an
            // earlier listener has run.
            listenersRan = gameObject->SendMessageToComponents(kOnTransformChanged, data) || listenersRan;
        }
    }
}

void Transform::InvalidateWorldCacheRecursive()
{
    m_HasCachedWorldMatrix = 0;
    m_HasChanged = 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* const child = m_Children[i].GetObject())
            child->InvalidateWorldCacheRecursive();
    }
}

void Transform::RecalculateTransformType()
{
    const float x = m_LocalScale.x;
    const float y = m_LocalScale.y;
    const float z = m_LocalScale.z;
    constexpr float kTolerance = 1e-4f;
    // Scale (2, 2, 2) is uniform and (1, 1, 1) counts as no scale. (-1, -1, -1) is classed as
    // non-uniform with the mirror bit, because a uniform type carries no sign.
    if (std::fabs(x - y) < kTolerance && std::fabs(y - z) < kTolerance)
    {
        if (std::fabs(x - 1.0f) < kTolerance)
            m_InternalTransformType = kNoScaleTransform;
        else if (x < 0.0f)
            m_InternalTransformType = TransformTypeNonUniformScale | TransformTypeOddNegativeScale;
        else
            m_InternalTransformType = TransformTypeUniformScale;
        return;
    }
    m_InternalTransformType = TransformTypeNonUniformScale;
    // An odd number of negative axes mirrors: (2, 3, -1) gives -6 and sets the bit, while (-1, -1,
    // 1) gives 1 and does not.
    if (x * y * z < 0.0f)
        m_InternalTransformType |= TransformTypeOddNegativeScale;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(TransformChangePosition);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(TransformChangeRotation);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    Quaternionf rotation;
    // The conversion takes radians: 90 degrees go in as about 1.5708.
    EulerToQuaternion(degrees * kDegreesToRadians, rotation);
    SetLocalRotation(rotation);
}

Vector3f Transform::GetLocalEulerAngles() const
{
    // Normalizes a copy, because GetLocalRotationStorage lets writers store a rotation of another
    // length.
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * kRadiansToDegrees;
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    // Must precede the announcement, since listeners may ask for matrices that depend on the type.
    RecalculateTransformType();
    SendTransformChanged(TransformChangePosition | TransformChangeRotation | TransformChangeScale);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalScale = scale;
    RecalculateTransformType();
    // One announcement after all three values are stored, so listeners don't see a half-set pose.
    SendTransformChanged(TransformChangePosition | TransformChangeRotation | TransformChangeScale);
}
