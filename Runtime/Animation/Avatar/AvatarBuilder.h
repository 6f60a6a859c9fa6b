#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"

class Avatar;
namespace Tamso
{
class GameObject;
}

// Muscle limits of one human bone, in degrees per axis (x, y, z).
struct HumanLimitDescription
{
    Vector3f min = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f max = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f center = Vector3f(0.0f, 0.0f, 0.0f); // not used by the build
    float axisLength = 0.0f;                       // not used by the build
    bool modified = false;                         // false: the bone keeps its default limits
};

// Which transform (by name) plays which human bone (by its human-model name).
struct HumanBoneDescription
{
    EngineString transformName;
    EngineString humanName;
    HumanLimitDescription limit;
};

// A transform's place in the reference pose, by the transform's name.
struct SkeletonBoneDescription
{
    EngineString name;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f scale = Vector3f(1.0f, 1.0f, 1.0f);
    bool transformModified = false;
};

struct HumanDescription
{
    std::vector<HumanBoneDescription, stl_allocator<HumanBoneDescription, kMemAnimation>> human;
    std::vector<SkeletonBoneDescription, stl_allocator<SkeletonBoneDescription, kMemAnimation>> skeleton;
    float armTwist = 0.5f;
    float foreArmTwist = 0.5f;
    float upperLegTwist = 0.5f;
    float legTwist = 0.5f;
    float armStretch = 0.05f;
    float legStretch = 0.05f;
    float feetSpacing = 0.0f;
    EngineString rootMotionTransformName; // generic avatars; empty: no root motion
};

// Builds avatars from a game object's hierarchy: one skeleton node per transform below and
// including the game object's (named by the CRC-32 of its path), the reference and default
// poses, and a human mapped onto it (humanoid) or the chain to a root-motion transform
// (generic). The description is checked first; the first failing check ends the build with
// its message and leaves the avatar untouched.
namespace AvatarBuilder
{
enum AvatarType
{
    kGeneric = 2,
    kHumanoid = 3
};

enum BuildFlags : uint32_t
{
    kReadTransformPose = 1,  // the transforms' current local poses under the reference pose
    kSkeletonListOnly = 256  // only the transforms the description's skeleton list names
};

// "" on success, else "AvatarBuilder '<game object>': <what failed>".
EngineString BuildAvatar(Avatar& avatar, Tamso::GameObject& gameObject, const HumanDescription& description, AvatarType type,
                         uint32_t flags);
}
