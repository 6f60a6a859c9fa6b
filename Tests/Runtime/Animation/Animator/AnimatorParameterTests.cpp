/*
 * Checks how an animator stores, guards, damps and reports its controller parameters. MakeAnimator
 * builds a controller with one parameter of several kinds and a clip whose curve drives one float,
 * and most tests then call GetParameters() on the initialized animator and compare result codes
 * with the values read back. Setters and getters answer with a code, while text reaches the log
 * through separate report calls. The last test builds its controller by hand, because it needs two
 * clips and chosen default values.
 */
#include <gtest/gtest.h>

#include "AnimatorScriptFixture.h"

namespace
{
const uint32_t kSpeed = AnimatorTextHash("Speed");
const uint32_t kCount = AnimatorTextHash("Count");
const uint32_t kGrounded = AnimatorTextHash("Grounded");
const uint32_t kJump = AnimatorTextHash("Jump");
const uint32_t kDriven = AnimatorTextHash("Driven");

// A float, an int, a bool, a trigger and a float a curve of the clip writes.
class AnimatorParameterTest : public AnimatorScriptTest
{
protected:
    // Returns an initialized animator that has not been updated yet. The clip holds a single curve
    // bound to kDriven with the value 3, so that parameter counts as curve driven from the start
    // although no curve value has been written to it.
    Animator& MakeAnimator()
    {
        const StoredClip clip = CubeClip({{0, kDriven, 0, ClassID(Animator), 0, 0}}, {3.0f});
        AnimatorController& controller =
            MakeLayeredController({1}, 1, {BuiltLayer{}}, {{kSpeed, 1}, {kCount, 3}, {kGrounded, 4}, {kJump, 9}, {kDriven, 1}}, clip);
        Animator& animator = AddAnimator(*character, &controller);
        // EXPECT rather than ASSERT, since a fatal gtest assertion needs a function that returns
        // void.
        EXPECT_TRUE(animator.EnsureInitialized());
        return animator;
    }
};

// One parameter id with the code expected from the float, the integer and the bool calls. The
// trigger calls are checked against asBool too, which is how the test states that bools and
// triggers share their accessors.
struct KindCase
{
    const char* name;
    uint32_t id;
    AnimatorParameterResult asFloat, asInteger, asBool;
};

TEST_F(AnimatorParameterTest, EachKindTakesOnlyItsOwnCallsAndBoolsAndTriggersShareOne)
{
    Animator& animator = MakeAnimator();
    const KindCase cases[] = {
        {"float", kSpeed, kParameterOk, kParameterTypeMismatch, kParameterTypeMismatch},
        {"int", kCount, kParameterTypeMismatch, kParameterOk, kParameterTypeMismatch},
        {"bool", kGrounded, kParameterTypeMismatch, kParameterTypeMismatch, kParameterOk},
        {"trigger", kJump, kParameterTypeMismatch, kParameterTypeMismatch, kParameterOk},
        {"missing", 12345, kParameterDoesNotExist, kParameterDoesNotExist, kParameterDoesNotExist},
    };
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start values differ from what a refused getter must leave behind. A getter that
        // returned an error without clearing its output would leave -1 or true here and fail the
        // comparisons below.
        float f = -1.0f;
        int32_t i = -1;
        bool b = true;
        EXPECT_EQ(animator.GetParameters().SetFloat(c.id, 2.5f), c.asFloat);
        EXPECT_EQ(animator.GetParameters().GetFloat(c.id, f), c.asFloat);
        // A refused read yields zero. For "int" the float calls give a mismatch and f becomes 0,
        // while for "float" it is the 2.5 just set.
        EXPECT_EQ(f, c.asFloat == kParameterOk ? 2.5f : 0.0f);
        EXPECT_EQ(animator.GetParameters().SetInteger(c.id, 7), c.asInteger);
        EXPECT_EQ(animator.GetParameters().GetInteger(c.id, i), c.asInteger);
        EXPECT_EQ(i, c.asInteger == kParameterOk ? 7 : 0);
        // SetTrigger works on a plain bool as well and leaves it true, so GetBool reads true for
        // both "bool" and "trigger".
        EXPECT_EQ(animator.GetParameters().SetTrigger(c.id), c.asBool);
        EXPECT_EQ(animator.GetParameters().GetBool(c.id, b), c.asBool);
        EXPECT_EQ(b, c.asBool == kParameterOk);
        EXPECT_EQ(animator.GetParameters().ResetTrigger(c.id), c.asBool);
        // The code is ignored here because the value alone matters: false after the reset for a
        // bool or trigger, and false as the cleared output for the other kinds.
        animator.GetParameters().GetBool(c.id, b);
        EXPECT_FALSE(b);
    }
    // Even the refused calls above wrote nothing to the log; a caller that wants a warning must
    // pass the code on to a report call.
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(AnimatorParameterTest, ACurveDrivenParameterIsReadButNeverWritten)
{
    Animator& animator = MakeAnimator();
    // The query answers with the error code itself when a curve drives the parameter, and
    // kParameterOk means that it may be set.
    EXPECT_EQ(animator.GetParameters().IsParameterControlledByCurve(kDriven), kParameterControlledByCurve);
    EXPECT_EQ(animator.GetParameters().IsParameterControlledByCurve(kSpeed), kParameterOk);
    EXPECT_EQ(animator.GetParameters().IsParameterControlledByCurve(12345), kParameterDoesNotExist);
    float value = -1.0f;
    EXPECT_EQ(animator.GetParameters().GetFloat(kDriven, value), kParameterOk);
    // Still 0 and not the curve's 3, because no Update has run since the animator was initialized.
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(animator.GetParameters().SetFloat(kDriven, 5.0f), kParameterControlledByCurve);
    // The curve check comes before the kind check.
    EXPECT_EQ(animator.GetParameters().SetInteger(kDriven, 5), kParameterControlledByCurve);
    animator.GetParameters().GetFloat(kDriven, value);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(AnimatorParameterTest, WithoutControllerEveryCallAnswersNotInitialized)
{
    // There is no controller to initialize from, so even ids that other tests use successfully
    // cannot be looked up. The outputs start nonzero to show that this failure clears them as
    // well.
    Animator& animator = AddAnimator(*character, nullptr);
    float value = 1.0f;
    bool flag = true;
    EXPECT_EQ(animator.GetParameters().GetFloat(kSpeed, value), kAnimatorNotInitialized);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(animator.GetParameters().GetBool(kGrounded, flag), kAnimatorNotInitialized);
    EXPECT_FALSE(flag);
    EXPECT_EQ(animator.GetParameters().SetFloat(kSpeed, 1.0f), kAnimatorNotInitialized);
    EXPECT_EQ(animator.GetParameters().IsParameterControlledByCurve(kSpeed), kAnimatorNotInitialized);
}

// The value before the call, the arguments of the damped set, and the value that must be stored
// afterwards.
struct DampCase
{
    float current, target, dampTime, deltaTime, stored;
};

TEST_F(AnimatorParameterTest, DampingMovesTheFloatPartOfTheWayByTheDeltaTimesShare)
{
    Animator& animator = MakeAnimator();
    // The step is (target - current) * |deltaTime| / (dampTime + |deltaTime|). From 0 to 1 with
    // 0.5 and 0.1 that is 0.1 / 0.6, about 0.167; from 2 to 0 with 0.1 and 0.1 it is half the way,
    // so 1. A damp time of zero or less jumps straight to the target, and a negative delta time
    // acts like its positive value.
    const DampCase cases[] = {
        {0.0f, 1.0f, 0.5f, 0.1f, 0.1f / 0.6f}, {0.0f, 1.0f, 0.1f, 0.1f, 0.5f},  {0.0f, 1.0f, 0.0f, 0.1f, 1.0f},
        {0.0f, 1.0f, -1.0f, 0.1f, 1.0f},       {0.0f, 1.0f, 0.5f, -0.1f, 0.1f / 0.6f}, {2.0f, 0.0f, 0.1f, 0.1f, 1.0f},
    };
    for (const DampCase& c : cases)
    {
        // Sets the start undamped, otherwise a case would continue from the value the previous one
        // stored.
        animator.GetParameters().SetFloat(kSpeed, c.current);
        EXPECT_EQ(animator.GetParameters().SetFloatDamp(kSpeed, c.target, c.dampTime, c.deltaTime), kParameterOk);
        float value = 0.0f;
        animator.GetParameters().GetFloat(kSpeed, value);
        EXPECT_NEAR(value, c.stored, 1e-6f) << c.dampTime << " " << c.deltaTime;
    }
    // Damping obeys the same kind check as SetFloat, so a trigger is refused.
    EXPECT_EQ(animator.GetParameters().SetFloatDamp(kJump, 1.0f, 0.5f, 0.1f), kParameterTypeMismatch);
}

struct ReportCase
{
    AnimatorParameterResult result;
    const char* expected; // "" for nothing
};

TEST_F(AnimatorParameterTest, FailuresAreWarnedWithTheNameOrTheSignedHashOnlyWhileWarningsAreOn)
{
    Animator& animator = MakeAnimator();
    const ReportCase cases[] = {
        {kParameterOk, ""},
        {kParameterTypeMismatch, "Parameter type 'Speed' does not match."},
        {kParameterDoesNotExist, "Parameter 'Speed' does not exist."},
        {kAnimatorNotInitialized, "Animator has not been initialized."},
        {kParameterControlledByCurve, "Parameter 'Speed' is controlled by a curve."},
        {kParameterLockedByRecorder, ""},
    };
    for (const ReportCase& c : cases)
    {
        log.Clear();
        animator.GetParameters().ReportParameterError(c.result, "Speed");
        EXPECT_EQ(log.Contains(c.expected), true) << c.expected;
        EXPECT_EQ(log.Text().empty(), *c.expected == '\0') << c.expected;
        log.Clear();
        // The same failures are reported again by name and by id with warnings off, and neither
        // may log. The animator is shared by the cases, so warnings go back on before the next
        // one.
        animator.SetLogWarnings(false);
        animator.GetParameters().ReportParameterError(c.result, "Speed");
        animator.GetParameters().ReportParameterErrorForID(c.result, 12345);
        EXPECT_TRUE(log.Text().empty());
        animator.SetLogWarnings(true);
    }
    log.Clear();
    // The id is printed as a signed 32-bit number: 0xFFFFFFFF becomes -1, while 12345 is
    // unchanged.
    animator.GetParameters().ReportParameterErrorForID(kParameterDoesNotExist, 0xFFFFFFFFu);
    animator.GetParameters().ReportParameterErrorForID(kParameterTypeMismatch, 12345);
    EXPECT_TRUE(log.Contains("Parameter 'Hash -1' does not exist."));
    EXPECT_TRUE(log.Contains("Parameter type 'Hash 12345' does not match."));
}

TEST_F(AnimatorParameterTest, ANameIsNeverReadAsAFormat)
{
    Animator& animator = MakeAnimator();
    // The name holds conversion specifiers. Used as part of a format string, they would consume
    // arguments that were never passed, and %n would even write through one; the text must come
    // out unchanged.
    animator.GetParameters().ReportParameterError(kParameterDoesNotExist, "%s%d%n");
    EXPECT_TRUE(log.Contains("Parameter '%s%d%n' does not exist."));
}

TEST_F(AnimatorParameterTest, ValuesSetBeforeARebindAreLost)
{
    Animator& animator = MakeAnimator();
    animator.GetParameters().SetFloat(kSpeed, 4.0f);
    // Clearing the bindings discards the parameter values too, so initializing again starts from
    // the controller's default of 0 instead of the 4 set above.
    animator.ClearBindings();
    ASSERT_TRUE(animator.EnsureInitialized());
    float value = -1.0f;
    animator.GetParameters().GetFloat(kSpeed, value);
    EXPECT_EQ(value, 0.0f);
}
}

namespace
{
// A parameter that a curve of the first state's clip drives, with a default of 0.5: the
// second state's clip has no such curve, so there the parameter takes its default.
TEST_F(AnimatorParameterTest, AParameterACurveDrivesInOneStateOnlyKeepsItsDefaultInTheOther)
{
    AnimatorController& controller = static_cast<AnimatorController&>(
        Track(*Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault)));
    velmoro::ControllerConstant* const constant =
        BuildLayeredController(controller.GetAllocator(), {2}, 1, {BuiltLayer{}}, {{kSpeed, 1}, {kDriven, 1}});
    // The defaults follow the order of the parameter list: index 0 is kSpeed and index 1 is
    // kDriven.
    constant->m_DefaultValues->m_FloatValues[0] = 0.25f;
    constant->m_DefaultValues->m_FloatValues[1] = 0.5f;
    controller.SetAsset(constant, 0);
    AnimationClipList clips(kMemAnimation);
    // The order of the clips matters: the first one carries the curve with the value 3 and the
    // second has no curves.
    for (const StoredClip& stored : {CubeClip({{0, kDriven, 0, ClassID(Animator), 0, 0}}, {3.0f}), CubeClip({}, {})})
    {
        AnimationClip& clip = MakeClip(clips.empty() ? "Driving" : "Still");
        ReadClipBytes(clip, stored.Bytes());
        clips.push_back(PPtr<AnimationClip>(&clip));
    }
    controller.SetAnimationClips(clips);
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    Animator& animator = AddAnimator(*character, &controller);
    ASSERT_TRUE(animator.EnsureInitialized());

    float driven = -1.0f, speed = -1.0f;
    animator.Update(0.1f);
    animator.GetParameters().GetFloat(kDriven, driven);
    EXPECT_EQ(driven, 3.0f);
    // Leaves the driving state for the one whose name hash is 101. The hash is checked below
    // before the value is judged, so a failed state change cannot pass for a wrong default.
    animator.GotoState(0, 101, 0.0f, 0.0f, 0.0f);
    animator.Update(0.1f);
    animator.Update(0.1f);
    AnimatorStateInfo state;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, state));
    EXPECT_EQ(state.nameHash, 101);
    animator.GetParameters().GetFloat(kDriven, driven);
    // The parameter returns to its default of 0.5; the 3 written by the first state's curve does
    // not linger.
    EXPECT_EQ(driven, 0.5f);
    // A parameter no curve drives keeps its own value all along.
    animator.GetParameters().GetFloat(kSpeed, speed);
    EXPECT_EQ(speed, 0.25f);
}
}
