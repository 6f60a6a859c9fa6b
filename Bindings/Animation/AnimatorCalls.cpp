/*
 * Serves script calls on an animator: parameter access, state and clip queries, look-at weights
 * and override controllers. For a parameter, a name is hashed to an ID, the parameter set is asked
 * with that ID, and the result code it returns goes to a reporting call. The variants by name and
 * by ID differ in where the ID comes from and how a failure is described. Reads and queries hand
 * back a zero, false or empty result on failure, so callers need no error path of their own.
 */
#include "Bindings/Animation/AnimatorCalls.h"

#include <string>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controllers/AnimatorOverrideController.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
// The cast keeps the 32 bits and drops the sign, as the parameter calls take unsigned IDs: a hash
// of -1 becomes 4294967295.
uint32_t NameID(std::string_view name)
{
    return uint32_t(AnimatorStringToHash(name));
}

void ReportByName(const Animator& animator, AnimatorParameterResult result, std::string_view name)
{
    // The string is built only for a failure. The copy is needed because a string_view need not
    // end in a null character, while the report takes a C string.
    if (result != kParameterOk)
        animator.GetParameters().ReportParameterError(result, std::string(name).c_str());
}
}

int32_t AnimatorStringToHash(std::string_view name)
{
    // A CRC above 2147483647 comes out negative, for example 0xFFFFFFFF as -1. Casting back to
    // uint32_t restores the same bits, so nothing is lost on the way through a script.
    return static_cast<int32_t>(CRC32End(CRC32Update(CRC32Begin(), name.data(), name.size())));
}

float AnimatorGetFloatByName(const Animator& animator, std::string_view name)
{
    // This starting value is what the caller gets when the read fails without writing to it.
    float value = 0.0f;
    ReportByName(animator, animator.GetParameters().GetFloat(NameID(name), value), name);
    return value;
}

float AnimatorGetFloatByID(const Animator& animator, int32_t id)
{
    float value = 0.0f;
    // The result is handed over even after a successful read, so the report by ID has to accept
    // kParameterOk; ReportByName filters that case out itself.
    animator.GetParameters().ReportParameterErrorForID(animator.GetParameters().GetFloat(uint32_t(id), value),
                                                       uint32_t(id));
    return value;
}

void AnimatorSetFloatByName(Animator& animator, std::string_view name, float value, float dampTime, float deltaTime)
{
    // Plain and damped writes share this one path, and SetFloatDamp decides from dampTime which it
    // is.
    ReportByName(animator, animator.GetParameters().SetFloatDamp(NameID(name), value, dampTime, deltaTime), name);
}

void AnimatorSetFloatByID(Animator& animator, int32_t id, float value, float dampTime, float deltaTime)
{
    // A negative ID is valid input: -5 turns into 4294967291, the same number the call by name
    // reaches through NameID.
    animator.GetParameters().ReportParameterErrorForID(
        animator.GetParameters().SetFloatDamp(uint32_t(id), value, dampTime, deltaTime), uint32_t(id));
}

bool AnimatorGetBoolByName(const Animator& animator, std::string_view name)
{
    // A false answer can be the parameter's value or a failed read; the reported message is what
    // tells them apart.
    bool value = false;
    ReportByName(animator, animator.GetParameters().GetBool(NameID(name), value), name);
    return value;
}

bool AnimatorGetBoolByID(const Animator& animator, int32_t id)
{
    bool value = false;
    animator.GetParameters().ReportParameterErrorForID(animator.GetParameters().GetBool(uint32_t(id), value),
                                                       uint32_t(id));
    return value;
}

void AnimatorSetBoolByName(Animator& animator, std::string_view name, bool value)
{
    ReportByName(animator, animator.GetParameters().SetBool(NameID(name), value), name);
}

void AnimatorSetBoolByID(Animator& animator, int32_t id, bool value)
{
    animator.GetParameters().ReportParameterErrorForID(animator.GetParameters().SetBool(uint32_t(id), value),
                                                       uint32_t(id));
}

int32_t AnimatorGetIntegerByName(const Animator& animator, std::string_view name)
{
    int32_t value = 0;
    ReportByName(animator, animator.GetParameters().GetInteger(NameID(name), value), name);
    return value;
}

int32_t AnimatorGetIntegerByID(const Animator& animator, int32_t id)
{
    // As with the other reads, 0 may be a real value or the sign of a failure.
    int32_t value = 0;
    animator.GetParameters().ReportParameterErrorForID(animator.GetParameters().GetInteger(uint32_t(id), value),
                                                       uint32_t(id));
    return value;
}

