#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Animation/Animator/AnimatorManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "ScriptedAnimatorFixture.h"

// Engine messages whose script handler destroys, at once, its own game object, a component of
// it, or another object: the send and the stage that sent it go on only with what is left.
// These run under AddressSanitizer too, where any read of what was destroyed is a fault.
namespace
{
enum class Victim
{
    OwnObject,    // the receiver's game object
    Destroyer,    // the handler's own script component
    NextReceiver, // the component after it that takes the message too
    OtherObject   // a game object the receiver is not part of
};

const char* VictimName(Victim victim)
{
    switch (victim)
    {
    case Victim::OwnObject:
        return "OwnObject";
    case Victim::Destroyer:
        return "Destroyer";
    case Victim::NextReceiver:
        return "NextReceiver";
    case Victim::OtherObject:
        return "OtherObject";
    }
    return "";
}

class DestroyInMessageTest : public ScriptedAnimatorTest
{
protected:
    // The destroyer and then a listener on the game object; the destroyer's victim as given.
    MonoBehaviour& AddReceivers(Tamso::GameObject& gameObject, const char* counted, int destroyOnCall, Victim victim,
                                Object& otherObject)
    {
        MonoBehaviour& destroyer = *AddScript(gameObject, "MessageDestroyer");
        MonoBehaviour& listener = *AddScript(gameObject, "MessageListener");
        Object* const targets[] = {&gameObject, &destroyer, &listener, &otherObject};
        SetObjectField(destroyer, "victim", *targets[static_cast<int>(victim)]);
        MonoObject* const instance = AsMono(destroyer.GetInstance());
        mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), "counted"),
                             ScriptTest::String(counted));
        SetIntField(destroyer, "destroyOnCall", destroyOnCall);
        return destroyer;
    }
};

struct SentCase
{
    const MessageIdentifier* message;
    Victim victim;
};

std::vector<SentCase> SentCases()
{
    std::vector<SentCase> cases;
    for (const MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit, &kOnTriggerEnter, &kOnTriggerStay,
                                             &kOnTriggerExit, &kOnBecameVisible, &kOnBecameInvisible})
    {
        for (Victim victim : {Victim::OwnObject, Victim::Destroyer, Victim::NextReceiver, Victim::OtherObject})
            cases.push_back({message, victim});
    }
    return cases;
}

class MessageSentToAGameObject : public DestroyInMessageTest, public testing::WithParamInterface<SentCase>
{
};

