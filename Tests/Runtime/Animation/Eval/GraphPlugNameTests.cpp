/*
 * Checks the shared table of plug names and hashes: that concurrent first callers receive the same
 * table, and that entries pair a name with the CRC which ZlibCRC computes for it. The threaded
 * test must stay first for runs that share one process, since a later call would find the table
 * already built.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ZlibCRC.h"
#include "Runtime/Animation/Eval/Controller/GraphPlugNames.h"

namespace
{
using namespace velmoro;
using test::ZlibCRC;

// First here: ctest runs each test in its own process, so the threads race to build the table.
TEST(GraphPlugNames, ThreadsCallingFirstAtOnceGetOneTable)
{
    // Sized before the threads start, so each thread writes its own element and no lock is needed.
    // The results are read after the joins.
    std::vector<const GraphPlugNameTable*> seen(8, nullptr);
    std::vector<uint32_t> ids(8, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, &ids, i] {
            seen[i] = &GetGraphPlugNameTable();
            ids[i] = GraphPlugID(kGravityWeightPlug);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[0], seen[i]);
        EXPECT_EQ(ZlibCRC("GravityWeight"), ids[i]);
    }
}

TEST(GraphPlugNames, EntriesHoldTheirNamesAndTheirNamesCRC)
{
    const GraphPlugNameTable& table = GetGraphPlugNameTable();
    EXPECT_EQ(&table, &GetGraphPlugNameTable());
    static_assert(kGraphPlugCount == 103 && sizeof(table.m_Entries) / sizeof(table.m_Entries[0]) == 103);
    const struct
    {
        // Spot checks pin names to indices, including both ends, 0 and 102, so reordering that
        // shifts one of them fails here.
        uint32_t index;
        const char* name;
    } cases[] = {{0, "T"},   {11, "W"},           {12, "Result"},           {40, "DampTime"},      {43, "GravityWeight"},
                 {52, "Condition"}, {67, "LeftFoot.WeightT"}, {86, "RootStableQ"}, {98, "QuaternionW"}, {102, "DynamicCurve"}};
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.name, table.m_Entries[c.index].m_Name) << c.index;
        EXPECT_EQ(ZlibCRC(c.name), GraphPlugID(c.index)) << c.name;
    }
    EXPECT_EQ(ZlibCRC("T"), table.m_Entries[0].m_Hash);
    for (uint32_t i = 0; i < kGraphPlugCount; ++i)
    {
        // Stops the test on a null name before it reaches ZlibCRC.
        ASSERT_NE(nullptr, table.m_Entries[i].m_Name) << i;
        EXPECT_EQ(ZlibCRC(table.m_Entries[i].m_Name), table.m_Entries[i].m_Hash) << table.m_Entries[i].m_Name;
    }
}
}
