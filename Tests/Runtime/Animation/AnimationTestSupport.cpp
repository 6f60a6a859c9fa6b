/*
 * Starts the object model before the tests run, then makes and destroys the clips, users and
 * states a test asks for. The environment passes the class and message registration to the object
 * model, so producing an AnimatorController later yields a TestMotionUser. A changed motion
 * reaches its users as a message, and the callback adds each receiver's ID to one static list,
 * which the fixture empties before every test.
 */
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

// GoogleTest takes ownership of the environment, so nothing here deletes it. Adding it during
// static initialization puts it in place before the tests run.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AnimationTestEnvironment);

}

void TestMotionUser::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &RecordMotionMessage);
}

AnimationClipTest::AnimationClipTest()
{
    TestMotionUser::s_Notified.clear();
}

AnimationClipTest::~AnimationClipTest()
{
    // InitState gave each state a pointer to its clip, so the states go first.
    m_States.clear();
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyAndDeleteObject(*it);
}

AnimationState& AnimationClipTest::NewState(AnimationClip& clip)
{
    AnimationState& state = *m_States.emplace_back(std::make_unique<AnimationState>());
    state.InitState(&clip, clip.GetName(), 0.0, kWrapDefault, false);
    state.TakeDirtyMask();
    return state;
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
    // Users go in at the front and clips at the back, so the destructor's reverse walk destroys
    // the clips while their users still exist.
    m_Objects.insert(m_Objects.begin(), user);
    user->Use(motion);
    return *user;
}

void AnimationClipTest::DestroyClip(AnimationClip& clip)
{
    // Taken off the list first, or the destructor would destroy the clip a second time.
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

