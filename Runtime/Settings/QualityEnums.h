#pragma once

// The modes a quality level sets for shadows and skinning.

// How the shadow cascades follow the camera; stored as int, other numbers clamped into these.
enum ShadowProjection : int
{
    kShadowProjectionCloseFit = 0,
    kShadowProjectionStableFit = 1
};

// Which shadows a level lets lights cast; a level stores it as int and clamps other numbers into
// these.
enum ShadowQuality : int
{
    kShadowQualityDisable = 0,
    kShadowQualityHardOnly = 1,
    kShadowQualityAll = 2  // hard and soft
};

// The size of shadow maps, each step halving the one above; a level stores it as int and clamps
// other numbers into these.
enum ShadowResolution : int
{
    kShadowResolutionLow = 0,
    kShadowResolutionMedium = 1,
    kShadowResolutionHigh = 2,
    kShadowResolutionVeryHigh = 3
};

// Bones per vertex for skinning; stored as int, other numbers clamped into 1 to 4 with 3 as 2.
enum BlendWeights : int
{
    kOneBone = 1,
    kTwoBones = 2,
    kFourBones = 4
};

// The indices of the six default levels. A project's list may hold other levels, so a level is
// selected by its int index and numbers outside the list are clamped into it.
enum QualityLevel : int
{
    kQualityLevelFastest = 0,
    kQualityLevelFast = 1,
    kQualityLevelSimple = 2,
    kQualityLevelGood = 3,
    kQualityLevelBeautiful = 4,
    kQualityLevelFantastic = 5
};
