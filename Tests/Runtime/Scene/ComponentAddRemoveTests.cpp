/*
 * Checks the rules for adding components to game objects and removing them: which classes a
 * component requires, which it conflicts with and which may appear twice. Adding by class ID or by
 * name brings in missing requirements first or refuses with a message, and removal is refused
 * while another component depends on the one to go. Messages reach the caller through an optional
 * error string, except for an abstract requirement, which is reported in the log. The tests
 * compare these messages and the resulting component lists.
 */
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Scene/ComponentRequirements.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "SceneOpsFixture.h"
#include "SceneTestClasses.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
class ComponentRulesTest : public SceneOpsFixture
{
protected:
    // Without a transform, as loaded data or code may leave it.
    GameObject& MakeBare(const char* name)
    {
        GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        gameObject.SetName(name);
        gameObject.Activate();
        return gameObject;
    }

    // Keeps the list order and any duplicates, so a comparison also checks where a component was
    // inserted.
    static std::vector<int> ClassIDs(const GameObject& gameObject)
    {
        std::vector<int> ids;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            ids.push_back(gameObject.GetComponentClassIDAtIndex(i));
        return ids;
    }
};

TEST_F(ComponentRulesTest, RulesHoldForDerivedClassesButMultipleInclusionOnlyForTheExactClass)
{
    EXPECT_EQ(GetRequiredComponents(ClassID(HingeJoint)).count(ClassID(Rigidbody)), 1U);
    EXPECT_EQ(GetRequiredComponents(ClassID(HingeJoint2D)),
              (ClassIDSet{ClassID(Transform), ClassID(Rigidbody2D)}));
    // The conflict is stated against the base class Collider2D, so it covers each 2D collider.
    EXPECT_EQ(GetConflictingComponents(ClassID(BoxCollider)).count(ClassID(Collider2D)), 1U);
    EXPECT_TRUE(GetRequiredComponents(ClassID(Transform)).empty());
    EXPECT_TRUE(DoesComponentAllowMultipleInclusion(ClassID(BoxCollider)));
    // BoxCollider may repeat but its base class Collider may not: this permission is looked up for
    // the exact class and is not passed along the hierarchy.
    EXPECT_FALSE(DoesComponentAllowMultipleInclusion(ClassID(Collider)));
    EXPECT_FALSE(DoesComponentAllowMultipleInclusion(ClassID(Rigidbody)));
}

TEST_F(ComponentRulesTest, RequiredComponentsArriveFirstInAscendingClassOrder)
{
    GameObject& gameObject = MakeBare("Label");
    EngineString error;
    Component* const textMesh = AddComponent(gameObject, ClassID(TextMesh), nullptr, &error);
    ASSERT_NE(textMesh, nullptr) << error;
    EXPECT_TRUE(error.empty());
    // The object started empty, so the text mesh brings both of its requirements, and they come
    // before it in the list.
    EXPECT_EQ(ClassIDs(gameObject), (std::vector<int>{ClassID(Transform), ClassID(MeshRenderer), ClassID(TextMesh)}));
    EXPECT_EQ(textMesh->GetGameObject(), &gameObject);

    GameObject& joint = MakeGameObject("Joint");
    ASSERT_NE(AddComponent(joint, ClassID(HingeJoint2D), nullptr, &error), nullptr) << error;
    // The transform was already there and is not added a second time; only the missing Rigidbody2D
    // is put in before the joint.
    EXPECT_EQ(ClassIDs(joint), (std::vector<int>{ClassID(Transform), ClassID(Rigidbody2D), ClassID(HingeJoint2D)}));
}

TEST_F(ComponentRulesTest, RefusalsGiveTheirMessages)
{
    GameObject& body = MakeGameObject("Body");
    // This 3D rigid body is what the first two cases run into: the 2D joint conflicts with it, and
    // a second Rigidbody would repeat it.
    Add<TestRigidbody>(body);
    struct Case
    {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"HingeJoint2D", "Can't add component 'HingeJoint2D' to Body because it conflicts with the existing 'Rigidbody' "
                         "derived component!"},
        {"Rigidbody", "Can't add component 'Rigidbody' to Body because such a component is already added to the game "
                      "object!"},
        {"Material", "Can't add component because 'Material' is not derived from Component."},
        {"Renderer", "Cannot add component of type 'Renderer' because it is abstract. Add component of type that is "
                     "derived from 'Renderer' instead."},
        {"NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"Skybox", "Can't add component because the component 'Skybox' can't be produced."},
        {"MonoBehaviour", "Can't add script behaviour because the script couldn't be found."}};
    for (const Case& c : cases)
    {
        const int before = body.GetComponentCount();
        EngineString error;
        EXPECT_EQ(AddComponentByName(body, c.name, &error), nullptr) << c.name;
        EXPECT_EQ(std::string(error.c_str()), c.message);
        // A refusal must leave nothing behind. For HingeJoint2D this means that its required
        // Rigidbody2D was not added before the conflict was found.
        EXPECT_EQ(body.GetComponentCount(), before) << c.name;
    }
}

