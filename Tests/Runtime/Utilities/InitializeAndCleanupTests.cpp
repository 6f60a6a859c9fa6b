/*
 * Registers callbacks through static objects and checks the order in which they run: ascending
 * order values for initialization, descending ones for cleanup. Each callback appends its own mark
 * to one shared string, which the test clears before each run.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
std::string s_Calls;

void Initialize5() { s_Calls += "i5 "; }
void Initialize1() { s_Calls += "i1 "; }
void Initialize3() { s_Calls += "i3 "; }
void Cleanup5() { s_Calls += "c5 "; }
void Cleanup1() { s_Calls += "c1 "; }
void Cleanup3() { s_Calls += "c3 "; }
void CleanupOnly() { s_Calls += "c9 "; }

// Recorded during static initialization in no particular order of order values.
RegisterInitCleanupCallbacks s_Entry5(&Initialize5, &Cleanup5, 5);
RegisterInitCleanupCallbacks s_Entry1(&Initialize1, &Cleanup1, 1);
// The initialize callback may be null: order 9 leaves no mark in the first run and comes first in
// cleanup.
RegisterInitCleanupCallbacks s_CleanupOnly(nullptr, &CleanupOnly, 9);
RegisterInitCleanupCallbacks s_Entry3(&Initialize3, &Cleanup3, 3);
}

TEST(InitializeAndCleanup, InitializeRunsInAscendingOrderAndCleanupInReverse)
{
    s_Calls.clear();
    RunInitializeCallbacks();
    EXPECT_EQ(s_Calls, "i1 i3 i5 ");
    s_Calls.clear();
    RunCleanupCallbacks();
    EXPECT_EQ(s_Calls, "c9 c5 c3 c1 ");
}
