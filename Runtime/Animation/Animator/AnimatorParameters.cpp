/*
 * Reads and writes parameters by ID through two shared templates, one for writes and one for
 * reads. Each typed call hands its template a test of the parameter's kind and a pointer to the
 * member array that holds values of that kind. The template finds the ID's entry in the
 * controller's value table and takes from it the kind and the slot in that array of the controller
 * instance. Failures come back as result codes, which the two report methods turn into warnings.
 */
#include "Runtime/Animation/Animator/AnimatorParameters.h"

#include <cmath>

#include "Runtime/Animation/Animator/AnimatorMemory.h"
#include "Runtime/Animation/Animator/AnimatorRecording.h"
#include "Runtime/Animation/Animator/AnimatorWarnings.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
using namespace velmoro;

// The kinds are matched exactly and nothing is converted: SetFloat on an Int parameter ends in
// kParameterTypeMismatch.
bool IsFloatKind(ValueType type)
{
    return type == ValueType::Float;
}

bool IsIntKind(ValueType type)
{
    return type == ValueType::Int;
}

// SetTrigger and ResetTrigger go through SetBool, so this test has to accept triggers or both
// would end in a type mismatch.
bool IsBoolKind(ValueType type)
{
    return type == ValueType::Bool || type == ValueType::Trigger;
}
}

int32_t AnimatorParameters::FindParameter(uint32_t id) const
{
    const ControllerConstant* const controller =
        m_Memory.binding != nullptr ? m_Memory.binding->controller.Get() : nullptr;
    return controller != nullptr ? FindValueIndex(controller->m_Values.Get(), id) : -1;
}

// Gives the first obstacle met, so during playback even an unknown ID yields the recorder's code.
// The index is looked up only once the recorder and the binding have passed, and callers may use
// it only on kParameterOk.
AnimatorParameterResult AnimatorParameters::CheckParameterWrite(uint32_t id, int32_t& index) const
{
    if (m_Recording.IsPlayingBack())
        return kParameterLockedByRecorder;
    if (!m_Memory.IsBound())
        return kAnimatorNotInitialized;
    index = FindParameter(id);
    if (index < 0)
        return kParameterDoesNotExist;
    return IsParameterControlledByCurve(id) == kParameterControlledByCurve ? kParameterControlledByCurve : kParameterOk;
}

AnimatorParameterResult AnimatorParameters::IsParameterControlledByCurve(uint32_t id) const
{
    if (m_Memory.instance == nullptr || !m_Memory.IsBound())
        return kAnimatorNotInitialized;
    const int32_t index = FindParameter(id);
    if (index < 0)
        return kParameterDoesNotExist;
    const LayerClipSet* const clips = m_Memory.setBindings != nullptr ? m_Memory.setBindings->m_AnimationSet : nullptr;
    // The map is indexed by the parameter's position in the value table, not by its slot in a
    // typed array. An entry of -1 means no curve, as does a missing clip set, a missing map or an
    // index beyond its count.
    const bool driven = clips != nullptr && uint32_t(index) < clips->parameterCount && !clips->parameterValueMap.IsNull() &&
                        clips->parameterValueMap[index] != -1;
    return driven ? kParameterControlledByCurve : kParameterOk;
}

AnimatorParameterResult AnimatorParameters::SetFloat(uint32_t id, float value)
{
    return WriteParameter(id, value, &IsFloatKind, &ValueArray::m_FloatValues);
}

AnimatorParameterResult AnimatorParameters::SetInteger(uint32_t id, int32_t value)
{
    return WriteParameter(id, value, &IsIntKind, &ValueArray::m_IntValues);
}

AnimatorParameterResult AnimatorParameters::SetBool(uint32_t id, bool value)
{
    return WriteParameter(id, value, &IsBoolKind, &ValueArray::m_BoolValues);
}

AnimatorParameterResult AnimatorParameters::GetFloat(uint32_t id, float& value) const
{
    return ReadParameter(id, value, &IsFloatKind, &ValueArray::m_FloatValues);
}

