/*
 * Runs Animators on small scenes and checks what reaches the objects. Binding resolves the
 * controller's curves to transforms and float targets; a step then runs the controller stage,
 * which evaluates the curves and moves the root, and a second stage that writes the values to the
 * scene. The tests compare the scene with the evaluated values while varying culling, root motion,
 * avatars, destroyed objects and faulty clips. The crowd and the nested hierarchies run once
 * without a job scheduler and again with workers, and must give the same bytes both times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AnimatorTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Support/SerializeRoundTrip.h"
#include "Tests/Runtime/Animation/RootMotionAvatar.h"

// The fixture's header only declares this, and its MakeController calls it. Test files that build
// controllers through the fixture, such as the target matching tests, therefore need this
// definition linked in.
void AnimatorTest::ReadClipBytes(AnimationClip& clip, const std::vector<uint8_t>& bytes)
{
    ReadObject(clip, bytes);
}

namespace
{
// Reads position slot 0, which is the cube's because CubeClip puts the cube's binding first. The
// Animator must have evaluated already: the values are null before that and are not checked here.
Vector3f EvaluatedPosition(const Animator& animator)
{
    const velmoro::ValueArray* const values = animator.GetEvaluatedValues();
    const velmoro::math::float4& p = values->m_PositionValues[0];
    return Vector3f(p.x, p.y, p.z);
}

// EnsureInitialized binds without a step. The lamp is found only as a float target, since the clip
// switches it but does not move it, so the cube is the one bound transform.
TEST_F(AnimatorTest, TheControllersCurvesBindTheirTransformsAndTargetsAndTheirValuesReachTheScene)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    ASSERT_TRUE(animator.EnsureInitialized());
    ASSERT_EQ(animator.GetBoundTransforms().size(), 1u);
    EXPECT_EQ(animator.GetBoundTransforms()[0], cube);
    ASSERT_EQ(animator.GetFloatTargets().size(), 1u);
    EXPECT_EQ(animator.GetFloatTargets()[0].kind, CurveTargetKind::GameObjectActive);
    EXPECT_EQ(animator.GetFloatTargets()[0].object, lamp->GetGameObject());

    animator.Update(0.5f);
    ASSERT_NE(animator.GetEvaluatedValues(), nullptr);
    const Vector3f first = cube->GetLocalPosition();
    EXPECT_EQ(first, EvaluatedPosition(animator));
    EXPECT_FALSE(lamp->GetGameObject()->IsSelfActive());
    // The second step shows that time advances: the cube has to leave the position of the first
    // step and still match the evaluated values.
    animator.Update(0.5f);
    EXPECT_EQ(cube->GetLocalPosition(), EvaluatedPosition(animator));
    EXPECT_NE(cube->GetLocalPosition(), first);
    // The clip has no curve for the root and no avatar is set, so the character stays at the
    // origin.
    EXPECT_EQ(character->GetTransform()->GetLocalPosition(), Vector3f(0, 0, 0));
}

// A step of zero evaluates and writes, yet still counts as the first evaluation afterwards; it
// takes the step of 0.1 to clear that state.
TEST_F(AnimatorTest, UpdateOfZeroRunsBothStagesAndKeepsTheFirstEvaluation)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    animator.Update(0.0f);
    ASSERT_NE(animator.GetEvaluatedValues(), nullptr);
    EXPECT_EQ(cube->GetLocalPosition(), EvaluatedPosition(animator));
    EXPECT_TRUE(animator.GetUpdate().IsFirstEvaluation());
    animator.Update(0.1f);
    EXPECT_FALSE(animator.GetUpdate().IsFirstEvaluation());
}

TEST_F(AnimatorTest, CullingByRenderersFollowsTheirVisibilityUntilTheLastGoes)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    MeshRenderer& renderer = AddComponent<MeshRenderer>(*cube->GetGameObject());
    animator.GetCulling().SetCullingMode(AnimatorCulling::kCullBasedOnRenderers);
    // The flag keeps its value until a renderer reports.
    EXPECT_TRUE(animator.GetCulling().IsVisible());
    renderer.RendererBecameInvisible();
    // A position the clip does not produce, set by hand so that a write during the culled step
    // would show.
    cube->SetLocalPosition(Vector3f(7, 8, 9));
    animator.Update(0.5f);
    EXPECT_FALSE(animator.GetCulling().IsVisible());
    EXPECT_EQ(cube->GetLocalPosition(), Vector3f(7, 8, 9));

    // The report changes the flag at once, before a step; the step then writes the cube again.
    renderer.RendererBecameVisible();
    EXPECT_TRUE(animator.GetCulling().IsVisible());
    animator.Update(0.5f);
    EXPECT_EQ(cube->GetLocalPosition(), EvaluatedPosition(animator));
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(animator.GetCulling().IsVisible());
    // The renderer is made visible before it is destroyed, so the flag can only turn false through
    // its removal.
    renderer.RendererBecameVisible();
    DestroyNow(renderer);
    EXPECT_FALSE(animator.GetCulling().IsVisible());
}

// The renderer arrives after the culling mode is set and sits on the Animator's own object instead
// of a child, the reverse of the test above in both respects.
TEST_F(AnimatorTest, ARendererAddedToTheAnimatorsObjectTakesPartInCulling)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    animator.GetCulling().SetCullingMode(AnimatorCulling::kCullBasedOnRenderers);
    MeshRenderer& renderer = AddComponent<MeshRenderer>(*character);
    renderer.RendererBecameVisible();
    EXPECT_TRUE(animator.GetCulling().IsVisible());
}

// The clip holds no root motion, so the object must stay at (3, 0, 0) with the setting on as well
// as off. The step before the move gives the Animator a root at the origin; a root that did not
// follow the object would pull it back there.
TEST_F(AnimatorTest, WithoutRootMotionTheObjectStaysWhereItWasMoved)
{
    AnimatorController& controller = MakeController();
    for (const bool applyRootMotion : {true, false})
    {
        Animator& animator = AddAnimator(*character, &controller);
        animator.SetApplyRootMotion(applyRootMotion);
        animator.Update(0.1f);
        character->GetTransform()->SetPosition(Vector3f(3, 0, 0));
        animator.Update(0.1f);
        EXPECT_EQ(character->GetTransform()->GetPosition(), Vector3f(3, 0, 0)) << applyRootMotion;
        EXPECT_EQ(animator.GetUpdate().GetDeltaPosition(), Vector3f(0, 0, 0));
        // Each pass needs a fresh Animator and a character back at the origin, or the second would
        // start from what the first left.
        DestroyNow(animator);
        character->GetTransform()->SetPosition(Vector3f(0, 0, 0));
    }
}

// Built-in root motion without any motion sets the root to the pose it holds: a root without
// parent is left alone, nothing below it hears of a change; under a parent the pose is set (and
// announced) as always.
TEST_F(AnimatorTest, RootMotionWithoutMotionLeavesAnUnparentedRootAlone)
{
    AnimatorController& controller = MakeController();
    // The unparented pass has to come first, as nothing detaches the character from its parent
    // again.
    for (const bool parented : {false, true})
    {
        Tamso::GameObject& parent = MakeGameObject("Parent");
        parent.GetTransform()->SetPosition(Vector3f(1, 2, 3));
        if (parented)
            character->GetTransform()->SetParent(parent.GetTransform());
        // Set after parenting and as a world position, so both passes hold the same pose although
        // the parent stands at (1, 2, 3).
        character->GetTransform()->SetPosition(Vector3f(4, 0, 0));
        Animator& animator = AddAnimator(*character, &controller);
        animator.SetApplyRootMotion(true);
        Animator* const animators[] = {&animator};
        // A first run gets the initialization over with, so that the flags cleared next record
        // only the second run. Leaving out the write-back stage matters as well: it would move the
        // cube itself, whereas here the cube can hear of a change only through its parent.
        AnimatorUpdate::UpdateAnimators(animators, 1, 0.1f, AnimatorUpdate::kControllerStage);
        character->GetTransform()->SetHasChanged(false);
        cube->SetHasChanged(false);
        AnimatorUpdate::UpdateAnimators(animators, 1, 0.1f, AnimatorUpdate::kControllerStage);
        EXPECT_EQ(character->GetTransform()->GetHasChanged(), parented);
        EXPECT_EQ(cube->GetHasChanged(), parented);
        EXPECT_EQ(character->GetTransform()->GetPosition(), Vector3f(4, 0, 0)) << parented;
        DestroyNow(animator);
    }
}

// The controller has a clip but no constant, so there is nothing to bind. A step then leaves the
// Animator uninitialized, without values and with the cube untouched.
TEST_F(AnimatorTest, AControllerWithoutBindingsIsSkippedByBothStages)
{
    AnimatorController& controller = MakeController(false);
    Animator& animator = AddAnimator(*character, &controller);
    cube->SetLocalPosition(Vector3f(7, 8, 9));
    animator.Update(0.5f);
    EXPECT_FALSE(animator.IsInitialized());
    EXPECT_EQ(animator.GetEvaluatedValues(), nullptr);
    EXPECT_EQ(cube->GetLocalPosition(), Vector3f(7, 8, 9));
}

TEST_F(AnimatorTest, TheSameControllerAgainKeepsTheBindingsAndADestroyedOneLeavesNone)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    ASSERT_TRUE(animator.EnsureInitialized());
    // The address of the array serves as a mark of the bindings: after the same controller is set
    // again, it must not have changed.
    const CurveTarget* const targets = animator.GetFloatTargets().data();
    animator.SetRuntimeAnimatorController(&controller);
    EXPECT_TRUE(animator.IsInitialized());
    EXPECT_EQ(animator.GetFloatTargets().data(), targets);

    // Destroying the controller unbinds at once, and the step after it must find no controller to
    // bind again.
    DestroyNow(controller);
    EXPECT_FALSE(animator.IsInitialized());
    animator.Update(0.5f);
    EXPECT_FALSE(animator.IsInitialized());
}

// With no renderer to report, the Animator counts as not visible. The controller stage still runs,
// so values exist, but neither the cube's position nor the lamp's switch is written.
TEST_F(AnimatorTest, CullingByRenderersWithoutAnyEvaluatesButWritesNothing)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    animator.GetCulling().SetCullingMode(AnimatorCulling::kCullBasedOnRenderers);
    cube->SetLocalPosition(Vector3f(7, 8, 9));
    animator.Update(0.5f);
    EXPECT_FALSE(animator.GetCulling().IsVisible());
    EXPECT_NE(animator.GetEvaluatedValues(), nullptr);
    EXPECT_EQ(cube->GetLocalPosition(), Vector3f(7, 8, 9));
    EXPECT_TRUE(lamp->GetGameObject()->IsSelfActive());
}

TEST_F(AnimatorTest, TheStoredFormHoldsTheReferencesTheCullingModeAndTheThreeSettings)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    animator.GetCulling().SetCullingMode(AnimatorCulling::kCullBasedOnRenderers);
    animator.SetApplyRootMotion(false);
    const std::vector<uint8_t> bytes = WriteObject(animator);
    // A reference takes two ints, the object's instance ID and then 0; no avatar is set. The whole
    // byte sequence is compared, so a field added, moved or resized in the stored form fails here.
    ByteWriter expected;
    expected.Int(character->GetInstanceID()).Int(0).Byte(1).Align();
    expected.Int(0).Int(0);
    expected.Int(controller.GetInstanceID()).Int(0);
    expected.Int(1).Byte(0).Byte(0).Byte(1);
    EXPECT_EQ(bytes, expected.Bytes());
}

// Positions of every character's cube after a few frames.
std::vector<Vector3f> RunCrowd(const std::vector<Transform*>& cubes, std::vector<Animator*>& animators)
{
    // All Animators go into one call per frame, which lets a scheduler spread them over its
    // workers. The positions come back in the order of the cubes, and the callers compare them by
    // index.
    for (int frame = 0; frame < 4; ++frame)
        AnimatorUpdate::UpdateAnimators(animators.data(), int(animators.size()), 0.1f, AnimatorUpdate::kBothStages);
    std::vector<Vector3f> positions;
    for (Transform* cube : cubes)
        positions.push_back(cube->GetLocalPosition());
    return positions;
}
}

// Runs the same crowd with and without workers. Each run makes new characters, so it does not
// start from the poses of the one before.
class AnimatorJobTest : public AnimatorTest
{
protected:
    // Enough characters that every worker gets runs of them.
    std::vector<Vector3f> Crowd()
    {
        AnimatorController& controller = MakeController();
        std::vector<Transform*> cubes;
        std::vector<Animator*> animators;
        for (int i = 0; i < 96; ++i)
        {
            // Every root holds the same child names, so the one shared controller binds in all of
            // them.
            Tamso::GameObject& root = MakeGameObject("Character");
            Transform& crowdCube = MakeChild(*root.GetTransform(), "Cube");
            MakeChild(crowdCube, "Lamp");
            cubes.push_back(&crowdCube);
            animators.push_back(&AddAnimator(root, &controller));
            // The speeds differ from character to character: the first gets 1.0, the tenth 1 +
            // 0.25 + 0.09 = 1.34, the last 1 + 1.75 + 0.95 = 3.7. A result that landed on the
            // wrong character would therefore show.
            animators.back()->SetSpeed(1.0f + 0.25f * float(i % 8) + 0.01f * float(i));
        }
        return RunCrowd(cubes, animators);
    }
};

TEST_F(AnimatorJobTest, EveryWorkerCountGivesTheSameTransformsAsTheMainThreadAlone)
{
    // The reference run is meant for the main thread alone, so no scheduler may be left from
    // elsewhere.
    ASSERT_EQ(GetJobScheduler(), nullptr);
    const std::vector<Vector3f> alone = Crowd();
    // If the speeds had no effect, all characters would agree and the comparisons below would show
    // little.
    EXPECT_NE(alone.front(), alone.back());
    for (const int workers : {1, 2, 4, 13})
    {
        // The argument counts the main thread too: 5 gives 4 workers.
        CreateJobScheduler(workers + 1);
        ASSERT_EQ(GetJobScheduler()->GetWorkerCount(), workers);
        const std::vector<Vector3f> withWorkers = Crowd();
        // Destroyed before the results are compared, because a failing ASSERT leaves the test at
        // once and would keep the scheduler alive for the next one.
        DestroyJobScheduler();
        ASSERT_EQ(alone.size(), withWorkers.size());
        // Compared byte by byte, so even a difference in the last bit or between 0 and -0 counts.
        for (size_t i = 0; i < alone.size(); ++i)
            EXPECT_EQ(std::memcmp(&alone[i], &withWorkers[i], sizeof(Vector3f)), 0) << workers << " workers, character " << i;
    }
}

namespace
{
using Binding = StoredClip::Binding;

TEST_F(AnimatorTest, ADestroyedChildsTargetsAreSkippedWhileTheOthersGetTheirValues)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    ASSERT_TRUE(animator.EnsureInitialized());
    // The lamp goes after binding. Its target stays in the list but reports itself unbound, and
    // the step must pass over it and still move the cube.
    DestroyNow(*lamp->GetGameObject());
    EXPECT_FALSE(animator.GetFloatTargets()[0].IsBound());
    animator.Update(0.5f);
    EXPECT_EQ(cube->GetLocalPosition(), EvaluatedPosition(animator));
}

TEST_F(AnimatorTest, TwoFieldsOfOneComponentWakeItOnceWithModeZero)
{
    AnimatedFields* fields = nullptr;
    Animator& animator = AnimateTwoFieldsOfTheCube(fields);
    animator.Update(0.5f);
    EXPECT_EQ(fields->speed, 2.5f);
    // The clip holds -0.002 for the flag: a small negative value still switches it on.
    EXPECT_TRUE(fields->flag);
    // One entry for two written fields: the component is woken after both, not once for each.
    EXPECT_EQ(fields->awakeModes, std::vector<int>{0});
}

// The clip scales the lamp to (2, 2, 2) and has no curve for the character itself, yet the
// character is the one told. The component on it records the transform changes it receives.
TEST_F(AnimatorTest, ABoundScaleTellsTheRootPositionRotationAndScale)
{
    AddComponent<AnimatedFields>(*character);
    AnimatorController& controller = MakeController(CubeClip({{AnimatorTextHash("Cube/Lamp"), 3, 0, 4, 0, 0}}, {2, 2, 2}));
    Animator& animator = AddAnimator(*character, &controller);
    // The list is static and already holds changes from the setup, so it is emptied just before
    // the step.
    AnimatedFields::s_TransformChanges.clear();
    animator.Update(0.5f);
    // The built-in root motion places the root first (3), the write-back then tells it 0xB.
    ASSERT_FALSE(AnimatedFields::s_TransformChanges.empty());
    // Only the last entry is checked, since the placing of the root comes before it. 0xB is that 3
    // with 8 added, the part that the scale brings.
    EXPECT_EQ(AnimatedFields::s_TransformChanges.back(), std::make_pair(std::string("Character"), 0xB));
}

struct ConstantCase
{
    const char* name;
    // Added to the x of the lamp's scene position; the clip's constant for it is 1.
    float sceneOffset;
    // How many of the two bound transforms, the cube and then the lamp, are to be written.
    uint32_t written;
};

class AnimatorConstantTransforms : public AnimatorTest, public testing::WithParamInterface<ConstantCase>
{
};

// An offset of 2e-5 puts the lamp at x = 1.00002, which differs enough: both transforms are
// written and x becomes 1. An offset of 5e-6 counts as equal, so only the cube is written and the
// lamp keeps 1.000005.
TEST_P(AnimatorConstantTransforms, AreWrittenOnlyUpToTheLastThatDiffersFromTheScene)
{
    // The scene pose has to be set before EnsureInitialized, as the count is already decided
    // there.
    lamp->SetLocalPosition(Vector3f(1.0f + GetParam().sceneOffset, 2.0f, 3.0f));
    AnimatorController& controller = MakeController(CubeClip({{AnimatorTextHash("Cube/Lamp"), 1, 0, 4, 0, 0}}, {1, 2, 3}));
    Animator& animator = AddAnimator(*character, &controller);
    ASSERT_TRUE(animator.EnsureInitialized());
    EXPECT_EQ(animator.GetWrittenTransformCount(), GetParam().written);
    animator.Update(0.5f);
    const float x = GetParam().written == 2 ? 1.0f : 1.0f + GetParam().sceneOffset;
    EXPECT_EQ(lamp->GetLocalPosition(), Vector3f(x, 2.0f, 3.0f));
}

const ConstantCase kConstantCases[] = {
    {"ApartByTwoHundredThousandths", 2e-5f, 2},
    {"ApartByFiveMillionths", 5e-6f, 1},
};

// The case names become part of the test names, so they must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorConstantTransforms, testing::ValuesIn(kConstantCases),
                         [](const testing::TestParamInfo<ConstantCase>& info) { return std::string(info.param.name); });
}

namespace
{
// Path 0 stands for the Animator's own object, and without an avatar its constant position (5, 6,
// 7) is written like that of a child. The second cube is created after the fixture's, so it comes
// later among the children and gets no binding.
TEST_F(AnimatorTest, ACurveAtPathZeroBindsTheRootAndOfTwoEqualPathsTheFirstDepthFirstWins)
{
    Transform& secondCube = MakeChild(*character->GetTransform(), "Cube");
    AnimatorController& controller = MakeController(CubeClip({{0, 1, 0, 4, 0, 0}}, {5, 6, 7}));
    Animator& animator = AddAnimator(*character, &controller);
    ASSERT_TRUE(animator.EnsureInitialized());
    ASSERT_EQ(animator.GetBoundTransforms().size(), 2u);
    EXPECT_EQ(animator.GetBoundTransforms()[0], cube);
    EXPECT_EQ(animator.GetBoundTransforms()[1], character->GetTransform());
    // Set after binding to a pose the clip does not give, so a write to the wrong cube would show.
    secondCube.SetLocalPosition(Vector3f(4, 4, 4));
    animator.Update(0.5f);
    EXPECT_EQ(character->GetTransform()->GetLocalPosition(), Vector3f(5, 6, 7));
    EXPECT_EQ(secondCube.GetLocalPosition(), Vector3f(4, 4, 4));
}
}

// An Animator whose game object lies in another's hierarchy: both write, the inner one on the
// main thread after the outer one, with workers as without.
class AnimatorOverlapTest : public AnimatorTest
{
protected:
    std::vector<Vector3f> Nested()
    {
        AnimatorController& controller = MakeController();
        Tamso::GameObject& outer = MakeGameObject("Outer");
        // The inner object is named Cube because the outer Animator's clip moves a child of that
        // name. It also carries its own Animator, which moves the Cube below it.
        Transform& inner = MakeChild(*outer.GetTransform(), "Cube");
        Transform& innerCube = MakeChild(inner, "Cube");
        MakeChild(innerCube, "Lamp");
        std::vector<Animator*> animators = {&AddAnimator(outer, &controller), &AddAnimator(*inner.GetGameObject(), &controller)};
        // At twice the speed, the inner Animator has its cube at another point of the clip than
        // the outer one. The test's last check relies on the two positions being different.
        animators[1]->SetSpeed(2.0f);
        return RunCrowd({&inner, &innerCube}, animators);
    }
};

TEST_F(AnimatorOverlapTest, NestedHierarchiesGiveTheSameTransformsWithWorkers)
{
    const std::vector<Vector3f> alone = Nested();
    // Gives four workers. The outcome must not depend on which thread runs which Animator,
    // although the two hierarchies share the inner object.
    CreateJobScheduler(5);
    const std::vector<Vector3f> withWorkers = Nested();
    DestroyJobScheduler();
    ASSERT_EQ(alone.size(), withWorkers.size());
    for (size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(std::memcmp(&alone[i], &withWorkers[i], sizeof(Vector3f)), 0) << i;
    EXPECT_NE(alone[0], alone[1]);
}

// Adds an avatar that makes the cube drive root motion, for tests in which the character itself
// moves with the clip.
class AnimatorAvatarTest : public AnimatorTest
{
protected:
    // A generic avatar whose root-motion bone is the cube: a two-node skeleton (the root and
    // the cube) that is its root-motion skeleton as well.
    Avatar& RootMotionAvatar()
    {
        Avatar& avatar = static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
        // The bone is named by the hash of its path, the same hash the clip's bindings use.
        SetRootMotionConstant(avatar, AnimatorTextHash("Cube"));
        return avatar;
    }
};

TEST_F(AnimatorAvatarTest, ARootMotionAvatarLeavesTheRootToRootMotionAndItsDestructionUnbinds)
{
    Avatar& avatar = RootMotionAvatar();
    AnimatorController& controller = MakeController(CubeClip({{0, 1, 0, 4, 0, 0}}, {5, 6, 7}));
    Animator& animator = AddAnimator(*character, &controller);
    animator.SetAvatar(&avatar);
    ASSERT_TRUE(animator.EnsureInitialized());
    EXPECT_TRUE(animator.HasRootMotion());
    EXPECT_FALSE(animator.IsHuman());
    EXPECT_EQ(animator.GetAvatarConstant(), avatar.GetAsset());
    animator.Update(0.5f);
    // The same constant curve places the root at (5, 6, 7) when there is no avatar. With this one,
    // the root's position is left to root motion and the curve is not written.
    EXPECT_NE(character->GetTransform()->GetLocalPosition(), Vector3f(5, 6, 7));
    EXPECT_EQ(cube->GetLocalPosition(), EvaluatedPosition(animator));

    // The avatar's destruction unbinds the Animator and clears its reference. Unlike with a
    // destroyed controller, the next step binds again, now without root motion.
    DestroyNow(avatar);
    EXPECT_FALSE(animator.IsInitialized());
    EXPECT_EQ(animator.GetAvatar(), nullptr);
    animator.Update(0.5f);
    EXPECT_TRUE(animator.IsInitialized());
    EXPECT_FALSE(animator.HasRootMotion());
}

namespace
{
// Moving the object between steps moves the accumulated root with it at once, and the next
// step's root motion starts from there.
TEST_F(AnimatorAvatarTest, TheRootFollowsTheObjectMovedBetweenStepsAndRootMotionGoesOnFromThere)
{
    Avatar& avatar = RootMotionAvatar();
    AnimatorController& controller = MakeController(CubeClip({{0, 1, 0, 4, 0, 0}}, {5, 6, 7}));
    Animator& animator = AddAnimator(*character, &controller);
    animator.SetAvatar(&avatar);
    ASSERT_TRUE(animator.EnsureInitialized());
    // A step has to run first so that there is an accumulated root for the move to carry along.
    animator.Update(0.25f);
    Transform& root = *character->GetTransform();
    root.SetPosition(Vector3f(10, 0, 0));
    root.SetRotation(Quaternionf(0, 0.70710677f, 0, 0.70710677f));
    // Held as a reference and read again after the second step, so the Animator's memory must stay
    // in place through the move and the step.
    const velmoro::math::xform& rootX = animator.GetMemory()->rootX;
    // Checked before any further step: the move itself has to update the root, not the next
    // evaluation.
    EXPECT_EQ(rootX.t.x, 10.0f);
    EXPECT_EQ(rootX.t.y, 0.0f);
    EXPECT_NEAR(rootX.q.y, 0.70710677f, 1e-6f);
    EXPECT_NEAR(rootX.q.w, 0.70710677f, 1e-6f);
    animator.Update(0.25f);
    // The object's way from (10, 0, 0) has to equal the reported delta. A step that started from
    // the old root would instead jump back towards it.
    const Vector3f moved = root.GetPosition() - Vector3f(10, 0, 0);
    EXPECT_LT(Magnitude(moved - animator.GetUpdate().GetDeltaPosition()), 1e-5f);
    // Without this, a step that moved nothing would satisfy the comparison above.
    EXPECT_NE(animator.GetUpdate().GetDeltaPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(rootX.t.x, root.GetPosition().x);
}

// Culled by its renderers (it has none, so it is never visible), an Animator still runs its
// controller stage: root motion keeps moving the object while nothing below it is written.
TEST_F(AnimatorAvatarTest, ACulledAnimatorKeepsItsRootMotionAndWritesNothingBelow)
{
    Avatar& avatar = RootMotionAvatar();
    AnimatorController& controller = MakeController(CubeClip({{0, 1, 0, 4, 0, 0}}, {5, 6, 7}));
    Animator& animator = AddAnimator(*character, &controller);
    animator.SetAvatar(&avatar);
    animator.GetCulling().SetCullingMode(AnimatorCulling::kCullBasedOnRenderers);
    // Differs from what the clip gives, so a write to the cube in one of the steps would show at
    // the end.
    cube->SetLocalPosition(Vector3f(7, 8, 9));
    Vector3f previous = character->GetTransform()->GetPosition();
    for (int step = 0; step < 3; ++step)
    {
        animator.Update(0.2f);
        EXPECT_FALSE(animator.GetCulling().IsVisible());
        const Vector3f now = character->GetTransform()->GetPosition();
        EXPECT_NE(animator.GetUpdate().GetDeltaPosition(), Vector3f(0, 0, 0)) << step;
        // The movement is measured step by step, so each delta is applied once and a slip cannot
        // cancel out over the three steps.
        EXPECT_LT(Magnitude(now - previous - animator.GetUpdate().GetDeltaPosition()), 1e-5f) << step;
        previous = now;
    }
    EXPECT_EQ(cube->GetLocalPosition(), Vector3f(7, 8, 9));
}

// The names of the muscle clip's curve slots are built when the Animator class initializes.
TEST_F(AnimatorTest, TheMuscleClipCurveNamesAreThereAfterStartUp)
{
    // Three slots from different parts of the table, a foot's rotation, a body muscle and a
    // finger. They pin the numbering as well as the texts, and no Animator has to be created for
    // the names to exist.
    EXPECT_STREQ(velmoro::MuscleClipCurveName(20), "LeftFootQ.w");
    EXPECT_STREQ(velmoro::MuscleClipCurveName(42), "Spine Front-Back");
    EXPECT_STREQ(velmoro::MuscleClipCurveName(133), "RightHand.Little.3 Stretched");
}

// The lamp's switch of this clip has no curve: its bindings hold one value more than the clip's
// three curves. The clip is refused as it loads, and played it moves and switches nothing.
TEST_F(AnimatorTest, AClipWhoseBindingsHoldAValueTooManyPlaysNothing)
{
    // The cube's position takes three values and the lamp's switch one, which makes 4. With no
    // constants, CubeClip counts only the 3 sampled curves.
    StoredClip stored = CubeClip({{AnimatorTextHash("Cube/Lamp"), AnimatorTextHash("m_IsActive"), 0, 1, 0, 0}}, {});
    stored.slotCurves = {0, 1, 2};
    // The capture has to exist before MakeController, because the message comes while the clip is
    // being loaded.
    LogCapture log;
    AnimatorController& controller = MakeController(stored);
    EXPECT_TRUE(log.Contains("its bindings hold 4 values, but the muscle clip has 3 curves")) << log.Text();
    Animator& animator = AddAnimator(*character, &controller);
    cube->SetLocalPosition(Vector3f(7, 8, 9));
    // Several steps, so that a clip which only started late would be noticed too. The cube must
    // keep the position set by hand and the lamp must stay on.
    for (int step = 0; step < 3; ++step)
        animator.Update(0.25f);
    EXPECT_EQ(cube->GetLocalPosition(), Vector3f(7, 8, 9));
    EXPECT_TRUE(lamp->GetGameObject()->IsSelfActive());
}
}
