#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "LogCapture.h"
#include "Tests/Fuzz/NetworkMessages/NetworkMessagesExercise.h"

namespace
{
// The message IDs of an input's packets, a timestamp's and the one behind it.
void AddMessageIDs(const std::string& input, std::set<int>& ids)
{
    for (size_t at = 1; at + 1 < input.size(); at += 1 + static_cast<uint8_t>(input[at]))
    {
        const size_t length = static_cast<uint8_t>(input[at]);
        ids.insert(static_cast<uint8_t>(input[at + 1]));
        if (input[at + 1] == 27 && length > 9 && at + 10 < input.size())
            ids.insert(static_cast<uint8_t>(input[at + 10]));
    }
}

// The network manager's fuzz seeds: each reaches the handlers of its messages (a master server's
// message the manager did not hand to the interface would be unhandled), and every message ID the
// manager, the master-server interface and the connection tester read from a remote is in one.
TEST(NetworkMessagesSeeds, EachIsHandledAndEveryMessageIDHasOne)
{
    std::set<int> ids;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TAMSO_NETWORK_SEEDS)))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LogCapture log;
        NetworkMessagesFuzzing::Exercise(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        EXPECT_FALSE(log.Contains("Unhandled")) << entry.path() << "\n" << log.Text();
        EXPECT_FALSE(log.Contains("Damaged")) << entry.path() << "\n" << log.Text();
        AddMessageIDs(input, ids);
    }
    // Inputs a run once found at fault are taken like any other.
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TAMSO_NETWORK_SEEDS).parent_path() / "Found"))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LogCapture log;
        NetworkMessagesFuzzing::Exercise(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    NetworkMessagesFuzzing::Release();
    EXPECT_EQ(ids, (std::set<int>{11,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  26,  27,  28,  69,  71,
                                  73,  74,  78,  108, 127, 128, 129, 130, 131, 135, 136, 200, 201, 202, 254}));
}
}
