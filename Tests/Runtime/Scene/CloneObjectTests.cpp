/*
 * Checks what cloning copies, how the copies refer to each other and when they are awoken.
 * CloneObject does the whole job in one call, while CloneObjectWithPositionRotation fills a remap
 * table from source to copy IDs and leaves the awakening to AwakeClonedObjects. The tests build
 * small hierarchies or assets, clone them and compare names, components, references and object
 * counts. Damaged hierarchies must give null and leave the object count unchanged.
 */
#include <string>

#include "LogCapture.h"
#include "Runtime/Scene/CloneObject.h"
#include "SceneOpsFixture.h"
#include "SceneTestClasses.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
class CloneTest : public SceneOpsFixture
{
protected:
    // With a null output list the search only returns the number of objects found. Tests compare
    // it before and after cloning.
    static int CountGameObjects()
    {
        return Object::FindAllDerivedObjects(ClassID(GameObject), nullptr, 0);
    }
    // The index follows the order in which the children were added; a missing child is not checked
    // for.
    static GameObject& ChildObject(GameObject& gameObject, int index)
    {
        return *TransformOf(gameObject).GetChild(index)->GetGameObject();
    }
};

TEST_F(CloneTest, CloningAChildMakesARootOfItsSubtreeOnly)
{
    GameObject& parent = MakeGameObject("Parent");
    TransformOf(parent).SetPosition(Vector3f(10.0F, 0.0F, 0.0F));
    Transform& child = MakeChild(TransformOf(parent), "Child");
    child.SetLocalPosition(Vector3f(1.0F, 2.0F, 3.0F));
    MakeChild(child, "First");
    MakeChild(child, "Second");
    const int before = CountGameObjects();

    GameObject* const copy = DynamicCastToGameObject(CloneObject(*child.GetGameObject()));
    ASSERT_NE(copy, nullptr);
    // The three new objects are the copies of Child, First and Second; Parent is not copied.
    EXPECT_EQ(CountGameObjects(), before + 3);
    EXPECT_STREQ(copy->GetName(), "Child(Clone)");
    Transform& copied = TransformOf(*copy);
    EXPECT_EQ(copied.GetParent(), nullptr);
    // The copy keeps the local position and has no parent, so its world position is (1, 2, 3),
    // whereas the source stands at (11, 2, 3).
    EXPECT_EQ(copied.GetPosition(), Vector3f(1.0F, 2.0F, 3.0F));
    ASSERT_EQ(copied.GetChildrenCount(), 2);
    EXPECT_STREQ(ChildObject(*copy, 0).GetName(), "First");
    EXPECT_STREQ(ChildObject(*copy, 1).GetName(), "Second");
    EXPECT_EQ(copied.GetChild(0)->GetParent(), &copied);
    EXPECT_TRUE(copy->IsActive());
    EXPECT_TRUE(ChildObject(*copy, 1).IsActive());
    // Still one child, so the copy was not attached beside its source.
    EXPECT_EQ(TransformOf(parent).GetChildrenCount(), 1);
}

TEST_F(CloneTest, CloningAComponentCopiesItsGameObjectAndReturnsTheComponentsCopy)
{
    GameObject& source = MakeGameObject("Crate");
    Add<TestBoxCollider>(source);
    TestLinkComponent& link = Add<TestLinkComponent>(source);
    link.m_Value = 7;

    Component* const copy = DynamicCastToComponent(CloneObject(link));
    ASSERT_NE(copy, nullptr);
    // The test class is registered under this class ID, so the check must pass before the
    // static_cast below is valid.
    ASSERT_EQ(copy->GetClassID(), ClassID(OcclusionPortal));
    EXPECT_EQ(static_cast<TestLinkComponent*>(copy)->m_Value, 7);
    GameObject& copiedObject = *copy->GetGameObject();
    EXPECT_NE(&copiedObject, &source);
    EXPECT_STREQ(copiedObject.GetName(), "Crate(Clone)");
    // The transform that came with the game object, the collider and the link: the siblings are
    // copied along with the component that was asked for.
    ASSERT_EQ(copiedObject.GetComponentCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(copiedObject.GetComponentClassIDAtIndex(i), source.GetComponentClassIDAtIndex(i));
        // Each copied component must belong to the new game object and not still point at the
        // source.
        EXPECT_EQ(copiedObject.GetComponentPtrAtIndex(i)->GetGameObject(), &copiedObject);
    }
}

