/*
 * Checks how an Avatar stores, writes and reads its constant, the record with skeleton, poses and
 * human. Most tests build a constant in the fixture's allocator, give it to an avatar with
 * SetAsset, write that avatar to bytes, patch or replace some of them and read the result into a
 * second avatar. The patches rely on the exact stored layout, so a change of field order or
 * padding breaks their offsets and search patterns. Damaged data must leave the avatar without
 * constant and log one error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Support/SerializeRoundTrip.h"
#include "Tests/Runtime/Animation/Controller/ControllerTestSupport.h"

namespace
{
using namespace velmoro;

class AvatarTest : public ControllerTest
{
protected:
    Avatar& NewAvatar(const char* name = "Avatar")
    {
        Avatar* const avatar = static_cast<Avatar*>(Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault));
        avatar->SetName(name);
        m_Avatars.push_back(avatar);
        return *avatar;
    }
    ~AvatarTest() override
    {
        // Avatars are destroyed in the reverse order of their creation, while the base fixture
        // still exists.
        for (auto it = m_Avatars.rbegin(); it != m_Avatars.rend(); ++it)
        {
            if (*it != nullptr)
                DestroyAndDeleteObject(*it);
        }
    }
    void DestroyAvatar(Avatar& avatar)
    {
        std::replace(m_Avatars.begin(), m_Avatars.end(), &avatar, static_cast<Avatar*>(nullptr));
        DestroyAndDeleteObject(&avatar);
    }

    // A constant of a 3-node chain with 2 axes, its poses and name IDs, a root-motion bone.
    AvatarConstant& ChainConstant(uint32_t nodes = 3)
    {
        // Needs two nodes at least, because frame 1 and the pose of node 1 are written below.
        Skeleton* const skeleton = CreateSkeleton(nodes, 2, m_Allocator);
        for (uint32_t n = 0; n < nodes; ++n)
        {
            skeleton->m_Node[n].m_ParentId = int32_t(n) - 1;
            skeleton->m_Node[n].m_AxesId = n < 2 ? int32_t(n) : -1;
            skeleton->m_ID[n] = 100 + n;
        }
        skeleton->m_AxesArray[1].m_Length = 0.25f;
        SkeletonPose* const pose = CreateSkeletonPose(*skeleton, m_Allocator);
        // A mark in the pose that a test can find again after the constant has been copied.
        pose->m_X[1].t = math::float4(0, 1, 0, 0);
        AvatarConstant* const constant = memory::NewRecord<AvatarConstant>(m_Allocator, 16);
        constant->m_AvatarSkeleton.Set(skeleton);
        // Both pose fields refer to the same object here, which lets a test see that SetAsset
        // gives each its own copy.
        constant->m_AvatarSkeletonPose.Set(pose);
        constant->m_DefaultPose.Set(pose);
        uint32_t* const ids = memory::NewArray<uint32_t>(m_Allocator, nodes);
        // The name IDs repeat the skeleton's node IDs, so the same run of bytes is stored twice in
        // a written chain.
        std::memcpy(ids, skeleton->m_ID.Get(), nodes * sizeof(uint32_t));
        constant->m_SkeletonNameIDCount = nodes;
        constant->m_SkeletonNameIDArray.Set(ids);
        // A bone index other than -1 makes HasRootMotion true even though the constant has no
        // human.
        constant->m_RootMotionBoneIndex = 1;
        return *constant;
    }

    memory::ChainedAllocator m_Allocator{4096};
    std::vector<Avatar*> m_Avatars;
};

// Writes a transform as three groups of four floats: translation 0, rotation (0, 0, 0, 1) and
// scale 1.
void Identity(ByteWriter& out)
{
    for (float value : {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1})
        out.Float(value);
}

// Each array of a skeleton writes its count first, so an empty skeleton is three zeros.
void EmptySkeleton(ByteWriter& out)
{
    out.UInt(0).UInt(0).UInt(0);
}

// Fixed arrays are stored with a count as well, followed by their entries.
void FixedInts(ByteWriter& out, uint32_t count, int32_t value)
{
    out.UInt(count);
    for (uint32_t i = 0; i < count; ++i)
        out.Int(value);
}

TEST_F(AvatarTest, ANewAvatarHasNoConstantAndAnswersNeutrally)
{
    Avatar& avatar = NewAvatar();
    EXPECT_FALSE(avatar.IsValid());
    EXPECT_FALSE(avatar.IsHuman());
    EXPECT_FALSE(avatar.HasRootMotion());
    EXPECT_EQ(avatar.GetHumanScale(), 1.0f);
    EXPECT_EQ(avatar.GetLeftFeetBottomHeight(), 0.0f);
    EXPECT_EQ(avatar.GetRightFeetBottomHeight(), 0.0f);
}

TEST_F(AvatarTest, WrittenWithoutConstantItWritesAndKeepsTheCompleteDefault)
{
    Avatar& avatar = NewAvatar("Empty");
    // Writing changes the avatar: it had no constant before and keeps the default one afterwards,
    // which is why IsValid is true below.
    const std::vector<uint8_t> bytes = WriteAsset(avatar);
    ByteWriter expected;
    // The 0 after the name is the stored size. The second write at the end gives equal bytes, so
    // it is still 0 once the default is in place.
    expected.String("Empty").UInt(0);
    EmptySkeleton(expected);
    expected.UInt(0).UInt(0).UInt(0);
    // The default human: identity root, empty skeleton and pose, two hands of -1, no handles or
    // colliders, every index -1, the normalized masses, the default parameters.
    Identity(expected);
    EmptySkeleton(expected);
    expected.UInt(0);
    FixedInts(expected, 15, -1);
    FixedInts(expected, 15, -1);
    expected.UInt(0).UInt(0);
    FixedInts(expected, 24, -1);
    // The masses are taken from a fresh Human, so the expectation follows the defaults in the
    // code.
    const Human defaults;
    expected.UInt(24);
    for (float mass : defaults.m_HumanBoneMass)
        expected.Float(mass);
    FixedInts(expected, 24, -1);
    for (float value : {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.05f, 0.05f, 0.0f})
        expected.Float(value);
    // The two flags take a byte each and are padded to the next multiple of four.
    expected.Bool(false).Bool(false).Align();
    expected.UInt(0).UInt(0).Int(-1);
    Identity(expected);
    EmptySkeleton(expected);
    expected.UInt(0).UInt(0);
    // The path table's count ends the data; another test cuts off these last four bytes to append
    // a table of its own.
    expected.Int(0);
    EXPECT_EQ(bytes, expected.Bytes());
    ASSERT_TRUE(avatar.IsValid());
    EXPECT_FALSE(avatar.IsHuman());
    // The default constant does have a human record, so IsHuman must look at more than whether the
    // reference is set.
    EXPECT_FALSE(avatar.GetAsset()->m_Human.IsNull());
    EXPECT_EQ(WriteAsset(avatar), bytes);
}

TEST_F(AvatarTest, AChainReadWithoutStoredSizeWritesBackTheSameBytes)
{
    Avatar& source = NewAvatar("Chain");
    source.SetAsset(ChainConstant(), {{101, "Hips"}});
    std::vector<uint8_t> bytes = WriteAsset(source);
    // The stored size goes to 0: the allocator then grows block by block.
    const size_t sizeAt = 4 + 8;
    // The name takes 4 bytes for its length and 8 for "Chain" with padding, so the size starts at
    // byte 12.
    std::memset(bytes.data() + sizeAt, 0, 4);
    Avatar& copy = NewAvatar();
    ReadAsset(copy, bytes);
    ASSERT_TRUE(copy.IsValid());
    // The stored size must come back as 0 too, so the avatar keeps the size it has read and does
    // not write the memory it really took.
    EXPECT_EQ(WriteAsset(copy), bytes);
    const Skeleton& skeleton = *copy.GetAsset()->m_AvatarSkeleton;
    EXPECT_EQ(skeleton.m_Count, 3u);
    EXPECT_EQ(skeleton.m_AxesCount, 2u);
    EXPECT_EQ(skeleton.m_Node[2].m_ParentId, 1);
    EXPECT_TRUE(copy.HasRootMotion());
    EXPECT_FALSE(copy.IsHuman());
    EXPECT_EQ(copy.GetPathTable().at(101), "Hips");
}

TEST_F(AvatarTest, AStoredSizeFarBeyondTheStreamReservesOnlyAFewTimesTheBytesLeft)
{
    Avatar& source = NewAvatar("Chain");
    source.SetAsset(ChainConstant(), {});
    std::vector<uint8_t> bytes = WriteAsset(source);
    // A gigabyte claimed by an avatar of a few hundred bytes.
    const uint32_t claimed = 1u << 30;
    std::memcpy(bytes.data() + 4 + 8, &claimed, 4);
    BaseAllocator& animation = *GetMemoryManager().GetAllocator(kMemAnimation);
    // Read before the second avatar exists, so the difference covers everything that avatar takes
    // from the animation allocator.
    const size_t before = animation.GetAllocatedMemorySize();
    Avatar& copy = NewAvatar();
    ReadAsset(copy, bytes);
    const size_t taken = animation.GetAllocatedMemorySize() - before;
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetAsset()->m_AvatarSkeleton->m_Count, 3u);
    // Four bytes a stored byte, an allocator block of 4096 bytes and the block headers at most.
    EXPECT_LT(taken, 4 * bytes.size() + 3 * 4096);
}

TEST_F(AvatarTest, SetAssetStoresOneBlockWithEachPoseOfItsOwn)
{
    Avatar& avatar = NewAvatar();
    // 120 nodes make the constant larger than 4096 bytes, the block size used elsewhere in these
    // tests, so one block has to be made to measure.
    avatar.SetAsset(ChainConstant(120), {});
    ASSERT_TRUE(avatar.IsValid());
    EXPECT_GT(avatar.GetAvatarSize(), 4096u);
    const AvatarConstant& stored = *avatar.GetAsset();
    EXPECT_NE(stored.m_AvatarSkeletonPose.Get(), stored.m_DefaultPose.Get());
    EXPECT_EQ(stored.m_DefaultPose->m_X[1].t.y, 1.0f);
    // Node n has the ID 100 + n, so the last of the 120 nodes has 219.
    EXPECT_EQ(stored.m_AvatarSkeleton->m_ID[119], 219u);
    const uint8_t* const start = reinterpret_cast<const uint8_t*>(&stored);
    const uint8_t* const last = reinterpret_cast<const uint8_t*>(&stored.m_DefaultPose->m_X[119]);
    // The last transform of the default pose lies below the end of a block that starts at the
    // constant itself, so the reference does not lead to an allocation further up.
    EXPECT_LT(last, start + avatar.GetAvatarSize());
    // A constant of the avatar itself can be given again.
    avatar.SetAsset(*avatar.GetAsset(), avatar.GetPathTable());
    EXPECT_EQ(avatar.GetAsset()->m_AvatarSkeleton->m_Count, 120u);
    EXPECT_TRUE(avatar.GetAsset()->m_SkeletonNameIDArray.Get() != nullptr);
}

TEST_F(AvatarTest, AnEmptyArrayReadsAsANullReferenceAndAKeyTwiceKeepsTheFirstPath)
{
    Avatar& avatar = NewAvatar("Twice");
    std::vector<uint8_t> bytes = WriteAsset(avatar);
    // Removes the empty path table's count, the last four bytes, so that a table with the key 7
    // twice can take its place.
    bytes.resize(bytes.size() - 4);
    ByteWriter table;
    table.Int(2).UInt(7).String("first").Align().UInt(7).String("second").Align();
    const std::vector<uint8_t> entries = table.Bytes();
    bytes.insert(bytes.end(), entries.begin(), entries.end());
    Avatar& copy = NewAvatar();
    ReadAsset(copy, bytes);
    ASSERT_TRUE(copy.IsValid());
    // A count of zero gives a null reference and no array of length zero, so readers must check
    // the count or the reference first.
    EXPECT_TRUE(copy.GetAsset()->m_SkeletonNameIDArray.IsNull());
    EXPECT_TRUE(copy.GetAsset()->m_AvatarSkeleton->m_Node.IsNull());
    ASSERT_EQ(copy.GetPathTable().size(), 1u);
    EXPECT_EQ(copy.GetPathTable().at(7), "first");
}

// Offsets into the stored chain avatar of ChainConstant(3) named "Chain": the name (4 + 8),
// the size, then the skeleton's node count.
constexpr size_t kNodeCountAt = 16;
// A stored node is its parent index and then its axes index, so node 0 has its parent at byte 20
// and its axes index at byte 24.
constexpr size_t kFirstParentAt = kNodeCountAt + 4;

// One way to damage the stored chain: the four bytes at an offset, the value written over them and
// the reason expected in the log.
struct DamageCase
{
    const char* name;
    size_t at;
    int32_t value;
    const char* message;
};

class AvatarDamage : public AvatarTest, public testing::WithParamInterface<DamageCase>
{
};

TEST_P(AvatarDamage, DropsTheConstantWithOneError)
{
    Avatar& source = NewAvatar("Chain");
    source.SetAsset(ChainConstant(), {});
    std::vector<uint8_t> bytes = WriteAsset(source);
    std::memcpy(bytes.data() + GetParam().at, &GetParam().value, 4);
    Avatar& copy = NewAvatar("Chain");
    // The capture has to exist before the read, since the error is logged while reading.
    LogCapture log;
    ReadAsset(copy, bytes);
    EXPECT_FALSE(copy.IsValid());
    // The size falls back to 0 with the constant, so no part of the damaged data is kept.
    EXPECT_EQ(copy.GetAvatarSize(), 0u);
    EXPECT_EQ(log.Count("Avatar 'Chain': the avatar constant is damaged"), 1) << log.Text();
    EXPECT_TRUE(log.Contains(GetParam().message)) << log.Text();
}

// A parent needs a lower index than its node, and 2 is too high for node 0. The chain has two
// frames, so axes index 5 is past the end.
const DamageCase kDamageCases[] = {
    {"ParentAfterItsNode", kFirstParentAt, 2, "a skeleton node's parent does not come before it"},
    {"AxesOutOfRange", kFirstParentAt + 4, 5, "a skeleton node's axes index is out of range"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AvatarDamage, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The stored default human's fixed array of masses: the count 24, then the masses.
std::vector<uint8_t> DefaultMasses()
{
    // Serves as the byte pattern to search for in a written default avatar.
    ByteWriter pattern;
    pattern.UInt(24);
    for (float mass : Human().m_HumanBoneMass)
        pattern.Float(mass);
    return pattern.Bytes();
}

// Swaps the first occurrence of a byte pattern. The new bytes may be longer or shorter, because
// what follows is found by reading counts and not by fixed positions.
std::vector<uint8_t> Replaced(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& from, const std::vector<uint8_t>& to)
{
    std::vector<uint8_t> result = bytes;
    const auto at = std::search(result.begin(), result.end(), from.begin(), from.end());
    EXPECT_NE(at, result.end());
    // Kept as a number because erasing invalidates the iterator.
    const long offset = long(at - result.begin());
    result.erase(result.begin() + offset, result.begin() + offset + long(from.size()));
    result.insert(result.begin() + offset, to.begin(), to.end());
    return result;
}

TEST_F(AvatarTest, AFixedArrayOfTwentyEntriesKeepsTheRestAndALongerOneIsReportedOnce)
{
    const std::vector<uint8_t> stored = WriteAsset(NewAvatar("Human"));
    ByteWriter twenty;
    twenty.UInt(20);
    for (int i = 0; i < 20; ++i)
        twenty.Float(0.5f);
    Avatar& shorter = NewAvatar("Human");
    ReadAsset(shorter, Replaced(stored, DefaultMasses(), twenty.Bytes()));
    ASSERT_TRUE(shorter.IsValid());
    const Human& human = *shorter.GetAsset()->m_Human;
    // Entry 19 is the last one stored; entry 20 keeps the default of a fresh Human.
    EXPECT_EQ(human.m_HumanBoneMass[19], 0.5f);
    EXPECT_EQ(human.m_HumanBoneMass[20], Human().m_HumanBoneMass[20]);

    ByteWriter longer;
    longer.UInt(25);
    for (float mass : Human().m_HumanBoneMass)
        longer.Float(mass);
    longer.Float(9.0f);
    Avatar& surplus = NewAvatar("Human");
    LogCapture log;
    ReadAsset(surplus, Replaced(stored, DefaultMasses(), longer.Bytes()));
    EXPECT_TRUE(surplus.IsValid());
    EXPECT_EQ(log.Count("a fixed array of the avatar holds more entries than it keeps"), 1) << log.Text();
    // The surplus 9.0 must be read past and dropped. If it stayed in the stream, every later field
    // would shift by four bytes and the written result would differ.
    EXPECT_EQ(WriteAsset(surplus), stored);
}

TEST_F(AvatarTest, AHumanBoneIndexArrayOfTwentyFillsItsFirstBonesAndLeavesTheRestAbsent)
{
    // A human over a chain of a root and 24 nodes with frames, bone b on node b + 1.
    Skeleton* const skeleton = CreateSkeleton(25, 25, m_Allocator);
    for (uint32_t n = 0; n < 25; ++n)
    {
        skeleton->m_Node[n].m_ParentId = int32_t(n) - 1;
        skeleton->m_Node[n].m_AxesId = int32_t(n);
        skeleton->m_ID[n] = 300 + n;
    }
    SkeletonPose* const pose = CreateSkeletonPose(*skeleton, m_Allocator);
    Human* const human = CreateHuman(skeleton, pose, 0, 0, m_Allocator);
    // Node 0 stays free, so no bone has the index 0, and the run 24, 1, 2, ... 24 is easy to find
    // in the stored bytes.
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        human->m_HumanBoneIndex[bone] = bone + 1;
    Avatar& source = NewAvatar("Human");
    source.SetAsset(*CreateAvatarConstant(skeleton, pose, pose, human, nullptr, -1, math::xform(), m_Allocator), {});
    ASSERT_TRUE(source.IsValid());
    ByteWriter every;
    ByteWriter twenty;
    every.UInt(24);
    twenty.UInt(20);
    for (int32_t bone = 0; bone < 24; ++bone)
    {
        every.Int(bone + 1);
        if (bone < 20)
            twenty.Int(bone + 1);
    }
    Avatar& copy = NewAvatar("Human");
    ReadAsset(copy, Replaced(WriteAsset(source), every.Bytes(), twenty.Bytes()));
    ASSERT_TRUE(copy.IsValid());
    const Human& read = *copy.GetAsset()->m_Human;
    // Bone 19 keeps node 20, and bone 20 reads as -1. A 0 there would wrongly place the missing
    // bones on the root node.
    for (int32_t bone = 0; bone < 24; ++bone)
        EXPECT_EQ(read.m_HumanBoneIndex[bone], bone < 20 ? bone + 1 : -1) << bone;
}

TEST_F(AvatarTest, ASkeletonWhoseNodeAndIDCountsDifferIsDropped)
{
    Avatar& source = NewAvatar("Chain");
    source.SetAsset(ChainConstant(), {});
    const std::vector<uint8_t> stored = WriteAsset(source);
    ByteWriter ids;
    // The name IDs hold the same numbers, but the skeleton is stored ahead of them, so replacing
    // the first match hits the skeleton's IDs. It then has three nodes and two IDs.
    ids.UInt(3).UInt(100).UInt(101).UInt(102);
    ByteWriter fewer;
    fewer.UInt(2).UInt(100).UInt(101);
    Avatar& copy = NewAvatar("Chain");
    LogCapture log;
    ReadAsset(copy, Replaced(stored, ids.Bytes(), fewer.Bytes()));
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(log.Count("Avatar 'Chain': the avatar constant is damaged (a skeleton's node and ID counts differ)"), 1) << log.Text();
}
}
