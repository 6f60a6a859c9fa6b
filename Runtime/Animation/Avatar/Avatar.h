#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/UserList.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/EngineString.h"

namespace velmoro
{
struct AvatarConstant;
struct Axes;
}

// The description of an animated character: its skeleton (one node per animated transform,
// named by path hashes), its poses and, for a humanoid, the human that maps the human bones
// and muscles onto it, all in one position-independent constant in the avatar's allocator; and
// the table from path hashes back to transform paths. Animators link themselves to the avatar
// they bind and hear "OnDidModifyAvatar" when the constant is replaced, reloaded or goes.
//
// A constant read from outside that does not hold together (a skeleton whose node and ID
// counts differ, an index outside its array) is dropped with one error naming the asset; a
// fixed array stored longer than it holds keeps what fits and is reported once.
class Avatar final : public NamedObject
{
    TAMSO_OBJECT_CLASS(Avatar, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::map<uint32_t, EngineString, std::less<uint32_t>, stl_allocator<std::pair<const uint32_t, EngineString>, kMemAnimation>>
        PathTable;

    // No constant, an empty path table, a stored size of 0, no users.
    Avatar(MemLabelId label, ObjectCreationMode mode);
    // Tells the users first, then unlinks them and releases the constant.
    ~Avatar() override;

    // Tells the users, so that Animators bound to the avatar bind again.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Rebuilds the map from the human skeleton's nodes to the avatar skeleton's when its length
    // differs from the human skeleton's node count.
    void CheckConsistency() override;

    // Replaces the constant by one block copy of the given one and the path table by a copy of
    // the given one, then tells the users. Without memory for the copy the avatar keeps no
    // constant.
    void SetAsset(const velmoro::AvatarConstant& constant, const PathTable& paths);
    const velmoro::AvatarConstant* GetAsset() const { return m_Avatar; }
    const PathTable& GetPathTable() const { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }

    bool IsValid() const { return m_Avatar != nullptr; }
    // A human whose skeleton has nodes.
    bool IsHuman() const;
    bool HasRootMotion() const;
    // The human's scale; 1 without a human.
    float GetHumanScale() const;
    // The axes length of the human's LeftFoot or RightFoot node; 0 when there is none.
    float GetLeftFeetBottomHeight() const { return FootBottomHeight(true); }
    float GetRightFeetBottomHeight() const { return FootBottomHeight(false); }

    // Human bones 0 to 53 (body, left hand, right hand): the human skeleton node of the bone, -1
    // when it has none (an index the skeleton does not hold counts as none).
    int32_t GetHumanSkeletonIndex(int32_t humanBone) const;
    // The bone's rotation frame; 0, the identity and (1, 1, 1) when it has none.
    float GetAxisLength(int32_t humanBone) const;
    Quaternionf GetPreRotation(int32_t humanBone) const;
    Quaternionf GetPostRotation(int32_t humanBone) const;
    Vector3f GetLimitSign(int32_t humanBone) const;
    // The rotation in the bone's frame for its three muscle values: a swing about y and z, then
    // the roll about x.
    Quaternionf GetZYRoll(int32_t humanBone, const Vector3f& muscles) const;
    // The bone rotation q under its parent's rotation with its roll removed, as q times the
    // post-rotation.
    Quaternionf GetZYPostQ(int32_t humanBone, const Quaternionf& parentRotation, const Quaternionf& rotation) const;
    // The limits of the muscle's axis, in degrees; users are not told.
    void SetMuscleMinMax(int32_t muscle, float minDegrees, float maxDegrees);
    // Human parameters 0 to 6: arm, forearm, upper-leg and leg twist, arm and leg stretch, feet
    // spacing.
    void SetParameter(int32_t parameter, float value);

    // Animators link themselves here.
    UserList& GetUserList() { return m_UserList; }

private:
    static constexpr uint32_t kAllocatorBlockSize = 4096;

    template<class TransferFunction>
    void TransferConstant(TransferFunction& transfer);
    float FootBottomHeight(bool left) const;
    // The rotation frame of the bone's node, or null.
    velmoro::Axes* FindAxes(int32_t humanBone) const;
    // Drops a constant read from outside that does not hold together.
    void CheckReadConstant(const struct AvatarConstantReadFaults& faults, bool outOfBounds);
    // Logs what is wrong with the constant and drops it.
    void RefuseConstant(const char* fault);

    velmoro::memory::ChainedAllocator m_Allocator;
    velmoro::AvatarConstant* m_Avatar = nullptr;
    PathTable m_TOS;
    uint32_t m_AvatarSize = 0;
    UserList m_UserList;
};
