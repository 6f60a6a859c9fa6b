/*
 * Builds and takes down the physics world that each dynamics test runs in, and offers helpers to
 * fill it. Objects made through the helpers pass through Track, which notes their instance IDs,
 * and TearDown deletes them in reverse before the physics manager itself. The free functions at
 * the end inspect an object's type tree.
 */
#include "DynamicsFixture.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/TypeTreeAssertions.h"

void DynamicsFixture::SetUp()
{
    m_Manager = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The manager is in its slot before Reset and AwakeAfterLoad run, so a lookup through the
    // context finds it during both.
    SetManagerPtrInContext(kPhysicsManagerSlot, m_Manager);
    m_Manager->Reset();
    m_Manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

void DynamicsFixture::TearDown()
{
    // Backwards, so components go before the game object they were added to, and children before
    // parents made earlier. An ID whose object is already destroyed resolves to null and is
    // skipped.
    for (auto id = m_Objects.rbegin(); id != m_Objects.rend(); ++id)
        if (Object* object = PPtr<Object>(*id))
            DeleteObject(object);
    m_Objects.clear();
    DeleteObject(m_Manager);
    SetManagerPtrInContext(kPhysicsManagerSlot, nullptr);
    // Every test leaves the scenes as it found them.
    EXPECT_EQ(GetPhysicsScene().GetActorCount(), 0u);
}

Object& DynamicsFixture::Track(Object& object)
{
    // The ID is kept rather than the pointer because an object may be destroyed during the test,
    // as a breaking joint is.
    m_Objects.push_back(object.GetInstanceID());
    return object;
}

Tamso::Component& DynamicsFixture::AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Object& produced = Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    Tamso::Component& component = static_cast<Tamso::Component&>(produced);
    // Defaults are set before attaching; AwakeAfterLoad is left to the caller.
    component.Reset();
    gameObject.AddComponentInternal(&component);
    return component;
}

Tamso::GameObject& DynamicsFixture::MakeGameObject(const char* name, const Vector3f& position)
{
    Tamso::GameObject& gameObject =
        static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    gameObject.SetName(name);
    AddComponent<Transform>(gameObject);
    gameObject.Activate();
    TransformOf(gameObject).SetPosition(position);
    return gameObject;
}

Tamso::GameObject& DynamicsFixture::MakeChild(Tamso::GameObject& parent, const char* name, const Vector3f& localPosition)
{
    Tamso::GameObject& child = MakeGameObject(name);
    // Parent first: the position that follows is relative to it.
    TransformOf(child).SetParent(&TransformOf(parent));
    TransformOf(child).SetLocalPosition(localPosition);
    return child;
}

void DynamicsFixture::Step(float seconds, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        // The step length comes from the caller, not from a time manager. Each step's results are
        // fetched before the next one starts.
        GetPhysicsScene().Simulate(seconds);
        GetPhysicsScene().FlushStream();
        GetPhysicsScene().FetchResults(PhysicsKit::kRigidBodyFinished, true);
    }
}

std::vector<std::string> FieldNames(Object& object)
{
    TypeTree tree;
    BuildObjectTypeTree(object, tree);
    return ChildNames(tree);
}

void ExpectStoredNodes(Object& object, int version, const std::vector<StoredNode>& nodes)
{
    TypeTree tree;
    BuildObjectTypeTree(object, tree);
    // A wrong version does not stop the check, so the nodes are compared as well.
    EXPECT_EQ(tree.m_Version, version);
    EXPECT_TRUE(HasNodes(tree, nodes));
}
