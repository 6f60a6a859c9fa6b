#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/UserList.h"
#include "SceneFixture.h"

namespace
{
// Users are mesh-renderer stand-ins, which record "OnLayersChanged" with their instance IDs.
class UserListTest : public SceneFixture
{
protected:
    void TearDown() override
    {
        TestRenderer::onLayersChanged = nullptr;
        SceneFixture::TearDown();
    }

    TestRenderer& MakeUser() { return MakeDetached<TestMeshRenderer>(); }

    // Users, each with a node in the dependency's list.
    void MakeDependencyUsers(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            users.push_back(&MakeUser());
            nodes.push_back(std::make_unique<UserListNode>(users.back()));
            nodes.back()->TargetList(dependency);
        }
    }

    static std::vector<int> Receivers()
    {
        std::vector<int> ids;
        for (const SceneEvent& event : SceneEvents())
        {
            if (event.what == "Renderer.OnLayersChanged")
                ids.push_back(event.instanceID);
        }
        return ids;
    }

    UserList dependency{nullptr};
    std::vector<TestRenderer*> users;
    std::vector<std::unique_ptr<UserListNode>> nodes;
};
}

TEST_F(UserListTest, RetargetingMovesTheLastEntryIntoTheGap)
{
    UserList a(nullptr);
    UserList b(nullptr);
    UserListNode first(nullptr);
    UserListNode second(nullptr);
    UserListNode third(nullptr);
    first.TargetList(a);
    second.TargetList(a);
    third.TargetList(a);
    EXPECT_EQ(third.GetIndex(), 2);

    first.TargetList(b);
    EXPECT_EQ(a.GetSize(), 2u);
    EXPECT_EQ(b.GetSize(), 1u);
    EXPECT_EQ(first.GetList(), &b);
    EXPECT_EQ(first.GetIndex(), 0);
    EXPECT_EQ(third.GetIndex(), 0);
    EXPECT_EQ(second.GetIndex(), 1);

    // The moved entry still leads back to its node.
    third.Clear();
    EXPECT_EQ(a.GetSize(), 1u);
    EXPECT_EQ(second.GetIndex(), 0);
    second.Clear();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(second.GetList(), nullptr);
    EXPECT_EQ(second.GetIndex(), -1);
}

TEST_F(UserListTest, MessagesReachEveryUserLastFirst)
{
    TestRenderer& one = MakeUser();
    TestRenderer& two = MakeUser();
    TestRenderer& linked = MakeUser();
    UserListNode nodeOne(&one);
    UserListNode nodeTwo(&two);
    UserList other(&linked);
    nodeOne.TargetList(dependency);
    nodeTwo.TargetList(dependency);
    dependency.AddLinkBothWays(other);

    dependency.SendMessage(kOnLayersChanged);
    EXPECT_EQ(Receivers(), (std::vector<int>{linked.GetInstanceID(), two.GetInstanceID(), one.GetInstanceID()}));
}

TEST_F(UserListTest, ReceiversThatUnlinkThemselvesAreVisitedOnce)
{
    MakeDependencyUsers(4);
    // Users 0 and 2 leave when told.
    TestRenderer::onLayersChanged = [&](TestRenderer& receiver) {
        for (int i : {0, 2})
        {
            if (&receiver == users[i])
                nodes[i]->Clear();
        }
    };
    dependency.SendMessage(kOnLayersChanged);
    const std::vector<int> expected = {users[3]->GetInstanceID(), users[2]->GetInstanceID(), users[1]->GetInstanceID(),
                                       users[0]->GetInstanceID()};
    EXPECT_EQ(Receivers(), expected);
    EXPECT_EQ(dependency.GetSize(), 2u);
    EXPECT_EQ(nodes[1]->GetIndex() + nodes[3]->GetIndex(), 1);
}

TEST_F(UserListTest, ReceiversThatUnlinkOthersKeepTheWalkInside)
{
    MakeDependencyUsers(4);
    // The last user takes every other user away.
    TestRenderer::onLayersChanged = [&](TestRenderer& receiver) {
        if (&receiver == users[3])
        {
            for (int i = 0; i < 3; ++i)
                nodes[i]->Clear();
        }
    };
    dependency.SendMessage(kOnLayersChanged);
    EXPECT_EQ(Receivers(), (std::vector<int>{users[3]->GetInstanceID(), users[3]->GetInstanceID()}));
    EXPECT_EQ(dependency.GetSize(), 1u);
}

TEST_F(UserListTest, ClearingOneOfTwoLinkedListsDropsExactlyItsBackEntry)
{
    TestRenderer& first = MakeUser();
    TestRenderer& second = MakeUser();
    UserList a(nullptr);
    auto b = std::make_unique<UserList>(&first);
    UserList c(&second);
    UserListNode node(nullptr);
    node.TargetList(a);
    a.AddLinkBothWays(*b);
    a.AddLinkBothWays(c);
    EXPECT_EQ(a.GetSize(), 3u);

    b->Clear();
    EXPECT_EQ(a.GetSize(), 2u);
    EXPECT_EQ(b->GetSize(), 0u);
    a.SendMessage(kOnLayersChanged);
    EXPECT_EQ(Receivers(), (std::vector<int>{second.GetInstanceID()}));

    // Destroying either end first unlinks the other.
    a.AddLinkBothWays(*b);
    b.reset();
    EXPECT_EQ(a.GetSize(), 2u);
    a.Clear();
    EXPECT_EQ(c.GetSize(), 0u);
    EXPECT_EQ(node.GetList(), nullptr);
    EXPECT_EQ(node.GetIndex(), -1);
}
