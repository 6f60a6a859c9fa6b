/*
 * Checks that a damaged humanoid avatar is turned down and not evaluated. The fixture builds a
 * good avatar from a minimal figure, and a test takes its constant apart into a ConstantCopy that
 * it can alter. StoreAndRead sends the copy through serialization to reach the checks made on
 * reading, while the last test calls the consistency check directly. A table pairs each damage
 * with the fault text expected in the log. An unaltered copy on the same path is the control, and
 * PlayingMovesABone tells from the bones' poses whether the figure was animated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/HumanBones.h"
#include "Support/SerializeRoundTrip.h"
#include "Tests/Runtime/Animation/Controller/ClipControllerBuilder.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"
#include "Tests/Runtime/Animation/MinimalHumanoid.h"
#include "Tests/Runtime/Animation/StoredClip.h"

// Stored humanoid avatars damaged in one way each: reading refuses the constant (with the
// avatar's error naming what is wrong) wherever the humanoid passes would index outside an
// array, so that an Animator over it finds no human.
namespace
{
using namespace velmoro;

// The built avatar's constant taken apart into copies that a damage may change: the human, its
// skeleton's nodes and IDs, the human and reverse index arrays, a left hand.
struct ConstantCopy
{
    // Refers to the members below once Link has run, so a copy of the whole struct would need a
    // Link call of its own.
    AvatarConstant constant;
    Human human;
    Skeleton skeleton;
    std::vector<Node> nodes;
    std::vector<uint32_t> ids;
    SkeletonPose pose;
    std::vector<int32_t> humanIndex;
    std::vector<int32_t> reverseIndex;
    // Link does not attach this one. A damage that needs a hand sets it as the human's left or
    // right hand itself.
    Hand hand;

    explicit ConstantCopy(const AvatarConstant& built)
        : constant(built), human(*built.m_Human), skeleton(*built.m_Human->m_Skeleton), pose(*built.m_Human->m_SkeletonPose)
    {
        // The arrays are copied out as well as the structures, so that a damage changes these
        // vectors and leaves the built avatar as it was.
        nodes.assign(skeleton.m_Node.Get(), skeleton.m_Node.Get() + skeleton.m_Count);
        ids.assign(skeleton.m_ID.Get(), skeleton.m_ID.Get() + skeleton.m_Count);
        humanIndex.assign(built.m_HumanSkeletonIndexArray.Get(), built.m_HumanSkeletonIndexArray.Get() + built.m_HumanSkeletonIndexCount);
        reverseIndex.assign(built.m_HumanSkeletonReverseIndexArray.Get(),
                            built.m_HumanSkeletonReverseIndexArray.Get() + built.m_HumanSkeletonReverseIndexCount);
        Link();
    }
    // Points every copy at the others, after a damage resized one.
    void Link()
    {
        // This count covers the IDs too, so a damage that resizes nodes must resize ids to the
        // same length.
        skeleton.m_Count = uint32_t(nodes.size());
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
        human.m_Skeleton.Set(&skeleton);
        // The pose may shrink with the skeleton but not grow: cutting the nodes to one brings it
        // to 1, while added nodes would have no pose elements behind them.
        pose.m_Count = std::min(pose.m_Count, skeleton.m_Count);
        human.m_SkeletonPose.Set(&pose);
        constant.m_Human.Set(&human);
        constant.m_HumanSkeletonIndexCount = uint32_t(humanIndex.size());
        // An emptied vector may still return a non-null data(), so the pointer is cleared
        // explicitly to go with the count of 0.
        constant.m_HumanSkeletonIndexArray.Set(humanIndex.empty() ? nullptr : humanIndex.data());
        constant.m_HumanSkeletonReverseIndexCount = uint32_t(reverseIndex.size());
        constant.m_HumanSkeletonReverseIndexArray.Set(reverseIndex.empty() ? nullptr : reverseIndex.data());
    }
    // The bone must be mapped: an index of -1 would turn into a huge size_t and reach far outside
    // nodes.
    Node& BoneNode(int32_t bone) { return nodes[size_t(human.m_HumanBoneIndex[bone])]; }
    // Also the first index past the avatar skeleton, whose valid indices run from 0 to this count
    // less one.
    uint32_t AvatarNodeCount() const { return constant.m_AvatarSkeleton->m_Count; }
};

class AvatarDamageTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        body = &MakeGameObject("Body");
        // The callback runs for each bone of the minimal figure. It gives the transform the human
        // bone's name, so one string serves as both names in the description, and it keeps the
        // transform for the later pose comparison.
        AddMinimalHumanoidBones(*body->GetTransform(), [this](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
            Transform& child = MakeChild(parent, name.c_str());
            child.SetLocalPosition(position);
            description.human.push_back({name.c_str(), name.c_str(), HumanLimitDescription()});
            bones.push_back(&child);
            return child;
        });
        built = &NewAvatar();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use built
        // and its human without checking them again.
        ASSERT_EQ(AvatarBuilder::BuildAvatar(*built, *body, description, AvatarBuilder::kHumanoid, AvatarBuilder::kReadTransformPose), "");
        ASSERT_TRUE(built->IsHuman());
    }

    Avatar& NewAvatar() { return static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault))); }

    // The copy stored and read back into a new avatar.
    Avatar& StoreAndRead(ConstantCopy& copy)
    {
        // The damage may have resized or reallocated the vectors, so the pointers and counts are
        // refreshed before the constant is handed over.
        copy.Link();
        Avatar& damaged = NewAvatar();
        // The name is stored with the avatar. The avatar read back is never named here, yet the
        // expected error calls it 'Damaged', so the name has to come from the stored bytes.
        damaged.SetName("Damaged");
        damaged.SetAsset(copy.constant, built->GetPathTable());
        const std::vector<uint8_t> stored = WriteObject(damaged);
        Avatar& read = NewAvatar();
        ReadObject(read, stored);
        return read;
    }

    // An Animator on the figure playing a humanoid clip through the avatar, in one layer with an
    // IK pass, for three steps of both stages; whether any bone's local pose changed.
    bool PlayingMovesABone(Avatar& avatar)
    {
        AnimatorController& controller = static_cast<AnimatorController&>(
            Track(*Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault)));
        velmoro::ControllerConstant* const constant = BuildClipController(controller.GetAllocator(), {1});
        constant->m_LayerArray[0]->m_IKPass = true;
        controller.SetAsset(constant, 0);
        AnimationClip& clip = MakeClip("Walk");
        ReadObject(clip, StoredClip().Bytes());
        AnimationClipList clips(kMemAnimation);
        clips.push_back(PPtr<AnimationClip>(&clip));
        controller.SetAnimationClips(clips);
        controller.AwakeAfterLoad(kDidLoadFromDisk);
        // Taken before the animator's first step, as the comparison needs the untouched pose. The
        // bones are not put back afterwards, so a second call in one test would start from the
        // animated pose.
        std::vector<std::pair<Vector3f, Quaternionf>> before;
        for (const Transform* bone : bones)
            before.emplace_back(bone->GetLocalPosition(), bone->GetLocalRotation());
        Animator& animator = AddComponent<Animator>(*body);
        animator.SetRuntimeAnimatorController(&controller);
        animator.SetAvatar(&avatar);
        for (int step = 0; step < 3; ++step)
            animator.Update(0.1f);
        bool moved = false;
        for (size_t b = 0; b < bones.size(); ++b)
        {
            // The absolute dot product treats q and -q as the same rotation. It equals the cosine
            // of half the angle between the two, so the threshold of 0.9999 lets turns of up to
            // about 1.6 degrees pass as no movement.
            moved = moved || Magnitude(bones[b]->GetLocalPosition() - before[b].first) > 1e-4f ||
                    std::abs(Dot(bones[b]->GetLocalRotation(), before[b].second)) < 1.0f - 1e-4f;
        }
        return moved;
    }

    HumanDescription description;
    Tamso::GameObject* body = nullptr;
    std::vector<Transform*> bones;
    Avatar* built = nullptr;
};

TEST_F(AvatarDamageTest, TheUndamagedCopyReadsBackAsAHuman)
{
    // Serves as the control: storing and reading alone must log nothing, and the clip must be able
    // to move a bone, or the negative results of the damage cases would prove nothing.
    ConstantCopy copy(*built->GetAsset());
    LogCapture log;
    Avatar& read = StoreAndRead(copy);
    EXPECT_TRUE(read.IsHuman());
    EXPECT_TRUE(log.Text().empty()) << log.Text();
    EXPECT_TRUE(PlayingMovesABone(read)) << "the humanoid passes pose the figure";
}

struct DamageCase
{
    const char* name;
    // May resize the vectors freely, as StoreAndRead links the copy again afterwards.
    std::function<void(ConstantCopy&)> damage;
    // The text inside the parentheses of the logged error, matched in full.
    const char* fault;
};

// The fault text also fixes which check speaks first: hips set to -1 are reported as a wrong
// skeleton start, not as an unmapped bone. The out-of-range cases use the count itself, the first
// invalid index: with n nodes, 0 to n - 1 are valid and n is not.
const DamageCase kDamageCases[] = {
    {"RequiredBoneUnmapped", [](ConstantCopy& c) { c.human.m_HumanBoneIndex[kLeftFoot] = -1; }, "a required human bone is not mapped"},
    {"HipsUnmapped", [](ConstantCopy& c) { c.human.m_HumanBoneIndex[kHips] = -1; },
     "the human skeleton does not hold its root and then the hips"},
    {"HipsNotNodeOne", [](ConstantCopy& c) { c.human.m_HumanBoneIndex[kHips] = c.human.m_HumanBoneIndex[kSpine]; },
     "the human skeleton does not hold its root and then the hips"},
    {"OneNodeSkeleton",
     [](ConstantCopy& c) {
         // Everything else is cut to match, so that no other check applies: IDs and index array
         // also hold one element, and no bone refers to a removed node. What is left is a root
         // without hips at node 1.
         c.nodes.resize(1);
         c.ids.resize(1);
         c.humanIndex.resize(1);
         c.reverseIndex.clear();
         for (int32_t& index : c.human.m_HumanBoneIndex)
             index = -1;
     },
     "the human skeleton does not hold its root and then the hips"},
    {"BodyBoneWithoutAxes", [](ConstantCopy& c) { c.BoneNode(kSpine).m_AxesId = -1; }, "a mapped human bone has no axes"},
    {"FingerBoneWithoutAxes",
     [](ConstantCopy& c) {
         // Slot 0 of the hand refers to node 0, a valid index, so the range check passes and only
         // the missing axes can be at fault.
         c.nodes[0].m_AxesId = -1;
         c.hand.m_HandBoneIndex[0] = 0;
         c.human.m_LeftHand.Set(&c.hand);
     },
     "a mapped finger bone has no axes"},
    {"SkeletonIndexWithoutAvatarNode", [](ConstantCopy& c) { c.humanIndex[3] = -1; }, "a human skeleton node has no avatar node"},
    {"SkeletonIndexShort", [](ConstantCopy& c) { c.humanIndex.pop_back(); }, "the human skeleton index does not fit the human skeleton"},
    {"BoneIndexOutOfRange", [](ConstantCopy& c) { c.human.m_HumanBoneIndex[kHead] = int32_t(c.nodes.size()); },
     "a human bone index is out of range"},
    {"HandIndexOutOfRange",
     [](ConstantCopy& c) {
         // The same hand structure serves as the right hand here, so the cases cover both sides.
         c.hand.m_HandBoneIndex[4] = int32_t(c.nodes.size());
         c.human.m_RightHand.Set(&c.hand);
     },
     "a hand bone index is out of range"},
    {"ReverseIndexOutOfRange", [](ConstantCopy& c) { c.reverseIndex[0] = int32_t(c.nodes.size()); },
     "a reverse human skeleton index is out of range"},
    {"RootMotionIndexOutOfRange", [](ConstantCopy& c) { c.constant.m_RootMotionBoneIndex = int32_t(c.AvatarNodeCount()); },
     "the root-motion bone index is out of range"},
};

class StoredAvatarDamage : public AvatarDamageTest, public testing::WithParamInterface<DamageCase>
{
};

TEST_P(StoredAvatarDamage, IsRefusedWithTheAvatarsErrorAndTheAnimatorFindsNoHuman)
{
    ConstantCopy copy(*built->GetAsset());
    GetParam().damage(copy);
    // Must exist before the avatar is read, because the error is logged during StoreAndRead.
    LogCapture log;
    Avatar& read = StoreAndRead(copy);
    EXPECT_FALSE(read.IsValid());
    EXPECT_FALSE(read.IsHuman());
    // Exactly one message is expected, so a damage may not set off a second report of the same
    // fault.
    EXPECT_EQ(log.Count(std::string("Avatar 'Damaged': the avatar constant is damaged (") + GetParam().fault + ")"), 1) << log.Text();

    // A separate object without bones shows what the animator makes of the avatar before anything
    // is played.
    Tamso::GameObject& holder = MakeGameObject("Holder");
    Animator& animator = AddComponent<Animator>(holder);
    animator.SetAvatar(&read);
    EXPECT_FALSE(animator.IsHuman());
    const AvatarConstant* const used = animator.GetAvatarConstant();
    // A refused avatar still leaves the animator with a constant, one that holds no human. The
    // pointer has to be checked first because the next line reads through it.
    ASSERT_NE(used, nullptr);
    EXPECT_FALSE(used->IsHuman());
    // Played on the figure, the refused avatar gives no humanoid pass anything to index.
    EXPECT_FALSE(PlayingMovesABone(read));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredAvatarDamage, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A human whose index array is rebuilt by the consistency check but names a node the avatar
// skeleton does not have would be indexed with -1: the check refuses it instead.
TEST_F(AvatarDamageTest, AConsistencyCheckThatFindsAHumanNodeWithoutAvatarNodeRefusesTheConstant)
{
    ConstantCopy copy(*built->GetAsset());
    // Linked as a null array with count 0, this makes the consistency check rebuild the index.
    copy.humanIndex.clear();
    // Node 2 gets an ID meant to match no avatar node, so the rebuilding finds nothing to map it
    // to.
    copy.ids[2] = 0xDEADBEEF;
    copy.Link();
    Avatar& damaged = NewAvatar();
    damaged.SetName("Damaged");
    damaged.SetAsset(copy.constant, built->GetPathTable());
    // SetAsset accepts the constant as it is, so the refusal below can only come from
    // CheckConsistency.
    ASSERT_TRUE(damaged.IsHuman());
    LogCapture log;
    damaged.CheckConsistency();
    EXPECT_FALSE(damaged.IsValid());
    EXPECT_EQ(log.Count("Avatar 'Damaged': the avatar constant is damaged (a human skeleton node has no avatar node)"), 1) << log.Text();
}
}
