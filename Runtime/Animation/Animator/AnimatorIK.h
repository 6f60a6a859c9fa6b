#pragma once

#include "Runtime/Animation/Eval/Human/HumanBones.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Files/PPtr.h"

class Avatar;
struct AnimatorMemory;
namespace velmoro
{
struct HumanGoal;
struct HumanPose;
}

// An Animator's IK pose and humanoid settings as scripts steer them: the IK goals 0 to 3 (left
// foot, right foot, left hand, right hand) and the look-at of the pose the "OnAnimatorIK"
// handlers set, the feet pivot and the mass centre, and the root and body of the pose; rotations
// as scripts see them. Any other goal logs "Invalid Goal Index"; without memory the getters give
// their defaults (identity and zero) and the setters do nothing.
class AnimatorIK
{
public:
    AnimatorIK(AnimatorMemory& memory, const PPtr<Avatar>& avatar) : m_Memory(memory), m_Avatar(avatar) {}

    Vector3f GetIKPosition(velmoro::HumanGoalIndex goal) const;
    void SetIKPosition(velmoro::HumanGoalIndex goal, const Vector3f& position);
    Quaternionf GetIKRotation(velmoro::HumanGoalIndex goal) const;
    void SetIKRotation(velmoro::HumanGoalIndex goal, const Quaternionf& rotation);
    float GetIKPositionWeight(velmoro::HumanGoalIndex goal) const;
    void SetIKPositionWeight(velmoro::HumanGoalIndex goal, float weight);
    float GetIKRotationWeight(velmoro::HumanGoalIndex goal) const;
    void SetIKRotationWeight(velmoro::HumanGoalIndex goal, float weight);
    void SetLookAtPosition(const Vector3f& position);
    void SetLookAtClampWeight(float weight) { SetLookAtWeight(LookAtWeight::kClamp, weight); }
    void SetLookAtBodyWeight(float weight) { SetLookAtWeight(LookAtWeight::kBody, weight); }
    void SetLookAtHeadWeight(float weight) { SetLookAtWeight(LookAtWeight::kHead, weight); }
    void SetLookAtEyesWeight(float weight) { SetLookAtWeight(LookAtWeight::kEyes, weight); }
    // The pose the IK pass solves for, with the goal rotations in stored form; null without memory.
    const velmoro::HumanPose* GetIKPose() const;
    float GetFeetPivotActive() const;
    void SetFeetPivotActive(float active);
    bool GetStabilizeFeet() const;
    void SetStabilizeFeet(bool stabilize);
    bool GetLayersAffectMassCenter() const;
    void SetLayersAffectMassCenter(bool affect);
    float GetPivotWeight() const;
    Vector3f GetPivotPosition() const;
    // The avatar's, in metres (0 without one), and its human scale (1 without one).
    float GetLeftFeetBottomHeight() const;
    float GetRightFeetBottomHeight() const;
    float GetHumanScale() const;

    // The root and, on a humanoid, the body of the IK pose.
    Vector3f GetRootPosition() const;
    void SetRootPosition(const Vector3f& position);
    Quaternionf GetRootRotation() const;
    void SetRootRotation(const Quaternionf& rotation);
    // The last controller stage's gravity weight.
    float GetGravityWeight() const;
    Vector3f GetBodyPosition() const;
    void SetBodyPosition(const Vector3f& position);
    Quaternionf GetBodyRotation() const;
    void SetBodyRotation(const Quaternionf& rotation);

private:
    // The parts of the look-at weight, in its order: the clamp, then the body's, head's and eyes'
    // shares.
    enum class LookAtWeight
    {
        kClamp,
        kBody,
        kHead,
        kEyes
    };
    void SetLookAtWeight(LookAtWeight part, float weight);
    // The goal's record after the goal check, or null.
    velmoro::HumanGoal* GetGoal(velmoro::HumanGoalIndex goal) const;
    bool IsHumanoid() const;

    AnimatorMemory& m_Memory;
    const PPtr<Avatar>& m_Avatar;
};
