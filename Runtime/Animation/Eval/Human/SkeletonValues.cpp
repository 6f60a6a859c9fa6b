/*
 * Moves transforms between a skeleton pose and the flat value arrays, with a binding per node that
 * says which position, quaternion and scale entries belong to it.
 */
#include "Runtime/Animation/Eval/Human/SkeletonValues.h"

namespace velmoro
{
void SkeletonPoseToValues(uint32_t nodeCount, const SkeletonPose& pose, const TransformValueBinding* bindings,
                          ValueArray& values)
{
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const math::xform& x = pose.m_X[i];
        // An index of -1 marks an unbound channel; the value arrays are then left as they are for
        // it.
        if (bindings[i].m_PositionIndex != -1)
            values.m_PositionValues[bindings[i].m_PositionIndex] = x.t;
        if (bindings[i].m_QuaternionIndex != -1)
            values.m_QuaternionValues[bindings[i].m_QuaternionIndex] = x.q;
        if (bindings[i].m_ScaleIndex != -1)
            values.m_ScaleValues[bindings[i].m_ScaleIndex] = x.s;
    }
}

void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                          const TransformValueBinding* bindings, SkeletonPose& pose, const int32_t* humanMap,
                          uint32_t firstNode)
{
    for (uint32_t i = firstNode; i < skeleton.m_Count; ++i)
    {
        // Nodes mapped to the human keep whatever the pose already holds, so their transforms may
        // be written before or after this call.
        if (humanMap != nullptr && humanMap[i] != -1)
            continue;
        const TransformValueBinding& binding = bindings[i];
        const math::xform& fallback = defaultPose.m_X[i];
        math::xform& x = pose.m_X[i];
        // Each channel falls back by itself: a node with just a rotation bound takes translation
        // and scale from the default pose.
        x.t = binding.m_PositionIndex != -1 ? values.m_PositionValues[binding.m_PositionIndex] : fallback.t;
        x.q = binding.m_QuaternionIndex != -1 ? values.m_QuaternionValues[binding.m_QuaternionIndex] : fallback.q;
        x.s = binding.m_ScaleIndex != -1 ? values.m_ScaleValues[binding.m_ScaleIndex] : fallback.s;
    }
}
}
