/*
 * Gives humans, hands and poses their starting values, frees them and copies pose data. The
 * constructors fill the tables whose entries don't start at zero, and the create functions place
 * the records in the caller's allocator. The matching destroy function needs that same allocator,
 * since no record remembers it.
 */
#include "Runtime/Animation/Eval/Human/Human.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
Hand::Hand()
{
    ClearHandBoneIndices(m_HandBoneIndex);
}

Human::Human()
{
    std::fill_n(m_HumanBoneIndex, kHumanBoneCount, -1);
    std::fill_n(m_ColliderIndex, kHumanBoneCount, -1);
    // Dividing by the sum makes the fractions add up to 1 whatever unit the table uses: a mass of
    // 2 in a table totalling 80 becomes 0.025. The sum must be complete before the first division,
    // hence two loops.
    const float* const masses = DefaultHumanBoneMasses();
    float sum = 0.0f;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        sum += masses[bone];
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        m_HumanBoneMass[bone] = masses[bone] / sum;
}

Human* CreateHuman(Skeleton* skeleton, SkeletonPose* skeletonPose, uint32_t handleCount, uint32_t colliderCount,
                   memory::Allocator& allocator)
{
    Human* const human = memory::NewRecord<Human>(allocator, 16);
    if (human == nullptr)
        return nullptr;
    human->m_Skeleton.Set(skeleton);
    human->m_SkeletonPose.Set(skeletonPose);
    human->m_HandlesCount = handleCount;
    human->m_Handles.Set(memory::NewArray<Handle>(allocator, handleCount));
    human->m_ColliderCount = colliderCount;
    human->m_ColliderArray.Set(memory::NewArray<Collider>(allocator, colliderCount));
    // Checked after both requests, so DestroyHuman may meet one array that was allocated beside
    // one that was not.
    if (!memory::HasArray(human->m_Handles, handleCount) || !memory::HasArray(human->m_ColliderArray, colliderCount))
    {
        DestroyHuman(human, allocator);
        return nullptr;
    }
    return human;
}

void DestroyHuman(Human* human, memory::Allocator& allocator)
{
    if (human == nullptr)
        return;
    // The arrays go first because their pointers live in the record.
    memory::DeleteArray(allocator, human->m_ColliderArray);
    memory::DeleteArray(allocator, human->m_Handles);
    allocator.Deallocate(human);
}

HumanPose* CreateHumanPose(memory::Allocator& allocator)
{
    return memory::NewRecord<HumanPose>(allocator, 16);
}

void DestroyHumanPose(HumanPose* pose, memory::Allocator& allocator)
{
    if (pose != nullptr)
        allocator.Deallocate(pose);
}

Hand* CreateHand(memory::Allocator& allocator)
{
    return memory::NewRecord<Hand>(allocator);
}

void DestroyHand(Hand* hand, memory::Allocator& allocator)
{
    if (hand != nullptr)
        allocator.Deallocate(hand);
}

void HandPoseCopyMuscles(HandPose& destination, const HandPose& source)
{
    std::copy_n(source.m_DoFArray, kHandMuscleCount, destination.m_DoFArray);
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    if (!musclesOnly)
    {
        destination.m_RootX = source.m_RootX;
        // Copies m_X alone, because assigning the whole HumanGoal would also overwrite the
        // destination's weights.
        for (int32_t goal = 0; goal < kGoalCount; ++goal)
            destination.m_GoalArray[goal].m_X = source.m_GoalArray[goal].m_X;
    }
    // Muscles are copied in both modes; `musclesOnly` just skips the block above.
    std::copy_n(source.m_DoFArray, kMuscleCount, destination.m_DoFArray);
    HandPoseCopyMuscles(destination.m_LeftHandPose, source.m_LeftHandPose);
    HandPoseCopyMuscles(destination.m_RightHandPose, source.m_RightHandPose);
}
}
