/*
 * Starts the object model once per test run, with a test class registered under the override
 * controller's class ID, and makes and destroys the objects that controller tests use. Messages
 * reaching a user go through the two callbacks into one static list, which is emptied as each
 * fixture is constructed, so a test reads only its own messages. The objects a fixture makes are
 * kept in a vector whose order decides the order of destruction.
 */
#include "ControllerTestSupport.h"

#include "LogCapture.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Tests/Runtime/Animation/StoredClip.h"
#include "Support/ObjectModelStartup.h"
#include "Support/SerializeRoundTrip.h"

std::vector<ControllerTestUser::Received> ControllerTestUser::s_Received;

namespace
{
void RecordMessage(Object* receiver, const char* message)
{
    const ControllerTestUser* const user = static_cast<ControllerTestUser*>(receiver);
    // Sampled while the message is being delivered, since the controller's state may differ by the
    // time a test reads the record. A user that uses no controller records false.
    const bool hadAsset = user->used != nullptr && user->used->GetAsset() != nullptr;
    ControllerTestUser::s_Received.push_back({receiver->GetInstanceID(), message, hadAsset});
}

void RecordControllerMessage(Object* receiver, int, MessageData&)
{
    RecordMessage(receiver, "OnDidModifyAnimatorController");
}

void RecordMotionMessage(Object* receiver, int, MessageData&)
{
    RecordMessage(receiver, "OnDidModifyMotion");
}

void SupplyControllerTestClasses()
{
    RegisterSceneClasses();
    SupplyLegacyAnimationClassImplementations();
    RegisterClassImplementation<ControllerTestUser>(&ControllerTestUser::InitializeClass);
    KeepClassImplementation(ControllerTestUser::kClassID);
}

class ControllerTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        const LogCapture quiet;
        TestSupport::StartObjectModel({&SupplyControllerTestClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// Runs during static initialisation, so the environment is in place before the tests start.
// GoogleTest takes ownership of the object and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ControllerTestEnvironment);
}

void ControllerTestUser::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyAnimatorController, &RecordControllerMessage);
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &RecordMotionMessage);
}

ControllerTest::ControllerTest()
{
    ControllerTestUser::s_Received.clear();
}

ControllerTest::~ControllerTest()
{
    // Walks backwards: the controllers and clips go first, newest to oldest, and the users at the
    // front of the vector go last.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyAndDeleteObject(*it);
}

AnimatorController& ControllerTest::NewController(const char* name)
{
    Object* const object = Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault);
    AnimatorController* const controller = static_cast<AnimatorController*>(object);
    controller->SetName(name);
    m_Objects.push_back(controller);
    return *controller;
}

ControllerTestUser& ControllerTest::NewUser(RuntimeAnimatorController& controller)
{
    // The cast holds only because ControllerTestUser is the implementation registered for this
    // class ID.
    ControllerTestUser* const user =
        static_cast<ControllerTestUser*>(Object::Produce(ClassID(AnimatorOverrideController), 0, kMemBaseObject, kCreateObjectDefault));
    // Inserted at the front, not appended, so the reverse walk in the destructor reaches users
    // last. They are then still alive to receive messages sent while controllers and clips are
    // destroyed.
    m_Objects.insert(m_Objects.begin(), user);
    user->Use(controller);
    return *user;
}

AnimationClip& ControllerTest::NewClip(const StoredClip& stored)
{
    AnimationClip& clip = NewPlainClip(stored.name.c_str());
    ReadObject(clip, stored.Bytes());
    return clip;
}

AnimationClip& ControllerTest::NewPlainClip(const char* name)
{
    AnimationClip* const clip =
        static_cast<AnimationClip*>(Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    m_Objects.push_back(clip);
    return *clip;
}

void ControllerTest::Destroy(Object& object)
{
    // Forgotten before it is deleted, otherwise the destructor would destroy it a second time.
    std::erase(m_Objects, &object);
    DestroyAndDeleteObject(&object);
}

AnimationClipList Clips(std::initializer_list<AnimationClip*> clips)
{
    AnimationClipList list(kMemAnimation);
    for (AnimationClip* clip : clips)
        list.push_back(PPtr<AnimationClip>(clip));
    return list;
}

std::vector<uint8_t> WriteAsset(Object& object)
{
    return WriteObject(object);
}

void ReadAsset(Object& object, const std::vector<uint8_t>& bytes)
{
    ReadObject(object, bytes);
}
