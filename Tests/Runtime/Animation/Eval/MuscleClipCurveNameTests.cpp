/*
 * Checks the table that names muscle clip curves by slot and the table that finds a slot from a
 * name's hash. Both are filled by one build call, which must run before a lookup. The tests tie
 * them together: hashing the name of an entry's slot must give back that entry's hash.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "ZlibCRC.h"
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"

namespace
{
using namespace velmoro;
using test::ZlibCRC;

class MuscleClipCurveNames : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so the tests share the built tables.
    static void SetUpTestSuite() { BuildMuscleClipCurveNames(); }
};

TEST_F(MuscleClipCurveNames, SlotsHoldTheirNames)
{
    const struct
    {
        int32_t slot;
        const char* name;
    } cases[] = {
        {0, "MotionT.x"},
        {6, "MotionQ.w"},
        {7, "RootT.x"},
        {13, "RootQ.w"},
        {14, "LeftFootT.x"},
        {17, "LeftFootQ.x"},
        {20, "LeftFootQ.w"},
        {21, "RightFootT.x"},
        {28, "LeftHandT.x"},
        {35, "RightHandT.x"},
        {41, "RightHandQ.w"},
        {42, "Spine Front-Back"},
        {60, "Left Upper Leg Front-Back"},
        {93, "Right Hand In-Out"},
        {94, "LeftHand.Thumb.1 Stretched"},
        {95, "LeftHand.Thumb.Spread"},
        {98, "LeftHand.Index.1 Stretched"},
        {113, "LeftHand.Little.3 Stretched"},
        {114, "RightHand.Thumb.1 Stretched"},
        {133, "RightHand.Little.3 Stretched"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.name, MuscleClipCurveName(c.slot)) << c.slot;

    std::set<std::string> distinct;
    for (int32_t slot = 0; slot < kMuscleClipCurveCount; ++slot)
    {
        EXPECT_LT(0u, std::strlen(MuscleClipCurveName(slot))) << slot;
        distinct.insert(MuscleClipCurveName(slot));
    }
    // The set drops repeated names, so its size reaches the slot count only if no two slots share
    // a name.
    EXPECT_EQ(size_t(kMuscleClipCurveCount), distinct.size());
}

TEST_F(MuscleClipCurveNames, TheHashTableIsSortedAndHoldsEverySlotOnce)
{
    const MuscleClipCurveHash* const table = MuscleClipCurveHashTable();
    std::set<uint32_t> slots;
    for (int32_t i = 0; i < kMuscleClipCurveCount; ++i)
    {
        if (i > 0)
        {
            // Strict order also rules out equal hashes, so a hash leads to one slot at most.
            EXPECT_LT(table[i - 1].m_Hash, table[i].m_Hash) << i;
        }
        // This stops the test on a bad slot, because the next line uses it as an index into the
        // names.
        ASSERT_LT(table[i].m_Slot, uint32_t(kMuscleClipCurveCount));
        EXPECT_EQ(ZlibCRC(MuscleClipCurveName(static_cast<int32_t>(table[i].m_Slot))), table[i].m_Hash) << table[i].m_Slot;
        slots.insert(table[i].m_Slot);
    }
    EXPECT_EQ(size_t(kMuscleClipCurveCount), slots.size());
    // Built in name order, the slots do not ascend by hash on their own.
    bool slotOrder = true;
    for (int32_t i = 1; i < kMuscleClipCurveCount; ++i)
        slotOrder = slotOrder && table[i].m_Slot > table[i - 1].m_Slot;
    EXPECT_FALSE(slotOrder);
}

TEST_F(MuscleClipCurveNames, BuildingAgainGivesTheSameTables)
{
    // The entry is copied by value, so the second build cannot change what it is compared with.
    const MuscleClipCurveHash first = MuscleClipCurveHashTable()[0];
    BuildMuscleClipCurveNames();
    EXPECT_EQ(first.m_Slot, MuscleClipCurveHashTable()[0].m_Slot);
    EXPECT_EQ(first.m_Hash, MuscleClipCurveHashTable()[0].m_Hash);
    EXPECT_STREQ("LeftFootQ.w", MuscleClipCurveName(20));
}
}
