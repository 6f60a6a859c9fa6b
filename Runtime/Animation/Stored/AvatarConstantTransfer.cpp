/*
 * Reads, writes and describes an AvatarConstant through one set of templates, and checks a
 * constant's indices and counts before other code relies on them. The TransferAvatarConstant
 * overloads wrap their transfer in blob::Fields and walk the record in stream order, so moving a
 * field call changes the format. A read notes in AvatarConstantReadFaults what it had to drop and
 * carries on to the end. CheckAvatarConstant is a separate step after the read: it returns null
 * when nothing is wrong, or a message for the first fault it meets.
 */
#include "Runtime/Animation/Stored/AvatarConstantTransfer.h"

#include <cstdint>

#include "Runtime/Animation/Stored/BlobFields.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
using namespace velmoro;
using blob::kScalarBytes;

// The fewest stream bytes of one element of the avatar's records.
constexpr uint64_t kNodeBytes = 8;
// Three float4 of 16 bytes each.
constexpr uint64_t kXformBytes = 48;
// Five float4 make 80 bytes: m_PreQ, m_PostQ, m_Sgn and the limit's m_Min and m_Max. m_Length and
// m_Type add 8.
constexpr uint64_t kAxesBytes = 88;
// An xform of 48 bytes and two 4-byte fields.
constexpr uint64_t kHandleBytes = 56;
// An xform of 48 bytes and eight 4-byte fields, from m_Type to m_MaxLimitZ. A field added to the
// record should be added here as well.
constexpr uint64_t kColliderBytes = 80;
// Passed for the arrays whose elements hold float4 values: axes, poses, handles and colliders.
constexpr size_t kVectorAlignment = 16;

// This and the three functions below make the targets that Reference asks for when a reference has
// none.
Skeleton* CreateDefaultSkeleton(memory::Allocator& allocator)
{
    return memory::NewRecord<Skeleton>(allocator, 4);
}

SkeletonPose* CreateDefaultPose(memory::Allocator& allocator)
{
    return memory::NewRecord<SkeletonPose>(allocator, 16);
}

Human* CreateDefaultHuman(memory::Allocator& allocator)
{
    return memory::NewRecord<Human>(allocator, 16);
}

Hand* CreateDefaultHand(memory::Allocator& allocator)
{
    return memory::NewRecord<Hand>(allocator, 4);
}

template<class Fields>
void TransferAxes(Fields& fields, Axes& axes, const char* name)
{
    fields.Record(name, "Axes", &axes, [&] {
        fields.Float4(axes.m_PreQ, "m_PreQ");
        fields.Float4(axes.m_PostQ, "m_PostQ");
        fields.Float4(axes.m_Sgn, "m_Sgn");
        fields.Record("m_Limit", "Limit", &axes.m_Limit, [&] {
            fields.Float4(axes.m_Limit.m_Min, "m_Min");
            fields.Float4(axes.m_Limit.m_Max, "m_Max");
        });
        fields.Scalar(axes.m_Length, "m_Length");
        fields.Scalar(axes.m_Type, "m_Type");
    });
}

// The node count goes before "m_Node" and again before "m_ID"; a read whose two differ keeps
// no nodes.
template<class Fields>
void TransferSkeletonFields(Fields& fields, Skeleton& skeleton, AvatarConstantReadFaults& faults)
{
    fields.Array("m_Node", skeleton.m_Count, skeleton.m_Node, kNodeBytes, [&](Node& node, const char* element) {
        fields.Record(element, "Node", &node, [&] {
            fields.Scalar(node.m_ParentId, "m_ParentId");
            fields.Scalar(node.m_AxesId, "m_AxesId");
        });
    });
    // Only a read can find two different counts. It takes the second into a local, because reading
    // it into m_Count would overwrite the number of nodes and hide the difference.
    if constexpr (Fields::kReads)
    {
        uint32_t idCount = 0;
        fields.PlainArray("m_ID", idCount, skeleton.m_ID);
        if (idCount != skeleton.m_Count)
        {
            // With 5 nodes and 4 IDs, for example, neither array is kept. Count and both pointers
            // are reset together, so no loop over m_Count runs past the shorter one.
            faults.nodeAndIDCountsDiffer = true;
            skeleton.m_Count = 0;
            skeleton.m_Node.Set(nullptr);
            skeleton.m_ID.Set(nullptr);
        }
    }
    else
    {
        // Writing and describing use m_Count for both arrays, so a written skeleton stores the
        // same count twice unless one of the arrays is missing.
        fields.PlainArray("m_ID", skeleton.m_Count, skeleton.m_ID);
    }
    // Transferred even after the nodes were dropped, since its bytes are in the stream either way
    // and the next field starts behind them.
    fields.Array("m_AxesArray", skeleton.m_AxesCount, skeleton.m_AxesArray, kAxesBytes,
                 [&](Axes& axes, const char* element) { TransferAxes(fields, axes, element); }, kVectorAlignment);
}

