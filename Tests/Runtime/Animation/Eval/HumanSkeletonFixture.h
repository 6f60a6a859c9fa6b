/*
 * Builds a humanoid for the limb tests and keeps three poses of its human skeleton, all taken from
 * one counting allocator. The global pose is only a snapshot of the local one: a test that writes
 * local rotations has to call Refresh before it reads global transforms.
 */
#pragma once

#include <cmath>
#include <memory>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "TPoseHumanoid.h"
#include "TestAllocators.h"

// A T-pose humanoid with a local, a global and a work pose of its human skeleton, the local
// one at the reference pose and the global one made from it.
namespace velmoro::test
{
class HumanSkeletonFixture
{
public:
    explicit HumanSkeletonFixture(const TPoseOptions& options = TPoseOptions())
        : humanoid(std::make_unique<TPoseHumanoid>(allocator, options))
    {
        const Skeleton& skeleton = *humanoid->humanSkeleton;
        local = CreateSkeletonPose(skeleton, allocator);
        global = CreateSkeletonPose(skeleton, allocator);
        work = CreateSkeletonPose(skeleton, allocator);
        SkeletonPoseCopy(*humanoid->human->m_SkeletonPose, *local);
        Refresh();
    }
    // The poses go back to the allocator here, in the body, while the allocator and the humanoid
    // are still alive as members.
    ~HumanSkeletonFixture()
    {
        DestroySkeletonPose(work, allocator);
        DestroySkeletonPose(global, allocator);
        DestroySkeletonPose(local, allocator);
    }
    // The three poses are raw pointers freed by the destructor, so a copy would free them twice.
    HumanSkeletonFixture(const HumanSkeletonFixture&) = delete;
    HumanSkeletonFixture& operator=(const HumanSkeletonFixture&) = delete;

    void Refresh() { SkeletonPoseComputeGlobal(*humanoid->humanSkeleton, *local, *global); }
    int32_t Node(int32_t bone) const { return humanoid->Node(bone); }
    math::xform& L(int32_t bone) { return local->m_X[uint32_t(Node(bone))]; }
    math::xform& G(int32_t bone) { return global->m_X[uint32_t(Node(bone))]; }
    const Human& human() const { return *humanoid->human; }
    const Skeleton& skeleton() const { return *humanoid->humanSkeleton; }

    // Declared ahead of humanoid, so it is built before the constructor hands it over and outlives
    // everything allocated from it.
    CountingAllocator allocator;
    std::unique_ptr<TPoseHumanoid> humanoid;
    SkeletonPose* local;
    SkeletonPose* global;
    SkeletonPose* work;
};

// The angle of a rotation in radians.
inline float RotationAngle(const math::float4& q)
{
    // The absolute value gives q and -q the same angle, and the clamp keeps rounding above 1 from
    // turning acos into NaN.
    return 2.0f * std::acos(std::fmin(std::fabs(q.w) / std::sqrt(math::dot(q, q)), 1.0f));
}

inline bool FiniteRotation(const math::float4& q)
{
    // A squared length above 0.5 also rejects a rotation that collapsed towards zero.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) && math::dot(q, q) > 0.5f;
}
}
