#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tools/NetServices/NatFacilitator.h"
#include "Tools/NetServices/RelayProxy.h"

namespace
{
void PrintUsage()
{
    std::fprintf(stderr, "usage: tamso-netservices facilitator|proxy [--time-limit SECONDS] [--password TEXT] "
                         "[--relay-ports COUNT]\n");
}

// True once standard input has ended.
bool InputClosed()
{
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0)
        return false;
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (input.revents & POLLIN) == 0)
        return true;
    char buffer[256];
    return read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0;
}
}

// tamso-netservices facilitator|proxy [--time-limit SECONDS] [--password TEXT] [--relay-ports COUNT]
// Runs one service on 127.0.0.1, on a port the system picks, which it prints as "port N". It ends
// when the time limit (60 s unless given) passes or its standard input closes.
int main(int argc, char** argv)
{
    if (argc < 2 || (std::strcmp(argv[1], "facilitator") != 0 && std::strcmp(argv[1], "proxy") != 0))
    {
        PrintUsage();
        return 2;
    }
    double timeLimit = 60.0;
    NetServices::RelayProxyDesc desc;
    for (int i = 2; i < argc; i += 2)
    {
        if (i + 1 >= argc)
        {
            PrintUsage();
            return 2;
        }
        if (std::strcmp(argv[i], "--time-limit") == 0)
            timeLimit = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--password") == 0)
            desc.service.password = argv[i + 1];
        else if (std::strcmp(argv[i], "--relay-ports") == 0)
            desc.relayPortCount = static_cast<uint16_t>(std::atoi(argv[i + 1]));
        else
        {
            PrintUsage();
            return 2;
        }
    }

    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    RunInitializeCallbacks();
    int status = 0;
    {
        NetServices::NatFacilitator facilitator;
        NetServices::RelayProxy proxy;
        const bool isProxy = std::strcmp(argv[1], "proxy") == 0;
        NetServices::NetService& service = isProxy ? static_cast<NetServices::NetService&>(proxy) : facilitator;
        const bool started = isProxy ? proxy.Start(desc) : facilitator.Start(desc.service);
        if (!started)
        {
            std::fprintf(stderr, "tamso-netservices: cannot start the %s\n", argv[1]);
            status = 1;
        }
        else
        {
            std::printf("port %u\n", service.GetPort());
            std::fflush(stdout);
            const double end = GetTimeSinceStartup() + timeLimit;
            while (GetTimeSinceStartup() < end && !InputClosed())
            {
                service.Update();
                Thread::Sleep(0.001);
            }
            service.Stop();
        }
    }
    RunCleanupCallbacks();
    return status;
}