// One faults object serves the avatar, human and root-motion skeletons. The flags are only ever
// raised here, so a good skeleton does not clear the fault of an earlier one.
template<class Fields>
void TransferSkeleton(Fields& fields, OffsetPtr<Skeleton>& skeleton, const char* name, AvatarConstantReadFaults& faults)
{
    fields.Reference(name, "Skeleton", skeleton, &CreateDefaultSkeleton,
                     [&](Skeleton& target) { TransferSkeletonFields(fields, target, faults); });
}

template<class Fields>
void TransferPose(Fields& fields, OffsetPtr<SkeletonPose>& pose, const char* name)
{
    fields.Reference(name, "SkeletonPose", pose, &CreateDefaultPose, [&](SkeletonPose& target) {
        fields.Array("m_X", target.m_Count, target.m_X, kXformBytes,
                     [&](math::xform& x, const char* element) { fields.Xform(x, element); }, kVectorAlignment);
    });
}

template<class Fields>
void TransferHand(Fields& fields, OffsetPtr<Hand>& hand, const char* name, AvatarConstantReadFaults& faults)
{
    fields.Reference(name, "Hand", hand, &CreateDefaultHand, [&](Hand& target) {
        // A false result means that the stored array did not fit the fixed one; it is noted and
        // the transfer goes on.
        if (!fields.FixedArray("m_HandBoneIndex", target.m_HandBoneIndex, kScalarBytes,
                               [&](int32_t& index, const char* element) { fields.Scalar(index, element); }))
            faults.fixedArrayOverflow = true;
    });
}

template<class Fields>
void TransferHumanLists(Fields& fields, Human& human)
{
    fields.Array("m_Handles", human.m_HandlesCount, human.m_Handles, kHandleBytes, [&](Handle& handle, const char* element) {
        fields.Record(element, "Handle", &handle, [&] {
            fields.Xform(handle.m_X, "m_X");
            fields.Scalar(handle.m_ParentHumanIndex, "m_ParentHumanIndex");
            fields.Scalar(handle.m_ID, "m_ID");
        });
    }, kVectorAlignment);
    fields.Array("m_ColliderArray", human.m_ColliderCount, human.m_ColliderArray, kColliderBytes,
                 [&](Collider& collider, const char* element) {
                     fields.Record(element, "Collider", &collider, [&] {
                         fields.Xform(collider.m_X, "m_X");
                         fields.Scalar(collider.m_Type, "m_Type");
                         fields.Scalar(collider.m_XMotionType, "m_XMotionType");
                         fields.Scalar(collider.m_YMotionType, "m_YMotionType");
                         fields.Scalar(collider.m_ZMotionType, "m_ZMotionType");
                         fields.Scalar(collider.m_MinLimitX, "m_MinLimitX");
                         fields.Scalar(collider.m_MaxLimitX, "m_MaxLimitX");
                         fields.Scalar(collider.m_MaxLimitY, "m_MaxLimitY");
                         fields.Scalar(collider.m_MaxLimitZ, "m_MaxLimitZ");
                     });
                 },
                 kVectorAlignment);
}

