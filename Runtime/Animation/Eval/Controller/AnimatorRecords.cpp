/*
 * Allocates and frees the records one animator evaluates a character with: input, instance,
 * scratch and result. What the scratch and result hold depends on the avatar, so each creation
 * step runs only while the earlier ones succeeded, tracked in a `complete` flag. On a failure the
 * half-built record goes through its own destroy function and the caller gets null, never a
 * partial record. The controller instance and controller scratch hang off these records but are
 * not freed here, so they must be destroyed before the record that points to them.
 */
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// Gives `pose` a new pose of the skeleton; false without memory.
bool SetPose(OffsetPtr<SkeletonPose>& pose, const Skeleton& skeleton, memory::Allocator& allocator)
{
    // The result is stored even when creation failed, so the slot then holds null and the caller's
    // cleanup finds nothing stale in it.
    pose.Set(CreateSkeletonPose(skeleton, allocator));
    return !pose.IsNull();
}
}

AnimatorEvalInput* CreateAnimatorEvalInput(memory::Allocator& allocator)
{
    return memory::NewRecord<AnimatorEvalInput>(allocator);
}

void DestroyAnimatorEvalInput(AnimatorEvalInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    memory::DeleteArray(allocator, input->playRequests);
    allocator.Deallocate(input);
}

bool CreatePlayRequests(AnimatorEvalInput& input, uint32_t layerCount, memory::Allocator& allocator)
{
    // The new array is allocated before the old one is released, so a failure returns with the
    // input's previous requests and count still intact. A null array counts as failure only when
    // layers were asked for; with a layerCount of 0 it is a valid result.
    PlayRequest* const requests = memory::NewArray<PlayRequest>(allocator, layerCount);
    if (requests == nullptr && layerCount != 0)
        return false;
    memory::DeleteArray(allocator, input.playRequests);
    input.playRequestCount = layerCount;
    input.playRequests.Set(requests);
    return true;
}

AnimatorInstance* CreateAnimatorInstance(memory::Allocator& allocator)
{
    // The record is declared alignas(16), so the allocation has to ask for that alignment too; the
    // same holds for the scratch.
    return memory::NewRecord<AnimatorInstance>(allocator, 16);
}

void DestroyAnimatorInstance(AnimatorInstance* instance, memory::Allocator& allocator)
{
    if (instance != nullptr)
        allocator.Deallocate(instance);
}

AnimatorScratch* CreateAnimatorScratch(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AnimatorScratch* const scratch = memory::NewRecord<AnimatorScratch>(allocator, 16);
    if (scratch == nullptr)
        return nullptr;
    bool complete = true;
    if (avatar.IsHuman() && !avatar.m_AvatarSkeleton.IsNull())
    {
        // The test looks at the avatar skeleton, but the poses are sized for the human skeleton.
        // The && chain stops at the first pose that fails, leaving the later ones null.
        const Skeleton& skeleton = *avatar.m_Human->m_Skeleton;
        complete = SetPose(scratch->localPose, skeleton, allocator) && SetPose(scratch->globalPose, skeleton, allocator) &&
                   SetPose(scratch->workPose, skeleton, allocator);
    }
    else if (avatar.HasRootMotion() && !avatar.m_RootMotionSkeleton.IsNull())
    {
        const Skeleton& skeleton = *avatar.m_RootMotionSkeleton;
        complete = SetPose(scratch->localPose, skeleton, allocator) && SetPose(scratch->globalPose, skeleton, allocator);
    }
    // Depends on the avatar being human alone, so a humanoid without an avatar skeleton still gets
    // a human pose although it has no skeleton poses.
    if (complete && avatar.IsHuman())
    {
        scratch->humanPose.Set(CreateHumanPose(allocator));
        complete = !scratch->humanPose.IsNull();
    }
    if (!complete)
    {
        DestroyAnimatorScratch(scratch, allocator);
        return nullptr;
    }
    return scratch;
}

void DestroyAnimatorScratch(AnimatorScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    DestroyHumanPose(scratch->humanPose.Get(), allocator);
    DestroySkeletonPose(scratch->workPose.Get(), allocator);
    DestroySkeletonPose(scratch->globalPose.Get(), allocator);
    DestroySkeletonPose(scratch->localPose.Get(), allocator);
    allocator.Deallocate(scratch);
}

AnimatorResult* CreateAnimatorResult(const AvatarConstant& avatar, bool noTransformOutput, memory::Allocator& allocator)
{
    AnimatorResult* const result = memory::NewRecord<AnimatorResult>(allocator);
    if (result == nullptr)
        return nullptr;
    // This asks for the human reference itself, not IsHuman(), and the same flag decides on the
    // pose, the motion record and the human poses below.
    const bool humanReference = !avatar.m_Human.IsNull();
    const Skeleton* const skeleton = avatar.m_AvatarSkeleton.Get();
    bool complete = true;
    if (skeleton != nullptr && skeleton->m_Count > 0 && !(noTransformOutput && !humanReference))
        complete = SetPose(result->avatarPose, *skeleton, allocator);
    if (complete && (avatar.HasRootMotion() || humanReference))
    {
        result->motion.Set(CreateMotionRecord(allocator));
        complete = !result->motion.IsNull();
    }
    if (complete && humanReference)
    {
        // Both poses are attached before either is checked, so if just one was created the destroy
        // call below still releases it.
        result->rootLayersPose.Set(CreateHumanPose(allocator));
        result->outputPose.Set(CreateHumanPose(allocator));
        complete = !result->rootLayersPose.IsNull() && !result->outputPose.IsNull();
    }
    if (!complete)
    {
        DestroyAnimatorResult(result, allocator);
        return nullptr;
    }
    return result;
}

void DestroyAnimatorResult(AnimatorResult* result, memory::Allocator& allocator)
{
    if (result == nullptr)
        return;
    DestroyHumanPose(result->outputPose.Get(), allocator);
    DestroyHumanPose(result->rootLayersPose.Get(), allocator);
    DestroyMotionRecord(result->motion.Get(), allocator);
    DestroySkeletonPose(result->avatarPose.Get(), allocator);
    DestroyValueArray(result->values.Get(), allocator);
    allocator.Deallocate(result);
}
}
