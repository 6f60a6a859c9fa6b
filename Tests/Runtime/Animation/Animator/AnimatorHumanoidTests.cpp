/*
 * Builds a small humanoid figure with an avatar and checks what its Animator answers about bones,
 * body pose, feet heights and recording. The fixture fills one name-to-transform map that supplies
 * both the avatar's bone mapping and the transforms the tests expect back. The avatar must be
 * built after the hierarchy stands and be set before the Animator initialises, since binding
 * matches the two. Tests that change the avatar or the hierarchy initialise again before they look
 * at bones. Most of them end by checking that the log stayed empty, so a refusal has to be silent
 * as well as correct.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AnimatorScriptFixture.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanBones.h"
#include "Runtime/Animation/Avatar/HumanTrait.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// A figure "Body" with the required bones, each transform named like its human bone, a
// humanoid avatar of it and an Animator playing a controller through that avatar.
class AnimatorHumanoidTest : public AnimatorScriptTest
{
protected:
    // The order matters: the base fixture comes first, then the transforms, then the avatar built
    // from them, and last the Animator that binds through that avatar.
    void SetUp() override
    {
        AnimatorScriptTest::SetUp();
        body = &MakeGameObject("Body");
        Transform& hips = Add(*body->GetTransform(), "Hips", {0, 1, 0});
        Transform& spine = Add(hips, "Spine", {0, 0.2f, 0});
        Add(spine, "Head", {0, 0.5f, 0});
        for (const char* side : {"Left", "Right"})
        {
            // The sign mirrors the limbs: the left upper arm sits at x = -0.2 and the right one at
            // 0.2, while the legs' y offsets are the same on both sides.
            const float x = std::string(side) == "Left" ? -1.0f : 1.0f;
            Transform& upperLeg = Add(hips, std::string(side) + "UpperLeg", {0.1f * x, -0.05f, 0});
            Transform& lowerLeg = Add(upperLeg, std::string(side) + "LowerLeg", {0, -0.45f, 0});
            Add(lowerLeg, std::string(side) + "Foot", {0, -0.45f, 0});
            Transform& upperArm = Add(spine, std::string(side) + "UpperArm", {0.2f * x, 0.3f, 0});
            Transform& lowerArm = Add(upperArm, std::string(side) + "LowerArm", {0.3f * x, 0, 0});
            Add(lowerArm, std::string(side) + "Hand", {0.25f * x, 0, 0});
        }
        // A bone of the figure that no human bone maps to.
        prop = &MakeChild(Named("Spine"), "Prop");
        // Each human bone is mapped to the transform of the same name with default limits. The
        // prop was made with MakeChild rather than Add, so it is not in the map and gets no entry
        // here.
        HumanDescription description;
        for (const auto& [name, transform] : m_Transforms)
            description.human.push_back({EngineString(name.c_str()), EngineString(name.c_str()), HumanLimitDescription()});
        avatar = &static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
        // BuildAvatar returns an error text, and an empty one means success. The final check in
        // this function relies on a usable avatar, so a failure stops the setup here.
        ASSERT_EQ(AvatarBuilder::BuildAvatar(*avatar, *body, description, AvatarBuilder::kHumanoid, 0), "");
        animator = &AddAnimator(*body, &MakeController());
        animator->SetAvatar(avatar);
        ASSERT_TRUE(animator->EnsureInitialized());
    }
    // Records the child under its name, which Named and the avatar's bone mapping both depend on.
    // Names must be unique within the figure, because a second child of the same name would
    // replace the first in the map.
    Transform& Add(Transform& parent, const std::string& name, Vector3f position)
    {
        Transform& child = MakeChild(parent, name.c_str());
        child.SetLocalPosition(position);
        m_Transforms[name] = &child;
        return child;
    }
    // Uses at() so that a misspelt name throws instead of quietly adding a null transform to the
    // map.
    Transform& Named(const std::string& name) { return *m_Transforms.at(name); }

    Tamso::GameObject* body = nullptr;
    Transform* prop = nullptr;
    Avatar* avatar = nullptr;
    Animator* animator = nullptr;

private:
    std::map<std::string, Transform*> m_Transforms;
};

TEST_F(AnimatorHumanoidTest, HumanBonesAnswerTheirTransformsAndOthersNone)
{
    EXPECT_TRUE(animator->IsHuman());
    EXPECT_TRUE(animator->IsOptimizable());
    EXPECT_EQ(animator->GetBoneTransform(velmoro::kLeftHand), &Named("LeftHand"));
    EXPECT_EQ(animator->GetBoneTransform(velmoro::kHead), &Named("Head"));
    // The figure has no chest, so a valid human bone without a transform gives null just as the
    // numbers 30, 99 and -1 do. The empty log at the end shows that none of these is reported as
    // an error.
    for (const int bone : {int(velmoro::kChest), 30, 99, -1})
        EXPECT_EQ(animator->GetBoneTransform(bone), nullptr) << bone;
    EXPECT_TRUE(animator->IsBoneTransform(&Named("LeftFoot")));
    EXPECT_FALSE(animator->IsBoneTransform(cube));
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(AnimatorHumanoidTest, BonesAreTheTransformsBoundToTheSkeletonNotEverySkeletonNode)
{
    // A humanoid binds its human bones only.
    EXPECT_TRUE(animator->IsBoneTransform(&Named("Spine")));
    // The prop hangs below the mapped spine, yet being under a bone does not make it one.
    EXPECT_FALSE(animator->IsBoneTransform(prop));
    // A generic avatar of the same figure binds none.
    Avatar& generic = static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
    ASSERT_EQ(AvatarBuilder::BuildAvatar(generic, *body, HumanDescription(), AvatarBuilder::kGeneric, 0), "");
    // The avatar is swapped on the same Animator, so EnsureInitialized has to bind again before
    // the answers reflect the generic one.
    animator->SetAvatar(&generic);
    ASSERT_TRUE(animator->EnsureInitialized());
    EXPECT_FALSE(animator->IsHuman());
    for (const char* name : {"Hips", "LeftFoot", "Head"})
        EXPECT_FALSE(animator->IsBoneTransform(&Named(name))) << name;
    EXPECT_FALSE(animator->IsBoneTransform(prop));
    EXPECT_EQ(animator->GetBoneTransform(velmoro::kHips), nullptr);
    EXPECT_TRUE(log.Text().empty()) << log.Text();
}

TEST_F(AnimatorHumanoidTest, WithoutHierarchyTheBonesAreTheRootsChildrenBoundAtInitialization)
{
    // An optimized figure keeps a few bones exposed below its root, the rest gone from the
    // scene; the stored form of its Animator has the transform hierarchy flag last.
    for (const char* exposed : {"Head", "LeftHand"})
        ASSERT_TRUE(Named(exposed).SetParent(body->GetTransform()));
    // The flag is changed through a write and a read of the whole object. This depends on it being
    // the last byte of the stored form, so a field added behind it would break the test.
    std::vector<uint8_t> bytes = WriteObject(*animator);
    bytes.back() = 0;
    ReadObject(*animator, bytes);
    // Taking the avatar away and giving it back makes EnsureInitialized bind afresh, with the flag
    // off and the children as they now stand.
    animator->SetAvatar(nullptr);
    animator->SetAvatar(avatar);
    ASSERT_TRUE(animator->EnsureInitialized());
    ASSERT_FALSE(animator->GetHasTransformHierarchy());
    ASSERT_EQ(animator->GetAvatarRoot(), body->GetTransform());
    for (const auto& [bone, name] : std::vector<std::pair<int, const char*>>{
             {velmoro::kHips, "Hips"}, {velmoro::kHead, "Head"}, {velmoro::kLeftHand, "LeftHand"}})
    {
        EXPECT_EQ(animator->GetBoneTransform(bone), &Named(name)) << name;
        EXPECT_TRUE(animator->IsBoneTransform(&Named(name))) << name;
    }
    // Bones deeper down are not the Animator's to place, nor one exposed after it bound.
    ASSERT_TRUE(Named("RightHand").SetParent(body->GetTransform()));
    for (const auto& [bone, name] : std::vector<std::pair<int, const char*>>{{velmoro::kLeftFoot, "LeftFoot"},
                                                                             {velmoro::kRightHand, "RightHand"}})
    {
        EXPECT_EQ(animator->GetBoneTransform(bone), nullptr) << name;
        EXPECT_FALSE(animator->IsBoneTransform(&Named(name))) << name;
    }
    EXPECT_TRUE(log.Text().empty()) << log.Text();
}

TEST_F(AnimatorHumanoidTest, AHumanoidKeepsItsBodyPoseAndItsFeetHeightsGoWithTheAvatar)
{
    animator->GetIK().SetBodyPosition(Vector3f(1, 2, 3));
    // The rotation is normalised when set: (0, 0, 0, 2) has length 2 and reads back as (0, 0, 0,
    // 1).
    animator->GetIK().SetBodyRotation(Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(animator->GetIK().GetBodyPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(animator->GetIK().GetBodyRotation(), Quaternionf(0, 0, 0, 1));
    // The foot's frame is given a length, as an imported avatar would have.
    const velmoro::Human& human = *avatar->GetAsset()->m_Human;
    velmoro::Skeleton& skeleton = *human.m_Skeleton;
    // The foot's length is reached in three steps: human bone to skeleton node, node to axes
    // index, index to axes entry. The index is checked first because a negative one would reach in
    // front of the array.
    const int32_t axes = skeleton.m_Node[human.m_HumanBoneIndex[velmoro::kLeftFoot]].m_AxesId;
    ASSERT_GE(axes, 0);
    // This writes into the avatar's own data, and the next line sees 0.08 without a new
    // initialisation, so the height is read from the avatar at each call.
    skeleton.m_AxesArray[axes].m_Length = 0.08f;
    EXPECT_EQ(animator->GetIK().GetLeftFeetBottomHeight(), 0.08f);
    // With the avatar gone both heights fall back to 0 and the Animator no longer counts as
    // optimizable, all without initialising again.
    DestroyNow(*avatar);
    EXPECT_EQ(animator->GetIK().GetLeftFeetBottomHeight(), 0.0f);
    EXPECT_EQ(animator->GetIK().GetRightFeetBottomHeight(), 0.0f);
    EXPECT_FALSE(animator->IsOptimizable());
}

TEST_F(AnimatorHumanoidTest, WritesDuringPlaybackOrBackwardRecordingAreRefusedSilently)
{
    // Type number 1 makes "Weight" a float parameter. This test adds its own Animator on another
    // object and leaves the humanoid one alone.
    AnimatorController& controller = MakeLayeredController({1}, 1, {BuiltLayer{}}, {{AnimatorTextHash("Weight"), 1}});
    Animator& recording = AddAnimator(*character, &controller);
    ASSERT_TRUE(recording.EnsureInitialized());
    const uint32_t weight = AnimatorTextHash("Weight");
    recording.GetRecording().StartRecording(10);
    EXPECT_EQ(recording.GetParameters().SetFloat(weight, 1.0f), kParameterOk);
    // A negative speed while recording locks the parameters: the 1.0 set before it is kept and the
    // 2.0 after it is refused.
    recording.SetSpeed(-1.0f);
    EXPECT_EQ(recording.GetParameters().SetFloat(weight, 2.0f), kParameterLockedByRecorder);
    // Reporting this particular result must write nothing, which the empty log at the end
    // confirms.
    recording.GetParameters().ReportParameterError(kParameterLockedByRecorder, "Weight");
    float value = 0.0f;
    EXPECT_EQ(recording.GetParameters().GetFloat(weight, value), kParameterOk);
    EXPECT_EQ(value, 1.0f);
    // The speed is made positive again and one step of 0.1 is recorded before playback starts.
    recording.SetSpeed(1.0f);
    recording.Update(0.1f);
    recording.GetRecording().StopRecording();
    recording.GetRecording().StartPlayback();
    // "Weight" is a float, yet setting it as a bool answers with the lock and not with a type
    // error, so the lock takes precedence. Reading stays allowed during playback.
    EXPECT_EQ(recording.GetParameters().SetBool(weight, true), kParameterLockedByRecorder);
    EXPECT_EQ(recording.GetParameters().GetFloat(weight, value), kParameterOk);
    EXPECT_TRUE(log.Text().empty()) << log.Text();
}
}