template<class Fields>
void TransferHumanFields(Fields& fields, Human& human, AvatarConstantReadFaults& faults)
{
    const auto integer = [&](int32_t& value, const char* element) { fields.Scalar(value, element); };
    const auto real = [&](float& value, const char* element) { fields.Scalar(value, element); };
    fields.Xform(human.m_RootX, "m_RootX");
    TransferSkeleton(fields, human.m_Skeleton, "m_Skeleton", faults);
    TransferPose(fields, human.m_SkeletonPose, "m_SkeletonPose");
    TransferHand(fields, human.m_LeftHand, "m_LeftHand", faults);
    TransferHand(fields, human.m_RightHand, "m_RightHand", faults);
    TransferHumanLists(fields, human);
    bool fitted = fields.FixedArray("m_HumanBoneIndex", human.m_HumanBoneIndex, kScalarBytes, integer);
    // The call stands before "&& fitted" on purpose. The other way round, a first array that did
    // not fit would skip this one, and all later fields would be read from the wrong place.
    fitted = fields.FixedArray("m_HumanBoneMass", human.m_HumanBoneMass, kScalarBytes, real) && fitted;
    fitted = fields.FixedArray("m_ColliderIndex", human.m_ColliderIndex, kScalarBytes, integer) && fitted;
    // Joined with the old value, because either hand may already have raised the flag.
    faults.fixedArrayOverflow = faults.fixedArrayOverflow || !fitted;
    fields.Scalar(human.m_Scale, "m_Scale");
    fields.Scalar(human.m_ArmTwist, "m_ArmTwist");
    fields.Scalar(human.m_ForeArmTwist, "m_ForeArmTwist");
    fields.Scalar(human.m_UpperLegTwist, "m_UpperLegTwist");
    fields.Scalar(human.m_LegTwist, "m_LegTwist");
    fields.Scalar(human.m_ArmStretch, "m_ArmStretch");
    fields.Scalar(human.m_LegStretch, "m_LegStretch");
    fields.Scalar(human.m_FeetSpacing, "m_FeetSpacing");
    fields.Scalar(human.m_HasLeftHand, "m_HasLeftHand");
    fields.Scalar(human.m_HasRightHand, "m_HasRightHand");
    // Closes the run that ends with the two hand flags; it has to stay at the same place for
    // reading and writing.
    fields.Align();
}

