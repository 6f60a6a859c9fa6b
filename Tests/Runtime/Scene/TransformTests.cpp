/*
 * Checks the math and the storage of transforms, alone and in parent chains. World values come
 * from combining local values up the parents, together with a type that sums up the scales and a
 * matrix cache that a change further up has to invalidate. The loading tests write a transform to
 * bytes, read them back, in one case after patching them, and look at the restored values and
 * links.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "SceneFixture.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "Support/VectorAssertions.h"

namespace
{
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    return AxisAngleToQuaternion(Normalize(axis), angle);
}

struct ScaleType
{
    Vector3f scale;
    int type;
};

class TransformTypes : public SceneFixture, public testing::WithParamInterface<ScaleType>
{
};

TEST_P(TransformTypes, TheLocalScaleIsClassified)
{
    Transform& transform = MakeDetached<Transform>();
    transform.SetLocalScale(GetParam().scale);
    EXPECT_EQ(GetParam().type, transform.GetInternalTransformType());
}

// 1.00005 is close enough to 1 to count as no scale. An even number of minus signs cancels out:
// (-1, -2, 3) gives 2 like (1, 2, 3), while one or three give 6, even for (-2, -2, -2), whose axes
// are equal in size.
INSTANTIATE_TEST_SUITE_P(Scales, TransformTypes,
                         testing::Values(ScaleType{{1.0f, 1.0f, 1.0f}, 0}, ScaleType{{1.00005f, 1.00005f, 1.00005f}, 0},
                                         ScaleType{{2.0f, 2.0f, 2.0f}, 1}, ScaleType{{-2.0f, -2.0f, -2.0f}, 6},
                                         ScaleType{{-1.0f, 2.0f, 3.0f}, 6}, ScaleType{{-1.0f, -2.0f, 3.0f}, 2},
                                         ScaleType{{1.0f, 2.0f, 3.0f}, 2}));

class TransformWorld : public SceneFixture
{
protected:
    // Parent at (1, 2, 3), turned a quarter about y, scaled 2; child at (1, 0, 0) below it.
    void SetUp() override
    {
        SceneFixture::SetUp();
        parent = &TransformOf(MakeGameObject("Parent"));
        parent->SetLocalTRS(Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 1, 0), 1.5707964f), Vector3f(2, 2, 2));
        child = &MakeChild(*parent, "Child");
        child->SetLocalTRS(Vector3f(1, 0, 0), Quaternionf::identity(), Vector3f(1, 1, 1));
    }

    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformWorld, WorldValuesWalkTheParents)
{
    // The child's (1, 0, 0) is scaled to (2, 0, 0), the quarter turn about y takes it to (0, 0,
    // -2), and adding (1, 2, 3) gives (1, 2, 1).
    ExpectNear(Vector3f(1, 2, 1), child->GetPosition());
    Matrix4x4f world;
    EXPECT_EQ(TransformTypeUniformScale, child->GetLocalToWorldMatrix(world));
    ExpectNear(child->GetPosition(), world.GetPosition());
    ExpectNear(Vector3f(1, 2, 1), parent->TransformPoint(Vector3f(1, 0, 0)));
    ExpectNear(Vector3f(1, 0, 0), parent->InverseTransformPoint(Vector3f(1, 2, 1)));
    // Directions are turned but not scaled: the length stays 1 in spite of the parent's scale of
    // 2.
    ExpectNear(Vector3f(0, 0, -1), child->TransformDirection(Vector3f(1, 0, 0)));
    ExpectNear(Vector3f(2, 2, 2), child->GetWorldScaleLossy());

    Matrix4x4f worldToLocal;
    child->GetWorldToLocalMatrix(worldToLocal);
    ExpectNear(Vector3f(0, 0, 0), worldToLocal.MultiplyPoint3(Vector3f(1, 2, 1)));

    child->SetPosition(Vector3f(5, 2, 3));
    // The offset from the parent is (4, 0, 0); turned back it is (0, 0, 4), and divided by the
    // scale 2 it is (0, 0, 2).
    ExpectNear(Vector3f(0, 0, 2), child->GetLocalPosition());
    child->SetRotation(parent->GetRotation());
    EXPECT_NEAR(1.0f, std::fabs(child->GetLocalRotation().w), 1e-6f);
}

TEST_F(TransformWorld, APositionForALocalPointMovesNothingAndMovingThereLandsThePoint)
{
    // The parent's local point (1, 0, 0) lies at (1, 2, 1); to land it on (4, 2, 4) the parent
    // goes 3 along x and z.
    const Vector3f position = parent->GetPositionDeltaForLocalPoint(Vector3f(1, 0, 0), Vector3f(4, 2, 4));
    // The result is the new world position, (1, 2, 3) + (3, 0, 3), and not the offset alone.
    ExpectNear(Vector3f(4, 2, 6), position);
    ExpectNear(Vector3f(1, 2, 3), parent->GetPosition());
    parent->MoveLocalPointToWorld(Vector3f(1, 0, 0), Vector3f(4, 2, 4));
    ExpectNear(position, parent->GetPosition());
    ExpectNear(Vector3f(4, 2, 4), parent->TransformPoint(Vector3f(1, 0, 0)));
}

TEST_F(TransformWorld, AScaleWithinToleranceOfOneIsLeftOutOfMatricesOnly)
{
    parent->SetLocalTRS(Vector3f(0, 0, 0), Quaternionf::identity(), Vector3f(1.00005f, 1.00005f, 1.00005f));
    Matrix4x4f world;
    // Type 0 lets the matrix skip the parent's scale, so x is exactly 1; GetPosition multiplies by
    // it and gives 1 * 1.00005.
    EXPECT_EQ(0, child->GetLocalToWorldMatrix(world));
    EXPECT_EQ(1.0f, world.GetPosition().x);
    EXPECT_EQ(1.00005f, child->GetPosition().x);
}

TEST_F(TransformWorld, AZeroScaleAxisYieldsZeroInsteadOfInfinity)
{
    parent->SetLocalTRS(Vector3f(0, 0, 0), Quaternionf::identity(), Vector3f(1, 0, 1));
    const Vector3f local = parent->InverseTransformPoint(Vector3f(3, 4, 5));
    // The inverse of a zero scale is taken as 0, so y becomes 4 * 0 where a division would give
    // infinity.
    EXPECT_EQ(Vector3f(3, 0, 5), local);

    // Writing the child's own world rotation and scale back does not restore it: with one parent
    // axis flat, the local scale becomes zero on all three.
    child->SetWorldRotationAndScale(child->GetWorldRotationAndScale());
    EXPECT_EQ(Vector3f(0, 0, 0), child->GetLocalScale());
}

TEST_F(TransformWorld, TwoMirroredLevelsCancelOut)
{
    parent->SetLocalScale(Vector3f(-1, 2, 3));
    child->SetLocalScale(Vector3f(-1, 2, 3));
    Matrix4x4f world;
    // Each level has one negative axis. The odd-negative flag has to flip with each mirrored
    // level, so two levels clear it; with the child unmirrored below, the parent's flag stays.
    EXPECT_EQ(TransformTypeNonUniformScale, child->GetLocalToWorldMatrix(world));
    child->SetLocalScale(Vector3f(1, 2, 3));
    EXPECT_EQ(TransformTypeNonUniformScale | TransformTypeOddNegativeScale, child->GetLocalToWorldMatrix(world));
    Vector3f position;
    Quaternionf rotation;
    EXPECT_EQ(TransformTypeNonUniformScale | TransformTypeOddNegativeScale,
              child->GetPositionAndRotationWithType(position, rotation));
}

TEST_F(TransformWorld, RotationsNormalizeAndIgnoreDegenerateAxes)
{
    child->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(Quaternionf::identity(), child->GetLocalRotation());

    // An axis of length 0.001 is too short to give a direction, so the whole turn is dropped.
    child->RotateAroundLocal(Vector3f(0, 0.001f, 0), 1.0f);
    EXPECT_EQ(Quaternionf::identity(), child->GetLocalRotation());

    child->SetLocalEulerAngles(Vector3f(30, 45, 60));
    ExpectNear(Vector3f(30, 45, 60), child->GetLocalEulerAngles(), 1e-3f);
}

class TransformNotification : public SceneFixture
{
};

TEST_F(TransformNotification, OnlyListenersHearAChangeButEveryDescendantIsInvalidated)
{
    Tamso::GameObject& root = MakeGameObject("Root");
    TestMeshRenderer& rootListener = AddComponent<TestMeshRenderer>(root);
    Transform& middle = MakeChild(TransformOf(root), "Middle");
    Transform& leaf = MakeChild(middle, "Leaf");
    TestMeshRenderer& leafListener = AddComponent<TestMeshRenderer>(*leaf.GetGameObject());
    Matrix4x4f world;
    // Fills the caches; without this the checks for a dropped cache below could hold from the
    // start.
    leaf.GetLocalToWorldMatrix(world);
    middle.SetHasChanged(false);
    SceneEvents().clear();

    TransformOf(root).SetLocalPosition(Vector3f(1, 0, 0));

    ASSERT_EQ(2u, SceneEvents().size());
    EXPECT_EQ(rootListener.GetInstanceID(), SceneEvents()[0].instanceID);
    EXPECT_EQ(leafListener.GetInstanceID(), SceneEvents()[1].instanceID);
    EXPECT_EQ((std::vector<intptr_t>{1, 1}), SceneEventData("MeshRenderer.OnTransformChanged"));
    // Middle has no listener and gets no message, but its cache is dropped and its changed flag
    // set all the same.
    EXPECT_FALSE(middle.HasCachedWorldMatrix());
    EXPECT_FALSE(leaf.HasCachedWorldMatrix());
    EXPECT_TRUE(middle.GetHasChanged());

    SceneEvents().clear();
    TransformOf(root).SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ((std::vector<intptr_t>{11, 11}), SceneEventData("MeshRenderer.OnTransformChanged"));
    SceneEvents().clear();
    // A change at the leaf goes down and not up: the listener on Root hears nothing, so there is
    // one event.
    leaf.SetLocalRotation(Quaternionf::identity());
    EXPECT_EQ((std::vector<intptr_t>{2}), SceneEventData("MeshRenderer.OnTransformChanged"));
}

TEST_F(TransformNotification, ResettingADetachedTransformSendsNothing)
{
    Transform& transform = MakeDetached<Transform>();
    transform.SetHasChanged(false);
    transform.Reset();
    EXPECT_EQ(Vector3f(1, 1, 1), transform.GetLocalScale());
    EXPECT_TRUE(transform.GetHasChanged());
    EXPECT_TRUE(SceneEvents().empty());
}

class TransformCache : public SceneFixture
{
};

TEST_F(TransformCache, ADeepChainCachesTheLowestThirtyTwoMatricesAndMatchesTheUncachedProduct)
{
    std::vector<Transform*> chain{&TransformOf(MakeGameObject("0"))};
    for (int i = 1; i < 40; ++i)
        chain.push_back(&MakeChild(*chain.back(), std::to_string(i).c_str()));
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const float f = static_cast<float>(i);
        chain[i]->SetLocalTRS(Vector3f(0.1f * f, 1.0f, -0.05f * f), AxisAngle(Vector3f(1, f, 2), 0.1f),
                              i % 5 == 0 ? Vector3f(1.01f, 0.99f, 1.0f) : Vector3f(1, 1, 1));
    }
    // Starts from empty caches, so the ones found below were filled by the single call that
    // follows.
    chain.front()->InvalidateWorldCacheRecursive();

    Matrix4x4f cached;
    chain.back()->CalculateWorldMatrixCached(cached);

    // Of 40 levels the lowest 32 are cached: 40 - 32 = 8, so depths 0 to 7 have none.
    for (size_t i = 0; i < chain.size(); ++i)
        EXPECT_EQ(i >= 8, chain[i]->HasCachedWorldMatrix()) << "depth " << i;
    Matrix4x4f uncached;
    Matrix4x4f scale;
    float uniformScale;
    chain.back()->GetWorldMatrixWithScaleSplit(uncached, scale, uniformScale);
    Matrix4x4f product;
    product.SetIdentity();
    // The reference multiplies the local matrices from the root down; the order matters, because
    // each one is relative to the level above.
    for (Transform* transform : chain)
    {
        Matrix4x4f local;
        transform->CalculateLocalMatrix(local);
        product.MultiplyInPlace(local);
    }
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(product, cached, 1e-4f));
    chain[20]->GetLocalToWorldMatrix(cached);
    chain[20]->InvalidateWorldCacheRecursive();
    Matrix4x4f recomputed;
    chain[20]->GetLocalToWorldMatrix(recomputed);
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(recomputed, cached, 1e-5f));
}

class TransformLoading : public SceneFixture
{
};

TEST_F(TransformLoading, TheLocalValuesThenChildrenAndParentAreWritten)
{
    Transform& parent = TransformOf(MakeGameObject("Parent"));
    Transform& child = MakeChild(parent, "Child");
    child.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf::identity(), Vector3f(4, 5, 6));

    const std::vector<uint8_t> bytes = WriteToBytes(child);
    // 8 bytes for the game object link, 40 for ten floats (rotation 4, position 3, scale 3), 4 for
    // the count of no children, 8 for the parent link. Cloning writes the 40 bytes alone, without
    // links.
    ASSERT_EQ(8u + 40u + 4u + 8u, bytes.size());
    EXPECT_EQ(40u, WriteToBytes(child, kTransferCloning).size());

    Transform& copy = MakeDetached<Transform>();
    ReadFromBytes(copy, bytes);
    EXPECT_EQ(Vector3f(4, 5, 6), copy.GetLocalScale());
    // The type is not in the bytes and has to be worked out again from the scale that was read.
    EXPECT_EQ(TransformTypeNonUniformScale, copy.GetInternalTransformType());
    EXPECT_EQ(&parent, copy.GetParent());

    const std::vector<uint8_t> parentBytes = WriteToBytes(parent);
    Transform& parentCopy = MakeDetached<Transform>();
    ReadFromBytes(parentCopy, parentBytes);
    ASSERT_EQ(1, parentCopy.GetChildrenCount());
    EXPECT_EQ(&child, parentCopy.GetChild(0));
}

TEST_F(TransformLoading, TheTypeTreeCarriesTheFieldFlags)
{
    TypeTree tree;
    BuildObjectTypeTree(MakeDetached<Transform>(), tree);
    ASSERT_TRUE(HasTypes(tree, {{"m_LocalRotation", "Quaternionf"}, {"m_Children.Array.data", "PPtr<Transform>"}}));
    EXPECT_EQ(0x200800u, TypeTree::FindByPath(tree, "m_LocalRotation")->m_MetaFlags);
    EXPECT_EQ(0x10041u, TypeTree::FindByPath(tree, "m_Children")->m_MetaFlags);
    EXPECT_EQ(0x10001u, TypeTree::FindByPath(tree, "m_Father")->m_MetaFlags);
    EXPECT_EQ(0x10041u, TypeTree::FindByPath(tree, "m_GameObject")->m_MetaFlags);
}

TEST_F(TransformLoading, ConsistencyRepairsValuesAndTheChildList)
{
    Transform& parent = TransformOf(MakeGameObject("Parent"));
    Transform& valid = MakeChild(parent, "Valid");
    Transform& elsewhere = MakeChild(TransformOf(MakeGameObject("Other")), "Elsewhere");
    Transform& later = MakeChild(parent, "Later");
    // Produced and deleted at once to get an ID that no longer leads to an object.
    Object* const missing = Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault);
    const int missingID = missing->GetInstanceID();
    DeleteObject(missing);

    // The list as read from a file: missing, valid, elsewhere, valid again, later.
    std::vector<uint8_t> bytes = WriteToBytes(parent);
    // Keeps the game object link and the local values and cuts off the child list and the parent
    // link, which are then written anew: a count, two ints per link, and two zeros for no parent.
    bytes.resize(8 + 40);
    AppendInt(bytes, 5);
    for (int id : {missingID, valid.GetInstanceID(), elsewhere.GetInstanceID(), valid.GetInstanceID(),
                   later.GetInstanceID()})
    {
        AppendInt(bytes, id);
        AppendInt(bytes, 0);
    }
    AppendInt(bytes, 0);
    AppendInt(bytes, 0);
    const float nan = std::nanf("");
    // Position x follows the 8-byte link and the 16-byte rotation, so it starts at byte 24.
    std::memcpy(bytes.data() + 8 + 16, &nan, sizeof(nan));
    ReadFromBytes(parent, bytes);

    LogCapture capture;
    parent.CheckConsistency();

    EXPECT_EQ(1, capture.Count("CheckConsistency: Transform child can't be loaded"));
    EXPECT_EQ(1, capture.Count("CheckConsistency: Transform child has another parent"));
    EXPECT_EQ(1, capture.Count("CheckConsistency: Transform child is linked multiple times to parent; removed "
                               "extraneous links from parent"));
    // Of five entries the missing one, the one with another parent and the second Valid go; the
    // rest keep their order, and the NaN becomes 0.
    ASSERT_EQ(2, parent.GetChildrenCount());
    EXPECT_EQ(&valid, parent.GetChild(0));
    EXPECT_EQ(&later, parent.GetChild(1));
    EXPECT_EQ(0.0f, parent.GetLocalPosition().x);
}
}
