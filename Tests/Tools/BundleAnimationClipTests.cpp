/*
 * Tests how animation clips, animator controllers and avatars get from the lines of a bundle
 * description into engine objects. The description tests stop at ParseBundleDescription and
 * compare its result or its error text. The fixture tests hand the text to Write and then look at
 * objects read back from the file, at the builder's own objects still in memory, or at the log
 * when the write is refused. One test sets component fields on live objects without any file.
 * WalkLines supplies the same clip to most of the round trips, so its numbers reappear in their
 * expectations, and each written file has a name no other test here uses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BundleRoundTrip.h"
#include "LogCapture.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Tools/DataBuilder/BundleWriter.h"
#include "Tools/DataBuilder/ComponentValues.h"

namespace
{
// A failed parse is reported but does not end the test, since GoogleTest's ASSERT macros cannot be
// used in a function that returns a value. Callers then go on with whatever the parser left in the
// description.
BundleDescription Parse(const std::string& text)
{
    BundleDescription description;
    EngineString error;
    EXPECT_TRUE(ParseBundleDescription(text, description, error)) << error;
    return description;
}

// The curves and events of a walk: a turning root, a rising spine, a pulsing light.
std::string WalkLines(const char* name, bool compressed)
{
    // Several expectations hang on these numbers. The last key of the light curve, at 1.25, is the
    // latest of all and sets the end of the clip's range. The rotation keys are quaternions about
    // y for 0, 45 and 90 degrees, as 0.38268343 is the sine of 22.5 degrees, half the angle. The
    // path '.' stands for the root and is stored as an empty path. The event lines are not in
    // order of time.
    return std::string("  animationclip ") + name +
           "\n"
           "  animationtype 2\n"
           "  wrapmode 2\n"
           "  samplerate 30\n"
           "  compressed " + (compressed ? "1" : "0") +
           "\n"
           "  rotationcurve .\n"
           "  key 0 0 0 0 1\n"
           "  key 0.5 0 0.38268343 0 0.9238795\n"
           "  key 1 0 0.70710677 0 0.70710677\n"
           "  positioncurve Hips/Spine\n"
           "  key 0 0 1 0\n"
           "  key 1 0 1.5 0\n"
           "  scalecurve Hips\n"
           "  key 0.25 1 1 1\n"
           "  floatcurve Lamp Light m_Intensity\n"
           "  key 0 1\n"
           "  key 0.75 2\n"
           "  key 1.25 1\n"
           "  floatcurve Body 21 _Color.g\n"
           "  key 0 1\n"
           "  key 1 0\n"
           "  event 0.5 Step float 1.5\n"
           "  event 0.25 Breathe\n"
           "  event 1 Land string heavy boots\n"
           "  event 0.5 Count int -3\n";
}

TEST(BundleAnimationClipDescription, ClipLinesGiveTheClipItsCurvesKeysAndEvents)
{
    const BundleDescription description = Parse("file sharedassets0.assets\n" + WalkLines("Walk", true));
    ASSERT_EQ(description.files[0].animationClips.size(), 1u);
    const BundleAnimationClip& clip = description.files[0].animationClips[0];
    EXPECT_EQ(clip.name, "Walk");
    EXPECT_EQ(clip.animationType, 2);
    EXPECT_EQ(clip.wrapMode, 2);
    EXPECT_EQ(clip.sampleRate, 30.0f);
    EXPECT_TRUE(clip.compressed);
    ASSERT_EQ(clip.curves.size(), 5u);
    EXPECT_EQ(clip.curves[0].kind, BundleCurveKind::kRotation);
    EXPECT_EQ(clip.curves[0].path, "");
    ASSERT_EQ(clip.curves[0].keys.size(), 3u);
    // Key values are stored in the order of the line, x y z w, so index 3 of the last key is the w
    // of the 90 degree turn.
    EXPECT_EQ(clip.curves[0].keys[2].value[3], 0.70710677f);
    EXPECT_EQ(clip.curves[1].kind, BundleCurveKind::kPosition);
    EXPECT_EQ(clip.curves[1].path, "Hips/Spine");
    EXPECT_EQ(clip.curves[2].kind, BundleCurveKind::kScale);
    EXPECT_EQ(clip.curves[3].kind, BundleCurveKind::kFloat);
    EXPECT_EQ(clip.curves[3].path, "Lamp");
    EXPECT_EQ(clip.curves[3].className, "Light");
    EXPECT_EQ(clip.curves[3].attribute, "m_Intensity");
    // The parser keeps the class as the text it was given, a name or a number. The round trip
    // below shows the number 21 turned into the class ID of Material.
    EXPECT_EQ(clip.curves[4].className, "21");
    // The parsed events keep the order of their lines: Step, Breathe, Land, Count. Their order in
    // a written clip is different.
    ASSERT_EQ(clip.events.size(), 4u);
    EXPECT_EQ(clip.events[0].argument, BundleEventArgument::kFloat);
    EXPECT_EQ(clip.events[0].floatValue, 1.5f);
    EXPECT_EQ(clip.events[1].argument, BundleEventArgument::kNone);
    EXPECT_EQ(clip.events[2].argument, BundleEventArgument::kString);
    // A string argument runs to the end of the line, spaces included, so 'heavy boots' is one
    // value.
    EXPECT_EQ(clip.events[2].text, "heavy boots");
    EXPECT_EQ(clip.events[3].intValue, -3);

    // A clip with nothing but a name gets the defaults. The clip is copied out of the temporary
    // description, so it stays valid after this statement.
    const BundleAnimationClip defaults = Parse("file a\n  animationclip Idle\n").files[0].animationClips[0];
    EXPECT_EQ(defaults.animationType, 1);
    EXPECT_EQ(defaults.wrapMode, 0);
    EXPECT_EQ(defaults.sampleRate, 60.0f);
    EXPECT_FALSE(defaults.compressed);
}

TEST(BundleAnimationClipDescription, MalformedClipLinesAreRefusedWithTheirLine)
{
    // Lines are counted from 1 with the 'file' line as the first, and the whole message is
    // compared, so a change of wording in the parser has to be made here too. How many numbers a
    // 'key' line needs follows from the curve above it: 4 for a rotation, 3 for a position, 1 for
    // a float. Equal times are refused as well as falling ones.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"file a\n  key 0 1\n", "line 2: a 'key' line must follow an 'animationclip' line"},
        {"file a\n  animationclip Walk\n  key 0 1\n", "line 3: a 'key' line must follow a curve line"},
        {"file a\n  animationclip Walk\n  animationtype 4\n", "line 3: 'animationtype' needs 1 (legacy), 2 (generic) or 3 (humanoid)"},
        {"file a\n  animationclip Walk\n  wrapmode 9\n", "line 3: 'wrapmode' needs a number from 0 to 8"},
        {"file a\n  animationclip Walk\n  samplerate 0\n", "line 3: 'samplerate' needs a number of frames per second above 0"},
        {"file a\n  animationclip Walk\n  compressed yes\n", "line 3: 'compressed' needs 0 or 1"},
        {"file a\n  animationclip Walk\n  rotationcurve Hips Arm\n", "line 3: 'rotationcurve' needs one path"},
        {"file a\n  animationclip Walk\n  floatcurve Lamp Light\n", "line 3: 'floatcurve' needs a path, a class and a property"},
        {"file a\n  animationclip Walk\n  rotationcurve .\n  key 0 0 0 1\n", "line 4: 'key' needs a time and 4 numbers"},
        {"file a\n  animationclip Walk\n  positioncurve .\n  key 0 0 0 1 1\n", "line 4: 'key' needs a time and 3 numbers"},
        {"file a\n  animationclip Walk\n  floatcurve . Light m_Range\n  key x 1\n", "line 4: 'key' needs a time and 1 number"},
        {"file a\n  animationclip Walk\n  floatcurve . Light m_Range\n  key 1 1\n  key 1 2\n",
         "line 5: the keys of a curve need rising times"},
        {"file a\n  animationclip Walk\n  event 0.5\n",
         "line 3: 'event' needs a time, a function and at most one argument: float, int or string and its value"},
        {"file a\n  animationclip Walk\n  event 0.5 Step float\n",
         "line 3: 'event' needs a time, a function and at most one argument: float, int or string and its value"},
        {"file a\n  animationclip Walk\n  event 0.5 Step object Ball\n",
         "line 3: 'event' needs a time, a function and at most one argument: float, int or string and its value"},
        {"file a\n  animationclip Walk\n  event 0.5 Step int 1.5\n",
         "line 3: 'event' needs a time, a function and at most one argument: float, int or string and its value"},
    };
    for (const auto& c : cases)
    {
        // Each case parses into a fresh description and error, so nothing left by one refused text
        // can affect the next.
        BundleDescription description;
        EngineString error;
        EXPECT_FALSE(ParseBundleDescription(c.text, description, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Bundles with clips, written and read back.
class BundleAnimationClipTest : public BundleRoundTripTest
{
protected:
    // The clips of the file, in path-ID order.
    std::vector<AnimationClip*> ReadClips(const char* file) { return ReadObjects<AnimationClip>(file); }
};

TEST_F(BundleAnimationClipTest, ACompressedAndAPlainClipOfEqualKeysReadBackAlike)
{
    ASSERT_TRUE(Write("file sharedassets62.assets\n" + WalkLines("Packed", true) + WalkLines("Plain", false)));
    const std::vector<AnimationClip*> clips = ReadClips("sharedassets62.assets");
    // The clips come in path-ID order, and the name checks below confirm that the first written,
    // Packed, is also the first read. The count must hold before either is indexed.
    ASSERT_EQ(clips.size(), 2u);
    AnimationClip& packed = *clips[0];
    AnimationClip& plain = *clips[1];
    EXPECT_STREQ(packed.GetName(), "Packed");
    EXPECT_TRUE(packed.GetCompressed());
    EXPECT_FALSE(plain.GetCompressed());
    for (AnimationClip* clip : clips)
    {
        EXPECT_EQ(clip->GetAnimationType(), 2);
        EXPECT_EQ(clip->GetWrapMode(), 2);
        EXPECT_EQ(clip->GetSampleRate(), 30.0f);
        // The range spans the keys of all curves: it starts with the keys at 0 and ends with the
        // light's key at 1.25, although the rotation and position curves stop at 1.
        EXPECT_EQ(clip->GetRange(), std::make_pair(0.0f, 1.25f));
        // A generic clip carries the animator's muscle clip: a binding per curve (rotation,
        // position, scale, two floats), looping like the clip over its range.
        const velmoro::ClipMuscleConstant* const muscle = clip->GetMuscleClip();
        ASSERT_NE(muscle, nullptr);
        EXPECT_TRUE(muscle->m_LoopTime);
        EXPECT_EQ(muscle->m_StopTime, 1.25f);
        EXPECT_EQ(clip->GetBindingConstant().genericBindings.size(), 5u);
        // The dense clip counts single numbers, not bindings: 4 for the rotation, 3 for the
        // position, 3 for the scale and one for each of the two floats, 12 in all against 5
        // bindings.
        EXPECT_EQ(muscle->m_Clip->m_DenseClip.m_CurveCount, 4u + 3u + 3u + 2u);
    }

    // The plain clip keeps its keys exactly, with the slopes from their neighbours.
    ASSERT_EQ(plain.GetRotationCurves().size(), 1u);
    const AnimationCurveQuat& plainRotation = plain.GetRotationCurves()[0].curve;
    ASSERT_EQ(plainRotation.GetKeyCount(), 3);
    EXPECT_EQ(plainRotation.GetKey(1).value, Quaternionf(0, 0.38268343f, 0, 0.9238795f));
    // The slope of an inner key is the mean of the slopes to its two neighbours. Before it y rises
    // 0.38268343 in 0.5 s, which is 0.76536686 per second; after it 0.32442334 in 0.5 s, which is
    // 0.64884668; the mean is 0.70710677.
    EXPECT_FLOAT_EQ(plainRotation.GetKey(1).inSlope.y, 0.70710677f);
    // The first key has a neighbour on one side, so its slope is that of the first segment:
    // 0.38268343 / 0.5.
    EXPECT_FLOAT_EQ(plainRotation.GetKey(0).outSlope.y, 2 * 0.38268343f);
    EXPECT_EQ(plain.GetRotationCurves()[0].path, "");

    // The compressed clip's rotations come back quantised, at the same times.
    ASSERT_EQ(packed.GetRotationCurves().size(), 1u);
    const AnimationCurveQuat& packedRotation = packed.GetRotationCurves()[0].curve;
    ASSERT_EQ(packedRotation.GetKeyCount(), 3);
    for (int k = 0; k < 3; ++k)
    {
        // Times are compared exactly, while values and slopes below get a tolerance: here the
        // compression may change the quaternions slightly but not when they apply. The tolerance
        // for slopes is ten times that for values.
        EXPECT_EQ(packedRotation.GetKey(k).time, plainRotation.GetKey(k).time) << k;
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(packedRotation.GetKey(k).value[c], plainRotation.GetKey(k).value[c], 3e-3f) << k << " " << c;
            EXPECT_NEAR(packedRotation.GetKey(k).inSlope[c], plainRotation.GetKey(k).inSlope[c], 0.03f) << k << " " << c;
        }
    }

    // The other curves and the events are stored alike.
    for (AnimationClip* clip : clips)
    {
        ASSERT_EQ(clip->GetPositionCurves().size(), 1u);
        EXPECT_EQ(clip->GetPositionCurves()[0].path, "Hips/Spine");
        EXPECT_EQ(clip->GetPositionCurves()[0].curve.GetKey(1).value, Vector3f(0, 1.5f, 0));
        // The position has two keys one second apart, so the slope is simply the difference of
        // their values: y goes from 1 to 1.5.
        EXPECT_EQ(clip->GetPositionCurves()[0].curve.GetKey(0).outSlope, Vector3f(0, 0.5f, 0));
        ASSERT_EQ(clip->GetScaleCurves().size(), 1u);
        ASSERT_EQ(clip->GetFloatCurves().size(), 2u);
        // The class name 'Light' of the description has become a class ID in the written clip.
        EXPECT_EQ(clip->GetFloatCurves()[0].classID, ClassID(Light));
        EXPECT_EQ(clip->GetFloatCurves()[0].attribute, "m_Intensity");
        // This is the key at 0.75, again with the mean of both sides: up by 1 in 0.75 s is 1.3333,
        // down by 1 in 0.5 s is -2, and half their sum is about -0.3333.
        EXPECT_FLOAT_EQ(clip->GetFloatCurves()[0].curve.GetKey(1).inSlope, (1.0f / 0.75f - 2.0f) / 2);
        EXPECT_EQ(clip->GetFloatCurves()[1].classID, ClassID(Material));
        EXPECT_EQ(clip->GetFloatCurves()[1].attribute, "_Color.g");
        ASSERT_EQ(clip->GetEvents().size(), 4u);
        // The written clip holds its events by rising time: 0.25, 0.5, 0.5, 1. Step and Count
        // share 0.5, and Count comes first although its line is the later one, so equal times do
        // not keep the order of the lines.
        EXPECT_EQ(clip->GetEvents()[0].functionName, "Breathe");
        EXPECT_EQ(clip->GetEvents()[1].functionName, "Count");
        EXPECT_EQ(clip->GetEvents()[1].intParameter, -3);
        EXPECT_EQ(clip->GetEvents()[2].functionName, "Step");
        EXPECT_EQ(clip->GetEvents()[2].floatParameter, 1.5f);
        EXPECT_EQ(clip->GetEvents()[3].data, "heavy boots");
    }
}

TEST(BundleComponentValues, AnArrayOfReferencesTakesOneObjectPerReferenceOfTheLine)
{
    std::vector<Object*> objects;
    // Everything made here is recorded in objects, because the test owns it and destroys it at the
    // end, last made first: the clips before the animation that refers to them.
    const auto make = [&objects](int classID) {
        objects.push_back(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
        return objects.back();
    };
    Animation& animation = *static_cast<Animation*>(make(ClassID(Animation)));
    AnimationClip& walk = *static_cast<AnimationClip*>(make(ClassID(AnimationClip)));
    AnimationClip& run = *static_cast<AnimationClip*>(make(ClassID(AnimationClip)));
    walk.SetName("Walk");
    run.SetName("Run");
    // Stands in for the objects of a file: it answers by class and name together, and its null for
    // an unknown name is what SetComponentValue reports as a fault.
    const ObjectReferenceLookup lookup = [&](std::string_view name, int classID) -> Object* {
        for (AnimationClip* clip : {&walk, &run})
        {
            if (classID == ClassID(AnimationClip) && name == clip->GetName())
                return clip;
        }
        return nullptr;
    };
    EXPECT_TRUE(IsComponentReferenceField(animation, "m_Animations"));
    EngineString fault;
    // The value is split at spaces, and the double space yields no empty name. Run is named twice
    // and counts twice, so three references and three animation states come out, in the order of
    // the line.
    ASSERT_TRUE(SetComponentValue(animation, BundleComponentValue{"m_Animations", "Run Walk  Run"}, lookup, fault)) << fault.c_str();
    ASSERT_TRUE(SetComponentValue(animation, BundleComponentValue{"m_Animation", "Walk"}, lookup, fault)) << fault.c_str();
    EXPECT_EQ(animation.GetClipCount(), 3);
    EXPECT_EQ(animation.GetClip(), &walk);
    ASSERT_EQ(animation.GetStateCount(), 3);
    EXPECT_EQ(animation.GetStateAtIndex(0)->GetClip(), &run);
    EXPECT_EQ(animation.GetStateAtIndex(1)->GetClip(), &walk);
    ASSERT_TRUE(SetComponentValue(animation, BundleComponentValue{"m_Animations", "Walk"}, lookup, fault)) << fault.c_str();
    EXPECT_EQ(animation.GetClipCount(), 1) << "the line replaces the array";

    // Walk can be found but Jump cannot, and one unknown name is enough to refuse the whole line.
    // The fault names the missing object, the expected class and the field.
    EXPECT_FALSE(SetComponentValue(animation, BundleComponentValue{"m_Animations", "Walk Jump"}, lookup, fault));
    EXPECT_EQ(fault, "'Jump' names no AnimationClip for the field 'm_Animations' of Animation");
    EXPECT_EQ(animation.GetClipCount(), 1);
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
        DestroyAndDeleteObject(*object);
}

// The ID under which a controller or avatar stores a name: the CRC-32 of its characters without
// the terminating null. The tests below use it to find states, transitions, parameters and
// transform paths.
uint32_t NameID(const char* name)
{
    return CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name)));
}

TEST_F(BundleAnimationClipTest, AnAnimatorControllerPlaysTheFilesClipsInItsLayersStates)
{
    // A state belongs to the layer line above it and names its clip last. The transition reads as
    // from Walking to Running when Speed passes 2.5, over a duration of 0.25. Upper has no
    // 'defaultstate' line and plays Walk a second time.
    ASSERT_TRUE(Write("file sharedassets63.assets\n" + WalkLines("Walk", false) + WalkLines("Run", false) +
                      "  animatorcontroller Locomotion\n"
                      "  controllerparameter float Speed 1.5\n"
                      "  controllerparameter bool Grounded 1\n"
                      "  controllerlayer Base\n"
                      "  controllerstate Walking Walk\n"
                      "  controllerstate Running Run\n"
                      "  controllertransition Walking Running Speed 2.5 0.25\n"
                      "  defaultstate Running\n"
                      "  controllerlayer Upper\n"
                      "  controllerstate Waving Walk\n"));
    // The clips go with the test's objects, after the controller (this program sends no messages).
    EXPECT_EQ(ReadClips("sharedassets63.assets").size(), 2u);
    const std::vector<AnimatorController*> controllers = ReadObjects<AnimatorController>("sharedassets63.assets");
    ASSERT_EQ(controllers.size(), 1u);
    AnimatorController& controller = *controllers[0];
    const velmoro::ControllerConstant* const block = controller.GetAsset();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_LayerCount, 2u);
    EXPECT_EQ(block->m_StateMachineCount, 2u);
    EXPECT_EQ(block->m_StateMachineArray[0]->m_StateConstantCount, 2u);
    // The default state is an index into the layer's own states. Running is the second state of
    // Base, hence 1; Upper names none and gets its first state, 0.
    EXPECT_EQ(block->m_StateMachineArray[0]->m_DefaultState, 1u);
    EXPECT_EQ(block->m_StateMachineArray[1]->m_DefaultState, 0u);
    // A state is identified by its layer and name joined with a dot, so states of the same name in
    // two layers have different IDs.
    EXPECT_EQ(block->m_StateMachineArray[0]->m_StateConstantArray[1]->m_PathID, NameID("Base.Running"));
    const velmoro::StateConstant& walking = *block->m_StateMachineArray[0]->m_StateConstantArray[0];
    // Transitions are stored with the state they leave. Walking holds the one transition, and
    // Running, which it leads to, holds none.
    ASSERT_EQ(walking.m_TransitionConstantCount, 1u);
    const velmoro::TransitionConstant& transition = *walking.m_TransitionConstantArray[0];
    EXPECT_EQ(transition.m_DestinationState, 1u);
    EXPECT_EQ(transition.m_TransitionDuration, 0.25f);
    EXPECT_EQ(transition.m_ID, NameID("Base.Walking -> Base.Running"));
    ASSERT_EQ(transition.m_ConditionConstantCount, 1u);
    // The description gives a parameter and a threshold but no comparison; the condition is built
    // as 'greater than'. It refers to the parameter by the ID of its name.
    EXPECT_EQ(transition.m_ConditionConstantArray[0]->m_ConditionMode, velmoro::ConditionMode::Greater);
    EXPECT_EQ(transition.m_ConditionConstantArray[0]->m_EventID, NameID("Speed"));
    EXPECT_EQ(transition.m_ConditionConstantArray[0]->m_EventThreshold, 2.5f);
    EXPECT_EQ(block->m_StateMachineArray[0]->m_StateConstantArray[1]->m_TransitionConstantCount, 0u);
    EXPECT_EQ(block->m_Values->m_ValueArray[0].m_ID, NameID("Speed"));
    // Default values lie in one array per type, each counted from 0. Grounded is the second
    // parameter of the controller but the first bool, so its default is at index 0 of the bools.
    EXPECT_EQ(block->m_DefaultValues->m_FloatValues[0], 1.5f);
    EXPECT_TRUE(block->m_DefaultValues->m_BoolValues[0]);
    // The controller also keeps the texts behind the IDs, so a state path or a parameter name can
    // be found again from its CRC.
    EXPECT_EQ(controller.StringFromID(NameID("Upper.Waving")), "Upper.Waving");
    EXPECT_EQ(controller.StringFromID(NameID("Grounded")), "Grounded");
    const AnimationClipList clips = controller.GetAnimationClips();
    // The list has one entry per state, through the layers in order, and does not merge repeats:
    // Walk and Run from Base, then Walk again from Upper.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_STREQ(clips[0]->GetName(), "Walk");
    EXPECT_STREQ(clips[1]->GetName(), "Run");
    EXPECT_STREQ(clips[2]->GetName(), "Walk");
    EXPECT_NE(controller.GetAnimationSetBindings(), nullptr);
}

TEST(BundleAnimatorControllerDescription, MalformedControllerLinesAreRefusedWithTheirLine)
{
    // A transition that leaves a state the layer does not have gets the same message as one with
    // too few values: 'Run' is no state of Base in the first such case, and the duration is absent
    // in the second. The avatar lines are covered here too, among them 'rootmotion' without an
    // avatar above it.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"file a\n  controllerlayer Base\n", "line 2: a 'controllerlayer' line must follow an 'animatorcontroller' line"},
        {"file a\n  animatorcontroller C\n  controllerstate Walk Walk\n",
         "line 3: a 'controllerstate' line must follow a 'controllerlayer' line"},
        {"file a\n  animatorcontroller C\n  controllerlayer Base\n  controllerstate Walk\n",
         "line 4: 'controllerstate' needs a name and a clip"},
        {"file a\n  animatorcontroller C\n  controllerparameter vector Speed\n",
         "line 3: 'controllerparameter' needs a type (float, int, bool or trigger), a name and at most a default"},
        {"file a\n  animatorcontroller C\n  controllerlayer Base\n  controllerstate Walk Walk\n  controllertransition Run Walk Speed 1 0\n",
         "line 5: 'controllertransition' needs a state of the layer, a state to go to, a float parameter, a threshold and a duration"},
        {"file a\n  animatorcontroller C\n  controllerlayer Base\n  controllerstate Walk Walk\n  controllertransition Walk Run Speed 1\n",
         "line 5: 'controllertransition' needs a state of the layer, a state to go to, a float parameter, a threshold and a duration"},
        {"file a\n  rootmotion Hips\n", "line 2: a 'rootmotion' line must follow an 'avatar' line"},
        {"file a\n  avatar A\n", "line 2: 'avatar' needs a name and a game object"},
        {"file a\n  avatar A Rig\n  avatartype 1\n", "line 3: 'avatartype' needs 2 (generic) or 3 (humanoid)"},
        {"file a\n  avatar A Rig\n  avatarflags 2\n", "line 3: 'avatarflags' needs 0, 1, 256 or 257"},
        {"file a\n  avatar A Rig\n  humanbone Pelvis\n", "line 3: 'humanbone' needs a transform and a human bone name"},
        {"file a\n  animatorcontroller C\n  controllerparameter float Speed fast\n",
         "line 3: 'controllerparameter' needs a type (float, int, bool or trigger), a name and at most a default"},
    };
    for (const auto& c : cases)
    {
        BundleDescription description;
        EngineString error;
        EXPECT_FALSE(ParseBundleDescription(c.text, description, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(BundleAnimationClipTest, AnAvatarLineBuildsTheAvatarOfItsGameObjectsHierarchy)
{
    // Each 'parent' line applies to the game object above it, which makes the chain Rig, Leg,
    // Foot. The avatar is built from Rig downwards.
    ASSERT_TRUE(Write("file sharedassets46.assets\n"
                      "  gameobject Rig\n"
                      "  gameobject Leg\n"
                      "  parent Rig\n"
                      "  gameobject Foot\n"
                      "  parent Leg\n"
                      "  avatar RigAvatar Rig\n"
                      "  rootmotion Foot\n"));
    // The builder's own avatar, which stays in memory (this program reads no game objects back).
    dynamic_array<Object*> avatars(kMemTempAlloc);
    // The search returns all avatars in memory, whichever test made them, so the name picks the
    // right one. If several had that name, the loop would keep the last.
    Object::FindAllDerivedObjectPointers(ClassID(Avatar), &avatars, 0);
    const Avatar* built = nullptr;
    for (Object* object : avatars)
        built = std::strcmp(static_cast<Avatar*>(object)->GetName(), "RigAvatar") == 0 ? static_cast<Avatar*>(object) : built;
    ASSERT_NE(built, nullptr);
    const Avatar& avatar = *built;
    EXPECT_STREQ(avatar.GetName(), "RigAvatar");
    ASSERT_TRUE(avatar.IsValid());
    EXPECT_TRUE(avatar.HasRootMotion());
    // The skeleton counts the root as well: Rig, Leg and Foot.
    EXPECT_EQ(avatar.GetAsset()->m_AvatarSkeleton->m_Count, 3u);
    // Paths in the table are relative to the avatar's game object, so Rig itself is not part of
    // them. The key is the CRC of the path, and at() throws if it is absent.
    EXPECT_EQ(avatar.GetPathTable().at(NameID("Leg/Foot")), "Leg/Foot");
}

TEST_F(BundleAnimationClipTest, AnAvatarWhoseBuildFailsIsRefusedWithTheBuildersMessage)
{
    // The capture has to exist before Write, since the reason for a refusal is read from the log.
    // The two writes fail differently: in the first the avatar builder finds no transform for the
    // root motion, in the second the file has no such game object at all.
    LogCapture log;
    EXPECT_FALSE(Write("file sharedassets47.assets\n"
                       "  gameobject Rig\n"
                       "  avatar RigAvatar Rig\n"
                       "  rootmotion Tail\n"));
    EXPECT_TRUE(log.Contains("AvatarBuilder 'Rig': Cannot find root motion transform 'Tail'")) << log.Text();
    EXPECT_FALSE(Write("file sharedassets48.assets\n"
                       "  avatar RigAvatar Nobody\n"));
    EXPECT_TRUE(log.Contains("the avatar 'RigAvatar' names no game object 'Nobody' of this file")) << log.Text();
}

TEST_F(BundleAnimationClipTest, AControllerStateOfAnUnknownClipOrAMissingDefaultStateIsRefused)
{
    LogCapture log;
    // These lines are well formed, but the state names a clip that the file does not hold. The
    // second text supplies the clip, so that its missing default state is what gets refused.
    EXPECT_FALSE(Write("file sharedassets44.assets\n"
                       "  animatorcontroller C\n"
                       "  controllerlayer Base\n"
                       "  controllerstate Walking Walk\n"));
    EXPECT_TRUE(log.Contains("the animator controller 'C': the state 'Walking' plays the clip 'Walk', which the file does not hold"))
        << log.Text();
    EXPECT_FALSE(Write("file sharedassets45.assets\n" + WalkLines("Walk", false) +
                       "  animatorcontroller D\n"
                       "  controllerlayer Base\n"
                       "  controllerstate Walking Walk\n"
                       "  defaultstate Sitting\n"));
    EXPECT_TRUE(log.Contains("the animator controller 'D': the layer 'Base' has no state 'Sitting'")) << log.Text();
}

TEST_F(BundleAnimationClipTest, AFloatCurveOfAnUnknownClassIsRefused)
{
    LogCapture log;
    // 'Lantern' has the form of a class name but matches no class. The message names the clip and
    // the class, not a line number as the parser's errors do.
    EXPECT_FALSE(Write("file sharedassets41.assets\n"
                       "  animationclip Glow\n"
                       "  floatcurve Lamp Lantern m_Intensity\n"
                       "  key 0 1\n"));
    EXPECT_TRUE(log.Contains("the animation clip 'Glow' animates the unknown class 'Lantern'")) << log.Text();
}

// The clips of a bundle are read on the loading thread and awoken on the main thread; the main
// asset names a clip.
TEST_F(BundleAnimationClipTest, FiftyClipsOfABundleLoadOnTheLoadingThread)
{
    // The last word of the 'bundle' line names the main asset, Clip0, which GetMainAsset has to
    // return at the end. Clips with an even number are compressed, so both kinds pass through the
    // loading thread.
    std::string text = "bundle Clips.bundle raw Clip0\nfile CAB-clips42\n";
    for (int i = 0; i < 50; ++i)
        text += WalkLines(("Clip" + std::to_string(i)).c_str(), i % 2 == 0);
    ASSERT_TRUE(Write(text));

    AssetBundleLoader loader;
    AssetBundle* const bundle = loader.CreateFromFile(AppendPathName(m_Folder.Path().c_str(), "Clips.bundle").c_str());
    ASSERT_NE(bundle, nullptr);
    std::vector<AsyncOperation*> operations;
    // The clips are asked for in lower case although they are named 'Clip0' and so on; the count
    // of 50 below shows that they are found all the same.
    for (int i = 0; i < 50; ++i)
        operations.push_back(bundle->LoadAsync("clip" + std::to_string(i)));
    // All operations must be complete before the search below, which would otherwise miss clips
    // still being loaded.
    GetPreloadManager().CompleteAllOperations();

    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(AnimationClip), &clips, 0);
    int loaded = 0;
    for (Object* object : clips)
    {
        // The builder's own clips stay in memory beside those read from the bundle.
        AnimationClip& clip = *static_cast<AnimationClip*>(object);
        // Clips read from a file are persistent, which tells them from the builder's own.
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // the prefix 'Clip' and leaves out clips such as Walk.
        if (!clip.IsPersistent() || std::string(clip.GetName()).rfind("Clip", 0) != 0)
            continue;
        ++loaded;
        EXPECT_EQ(clip.GetRotationCurves().size(), 1u) << clip.GetName();
        EXPECT_EQ(clip.GetEvents().size(), 4u) << clip.GetName();
        EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.25f)) << clip.GetName();
    }
    EXPECT_EQ(loaded, 50);
    Object* const main = bundle->GetMainAsset();
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->GetName(), "Clip0");
    EXPECT_EQ(main->GetClassID(), ClassID(AnimationClip));
    // The test holds a reference to each operation it was given and gives them up before the
    // bundle is unloaded.
    for (AsyncOperation* operation : operations)
        operation->Release();
    UnloadAssetBundle(*bundle, true);
}
}
