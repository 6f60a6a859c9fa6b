#pragma once

#include <cstdint>

namespace velmoro
{
// What the evaluation of one clip of a layer reads of its state, built per clip.
struct ClipEvalInput
{
    float time = 0.0f;         // the state's normalized time
    float previousTime = 0.0f; // its normalized time at the previous evaluation
    int32_t targetIndex = 0;   // 0 the motion transform, 1 the body root, 2 to 5 a goal
    float targetTime = 1.0f;   // normalized
    bool reverse = false;
    bool mirror = false;
    float cycleOffset = 0.0f;  // the clip's cycle offset in its state, added to the clip's own
};
}
