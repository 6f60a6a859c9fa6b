#pragma once

#include <string>

#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Scene/Transform.h"

// A standing figure below a root transform, every transform named like the human bone it plays
// (hips one metre up, legs, spine, chest, neck, head and arms), and the human description that
// maps them. Transforms come from `makeChild` (parent, name) so that the caller's fixture owns them.
template<class MakeChild>
HumanDescription BuildHumanoidRig(Transform& root, MakeChild&& makeChild)
{
    HumanDescription description;
    const auto bone = [&](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
        Transform& child = makeChild(parent, name.c_str());
        child.SetLocalPosition(position);
        const EngineString boneName(name.c_str());
        description.human.push_back({boneName, boneName, HumanLimitDescription()});
        return child;
    };
    Transform& hips = bone(root, "Hips", {0, 1, 0});
    for (const float x : {-1.0f, 1.0f})
    {
        const std::string side = x < 0 ? "Left" : "Right";
        bone(bone(bone(hips, side + "UpperLeg", {0.1f * x, -0.05f, 0}), side + "LowerLeg", {0, -0.45f, 0}), side + "Foot",
             {0, -0.45f, 0});
    }
    Transform& chest = bone(bone(hips, "Spine", {0, 0.1f, 0}), "Chest", {0, 0.2f, 0});
    bone(bone(chest, "Neck", {0, 0.25f, 0}), "Head", {0, 0.1f, 0});
    for (const float x : {-1.0f, 1.0f})
    {
        const std::string side = x < 0 ? "Left" : "Right";
        bone(bone(bone(chest, side + "UpperArm", {0.2f * x, 0.2f, 0}), side + "LowerArm", {0.3f * x, 0, 0}), side + "Hand",
             {0.25f * x, 0, 0});
    }
    return description;
}
