/*
 * Describes the stored layout of a muscle clip once and runs that one description for reading,
 * writing and the type tree. Each public TransferMuscleClip overload goes through TransferWith,
 * which wraps its transfer in a blob::Fields adapter; the templates then name the fields to the
 * adapter one after another. TransferClipMuscleConstant is the root and calls down into the pose,
 * hand, goal and clip helpers. The order of these calls is the stored order, so moving, adding or
 * removing one changes the format for all three directions at once.
 */
#include "Runtime/Animation/Stored/MuscleClipTransfer.h"

#include <cstdint>
#include <type_traits>

#include "Runtime/Animation/Stored/BlobFields.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
using namespace velmoro;

// The fewest stream bytes of one element of the muscle clip's own records.
constexpr uint64_t kValueDeltaBytes = 8;
// Two 4-byte weights take 8 of the 56 bytes, which leaves 48 for the transform. The number has to
// follow TransferHumanGoal: set too high, it would make a reader refuse counts that do fit the
// stream.
constexpr uint64_t kHumanGoalBytes = 56;
using blob::kScalarBytes;

// The caller passes the name because a goal is stored as an array element, whose name the adapter
// supplies.
template<class Fields>
void TransferHumanGoal(Fields& fields, HumanGoal& goal, const char* name)
{
    fields.Record(name, "HumanGoal", &goal, [&] {
        fields.Xform(goal.m_X, "m_X");
        fields.Scalar(goal.m_WeightT, "m_WeightT");
        fields.Scalar(goal.m_WeightR, "m_WeightR");
    });
}

// Both hands of a pose share this layout and differ just in the field name passed in.
template<class Fields>
void TransferHandPose(Fields& fields, HandPose& pose, const char* name)
{
    fields.Record(name, "HandPose", &pose, [&] {
        fields.Xform(pose.m_GrabX, "m_GrabX");
        fields.FixedFloats("m_DoFArray", pose.m_DoFArray);
        fields.Scalar(pose.m_Override, "m_Override");
        fields.Scalar(pose.m_CloseOpen, "m_CloseOpen");
        fields.Scalar(pose.m_InOut, "m_InOut");
        fields.Scalar(pose.m_Grab, "m_Grab");
    });
}

template<class Fields>
void TransferHumanPose(Fields& fields, HumanPose& pose, const char* name)
{
    fields.Record(name, "HumanPose", &pose, [&] {
        fields.Xform(pose.m_RootX, "m_RootX");
        fields.Float4(pose.m_LookAtPosition, "m_LookAtPosition");
        fields.Float4(pose.m_LookAtWeight, "m_LookAtWeight");
        // The goals go through a callback since each is a record of its own, while the plain float
        // arrays of the poses use FixedFloats.
        fields.FixedArray("m_GoalArray", pose.m_GoalArray, kHumanGoalBytes,
                          [&](HumanGoal& goal, const char* element) { TransferHumanGoal(fields, goal, element); });
        TransferHandPose(fields, pose.m_LeftHandPose, "m_LeftHandPose");
        TransferHandPose(fields, pose.m_RightHandPose, "m_RightHandPose");
        fields.FixedFloats("m_DoFArray", pose.m_DoFArray);
    });
}

template<class Fields>
void TransferClip(Fields& fields, Clip& clip)
{
    // The streamed data is made of 32-bit words, the dense and constant data of floats. Both
    // elements take kScalarBytes, but each needs its own callback because the value is bound by
    // reference to its exact type.
    const auto word = [&](uint32_t& value, const char* element) { fields.Scalar(value, element); };
    const auto sample = [&](float& value, const char* element) { fields.Scalar(value, element); };
    StreamedClip& streamed = clip.m_StreamedClip;
    fields.Record("m_StreamedClip", "StreamedClip", &streamed, [&] {
        // The count goes in by reference beside the pointer, so reading sets both together and
        // they stay in step.
        fields.Array("data", streamed.dataSize, streamed.data, kScalarBytes, word);
        fields.Scalar(streamed.curveCount, "curveCount");
    });
    DenseClip& dense = clip.m_DenseClip;
    fields.Record("m_DenseClip", "DenseClip", &dense, [&] {
        fields.Scalar(dense.m_FrameCount, "m_FrameCount");
        fields.Scalar(dense.m_CurveCount, "m_CurveCount");
        fields.Scalar(dense.m_SampleRate, "m_SampleRate");
        fields.Scalar(dense.m_BeginTime, "m_BeginTime");
        fields.Array("m_SampleArray", dense.m_SampleArraySize, dense.m_SampleArray, kScalarBytes, sample);
    });
    ConstantClip& constant = clip.m_ConstantClip;
    fields.Record("m_ConstantClip", "ConstantClip", &constant,
                  [&] { fields.Array("data", constant.dataSize, constant.data, kScalarBytes, sample); });
    // The binding lies behind an offset reference, unlike the three curve records above, which are
    // members of the clip. That is why it comes with a function that creates an empty one when it
    // is missing.
    fields.Reference("m_Binding", "ValueArrayConstant", clip.m_Binding, &blob::CreateEmptyValueArrayConstant,
                     [&](ValueArrayConstant& binding) { blob::TransferValueArrayConstant(fields, binding); });
}

