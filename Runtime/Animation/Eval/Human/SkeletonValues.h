#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"

// A skeleton pose to and from the value slots that animate its nodes.
namespace velmoro
{
// For each of `nodeCount` nodes, its t, q and s into the slots of its binding that are not -1.
void SkeletonPoseToValues(uint32_t nodeCount, const SkeletonPose& pose, const TransformValueBinding* bindings,
                          ValueArray& values);
// For each node from `firstNode` on that `humanMap` does not claim (entry -1, or no map): each
// of t, q and s from its slot, or from the default pose where the binding has -1.
void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                          const TransformValueBinding* bindings, SkeletonPose& pose, const int32_t* humanMap,
                          uint32_t firstNode);
}