template<class Fields>
void TransferAvatarConstantFields(Fields& fields, AvatarConstant& constant, AvatarConstantReadFaults& faults)
{
    fields.Record("m_Avatar", "AvatarConstant", &constant, [&] {
        fields.Version(3);
        TransferSkeleton(fields, constant.m_AvatarSkeleton, "m_AvatarSkeleton", faults);
        TransferPose(fields, constant.m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        TransferPose(fields, constant.m_DefaultPose, "m_DefaultPose");
        fields.PlainArray("m_SkeletonNameIDArray", constant.m_SkeletonNameIDCount, constant.m_SkeletonNameIDArray);
        // The human is stored in place with its own skeleton, pose and hands, ahead of the index
        // arrays that link it to the avatar's skeleton.
        fields.Reference("m_Human", "Human", constant.m_Human, &CreateDefaultHuman,
                         [&](Human& human) { TransferHumanFields(fields, human, faults); });
        fields.PlainArray("m_HumanSkeletonIndexArray", constant.m_HumanSkeletonIndexCount, constant.m_HumanSkeletonIndexArray);
        fields.PlainArray("m_HumanSkeletonReverseIndexArray", constant.m_HumanSkeletonReverseIndexCount,
                          constant.m_HumanSkeletonReverseIndexArray);
        fields.Scalar(constant.m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        fields.Xform(constant.m_RootMotionBoneX, "m_RootMotionBoneX");
        // The root-motion skeleton goes through the same function as the others and has its own
        // node count, which its pose is later compared with.
        TransferSkeleton(fields, constant.m_RootMotionSkeleton, "m_RootMotionSkeleton", faults);
        TransferPose(fields, constant.m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        fields.PlainArray("m_RootMotionSkeletonIndexArray", constant.m_RootMotionSkeletonIndexCount,
                          constant.m_RootMotionSkeletonIndexArray);
        fields.Align();
    });
}

template<class TransferFunction>
void TransferWith(AvatarConstant& constant, TransferFunction& transfer, memory::Allocator& allocator, AvatarConstantReadFaults& faults)
{
    blob::Fields<TransferFunction> fields(transfer, allocator);
    TransferAvatarConstantFields(fields, constant, faults);
}

// A missing skeleton counts as one without nodes, so the checks need no case of their own for it.
uint32_t NodeCount(const OffsetPtr<Skeleton>& skeleton)
{
    return skeleton.IsNull() ? 0 : skeleton->m_Count;
}

// Every entry -1 or below the limit.
bool IndicesBelow(const int32_t* indices, uint32_t count, uint32_t limit)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // With a limit of 3, the entries -1, 0 and 2 pass, while 3 and -2 fail. The sign is tested
        // before the cast, which would turn -1 into a huge number. With a limit of 0, only -1
        // passes.
        if (indices[i] < -1 || (indices[i] >= 0 && uint32_t(indices[i]) >= limit))
            return false;
    }
    return true;
}

// A null result means no fault, and a missing skeleton has none.
const char* CheckSkeleton(const OffsetPtr<Skeleton>& skeleton)
{
    if (skeleton.IsNull())
        return nullptr;
    for (uint32_t n = 0; n < skeleton->m_Count; ++n)
    {
        const Node& node = skeleton->m_Node[n];
        // Node 2 may have parent 0, 1 or -1. Node 0 can only have -1, as no node comes before it.
        // This order lets one forward pass meet each parent ahead of its children, and it rules
        // out cycles.
        if (node.m_ParentId < -1 || (node.m_ParentId >= 0 && uint32_t(node.m_ParentId) >= n))
            return "a skeleton node's parent does not come before it";
        // -1 stands for a node without axes; CheckHumanBones refuses it later for mapped bones.
        if (node.m_AxesId < -1 || (node.m_AxesId >= 0 && uint32_t(node.m_AxesId) >= skeleton->m_AxesCount))
            return "a skeleton node's axes index is out of range";
    }
    return nullptr;
}

// A missing or empty pose is accepted; any other must have exactly one transform for each node.
bool PoseFits(const OffsetPtr<SkeletonPose>& pose, uint32_t nodes)
{
    return pose.IsNull() || pose->m_Count == 0 || pose->m_Count == nodes;
}

// Declared ahead because CheckHuman, which establishes the ranges, calls it last.
const char* CheckHumanBones(const Human& human);

const char* CheckHuman(const Human& human)
{
    // Comes first, since the node count taken next is the limit for the bone and hand indices.
    if (const char* fault = CheckSkeleton(human.m_Skeleton))
        return fault;
    const uint32_t nodes = NodeCount(human.m_Skeleton);
    if (!PoseFits(human.m_SkeletonPose, nodes))
        return "the human pose does not fit the human skeleton";
    if (!IndicesBelow(human.m_HumanBoneIndex, kHumanBoneCount, nodes))
        return "a human bone index is out of range";
    // Collider indices are measured against the collider count and not against the nodes, though
    // there is one entry for each human bone.
    if (!IndicesBelow(human.m_ColliderIndex, kHumanBoneCount, human.m_ColliderCount))
        return "a collider index is out of range";
    for (const OffsetPtr<Hand>* hand : {&human.m_LeftHand, &human.m_RightHand})
    {
        if (!hand->IsNull() && !IndicesBelow((*hand)->m_HandBoneIndex, kHandBoneCount, nodes))
            return "a hand bone index is out of range";
    }
    // With no nodes, the range checks above have let only -1 through, so there is no bone to look
    // at. A count other than 0 also means that the skeleton is not null, and CheckHumanBones
    // dereferences it.
    return nodes != 0 ? CheckHumanBones(human) : nullptr;
}

// What retargeting, the IK pass and twist index without a check: the root and the hips first,
// every required bone, and the frame of every mapped bone.
const char* CheckHumanBones(const Human& human)
{
    // Relies on CheckHuman having run its range checks: from here on, an index other than -1 is
    // used on m_Node directly.
    const Skeleton& skeleton = *human.m_Skeleton;
    // The hips must be node 1, so at least two nodes are needed, with the root as node 0.
    if (skeleton.m_Count < 2 || human.m_HumanBoneIndex[kHips] != 1)
        return "the human skeleton does not hold its root and then the hips";
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        // Optional bones may stay at -1; a required one may not.
        if (node == -1 && IsRequiredHumanBone(bone))
            return "a required human bone is not mapped";
        if (node != -1 && skeleton.m_Node[node].m_AxesId == -1)
            return "a mapped human bone has no axes";
    }
    for (const OffsetPtr<Hand>* hand : {&human.m_LeftHand, &human.m_RightHand})
    {
        // The null test sits in the loop condition, so a missing hand runs no pass and is not
        // dereferenced.
        for (int32_t bone = 0; !hand->IsNull() && bone < kHandBoneCount; ++bone)
        {
            const int32_t node = (*hand)->m_HandBoneIndex[bone];
            if (node != -1 && skeleton.m_Node[node].m_AxesId == -1)
                return "a mapped finger bone has no axes";
        }
    }
    return nullptr;
}
}

