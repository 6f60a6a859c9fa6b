/*
 * Calls static methods of the SocialReader script class and compares the text they give back with
 * what a SocialService built from fixed data should produce. A request goes from the script to the
 * GameCenter glue and the service, whose handlers leave results that DeliverGameCenterCallback
 * passes to the script. Frames joins these steps, so most tests make a request and then compare
 * the text of a given number of frames. Start and SignIn come first, except where a test checks
 * what happens without them. The last test uses a simulated platform with its own sample data
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppScriptingEnvironment.h"
#include "Classes/GameServices/GameCenter.h"
#include "LogCapture.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/ScriptCalls.h"

namespace
{
// The data is uneven on purpose of the checks below: Cid (G:4) is a player but not a friend, the
// maze scores 30, 50, 40 are out of rank order, and only the achievement first has stored
// progress.
SocialServiceDef ScriptsSocialDef()
{
    SocialServiceDef def;
    def.localPlayer = {"Me", "G:1", {}};
    def.friendIDs = {"G:2", "G:3"};
    def.players = {{"Ann", "G:2", {}}, {"Bob", "G:3", {}}, {"Cid", "G:4", {}}};
    def.achievementDescriptions = {{"first", "First", "Done", "Not yet", false, 10, {}}, {"secret", "Secret", "Found", "Hidden", true, 20, {}}};
    def.achievements = {{"first", 50.0, false, 100, false}};
    def.leaderboards = {{"maze", "Maze times", {{"", "G:2", 30, "", 10, 0}, {"", "G:3", 50, "50 s", 11, 0}, {"", "G:1", 40, "", 12, 0}}}};
    return def;
}

// Scripts on the social facade over the GameCenter platform, which answers through our social
// service and the per-frame result queue. The records' textures go to a device on the recording GL.
class SocialForScripts : public testing::Test
{
protected:
    void SetUp() override
    {
        {
            LogCapture quiet;
            m_Device = TAMSO_NEW_OWNED(GfxDeviceGLES20, kMemGfxDevice)();
        }
        SetGfxDevice(m_Device.get());
        ClearGameCenterCallbacks();
        Read("Begin");
    }

    void TearDown() override
    {
        // Handlers have to finish while the glue and the service still exist. The seam is emptied
        // before the glue goes, and the glue goes before the service because it was built on a
        // reference to it.
        if (m_Social)
            m_Social->WaitForHandlers();
        Seams::Set<GameCenterService>(nullptr);
        m_Glue.reset();
        m_Social.reset();
        ClearGameCenterCallbacks();
        Read("Begin");
        SetGfxDevice(nullptr);
    }

    void Start(const SocialServiceDef& def = ScriptsSocialDef(), const GameCenterDef& glue = GameCenterDef())
    {
        // The service is made first because the glue takes a reference to it. Tests that skip
        // Start run with no service in the seam.
        m_Social = std::make_unique<SocialService>(def);
        m_Glue = std::make_unique<GameCenter>(*m_Social, glue);
        Seams::Set<GameCenterService>(m_Glue.get());
    }

    static std::string Read(const char* member, std::vector<void*> arguments = {})
    {
        return TestSupport::CallStaticText(AppScriptingTest::AppClass("SocialReader"), member, std::move(arguments));
    }
    static MonoString* Text(const char* text) { return mono_string_new(mono_domain_get(), text); }

    // The callbacks of that many frame ends, once every handler has run.
    std::string Frames(int count)
    {
        // A handler still at work could otherwise add its result after the loop has run, and the
        // text would miss it.
        if (m_Social)
            m_Social->WaitForHandlers();
        for (int i = 0; i < count; ++i)
            DeliverGameCenterCallback();
        return Read("Take");
    }

    void SignIn()
    {
        // A failed ASSERT here leaves only this helper, so the calling test still runs on. The
        // sign-in needs two frame ends before its whole text has arrived.
        Read("Authenticate");
        ASSERT_EQ(Frames(2), "Authenticate True G:1 Me True False Offline 0 76x76@main");
    }

    std::unique_ptr<SocialService> m_Social;
    std::unique_ptr<GameCenter> m_Glue;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
};

TEST_F(SocialForScripts, TheFirstLocalUserIsAPlaceholderAndTheSameObjectAfter)
{
    EXPECT_EQ(Read("LocalUser"), "0 Uninitialized False False Offline 0 32x32|True|True");
}

TEST_F(SocialForScripts, RequestsBeforeAuthenticationAnswerAtOnce)
{
    LogCapture capture;
    EXPECT_EQ(Read("LoadAchievements"), "Achievements 0 @main");
    // Numbers are passed by address and strings as the Mono object itself, so score has to stay
    // alive until the call returns.
    long long score = 5;
    EXPECT_EQ(Read("ReportScore", {&score, Text("maze")}), "Score 5 False@main");
    EXPECT_EQ(Read("LoadFriends"), "Friends False @main");
    EXPECT_TRUE(capture.Contains("Not authenticated")) << capture.Text();
}

TEST_F(SocialForScripts, AuthenticationArrivesInAFrameAndASignedInPlayerIsAnsweredAtOnce)
{
    Start();
    SignIn();
    Read("Begin");
    // The second request returns its full text from the call itself, without Frames, and the frame
    // after it has nothing left to deliver.
    EXPECT_EQ(Read("Authenticate"), "Authenticate True G:1 Me True False Offline 0 76x76@main");
    EXPECT_EQ(Frames(1), "");
}

TEST_F(SocialForScripts, FriendsUsersAndAchievementsReachTheScripts)
{
    Start();
    SignIn();
    Read("LoadFriends");
    EXPECT_EQ(Frames(3), "Friends True Ann;Bob;@main");
    // The answer follows the order of the request, G:4 before G:2, and not the order of the player
    // list. G:4 is found although it is no friend.
    Read("LoadUsers", {Text("G:4,G:2")});
    EXPECT_EQ(Frames(3), "Users G:4 Cid False;G:2 Ann False;@main");
    Read("LoadAchievements");
    EXPECT_EQ(Frames(1), "Achievements 1 first 50 False;@main");
    Read("LoadDescriptions");
    EXPECT_EQ(Frames(3), "Descriptions first 10 none;secret 20 none;@main");
    // The stored progress of first is 50, so 80 raises it and answers True. The 60 that follows is
    // below the 80 just reported and answers False.
    double progress = 80.0;
    Read("ReportProgress", {Text("first"), &progress});
    EXPECT_EQ(Frames(2), "Progress first True@main");
    progress = 60.0;
    Read("ReportProgress", {Text("first"), &progress});
    EXPECT_EQ(Frames(2), "Progress first False@main");
}

TEST_F(SocialForScripts, AReportWhoseCacheCannotBeBuiltCallsBackFalse)
{
    SocialServiceDef def = ScriptsSocialDef();
    // The same report of 80 succeeds in the test above; here the achievements fail to load, so
    // there is no stored progress to compare it with.
    def.errors[SocialRequest::kLoadAchievements] = {kSocialErrorDomain, 1, "down"};
    Start(def);
    SignIn();
    double progress = 80.0;
    Read("ReportProgress", {Text("first"), &progress});
    EXPECT_EQ(Frames(2), "Progress first False@main");
}

TEST_F(SocialForScripts, ScoresReportAndLoadByIDAndForABoard)
{
    Start();
    SignIn();
    // The 45 replaces the local player's 40, which makes the board 50, 45, 30. The later request
    // from rank 2 for 2 rows therefore gives G:1 45 #2 and G:2 30 #3, while the total stays 3.
    long long score = 45;
    Read("ReportScore", {&score, Text("maze")});
    EXPECT_EQ(Frames(1), "Score 45 True@main");
    Read("LoadScoresByID", {Text("maze")});
    EXPECT_EQ(Frames(1), "Scores G:3 50 #1;@main");

    int from = 2;
    int count = 2;
    Read("LoadBoard", {Text("maze"), Text(""), &from, &count});
    EXPECT_EQ(Frames(1), "Board True Maze times 3 G:1 45 #2;G:2 30 #3; local G:1 45@main");
    EXPECT_EQ(Read("Loading"), "False");
}

TEST_F(SocialForScripts, ABoardWithAUserFilterLoadsTheFirstTenOfThosePlayers)
{
    Start();
    SignIn();
    // The range asks for one row from rank 3, yet both named players come back: the filter
    // overrides the range. Ranks count among those players only, so G:1 is #2 with 40.
    int from = 3;
    int count = 1;
    Read("LoadBoard", {Text("maze"), Text("G:3,G:1"), &from, &count});
    EXPECT_EQ(Frames(1), "Board True Maze times 2 G:3 50 #1;G:1 40 #2; local G:1 40@main");
}

TEST_F(SocialForScripts, ScoresAndDatesConvertFromTheNativeHalves)
{
    // The low half has its top bit set. It must be joined as an unsigned value, giving 2147483649;
    // as a signed one it would turn the result negative.
    int low = static_cast<int>(0x80000001u);
    int high = 0;
    int seconds = 0;
    EXPECT_EQ(Read("Conversions", {&low, &high, &seconds}), "2147483649 1970-01-01 00:00:00 Unspecified");
    // With both halves at -1 all 64 bits are set, which reads as -1. The 86400 seconds are one
    // day, so the date moves to 2 January 1970.
    low = -1;
    high = -1;
    seconds = 86400;
    EXPECT_EQ(Read("Conversions", {&low, &high, &seconds}), "-1 1970-01-02 00:00:00 Unspecified");
}

TEST_F(SocialForScripts, ClearingTheActivePlatformMakesANewOneSharingTheLocalUser)
{
    EXPECT_EQ(Read("NewPlatformSharesTheUser"), "True True True");
}
}

namespace
{
TEST_F(SocialForScripts, TheSimulatedPlatformAnswersAtOnceFromItsSampleData)
{
    LogCapture capture;
    // Progress of 30 after 100 is refused and the 100 stays. The reported score of 400 is appended
    // at the end of the board but ranked #1, and each older row moves down one rank, such as 300
    // from #1 to #2.
    EXPECT_EQ(TestSupport::CallStaticText(AppScriptingTest::AppClass("SimulatedSocialReader"), "Walk"),
              "before:|authenticated True True 32x32 1 0.5019608|friends True 3|users 1 True|"
              "50 True Achievement01 50 False;|100 True Achievement01 100 True;|30 False Achievement01 100 True;|unknown False|"
              "board True 300#1;255#2;55#3;10#4; 4|reported True|again 300#2;255#3;55#4;10#5;400#1; local 400 loading False|"
              "missing 0");
    EXPECT_EQ(capture.Count("Must authenticate first"), 2) << capture.Text();
}
}
