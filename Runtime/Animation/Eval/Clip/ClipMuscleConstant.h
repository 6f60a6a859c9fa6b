#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The precompiled form of a clip that the animator plays: its curves in three parts, the
// poses and transforms its root motion and humanoid playback start from, and its loop and
// bake options. Clip curves are numbered streamed curves first, then dense, then constant
// ones; every curve index of a muscle clip is an index in that space.
namespace velmoro
{
// Frames of keys in ascending time: per frame its time (a float word), its key count n, then
// n keys of five words each: the curve index, then the cubic's coefficients c0 ... c3 of the
// segment that starts at the frame time. The last frame ends the stream.
struct StreamedClip
{
    uint32_t dataSize = 0; // words
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;
};

// Curves sampled at a fixed rate: m_FrameCount frames of m_CurveCount values each, frame
// after frame, frame 0 at m_BeginTime.
struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;  // frames per second
    float m_BeginTime = 0.0f;   // seconds
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;
};

// One value per constant curve.
struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;
};

// A new clip is all empty, without binding.
struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding; // per curve, in curve-index order, the value it animates
};

// A curve's value at the clip's first and at its last frame.
struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;
};

struct ClipMuscleConstant
{
    // Identity transforms, a default pose, no curves, times 0 to 1 s, no curve in any slot,
    // every option off but m_KeepOriginalPositionY.
    ClipMuscleConstant();

    HumanPose m_DeltaPose;          // the pose change from the first to the last frame
    math::xform m_StartX;           // root at the start
    math::xform m_LeftFootStartX;
    math::xform m_RightFootStartX;
    math::xform m_MotionStartX;     // motion transform at the start and at the stop
    math::xform m_MotionStopX;
    math::float4 m_AverageSpeed;    // of the root motion; stored only
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;       // seconds
    float m_StopTime = 1.0f;        // seconds
    float m_OrientationOffsetY = 0.0f; // degrees
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;     // added to every play of the clip
    float m_AverageAngularSpeed = 0.0f; // stored only
    int32_t m_IndexArray[kMuscleClipCurveCount]; // per muscle-clip curve slot its clip curve, -1 for none
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta; // per clip curve
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;
};

// The constant at its defaults, at a multiple of 16, without clip.
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator);
// Releases the clip, its parts and binding, the deltas and the record.
void DestroyClipMuscleConstant(ClipMuscleConstant* constant, memory::Allocator& allocator);

// An empty clip.
Clip* CreateClip(memory::Allocator& allocator);
void DestroyClip(Clip* clip, memory::Allocator& allocator);

// Streamed, dense and constant curves together; 64 bits, as damaged counts may add past 32.
uint64_t ClipCurveCount(const Clip& clip);

// What makes a muscle clip unfit for playback; kSound when nothing does.
enum class ClipMuscleConstantFault
{
    kSound,
    kStreamedFrameOutsideData,  // a frame's header or keys run past the stream's words
    kStreamedCurveIndex,        // a key's curve is not below the streamed curve count
    kStreamedFrameOrder,        // a frame's time is below the one before it (or not a number)
    kStreamedNoFinalFrame,      // streamed curves without any frame
    kDenseSampleCount,          // samples other than frames × curves, or curves without frames
    kCurveSlotIndex,            // a slot's index is neither -1 nor below the curve count
    kValueDeltaCount,           // fewer start and stop values than curves
    kTimeRange                  // a start or stop time that is not a finite number
};

// Checks what the clip's sampling relies on and checks nowhere else. A constant without clip
// is sound.
ClipMuscleConstantFault CheckClipMuscleConstant(const ClipMuscleConstant& constant);
// A short description of the fault, for messages.
const char* DescribeClipMuscleConstantFault(ClipMuscleConstantFault fault);
}
