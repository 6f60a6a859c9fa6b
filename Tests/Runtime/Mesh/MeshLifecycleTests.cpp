/*
 * Follows a mesh from instantiation for an owner to its destruction, and checks who is told about
 * each change. Objects that use a mesh link a node into one of its lists, and the test users
 * record every message or event they get, so the tests compare whole sequences. Cleanup notifies
 * the users and gives the mesh ID back for reuse; full destruction also unlinks those still
 * attached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MeshTestSupport.h"

namespace
{
typedef std::vector<std::string> Messages;

class MeshLifecycleTest : public MeshTest
{
protected:
    // A mesh created by the instantiation and owned by the fixture.
    Mesh& Keep(Mesh* mesh)
    {
        // The instantiation can return a mesh the fixture already holds, and an object must be
        // listed once so that it isn't destroyed twice.
        if (std::find(m_Objects.begin(), m_Objects.end(), mesh) == m_Objects.end())
            m_Objects.push_back(mesh);
        return *mesh;
    }
};

// A mesh without an owner, ID 0, is copied and the copy stores the owner's instance ID. When the
// same owner asks again with the copy, the stored ID matches and the copy itself comes back.
TEST_F(MeshLifecycleTest, AnOwnersCopyOfASharedMeshIsMadeOnceAndNamedAfterIt)
{
    Mesh& shared = NewQuad("Rock");
    TestMeshUser& owner = NewUser(shared);
    owner.name = "Filter";

    Mesh& copy = Keep(GetInstantiatedMesh(&shared, &owner));
    EXPECT_NE(&copy, &shared);
    EXPECT_STREQ(copy.GetName(), "Rock Instance");
    EXPECT_EQ(copy.GetOwnerID(), owner.GetInstanceID());
    EXPECT_EQ(copy.GetVertexCount(), 4u);
    EXPECT_EQ(copy.GetTotalIndexCount(), 6u);
    EXPECT_NE(copy.GetInstanceID(), 0);
    EXPECT_EQ(GetInstantiatedMesh(&copy, &owner), &copy);
    EXPECT_EQ(shared.GetOwnerID(), 0);
}

TEST_F(MeshLifecycleTest, WithoutAMeshTheOwnerGetsANewEmptyOneWithItsName)
{
    // NewUser needs some mesh to attach to; the request below passes null, so this one plays no
    // part in it.
    Mesh& someMesh = NewMesh();
    TestMeshUser& owner = NewUser(someMesh);
    owner.name = "Generated";
    Mesh& created = Keep(GetInstantiatedMesh(nullptr, &owner));
    EXPECT_STREQ(created.GetName(), "Generated");
    EXPECT_EQ(created.GetOwnerID(), owner.GetInstanceID());
    EXPECT_EQ(created.GetSubMeshCount(), 1u);
    EXPECT_NE(created.GetMeshID(), 0);
}

// With no vertex data there is nothing to share, so no copy is made: the same object is renamed
// and given the owner's ID.
TEST_F(MeshLifecycleTest, AMeshThatNeverHadVertexDataIsTakenOverByTheOwner)
{
    Mesh& empty = NewMesh("Unused");
    TestMeshUser& owner = NewUser(empty);
    owner.name = "Taker";
    EXPECT_EQ(GetInstantiatedMesh(&empty, &owner), &empty);
    EXPECT_STREQ(empty.GetName(), "Taker");
    EXPECT_EQ(empty.GetOwnerID(), owner.GetInstanceID());
}

// Two neighbouring users unlink themselves while the list is being walked. A walk that lost its
// place on such a removal would miss the second or third user. The third does not unlink itself
// and stays in the list, so cleanup alone detaches nobody.
TEST_F(MeshLifecycleTest, EveryUserHearsOfTheDeletionEvenWhenOneUnlinksItself)
{
    Mesh& mesh = NewQuad();
    TestMeshUser& first = NewUser(mesh);
    TestMeshUser& second = NewUser(mesh);
    TestMeshUser& third = NewUser(mesh);
    TestIntermediateUser intermediate;
    mesh.GetIntermediateUsers().PushBack(intermediate.node);
    first.unlinkOnDelete = true;
    second.unlinkOnDelete = true;

    mesh.CleanupOnMainThread();
    for (TestMeshUser* user : {&first, &second, &third})
        EXPECT_EQ(user->messages, Messages{"OnDidModifyMeshDelete"});
    EXPECT_EQ(intermediate.events, std::vector<int>{0});
    EXPECT_FALSE(first.node.IsInList());
    EXPECT_TRUE(third.node.IsInList());
    // The node belongs to a local object while the mesh lives on in the fixture, so it leaves the
    // list here.
    intermediate.node.RemoveFromList();
}

TEST_F(MeshLifecycleTest, DestroyingAMeshDetachesItsRemainingUsers)
{
    Mesh& mesh = NewMesh();
    TestMeshUser& user = NewUser(mesh);
    TestIntermediateUser intermediate;
    mesh.GetIntermediateUsers().PushBack(intermediate.node);
    // Taken out of the fixture's list first, because the mesh is deleted right here and must not
    // be destroyed again at teardown.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &mesh));
    DestroyAndDeleteObject(&mesh);
    EXPECT_EQ(user.messages, Messages{"OnDidModifyMeshDelete"});
    EXPECT_FALSE(user.node.IsInList());
    EXPECT_FALSE(intermediate.node.IsInList());
    EXPECT_EQ(intermediate.events, std::vector<int>{0});
}

// Cleanup sets the ID to 0 and makes the old number available, and the next mesh to awake receives
// it. The second mesh stays alive, so the reused number can only be the first one's.
TEST_F(MeshLifecycleTest, AFreedMeshIDIsTheNextHandedOut)
{
    Mesh& first = NewMesh();
    Mesh& second = NewMesh();
    first.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    second.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const int freed = first.GetMeshID();
    EXPECT_NE(freed, 0);
    EXPECT_NE(second.GetMeshID(), freed);
    first.CleanupOnMainThread();
    EXPECT_EQ(first.GetMeshID(), 0);

    Mesh& third = NewMesh();
    third.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(third.GetMeshID(), freed);
    // Awakening again keeps the ID.
    third.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(third.GetMeshID(), freed);
}

// The recorded messages are cleared before each step, so every comparison covers one change. New
// normals don't touch the bounds and cause no bounds event; setting the bounds sends that event
// and no general change message.
TEST_F(MeshLifecycleTest, ChangesReachTheUsersAsMessagesAndBoundsEvents)
{
    Mesh& mesh = NewQuad();
    TestMeshUser& user = NewUser(mesh);
    TestIntermediateUser intermediate;
    mesh.GetIntermediateUsers().PushBack(intermediate.node);

    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.SetNormals(normals, 4);
    EXPECT_EQ(user.messages, Messages{"OnDidModifyMesh"});
    EXPECT_TRUE(intermediate.events.empty());

    user.messages.clear();
    mesh.SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(5, 5, 5)));
    EXPECT_EQ(user.messages, Messages{"OnDidModifyMeshBounds"});
    EXPECT_EQ(intermediate.events, std::vector<int>{1});

    // New vertices: positions changed, then the bounds recomputed.
    user.messages.clear();
    // Five positions on a mesh of four change the vertex count, which is what makes the bounds
    // message follow.
    const std::vector<Vector3f> positions = Positions(5);
    mesh.SetVertices(positions.data(), 5);
    EXPECT_EQ(user.messages, (Messages{"OnDidModifyMesh", "OnDidModifyMeshBounds"}));

    // Indices: the submesh's bounds, then the change.
    user.messages.clear();
    // Vertex 4 exists only since the step before, so this list depends on the order of the steps.
    const uint32_t triangle[3] = {4, 3, 2};
    mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    EXPECT_EQ(user.messages, (Messages{"OnDidModifyMeshBounds", "OnDidModifyMesh"}));
    intermediate.node.RemoveFromList();
}
}
