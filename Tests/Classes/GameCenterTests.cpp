/*
 * Drives the Game Center glue against a social service built from a description and compares the
 * exact calls that reach the scripts. The service answers on a handler thread, and most results
 * are queued there and handed to the managed GameCenterAnswers class at a frame end on the main
 * thread. GameCenterAnswers writes each call down as text, which Take reads and empties, so an
 * empty Take before Frames shows that nothing was delivered early. The service seam, callback
 * class and callback queue are global and are renewed around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppScriptingEnvironment.h"
#include "Classes/GameServices/GameCenter.h"
#include "Classes/GameServices/GameCenterRecords.h"
#include "LogCapture.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Bindings/SocialPlatforms/GameCenterPlatformCalls.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/ScriptCalls.h"

namespace
{
// A 4 x 3 RGBA picture.
const std::vector<uint8_t> kPhoto = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb4, 0xf4, 0xae, 0xc6, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0x10, 0x14, 0x00, 0x00, 0x61, 0xed,
    0x17, 0xe9, 0x91, 0x6c, 0x13, 0x04, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The common data set, which tests copy and alter. It has gaps on purpose: Bob has no photo and
// the second achievement no picture, so the fallback paths are covered as well.
SocialServiceDef MazeDef()
{
    SocialServiceDef def;
    def.localPlayer = {"Me", "G:1", kPhoto};
    def.friendIDs = {"G:2", "G:3", "G:4"};
    def.players = {{"Ann", "G:2", kPhoto}, {"Bob", "G:3", {}}, {"Cid", "G:4", kPhoto}};
    def.achievementDescriptions = {{"first", "First", "Done", "Not yet", false, 10, kPhoto}, {"secret", "Secret", "Found", "Hidden", true, 20, {}}};
    // The service already holds 50 percent for "first", which decides the report tests: a report
    // has to exceed it to be sent.
    def.achievements = {{"first", 50.0, false, 100, false}};
    // The scores are stored out of order. Ranked by value they read G:3 with 50, G:1 with 40 and
    // G:2 with 30. One score has its own text, "50 s"; the others are expected as the plain
    // number.
    def.leaderboards = {{"maze", "Maze times", {{"", "G:2", 30, "", 10, 0}, {"", "G:3", 50, "50 s", 11, 0}, {"", "G:1", 40, "", 12, 0}}}};
    return def;
}

// The managed class whose static methods note each callback, along with the thread it came on.
MonoClass* AnswerClass()
{
    return AppScriptingTest::AppClass("GameCenterAnswers");
}

// The glue over a social service of the test's description, answering GameCenterAnswers.
class GameCenterGlue : public testing::Test
{
protected:
    void SetUp() override
    {
        // The class is set before Begin starts its record, and the queue is cleared last so that
        // no callback of an earlier test is delivered in this one.
        SetGameCenterCallbackClass(reinterpret_cast<ScriptingClassPtr>(AnswerClass()));
        TestSupport::CallStatic(AnswerClass(), "Begin");
        ClearGameCenterCallbacks();
    }

    void TearDown() override
    {
        // The seam is emptied before the glue it points to is destroyed. The service then goes
        // ahead of the glue, the same order in which the member declarations would destroy them.
        Seams::Set<GameCenterService>(nullptr);
        m_Social.reset();
        m_Glue.reset();
        SetGameCenterCallbackClass(nullptr);
        ClearGameCenterCallbacks();
    }

    // The glue is constructed with a reference to the service, so the service is made first.
    // Callers that need a second one in the same test run TearDown and SetUp in between.
    void Start(const SocialServiceDef& def, const GameCenterDef& glue = GameCenterDef())
    {
        m_Social = std::make_unique<SocialService>(def);
        m_Glue = std::make_unique<GameCenter>(*m_Social, glue);
        Seams::Set<GameCenterService>(m_Glue.get());
    }

    void SignIn()
    {
        AuthenticateGameCenterPlayer();
        // Waits for the handlers and discards anything recorded so far, so the check after it sees
        // just the one queued answer.
        Take();
        EXPECT_EQ(Frames(1), "Authenticate 1@main");
    }

    // The calls since the last take, once every handler has run.
    static int TextureCount() { return Object::FindAllDerivedObjects(ClassID(Texture2D), nullptr, 0); }

    std::string Take()
    {
        // The wait makes the result independent of how far the handler thread has got. Reading
        // also empties the record, so each call shows up in one Take alone.
        m_Social->WaitForHandlers();
        return TestSupport::CallStaticText(AnswerClass(), "Take");
    }

    // The calls of that many frame ends.
    std::string Frames(int count)
    {
        // The handlers have to be done before the frames are counted, or an answer might be queued
        // after its frame has passed.
        m_Social->WaitForHandlers();
        for (int i = 0; i < count; ++i)
            DeliverGameCenterCallback();
        return Take();
    }

    std::unique_ptr<GameCenter> m_Glue;
    std::unique_ptr<SocialService> m_Social;
};

TEST_F(GameCenterGlue, TheRecordsMatchTheManagedValueTypes)
{
    // Each native record needs a managed class to be copied into; the number in the message tells
    // which one was not found.
    for (GcRecord record : {GcRecord::kUserProfile, GcRecord::kAchievementDescription, GcRecord::kAchievement, GcRecord::kScore})
        EXPECT_NE(GetGcRecordClass(record), nullptr) << static_cast<int>(record);
}

TEST_F(GameCenterGlue, AuthenticationLoadsThePhotoThenAnswersThroughTheQueue)
{
    Start(MazeDef());
    LogCapture capture;
    AuthenticateGameCenterPlayer();
    // The handler has run by now, as the log shows, yet the scripts hear nothing until a frame
    // ends.
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(capture.Contains("User authenticated (>iOS5)\n")) << capture.Text();
    EXPECT_EQ(Frames(1), "Authenticate 1@main");
    Texture2D* const image = GameCenterPlayerImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelWidth(), 4);
    EXPECT_EQ(image->GetPixelHeight(), 3);
    // A second read must return the same texture and not decode the photo again.
    EXPECT_EQ(GameCenterPlayerImage(), image);

    // A player who is already signed in is answered at once, without the queue, so the frame after
    // it has nothing to deliver.
    AuthenticateGameCenterPlayer();
    EXPECT_EQ(Take(), "Authenticate 1@main");
    EXPECT_EQ(Frames(1), "");
}

// The service's handler thread hands the local player's image over while scripts read it: each
// read sees none or one of the images handed over (the thread-sanitized build checks the lock).
TEST_F(GameCenterGlue, TheLocalPlayerImageChangesHandsUnderItsLock)
{
    // A bare service without the glue, so that the image is the one thing the two threads share.
    GameCenterService service;
    Texture2D* const images[2] = {CreateGameCenterPlayerImage(), CreateGameCenterPlayerImage()};
    ASSERT_NE(images[0], nullptr);
    ASSERT_NE(images[1], nullptr);
    // The number is even, so the last hand-over, with index 1999, gives images[1], which the check
    // after the join relies on.
    constexpr int kHandOvers = 2000;
    std::thread handler([&] {
        for (int i = 0; i < kHandOvers; ++i)
            service.SetLocalPlayerImage(images[i % 2]);
    });
    for (int i = 0; i < kHandOvers; ++i)
    {
        Texture2D* const image = service.GetLocalPlayerImage();
        // The reader may run before the first hand-over, so null is accepted too; another pointer
        // would be a failure.
        if (image != images[0] && image != images[1])
        {
            EXPECT_EQ(image, nullptr) << i;
        }
    }
    // The last value is certain only once the writer has finished, and the images must not be
    // deleted before that.
    handler.join();
    EXPECT_EQ(service.GetLocalPlayerImage(), images[1]);
    for (Texture2D* image : images)
        DestroyAndDeleteObject(image);
}

// The built-in service is made on its first use, which alone warns; a fresh run of the test
// alone starts without it.
TEST(GameCenterWithoutService, TheFirstUseAloneWarnsThatTheServiceIsMissing)
{
    // This style starts the test program afresh for the child, so the one-time warning cannot have
    // been used up by a test that ran earlier in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child asks three times and must warn once. It reports the count on stderr, the stream
    // that the parent matches, and flushes it because _exit does not flush stdio.
    EXPECT_EXIT(
        {
            Seams::Set<GameCenterService>(nullptr);
            LogCapture capture;
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE(IsGameCenterPlayerAuthenticated());
            std::fprintf(stderr, "warnings %d\n", capture.Count("Warning, GameCenter is not supported on this device\n"));
            std::fflush(stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0), "warnings 1\n");
}

TEST_F(GameCenterGlue, ARefusalAndAMissingPhotoAreReported)
{
    // An imageSize of 0 means that no image is looked at, as for the refused player. The missing
    // photo is still a successful sign-in and leaves a picture 76 pixels wide in its place.
    struct Case
    {
        const char* what;
        bool refuse;
        bool photo;
        const char* log;
        const char* answer;
        int imageSize;
    };
    const Case cases[] = {
        {"refused", true, true, "Failed to authenticate local user The user cancelled\n", "Authenticate 0@main", 0},
        {"no photo", false, false,
         "User authenticated (>iOS5)\nFailed to download image: The requested photo is not available\n"
         "The user probably does not have a profile photo set up\n",
         "Authenticate 1@main", 76},
    };
    for (const Case& test : cases)
    {
        SocialServiceDef def = MazeDef();
        if (test.refuse)
            def.errors[SocialRequest::kAuthenticate] = {kSocialErrorDomain, 2, "The user cancelled"};
        if (!test.photo)
            def.localPlayer.photoPng.clear();
        Start(def);
        LogCapture capture;
        AuthenticateGameCenterPlayer();
        EXPECT_EQ(Frames(1), test.answer) << test.what;
        // The whole log is compared, so an extra message fails the case as much as a missing one.
        EXPECT_EQ(capture.Text(), test.log) << test.what;
        if (test.imageSize != 0)
        {
            Texture2D* const image = GameCenterPlayerImage();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->GetPixelWidth(), test.imageSize) << test.what;
        }
        // Gives each case a new service and an empty queue. The last SetUp is matched by the
        // TearDown that the framework calls.
        TearDown();
        SetUp();
    }
}

TEST_F(GameCenterGlue, FriendsReachTheScriptsOnTheMainThreadAheadOfTheirCompletion)
{
    Start(MazeDef());
    {
        LogCapture capture;
        // Before signing in the request is turned down on the spot: the failure is recorded
        // without a frame end, and the service plays no part.
        LoadGameCenterFriends();
        EXPECT_EQ(capture.Text(), "Must authenticate first\n");
        EXPECT_EQ(Take(), "Friends 0@main");
    }
    SignIn();
    LoadGameCenterFriends();
    // Take has waited for the handlers, so the friends are loaded by now and still held back for
    // the main thread.
    EXPECT_EQ(Take(), "") << "the handler thread calls no script";
    // The order matters to the scripts: the list is sized first, then filled without images, then
    // the images follow and the completion comes last. Bob has no photo and gets the 76 by 76
    // picture.
    EXPECT_EQ(Frames(1),
              "ClearFriends 3@main|SetFriends 0 Ann G:2 1 none@main|SetFriends 1 Bob G:3 1 none@main|"
              "SetFriends 2 Cid G:4 1 none@main|SetFriendImage 0 4x3@main|SetFriendImage 1 76x76@main|"
              "SetFriendImage 2 4x3@main|TriggerFriends 1@main");
}

TEST_F(GameCenterGlue, UserListsWithoutPlayersOrPhotos)
{
    struct Case
    {
        const char* what;
        bool photos;
        std::vector<std::string> ids;
        const char* direct;
    };
    // An unknown ID still clears the list to zero entries, while an empty request touches no list
    // at all; both are completed. With hasPlayerPhotos off, Ann gets the 76 by 76 picture along
    // with her entry, although the service has a photo of her.
    const Case cases[] = {
        {"no known player", true, {"G:9"}, "ClearUsers 0@main|"},
        {"no IDs", true, {}, ""},
        {"older system", false, {"G:2"}, "ClearUsers 1@main|SetUser 0 Ann G:2 0 76x76@main|"},
    };
    for (const Case& test : cases)
    {
        GameCenterDef glue;
        glue.hasPlayerPhotos = test.photos;
        Start(MazeDef(), glue);
        SignIn();
        // Counted before the load and again after the handlers have finished. An equal count shows
        // that textures are made during delivery on the main thread.
        const int textures = TextureCount();
        m_Glue->LoadUsers(test.ids);
        EXPECT_EQ(Take(), "") << test.what;
        EXPECT_EQ(TextureCount(), textures) << test.what << ": the handler thread makes no object";
        EXPECT_EQ(Frames(1), std::string(test.direct) + "TriggerUsers@main") << test.what;
        TearDown();
        SetUp();
    }
}

TEST_F(GameCenterGlue, DescriptionsComeWithTheirImagesAndOneCompletionEach)
{
    struct Case
    {
        const char* what;
        bool fail;
        bool none;
        const char* direct;
        const char* frames;
        const char* log;
    };
    // A failure and an empty result look the same to the scripts, a list cleared to 0 and a
    // completion, and differ in the log alone. The picture missing from "secret" is logged by its
    // index, counted from 0, hence nr 1.
    const Case cases[] = {
        {"two", false, false, "",
         "ClearDescriptions 2@main|SetDescription 0 first First Done/Not yet 0 10 none@main|"
         "SetDescription 1 secret Secret Found/Hidden 1 20 none@main|SetDescriptionImage 0 4x3@main|Descriptions@main",
         "Failed to load achievement image nr 1\n"},
        {"none", false, true, "", "ClearDescriptions 0@main|Descriptions@main",
         "Achievement description loading was successful but none were returned\n"},
        {"failing", true, false, "", "ClearDescriptions 0@main|Descriptions@main", "Failed to load achievement descriptions down\n"},
    };
    for (const Case& test : cases)
    {
        SocialServiceDef def = MazeDef();
        if (test.fail)
            def.errors[SocialRequest::kLoadAchievementDescriptions] = {kSocialErrorDomain, 1, "down"};
        if (test.none)
            def.achievementDescriptions.clear();
        Start(def);
        SignIn();
        LogCapture capture;
        m_Glue->LoadAchievementDescriptions();
        EXPECT_EQ(Take(), test.direct) << test.what;
        // Three frames are run where one would do, so a second completion would show up in the
        // text.
        EXPECT_EQ(Frames(3), test.frames) << test.what;
        EXPECT_EQ(capture.Text(), test.log) << test.what;
        TearDown();
        SetUp();
    }
}

TEST_F(GameCenterGlue, AchievementLoadsFillTheCacheOrAnswerAnEmptyArray)
{
    SocialServiceDef def = MazeDef();
    Start(def);
    SignIn();
    m_Glue->LoadAchievements();
    EXPECT_EQ(Frames(1), "Achievements [first 50 0 0 100]@main");
    // Loading fills the cache as well, here with the one achievement the service knows.
    EXPECT_EQ(m_Glue->GetCachedAchievementCount(), 1);
    TearDown();
    SetUp();

    // The same description is used again with an error added, so the failing load differs from the
    // first in nothing else.
    def.errors[SocialRequest::kLoadAchievements] = {kSocialErrorDomain, 1, "down"};
    Start(def);
    SignIn();
    m_Glue->LoadAchievements();
    EXPECT_EQ(Frames(1), "Achievements []@main");
    // -1 marks a cache that was never filled, as opposed to a filled one with 0 entries; the
    // scripts get an empty array all the same.
    EXPECT_EQ(m_Glue->GetCachedAchievementCount(), -1);
}

TEST_F(GameCenterGlue, AReportBeforeAnyLoadBuildsTheCacheAndSendsOnlyProgress)
{
    // Started once for all cases, because each case depends on the cache and the progress left by
    // the one before it.
    Start(MazeDef());
    SignIn();
    struct Case
    {
        const char* identifier;
        double progress;
        const char* log;
        const char* frame;
    };
    // The first report finds no cache and loads it, which brings in "first" at 50, so reporting 50
    // is no progress and answers 0. 75 is more and is sent; 60 is then less than 75 and is
    // refused. "second" is not in the cache and is sent, although the count in the log is still 1.
    const Case cases[] = {
        {"first", 50.0, "Adding to cache first - 50.000000\nLooking for first, cache count is 1\nAlready reported first\n", "Progress 0@main"},
        {"first", 75.0, "Looking for first, cache count is 1\nReporting achievement first, with 75.000000\n", "Progress 1@main"},
        {"first", 60.0, "Looking for first, cache count is 1\nAlready reported first\n", "Progress 0@main"},
        {"second", 10.0, "Looking for second, cache count is 1\nReporting achievement second, with 10.000000\n", "Progress 1@main"},
    };
    for (const Case& test : cases)
    {
        LogCapture capture;
        m_Glue->ReportProgress(test.identifier, test.progress);
        EXPECT_EQ(Frames(1), test.frame) << test.identifier << " " << test.progress;
        EXPECT_EQ(capture.Text(), test.log) << test.identifier << " " << test.progress;
    }
    // Loading again asks the service itself, which now has both achievements, so the cache grows
    // from 1 to 2.
    m_Glue->LoadAchievements();
    const std::string loaded = Frames(1);
    // Finding the text at position 0 means that the string starts with it. The comparison stops
    // before the last field, which read 100 for the unchanged achievement.
    EXPECT_EQ(loaded.rfind("Achievements [first 75 0 0 ", 0), 0u) << "the reports reached the service: " << loaded;
    EXPECT_EQ(m_Glue->GetCachedAchievementCount(), 2);
}

TEST_F(GameCenterGlue, AReportWhoseCacheCannotBeBuiltAnswersFailure)
{
    SocialServiceDef def = MazeDef();
    def.errors[SocialRequest::kLoadAchievements] = {kSocialErrorDomain, 1, "down"};
    Start(def);
    SignIn();
    LogCapture capture;
    // The cache has to be loaded before the report can be judged, and that load fails. Two frames
    // are run to show that one answer comes and that the failed load sends no achievements
    // callback of its own.
    m_Glue->ReportProgress("first", 80.0);
    EXPECT_EQ(Frames(2), "Progress 0@main");
    EXPECT_EQ(capture.Text(), "Failed to populate achievement cache\n");
}

TEST_F(GameCenterGlue, ScoresReportAndLoadForThePlatform)
{
    Start(MazeDef());
    SignIn();
    m_Glue->ReportScore(45, "maze");
    EXPECT_EQ(Frames(1), "Score 1@main");
    m_Glue->LoadScores("maze");
    // Just the entry ranked first is answered, although the board holds scores of three players.
    EXPECT_EQ(Frames(1), "Scores [maze G:3 50 '50 s' #1]@main");
    m_Glue->ResetAllAchievements();
    EXPECT_EQ(Frames(1), "Reset 1@main");
}

TEST_F(GameCenterGlue, ALeaderboardLoadAnswersTheBoardThenTheQueue)
{
    Start(MazeDef());
    SignIn();
    struct Case
    {
        GameCenterLeaderboardQuery query;
        const char* direct;
        const char* log;
    };
    // The first query asks for two scores from rank 1 and gets 50 and 40 out of a range of 3. The
    // second names two players, so the ranks and the range count those alone: G:2 is #2 here
    // though third on the full board, and the local player, who is not named, has no score to set.
    const Case cases[] = {
        {{"maze", 1, 2, 0, 2, {}},
         "SetScores [maze G:3 50 '50 s' #1,maze G:1 40 '40' #2]@main|SetLocalScore maze G:1 40 '40' #2@main|"
         "SetMaxRange System.UInt32 3@main|SetTitle Maze times@main",
         ""},
        {{"maze", 1, 10, 0, 2, {"G:2", "G:3"}},
         "SetScores [maze G:3 50 '50 s' #1,maze G:2 30 '30' #2]@main|SetMaxRange System.UInt32 2@main|SetTitle Maze times@main",
         "No local player score found\n"},
        // The board's scores date from 1970: none is of today or this week.
        {{"maze", 1, 10, 0, 0, {}}, "SetScores []@main|SetMaxRange System.UInt32 0@main|SetTitle Maze times@main",
         "No local player score found\n"},
        {{"maze", 1, 10, 0, 1, {}}, "SetScores []@main|SetMaxRange System.UInt32 0@main|SetTitle Maze times@main",
         "No local player score found\n"},
    };
    for (const Case& test : cases)
    {
        // A new managed board for each query, so that no scores of the previous one are left in
        // it.
        MonoObject* const board = TestSupport::CallStatic(AnswerClass(), "NewBoard");
        LogCapture capture;
        const OwnedPtr<GameCenterLeaderboard, kMemManager> loaded = m_Glue->LoadLeaderboard(test.query, reinterpret_cast<ScriptingObjectPtr>(board));
        EXPECT_EQ(Take(), "");
        // Take has waited for the handlers, so loading is over even though the scripts have yet to
        // hear of it.
        EXPECT_FALSE(loaded->IsLoading());
        // The board's own setters come first and the completion last, all in one frame, so a
        // script that is told of the end finds the board filled.
        EXPECT_EQ(Frames(1), std::string(test.direct) + "|Leaderboard 1@main");
        EXPECT_EQ(capture.Count("No local player score found\n"), test.log[0] != '\0' ? 1 : 0) << capture.Text();
    }
}

TEST_F(GameCenterGlue, ADisposedBoardHearsNothingButTheQueueStillAnswers)
{
    Start(MazeDef());
    SignIn();
    // The handler thread runs in order: holding it on an earlier request keeps the board's answer
    // until the board is gone.
    std::promise<void> release;
    // Shared because the handler is a lambda that captures it by value and may be copied, which a
    // plain future does not allow.
    std::shared_future<void> released = release.get_future().share();
    m_Social->LoadFriendIDs([released](const std::vector<std::string>*, const SocialError*) { released.wait(); });
    MonoObject* const board = TestSupport::CallStatic(AnswerClass(), "NewBoard");
    OwnedPtr<GameCenterLeaderboard, kMemManager> loaded = m_Glue->LoadLeaderboard({"maze", 1, 10, 0, 2, {}}, reinterpret_cast<ScriptingObjectPtr>(board));
    // Disposes of the native board while its request still waits behind the held one.
    loaded.reset();
    // Has to come before Take, which waits for the handlers and would otherwise never return.
    release.set_value();
    EXPECT_EQ(Take(), "");
    // None of the setters appear, since the board is gone, but the caller still gets its
    // completion and is not left waiting.
    EXPECT_EQ(Frames(1), "Leaderboard 1@main");
}
}