TEST_F(CloneTest, ReferencesInsideTheCopiedSetPointAtCopiesOthersStay)
{
    GameObject& outside = MakeGameObject("Outside");
    GameObject& root = MakeGameObject("Root");
    GameObject& source = *MakeChild(TransformOf(root), "Source").GetGameObject();
    GameObject& inner = *MakeChild(TransformOf(source), "Inner").GetGameObject();
    TestLinkComponent& toInner = Add<TestLinkComponent>(source);
    toInner.m_Target = inner.GetInstanceID();
    TestLinkComponent& toSelf = Add<TestLinkComponent>(inner);
    toSelf.m_Target = source.GetInstanceID();
    GameObject& leaf = *MakeChild(TransformOf(source), "Leaf").GetGameObject();
    TestLinkComponent& toParent = Add<TestLinkComponent>(leaf);
    // Root is the source's parent and so lies outside the copied set, although it belongs to the
    // same hierarchy.
    toParent.m_Target = root.GetInstanceID();
    TestLinkComponent& toOutside = Add<TestLinkComponent>(*MakeChild(TransformOf(source), "Far").GetGameObject());
    toOutside.m_Target = outside.GetInstanceID();

    GameObject& copy = *DynamicCastToGameObject(CloneObject(source));
    GameObject& copiedInner = ChildObject(copy, 0);
    // Index 0 is the transform and index 1 the link component. The children of the copy are Inner
    // at 0, Leaf at 1 and Far at 2.
    const auto target = [](GameObject& gameObject, int index) {
        return static_cast<TestLinkComponent*>(gameObject.GetComponentPtrAtIndex(index))->m_Target;
    };
    // Links between Source and Inner are redirected to the copies in both directions; the links to
    // Root and Outside keep their old targets.
    EXPECT_EQ(target(copy, 1), copiedInner.GetInstanceID());
    EXPECT_EQ(target(copiedInner, 1), copy.GetInstanceID());
    EXPECT_EQ(target(ChildObject(copy, 1), 1), root.GetInstanceID());
    EXPECT_EQ(target(ChildObject(copy, 2), 1), outside.GetInstanceID());
}

TEST_F(CloneTest, AssetCopyIsOneObjectWithItsReferencesUnchanged)
{
    TestMaterial& shader = MakeAsset<TestMaterial>("Shader");
    TestMaterial& material = MakeAsset<TestMaterial>("Ball(Clone)");
    material.m_Shader = shader.GetInstanceID();
    material.m_Value = 0.25F;
    const int before = Object::FindAllDerivedObjects(ClassID(Material), nullptr, 0);

    TestMaterial* const copy = static_cast<TestMaterial*>(CloneObject(material));
    ASSERT_NE(copy, nullptr);
    // The shader is of the same class here, so a rise of exactly one shows that it was not copied
    // with the material.
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(Material), nullptr, 0), before + 1);
    // The suffix is appended even when the name already ends with it.
    EXPECT_STREQ(copy->GetName(), "Ball(Clone)(Clone)");
    EXPECT_EQ(copy->m_Shader, shader.GetInstanceID());
    EXPECT_EQ(copy->m_Value, 0.25F);
    EXPECT_EQ(copy->lastAwakeMode, kInstantiateOrCreateFromCodeAwakeFromLoad);
}

