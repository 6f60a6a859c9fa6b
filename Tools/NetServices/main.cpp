/*
 * Runs one of four network services as a command line program. The arguments choose the service
 * and fill the descriptions, then the engine's memory and callbacks are set up, and a single loop
 * on the main thread polls standard input, updates the service and carries out master commands.
 * The exit status is 2 for bad arguments, 1 when the service cannot start and 0 otherwise.
 */
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tools/NetServices/ConnectionTesterService.h"
#include "Tools/NetServices/MasterServerService.h"
#include "Tools/NetServices/NatFacilitator.h"
#include "Tools/NetServices/RelayProxy.h"

namespace
{
void PrintUsage()
{
    std::fprintf(stderr, "usage: tamso-netservices facilitator|proxy|tester|master [--time-limit SECONDS] "
                         "[--password TEXT] [--relay-ports COUNT] [--nat-type N] [--port-blocked 0|1]\n");
}

// Takes what standard input holds into the lines read; true once it has ended.
bool ReadInput(std::string& partial, std::vector<std::string>& lines)
{
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    // A timeout of 0 makes poll return at once, so the service loop is not held up. A failed poll
    // counts as no input, not as the end.
    if (poll(&input, 1, 0) <= 0)
        return false;
    // A closed pipe can report a hang-up while bytes are still waiting. The end is taken from the
    // flags only when nothing is left to read; otherwise the data is read first.
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (input.revents & POLLIN) == 0)
        return true;
    char buffer[256];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof(buffer));
    if (count <= 0)
        return true;
    partial.append(buffer, static_cast<size_t>(count));
    // Text behind the last newline stays in partial for the next call: "malf" followed by
    // "ormed\n" gives the one line "malformed". A last line without a newline is not delivered.
    for (size_t end = partial.find('\n'); end != std::string::npos; end = partial.find('\n'))
    {
        lines.push_back(partial.substr(0, end));
        partial.erase(0, end + 1);
    }
    return false;
}

// The master server's test commands, sent to every peer it serves: "redirect MASTER FACILITATOR"
// (each host:port) and "malformed" (a table that cannot be read).
void RunMasterCommand(NetServices::MasterServerService& master, const std::string& line)
{
    char masterText[128] = {};
    char facilitatorText[128] = {};
    NetKit::PeerAddress masterAddress;
    NetKit::PeerAddress facilitatorAddress;
    // The width of 127 leaves room for the terminating zero in the 128 byte arrays. The addresses
    // are parsed only when both words were read; a redirect with a missing or unreadable address
    // is reported as an unknown command.
    const bool redirect = std::sscanf(line.c_str(), "redirect %127s %127s", masterText, facilitatorText) == 2 &&
                          masterAddress.SetFromText(masterText) && facilitatorAddress.SetFromText(facilitatorText);
    if (!redirect && line != "malformed")
    {
        std::fprintf(stderr, "tamso-netservices: unknown command '%s'\n", line.c_str());
        return;
    }
    for (const NetKit::PeerAddress& client : master.GetClients())
    {
        if (redirect)
            master.SendRedirect(client, masterAddress, facilitatorAddress);
        else
            master.SendMalformedTable(client);
    }
}
}

// tamso-netservices facilitator|proxy|tester|master [--time-limit SECONDS] [--password TEXT]
//     [--relay-ports COUNT] [--nat-type N] [--port-blocked 0|1]
// Runs one service on 127.0.0.1, on a port the system picks, which it prints as "port N". It ends
// when the time limit (60 s unless given) passes or its standard input closes. The relay ports
// are the proxy's; the NAT type and the blocked port the tester's. The master server takes test
// commands line by line on standard input (RunMasterCommand).
int main(int argc, char** argv)
{
    const char* const kinds[] = {"facilitator", "proxy", "tester", "master"};
    if (argc < 2 || std::none_of(std::begin(kinds), std::end(kinds),
                                 [&](const char* kind) { return std::strcmp(argv[1], kind) == 0; }))
    {
        PrintUsage();
        return 2;
    }
    double timeLimit = 60.0;
    NetServices::RelayProxyDesc desc;
    NetServices::ConnectionTesterDesc testerDesc;
    // Options come as name and value pairs, so an option without its value, like an unknown one,
    // prints the usage and ends the program before anything is started.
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
        else if (std::strcmp(argv[i], "--nat-type") == 0)
            testerDesc.natType = static_cast<uint8_t>(std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--port-blocked") == 0)
            testerDesc.portBlocked = std::atoi(argv[i + 1]) != 0;
        else
        {
            PrintUsage();
            return 2;
        }
    }

    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    RunInitializeCallbacks();
    // The inner block makes the services' destructors run before the cleanup callbacks.
    int status = 0;
    {
        // All four are constructed, but only the chosen one is started.
        NetServices::NatFacilitator facilitator;
        NetServices::RelayProxy proxy;
        NetServices::ConnectionTesterService tester;
        NetServices::MasterServerService master;
        const std::string_view kind = argv[1];
        // Copied after the options were parsed, so a given password reaches the tester too.
        testerDesc.service = desc.service;
        // The casts give the branches one common type; the conditional operator has none for two
        // unrelated derived classes.
        NetServices::NetService& service = kind == "proxy"    ? static_cast<NetServices::NetService&>(proxy)
                                           : kind == "tester" ? static_cast<NetServices::NetService&>(tester)
                                           : kind == "master" ? static_cast<NetServices::NetService&>(master)
                                                              : facilitator;
        // Start is not virtual. The proxy and the tester take descriptions of their own, so they
        // are started through their own type; through the base reference the proxy would miss its
        // relay port range and its table reset.
        const bool started = kind == "proxy"    ? proxy.Start(desc)
                             : kind == "tester" ? tester.Start(testerDesc)
                                                : service.Start(desc.service);
        if (!started)
        {
            std::fprintf(stderr, "tamso-netservices: cannot start the %s\n", argv[1]);
            status = 1;
        }
        else
        {
            std::printf("port %u\n", service.GetPort());
            // Output to a pipe is buffered, so without the flush a program waiting to read the
            // port would not see it while the service runs.
            std::fflush(stdout);
            const double end = GetTimeSinceStartup() + timeLimit;
            std::string partial;
            std::vector<std::string> lines;
            // The clock is checked first, so a limit of 0, which atof also returns for text that
            // is no number, ends the loop before the first update.
            while (GetTimeSinceStartup() < end && !ReadInput(partial, lines))
            {
                service.Update();
                // Lines for the other services are read and dropped; reading them is still needed
                // to notice the end of the input.
                for (const std::string& line : lines)
                {
                    if (kind == "master")
                        RunMasterCommand(master, line);
                }
                lines.clear();
                Thread::Sleep(0.001);
            }
            service.Stop();
        }
    }
    RunCleanupCallbacks();
    return status;
}