// The send stops with the handler that destroyed the game object. A handler that removes its own
// component moves the later ones down, and the one landing on its place is not visited; a
// destroyed component after it gets nothing; everything else still receives the message.
TEST_P(MessageSentToAGameObject, GoesOnOnlyWithTheComponentsThatAreLeft)
{
    const SentCase& c = GetParam();
    Tamso::GameObject& receiver = MakeGameObject("Receiver");
    Tamso::GameObject& other = MakeGameObject("Other");
    AddReceivers(receiver, c.message->name, 1, c.victim, other);
    const int receiverID = receiver.GetInstanceID();
    const int otherID = other.GetInstanceID();
    TakeTrace();
    MessageData none;
    receiver.SendMessageToComponents(*c.message, none);
    const std::string name = c.message->name;
    const bool listenerCalled = c.victim == Victim::OtherObject;
    EXPECT_EQ(TakeTrace(), name + ";" + (listenerCalled ? "Listener;" : ""));
    EXPECT_EQ(Exists(receiverID), c.victim != Victim::OwnObject);
    EXPECT_EQ(Exists(otherID), c.victim != Victim::OtherObject);
    if (Exists(receiverID))
    {
        receiver.SendMessageToComponents(*c.message, none);
        EXPECT_EQ(TraceCount(TakeTrace(), "Listener"), c.victim == Victim::NextReceiver ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageSentToAGameObject, testing::ValuesIn(SentCases()),
                         [](const testing::TestParamInfo<SentCase>& info) {
                             return std::string(info.param.message->name) + VictimName(info.param.victim);
                         });

// What an Animator's message destroys on the fifth call: the Animator's own game object, the
// Animator itself, or another Animator's game object that comes before or after it in the
// update's list.
enum class AnimatorVictim
{
    OwnObject,
    OwnAnimator,
    AnimatorBefore,
    AnimatorAfter
};

struct AnimatorCase
{
    const char* name;
    const MessageIdentifier* message;
    AnimatorVictim victim;
};

const AnimatorCase kAnimatorCases[] = {
    {"MoveOwnObject", &kOnAnimatorMove, AnimatorVictim::OwnObject},
    {"MoveOwnAnimator", &kOnAnimatorMove, AnimatorVictim::OwnAnimator},
    {"MoveAnimatorBefore", &kOnAnimatorMove, AnimatorVictim::AnimatorBefore},
    {"MoveAnimatorAfter", &kOnAnimatorMove, AnimatorVictim::AnimatorAfter},
    {"IKOwnObject", &kOnAnimatorIK, AnimatorVictim::OwnObject},
    {"IKOwnAnimator", &kOnAnimatorIK, AnimatorVictim::OwnAnimator},
    {"IKAnimatorBefore", &kOnAnimatorIK, AnimatorVictim::AnimatorBefore},
    {"IKAnimatorAfter", &kOnAnimatorIK, AnimatorVictim::AnimatorAfter},
};

// How the ten frames run: both stages at once over the Animators still there, or, as the player
// loop's passes do, the controller stage and then the evaluation stage over the manager's list.
enum class Frames
{
    BothStagesOverTheLiving,
    StageByStageOverTheManagersList
};

class MessageOfAnAnimator : public DestroyInMessageTest, public testing::WithParamInterface<std::tuple<AnimatorCase, Frames>>
{
};

// Ten frames over the Animators still there; the receiver's Animator is a humanoid with an IK
// layer and root motion on, the others move a child by their clip.
TEST_P(MessageOfAnAnimator, StopsOnlyWhatItDestroyedAndTheUpdateGoesOn)
{
    const AnimatorCase& c = std::get<0>(GetParam());
    const auto generic = [this](const char* name) -> Animator& {
        Tamso::GameObject& gameObject = MakeGameObject(name);
        Add(*gameObject.GetTransform(), "Cube", Vector3f(0, 0, 0));
        return AddAnimator(gameObject, Controller({false}, "Cube"));
    };
    Animator& before = generic("Before");
    Animator& own = AddAnimator(*body, Controller({true}), avatar);
    Animator& after = generic("After");
    ASSERT_TRUE(own.IsHuman());
    own.SetApplyRootMotion(true);
    Object* const victims[] = {body, &own, before.GetGameObject(), after.GetGameObject()};
    AddReceivers(*body, c.message->name, 5, Victim::OtherObject, *victims[static_cast<int>(c.victim)]);
    const int victimID = victims[static_cast<int>(c.victim)]->GetInstanceID();
    const std::vector<int> animatorIDs = {before.GetInstanceID(), own.GetInstanceID(), after.GetInstanceID()};
    const AnimatorManager& manager = *GetAnimatorManager();
    for (const Animator* animator : {&before, &own, &after})
        ASSERT_TRUE(animator->IsInManagerList());
    TakeTrace();
    for (int frame = 0; frame < 10; ++frame)
    {
        if (std::get<1>(GetParam()) == Frames::StageByStageOverTheManagersList)
        {
            for (const AnimatorUpdate::UpdateStages stage :
                 {AnimatorUpdate::kControllerStage, AnimatorUpdate::kEvaluationStage})
            {
                const dynamic_array<Animator*>& list = manager.GetNormalList();
                AnimatorUpdate::UpdateAnimators(list.data(), int(list.size()), 0.1f, stage);
            }
            continue;
        }
        std::vector<Animator*> live;
        for (int id : animatorIDs)
        {
            if (Object* const animator = Object::IDToPointer(id))
                live.push_back(static_cast<Animator*>(animator));
        }
        AnimatorUpdate::UpdateAnimators(live.data(), int(live.size()), 0.1f, AnimatorUpdate::kBothStages);
    }
    const std::string trace = TakeTrace();
    EXPECT_FALSE(Exists(victimID));
    const bool receiverGoesOn = c.victim == AnimatorVictim::AnimatorBefore || c.victim == AnimatorVictim::AnimatorAfter;
    EXPECT_EQ(TraceCount(trace, c.message->name), receiverGoesOn ? 10 : 5) << trace;
    // Every Animator left has kept evaluating, and the manager lists only those.
    size_t left = 0;
    for (int id : animatorIDs)
    {
        if (const Animator* const animator = static_cast<const Animator*>(Object::IDToPointer(id)))
        {
            ++left;
            EXPECT_NE(animator->GetEvaluatedValues(), nullptr);
            EXPECT_FALSE(animator->GetUpdate().IsFirstEvaluation());
            EXPECT_TRUE(animator->IsInManagerList());
        }
    }
    EXPECT_EQ(left, 2u);
    for (Animator* listed : manager.GetNormalList())
        EXPECT_NE(std::find(animatorIDs.begin(), animatorIDs.end(), listed->GetInstanceID()), animatorIDs.end());
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageOfAnAnimator,
                         testing::Combine(testing::ValuesIn(kAnimatorCases),
                                          testing::Values(Frames::BothStagesOverTheLiving, Frames::StageByStageOverTheManagersList)),
                         [](const testing::TestParamInfo<std::tuple<AnimatorCase, Frames>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Frames::BothStagesOverTheLiving ? "BothStages" : "StageByStage");
                         });
}
