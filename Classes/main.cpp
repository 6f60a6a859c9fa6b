#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

int main(int, char**)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    PrintConsole("Tamso player: foundation started\n");
    CleanupMemory();
    return 0;
}