TEST_F(ComponentRulesTest, ColliderMayRepeatRigidbodyMayNot)
{
    GameObject& gameObject = MakeGameObject("Crate");
    // The name is accepted with or without the namespace. The error string is optional, and null
    // is passed for it here.
    EXPECT_NE(AddComponentByName(gameObject, "TamsoEngine.BoxCollider", nullptr), nullptr);
    EXPECT_NE(AddComponentByName(gameObject, "BoxCollider", nullptr), nullptr);
    EXPECT_NE(AddComponentByName(gameObject, "Rigidbody", nullptr), nullptr);
    EXPECT_FALSE(CanAddComponent(gameObject, ClassID(Rigidbody)));
    EXPECT_EQ(AddComponentByName(gameObject, "Rigidbody", nullptr), nullptr);
    // Counts by base class, so the two box colliders give 2.
    EXPECT_EQ(gameObject.CountDerivedComponents(ClassID(Collider)), 2);
}

TEST_F(ComponentRulesTest, AbstractRequirementNamesTheConcreteClassesAndIsLogged)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    LogCapture capture;
    EngineString error;
    // The filter requires an abstract class, which cannot be created for the caller, so the call
    // fails and the log lists the concrete classes to choose from.
    EXPECT_EQ(AddComponent(gameObject, ClassID(AudioLowPassFilter), nullptr, &error), nullptr);
    // This refusal goes to the log only; a caller that looks at the error string alone gets null
    // without a reason.
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(capture.Contains("Adding component failed. Add required component of type 'AudioListener' or "
                                 "'AudioSource' to the game object 'Speaker' first."))
        << capture.Text();
    // Just the transform remains, so the failed call added nothing.
    EXPECT_EQ(gameObject.GetComponentCount(), 1);

    Add<TestAudioSource>(gameObject);
    // The same call now succeeds, because an audio source is derived from the required class.
    EXPECT_NE(AddComponent(gameObject, ClassID(AudioLowPassFilter), nullptr, &error), nullptr) << error;
}

TEST_F(ComponentRulesTest, RemovalIsRefusedWhileAnotherComponentNeedsIt)
{
    GameObject& gameObject = MakeGameObject("Door");
    Component& body = Add<TestRigidbody>(gameObject);
    Add<TestHingeJoint>(gameObject);
    EngineString error;
    // The hinge joint requires a Rigidbody and this is the only one, so the message names both
    // classes.
    EXPECT_FALSE(CanRemoveComponent(body, &error));
    EXPECT_EQ(std::string(error.c_str()), "Can't remove Rigidbody because HingeJoint depends on it");
    // The transform has its own message, which points the caller to destroying the whole game
    // object.
    EXPECT_FALSE(CanRemoveComponent(TransformOf(gameObject), &error));
    EXPECT_EQ(std::string(error.c_str()),
              "Can't destroy Transform component of 'Door'. If you want to destroy the game object, please call "
              "'Destroy' on the game object instead. Destroying the transform component is not allowed.");

    // A second rigid body, as loaded data may hold, lets one go.
    Component& second = *static_cast<Component*>(Object::Produce(ClassID(Rigidbody), 0, kMemBaseObject,
                                                                 kCreateObjectDefault));
    // Appends without applying the rules, which would refuse a second Rigidbody. With two present
    // the joint keeps one, so either may go.
    gameObject.AppendComponent(&second);
    EXPECT_TRUE(CanRemoveComponent(body, &error));
    // The string still held the transform's message, so a check that succeeds must also clear it.
    EXPECT_TRUE(error.empty());
}

TEST_F(ComponentRulesTest, RequirementThroughABaseClassDoesNotBlockRemoval)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    Component& source = Add<TestAudioSource>(gameObject);
    Add<TestAudioLowPassFilter>(gameObject);
    EngineString error;
    // The filter's requirement names a base class of the audio source. The removal check does not
    // count that as a dependency, so the source may go although the filter stays.
    EXPECT_TRUE(CanRemoveComponent(source, &error)) << error;

    Component& detached = *static_cast<Component*>(Object::Produce(ClassID(BoxCollider), 0, kMemBaseObject,
                                                                   kCreateObjectDefault));
    // A component that belongs to no game object cannot be removed from one; the answer is false
    // with an empty message.
    EXPECT_FALSE(CanRemoveComponent(detached, &error));
    EXPECT_TRUE(error.empty());
}

TEST_F(ComponentRulesTest, ConsistencyCheckAddsAMissingTransformThroughTheRules)
{
    GameObject& gameObject = MakeBare("Lost");
    LogCapture capture;
    // The missing transform is logged and then added, and the new transform must point back at its
    // game object.
    gameObject.CheckConsistency();
    EXPECT_TRUE(capture.Contains("Transform component could not be found on game object. Adding one!"));
    ASSERT_NE(gameObject.GetTransform(), nullptr);
    EXPECT_EQ(gameObject.GetTransform()->GetGameObject(), &gameObject);
}

TEST_F(ComponentRulesTest, FindsTheFirstConflictingComponentInListOrder)
{
    GameObject& gameObject = MakeGameObject("Mixed");
    // With only a transform on the object nothing conflicts, and the answer is null.
    EXPECT_EQ(gameObject.FindConflictingComponent(ClassID(Rigidbody2D)), nullptr);
    Component& collider = Add<TestBoxCollider>(gameObject);
    Add<TestRigidbody>(gameObject);
    // The list holds the transform, the collider and the rigid body in that order. The collider
    // conflicts with 2D physics and comes before the rigid body, so it is the one returned.
    EXPECT_EQ(gameObject.FindConflictingComponent(ClassID(Rigidbody2D)), &collider);
    EXPECT_EQ(gameObject.FindConflictingComponent(ClassID(Transform)), nullptr);
}
}
