/*
 * Checks that a transform's path hash equals the CRC32 of its path text, and that FindAvatarRoot
 * returns the transform under which a skeleton's nodes are found. Skeletons are built by hand with
 * path hashes as node IDs, beside an array with the hash of each node's last name, and the search
 * is given both. The transforms searched come from the inherited fixture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Bindings/TransformPathHash.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"

namespace
{
uint32_t TextHash(const char* text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text, std::strlen(text)));
}

class TransformPathHashTest : public LegacyAnimationTest
{
protected:
    // A skeleton of a root and the given paths below it, each node's parent the node of its
    // path's prefix (or the root).
    velmoro::Skeleton& MakeSkeleton(const std::vector<std::pair<const char*, int32_t>>& nodes)
    {
        // Node 0 is the root, so the pair at i lands on node i + 1 and parent numbers count the
        // root as 0: {"Hips/Spine", 1} hangs below "Hips".
        velmoro::Skeleton& skeleton = *velmoro::CreateSkeleton(uint32_t(nodes.size() + 1), 0, m_Allocator);
        skeleton.m_ID[0] = 0;
        skeleton.m_Node[0].m_ParentId = -1;
        // Each call overwrites the names, so m_Names fits only the skeleton made last.
        m_Names.assign(nodes.size() + 1, 0);
        for (uint32_t i = 0; i < nodes.size(); ++i)
        {
            skeleton.m_ID[i + 1] = TextHash(nodes[i].first);
            skeleton.m_Node[i + 1].m_ParentId = nodes[i].second;
            // "Hips/Spine" gives the hash of "Spine"; a path without a slash is its own name.
            const char* const slash = std::strrchr(nodes[i].first, '/');
            m_Names[i + 1] = TextHash(slash != nullptr ? slash + 1 : nodes[i].first);
        }
        return skeleton;
    }

    velmoro::memory::ChainedAllocator m_Allocator{4096};
    std::vector<uint32_t> m_Names;
};

TEST_F(TransformPathHashTest, APathHoldsTheNamesBelowTheRootJoinedBySlashes)
{
    Transform& root = *MakeGameObject("Character").GetTransform();
    Transform& hips = MakeChild(root, "Hips");
    Transform& spine = MakeChild(hips, "Spine");
    EXPECT_EQ(TransformPathHash(root, root), 0u);
    EXPECT_EQ(TransformPathHash(root, hips), TextHash("Hips"));
    EXPECT_EQ(TransformPathHash(root, spine), TextHash("Hips/Spine"));
    // Building the hash name by name must put the slash between names but not before the first.
    EXPECT_EQ(FinishPathHash(AppendPathHash(AppendPathHash(kRootPathRunningHash, "Hips"), "Spine")), TextHash("Hips/Spine"));
    // A transform that is not below the given root also hashes to 0, the value of the root itself.
    EXPECT_EQ(TransformPathHash(hips, root), 0u);
}

TEST_F(TransformPathHashTest, TheAvatarRootIsTheTransformUnderWhichTheSkeletonIsFound)
{
    Transform& root = *MakeGameObject("Character").GetTransform();
    Transform& decoy = MakeChild(root, "Decoy");
    MakeChild(decoy, "Hips");
    Transform& armature = MakeChild(root, "Armature");
    Transform& hips = MakeChild(armature, "Hips");
    MakeChild(hips, "Spine");
    MakeChild(hips, "Leg");
    const velmoro::Skeleton& skeleton = MakeSkeleton({{"Hips", 0}, {"Hips/Spine", 1}, {"Hips/Leg", 1}});
    // "Decoy" comes first but holds only "Hips", while "Armature" matches all three nodes below
    // the root.
    EXPECT_EQ(FindAvatarRoot(skeleton, m_Names.data(), root, true), &armature);
}

TEST_F(TransformPathHashTest, ATieGoesToTheEarlierCandidateAndNoMatchGivesNull)
{
    Transform& root = *MakeGameObject("Character").GetTransform();
    Transform& first = MakeChild(root, "First");
    MakeChild(first, "Hips");
    Transform& second = MakeChild(root, "Second");
    MakeChild(second, "Hips");
    const velmoro::Skeleton& skeleton = MakeSkeleton({{"Hips", 0}});
    EXPECT_EQ(FindAvatarRoot(skeleton, m_Names.data(), root, true), &first);
    const velmoro::Skeleton& other = MakeSkeleton({{"Tail", 0}});
    EXPECT_EQ(FindAvatarRoot(other, m_Names.data(), root, true), nullptr);
}

TEST_F(TransformPathHashTest, AnOptimizedHierarchyIsFoundByItsChildrensNames)
{
    Transform& root = *MakeGameObject("Character").GetTransform();
    MakeChild(root, "Hips");
    Transform& rig = MakeChild(root, "Rig");
    MakeChild(rig, "Hips");
    MakeChild(rig, "Spine");
    const velmoro::Skeleton& skeleton = MakeSkeleton({{"Hips", 0}, {"Hips/Spine", 1}});
    // With false, "Rig" wins although its "Spine" is a sibling of "Hips" and not its child: two
    // child names match there, against one under the root.
    EXPECT_EQ(FindAvatarRoot(skeleton, m_Names.data(), root, false), &rig);
}
}
