#include <gtest/gtest.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"

int main(int argc, char** argv)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CleanupMemory();
    return result;
}
