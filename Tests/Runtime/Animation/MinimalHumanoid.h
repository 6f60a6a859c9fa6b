#pragma once

#include <string>

#include "Runtime/Math/Vector3.h"

class Transform;

// The fifteen required human bones of a standing humanoid below its body: hips, spine, head and
// each side's upper leg, lower leg, foot, upper arm, lower arm and hand, placed in metres from
// their parents. add(parent, name, localPosition) makes one bone and returns its transform.
template<class AddBone>
void AddMinimalHumanoidBones(Transform& body, AddBone&& add)
{
    Transform& hips = add(body, std::string("Hips"), Vector3f(0, 1, 0));
    Transform& spine = add(hips, std::string("Spine"), Vector3f(0, 0.2f, 0));
    add(spine, std::string("Head"), Vector3f(0, 0.5f, 0));
    for (const std::string side : {"Left", "Right"})
    {
        const float x = side == "Left" ? -1.0f : 1.0f;
        Transform& upperLeg = add(hips, side + "UpperLeg", Vector3f(0.1f * x, -0.05f, 0));
        add(add(upperLeg, side + "LowerLeg", Vector3f(0, -0.45f, 0)), side + "Foot", Vector3f(0, -0.45f, 0));
        Transform& upperArm = add(spine, side + "UpperArm", Vector3f(0.2f * x, 0.4f, 0));
        add(add(upperArm, side + "LowerArm", Vector3f(0.3f * x, 0, 0)), side + "Hand", Vector3f(0.25f * x, 0, 0));
    }
}