void AnimatorSetIntegerByName(Animator& animator, std::string_view name, int32_t value)
{
    ReportByName(animator, animator.GetParameters().SetInteger(NameID(name), value), name);
}

void AnimatorSetIntegerByID(Animator& animator, int32_t id, int32_t value)
{
    animator.GetParameters().ReportParameterErrorForID(animator.GetParameters().SetInteger(uint32_t(id), value),
                                                       uint32_t(id));
}

bool AnimatorIsControlledByCurveByName(const Animator& animator, std::string_view name)
{
    // The yes answer arrives as a result code that would otherwise count as an error, so it is
    // kept from the report. kParameterOk means the parameter exists but no curve drives it, which
    // gives false without a message.
    const AnimatorParameterResult result = animator.GetParameters().IsParameterControlledByCurve(NameID(name));
    if (result != kParameterControlledByCurve)
        ReportByName(animator, result, name);
    return result == kParameterControlledByCurve;
}

bool AnimatorIsControlledByCurveByID(const Animator& animator, int32_t id)
{
    const AnimatorParameterResult result = animator.GetParameters().IsParameterControlledByCurve(uint32_t(id));
    // Here kParameterOk does reach the report, as in the other calls by ID.
    if (result != kParameterControlledByCurve)
        animator.GetParameters().ReportParameterErrorForID(result, uint32_t(id));
    return result == kParameterControlledByCurve;
}

AnimatorStateInfo AnimatorGetStateInfo(const Animator& animator, int layer, bool current)
{
    AnimatorStateInfo info;
    // A failed query may have written part of the record, so it is replaced by a value-initialised
    // one.
    if (!animator.GetAnimatorStateInfo(layer, current, info))
        info = AnimatorStateInfo();
    return info;
}

AnimatorTransitionInfo AnimatorGetTransitionInfo(const Animator& animator, int layer)
{
    AnimatorTransitionInfo info;
    if (!animator.GetAnimatorTransitionInfo(layer, info))
        info = AnimatorTransitionInfo();
    return info;
}

dynamic_array<AnimationInfo> AnimatorGetClipState(const Animator& animator, int layer, bool current)
{
    // The list uses the temporary allocator, so callers should use it up soon and not keep it.
    dynamic_array<AnimationInfo> clips(kMemTempAlloc);
    // Entries added before a failure are dropped, so a caller sees either the complete answer or
    // an empty list.
    if (!animator.GetAnimationClipState(layer, current, clips))
        clips.clear();
    return clips;
}

void AnimatorSetLookAtWeight(Animator& animator, float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight)
{
    // The overall weight scales body, head and eyes: 0.5 with a headWeight of 0.8 stores 0.4. The
    // clamp weight is stored unscaled, so a weight of 0 zeroes the other three but not that one.
    // No range is enforced here.
    animator.GetIK().SetLookAtBodyWeight(weight * bodyWeight);
    animator.GetIK().SetLookAtHeadWeight(weight * headWeight);
    animator.GetIK().SetLookAtEyesWeight(weight * eyesWeight);
    animator.GetIK().SetLookAtClampWeight(clampWeight);
}

Transform* AnimatorAvatarRoot(Animator& animator)
{
    return animator.GetAvatarRoot();
}

AnimationClip* AnimationClipOfInstanceID(int32_t instanceID)
{
    Object* const object = Object::IDToPointer(instanceID);
    // An instance ID can belong to an object of another kind, so the class is tested before the
    // static_cast; such an ID gives null, just like one with no object.
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ClassID(AnimationClip)) ? static_cast<AnimationClip*>(object) : nullptr;
}

void CreateOverrideControllerForScript(const ScriptingObjectArg<AnimatorOverrideController>& wrapper)
{
    AnimatorOverrideController& controller = *static_cast<AnimatorOverrideController*>(
        Object::Produce(ClassID(AnimatorOverrideController), 0, kMemBaseObject, kCreateObjectDefault));
    controller.Reset();
    BindScriptingWrapper(wrapper.GetWrapper(), &controller);
    // The wake-up comes last, once the controller has its defaults and its script object.
    controller.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

dynamic_array<AnimationClip*> OverrideClipsForScript(const dynamic_array<PPtr<AnimationClip>>& clips)
{
    dynamic_array<AnimationClip*> objects(kMemTempAlloc);
    // A lost clip still takes up its place, so position 3 of the result belongs to position 3 of
    // the input.
    for (const PPtr<AnimationClip>& clip : clips)
        objects.push_back(clip);
    return objects;
}
