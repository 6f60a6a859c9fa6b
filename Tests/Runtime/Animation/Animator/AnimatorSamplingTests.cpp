/*
 * Samples single clips at chosen times on Animators built by the shared fixture and looks at the
 * transforms and components the sample wrote. Most tests put a bone or object in a known wrong
 * state first, sample, and then compare, so that a sample that wrote nothing is noticed. A false
 * return from SampleClip means that the clip's curves still have to be sampled, which
 * SampleAnimation does for the same GameObject. The humanoid tests build a rig below the character
 * and turn it into an Avatar, which decides whether the same Animator samples as a generic or a
 * human one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AnimatorTestSupport.h"
#include "HumanoidRig.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Animation/Animator/AnimatorMemoryPacking.h"
#include "Runtime/Animation/Bindings/AnimationClipBindingConstant.h"
#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"

namespace
{
// Flattens the Animator's memory into plain bytes, so that two moments can be compared with one
// vector comparison.
std::vector<uint8_t> PackedMemory(const Animator& animator)
{
    // The static block is shared by all calls, so the bytes are copied out before returning; a
    // pointer into it would change with the next call. It holds 65536 bytes.
    alignas(16) static uint8_t block[1 << 16];
    const size_t size = GetPackedAnimatorMemorySize(*animator.GetMemory());
    EXPECT_LE(size, sizeof(block));
    PackAnimatorMemoryInto(*animator.GetMemory(), block);
    return std::vector<uint8_t>(block, block + size);
}

class AnimatorSamplingTest : public AnimatorTest
{
protected:
    // The Animator's own clip, which moves the cube and switches the lamp off.
    AnimationClip& AnimatorClip(Animator& animator)
    {
        // Takes the first clip of the controller unchecked, so the Animator needs a controller
        // with at least one clip.
        AnimationClip* const clip = animator.GetRuntimeAnimatorController()->GetAnimationClips()[0];
        return *clip;
    }
};

TEST_F(AnimatorSamplingTest, ASampleDependsOnlyOnItsTimeAndLeavesTheAnimatorsOwnState)
{
    Animator& animator = AddAnimator(*character, &MakeController());
    // The update moves the Animator away from its initial state, so the comparison at the end is
    // made against memory that is in use.
    animator.Update(0.3f);
    const std::vector<uint8_t> memory = PackedMemory(animator);
    const Vector3f delta = animator.GetUpdate().GetDeltaPosition();
    AnimationClip& clip = AnimatorClip(animator);
    ASSERT_TRUE(animator.SampleClip(clip, 0.75f));
    const Vector3f once = cube->GetLocalPosition();
    EXPECT_FALSE(lamp->GetGameObject()->IsSelfActive());
    // The lamp is switched on again so that the repeated sample at 0.75 has to switch it off
    // itself; otherwise the first sample's effect would satisfy the check below.
    lamp->GetGameObject()->SetActive(true);
    ASSERT_TRUE(animator.SampleClip(clip, 0.25f));
    // The sample at 0.25 must move the cube elsewhere, or the equality after going back to 0.75
    // would prove nothing.
    EXPECT_NE(once, cube->GetLocalPosition());
    ASSERT_TRUE(animator.SampleClip(clip, 0.75f));
    EXPECT_EQ(once, cube->GetLocalPosition());
    EXPECT_FALSE(lamp->GetGameObject()->IsSelfActive());
    EXPECT_EQ(memory, PackedMemory(animator));
    EXPECT_EQ(delta, animator.GetUpdate().GetDeltaPosition());
    // Sampling may move the cube below the character but not the character itself.
    EXPECT_EQ(Vector3f(0, 0, 0), character->GetTransform()->GetLocalPosition());
}

TEST_F(AnimatorSamplingTest, TheGameObjectsAnimatorSamplesItsClipsAndCurvesSampleTheRest)
{
    Animator& animator = AddAnimator(*character, &MakeController());
    AnimationClip& clip = AnimatorClip(animator);
    // The free function and the direct call must agree: the position from SampleAnimation is kept,
    // and sampling the Animator at the same time has to give exactly that position.
    SampleAnimation(*character, clip, 0.75f, kWrapDefault);
    const Vector3f sampled = cube->GetLocalPosition();
    animator.SampleClip(clip, 0.75f);
    EXPECT_EQ(sampled, cube->GetLocalPosition());

    // A legacy clip is not the Animator's: it allocates nothing and the curves place the cube.
    AnimationClip& legacy = MakeClip("Slide");
    AddPositionCurve(legacy, "Cube", VectorKeys({{0.0f, Vector3f(0, 0, 0)}, {1.0f, Vector3f(0, 4, 0)}}));
    // Drops what the samples above allocated; only then does an empty allocator show that the
    // refused clip allocated nothing.
    animator.ClearSamplingSet();
    EXPECT_FALSE(animator.SampleClip(legacy, 0.5f));
    EXPECT_EQ(nullptr, animator.GetSamplingAllocator().GetHead());
    SampleAnimation(*character, legacy, 0.5f, kWrapDefault);
    // Half way between the keys at y = 0 and y = 4 the curve gives y = 2.
    EXPECT_EQ(Vector3f(0, 2, 0), cube->GetLocalPosition());
}

TEST_F(AnimatorSamplingTest, TwoSampledFieldsOfOneComponentWakeItOnceWithModeZero)
{
    AnimatedFields* fields = nullptr;
    // The call also sets `fields` to the component whose two fields the clip animates.
    Animator& animator = AnimateTwoFieldsOfTheCube(fields);
    ASSERT_TRUE(animator.SampleClip(AnimatorClip(animator), 0.5f));
    EXPECT_EQ(fields->speed, 2.5f);
    EXPECT_TRUE(fields->flag);
    // The list records one entry per wake, so a single 0 means one wake for both fields; waking
    // once per field would leave two entries.
    EXPECT_EQ(fields->awakeModes, std::vector<int>{0});
}

TEST_F(AnimatorSamplingTest, AClipWithoutMuscleClipIsLeftToTheCurvesAndPutsAHumanoidInTheDefaultHumanPose)
{
    const HumanDescription description =
        BuildHumanoidRig(*character->GetTransform(), [this](Transform& parent, const char* name) -> Transform& { return MakeChild(parent, name); });
    Avatar& avatar = static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
    ASSERT_EQ("", std::string(AvatarBuilder::BuildAvatar(avatar, *character, description, AvatarBuilder::kHumanoid,
                                                         AvatarBuilder::kReadTransformPose)
                                  .c_str()));
    Animator& animator = AddAnimator(*character, &MakeController());
    animator.SetAvatar(&avatar);
    // The bones are reached by child index, and the name checks make a change in the rig's order
    // fail here rather than in a later comparison.
    Transform& hips = *character->GetTransform()->GetChild(1);
    ASSERT_STREQ("Hips", hips.GetGameObject()->GetName());
    Transform& upperArm = *hips.GetChild(hips.GetChildrenCount() - 1)->GetChild(0)->GetChild(1);
    ASSERT_STREQ("LeftUpperArm", upperArm.GetGameObject()->GetName());

    AnimationClip& bare = MakeClip("Bare");
    bare.SetAnimationType(2);
    AddPositionCurve(bare, "Cube", VectorKeys({{0.0f, Vector3f(0, 0, 0)}, {1.0f, Vector3f(0, 0, 8)}}));
    // Whatever pose the bones had, the default human pose replaces it.
    std::vector<Vector3f> positions;
    std::vector<Quaternionf> rotations;
    // Two different starting poses are used so that a result depending on the old pose shows up as
    // a difference between the two rounds.
    for (const Vector3f& moved : {Vector3f(5, 5, 5), Vector3f(-3, 0, 1)})
    {
        hips.SetLocalPosition(moved);
        upperArm.SetLocalRotation(NormalizeSafe(Quaternionf(moved.x, 0.3f, 0.1f, 1.0f)));
        // The return is false although the call has already posed the bones: the false only leaves
        // the clip's curves to the caller.
        EXPECT_FALSE(animator.SampleClip(bare, 0.5f));
        positions.push_back(hips.GetLocalPosition());
        rotations.push_back(upperArm.GetLocalRotation());
    }
    EXPECT_EQ(positions[0], positions[1]);
    EXPECT_EQ(rotations[0], rotations[1]);
    // The hips must also have left the second starting position, so the second sample did write
    // them.
    EXPECT_NE(Vector3f(-3, 0, 1), positions[1]);
    SampleAnimation(*character, bare, 0.5f, kWrapDefault);
    // The cube's curve runs from z = 0 to z = 8 in one second, so 0.5 gives z = 4.
    EXPECT_EQ(Vector3f(0, 0, 4), cube->GetLocalPosition());

    // A humanoid clip poses the bones through its muscles, whatever they held.
    AnimationClip& walk = MakeClip("Walk");
    ReadClipBytes(walk, StoredClip().Bytes());
    // Emptied so that indexes 0 and 1 below mean the two rounds of the muscle clip and not those
    // of the bare clip.
    rotations.clear();
    for (const float x : {0.9f, -0.4f})
    {
        upperArm.SetLocalRotation(NormalizeSafe(Quaternionf(x, 0.3f, 0.1f, 1.0f)));
        EXPECT_TRUE(animator.SampleClip(walk, 0.5f));
        rotations.push_back(upperArm.GetLocalRotation());
    }
    EXPECT_EQ(rotations[0], rotations[1]);
}

// A humanoid clip that also turns one human bone through a generic rotation curve: the curve is
// written over the human pose, as an update writes it, so the bone holds what a generic Animator
// samples for it.
TEST_F(AnimatorSamplingTest, AGenericCurveOnAHumanBoneIsWrittenOverTheHumanPose)
{
    const HumanDescription description =
        BuildHumanoidRig(*character->GetTransform(), [this](Transform& parent, const char* name) -> Transform& { return MakeChild(parent, name); });
    Transform& hips = *character->GetTransform()->GetChild(1);
    Transform& upperArm = *hips.GetChild(hips.GetChildrenCount() - 1)->GetChild(0)->GetChild(1);
    ASSERT_STREQ("LeftUpperArm", upperArm.GetGameObject()->GetName());
    StoredClip stored;
    // The binding names the bone by the hash of its path below the character, so the path has to
    // match the rig's hierarchy.
    stored.genericBindings = {{AnimatorTextHash("Hips/Spine/Chest/LeftUpperArm"), kBindingRotationAttribute, 0, ClassID(Transform), 0, 0}};
    AnimatorController& controller = MakeController(stored);
    Animator& animator = AddAnimator(*character, &controller);
    AnimationClip& clip = AnimatorClip(animator);

    // Sampled before the avatar is set, while the Animator is still generic: this gives the
    // reference rotation. Setting the avatar earlier would make both samples human and the
    // comparison empty.
    SampleAnimation(*character, clip, 0.5f, kWrapDefault);
    const Quaternionf generic = upperArm.GetLocalRotation();
    Avatar& avatar = static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
    ASSERT_EQ("", std::string(AvatarBuilder::BuildAvatar(avatar, *character, description, AvatarBuilder::kHumanoid,
                                                         AvatarBuilder::kReadTransformPose)
                                  .c_str()));
    animator.SetAvatar(&avatar);
    // Turns the arm away from the reference, which it still holds from the first sample, so that
    // equality can only come from a new write.
    upperArm.SetLocalRotation(NormalizeSafe(Quaternionf(0.9f, 0.3f, 0.1f, 1.0f)));
    SampleAnimation(*character, clip, 0.5f, kWrapDefault);
    EXPECT_EQ(generic, upperArm.GetLocalRotation());
}
}
