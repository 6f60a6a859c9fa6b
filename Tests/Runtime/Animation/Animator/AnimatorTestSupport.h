#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/Controller/ClipControllerBuilder.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"
#include "Tests/Runtime/Animation/StoredClip.h"

inline uint32_t AnimatorTextHash(const char* text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text, std::strlen(text)));
}

// A character "Character" with a child "Cube" and its child "Lamp", an Animator on the
// character, and a controller of one state playing a generic clip that moves the cube (three
// sampled curves) and switches the lamp off (a constant curve of 0).
class AnimatorTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        character = &MakeGameObject("Character");
        cube = &MakeChild(*character->GetTransform(), "Cube");
        lamp = &MakeChild(*cube, "Lamp");
    }

    // The cube's position from the three sampled curves, then the given bindings over the
    // constant curves.
    static StoredClip CubeClip(std::vector<StoredClip::Binding> constantBindings, std::vector<float> constants)
    {
        StoredClip clip;
        clip.animationType = 2;
        clip.genericBindings = {{AnimatorTextHash("Cube"), 1, 0, 4, 0, 0}};
        clip.genericBindings.insert(clip.genericBindings.end(), constantBindings.begin(), constantBindings.end());
        clip.constantValues = std::move(constants);
        clip.deltaCount = uint32_t(3 + clip.constantValues.size());
        return clip;
    }
    static StoredClip CubeClip()
    {
        return CubeClip({{AnimatorTextHash("Cube/Lamp"), AnimatorTextHash("m_IsActive"), 0, 1, 0, 0}}, {0.0f});
    }

    AnimatorController& MakeController(bool withBlock = true) { return MakeController(CubeClip(), withBlock); }
    // With `ikPass`, the controller's layer asks for an IK pass.
    AnimatorController& MakeController(const StoredClip& stored, bool withBlock = true, bool ikPass = false)
    {
        AnimationClip& clip = MakeClip("Move");
        ReadClipBytes(clip, stored.Bytes());
        AnimatorController& controller = static_cast<AnimatorController&>(
            Track(*Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault)));
        if (withBlock)
        {
            velmoro::ControllerConstant* const constant = BuildClipController(controller.GetAllocator(), {1});
            constant->m_LayerArray[0]->m_IKPass = ikPass;
            controller.SetAsset(constant, 0);
        }
        AnimationClipList clips(kMemAnimation);
        clips.push_back(PPtr<AnimationClip>(&clip));
        controller.SetAnimationClips(clips);
        controller.AwakeAfterLoad(kDidLoadFromDisk);
        return controller;
    }

    Animator& AddAnimator(Tamso::GameObject& gameObject, RuntimeAnimatorController* controller)
    {
        Animator& animator = AddComponent<Animator>(gameObject);
        animator.SetRuntimeAnimatorController(controller);
        return animator;
    }

    // An Animator on the character whose clip sets two fields of one component of the cube (speed
    // 2.5, flag on), the component's wake modes cleared.
    Animator& AnimateTwoFieldsOfTheCube(AnimatedFields*& fields)
    {
        fields = &AddComponent<AnimatedFields>(*cube->GetGameObject());
        const uint32_t cubePath = AnimatorTextHash("Cube");
        AnimatorController& controller = MakeController(CubeClip(
            {{cubePath, AnimatorTextHash("speed"), 0, AnimatedFields::kClassID, 0, 0}, {cubePath, AnimatorTextHash("flag"), 0, AnimatedFields::kClassID, 0, 0}},
            {2.5f, -0.002f}));
        Animator& animator = AddAnimator(*character, &controller);
        fields->awakeModes.clear();
        return animator;
    }

    static void ReadClipBytes(AnimationClip& clip, const std::vector<uint8_t>& bytes);

    Tamso::GameObject* character = nullptr;
    Transform* cube = nullptr;
    Transform* lamp = nullptr;
};
