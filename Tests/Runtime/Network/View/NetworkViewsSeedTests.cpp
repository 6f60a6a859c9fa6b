#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LogCapture.h"
#include "Tests/Fuzz/NetworkViews/NetworkViewsExercise.h"

namespace
{
// The network views' fuzz seeds reach the views whole: none is refused as damaged or unhandled,
// and the calls come as far as the view's game object, which has no script to run them.
TEST(NetworkViewsSeeds, EachReachesItsViewWhole)
{
    int seeds = 0;
    int dispatched = 0;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TAMSO_NETWORK_VIEW_SEEDS)))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LogCapture log;
        NetworkViewsFuzzing::Exercise(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        EXPECT_FALSE(log.Contains("Damaged")) << entry.path() << "\n" << log.Text();
        EXPECT_FALSE(log.Contains("Unhandled")) << entry.path() << "\n" << log.Text();
        dispatched += log.Contains("does not exist in any script attached to'Viewed'") ? 1 : 0;
        ++seeds;
    }
    NetworkViewsFuzzing::Release();
    EXPECT_GE(seeds, 7);
    EXPECT_EQ(dispatched, 1);
}
}
