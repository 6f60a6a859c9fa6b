#pragma once

#include <cstdint>

#include "Runtime/Serialize/Transfer/OffsetPtr.h"

class AnimatorRecording;
class AnimatorWarnings;
struct AnimatorMemory;
namespace velmoro
{
struct ValueArray;
enum class ValueType : uint32_t;
}

// What a parameter operation did; every failure leaves the value as it was.
enum AnimatorParameterResult
{
    kParameterOk = 0,
    kParameterTypeMismatch = 1,
    kParameterDoesNotExist = 2,
    kAnimatorNotInitialized = 3,
    kParameterControlledByCurve = 4,
    kParameterLockedByRecorder = 5 // a write while playing back, or while recording backwards
};

// An Animator's parameters: those of its bound controller, looked up by ID (the CRC-32 of the
// name) in the controller's value table and kept in the controller records' values. Writes
// check the recorder, the binding, the parameter's existence, its curve and its kind, in this
// order; reads make no recorder or curve check and give 0 (false) on failure. Bools and
// triggers share one kind.
class AnimatorParameters
{
public:
    AnimatorParameters(const AnimatorMemory& memory, const AnimatorRecording& recording,
                       const AnimatorWarnings& warnings)
        : m_Memory(memory), m_Recording(recording), m_Warnings(warnings)
    {
    }

    AnimatorParameterResult SetFloat(uint32_t id, float value);
    AnimatorParameterResult SetInteger(uint32_t id, int32_t value);
    AnimatorParameterResult SetBool(uint32_t id, bool value);
    AnimatorParameterResult SetTrigger(uint32_t id) { return SetBool(id, true); }
    AnimatorParameterResult ResetTrigger(uint32_t id) { return SetBool(id, false); }
    AnimatorParameterResult GetFloat(uint32_t id, float& value) const;
    AnimatorParameterResult GetInteger(uint32_t id, int32_t& value) const;
    AnimatorParameterResult GetBool(uint32_t id, bool& value) const;
    // kParameterControlledByCurve when a curve of the clips writes the parameter, else kParameterOk.
    AnimatorParameterResult IsParameterControlledByCurve(uint32_t id) const;
    // Moves the float toward the target by |deltaTime| / (dampTime + |deltaTime|) of the way
    // (seconds); at once for a damp time of 0 or less.
    AnimatorParameterResult SetFloatDamp(uint32_t id, float value, float dampTime, float deltaTime);
    // The warning of a failed parameter call, naming the parameter (or "Hash <id>"), while log
    // warnings are on; codes 0 and 5 are silent.
    void ReportParameterError(AnimatorParameterResult result, const char* name) const;
    void ReportParameterErrorForID(AnimatorParameterResult result, uint32_t id) const;

private:
    // The controller's parameter entry for the ID, or -1.
    int32_t FindParameter(uint32_t id) const;
    AnimatorParameterResult CheckParameterWrite(uint32_t id, int32_t& index) const;
    // A parameter of a kind the test accepts, in the typed array of the controller's values.
    template<class T>
    AnimatorParameterResult WriteParameter(uint32_t id, T value, bool (*accepts)(velmoro::ValueType),
                                           OffsetPtr<T> velmoro::ValueArray::*values);
    template<class T>
    AnimatorParameterResult ReadParameter(uint32_t id, T& value, bool (*accepts)(velmoro::ValueType),
                                          OffsetPtr<T> velmoro::ValueArray::*values) const;

    const AnimatorMemory& m_Memory;
    const AnimatorRecording& m_Recording;
    const AnimatorWarnings& m_Warnings;
};
