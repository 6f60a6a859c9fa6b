#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "ScriptComponentFixture.h"
#include "Support/SerializeRoundTrip.h"
#include "Tests/Runtime/Animation/Controller/ClipControllerBuilder.h"
#include "Tests/Runtime/Animation/MinimalHumanoid.h"
#include "Tests/Runtime/Animation/StoredClip.h"

// "OnAnimatorIK" reaches the scripts of a humanoid Animator once per evaluation for each
// controller layer that asks for an IK pass, with the layer's index.
namespace
{
uint32_t TextHash(const std::string& text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
}

class AnimatorIKMessageTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        body = &MakeGameObject("Body");
        AddMinimalHumanoidBones(*body->GetTransform(), [this](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
            return Add(parent, name, position);
        });
        HumanDescription description;
        for (const std::string& name : m_Names)
            description.human.push_back({name.c_str(), name.c_str(), HumanLimitDescription()});
        avatar = Make<Avatar>();
        ASSERT_EQ(AvatarBuilder::BuildAvatar(*avatar, *body, description, AvatarBuilder::kHumanoid, AvatarBuilder::kReadTransformPose), "");
    }
    void TearDown() override
    {
        for (auto object = m_Made.rbegin(); object != m_Made.rend(); ++object)
            DestroyAndDeleteObject(*object);
        ScriptComponentTest::TearDown();
    }

    template<class T>
    T* Make()
    {
        T* const object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(object);
        return object;
    }

    Transform& Add(Transform& parent, const std::string& name, Vector3f position)
    {
        Transform& child = *MakeGameObject(name.c_str()).GetTransform();
        child.SetParent(&parent);
        child.SetLocalPosition(position);
        m_Names.push_back(name);
        return child;
    }

    // One state per layer, each playing a clip that moves the hips' x; IK passes as given.
    AnimatorController& Controller(const std::vector<bool>& ikPasses)
    {
        AnimatorController& controller = *Make<AnimatorController>();
        velmoro::ControllerConstant* const constant =
            BuildClipController(controller.GetAllocator(), std::vector<uint32_t>(ikPasses.size(), 1));
        for (size_t l = 0; l < ikPasses.size(); ++l)
            constant->m_LayerArray[l]->m_IKPass = ikPasses[l];
        controller.SetAsset(constant, 0);
        AnimationClipList clips(kMemAnimation);
        for (size_t l = 0; l < ikPasses.size(); ++l)
        {
            StoredClip stored;
            stored.animationType = 2;
            stored.genericBindings = {{TextHash("Hips"), 1, 0, 4, 0, 0}};
            stored.constantValues = {};
            stored.deltaCount = 3;
            AnimationClip& clip = *Make<AnimationClip>();
            ReadObject(clip, stored.Bytes());
            clips.push_back(PPtr<AnimationClip>(&clip));
        }
        controller.SetAnimationClips(clips);
        controller.AwakeAfterLoad(kDidLoadFromDisk);
        return controller;
    }

    Tamso::GameObject* body = nullptr;
    Avatar* avatar = nullptr;

private:
    std::vector<std::string> m_Names;
    std::vector<Object*> m_Made;
};

struct IKCase
{
    const char* name;
    std::vector<bool> ikPasses;
    const char* trace; // for two evaluations
};

const IKCase kIKCases[] = {
    {"SecondOfTwoLayers", {false, true}, "OnAnimatorIK 1;OnAnimatorIK 1;"},
    {"BothLayers", {true, true}, "OnAnimatorIK 0;OnAnimatorIK 1;OnAnimatorIK 0;OnAnimatorIK 1;"},
    {"NoLayer", {false}, ""},
};

class AnimatorIKMessages : public AnimatorIKMessageTest, public testing::WithParamInterface<IKCase>
{
};

TEST_P(AnimatorIKMessages, ArriveOncePerEvaluationForEachIKLayer)
{
    AddScript(*body, "IKProbe");
    Animator& animator = *Make<Animator>();
    animator.Reset();
    body->AddComponentInternal(&animator);
    animator.SetRuntimeAnimatorController(&Controller(GetParam().ikPasses));
    animator.SetAvatar(avatar);
    ASSERT_TRUE(animator.IsHuman());
    TakeTrace();
    animator.Update(0.1f);
    animator.Update(0.1f);
    EXPECT_EQ(TakeTrace(), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorIKMessages, testing::ValuesIn(kIKCases),
                         [](const testing::TestParamInfo<IKCase>& info) { return std::string(info.param.name); });
}
