/*
 * Stores, loads, checks and answers questions about one avatar constant, which lives with what it
 * points to in the avatar's own allocator. The constant arrives either through Transfer, which
 * reads and checks it field by field, or through SetAsset, which copies a flattened block.
 * m_Avatar, m_AvatarSize and the allocator change together: a damaged constant is dropped by
 * clearing all three. CheckConsistency may then rebuild the human index, and AwakeAfterLoad tells
 * the linked users. The queries fall back to neutral values when there is no constant or no human.
 */
#include "Runtime/Animation/Avatar/Avatar.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Animation/Stored/AvatarConstantTransfer.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Stored/NameTableTransfer.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Serialize/Transfer/BlobWrite.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
using namespace velmoro;

// The stored size only hints at the memory a constant takes: its reservation never exceeds
// this many times the bytes left in the stream (plus one allocator block).
constexpr uint64_t kAvatarBytesPerStoredByte = 4;
// Blocks carry offset pointers with their resolved-address slot.
constexpr int kBlobTargetPlatform = -2;
constexpr size_t kConstantAlignment = 16;

// The caller must have checked that the constant has a human, since m_Human is followed untested.
// The bone's node index may be -1 or out of range; in a skeleton of 20 nodes, 0 to 19 give a node
// and anything else gives null.
const Node* HumanBoneNode(const AvatarConstant& constant, int32_t bone)
{
    const Human& human = *constant.m_Human;
    const int32_t node = human.m_HumanBoneIndex[bone];
    const Skeleton* const skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr || node < 0 || uint32_t(node) >= skeleton->m_Count)
        return nullptr;
    return &skeleton->m_Node[node];
}
}

Avatar::Avatar(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_Allocator(kAllocatorBlockSize), m_UserList(this)
{
}

Avatar::~Avatar()
{
    // Users are told while the constant is still in place, and the pointer is cleared before Reset
    // releases the memory behind it.
    m_UserList.SendMessage(kOnDidModifyAvatar);
    m_UserList.Clear();
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

template<class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!std::is_same_v<TransferFunction, RemapPPtrTransfer>)
    {
        // The size has to pass before the constant, because TransferConstant reserves memory from
        // it.
        transfer.Transfer(m_AvatarSize, "m_AvatarSize");
        TransferConstant(transfer);
        TransferNameTable(m_TOS, transfer);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Avatar)

// Reading and writing make a default constant first when there is none, in one reservation of
// the stored size; the type tree describes a default constant and leaves the avatar's alone.
template<class TransferFunction>
void Avatar::TransferConstant(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, ::GenerateTypeTree>)
    {
        AvatarConstant described;
        TransferAvatarConstant(described, transfer, m_Allocator);
    }
    else
    {
        if (m_Avatar == nullptr)
        {
            // With 1000 bytes left in the stream the cap is 1000 * 4 + 4096 = 8096, so a stored
            // size of 4000000000 still reserves 8096 bytes. When writing, the size is the avatar's
            // own and is not capped.
            uint64_t reservation = m_AvatarSize;
            if constexpr (TransferFunction::IsReading())
                reservation = std::min(reservation, transfer.GetBytesLeft() * kAvatarBytesPerStoredByte + kAllocatorBlockSize);
            m_Allocator.Reserve(static_cast<size_t>(reservation));
            m_Avatar = memory::NewRecord<AvatarConstant>(m_Allocator, kConstantAlignment);
        }
        // Without memory for the root the stored fields still pass, and the avatar keeps none.
        AvatarConstant scratch;
        AvatarConstant& target = m_Avatar != nullptr ? *m_Avatar : scratch;
        if constexpr (TransferFunction::IsReading())
        {
            AvatarConstantReadFaults faults;
            TransferAvatarConstant(target, transfer, m_Allocator, faults);
            // Whether the stream ran out is known once all fields have passed, so the check comes
            // after the transfer.
            CheckReadConstant(faults, transfer.IsOutOfBounds());
        }
        else
        {
            TransferAvatarConstant(target, transfer, m_Allocator);
        }
    }
}

void Avatar::CheckReadConstant(const AvatarConstantReadFaults& faults, bool outOfBounds)
{
    // The fields went into the scratch constant, so there is nothing to check or drop.
    if (m_Avatar == nullptr)
        return;
    if (faults.fixedArrayOverflow)
        ErrorStringObject(FormatString("Avatar '%s': a fixed array of the avatar holds more entries than it keeps; the rest is dropped",
                                       GetName()).c_str(),
                          this);
    // The first fault found is the one reported. The full check of the constant runs when the
    // counts agree and the stream did not end early.
    const char* fault = nullptr;
    if (faults.nodeAndIDCountsDiffer)
        fault = "a skeleton's node and ID counts differ";
    else if (outOfBounds)
        fault = "the stored constant ends early";
    else
        fault = CheckAvatarConstant(*m_Avatar);
    if (fault != nullptr)
        RefuseConstant(fault);
}

