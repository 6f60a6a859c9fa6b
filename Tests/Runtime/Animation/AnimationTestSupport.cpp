#include "AnimationTestSupport.h"

#include <cfloat>
#include <cstring>

#include "LogCapture.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Support/ObjectModelStartup.h"
#include "Support/SerializeRoundTrip.h"

std::vector<int> TestMotionUser::s_Notified;
std::vector<AnimationClipTest::CallbackCall> AnimationClipTest::s_Callbacks;

namespace
{
void RecordMotionMessage(Object* receiver, int, MessageData&)
{
    TestMotionUser::s_Notified.push_back(receiver->GetInstanceID());
}

void SupplyAnimationTestClasses()
{
    RegisterSceneClasses();
    SupplyLegacyAnimationClassImplementations();
    RegisterClassImplementation<TestMotionUser>(&TestMotionUser::InitializeClass);
}

// The object model with the scene and animation classes and the message handler.
class AnimationTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyAnimationTestClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AnimationTestEnvironment);

}

void AnimationClipTest::RecordCallback(AnimationClip* clip, AnimationClip::StateList& states)
{
    s_Callbacks.push_back(CallbackCall{clip, &states});
}

void TestMotionUser::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &RecordMotionMessage);
}

AnimationClipTest::AnimationClipTest()
{
    TestMotionUser::s_Notified.clear();
    s_Callbacks.clear();
    AnimationClip::SetClipModifiedCallback(&RecordCallback);
}

AnimationClipTest::~AnimationClipTest()
{
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyAndDeleteObject(*it);
    AnimationClip::SetClipModifiedCallback(nullptr);
}

