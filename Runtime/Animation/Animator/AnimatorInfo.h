#pragma once

#include <cstdint>

// The records an Animator reports its layers in, laid out as the managed records scripts get.

// A state of a layer as of the last evaluation.
struct AnimatorStateInfo
{
    int32_t nameHash = 0;       // the state's name ID
    int32_t pathHash = 0;       // the ID of its full path
    float normalizedTime = 0.0f; // cycles played; the integer part counts completed loops
    float length = 0.0f;        // seconds
    int32_t tagHash = 0;
    int32_t loop = 0;           // 1 for a looping state
};

// The transition a layer runs.
struct AnimatorTransitionInfo
{
    int32_t nameHash = 0;
    int32_t userNameHash = 0;
    float normalizedTime = 0.0f;
};

// One clip a state plays, with its share of the layer's pose.
struct AnimationInfo
{
    int32_t clipInstanceID = 0; // 0 when the clip no longer exists
    float weight = 0.0f;
};

static_assert(sizeof(AnimatorStateInfo) == 24 && sizeof(AnimatorTransitionInfo) == 12 && sizeof(AnimationInfo) == 8,
              "the managed records are read and written whole");
