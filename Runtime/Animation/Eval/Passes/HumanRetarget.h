#pragma once

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"

namespace velmoro
{
// A humanoid's two result poses into a local pose of its human skeleton (the scratch's
// localPose, with globalPose as its work pose): the body placed by the layers that hold the
// root (by every layer with layersAffectMassCenter, which first copies the output pose into
// the root-layers pose), goals and muscles from every layer, all under the instance's rootX.
// Then, while a state asks for foot IK, the left and then the right foot goal are stabilised.
// Nothing without a controller or a human with nodes.
void RetargetHumanPose(const AvatarConstant& avatar, const AnimatorEvalInput& input, AnimatorResult& result,
                       AnimatorInstance& instance, AnimatorScratch& scratch, const ControllerConstant* controller);
}
