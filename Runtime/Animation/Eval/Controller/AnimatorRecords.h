#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/StateMachine.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The records an animator evaluates one character with. The animator creates them when it
// binds an avatar (instance, input, scratch, result, in this order) and completes them when it
// binds a controller (play requests, the controller records, the result's values); it
// destroys them in the reverse roles when it unbinds.
namespace velmoro
{
struct ControllerInstance;
struct ControllerScratch;

// Refilled by the animator before each evaluation.
struct AnimatorEvalInput
{
    uint32_t playRequestCount = 0;
    OffsetPtr<PlayRequest> playRequests; // one per layer once a controller is bound
    float deltaTime = 0.0f;              // seconds
    int32_t targetIndex = -1;            // goal the human pose evaluation matches the target for
    float targetTime = 1.0f;
    float feetPivotActive = 1.0f;        // how much the feet pivot corrects the root motion, 0 to 1
    bool stabilizeFeet = false;
    bool layersAffectMassCenter = false;
};

// Persistent per character.
struct alignas(16) AnimatorInstance
{
    OffsetPtr<ControllerInstance> controllerInstance; // null without a controller
    math::xform rootX;          // the accumulated root: the object's transform when bound, advanced by root motion
    math::xform leftFootGoalX;  // the foot goals stored after each IK pass
    math::xform rightFootGoalX;
    math::float4 pivot;         // feet pivot position
    float pivotWeight = 0.5f;   // where the pivot lies between the left (0) and the right (1) foot
    bool pivotUninitialised = true; // no pivot correction while set
    bool poseWritten = false;   // the animator has written a pose into the result
};

// Per evaluation. The skeleton poses are localPose, globalPose and workPose over the human
// skeleton for a humanoid (with an avatar skeleton), localPose and globalPose over the
// root-motion skeleton for a generic character with a root-motion bone, and none otherwise.
struct alignas(16) AnimatorScratch
{
    OffsetPtr<SkeletonPose> localPose;
    OffsetPtr<SkeletonPose> globalPose;
    OffsetPtr<SkeletonPose> workPose;
    OffsetPtr<HumanPose> humanPose;                 // humanoids only
    OffsetPtr<ControllerScratch> controllerScratch; // null without a controller
    math::xform rootX;    // this evaluation's root
    math::float4 footMotion; // left-foot speed (m/s), left-foot turn rate (rad/s), right-foot speed, right-foot turn rate
    bool needsFootIK = false; // a current or next state asks for IK on the feet
};

struct AnimatorResult
{
    OffsetPtr<ValueArray> values;      // the animated values, once a controller is bound
    OffsetPtr<SkeletonPose> avatarPose; // of the avatar skeleton
    OffsetPtr<MotionRecord> motion;
    OffsetPtr<HumanPose> rootLayersPose; // the layers that include the root
    OffsetPtr<HumanPose> outputPose;     // all layers
};

AnimatorEvalInput* CreateAnimatorEvalInput(memory::Allocator& allocator);
// Also releases the play requests.
void DestroyAnimatorEvalInput(AnimatorEvalInput* input, memory::Allocator& allocator);
// Gives the input one zeroed play request per layer, replacing any it had. False without memory.
bool CreatePlayRequests(AnimatorEvalInput& input, uint32_t layerCount, memory::Allocator& allocator);

AnimatorInstance* CreateAnimatorInstance(memory::Allocator& allocator);
// The controller instance is destroyed on its own (DestroyControllerInstance).
void DestroyAnimatorInstance(AnimatorInstance* instance, memory::Allocator& allocator);

AnimatorScratch* CreateAnimatorScratch(const AvatarConstant& avatar, memory::Allocator& allocator);
// The controller scratch is destroyed on its own (DestroyControllerScratch).
void DestroyAnimatorScratch(AnimatorScratch* scratch, memory::Allocator& allocator);

// The avatar skeleton's pose when it has nodes, unless `noTransformOutput` is set and the
// avatar has no human reference; a motion record when the avatar has a root-motion bone or a
// human reference; the two human poses with a human reference. The values come with the
// controller.
AnimatorResult* CreateAnimatorResult(const AvatarConstant& avatar, bool noTransformOutput, memory::Allocator& allocator);
// Also releases the values.
void DestroyAnimatorResult(AnimatorResult* result, memory::Allocator& allocator);
}