template<class Fields>
void TransferClipMuscleConstant(Fields& fields, ClipMuscleConstant& constant)
{
    fields.Record("m_MuscleClip", "ClipMuscleConstant", &constant, [&] {
        // The version belongs to the field list below and is declared before the first field of
        // the record.
        fields.Version(2);
        TransferHumanPose(fields, constant.m_DeltaPose, "m_DeltaPose");
        fields.Xform(constant.m_StartX, "m_StartX");
        fields.Xform(constant.m_LeftFootStartX, "m_LeftFootStartX");
        fields.Xform(constant.m_RightFootStartX, "m_RightFootStartX");
        fields.Xform(constant.m_MotionStartX, "m_MotionStartX");
        fields.Xform(constant.m_MotionStopX, "m_MotionStopX");
        fields.Float4(constant.m_AverageSpeed, "m_AverageSpeed");
        // CreateClip supplies the record when the reference is null, so TransferClip can take a
        // reference and needs no null check.
        fields.Reference("m_Clip", "Clip", constant.m_Clip, &CreateClip, [&](Clip& clip) { TransferClip(fields, clip); });
        fields.Scalar(constant.m_StartTime, "m_StartTime");
        fields.Scalar(constant.m_StopTime, "m_StopTime");
        fields.Scalar(constant.m_OrientationOffsetY, "m_OrientationOffsetY");
        fields.Scalar(constant.m_Level, "m_Level");
        fields.Scalar(constant.m_CycleOffset, "m_CycleOffset");
        fields.Scalar(constant.m_AverageAngularSpeed, "m_AverageAngularSpeed");
        fields.FixedArray("m_IndexArray", constant.m_IndexArray, kScalarBytes,
                          [&](int32_t& index, const char* element) { fields.Scalar(index, element); });
        // The smallest element size bounds the count: 1000 deltas need at least 8000 bytes left in
        // the stream.
        fields.Array("m_ValueArrayDelta", constant.m_ValueArrayDeltaCount, constant.m_ValueArrayDelta, kValueDeltaBytes,
                     [&](ValueDelta& delta, const char* element) {
                         fields.Record(element, "ValueDelta", &delta, [&] {
                             fields.Scalar(delta.m_Start, "m_Start");
                             fields.Scalar(delta.m_Stop, "m_Stop");
                         });
                     });
        fields.Scalar(constant.m_Mirror, "m_Mirror");
        fields.Scalar(constant.m_LoopTime, "m_LoopTime");
        fields.Scalar(constant.m_LoopBlend, "m_LoopBlend");
        fields.Scalar(constant.m_LoopBlendOrientation, "m_LoopBlendOrientation");
        fields.Scalar(constant.m_LoopBlendPositionY, "m_LoopBlendPositionY");
        fields.Scalar(constant.m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        fields.Scalar(constant.m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        fields.Scalar(constant.m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        fields.Scalar(constant.m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        fields.Scalar(constant.m_HeightFromFeet, "m_HeightFromFeet");
        // The ten flags above follow one another without a step between them; this one brings the
        // stream back to its alignment for whatever is stored next.
        fields.Align();
    });
}

// The adapter holds the transfer and the allocator for this one call. TransferFunction is deduced
// from the overload below, which selects reading, writing or description at compile time.
template<class TransferFunction>
void TransferWith(ClipMuscleConstant& constant, TransferFunction& transfer, memory::Allocator& allocator)
{
    blob::Fields<TransferFunction> fields(transfer, allocator);
    TransferClipMuscleConstant(fields, constant);
}
}

void TransferMuscleClip(ClipMuscleConstant& constant, StreamedBinaryRead& transfer, memory::Allocator& allocator)
{
    TransferWith(constant, transfer, allocator);
}

void TransferMuscleClip(ClipMuscleConstant& constant, StreamedBinaryWrite& transfer, memory::Allocator& allocator)
{
    TransferWith(constant, transfer, allocator);
}

void TransferMuscleClip(ClipMuscleConstant& constant, GenerateTypeTree& transfer, memory::Allocator& allocator)
{
    TransferWith(constant, transfer, allocator);
}
