/*
 * Checks the identity of animated curves: the hash over path and attribute, the open hash table
 * that gives each ID a running index, and the table of path checksums. The lookup compares whole
 * IDs, since class and script take no part in the hash. Indices follow insertion order and are
 * never handed out again, so they survive erasures and changes of table size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "Runtime/Animation/Bindings/AnimationBinder.h"
#include "Runtime/Animation/Bindings/CurveID.h"

namespace
{
TEST(CurveIDHash, EmptyPathAndAttributeHashToFourAndNoHashFallsBelowTwo)
{
    // The two string hashes are combined by exclusive or together with the constant 4, and both
    // are 0 for empty strings.
    EXPECT_EQ(4u, CurveIDHash("", ""));
    // An attribute whose hash is 4 or 5 would give 0 or 1: the empty and erased marks.
    EXPECT_EQ(2u, CurveIDHash("", "\x04"));
    // 5 ^ 4 = 1 is reserved as well, and is moved to 2 like the 0 above.
    EXPECT_EQ(2u, CurveIDHash("", "\x05"));
    EXPECT_EQ(2u, CurveIDHash("\x04", ""));
}

TEST(CurveIDHash, BytesCountAsSignedAndPathAndAttributeAreHashedApart)
{
    // ELF hash of "ab": ((97 << 4) + 98) = 1650; one byte above 127 enters as a negative number.
    EXPECT_EQ(1650u ^ 4u, CurveIDHash("ab", ""));
    EXPECT_EQ(1650u ^ 4u, CurveIDHash("", "ab"));
    // As a signed char the byte is -1, so the hash is 0xFFFFFFFF. Folding the top four bits down
    // flips 0xF0 and then clears them, which leaves 0x0FFFFF0F. An unsigned byte would give 0xFF.
    EXPECT_EQ(0x0FFFFF0Fu, CurveIDHash("\xff", "") ^ 4u);
    // Exclusive or does not depend on order, so swapping path and attribute collides; the full
    // comparison has to tell such IDs apart.
    EXPECT_EQ(CurveIDHash("a", "b"), CurveIDHash("b", "a"));
}

TEST(CurveIDLookup, IDsDifferingInClassOrScriptShareAHashAndStayApartInInsertionOrder)
{
    CurveIDLookup ids;
    // Serves as a distinct address to compare; there is no object behind it.
    Object* const script = reinterpret_cast<Object*>(0x10);
    const CurveID position("Arm", 4, "m_LocalPosition", nullptr);
    const CurveID field("Arm", 114, "m_LocalPosition", nullptr);
    const CurveID scripted("Arm", 114, "m_LocalPosition", script);
    EXPECT_EQ(position.hash, field.hash);
    EXPECT_EQ(position.hash, scripted.hash);
    EXPECT_EQ(0, ids.Insert(position));
    EXPECT_EQ(1, ids.Insert(field));
    EXPECT_EQ(2, ids.Insert(scripted));
    // An ID that is already present returns its old index, and the count stays at 3.
    EXPECT_EQ(1, ids.Insert(CurveID("Arm", 114, "m_LocalPosition", nullptr)));
    EXPECT_EQ(3, ids.GetCount());
    EXPECT_EQ(1, ids.Find(field));
    EXPECT_EQ(-1, ids.Find(CurveID("Arm", 21, "m_LocalPosition", nullptr)));
}

TEST(CurveIDLookup, BucketsStayAPowerOfTwoOfAtLeast32DoubleBelowHalfLoadAndShrinkAtAFifth)
{
    // Declared before the table, so the characters the IDs were made from outlive it.
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.push_back("Bone" + std::to_string(i));
    CurveIDLookup ids;
    EXPECT_EQ(32u, ids.GetBucketCount());
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_EQ(i, ids.Insert(CurveID(names[i].c_str(), 4, "m_LocalRotation", nullptr)));
        ASSERT_LT(static_cast<size_t>(ids.GetCount()) * 2, ids.GetBucketCount());
    }
    // 200 IDs need more than 400 buckets, and the next power of two is 512.
    EXPECT_EQ(512u, ids.GetBucketCount());
    EXPECT_EQ(1024u, CurveIDLookup(300).GetBucketCount());
    // The constructor keeps to the same limit: 15 * 2 = 30 fits below 32, but 16 * 2 = 32 does not
    // and needs 64.
    EXPECT_EQ(32u, CurveIDLookup(15).GetBucketCount());
    EXPECT_EQ(64u, CurveIDLookup(16).GetBucketCount());

    // 103 of 512 is above a fifth, 102 below it: the table halves to 256, and so on down to 32.
    for (int i = 0; i < 97; ++i)
        ASSERT_TRUE(ids.Erase(CurveID(names[i].c_str(), 4, "m_LocalRotation", nullptr)));
    EXPECT_EQ(512u, ids.GetBucketCount());
    // This leaves 102 IDs, and 102 * 5 = 510 is the first product below 512.
    ASSERT_TRUE(ids.Erase(CurveID(names[97].c_str(), 4, "m_LocalRotation", nullptr)));
    EXPECT_EQ(256u, ids.GetBucketCount());
    EXPECT_FALSE(ids.Erase(CurveID(names[0].c_str(), 4, "m_LocalRotation", nullptr)));
    // Shrinking moves the IDs to new buckets, but each must keep the index it was given.
    for (int i = 98; i < 200; ++i)
        ASSERT_EQ(i, ids.Find(CurveID(names[i].c_str(), 4, "m_LocalRotation", nullptr))) << i;
    for (int i = 98; i < 200; ++i)
        ids.Erase(CurveID(names[i].c_str(), 4, "m_LocalRotation", nullptr));
    EXPECT_EQ(32u, ids.GetBucketCount());
    EXPECT_EQ(0, ids.GetCount());
    // Indices keep counting past the erased ones.
    EXPECT_EQ(200, ids.Insert(CurveID("New", 4, "m_LocalRotation", nullptr)));
}

TEST(CurveIDLookup, ManyErasuresAndInsertionsOfCollidingIDsKeepEveryIDFindable)
{
    // Every ID below hashes alike: only the class differs.
    CurveIDLookup ids;
    for (int round = 0; round < 50; ++round)
    {
        for (int classID = 0; classID < 10; ++classID)
            ids.Insert(CurveID("", classID + round * 10, "x", nullptr));
        // Erased slots lie in the middle of the one probe chain that all these IDs share; a search
        // that ended at such a slot would miss the IDs behind it.
        for (int classID = 0; classID < 10; classID += 2)
            ASSERT_TRUE(ids.Erase(CurveID("", classID + round * 10, "x", nullptr)));
    }
    EXPECT_EQ(250, ids.GetCount());
    for (int round = 0; round < 50; ++round)
    {
        // The index is the running number of the insertion, ten for each round, whatever was
        // erased in between.
        for (int classID = 1; classID < 10; classID += 2)
            ASSERT_EQ(round * 10 + classID, ids.Find(CurveID("", classID + round * 10, "x", nullptr)));
    }
}

TEST(PathHash, OnePathTwiceStoresOneEntryAndGivesZlibsChecksum)
{
    PathHashTable table;
    const char path[] = "Hips/Spine/Chest";
    // The checksum starts from 0 and covers the characters without the terminating zero.
    const uint32_t expected = static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(path), std::strlen(path)));
    EXPECT_EQ(expected, AddPathHash(table, path));
    EXPECT_EQ(expected, AddPathHash(table, path));
    EXPECT_EQ(1u, table.size());
    EXPECT_EQ(std::string(path), table.at(expected).c_str());
    // The empty path has checksum 0 and is still stored as an entry of its own, which makes two.
    EXPECT_EQ(0u, AddPathHash(table, ""));
    EXPECT_EQ(2u, table.size());
}
}
