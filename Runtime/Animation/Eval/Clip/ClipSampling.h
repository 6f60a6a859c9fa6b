#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"

// Turning a state's normalized time into a clip time, and reading a clip's curves at a clip
// time. Streamed curves are read forward through the playback's key cache; dense curves are
// interpolated between two frames; constant curves are copied.
namespace velmoro
{
struct ClipTimeResult
{
    float time = 0.0f;           // seconds
    float normalizedTime = 0.0f; // 0 at the start time, 1 at the stop time
};

// Looping: u is the fractional part of t + cycleOffset with its sign (-0.25 stays -0.25), so a
// negative sum gives a time before startTime. Not looping: u is t clamped to [0, 1] and the
// cycle offset is unused. Reverse then turns u into 1 - u. The clip time is
// startTime + u × (stopTime - startTime).
ClipTimeResult ClipTime(float stateTime, float startTime, float stopTime, float cycleOffset, bool loop, bool reverse);

// Brings the key cache to `time`: every streamed curve's entry becomes its last key at or
// before it. Sampling the last time again reads nothing; an earlier time restarts from the
// first frame. A frame whose header or keys do not fit in the stream ends it, and a time past
// the last frame keeps the cache as it is. A time that is not finite places nothing and makes
// the next time start from the first frame.
void UpdateKeyCache(const Clip& clip, ClipPlayback& playback, float time);

// Updates the key cache, then writes the value of every streamed curve at `time` into
// destination[0 … curveCount - 1]. A curve without a key yet evaluates its zeroed entry: 0.
void EvaluateStreamedCurves(const Clip& clip, ClipPlayback& playback, float time, float* destination);

// Every curve in curve-index order: streamed, dense, then the playback's first constantCount
// constant curves. `buffer` holds at least that many floats.
void SampleClip(const Clip& clip, float time, ClipPlayback& playback, float* buffer);

// The value of curve `curveIndex` alone, equal to the matching entry of SampleClip. An index
// beyond the clip's curves gives 0.
float SampleClipCurve(const Clip& clip, float time, ClipPlayback& playback, uint32_t curveIndex);
}