void Avatar::RefuseConstant(const char* fault)
{
    ErrorStringObject(FormatString("Avatar '%s': the avatar constant is damaged (%s); the avatar keeps none", GetName(), fault).c_str(),
                      this);
    // The message is formatted before this point; afterwards pointers into the old constant are no
    // longer valid.
    m_Avatar = nullptr;
    m_AvatarSize = 0;
    m_Allocator.Reset();
}

void Avatar::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    m_UserList.SendMessage(kOnDidModifyAvatar);
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsHuman())
        return;
    AvatarConstant& constant = *m_Avatar;
    const Skeleton& humanSkeleton = *constant.m_Human->m_Skeleton;
    // Equal lengths are taken as up to date and the entries are not compared. A human of 25 nodes
    // with an index of 0 entries is rebuilt.
    if (constant.m_HumanSkeletonIndexCount == humanSkeleton.m_Count)
        return;
    int32_t* const indices = memory::NewArray<int32_t>(m_Allocator, humanSkeleton.m_Count, 4);
    // Without memory the count becomes 0, which keeps the loop below from touching the null array.
    constant.m_HumanSkeletonIndexCount = indices != nullptr ? humanSkeleton.m_Count : 0;
    constant.m_HumanSkeletonIndexArray.Set(indices);
    const Skeleton* const avatarSkeleton = constant.m_AvatarSkeleton.Get();
    const uint32_t avatarNodes = avatarSkeleton != nullptr ? avatarSkeleton->m_Count : 0;
    for (uint32_t i = 0; i < constant.m_HumanSkeletonIndexCount; ++i)
    {
        indices[i] = -1;
        for (uint32_t j = 0; j < avatarNodes; ++j)
        {
            // Nodes are matched by ID and the first match counts: human IDs {7, 9} against avatar
            // IDs {5, 7, 9} give {1, 2}.
            if (avatarSkeleton->m_ID[j] == humanSkeleton.m_ID[i])
            {
                indices[i] = static_cast<int32_t>(j);
                break;
            }
        }
    }
    // A human node the avatar skeleton lacks would be indexed as -1 by the humanoid passes.
    if (indices == nullptr)
        RefuseConstant("the human skeleton index cannot be made");
    else if (const char* fault = CheckHumanSkeletonIndex(constant))
        RefuseConstant(fault);
}

// The constant is flattened into one block first, so that a constant of this avatar itself
// can be given.
void Avatar::SetAsset(const AvatarConstant& constant, const PathTable& paths)
{
    BlobWrite::Blob blob(kMemDynamicArray);
    {
        BlobWrite writer(blob, kBlobTargetPlatform);
        writer.Transfer(const_cast<AvatarConstant&>(constant), "Base");
    }
    if (&paths != &m_TOS)
        m_TOS = paths;
    // The given constant may live in this allocator, so from here on only the blob may be read.
    m_Allocator.Reset();
    void* const copy = m_Allocator.Allocate(blob.size(), kConstantAlignment);
    if (copy != nullptr)
        std::memcpy(copy, blob.data(), blob.size());
    // The root record lies at the start of the block, and offset pointers keep their meaning after
    // the copy, so the block can be used in place.
    m_Avatar = static_cast<AvatarConstant*>(copy);
    m_AvatarSize = static_cast<uint32_t>(blob.size());
    m_UserList.SendMessage(kOnDidModifyAvatar);
}

bool Avatar::IsHuman() const
{
    return m_Avatar != nullptr && m_Avatar->IsHuman();
}

bool Avatar::HasRootMotion() const
{
    return m_Avatar != nullptr && m_Avatar->HasRootMotion();
}

float Avatar::GetHumanScale() const
{
    return IsHuman() ? m_Avatar->m_Human->m_Scale : 1.0f;
}

float Avatar::FootBottomHeight(bool left) const
{
    if (!IsHuman())
        return 0.0f;
    const Node* const node = HumanBoneNode(*m_Avatar, left ? kLeftFoot : kRightFoot);
    const Skeleton& skeleton = *m_Avatar->m_Human->m_Skeleton;
    // A node without a frame has a negative axes index; the sign is tested before the cast, which
    // would turn -1 into a huge number.
    if (node == nullptr || node->m_AxesId < 0 || uint32_t(node->m_AxesId) >= skeleton.m_AxesCount)
        return 0.0f;
    return skeleton.m_AxesArray[node->m_AxesId].m_Length;
}
