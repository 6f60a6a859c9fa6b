/*
 * Builds avatars from a small standing figure and compares the returned message and the resulting
 * constant with expected values. The fixture creates the transforms, then fills a shared
 * description from the human bone names that have a transform. A test edits that description or
 * the hierarchy before it calls Build, which makes a fresh avatar each time; an empty message
 * means success. Failing inputs run from a table through one parameterised test, while single
 * tests read the human, generic and listed-skeleton results and the rebuilding of a removed index
 * array.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "LogCapture.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Avatar/HumanTrait.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"

namespace
{
// Hashes the characters without the terminating zero. The tests use it for whole paths below the
// root, such as "Hips/Spine", and for bare transform names.
uint32_t PathID(const char* path)
{
    return CRC32End(CRC32Update(CRC32Begin(), path, std::strlen(path)));
}

// A standing figure "Body" whose child "Hips" carries legs, a spine with head, arms and one
// finger on each hand; every transform is named like the human bone it plays.
class AvatarBuilderTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        body = &MakeGameObject("Body");
        // Positions are local, so heights add up along a chain: the hips at 1, less 0.05, 0.45 and
        // 0.45, put a foot at 0.05, and the head ends at 1.65.
        Transform& hips = Add(*body->GetTransform(), "Hips", {0, 1, 0});
        for (const char* side : {"Left", "Right"})
        {
            const float x = std::string(side) == "Left" ? -1.0f : 1.0f;
            Transform& upperLeg = Add(hips, Bone(side, "UpperLeg"), {0.1f * x, -0.05f, 0});
            Transform& lowerLeg = Add(upperLeg, Bone(side, "LowerLeg"), {0, -0.45f, 0});
            Add(lowerLeg, Bone(side, "Foot"), {0, -0.45f, 0});
        }
        Transform& spine = Add(hips, "Spine", {0, 0.1f, 0});
        Transform& chest = Add(spine, "Chest", {0, 0.2f, 0});
        Transform& neck = Add(chest, "Neck", {0, 0.25f, 0});
        Add(neck, "Head", {0, 0.1f, 0});
        for (const char* side : {"Left", "Right"})
        {
            // The sign mirrors the sides: the left arm's offsets of -0.2, -0.3 and -0.25 put the
            // left hand at x = -0.75, with the arm straight out sideways.
            const float x = std::string(side) == "Left" ? -1.0f : 1.0f;
            Transform& upperArm = Add(chest, Bone(side, "UpperArm"), {0.2f * x, 0.2f, 0});
            Transform& lowerArm = Add(upperArm, Bone(side, "LowerArm"), {0.3f * x, 0, 0});
            Transform& hand = Add(lowerArm, Bone(side, "Hand"), {0.25f * x, 0, 0});
            // The finger's name has spaces, where Bone joins side and part directly. The loop
            // below compares whole names, so another spelling would leave the finger without a
            // description entry and raise no error here.
            Add(hand, std::string(side) + " Index Proximal", {0.08f * x, 0, 0});
        }
        for (int32_t bone = 0; bone < HumanTrait::kBoneCount; ++bone)
        {
            const EngineString name = HumanTrait::GetBoneNames()[size_t(bone)];
            // Bones the figure lacks get no entry, so the description starts out naming only
            // transforms that exist. Human name and transform name are equal until a test changes
            // one.
            if (m_Transforms.count(std::string(name.c_str())) != 0)
                description.human.push_back({name, name, HumanLimitDescription()});
        }
    }

    static std::string Bone(const char* side, const char* part) { return std::string(side) + part; }

    // Names must be unique within the figure: a second transform of the same name would replace
    // the first in the map that Named and SetUp look in.
    Transform& Add(Transform& parent, const std::string& name, Vector3f position)
    {
        Transform& child = MakeChild(parent, name.c_str());
        child.SetLocalPosition(position);
        m_Transforms[name] = &child;
        return child;
    }

    // at() throws for a name that Add never recorded, so a misspelt name ends the test instead of
    // adding a null entry.
    Transform& Named(const std::string& name) { return *m_Transforms.at(name); }

    // Points into the description so that a test can edit the entry in place; null if no entry has
    // the name. Fetch it again after a Remove or push_back, which can move entries.
    HumanBoneDescription* HumanBone(const char* name)
    {
        for (HumanBoneDescription& bone : description.human)
        {
            if (bone.humanName == name)
                return &bone;
        }
        return nullptr;
    }

    // Drops only the mapping. The transform stays in the hierarchy, so the chest can be unmapped
    // while the arms still hang from it.
    void Remove(const char* humanName)
    {
        std::erase_if(description.human, [&](const HumanBoneDescription& bone) { return bone.humanName == humanName; });
    }

    Avatar& NewAvatar() { return static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault))); }

    // Replaces avatar before building, so a test that builds several times reads no values left
    // from an earlier build.
    EngineString Build(Tamso::GameObject& root, AvatarBuilder::AvatarType type, uint32_t flags = 0)
    {
        avatar = &NewAvatar();
        return AvatarBuilder::BuildAvatar(*avatar, root, description, type, flags);
    }

    Tamso::GameObject* body = nullptr;
    Avatar* avatar = nullptr;
    HumanDescription description;

private:
    std::map<std::string, Transform*> m_Transforms;
};

// FailureCase needs this name in a function signature, while the class itself takes FailureCase as
// its parameter type, so one of the two has to be declared ahead.
class AvatarBuilderFailure;

struct FailureCase
{
    const char* name;
    // Edits the figure or the description and returns the object to build from, which is the body
    // unless the case needs another root.
    std::function<Tamso::GameObject&(AvatarBuilderFailure&)> change;
    const char* message;
};

// Makes the fixture's protected members public, because the lambdas in the case table are not
// members and could not reach them otherwise.
class AvatarBuilderFailure : public AvatarBuilderTest, public testing::WithParamInterface<FailureCase>
{
public:
    using AvatarBuilderTest::body;
    using AvatarBuilderTest::description;
    using AvatarBuilderTest::HumanBone;
    using AvatarBuilderTest::Named;
    using AvatarBuilderTest::Remove;
};

TEST_P(AvatarBuilderFailure, GivesTheFirstFailingChecksMessageAndLeavesTheAvatarEmpty)
{
    Tamso::GameObject& root = GetParam().change(*this);
    const EngineString message = Build(root, AvatarBuilder::kHumanoid);
    EXPECT_EQ(message, GetParam().message);
    EXPECT_FALSE(avatar->IsValid());
}

const FailureCase kFailureCases[] = {
    {"NoSpine", [](AvatarBuilderFailure& t) -> Tamso::GameObject& { t.Remove("Spine"); return *t.body; },
     "AvatarBuilder 'Body': Required human bone 'Spine' not found"},
    {"TwoLeftHands",
     [](AvatarBuilderFailure& t) -> Tamso::GameObject& {
         // The added entry repeats the bone LeftHand and also reuses the transform RightHand, so
         // the expected message fixes that a repeated bone is reported before a repeated
         // transform.
         t.description.human.push_back({"RightHand", "LeftHand", HumanLimitDescription()});
         return *t.body;
     },
     "AvatarBuilder 'Body': Found duplicate human bone 'LeftHand' with transform 'RightHand' and 'LeftHand'"},
    {"OneTransformForBothHands",
     [](AvatarBuilderFailure& t) -> Tamso::GameObject& { t.HumanBone("RightHand")->transformName = "LeftHand"; return *t.body; },
     "AvatarBuilder 'Body': Found duplicate transform 'LeftHand' for human bone 'RightHand' and 'LeftHand'"},
    {"HipsTransformMissing",
     [](AvatarBuilderFailure& t) -> Tamso::GameObject& { t.HumanBone("Hips")->transformName = "Pelvis"; return *t.body; },
     "AvatarBuilder 'Body': Transform 'Pelvis' for human bone 'Hips' not found"},
    {"HipsAtTheTop",
     [](AvatarBuilderFailure& t) -> Tamso::GameObject& {
         // Detached from the body, the hips become the root of the build, which is why the message
         // opens with 'Hips' and not 'Body'.
         t.Named("Hips").SetParent(nullptr);
         return *t.Named("Hips").GetGameObject();
     },
     "AvatarBuilder 'Hips': Hips bone 'Hips' must have a parent"},
    {"FingerOutsideItsHand",
     [](AvatarBuilderFailure& t) -> Tamso::GameObject& {
         // The finger becomes a sibling of the hand: both now hang from the lower arm, so the way
         // up from the finger no longer passes the hand.
         t.Named("Left Index Proximal").SetParent(&t.Named("LeftLowerArm"));
         return *t.body;
     },
     "AvatarBuilder 'Body': Transform 'LeftHand' is not an ancestor of 'Left Index Proximal'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AvatarBuilderFailure, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(AvatarBuilderTest, WithoutChestOrNeckAHumanIsBuiltWithItsBonesLimitsAndHands)
{
    Remove("Chest");
    Remove("Neck");
    HumanBone("LeftUpperArm")->limit = {{-40, -30, -20}, {40, 30, 20}, {0, 0, 0}, 0, true};
    ASSERT_EQ(Build(*body, AvatarBuilder::kHumanoid), "");
    ASSERT_TRUE(avatar->IsHuman());
    const velmoro::AvatarConstant& constant = *avatar->GetAsset();
    const velmoro::Human& human = *constant.m_Human;
    EXPECT_EQ(human.m_HumanBoneIndex[velmoro::kChest], -1);
    // Has to stop the test on -1, because the index picks a node below and that node's axes ID
    // then picks the axes.
    ASSERT_NE(human.m_HumanBoneIndex[velmoro::kLeftUpperArm], -1);
    EXPECT_TRUE(human.m_HasLeftHand);
    EXPECT_NE(human.m_LeftHand->m_HandBoneIndex[3], -1);
    // Node 0 is the body; human node 0 carries the ID of the hips' parent.
    EXPECT_EQ(constant.m_AvatarSkeleton->m_ID[0], 0u);
    EXPECT_EQ(human.m_Skeleton->m_ID[0], 0u);
    EXPECT_EQ(human.m_Skeleton->m_ID[1], PathID("Hips"));
    const velmoro::Skeleton& skeleton = *human.m_Skeleton;
    const velmoro::Axes& arm = skeleton.m_AxesArray[skeleton.m_Node[human.m_HumanBoneIndex[velmoro::kLeftUpperArm]].m_AxesId];
    // Limits are given in degrees and stored in radians: -40 becomes -40 * pi / 180 = -0.698132,
    // -30 becomes -0.523599 and 20 becomes 0.349066.
    EXPECT_NEAR(arm.m_Limit.m_Min.x, -0.698132f, 1e-5f);
    EXPECT_NEAR(arm.m_Limit.m_Min.y, -0.523599f, 1e-5f);
    EXPECT_NEAR(arm.m_Limit.m_Max.z, 0.349066f, 1e-5f);
    EXPECT_EQ(arm.m_Limit.m_Max.w, 0.0f);
    // Paths leave out the root's own name, so the spine is not found under "Body/Hips/Spine".
    EXPECT_EQ(avatar->GetPathTable().at(PathID("Hips/Spine")), "Hips/Spine");
    EXPECT_FALSE(avatar->HasRootMotion());
    // Every mapped body bone has a collider; unmapped ones and finger bones none.
    EXPECT_TRUE(HumanTrait::HasCollider(*avatar, velmoro::kLeftUpperArm));
    EXPECT_FALSE(HumanTrait::HasCollider(*avatar, velmoro::kChest));
    EXPECT_FALSE(HumanTrait::HasCollider(*avatar, 30));
    EXPECT_FALSE(HumanTrait::HasCollider(NewAvatar(), velmoro::kHips));
}

TEST_F(AvatarBuilderTest, AGenericRootTwoLevelsDownGivesAThreeNodeChain)
{
    description.rootMotionTransformName = "LeftLowerLeg";
    ASSERT_EQ(Build(*body, AvatarBuilder::kGeneric), "");
    const velmoro::AvatarConstant& constant = *avatar->GetAsset();
    EXPECT_TRUE(avatar->HasRootMotion());
    EXPECT_FALSE(avatar->IsHuman());
    const velmoro::Skeleton& chain = *constant.m_RootMotionSkeleton;
    // The chain has one node for each transform from the root down to the chosen one: Body, Hips,
    // LeftUpperLeg and LeftLowerLeg, at indices 0 to 3.
    ASSERT_EQ(chain.m_Count, 4u);
    EXPECT_EQ(chain.m_Node[0].m_ParentId, -1);
    EXPECT_EQ(chain.m_Node[1].m_ParentId, 0);
    EXPECT_EQ(chain.m_Node[2].m_ParentId, 1);
    EXPECT_EQ(chain.m_ID[3], PathID("Hips/LeftUpperLeg/LeftLowerLeg"));
    // The chain's IDs hash the whole path, while this array hashes the transform's name alone, so
    // the same transform is expected under two different values.
    EXPECT_EQ(constant.m_SkeletonNameIDArray[constant.m_RootMotionBoneIndex], PathID("LeftLowerLeg"));

    description.rootMotionTransformName = "";
    ASSERT_EQ(Build(*body, AvatarBuilder::kGeneric), "");
    EXPECT_FALSE(avatar->HasRootMotion());
    description.rootMotionTransformName = "Tail";
    EXPECT_EQ(Build(*body, AvatarBuilder::kGeneric), "AvatarBuilder 'Body': Cannot find root motion transform 'Tail'");
    EXPECT_FALSE(avatar->IsValid());
    // A name a script gives goes into the message as it is, never read as a format.
    description.rootMotionTransformName = "%s%n%d";
    EXPECT_EQ(Build(*body, AvatarBuilder::kGeneric), "AvatarBuilder 'Body': Cannot find root motion transform '%s%n%d'");
}

TEST_F(AvatarBuilderTest, ASkeletonListKeepsOnlyItsTransformsAndTheHipsParentMustBeAmongThem)
{
    // The body plays no human bone, so a list made from the mapped bones lacks the hips' parent
    // and the first build must fail.
    for (const HumanBoneDescription& bone : description.human)
        description.skeleton.push_back({bone.transformName});
    EXPECT_EQ(Build(*body, AvatarBuilder::kHumanoid, AvatarBuilder::kSkeletonListOnly),
              "AvatarBuilder 'Body': Hips bone parent 'Body' must be included in the HumanDescription Skeleton");
    // Body comes after its own descendants here and the build must still succeed, so the list need
    // not be in parent-first order.
    description.skeleton.push_back({"Body", {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, true});
    ASSERT_EQ(Build(*body, AvatarBuilder::kHumanoid, AvatarBuilder::kSkeletonListOnly), "");
    EXPECT_EQ(avatar->GetAsset()->m_AvatarSkeleton->m_Count, description.skeleton.size());
}
}

namespace
{
TEST_F(AvatarBuilderTest, AHumanWhoseSkeletonIndexIsMissingGetsItRebuiltOnTheConsistencyCheck)
{
    ASSERT_EQ(Build(*body, AvatarBuilder::kHumanoid), "");
    velmoro::AvatarConstant stripped = *avatar->GetAsset();
    stripped.m_HumanSkeletonIndexCount = 0;
    stripped.m_HumanSkeletonIndexArray.Set(nullptr);
    Avatar& copy = NewAvatar();
    copy.SetAsset(stripped, avatar->GetPathTable());
    // SetAsset leaves the array empty, which shows that the rebuilding below comes from
    // CheckConsistency.
    ASSERT_EQ(copy.GetAsset()->m_HumanSkeletonIndexCount, 0u);
    copy.CheckConsistency();
    const velmoro::AvatarConstant& rebuilt = *copy.GetAsset();
    const velmoro::AvatarConstant& original = *avatar->GetAsset();
    // The counts must match before the loop, which indexes both arrays with the same i.
    ASSERT_EQ(rebuilt.m_HumanSkeletonIndexCount, original.m_HumanSkeletonIndexCount);
    for (uint32_t i = 0; i < rebuilt.m_HumanSkeletonIndexCount; ++i)
        EXPECT_EQ(rebuilt.m_HumanSkeletonIndexArray[i], original.m_HumanSkeletonIndexArray[i]) << i;
}
}
