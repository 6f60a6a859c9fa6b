/*
 * Runs the player twice in child processes against a loopback server that offers one bundle. The
 * first run has to download the bundle, store it and open the copy; the second has to open that
 * copy without asking the server. The evidence is the lines each run prints, their order in the
 * first run, and the requests the server counted over both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "Support/LoopbackHTTPServer.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerProcess::LineValues;

const char kRefusal[] = "WWWCached data can only be accessed using the assetBundle property!";

// The level script quits once it has printed; this only bounds a run that goes wrong.
const int kMostFrames = 20000;

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps the bundle's bytes as they are. A file that can't be opened gives an empty
    // string, which the test asserts against.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The player on the test's bundle with its preferences, and so its Library folder, in the home
// folder, the level script asking for the bundle at the URL.
PlayerProcess::RunResult RunPlayer(const std::string& home, const std::string& url)
{
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_CACHED_DOWNLOAD_APP;
    def.home = home;
    def.frames = kMostFrames;
    // The URL is made while the test runs, so it reaches the level script through the environment.
    def.environment = {"TAMSO_TEST_BUNDLE_URL=" + url};
    return PlayerProcess::Run(def);
}

TEST(CachedDownload, TheFirstRunDownloadsAndCachesTheBundleTheSecondOpensItFromTheLibraryFolder)
{
    TemporaryFolder folder;
    // Both runs must get this same folder, as it is what carries the cached copy from the first to
    // the second.
    const std::string home = folder.Path() + "/home";
    LoopbackHTTPServer server;
    LoopbackRoute route;
    route.body = ReadBytes(TAMSO_CACHED_DOWNLOAD_APP "/Data/Raw/Crate.bundle");
    ASSERT_FALSE(route.body.empty());
    server.Route("/Crate.bundle", route);
    const std::string url = server.URL("/Crate.bundle");

    const PlayerProcess::RunResult first = RunPlayer(home, url);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(LineValues(first.output, "starting www download: "), std::vector<std::string>{url}) << first.output;
    const std::vector<std::string> cachedTo = LineValues(first.output, url + " cached to ");
    ASSERT_EQ(cachedTo.size(), 1U) << first.output;
    // A search from the back limited to position 0 matches only at the start, so this tests for a
    // prefix. The added slash keeps a sibling folder such as "home2" from passing.
    EXPECT_EQ(cachedTo[0].rfind(home + "/", 0), 0U) << "the copy goes into the home folder's Library: " << cachedTo[0];
    EXPECT_EQ(LineValues(first.output, "loading from cache: "), std::vector<std::string>{url}) << first.output;
    EXPECT_EQ(LineValues(first.output, "bundle asset: "), std::vector<std::string>{"Crate"}) << first.output;
    // In that order: the download, its copy on disk, the copy opened, the asset.
    const size_t started = first.output.find("starting www download: ");
    const size_t cached = first.output.find(url + " cached to ");
    const size_t opened = first.output.find("loading from cache: ");
    const size_t named = first.output.find("bundle asset: ");
    // A missing line would give npos, the largest value, but the checks above have already
    // reported that case.
    EXPECT_LT(started, cached);
    EXPECT_LT(cached, opened);
    EXPECT_LT(opened, named);

    EXPECT_EQ(LineValues(first.output, "cached refusals "), std::vector<std::string>{"True True True True"}) << first.output;
    size_t refusals = 0;
    // Each search starts one character past the last hit, so the loop moves on and ends at npos.
    for (size_t at = first.output.find(kRefusal); at != std::string::npos; at = first.output.find(kRefusal, at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 4U) << "every result but the bundle is refused with the message: " << first.output;

    const PlayerProcess::RunResult second = RunPlayer(home, url);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(LineValues(second.output, "bundle asset: "), std::vector<std::string>{"Crate"}) << second.output;
    // Even "loading from cache: " has to be missing here: in the first run it follows a download,
    // while a copy already in the Library folder is opened without it.
    for (const char* download : {"starting www download: ", "cached to ", "loading from cache: "})
        EXPECT_EQ(second.output.find(download), std::string::npos) << second.output;

    // The server has stayed up through both runs, so a single request shows that the second run
    // made none.
    const std::vector<LoopbackRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/Crate.bundle");
    for (const PlayerProcess::RunResult* run : {&first, &second})
        EXPECT_EQ(run->output.find("Exception:"), std::string::npos) << run->output;
}
}
