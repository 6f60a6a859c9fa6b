/*
 * Checks the muscle-space functions of Avatar: roll rotations, roll removal, muscle limits, bone
 * lookup and human parameters. The fixture builds a small human in its own allocator and hands it
 * to an avatar with SetAsset; the tests then call the avatar and compare with hand-computed
 * rotations, or edit the axes inside its asset first. Bones that lack a node or a frame, and
 * avatars without an asset, must give neutral answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanBones.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Tests/Runtime/Animation/Controller/ControllerTestSupport.h"

namespace
{
using namespace velmoro;

// Finger bones are numbered after the 24 body bones, 15 to a hand: left 24 to 38, right 39 to 53.
constexpr int32_t kLeftThumbProximal = 24;
constexpr int32_t kRightThumbProximal = 39;
constexpr int32_t kLeftIndexProximal = 27;

void ExpectRotationNear(const Quaternionf& actual, float x, float y, float z, float w)
{
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
    EXPECT_NEAR(actual.w, w, 1e-5f);
}

Quaternionf Normalized(float x, float y, float z, float w)
{
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    return Quaternionf(x / length, y / length, z / length, w / length);
}

// A human of four nodes: the hips (node 0), the left upper leg (1) and the spine (2), each
// with a frame of limits -1 and 1 radian, and the chest (3) without frame; the neck names a
// node the skeleton does not hold. The left hand maps its thumb to the spine node and its
// index finger outside the skeleton; there is no right hand.
class AvatarMuscleSpaceTest : public ControllerTest
{
protected:
    // The axis type goes into all three frames when the human is built, so a test of another type
    // needs another avatar.
    Avatar& HumanAvatar(uint32_t axisType = 3)
    {
        Skeleton* const skeleton = CreateSkeleton(4, 3, m_Allocator);
        for (uint32_t n = 0; n < 4; ++n)
        {
            skeleton->m_Node[n].m_ParentId = int32_t(n) - 1;
            skeleton->m_Node[n].m_AxesId = n < 3 ? int32_t(n) : -1;
            skeleton->m_ID[n] = 100 + n;
            // Node 3 has no frame of its own and writes frame 0 a second time with the same
            // values, which keeps the index inside the array of three.
            Axes& axes = skeleton->m_AxesArray[n < 3 ? n : 0];
            axes.m_Limit.m_Min = math::float4(-1, -1, -1, 0);
            axes.m_Limit.m_Max = math::float4(1, 1, 1, 0);
            axes.m_Type = axisType;
            axes.m_Length = 0.5f;
        }
        SkeletonPose* const pose = CreateSkeletonPose(*skeleton, m_Allocator);
        Human* const human = CreateHuman(skeleton, pose, 0, 0, m_Allocator);
        human->m_HumanBoneIndex[kHips] = 0;
        human->m_HumanBoneIndex[kLeftUpperLeg] = 1;
        human->m_HumanBoneIndex[kSpine] = 2;
        human->m_HumanBoneIndex[kChest] = 3;
        human->m_HumanBoneIndex[kNeck] = 99;
        Hand* const hand = CreateHand(m_Allocator);
        // A hand counts its bones from its own thumb, so slot 0 is bone 24 and bone 27 is slot 3.
        // Node 77 does not exist among the four nodes.
        hand->m_HandBoneIndex[0] = 2;
        hand->m_HandBoneIndex[kLeftIndexProximal - kLeftThumbProximal] = 77;
        human->m_LeftHand.Set(hand);
        human->m_HasLeftHand = true;
        AvatarConstant* const constant = CreateAvatarConstant(skeleton, pose, pose, human, nullptr, -1, math::xform(), m_Allocator);
        Avatar& avatar = NewAvatar();
        avatar.SetAsset(*constant, {});
        return avatar;
    }
    Avatar& NewAvatar()
    {
        // Produced objects belong to the fixture, which destroys them in its destructor body,
        // before its allocator and the base fixture go away.
        m_Avatars.push_back(static_cast<Avatar*>(Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
        return *m_Avatars.back();
    }
    ~AvatarMuscleSpaceTest() override
    {
        for (Avatar* avatar : m_Avatars)
            DestroyAndDeleteObject(avatar);
    }
    // Takes a frame index, which equals the node index for nodes 0 to 2 only. The reference points
    // into the avatar's own asset, so edits affect its later answers.
    static Axes& AxesOf(Avatar& avatar, int32_t node)
    {
        return avatar.GetAsset()->m_Human->m_Skeleton->m_AxesArray[node];
    }

    memory::ChainedAllocator m_Allocator{4096};
    std::vector<Avatar*> m_Avatars;
};

TEST_F(AvatarMuscleSpaceTest, TheRollMuscleTurnsAboutXByItsLimitedAngle)
{
    Avatar& avatar = HumanAvatar();
    ExpectRotationNear(avatar.GetZYRoll(kSpine, Vector3f(0, 0, 0)), 0, 0, 0, 1);
    // A full muscle reaches the limit of 1 radian; the quaternion holds the half angle, sin 0.5 =
    // 0.479426 and cos 0.5 = 0.877583.
    ExpectRotationNear(avatar.GetZYRoll(kSpine, Vector3f(1, 0, 0)), 0.479426f, 0, 0, 0.877583f);
    // The limit is chosen by the muscle's sign, the axis sign applied afterwards.
    Axes& axes = AxesOf(avatar, 2);
    axes.m_Limit.m_Min.x = -0.5f;
    axes.m_Limit.m_Max.x = 1.1f;
    axes.m_Sgn.x = -2.0f;
    // The muscle 0.3 is positive and takes the maximum: 0.3 * 1.1 = 0.33. The axis sign -2 only
    // flips it to -0.33 and does not double it. Normalizing (tan(a/2), 0, 0, 1) gives the rotation
    // by a about x.
    const float t = std::tan(-0.33f / 2.0f);
    const Quaternionf expected = Normalized(t, 0, 0, 1);
    ExpectRotationNear(avatar.GetZYRoll(kSpine, Vector3f(0.3f, 0, 0)), expected.x, expected.y, expected.z, expected.w);
}

struct PostQCase
{
    uint32_t axisType;
    Quaternionf expected;
};

TEST_F(AvatarMuscleSpaceTest, TheRollIsRemovedByEachAxisType)
{
    const Quaternionf q = Normalized(1, 2, 3, 9);
    // Type 0 drops x and normalizes the rest. Types 1 and 2 also end with x = 0 but fold it into
    // w, sqrt((1 + 81) / 95) = 0.929063, and they differ in how y and z are turned. Type 3 leaves
    // a small x.
    const PostQCase cases[] = {
        {0, Normalized(0, 2, 3, 9)},
        {1, Quaternionf(0, 0.169951f, 0.328571f, 0.929063f)},
        {2, Quaternionf(0, 0.237931f, 0.283251f, 0.929063f)},
        {3, Quaternionf(-0.054773f, 0.150284f, 0.338019f, 0.927447f)},
    };
    for (const PostQCase& c : cases)
    {
        SCOPED_TRACE(c.axisType);
        Avatar& avatar = HumanAvatar(c.axisType);
        const Quaternionf result = avatar.GetZYPostQ(kSpine, Quaternionf(0, 0, 0, 1), q);
        ExpectRotationNear(result, c.expected.x, c.expected.y, c.expected.z, c.expected.w);
    }
}

TEST_F(AvatarMuscleSpaceTest, ASwingAloneSurvivesAndARollAloneVanishes)
{
    Avatar& avatar = HumanAvatar(1);
    // 0.2 is the half angle, so each input turns by 0.4 radian about one axis. The turn about x is
    // pure roll and leaves the identity; those about y and z come back unchanged.
    const float s = std::sin(0.2f), c = std::cos(0.2f);
    const Quaternionf identity(0, 0, 0, 1);
    ExpectRotationNear(avatar.GetZYPostQ(kSpine, identity, Quaternionf(s, 0, 0, c)), 0, 0, 0, 1);
    ExpectRotationNear(avatar.GetZYPostQ(kSpine, identity, Quaternionf(0, s, 0, c)), 0, s, 0, c);
    ExpectRotationNear(avatar.GetZYPostQ(kSpine, identity, Quaternionf(0, 0, s, c)), 0, 0, s, c);
}

TEST_F(AvatarMuscleSpaceTest, MuscleLimitsAreSetInRadiansOnTheMusclesAxis)
{
    Avatar& avatar = HumanAvatar();
    // Muscle 18 drives the z axis of the left upper leg, which is node 1. The arguments are
    // degrees: -90 is stored as -1.5707963 and 50 as 0.8726646, while the x limits stay as they
    // were.
    avatar.SetMuscleMinMax(18, -90, 50);
    const Axes& leg = AxesOf(avatar, 1);
    EXPECT_FLOAT_EQ(leg.m_Limit.m_Min.z, -1.5707963f);
    EXPECT_FLOAT_EQ(leg.m_Limit.m_Max.z, 0.8726646f);
    EXPECT_EQ(leg.m_Limit.m_Min.x, -1.0f);
    // Numbers outside the muscles must change nothing; 20 degrees would otherwise show up as about
    // 0.35 instead of 1.
    for (const int32_t muscle : {-1, 92, 1000})
        avatar.SetMuscleMinMax(muscle, 10, 20);
    EXPECT_EQ(AxesOf(avatar, 0).m_Limit.m_Max.x, 1.0f);
}

TEST_F(AvatarMuscleSpaceTest, BonesWithoutNodeOrFrameAnswerTheNeutralValues)
{
    Avatar& avatar = HumanAvatar();
    EXPECT_EQ(avatar.GetHumanSkeletonIndex(kSpine), 2);
    // The thumb is found through the left hand's own index array and shares node 2 with the spine.
    EXPECT_EQ(avatar.GetHumanSkeletonIndex(kLeftThumbProximal), 2);
    // A missing hand, an index outside the skeleton and a bone outside the model map to none.
    for (const int32_t bone : {kRightThumbProximal, kRightThumbProximal + 14, kLeftIndexProximal, int32_t(kNeck), -1, 54})
        EXPECT_EQ(avatar.GetHumanSkeletonIndex(bone), -1) << bone;
    // Three ways to have no frame: the chest has a node without axes, the neck names a node that
    // does not exist, and the right hand is absent. The neutral values are length 0, signs of 1
    // and the identity rotation.
    for (const int32_t bone : {int32_t(kChest), int32_t(kNeck), kRightThumbProximal})
    {
        SCOPED_TRACE(bone);
        EXPECT_EQ(avatar.GetAxisLength(bone), 0.0f);
        EXPECT_EQ(avatar.GetLimitSign(bone), Vector3f(1, 1, 1));
        EXPECT_EQ(avatar.GetPreRotation(bone), Quaternionf(0, 0, 0, 1));
        EXPECT_EQ(avatar.GetPostRotation(bone), Quaternionf(0, 0, 0, 1));
        EXPECT_EQ(avatar.GetZYRoll(bone, Vector3f(1, 1, 1)), Quaternionf(0, 0, 0, 1));
    }
    EXPECT_EQ(avatar.GetAxisLength(kSpine), 0.5f);
}

TEST_F(AvatarMuscleSpaceTest, ParametersSetTheHumansTwistsStretchesAndSpacing)
{
    Avatar& avatar = HumanAvatar();
    // Parameters run from 0, the arm twist, to 6, the feet spacing. 7 and -1 fall outside, so the
    // forearm twist and leg stretch keep their defaults of 0.5 and 0.05.
    avatar.SetParameter(0, 0.3f);
    avatar.SetParameter(6, 0.1f);
    avatar.SetParameter(7, 0.9f);
    avatar.SetParameter(-1, 0.9f);
    const Human& human = *avatar.GetAsset()->m_Human;
    EXPECT_EQ(human.m_ArmTwist, 0.3f);
    EXPECT_EQ(human.m_FeetSpacing, 0.1f);
    EXPECT_EQ(human.m_ForeArmTwist, 0.5f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);

    // Without an asset there is no human to write to, so both setters must return quietly and the
    // roll is the identity.
    Avatar& empty = NewAvatar();
    empty.SetParameter(0, 0.3f);
    empty.SetMuscleMinMax(18, -90, 50);
    EXPECT_EQ(empty.GetZYRoll(kSpine, Vector3f(1, 0, 0)), Quaternionf(0, 0, 0, 1));
}
}
