/*
 * Builds an animator controller and its clips in code, without asset files, and gives a probe
 * access to the captured log and the look-at weights. Names are tied together by their CRC32
 * hashes, so a layer, state or parameter must be spelled the same wherever it is hashed. Objects
 * are produced, filled and only then awakened; DestroyProbeObject disposes of one.
 */
#include "AnimatorProbeBodies.h"

#include <vector>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"
#include "Runtime/Utilities/CRC32.h"
#include "Support/SerializeRoundTrip.h"
#include "Tests/Runtime/Animation/Controller/ClipControllerBuilder.h"
#include "Tests/Runtime/Animation/StoredClip.h"

namespace
{
uint32_t TextHash(std::string_view text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
}

// A generic clip whose three sampled curves move the cube, then the given constant curves.
StoredClip CubeClip(const std::vector<StoredClip::Binding>& constants, const std::vector<float>& values)
{
    StoredClip clip;
    clip.animationType = 2;
    // The cube's binding goes first, because its three sampled curves precede the constant ones.
    clip.genericBindings = {{TextHash("Cube"), 1, 0, 4, 0, 0}};
    clip.genericBindings.insert(clip.genericBindings.end(), constants.begin(), constants.end());
    clip.constantValues = values;
    // Three sampled curves plus one per constant value: 3 for Idle, and 4 for Run with its single
    // 0.5.
    clip.deltaCount = uint32_t(3 + values.size());
    return clip;
}

AnimationClip& MakeClip(std::string_view name, const StoredClip& stored)
{
    AnimationClip& clip = *static_cast<AnimationClip*>(Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault));
    ReadObject(clip, stored.Bytes());
    // Set after the read, so the name holds whatever the stored data contained.
    clip.SetName(std::string(name).c_str());
    clip.AwakeAfterLoad(kDidLoadFromDisk);
    return clip;
}
}

LogCapture*& RunningAnimatorTableLog()
{
    static LogCapture* capture = nullptr;
    return capture;
}

std::string AnimatorTableLogText()
{
    return RunningAnimatorTableLog() != nullptr ? RunningAnimatorTableLog()->Text() : std::string();
}

void ClearAnimatorTableLog()
{
    if (RunningAnimatorTableLog() != nullptr)
        RunningAnimatorTableLog()->Clear();
}

RuntimeAnimatorController* NewProbeController()
{
    AnimatorController& controller =
        *static_cast<AnimatorController*>(Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault));
    // Base runs state machine 0, which has two states; Empty has no state machine.
    velmoro::ControllerConstant* const constant = BuildLayeredController(
        controller.GetAllocator(), {2}, 1, {BuiltLayer{0, 0, TextHash("Base")}, BuiltLayer{velmoro::kNoStateMachine, 0, TextHash("Empty"), 0.0f}},
        {{TextHash("Speed"), 3}, {TextHash("Weight"), 1}, {TextHash("Jump"), 9}, {TextHash("Grounded"), 4}, {TextHash("Driven"), 1}});
    const char* const names[] = {"Idle", "Run"};
    const char* const tags[] = {"Rest", "Move"};
    // The bound has to match the two states requested above. The path hash includes the layer, as
    // in "Base.Idle", while the name hash covers "Idle" alone.
    for (uint32_t s = 0; s < 2; ++s)
    {
        velmoro::StateConstant& state = *constant->m_StateMachineArray[0]->m_StateConstantArray[s];
        state.m_NameID = TextHash(names[s]);
        state.m_PathID = TextHash(std::string("Base.") + names[s]);
        state.m_TagID = TextHash(tags[s]);
    }
    controller.SetAsset(constant, 0);
    AnimatorController::NameTable table;
    table[TextHash("Base")] = "Base";
    table[TextHash("Empty")] = "Empty";
    controller.SetNames(table);
    AnimationClipList clips(kMemAnimation);
    clips.push_back(PPtr<AnimationClip>(&MakeClip("Idle", CubeClip({}, {}))));
    // Run's constant curve carries the hash of "Driven", the same as the controller's parameter of
    // that name, with the value 0.5. Clips follow the order of the states.
    clips.push_back(PPtr<AnimationClip>(
        &MakeClip("Run", CubeClip({{0, TextHash("Driven"), 0, ClassID(Animator), 0, 0}}, {0.5f}))));
    controller.SetAnimationClips(clips);
    // Comes last, once the constant, names and clips are all in place.
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    return &controller;
}

AnimationClip* NewProbeClip(std::string_view name)
{
    return &MakeClip(name, CubeClip({}, {}));
}

void DestroyProbeObject(Object* target)
{
    if (target != nullptr)
        DestroyAndDeleteObject(target);
}

Vector4f ProbeLookAtWeights(const Animator* animator)
{
    // A null animator and an animator without an IK pose both give zero weights, so a caller
    // cannot tell them from a pose whose weights are zero.
    const velmoro::HumanPose* const pose = animator != nullptr ? animator->GetIK().GetIKPose() : nullptr;
    if (pose == nullptr)
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    return Vector4f(pose->m_LookAtWeight.x, pose->m_LookAtWeight.y, pose->m_LookAtWeight.z, pose->m_LookAtWeight.w);
}
