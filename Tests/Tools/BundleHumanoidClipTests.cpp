#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BundleRoundTrip.h"
#include "LogCapture.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/MinimalHumanoid.h"
#include "Tools/DataBuilder/HumanoidDescription.h"

// Humanoid clips baked by the data builder from their muscle curves for the humanoid avatar
// of their file: the fifteen required bones of a figure standing with its arms out.
namespace
{
using namespace velmoro;

std::string HumanoidModelLines()
{
    std::string lines = "  gameobject Model\n";
    const auto bone = [&lines](const std::string& name, const std::string& parent, const char* position) {
        lines += "  gameobject " + name + "\n  parent " + parent + "\n  position " + position + "\n";
    };
    bone("Hips", "Model", "0 1 0");
    bone("Spine", "Hips", "0 0.2 0");
    bone("Head", "Spine", "0 0.5 0");
    for (const std::string side : {"Left", "Right"})
    {
        const bool left = side == "Left";
        bone(side + "UpperLeg", "Hips", left ? "-0.1 -0.05 0" : "0.1 -0.05 0");
        bone(side + "LowerLeg", side + "UpperLeg", "0 -0.45 0");
        bone(side + "Foot", side + "LowerLeg", "0 -0.45 0");
        bone(side + "UpperArm", "Spine", left ? "-0.2 0.4 0" : "0.2 0.4 0");
        bone(side + "LowerArm", side + "UpperArm", left ? "-0.3 0 0" : "0.3 0 0");
        bone(side + "Hand", side + "LowerArm", left ? "-0.25 0 0" : "0.25 0 0");
    }
    lines += "  avatar ModelAvatar Model\n  avatartype 3\n  avatarflags 1\n";
    for (const char* name : {"Hips", "Spine", "Head", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg",
                             "RightFoot", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand"})
        lines += std::string("  humanbone ") + name + " " + name + "\n";
    return lines;
}

// The left arm from its muscle's middle up to its limit and back over two seconds.
const char* const kRaiseLines = "  animationclip Raise\n"
                                "  animationtype 3\n"
                                "  clipavatar ModelAvatar\n"
                                "  wrapmode 2\n"
                                "  samplerate 10\n"
                                "  musclecurve Left Arm Down-Up\n"
                                "  key 0 0\n"
                                "  key 1 1\n"
                                "  key 2 0\n";

uint32_t NameHash(const char* text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text, std::strlen(text)));
}

class BundleHumanoidClipTest : public BundleRoundTripTest
{
protected:
    // The clip's sampled value of a muscle-clip slot at a frame.
    static float Sample(const ClipMuscleConstant& constant, int32_t slot, int32_t frame)
    {
        const DenseClip& dense = constant.m_Clip->m_DenseClip;
        return dense.m_SampleArray[size_t(frame) * dense.m_CurveCount + uint32_t(constant.m_IndexArray[slot])];
    }
};

TEST_F(BundleHumanoidClipTest, AHumanoidClipTakesItsMuscleCurvesAndTheBakedBodyRootAndGoals)
{
    ASSERT_TRUE(Write("file sharedassets80.assets\n" + HumanoidModelLines() + kRaiseLines));
    const std::vector<AnimationClip*> clips = ReadObjects<AnimationClip>("sharedassets80.assets");
    ASSERT_EQ(clips.size(), 1u);
    const AnimationClip& clip = *clips[0];
    EXPECT_EQ(clip.GetAnimationType(), AnimationClip::kHumanoid);
    const ClipMuscleConstant* const constant = clip.GetMuscleClip();
    ASSERT_NE(constant, nullptr);
    EXPECT_TRUE(constant->m_LoopTime);
    EXPECT_EQ(constant->m_StopTime, 2.0f);
    ASSERT_EQ(constant->m_Clip->m_DenseClip.m_FrameCount, 21);

    // The body root, the four goals and the one muscle, each bound as a muscle curve by its name.
    const int32_t raise = kMuscleCurveStart + 36; // "Left Arm Down-Up"
    ASSERT_STREQ(MuscleClipCurveName(raise), "Left Arm Down-Up");
    for (int32_t slot = 0; slot < kMuscleClipCurveCount; ++slot)
    {
        const bool baked = (slot >= kRootCurveStart && slot < kMuscleCurveStart) || slot == raise;
        EXPECT_EQ(constant->m_IndexArray[slot] != -1, baked) << MuscleClipCurveName(slot);
    }
    const dynamic_array<GenericBinding>& bindings = clip.GetBindingConstant().genericBindings;
    ASSERT_EQ(bindings.size(), 36u);
    const GenericBinding& muscle = bindings[size_t(constant->m_IndexArray[raise])];
    EXPECT_EQ(muscle.attribute, NameHash("Left Arm Down-Up"));
    EXPECT_EQ(muscle.classID, 95);
    EXPECT_EQ(muscle.customType, kMuscleCurveCustomType);

    // The muscle as keyed; the body root at the centre of mass, about one unit of the human's
    // scale (the reference pose's centre of mass height) up, upright; the left hand goal on the
    // left, raised well over where it starts when the muscle is at its top.
    EXPECT_EQ(Sample(*constant, raise, 0), 0.0f);
    EXPECT_NEAR(Sample(*constant, raise, 10), 1.0f, 1e-6f);
    EXPECT_NEAR(Sample(*constant, kRootCurveStart + 1, 0), 1.0f, 0.05f);
    EXPECT_NEAR(Sample(*constant, kRootCurveStart + 6, 0), 1.0f, 1e-5f);
    const int32_t leftHand = kGoalCurveStart + kTransformCurveCount * 2;
    const float startY = Sample(*constant, leftHand + 1, 0);
    EXPECT_LT(Sample(*constant, leftHand, 0), -0.2f);
    EXPECT_GT(Sample(*constant, leftHand + 1, 10), startY + 0.3f);
    EXPECT_NEAR(Sample(*constant, leftHand + 1, 20), startY, 1e-4f) << "the last frame is the first again";
    // With all muscles at 0 the figure is symmetric: the right hand mirrors the left (within the
    // muscles' approximations, a few millimetres).
    const int32_t rightHand = kGoalCurveStart + kTransformCurveCount * 3;
    EXPECT_NEAR(Sample(*constant, rightHand, 0), -Sample(*constant, leftHand, 0), 0.01f);
    EXPECT_NEAR(Sample(*constant, rightHand + 1, 0), startY, 0.01f);
    EXPECT_NEAR(Sample(*constant, rightHand + 2, 0), Sample(*constant, leftHand + 2, 0), 0.01f);
    // The clip starts at its first frame's root and feet.
    EXPECT_NEAR(constant->m_StartX.t.y, Sample(*constant, kRootCurveStart + 1, 0), 1e-6f);
}

// The clip read back plays on a figure of the same bones through the avatar read back: the left
// hand rises as the muscle does.
TEST_F(BundleHumanoidClipTest, TheBakedClipPlaysOnTheHumanoidAndRaisesItsHand)
{
    ASSERT_TRUE(Write("file sharedassets83.assets\n" + HumanoidModelLines() + kRaiseLines +
                      "  animatorcontroller Raising\n  controllerlayer Base\n  controllerstate Raise Raise\n"));
    const std::vector<AnimatorController*> controllers = ReadObjects<AnimatorController>("sharedassets83.assets");
    const std::vector<Avatar*> avatars = ReadObjects<Avatar>("sharedassets83.assets");
    ASSERT_EQ(controllers.size(), 1u);
    ASSERT_EQ(avatars.size(), 1u);
    const auto make = [](const char* name, Transform* parent, Vector3f position) -> Transform& {
        Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        Transform& transform = *gameObject.GetTransform();
        if (parent != nullptr)
            transform.SetParent(parent);
        transform.SetLocalPosition(position);
        return transform;
    };
    Transform& root = make("Figure", nullptr, Vector3f(0, 0, 0));
    Transform* leftHand = nullptr;
    AddMinimalHumanoidBones(root, [&](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
        Transform& bone = make(name.c_str(), &parent, position);
        if (name == "LeftHand")
            leftHand = &bone;
        return bone;
    });
    Animator& animator = *static_cast<Animator*>(AddComponent(*root.GetGameObject(), ClassID(Animator), nullptr, nullptr));
    animator.SetApplyRootMotion(false);
    animator.SetAvatar(avatars[0]);
    animator.SetRuntimeAnimatorController(controllers[0]);
    ASSERT_TRUE(animator.IsHuman());
    std::vector<float> heights;
    for (int step = 0; step < 3; ++step)
    {
        animator.Update(step == 0 ? 0.0f : 0.5f);
        heights.push_back(leftHand->GetPosition().y);
    }
    EXPECT_GT(heights[1], heights[0] + 0.1f);
    EXPECT_GT(heights[2], heights[1] + 0.1f);
    DestroyGameObjectHierarchy(*root.GetGameObject());
}

TEST_F(BundleHumanoidClipTest, AHumanoidClipOfAnUnknownCurveOrWithoutItsAvatarIsRefused)
{
    LogCapture log;
    EXPECT_FALSE(Write("file sharedassets81.assets\n" + HumanoidModelLines() +
                       "  animationclip Wave\n  animationtype 3\n  clipavatar ModelAvatar\n  musclecurve Left Arm Waving\n  key 0 0\n"));
    EXPECT_TRUE(log.Contains("the humanoid clip 'Wave' animates 'Left Arm Waving', which is no muscle-clip curve of the Animator"))
        << log.Text();
    EXPECT_FALSE(Write("file sharedassets82.assets\n" + HumanoidModelLines() +
                       "  animationclip Wave\n  animationtype 3\n  clipavatar Nobody\n  musclecurve Left Arm Down-Up\n  key 0 0\n"));
    EXPECT_TRUE(log.Contains("the humanoid clip 'Wave' names no avatar 'Nobody' of this file")) << log.Text();
}

// The humanoid of the format's documentation builds as written: its avatar is human, both
// clips are baked for it with the muscles they name, the controller holds its states.
TEST_F(BundleHumanoidClipTest, TheDocumentedHumanoidExampleBuilds)
{
    std::string text = kHumanoidDescriptionExample;
    const std::string firstLine = "file sharedassets0.assets";
    ASSERT_EQ(text.rfind(firstLine, 0), 0u);
    text.replace(0, firstLine.size(), "file sharedassets84.assets");
    LogCapture log;
    ASSERT_TRUE(Write(text)) << log.Text();
    const std::vector<Avatar*> avatars = ReadObjects<Avatar>("sharedassets84.assets");
    ASSERT_EQ(avatars.size(), 1u);
    ASSERT_NE(avatars[0]->GetAsset(), nullptr);
    EXPECT_TRUE(avatars[0]->GetAsset()->IsHuman());
    const std::vector<AnimationClip*> clips = ReadObjects<AnimationClip>("sharedassets84.assets");
    ASSERT_EQ(clips.size(), 2u);
    BuildMuscleClipCurveNames();
    int32_t spread = -1;
    for (int32_t slot = 0; slot < kMuscleClipCurveCount; ++slot)
        spread = std::strcmp(MuscleClipCurveName(slot), "LeftHand.Index.Spread") == 0 ? slot : spread;
    ASSERT_NE(spread, -1);
    for (const AnimationClip* clip : clips)
    {
        EXPECT_EQ(clip->GetAnimationType(), AnimationClip::kHumanoid) << clip->GetName();
        ASSERT_NE(clip->GetMuscleClip(), nullptr) << clip->GetName();
        EXPECT_EQ(clip->GetMuscleClip()->m_IndexArray[spread] != -1, std::strcmp(clip->GetName(), "Wave") == 0) << clip->GetName();
    }
    const std::vector<AnimatorController*> controllers = ReadObjects<AnimatorController>("sharedassets84.assets");
    ASSERT_EQ(controllers.size(), 1u);
    const velmoro::ControllerConstant* const block = controllers[0]->GetAsset();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->m_LayerCount, 1u);
    ASSERT_EQ(block->m_StateMachineArray[0]->m_StateConstantCount, 2u);
    EXPECT_EQ(block->m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantCount, 1u);

    // As the documentation says: a humanoid clip needs its avatar, and muscle names go on
    // 'musclecurve' lines.
    const size_t clipAvatar = text.find("  clipavatar HeroAvatar\n");
    ASSERT_NE(clipAvatar, std::string::npos);
    std::string withoutAvatar = text;
    withoutAvatar.erase(clipAvatar, std::strlen("  clipavatar HeroAvatar\n"));
    withoutAvatar.replace(0, std::strlen("file sharedassets84.assets"), "file sharedassets85.assets");
    EXPECT_FALSE(Write(withoutAvatar));
    EXPECT_TRUE(log.Contains("the humanoid clip 'Rest' names no avatar '' of this file")) << log.Text();
    BundleDescription description;
    EngineString error;
    EXPECT_FALSE(ParseBundleDescription("file a\n  animationclip Wave\n  floatcurve . Animator Left Arm Down-Up\n", description, error));
    EXPECT_EQ(error, "line 3: 'floatcurve' needs a path, a class and a property");
}
}