AnimationClip& AnimationClipTest::NewClip(const char* name)
{
    AnimationClip* const clip =
        static_cast<AnimationClip*>(Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    m_Objects.push_back(clip);
    return *clip;
}

TestMotionUser& AnimationClipTest::NewUser(Motion& motion)
{
    TestMotionUser* const user =
        static_cast<TestMotionUser*>(Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.insert(m_Objects.begin(), user);
    user->Use(motion);
    return *user;
}

void AnimationClipTest::DestroyClip(AnimationClip& clip)
{
    std::erase(m_Objects, &clip);
    DestroyAndDeleteObject(&clip);
}

std::vector<uint8_t> WriteClip(AnimationClip& clip)
{
    return WriteObject(clip);
}

void ReadClip(AnimationClip& clip, const std::vector<uint8_t>& bytes)
{
    ReadObject(clip, bytes);
}

namespace
{
uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

void Floats(ByteWriter& out, std::initializer_list<float> values)
{
    for (float value : values)
        out.Float(value);
}

// Translation (base, base + 1, base + 2), identity rotation, unit scale.
void Xform(ByteWriter& out, float base)
{
    Floats(out, {base, base + 1, base + 2, 0, 0, 0, 0, 1, 1, 1, 1, 1});
}

void NoScript(ByteWriter& out)
{
    out.Int(0).Int(0);
}

void HandPose(ByteWriter& out, float base)
{
    Xform(out, base);
    out.UInt(20);
    for (int i = 0; i < 20; ++i)
        out.Float(base + 0.01f * float(i));
    Floats(out, {0.1f, 0.2f, 0.3f, 0.4f});
}
}

StoredClip::StoredClip()
{
    // Frame 0 with keys of both streamed curves, frame 1 with one of curve 0, the closing frame.
    streamWords = {FloatWord(0.0f), 2,  0, FloatWord(0), FloatWord(0), FloatWord(1), FloatWord(0),
                   1,               FloatWord(0), FloatWord(0), FloatWord(0), FloatWord(2),
                   FloatWord(1.0f), 1,  0, FloatWord(0), FloatWord(0), FloatWord(-1), FloatWord(1),
                   FloatWord(FLT_MAX), 0};
}

std::vector<uint8_t> StoredClip::Bytes() const
{
    ByteWriter out;
    out.String(name);
    out.Int(animationType).Bool(false).Bool(true).Align();
    // One rotation curve of two keys, clamped, on "Hips"; no compressed curves.
    out.UInt(1).UInt(2);
    Floats(out, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    Floats(out, {1, 0, 0.70710677f, 0, 0.70710677f, 0, 0.5f, 0, 0, 0, 0.5f, 0, 0});
    out.Int(2).Int(2).String("Hips");
    out.UInt(0);
    // A position curve on "Hips" and a scale curve on "Hips/Spine".
    out.UInt(1).UInt(2);
    Floats(out, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    Floats(out, {1, 0, 1, 2, 0, 0, 2, 0, 0, 2});
    out.Int(2).Int(1).String("Hips");
    out.UInt(1).UInt(1);
    Floats(out, {0.5f, 1, 1, 1, 0, 0, 0, 0, 0, 0});
    out.Int(2).Int(2).String("Hips/Spine");
    // A float curve on a light's intensity and an object curve on a sprite.
    out.UInt(1).UInt(2);
    Floats(out, {0, 1, 0, 0, 1.2f, 0, 0, 0});
    out.Int(2).Int(0).String("m_Intensity").String("Lamp").Int(108);
    NoScript(out);
    out.UInt(1).UInt(2);
    out.Float(0).Int(4000).Int(0).Float(0.5f).Int(4002).Int(0);
    out.String("m_Sprite").String("Body").Int(212);
    NoScript(out);
    // Sample rate, wrap mode, bounds, the muscle clip's size.
    out.Float(30).Int(2);
    Floats(out, {0, 1, 0, 0.5f, 1, 0.5f});
    out.UInt(muscleClipSize);

    // The muscle clip's pose change.
    Xform(out, 1);
    Floats(out, {0, 1.5f, 2, 0, 1, 0.5f, 0.25f, 0});
    out.UInt(goalCount);
    for (uint32_t goal = 0; goal < goalCount; ++goal)
    {
        Xform(out, 10.0f * float(goal));
        Floats(out, {0.5f, 0.25f});
    }
    HandPose(out, 3);
    HandPose(out, 4);
    out.UInt(52);
    for (int i = 0; i < 52; ++i)
        out.Float(0.02f * float(i));
    // Start, foot and motion transforms, average speed.
    for (float base : {5.0f, 6.0f, 7.0f, 8.0f, 9.0f})
        Xform(out, base);
    Floats(out, {0.1f, 0, 1.2f, 0});
    // The clip: streamed, dense and constant parts, a float binding per curve.
    out.UInt(uint32_t(streamWords.size()));
    for (uint32_t word : streamWords)
        out.UInt(word);
    out.UInt(streamedCurveCount);
    out.Int(denseFrameCount).UInt(1).Float(30).Float(0);
    out.UInt(uint32_t(denseSamples.size()));
    for (float sample : denseSamples)
        out.Float(sample);
    out.UInt(1).Float(9.5f);
    out.UInt(4);
    for (uint32_t curve = 0; curve < 4; ++curve)
        out.UInt(100 + curve).UInt(0).UInt(1).UInt(curve);
    // Times, offsets and speeds.
    Floats(out, {0, 1.5f, 0.5f, 0.1f, 0.2f, 0.3f});
    // Curve slots 0 to 3 take curves 0 to 3; stored entries past the capacity hold 7.
    out.UInt(indexCount);
    for (uint32_t slot = 0; slot < indexCount; ++slot)
        out.Int(slot < 4 ? int32_t(slot) : slot < 134 ? -1 : 7);
    out.UInt(deltaCount);
    for (uint32_t curve = 0; curve < deltaCount; ++curve)
        out.Float(float(curve)).Float(float(curve) + 0.5f);
    for (bool flag : {true, true, false, false, true, false, false, true, false, true})
        out.Bool(flag);
    out.Align();

    // Two generic bindings, the second an object curve; one object in the object table.
    out.UInt(2);
    out.UInt(0x1111).UInt(0x2222);
    NoScript(out);
    out.Byte(4).Byte(0).Byte(0).Byte(0);
    out.UInt(0x3333).UInt(0x4444);
    NoScript(out);
    out.Byte(212).Byte(0).Byte(0).Byte(1);
    out.UInt(1).Int(6000).Int(0);
    // Two events, in time order.
    out.UInt(2);
    out.Float(0.5f).String("Step").String("left").Int(0).Int(0).Float(1.5f).Int(3).Int(0);
    out.Float(1.2f).String("Land").String("").Int(0).Int(0).Float(0).Int(0).Int(1);
    return out.Bytes();
}
