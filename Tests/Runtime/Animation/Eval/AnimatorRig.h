#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ClipFixtures.h"
#include "TPoseHumanoid.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"

// Characters for the evaluation tests and benchmarks, built by hand the way the animator's
// binding cache builds them: avatars, one controller binding shared by any number of
// animators, and the records of each animator in the animator's binding order.
namespace velmoro::test
{
enum class RigAvatarKind
{
    Plain,     // a three-node hierarchy only
    RootChain, // a three-bone chain whose middle node carries the root motion
    Humanoid   // a human with its required bones
};

// An avatar of one kind with every record it refers to. The root chain's node 1 is animated
// by position value 0 and rotation value 0; the humanoid is the full T-pose humanoid, its
// human's scale set to `humanScale` when that is above 0.
class RigAvatar
{
public:
    RigAvatar(memory::Allocator& allocator, RigAvatarKind kind, uint32_t nodeCount = 3, float humanScale = 0.0f);
    ~RigAvatar();
    RigAvatar(const RigAvatar&) = delete;
    RigAvatar& operator=(const RigAvatar&) = delete;

    AvatarConstant* avatar = nullptr;
    std::vector<TransformValueBinding> transformBindings; // per avatar node

private:
    memory::Allocator& m_Allocator;
    Skeleton* m_Skeleton = nullptr;
    SkeletonPose* m_Reference = nullptr;
    SkeletonPose* m_Default = nullptr;
    Skeleton* m_RootSkeleton = nullptr;
    SkeletonPose* m_RootPose = nullptr;
    std::unique_ptr<TPoseHumanoid> m_Humanoid;
    std::vector<int32_t> m_RootIndex;
};

// Per animated value of each kind the clip curve that animates it (its first component), -1
// for none; empty: the clip animates nothing of that kind.
struct RigEntryMaps
{
    std::vector<int16_t> positions, rotations, scales, floats, ints;
};

// A controller bound to an avatar: the clip set with its entries, the animated values and
// their defaults. Takes over the controller and the animated values constant.
class RigBinding
{
public:
    RigBinding(memory::Allocator& allocator, ControllerConstant* controller, ValueArrayConstant* animatedValues,
               const RigAvatar& avatar);
    ~RigBinding();
    RigBinding(const RigBinding&) = delete;
    RigBinding& operator=(const RigBinding&) = delete;

    // Entry `entry` of layer `layer` plays `clip` (null: the leaf has no clip) through `maps`.
    void SetEntry(uint32_t layer, uint32_t entry, const ClipMuscleConstant* clip, const RigEntryMaps& maps);
    void SetLayerRootMotion(uint32_t layer, bool rootMotion) { m_LayerRootMotion[layer] = rootMotion; }

    ControllerBinding binding;
    ControllerConstant* controller = nullptr;
    ValueArrayConstant* animatedValues = nullptr;
    ValueArray* defaults = nullptr;
    LayerClipSet* clips = nullptr;

private:
    memory::Allocator& m_Allocator;
    std::vector<std::unique_ptr<RigEntryMaps>> m_Maps;
    std::unique_ptr<bool[]> m_LayerRootMotion;
};

inline constexpr uint32_t kRigBlendParameter = 1;  // the float parameters of layer 0's blend tree
inline constexpr uint32_t kRigBlendParameterY = 2; // its second one, for a 2D tree

enum class RigBlendTree
{
    OneD, // entries 0, 1, 2 at thresholds 0, 0.5 and 1 of kRigBlendParameter
    TwoD  // entries 0, 1, 2 at (0, 0), (1, 0) and (0, 1), freeform cartesian
};

// Layer 0 plays state machine 0: state 1 a blend tree of entries 0, 1 and 2, state 2 entry 3.
// Layer 1 plays state machine 1: state 1 entry 0, state 2 entry 1, blended by `layer1Mode`.
// Both layers have the full body mask; layer 0's default weight is 0, layer 1's 1.
ControllerConstant* CreateRigController(memory::Allocator& allocator, LayerBlendingMode layer1Mode,
                                        RigBlendTree tree = RigBlendTree::OneD);

// `frames` frames at 30 per second of `curveCount` dense curves, every value a smooth wave
// from `seed`, with the first and last frame as start and stop values. The clip loops.
void FillWaveClip(ClipFixture& clip, uint32_t curveCount, uint32_t frames, float seed);

// The records of one animator of a binding, created in the animator's order once the
// binding's entries are set.
class RigAnimator
{
public:
    RigAnimator(memory::Allocator& allocator, const RigBinding& binding);
    ~RigAnimator();
    RigAnimator(const RigAnimator&) = delete;
    RigAnimator& operator=(const RigAnimator&) = delete;

    // The state machines, the controller and, for a character with motion, the root.
    void Evaluate(float deltaTime);
    // The controller alone, on state-machine results as they are.
    void EvaluateControllerOnly();

    StateMachineInstance& StateMachine(uint32_t index) const { return *controllerInstance->stateMachines[index]; }
    StateMachineResult& Result(uint32_t index) const { return *controllerScratch->stateMachineResults[index]; }

    const RigBinding& binding;
    AnimatorInstance* instance = nullptr;
    AnimatorEvalInput* input = nullptr;
    AnimatorScratch* scratch = nullptr;
    AnimatorResult* result = nullptr;
    ControllerInstance* controllerInstance = nullptr;
    ClipPlaybackSet* playbacks = nullptr;
    ControllerScratch* controllerScratch = nullptr;

private:
    memory::Allocator& m_Allocator;
};

// Generic characters over the rig's controller with five wave clips sharing one binding:
// `bones` animated bones, a position and a rotation value each. With a root chain the clips
// also carry motion curves and layer 0 moves the root.
class GenericWorld
{
public:
    GenericWorld(memory::Allocator& allocator, uint32_t bones, bool rootChain);

    std::unique_ptr<RigAvatar> avatar;
    std::unique_ptr<RigBinding> binding;
    std::vector<std::unique_ptr<ClipFixture>> clips;
};

// Humanoids (the T-pose humanoid) over the rig's controller with a 2D tree and five wave clips
// animating the body root, the goals and every muscle.
class HumanoidWorld
{
public:
    explicit HumanoidWorld(memory::Allocator& allocator);

    std::unique_ptr<RigAvatar> avatar;
    std::unique_ptr<RigBinding> binding;
    std::vector<std::unique_ptr<ClipFixture>> clips;
};

// The stages of one humanoid's frame, in the animator's order.
enum class HumanoidStage
{
    StateMachines,
    Controller,
    Retarget,
    IKPass,
    AvatarPose,
    Count
};

// One humanoid of a world in its own allocator: each frame its own blend position, a look-at
// target and both foot goals, through every stage.
class HumanoidCharacter
{
public:
    HumanoidCharacter(const RigBinding& binding, uint32_t index);

    // Sets this frame's inputs and requests (before the state machines).
    void Prepare(uint32_t frame);
    // One stage of the frame; the IK pass also sets the look-at and foot goal requests.
    void RunStage(HumanoidStage stage, uint32_t frame);
    // Every stage of frame `frame`, then the root.
    void Frame(uint32_t frame);

    memory::ChainedAllocator allocator;
    RigAnimator animator;
    const uint32_t index;
};

// One character of a world in its own allocator, with its own blend parameter, layer weight,
// play request and steps from its number.
class GenericCharacter
{
public:
    GenericCharacter(const RigBinding& binding, uint32_t index);

    // Evaluates frame `frame`: the state machines, the controller and the root.
    void Frame(uint32_t frame);

    memory::ChainedAllocator allocator;
    RigAnimator animator;
    const uint32_t index;
};
}
