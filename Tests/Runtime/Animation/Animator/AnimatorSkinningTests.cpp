/*
 * Drives Animators with and without their bone transforms and checks the poses and matrices that
 * come out. The skeleton tests build a three-node avatar by hand, update the Animator and read the
 * result through the animation module: first the global pose, then bone matrices or the skinning
 * job made from it. The humanoid tests build an avatar from real transforms and read the rotations
 * written back to them. Several of those run the same work twice, without and with a job
 * scheduler, and want equal bits, so a run has to reset all it depends on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "AnimatorTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Animator/AnimatorRoundPlanner.h"
#include "Runtime/Animation/Animator/AnimatorSkinning.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/BaseClasses/SkinningJobData.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/SerializeRoundTrip.h"
#include "Tests/Runtime/Animation/MinimalHumanoid.h"

// Animators whose bone transforms were optimized away: the skeleton pose they evaluate, the
// children of the root placed from it, and the animation module that skins meshes from it;
// humanoid Animators writing their evaluated pose to the human bones.
namespace
{
// Prefilled into index outputs. It differs from the node indexes in use and from 0xFFFF, so
// entries the mapping did not write can be told apart.
constexpr uint16_t kUntouched = 77;

// Compares bits rather than values, so even 0 and -0 count as different.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(&a, &b, sizeof(Matrix4x4f)) == 0;
}

class AnimatorSkinningTest : public AnimatorTest
{
protected:
    // Root, "Cube" at (1, 0, 0) and "Cube/Lamp" at (0, 2, 0) below it.
    Avatar& SkeletonAvatar()
    {
        velmoro::memory::ChainedAllocator allocator(4096);
        velmoro::Skeleton* const skeleton = velmoro::CreateSkeleton(3, 0, allocator);
        // Each node names its parent by index: Root is 0, "Cube" hangs on 0 and "Cube/Lamp" on 1.
        skeleton->m_Node[1].m_ParentId = 0;
        skeleton->m_Node[2].m_ParentId = 1;
        skeleton->m_ID[0] = 0;
        skeleton->m_ID[1] = AnimatorTextHash("Cube");
        // Node IDs hash the whole path below the root, while the name array further down hashes
        // the bare name. For node 2 that is "Cube/Lamp" here and "Lamp" there.
        skeleton->m_ID[2] = AnimatorTextHash("Cube/Lamp");
        velmoro::SkeletonPose* const pose = velmoro::CreateSkeletonPose(*skeleton, allocator);
        // Positions are relative to the parent node, so the lamp ends up at (1, 2, 0) below the
        // root.
        pose->m_X[1].t = velmoro::math::float4(1, 0, 0, 0);
        pose->m_X[2].t = velmoro::math::float4(0, 2, 0, 0);
        velmoro::AvatarConstant* const constant =
            velmoro::CreateAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, velmoro::math::xform(), allocator);
        uint32_t* const names = velmoro::memory::NewArray<uint32_t>(allocator, 3);
        names[0] = AnimatorTextHash("Character");
        names[1] = AnimatorTextHash("Cube");
        names[2] = AnimatorTextHash("Lamp");
        constant->m_SkeletonNameIDCount = 3;
        constant->m_SkeletonNameIDArray.Set(names);
        Avatar& avatar = static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
        avatar.SetName("Skeleton");
        avatar.SetAsset(*constant, {});
        return avatar;
    }

    // An Animator on the character with the avatar; its transform hierarchy dropped as the
    // stored form of an optimized one has it.
    Animator& OptimizedAnimator(RuntimeAnimatorController* controller, bool optimized = true)
    {
        Animator& animator = AddAnimator(*character, controller);
        std::vector<uint8_t> bytes = WriteObject(animator);
        // The last stored byte is the flag that says whether the transform hierarchy is kept: 0
        // for optimized, 1 for kept. A field stored after it would break this line.
        bytes.back() = optimized ? 0 : 1;
        ReadObject(animator, bytes);
        // The bytes were written before the Animator had this avatar, so it is given only after
        // they are read back.
        animator.SetAvatar(&SkeletonAvatar());
        return animator;
    }

    IAnimation& Module() { return *Seams::Get<IAnimation>(); }
};

// One call of the bone mapping: the bones asked for, and the return value, index array and number
// of logged messages expected from it.
struct MapCase
{
    const char* name;
    bool optimized;
    std::vector<const char*> bones; // "" for a hash no node has
    bool result;
    // The whole output array after the call, including the entries that must keep their prefilled
    // value.
    std::vector<uint16_t> indices;
    int messages;
};

// The second case shows the stop: "Cube" gives 1, "Cube/Lamp" gives 2, the missing third gives
// 0xFFFF, and the last two stay at 77 although "Cube" could be found. An Animator that kept its
// hierarchy is refused without a message and without any write.
const MapCase kMapCases[] = {
    {"AllFound", true, {"Cube/Lamp", "Cube"}, true, {2, 1}, 0},
    {"ThirdOfFiveMissing", true, {"Cube", "Cube/Lamp", "", "Cube", "Cube"}, false, {1, 2, 0xFFFF, kUntouched, kUntouched}, 1},
    {"NoBones", true, {}, true, {}, 0},
    {"KeptHierarchy", false, {"Cube"}, false, {kUntouched}, 0},
};

class AnimatorBoneMapping : public AnimatorSkinningTest, public testing::WithParamInterface<MapCase>
{
};

TEST_P(AnimatorBoneMapping, FindsEachBonesNodeByItsHashAndStopsAtTheFirstMissing)
{
    const MapCase& mapCase = GetParam();
    Animator& animator = OptimizedAnimator(nullptr, mapCase.optimized);
    std::vector<uint32_t> hashes;
    for (const char* bone : mapCase.bones)
        hashes.push_back(*bone != '\0' ? AnimatorTextHash(bone) : 0x12345u);
    // With no bones the count is 0 and both data pointers may be null; the call must still
    // succeed.
    std::vector<uint16_t> indices(hashes.size(), kUntouched);
    LogCapture log;
    EXPECT_EQ(Module().MapBonesToSkeleton(animator, hashes.data(), int(hashes.size()), indices.data()), mapCase.result);
    EXPECT_EQ(indices, mapCase.indices);
    EXPECT_EQ(log.Count("The input bones do not match the skeleton of the Avatar(Skeleton).\nPlease check if the Avatar is generated in "
                        "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer."),
              mapCase.messages)
        << log.Text();
    // Catches other messages too: a case that expects none must leave the log entirely empty.
    EXPECT_EQ(log.Text().empty(), mapCase.messages == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorBoneMapping, testing::ValuesIn(kMapCases),
                         [](const testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorSkinningTest, WithoutAnAvatarSkeletonNoBonesMapAndNoMatricesAreMade)
{
    Animator& animator = AddAnimator(*character, nullptr);
    const uint32_t hash = AnimatorTextHash("Cube");
    uint16_t index = kUntouched;
    Matrix4x4f matrix;
    // Having no skeleton is answered quietly with false or null, unlike a bone mismatch, which is
    // logged.
    LogCapture log;
    EXPECT_FALSE(Module().MapBonesToSkeleton(animator, &hash, 1, &index));
    EXPECT_FALSE(Module().CalculateBoneMatrices(animator, &index, 1, &matrix));
    EXPECT_EQ(Module().GetGlobalSkeletonPose(animator), nullptr);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(AnimatorSkinningTest, BeforeAnyEvaluationTheDefaultPoseSitsAtTheObjectsWorldTransform)
{
    Transform& root = *character->GetTransform();
    root.SetPosition(Vector3f(10, 0, 0));
    root.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f * float(M_PI)));
    root.SetLocalScale(Vector3f(2, 2, 2));
    Animator& animator = OptimizedAnimator(nullptr);
    // No pose has been evaluated yet, so the matrices asked for below have to come from the
    // avatar's default pose.
    ASSERT_EQ(Module().GetGlobalSkeletonPose(animator), nullptr);
    const uint16_t nodes[2] = {1, 2};
    Matrix4x4f bones[2];
    ASSERT_TRUE(Module().CalculateBoneMatrices(animator, nodes, 2, bones));
    // (1, 0, 0) and then (0, 2, 0) more, scaled by 2 and turned a quarter about y.
    const Vector3f cube = bones[0].GetPosition();
    // The lamp sits at (1, 2, 0) below the root. Scaling gives (2, 4, 0), the quarter turn about y
    // takes x to -z and gives (0, 4, -2), and the root's position adds 10 to x.
    const Vector3f lamp = bones[1].GetPosition();
    EXPECT_NEAR(cube.x, 10.0f, 1e-5f);
    EXPECT_NEAR(cube.z, -2.0f, 1e-5f);
    EXPECT_NEAR(lamp.y, 4.0f, 1e-5f);
    EXPECT_NEAR(lamp.z, -2.0f, 1e-5f);
    // Row 0, column 2 is the world x of the bone's z axis: the quarter turn takes z to x and the
    // scale makes it 2.
    EXPECT_NEAR(bones[1].Get(0, 2), 2.0f, 1e-5f);
}

TEST_F(AnimatorSkinningTest, ARotationOfLengthTwoGivesTheMatrixOfTheNormalizedRotation)
{
    velmoro::memory::ChainedAllocator allocator(4096);
    velmoro::Skeleton* const skeleton = velmoro::CreateSkeleton(1, 0, allocator);
    velmoro::SkeletonPose* const pose = velmoro::CreateSkeletonPose(*skeleton, allocator);
    const Quaternionf unit = NormalizeSafe(Quaternionf(0.2f, -0.4f, 0.1f, 0.8f));
    pose->m_X[0].t = velmoro::math::float4(1, 2, 3, 0);
    // Doubling every component keeps the rotation but gives the quaternion length 2; a conversion
    // that took it for a unit quaternion would give another matrix.
    pose->m_X[0].q = velmoro::math::float4(2 * unit.x, 2 * unit.y, 2 * unit.z, 2 * unit.w);
    // Three different scales make a mix-up of the axes visible, which a uniform scale would hide.
    pose->m_X[0].s = velmoro::math::float4(1, 2, 3, 1);
    Matrix4x4f fromPose;
    SkeletonNodeMatrix(*pose, 0, fromPose);
    Matrix4x4f expected;
    expected.SetTranslationRotationScale(Vector3f(1, 2, 3), unit, Vector3f(1, 2, 3));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(fromPose.GetPtr()[i], expected.GetPtr()[i], 1e-6f) << i;
}

TEST_F(AnimatorSkinningTest, AnOptimizedAnimatorPlacesTheRootsChildrenAtTheirNodesWorldPoses)
{
    // Raising the root by 5 makes local and world positions differ, so a pose left in local space
    // would fail below.
    character->GetTransform()->SetPosition(Vector3f(0, 5, 0));
    AnimatorController& controller = MakeController();
    Animator& animator = OptimizedAnimator(&controller);
    // A position the skeleton does not hold, so any write to the lamp would be noticed.
    lamp->SetLocalPosition(Vector3f(7, 7, 7));
    animator.Update(0.5f);
    const velmoro::SkeletonPose* const pose = Module().GetGlobalSkeletonPose(animator);
    ASSERT_NE(pose, nullptr);
    // The clip moves "Cube": node 1 takes the evaluated position under the root.
    const velmoro::math::float4& p = animator.GetEvaluatedValues()->m_PositionValues[0];
    // The root is neither turned nor scaled here, so its height of 5 is simply added to the clip's
    // local y.
    EXPECT_NEAR(pose->m_X[1].t.y, 5.0f + p.y, 1e-5f);
    EXPECT_EQ(cube->GetPosition(), Vector3f(pose->m_X[1].t.x, pose->m_X[1].t.y, pose->m_X[1].t.z));
    // The lamp is not a child of the root: nothing places it, the skeleton has it at (0, 2, 0) more.
    EXPECT_EQ(lamp->GetLocalPosition(), Vector3f(7, 7, 7));
    // Node 2 is still evaluated in the skeleton although its transform is left alone, so meshes
    // can be skinned to it.
    EXPECT_NEAR(pose->m_X[2].t.y, pose->m_X[1].t.y + 2.0f, 1e-5f);
}

TEST_F(AnimatorSkinningTest, TheSkinningJobAndTheBoneMatricesComposedGiveIdenticalMatrices)
{
    AnimatorController& controller = MakeController();
    Animator& animator = OptimizedAnimator(&controller);
    character->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.3f));
    animator.Update(0.25f);
    ASSERT_NE(Module().GetGlobalSkeletonPose(animator), nullptr);
    // The nodes are out of order on purpose: bone 0 uses node 2, bone 1 node 0 and bone 2 node 1.
    // Using the bone's number as the node's would give other matrices.
    const uint16_t nodes[3] = {2, 0, 1};
    Matrix4x4f bindPoses[3];
    // Each bind pose differs: x is 0, 1 and 2 and the turn 0, 0.2 and 0.4 radians, so a swapped
    // bind pose shows too.
    for (int i = 0; i < 3; ++i)
        bindPoses[i].SetTranslationRotationScale(Vector3f(float(i), -1, 0.5f), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.2f * float(i)),
                                                 Vector3f(1, 1, 1));
    Matrix4x4f root;
    root.SetTranslate(Vector3f(-3, 0, 1));

    SkinningJobData data;
    Matrix4x4f byJob[3];
    // The job data only points at the Animator's pose and at the local arrays, so these must stay
    // alive and unchanged until the job has run.
    data.pose = Module().GetGlobalSkeletonPose(animator);
    data.boneIndices = nodes;
    data.rootMatrix = root;
    data.boneCount = 3;
    data.bindPoses = bindPoses;
    data.output = byJob;
    // The job is called directly as a function, so its output is complete when the call returns.
    EXPECT_EQ(Module().GetSkinningJob()(&data), 0);

    Matrix4x4f bones[3];
    Matrix4x4f composed[3];
    ASSERT_TRUE(Module().CalculateBoneMatrices(animator, nodes, 3, bones));
    // The second way to the same result: bone matrices first, then root, bone and bind pose
    // combined per bone. Equal bits demand that both ways round alike, so reordering the products
    // in just one of them can fail this test.
    ComposeMatrixArrays(root, bones, bindPoses, composed, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameMatrix(byJob[i], composed[i])) << i;

    // No bones: nothing written.
    Matrix4x4f untouched = root;
    // The other fields keep their values from above; only the count and the output change.
    data.boneCount = 0;
    data.output = &untouched;
    Module().GetSkinningJob()(&data);
    EXPECT_TRUE(SameMatrix(untouched, root));
}

TEST_F(AnimatorSkinningTest, ADestroyedRootChildIsNoLongerPlaced)
{
    AnimatorController& controller = MakeController();
    Animator& animator = OptimizedAnimator(&controller);
    // The first update places the cube, so the Animator has already worked with its transform when
    // the cube is destroyed.
    animator.Update(0.25f);
    DestroyNow(*cube->GetGameObject());
    // The second update has to get by without the destroyed transform, while the skeleton, which
    // still has the node, goes on giving a pose.
    animator.Update(0.25f);
    EXPECT_NE(Module().GetGlobalSkeletonPose(animator), nullptr);
}
}

namespace
{
// A humanoid of the fifteen required bones below "Body", built with the avatar builder.
class HumanoidAnimatorTest : public AnimatorTest
{
protected:
    // The order matters: the bones are made first, and Add collects their names as they come; the
    // description is then filled from those names, and the avatar is built from both.
    void SetUp() override
    {
        AnimatorTest::SetUp();
        body = &MakeGameObject("Body");
        AddMinimalHumanoidBones(*body->GetTransform(), [this](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
            return Add(parent, name, position);
        });
        HumanDescription description;
        // Each bone carries the name of the human bone it stands for, so the same string serves as
        // both names.
        for (const std::string& name : names)
            description.human.push_back({name.c_str(), name.c_str(), HumanLimitDescription()});
        avatar = &static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
        ASSERT_EQ(AvatarBuilder::BuildAvatar(*avatar, *body, description, AvatarBuilder::kHumanoid, AvatarBuilder::kReadTransformPose), "");
    }

    // Records each bone twice: `names` keeps the order of creation, which the labels of a mismatch
    // follow, and `bones` finds a transform by its name.
    Transform& Add(Transform& parent, const std::string& name, Vector3f position)
    {
        Transform& child = MakeChild(parent, name.c_str());
        child.SetLocalPosition(position);
        names.push_back(name);
        bones[name] = &child;
        return child;
    }

    // The rotations a run gives alone and with four workers are the same bit for bit; a
    // mismatch is named by `labels` where it has one.
    template<class Run>
    static void ExpectTheSameWithWorkers(Run&& run, const std::vector<std::string>& labels)
    {
        // The run is called twice on the same objects, so it must restore its own starting state;
        // anything left over from the first call would look like a difference made by the workers.
        const std::vector<Quaternionf> alone = run();
        CreateJobScheduler(5);
        const std::vector<Quaternionf> withWorkers = run();
        // Taken down before the checks, because a failing ASSERT returns at once and would leave
        // the scheduler behind for later tests.
        DestroyJobScheduler();
        // Stops here on different sizes, since the loop indexes both vectors by the size of the
        // first.
        ASSERT_EQ(alone.size(), withWorkers.size());
        for (size_t i = 0; i < alone.size(); ++i)
            EXPECT_EQ(std::memcmp(&alone[i], &withWorkers[i], sizeof(Quaternionf)), 0) << (i < labels.size() ? labels[i] : std::to_string(i));
    }

    Tamso::GameObject* body = nullptr;
    Avatar* avatar = nullptr;
    std::vector<std::string> names;
    std::map<std::string, Transform*> bones;
};

TEST_F(HumanoidAnimatorTest, TheEvaluatedHumanPoseIsWrittenToTheHumanBonesTransforms)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*body, &controller);
    animator.SetAvatar(avatar);
    // Makes sure the Animator is set up, so that the question whether it is human is asked of a
    // bound avatar.
    ASSERT_TRUE(animator.EnsureInitialized());
    ASSERT_TRUE(animator.IsHuman());
    const Quaternionf bent = AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.0f);
    Transform& arm = *bones.at("LeftLowerArm");
    // Bends the arm by one radian, so that a pose that is never written would leave a rotation the
    // next check recognizes.
    arm.SetLocalRotation(bent);
    const Vector3f armPosition = arm.GetLocalPosition();
    animator.Update(0.1f);
    const Quaternionf posed = arm.GetLocalRotation();
    // The bent arm has z = sin(0.5), about 0.479, and w = cos(0.5), about 0.878; the two together
    // must have moved by more than 0.001.
    EXPECT_GT(std::fabs(posed.z - bent.z) + std::fabs(posed.w - bent.w), 1e-3f);
    EXPECT_NEAR(std::sqrt(posed.x * posed.x + posed.y * posed.y + posed.z * posed.z + posed.w * posed.w), 1.0f, 1e-5f);
    // The pose turns the bone but leaves it at its distance from the parent.
    EXPECT_NEAR(arm.GetLocalPosition().x, armPosition.x, 1e-4f);
    // This Animator kept its transforms, so there is no global skeleton pose to skin from.
    EXPECT_EQ(Seams::Get<IAnimation>()->GetGlobalSkeletonPose(animator), nullptr);
}

// Enough humanoids that their pose, IK and writing rounds go to the workers: every bone of every
// one gets the rotation it gets on the main thread alone, also with a layer that asks for an IK
// pass and a hand goal handed to each humanoid before each frame.
TEST_F(HumanoidAnimatorTest, ACrowdOfHumanoidsOnTheWorkersPosesEveryBoneAsTheMainThreadAlone)
{
    for (const bool ikPass : {false, true})
    {
        SCOPED_TRACE(ikPass);
        AnimatorController& controller = MakeController(CubeClip(), true, ikPass);
        std::vector<Animator*> animators;
        std::vector<std::vector<Transform*>> crowdBones;
        // Twice the smallest number that is handed to the workers, so the crowd is well above that
        // limit.
        for (int c = 0; c < 2 * AnimatorRoundPlanner::kMinAnimatorsToHandOff; ++c)
        {
            Tamso::GameObject& figure = MakeGameObject("Figure");
            // The reference is good only within this round: the next emplace_back may move the
            // inner vectors. The Transform pointers stored in them are not affected by that.
            std::vector<Transform*>& figureBones = crowdBones.emplace_back();
            AddMinimalHumanoidBones(*figure.GetTransform(), [&](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
                Transform& bone = MakeChild(parent, name.c_str());
                bone.SetLocalPosition(position);
                figureBones.push_back(&bone);
                return bone;
            });
            Animator& animator = AddAnimator(figure, &controller);
            animator.SetAvatar(avatar);
            // Speeds of 1, 1.125, 1.25 and so on bring each figure to another time of the clip, so
            // results that land on the wrong figure differ.
            animator.SetSpeed(1.0f + 0.125f * float(c));
            animators.push_back(&animator);
        }
        const auto run = [&] {
            std::vector<Quaternionf> rotations;
            // Puts every figure back to the start: bindings dropped and all bones unrotated, so
            // the second run does not continue from the first.
            for (size_t c = 0; c < animators.size(); ++c)
            {
                animators[c]->ClearBindings();
                for (Transform* bone : crowdBones[c])
                    bone->SetLocalRotation(Quaternionf(0, 0, 0, 1));
            }
            for (int frame = 0; frame < 3; ++frame)
            {
                // The condition includes ikPass, so without the IK layer the loop ends before its
                // first round.
                for (size_t c = 0; c < animators.size() && ikPass; ++c)
                {
                    // Each figure's goal is 0.01 higher than the one before, 1.2, 1.21 and so on,
                    // so a goal used for the wrong figure changes the arm.
                    animators[c]->GetIK().SetIKPosition(velmoro::kRightHandGoal,
                                                        Vector3f(0.5f, 1.2f + 0.01f * float(c), 0.4f));
                    animators[c]->GetIK().SetIKPositionWeight(velmoro::kRightHandGoal, 1.0f);
                }
                // All figures go through both stages in one call; updating them one by one would
                // never form a crowd.
                AnimatorUpdate::UpdateAnimators(animators.data(), int(animators.size()), 0.1f,
                                                AnimatorUpdate::kBothStages);
            }
            for (const std::vector<Transform*>& figureBones : crowdBones)
            {
                // Figure by figure, each in order of bone creation, so an index means the same
                // bone in both runs.
                for (const Transform* bone : figureBones)
                    rotations.push_back(bone->GetLocalRotation());
            }
            return rotations;
        };
        // Without labels a mismatch is named by its index. With fifteen bones per figure, index 32
        // is bone 2 of figure 2, both counted from 0.
        ExpectTheSameWithWorkers(run, std::vector<std::string>());
    }
}

TEST_F(HumanoidAnimatorTest, WithWorkersTheHumanBonesGetTheSamePoseAsOnTheMainThread)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*body, &controller);
    animator.SetAvatar(avatar);
    const auto run = [&] {
        // Drops the bindings and straightens three of the bones, so that each run starts the
        // Animator anew.
        animator.ClearBindings();
        for (Transform* bone : {bones.at("LeftLowerArm"), bones.at("RightUpperLeg"), bones.at("Head")})
            bone->SetLocalRotation(Quaternionf(0, 0, 0, 1));
        for (int frame = 0; frame < 3; ++frame)
            animator.Update(0.1f);
        std::vector<Quaternionf> rotations;
        // Read in the order of `names`, which is passed as the labels below, so a mismatch names
        // the right bone.
        for (const std::string& name : names)
            rotations.push_back(bones.at(name)->GetLocalRotation());
        return rotations;
    };
    ExpectTheSameWithWorkers(run, names);
}
}
