#pragma once

// What a matrix built from a transform's scales must expect. 0: no scale. Bits 1 and 2 are
// never both set in a result.
enum TransformType
{
    kNoScaleTransform = 0,
    TransformTypeUniformScale = 1,      // uniform scale other than 1
    TransformTypeNonUniformScale = 2,   // non-uniform scale
    TransformTypeOddNegativeScale = 4   // an odd number of mirroring scales
};

// The int parameter of "OnTransformChanged".
enum TransformChangeFlags
{
    TransformChangePosition = 1,
    TransformChangeRotation = 2,
    TransformChangeScale = 8,
    TransformChangeAnimatePhysics = 16,  // written by an animation that moves physics bodies
    TransformChangeParent = 0x20,
    TransformChangeAll = 0x2b
};

enum SetParentOption
{
    SetParentKeepWorldPose = 1,  // keep the world position, rotation and scale
    SetParentSilent = 8          // send no change notification
};