// Stricter than IndicesBelow, which accepts -1: here each human node must have its avatar node. It
// reads the array without a null test, so a count above 0 needs an array behind it.
const char* CheckHumanSkeletonIndex(const AvatarConstant& constant)
{
    for (uint32_t i = 0; i < constant.m_HumanSkeletonIndexCount; ++i)
    {
        if (constant.m_HumanSkeletonIndexArray[i] == -1)
            return "a human skeleton node has no avatar node";
    }
    return nullptr;
}

// The faults are not reset here, so the caller should pass a fresh object for each constant.
void TransferAvatarConstant(AvatarConstant& constant, StreamedBinaryRead& transfer, memory::Allocator& allocator,
                            AvatarConstantReadFaults& faults)
{
    TransferWith(constant, transfer, allocator, faults);
}

void TransferAvatarConstant(AvatarConstant& constant, StreamedBinaryWrite& transfer, memory::Allocator& allocator)
{
    // The shared templates want a faults object, but only the read has a caller to report to.
    AvatarConstantReadFaults unused;
    TransferWith(constant, transfer, allocator, unused);
}

void TransferAvatarConstant(AvatarConstant& constant, GenerateTypeTree& transfer, memory::Allocator& allocator)
{
    AvatarConstantReadFaults unused;
    TransferWith(constant, transfer, allocator, unused);
}

const char* CheckAvatarConstant(const AvatarConstant& constant)
{
    // The skeletons are checked before their node counts serve as limits for everything below.
    for (const OffsetPtr<Skeleton>* skeleton : {&constant.m_AvatarSkeleton, &constant.m_RootMotionSkeleton})
    {
        if (const char* fault = CheckSkeleton(*skeleton))
            return fault;
    }
    const uint32_t nodes = NodeCount(constant.m_AvatarSkeleton);
    // The two avatar poses are compared with the avatar skeleton, the root-motion pose with its
    // own.
    if (!PoseFits(constant.m_AvatarSkeletonPose, nodes) || !PoseFits(constant.m_DefaultPose, nodes) ||
        !PoseFits(constant.m_RootMotionSkeletonPose, NodeCount(constant.m_RootMotionSkeleton)))
        return "a pose does not fit its skeleton";
    // Name IDs may be left out entirely; otherwise there is one for each node.
    if (constant.m_SkeletonNameIDCount != 0 && constant.m_SkeletonNameIDCount != nodes)
        return "the name IDs do not fit the skeleton";
    // Without a human the count is 0, and the reverse index below may then hold nothing but -1.
    const uint32_t humanNodes = constant.m_Human.IsNull() ? 0 : NodeCount(constant.m_Human->m_Skeleton);
    if (!IndicesBelow(constant.m_HumanSkeletonIndexArray.Get(), constant.m_HumanSkeletonIndexCount, nodes))
        return "a human skeleton index is out of range";
    if (constant.IsHuman())
    {
        // One entry is needed for each node of the human skeleton. A null array is refused even
        // when both counts are 0.
        if (constant.m_HumanSkeletonIndexCount != humanNodes || constant.m_HumanSkeletonIndexArray.IsNull())
            return "the human skeleton index does not fit the human skeleton";
        // Runs only for a human avatar and only after the array was found to be present; for
        // others, -1 entries are allowed.
        if (const char* fault = CheckHumanSkeletonIndex(constant))
            return fault;
    }
    // The reverse direction: its entries are nodes of the human skeleton, so the limit is
    // humanNodes. -1 is allowed, as an avatar may have nodes the human skeleton lacks.
    if (!IndicesBelow(constant.m_HumanSkeletonReverseIndexArray.Get(), constant.m_HumanSkeletonReverseIndexCount, humanNodes))
        return "a reverse human skeleton index is out of range";
    // A single value is checked as an array of one, so -1 passes here as well.
    if (!IndicesBelow(&constant.m_RootMotionBoneIndex, 1, nodes))
        return "the root-motion bone index is out of range";
    // These entries point into the avatar's skeleton and not into the root-motion skeleton, hence
    // the avatar's node count as the limit.
    if (!IndicesBelow(constant.m_RootMotionSkeletonIndexArray.Get(), constant.m_RootMotionSkeletonIndexCount, nodes))
        return "a root-motion skeleton index is out of range";
    // The human's own contents come last, and they are checked whenever a human is present,
    // whatever IsHuman returned.
    return constant.m_Human.IsNull() ? nullptr : CheckHuman(*constant.m_Human);
}
