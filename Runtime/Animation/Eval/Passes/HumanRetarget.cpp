/*
 * Chooses which pose supplies the muscles, converts the poses to the skeleton once, and then lets
 * the foot pass work on the same result and scratch. The needsFootIK flag must be settled before
 * this runs, since it is only read here.
 */
#include "Runtime/Animation/Eval/Passes/HumanRetarget.h"

#include "Runtime/Animation/Eval/Passes/FootGoalStabilization.h"
#include "Runtime/Animation/Eval/Human/HumanSkeletonPose.h"

namespace velmoro
{
void RetargetHumanPose(const AvatarConstant& avatar, const AnimatorEvalInput& input, AnimatorResult& result,
                       AnimatorInstance& instance, AnimatorScratch& scratch, const ControllerConstant* controller)
{
    if (controller == nullptr || !avatar.IsHuman())
        return;
    const math::xform rootX = instance.rootX;
    HumanPose& rootLayers = *result.rootLayersPose;
    HumanPose& output = *result.outputPose;
    HumanPose muscles;
    const HumanPose* musclePose = nullptr;
    if (input.layersAffectMassCenter)
        HumanPoseCopy(rootLayers, output, false);
    else if (controller->m_LayerCount >= 2)
    {
        // The conversion also receives output, so the muscles go in as a separate copy; with a
        // single layer the pointer stays null.
        muscles = output;
        musclePose = &muscles;
    }
    HumanPoseToSkeletonPose(*avatar.m_Human, rootLayers, musclePose, rootX, output, *scratch.localPose, *scratch.globalPose);
    if (scratch.needsFootIK)
    {
        StabilizeFootGoal(true, avatar, input, instance, scratch, result);
        StabilizeFootGoal(false, avatar, input, instance, scratch, result);
    }
}
}