TEST_F(CloneTest, PlacedCopyHoldsItsPoseBeforeAnyCopyIsAwoken)
{
    GameObject& source = MakeGameObject("Ball");
    Add<TestMeshFilter>(source);
    // Drops the events from building the source, so that an Awake seen later comes from the copy.
    SceneEvents().clear();

    TempRemapTable table;
    const Vector3f position(4.0F, 5.0F, 6.0F);
    Object* const copy = CloneObjectWithPositionRotation(source, position, Quaternionf(0.0F, 0.0F, 2.0F, 0.0F), table);
    ASSERT_NE(copy, nullptr);
    Transform& placed = TransformOf(*DynamicCastToGameObject(copy));
    EXPECT_EQ(placed.GetLocalPosition(), position);
    // The rotation passed in has length 2; it is normalised, so (0, 0, 2, 0) becomes (0, 0, 1, 0).
    EXPECT_EQ(placed.GetLocalRotation(), Quaternionf(0.0F, 0.0F, 1.0F, 0.0F));
    EXPECT_TRUE(SceneEventData("Awake").empty());
    // One entry each for the game object, its transform and its mesh filter.
    EXPECT_EQ(table.size(), 3U);

    AwakeClonedObjects(table);
    EXPECT_EQ(SceneEventData("Awake"), (std::vector<intptr_t>{kInstantiateOrCreateFromCodeAwakeFromLoad}));
}

// Damaged prefabs: a game object without a transform, or a circle of transforms, would give
// copies the engine cannot run (or a copy without end); nothing is copied and the error says why.
TEST_F(CloneTest, AHierarchyWithoutATransformOrWithACircleIsNotCloned)
{
    // Produced and reset by hand, since MakeGameObject would give it a transform.
    GameObject* const bare = static_cast<GameObject*>(Object::Produce(ClassID(GameObject), 0, kMemBaseObject, kCreateObjectDefault));
    bare->Reset();
    bare->SetName("Bare");
    GameObject& parent = MakeGameObject("Parent");
    Transform& child = MakeChild(TransformOf(parent), "Child");
    // Writes to the child list directly, so that Parent holds Child and Child holds Parent;
    // following the children would never end.
    child.GetChildrenInternal().push_back(TaggedPPtr<Transform>(&TransformOf(parent)));
    const int before = CountGameObjects();

    LogCapture capture;
    EXPECT_EQ(CloneObject(*bare), nullptr);
    EXPECT_EQ(CloneObject(parent), nullptr);
    EXPECT_EQ(CountGameObjects(), before);
    EXPECT_TRUE(capture.Contains("The game object 'Bare' has no transform; it cannot be instantiated.")) << capture.Text();
    EXPECT_TRUE(capture.Contains("The game object 'Parent' is its own ancestor; it cannot be instantiated.")) << capture.Text();
    // Opens the circle again, so that later walks over the hierarchy come to an end.
    child.GetChildrenInternal().pop_back();
}

TEST_F(CloneTest, RemapTableKeepsSourcesSortedAndUnique)
{
    TempRemapTable table;
    table.Insert(-20, -40);
    table.Insert(6, 8);
    table.Insert(-30, -50);
    // A second insert for source 6 is ignored: the table keeps three entries, and 6 still maps to
    // 8 and not to 10. The entries sort as -30, -20, 6.
    table.Insert(6, 10);
    ASSERT_EQ(table.size(), 3U);
    EXPECT_EQ(table.begin()[0].source, -30);
    EXPECT_EQ(table.Find(6), 8);
    EXPECT_EQ(table.Find(-20), -40);
    // Find answers 0 for an unknown source, while the functor below returns an unknown ID
    // unchanged: 12 stays 12, which keeps references to objects that were not copied.
    EXPECT_EQ(table.Find(4), 0);
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(-30, 0), -50);
    EXPECT_EQ(functor.GenerateInstanceID(12, 0), 12);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 0);
}
}
