#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

// Until the player can start the game: start the foundation, print the memory overview, exit.
int main(int, char**)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    PrintConsole("Tamso player: foundation started\n");
    {
        TempString overview;
        GetMemoryManager().AppendMemoryOverview(overview);
        PrintConsole("%s", overview.c_str());
    }
    GetMemoryManager().FrameMaintenance(true);
    CleanupMemory();
    return 0;
}