AnimatorParameterResult AnimatorParameters::GetInteger(uint32_t id, int32_t& value) const
{
    return ReadParameter(id, value, &IsIntKind, &ValueArray::m_IntValues);
}

AnimatorParameterResult AnimatorParameters::GetBool(uint32_t id, bool& value) const
{
    return ReadParameter(id, value, &IsBoolKind, &ValueArray::m_BoolValues);
}

template<class T>
AnimatorParameterResult AnimatorParameters::WriteParameter(uint32_t id, T value, bool (*accepts)(velmoro::ValueType),
                                                           OffsetPtr<T> velmoro::ValueArray::*values)
{
    int32_t index = -1;
    const AnimatorParameterResult result = CheckParameterWrite(id, index);
    if (result != kParameterOk)
        return result;
    // Two indexes are in play: `index` is the position among all parameters, m_Index the slot in
    // the array of one kind. The third parameter could have index 2 but m_Index 1 if it is the
    // second float. The kind must be tested before the write, since m_Index means nothing in
    // another kind's array.
    const ValueConstant& entry = m_Memory.binding->controller->m_Values->m_ValueArray[index];
    if (!accepts(entry.m_Type))
        return kParameterTypeMismatch;
    ((*m_Memory.controllerInstance->parameterValues).*values)[entry.m_Index] = value;
    return kParameterOk;
}

template<class T>
AnimatorParameterResult AnimatorParameters::ReadParameter(uint32_t id, T& value, bool (*accepts)(velmoro::ValueType),
                                                          OffsetPtr<T> velmoro::ValueArray::*values) const
{
    // Cleared before any check, so that each early return leaves the caller with 0 or false.
    value = T();
    if (m_Memory.instance == nullptr || !m_Memory.IsBound())
        return kAnimatorNotInitialized;
    const int32_t index = FindParameter(id);
    if (index < 0)
        return kParameterDoesNotExist;
    const ValueConstant& entry = m_Memory.binding->controller->m_Values->m_ValueArray[index];
    if (!accepts(entry.m_Type))
        return kParameterTypeMismatch;
    value = ((*m_Memory.controllerInstance->parameterValues).*values)[entry.m_Index];
    return kParameterOk;
}

// With a current value of 0, a target of 10 and both times 0.1, the step is 10 * 0.1 / 0.2, giving
// 5. The fraction stays below 1 for a positive damp time and a finite delta, so the value does not
// jump past the target, and a delta of 0 leaves it in place.
AnimatorParameterResult AnimatorParameters::SetFloatDamp(uint32_t id, float value, float dampTime, float deltaTime)
{
    if (!(dampTime > 0.0f))
        return SetFloat(id, value);
    float current = 0.0f;
    // The result can be ignored: for an unknown ID or another kind `current` is 0, and SetFloat
    // meets the same obstacle and returns its code without writing.
    GetFloat(id, current);
    const float step = std::fabs(deltaTime);
    return SetFloat(id, current + (value - current) * step / (dampTime + step));
}

void AnimatorParameters::ReportParameterError(AnimatorParameterResult result, const char* name) const
{
    switch (result)
    {
    case kParameterTypeMismatch:
        return m_Warnings.Log(FormatString("Parameter type '%s' does not match.", name).c_str());
    case kParameterDoesNotExist:
        return m_Warnings.Log(FormatString("Parameter '%s' does not exist.", name).c_str());
    case kAnimatorNotInitialized:
        return m_Warnings.Log("Animator has not been initialized.");
    case kParameterControlledByCurve:
        return m_Warnings.Log(FormatString("Parameter '%s' is controlled by a curve.", name).c_str());
    case kParameterOk:
    case kParameterLockedByRecorder:
        return;
    }
}

void AnimatorParameters::ReportParameterErrorForID(AnimatorParameterResult result, uint32_t id) const
{
    // Tested here as well, so that no text is built for a warning that would not be shown. The ID
    // is printed as a signed number: 4294967295 appears as "Hash -1".
    if (result == kParameterOk || result == kParameterLockedByRecorder || !m_Warnings.IsEnabled())
        return;
    ReportParameterError(result, FormatString("Hash %d", int32_t(id)).c_str());
}
