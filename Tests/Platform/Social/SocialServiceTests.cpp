/*
 * Drives SocialService with a small hand-made definition and checks what its handlers receive. A
 * request returns before it is answered; the service runs the handler on a thread of its own, and
 * WaitForHandlers blocks until the answers are in. The handlers write into locals captured by
 * reference, so a test has to wait before it reads them or returns. Loads need an authenticated
 * service, which the Authenticate helper provides. BoardText flattens a leaderboard answer into
 * one line, so that the ranking cases compare as plain strings.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Social/SocialService.h"

namespace
{
// Ends right after the width and height, 24 bytes in all. The photo test expects 32x16 from it, so
// a picture needs no pixel data here.
const std::vector<uint8_t> kPhoto = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                     0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x10};

// The local player is G:1, the only friend is G:2, and G:3 is a known player who is not a friend.
// Scores are listed as 30, 50, 40, out of rank order, so a board has to sort them. Only G:3 brings
// its own formatted text; the others leave it empty and are shown as the bare number. G:2 has no
// photo.
SocialServiceDef TwoBoardsDef()
{
    SocialServiceDef def;
    def.localPlayer = {"Me", "G:1", kPhoto};
    def.friendIDs = {"G:2"};
    def.players = {{"Ann", "G:2", {}}, {"Bob", "G:3", kPhoto}};
    def.leaderboards = {{"maze", "Maze times", {{"", "G:2", 30, "", 10, 0}, {"", "G:3", 50, "50 s", 11, 0}, {"", "G:1", 40, "", 12, 0}}}};
    def.achievements = {{"first", 50.0, false, 100, false}};
    return def;
}

// Waits for the handlers, records on which thread they ran.
struct Answers
{
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    std::vector<std::string> texts;

    // Called on the service's thread while the test's thread owns the object, hence the lock. Both
    // lists grow together, so entry i of one belongs to entry i of the other.
    void Add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        threads.push_back(std::this_thread::get_id());
        texts.push_back(text);
    }
};

// A null error means success and gives "ok"; otherwise the text is domain, code and description,
// as in "TestDomain 42 no achievements today".
std::string ErrorText(const SocialError* error)
{
    return error == nullptr ? "ok" : error->domain + " " + std::to_string(error->code) + " " + error->description;
}

// Passes no handler, since these tests only need the state that follows. The wait makes sure the
// answer is in before the next request is made.
void Authenticate(SocialService& service)
{
    service.Authenticate(nullptr);
    service.WaitForHandlers();
}

TEST(SocialService, HandlersRunOnTheServiceThreadInRequestOrder)
{
    SocialService service(TwoBoardsDef());
    Answers answers;
    service.Authenticate([&](const SocialError* error) { answers.Add("auth " + ErrorText(error)); });
    // Queued without waiting for the authentication above. It still succeeds, because requests are
    // handled in order and that one is finished by then.
    service.LoadFriendIDs([&](const std::vector<std::string>* ids, const SocialError*) { answers.Add("friends " + std::to_string(ids->size())); });
    service.WaitForHandlers();
    ASSERT_EQ(answers.texts, (std::vector<std::string>{"auth ok", "friends 1"}));
    for (std::thread::id thread : answers.threads)
        EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(service.IsAuthenticated());
    EXPECT_EQ(service.GetLocalAlias(), "Me");
    EXPECT_EQ(service.GetLocalPlayerID(), "G:1");
}

TEST(SocialService, RequestsFailBeforeAuthenticationAndWithTheirConfiguredError)
{
    SocialServiceDef def = TwoBoardsDef();
    // The configured error belongs to one kind of request, so authentication still succeeds and
    // only the achievement load fails with it.
    def.errors[SocialRequest::kLoadAchievements] = {"TestDomain", 42, "no achievements today"};
    SocialService service(def);
    std::string before;
    service.LoadAchievements([&](const std::vector<SocialAchievement>* list, const SocialError* error) {
        before = list == nullptr ? ErrorText(error) : "list";
    });
    service.WaitForHandlers();
    // rfind with position 0 can only match at the start, so this checks domain and code and leaves
    // the description open.
    EXPECT_EQ(before.rfind("GKErrorDomain 6 ", 0), 0u) << before;
    EXPECT_EQ(service.GetLocalAlias(), "");

    Authenticate(service);
    std::string configured;
    service.LoadAchievements([&](const std::vector<SocialAchievement>*, const SocialError* error) { configured = ErrorText(error); });
    service.WaitForHandlers();
    EXPECT_EQ(configured, "TestDomain 42 no achievements today");
}

TEST(SocialService, PhotosComeWithTheirSizeAndAMissingOneIsCodeThree)
{
    SocialService service(TwoBoardsDef());
    Authenticate(service);
    struct Case
    {
        const char* player;
        const char* expected;
    };
    // G:2 exists without a photo and G:9 is not a player at all; both give the same error code.
    const Case cases[] = {{"G:1", "32x16"}, {"G:3", "32x16"}, {"G:2", "GKErrorDomain 3"}, {"G:9", "GKErrorDomain 3"}};
    for (const Case& test : cases)
    {
        std::string text;
        service.LoadPhoto(test.player, [&](const SocialPicture* picture, const SocialError* error) {
            text = picture != nullptr ? std::to_string(picture->width) + "x" + std::to_string(picture->height)
                                      : error->domain + " " + std::to_string(error->code);
        });
        service.WaitForHandlers();
        EXPECT_EQ(text, test.expected) << test.player;
    }
}

TEST(SocialService, PlayersComeInTheOrderAskedUnknownOnesLeftOut)
{
    SocialService service(TwoBoardsDef());
    Authenticate(service);
    std::string text;
    service.LoadPlayers({"G:3", "G:9", "G:2"}, [&](const std::vector<SocialPlayer>* players, const SocialError*) {
        for (const SocialPlayer& player : *players)
            text += player.alias + ";";
    });
    service.WaitForHandlers();
    EXPECT_EQ(text, "Bob;Ann;");
}

std::string BoardText(SocialService& service, const SocialLeaderboardQuery& query)
{
    std::string text;
    // LoadScores hands back a load object besides calling the handler. It is kept so that its
    // state can be checked once the answer is in.
    std::shared_ptr<SocialLeaderboardLoad> load = service.LoadScores(query, [&](const SocialLeaderboardAnswer* answer, const SocialError* error) {
        if (answer == nullptr)
        {
            text = ErrorText(error);
            return;
        }
        for (const SocialScore& score : answer->scores)
            text += std::to_string(score.rank) + ":" + score.playerID + "=" + score.formattedValue + " ";
        text += "local " + (answer->localPlayerScore ? std::to_string(answer->localPlayerScore->rank) : std::string("none"));
        text += " of " + std::to_string(answer->maxRange) + " '" + answer->title + "'";
    });
    service.WaitForHandlers();
    // Holds after a failure as well as after an answer, which is what AFailedLoadIsNoLongerLoading
    // relies on.
    EXPECT_FALSE(load->IsLoading());
    return text;
}

TEST(SocialService, BoardsRankByValueWithinTheAskedRangeAndPlayers)
{
    SocialService service(TwoBoardsDef());
    Authenticate(service);
    struct Case
    {
        SocialLeaderboardQuery query;
        const char* expected;
    };
    // The last two numbers of a query are the first rank and the count: 2, 1 returns rank 2 alone,
    // while the local rank and the total still cover the whole board. The friends scope includes
    // the local player and ranks anew, so 40 becomes first of 2. A list of players without G:1
    // leaves no local score. An unknown category is an empty answer, not an error.
    const Case cases[] = {
        {{"maze", {}, kSocialPlayerScopeGlobal, kSocialTimeScopeAllTime, 1, 10}, "1:G:3=50 s 2:G:1=40 3:G:2=30 local 2 of 3 'Maze times'"},
        {{"maze", {}, kSocialPlayerScopeGlobal, kSocialTimeScopeAllTime, 2, 1}, "2:G:1=40 local 2 of 3 'Maze times'"},
        {{"maze", {}, kSocialPlayerScopeFriends, kSocialTimeScopeAllTime, 1, 10}, "1:G:1=40 2:G:2=30 local 1 of 2 'Maze times'"},
        {{"maze", {"G:2", "G:3"}, kSocialPlayerScopeGlobal, kSocialTimeScopeAllTime, 1, 10}, "1:G:3=50 s 2:G:2=30 local none of 2 'Maze times'"},
        {{"none", {}, kSocialPlayerScopeGlobal, kSocialTimeScopeAllTime, 1, 10}, "local none of 0 ''"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(BoardText(service, test.query), test.expected) << test.query.category << " " << test.query.from;
}

TEST(SocialService, TimeScopesCountTheScoresOfTheLastDayOrWeekOnTheServiceClock)
{
    constexpr int64_t kNow = 1700000000;
    SocialServiceDef def = TwoBoardsDef();
    def.clock = [] { return kNow; };
    // The ages are one hour, three days and thirty days. Today therefore holds only G:2, the week
    // adds G:3, and G:1 appears on the all-time board alone.
    def.leaderboards = {{"maze", "Maze times", {{"", "G:2", 30, "", kNow - 3600, 0}, {"", "G:3", 50, "", kNow - 3 * 86400, 0},
                                                {"", "G:1", 40, "", kNow - 30 * 86400, 0}}}};
    SocialService service(def);
    Authenticate(service);
    struct Case
    {
        SocialTimeScope scope;
        const char* expected;
    };
    const Case cases[] = {
        {kSocialTimeScopeToday, "1:G:2=30 local none of 1 'Maze times'"},
        {kSocialTimeScopeWeek, "1:G:3=50 2:G:2=30 local none of 2 'Maze times'"},
        {kSocialTimeScopeAllTime, "1:G:3=50 2:G:1=40 3:G:2=30 local 2 of 3 'Maze times'"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(BoardText(service, {"maze", {}, kSocialPlayerScopeGlobal, test.scope, 1, 10}), test.expected) << test.scope;

    // A report is dated by the same clock: today's board holds it.
    service.ReportScore("maze", 45, nullptr);
    // The new 45 is dated now, so the local player enters today's board above 30, although the 40
    // from thirty days ago stays outside it.
    EXPECT_EQ(BoardText(service, {"maze", {}, kSocialPlayerScopeGlobal, kSocialTimeScopeToday, 1, 10}),
              "1:G:1=45 2:G:2=30 local 1 of 2 'Maze times'");
}

TEST(SocialService, ReportsChangeWhatLaterLoadsAnswer)
{
    SocialService service(TwoBoardsDef());
    Authenticate(service);
    // The lower second report does not displace the first: 60 stays, and the board still has 3
    // entries because the player's earlier 40 is not kept beside it. The report to "sprint", which
    // the definition lacks, creates a board titled with its own identifier.
    service.ReportScore("maze", 60, nullptr);
    service.ReportScore("maze", 20, nullptr);
    service.ReportScore("sprint", 7, nullptr);
    EXPECT_EQ(BoardText(service, {"maze", {}, kSocialPlayerScopeGlobal, kSocialTimeScopeAllTime, 1, 1}), "1:G:1=60 local 1 of 3 'Maze times'");
    EXPECT_EQ(BoardText(service, {"sprint", {}, kSocialPlayerScopeGlobal, kSocialTimeScopeAllTime, 1, 10}), "1:G:1=7 local 1 of 1 'sprint'");

    // 30 percent does not lower the stored 50, yet the report renews the date, which was 100 in
    // the definition. 120 is limited to 100 and counts as completed.
    service.ReportAchievement({"first", 30.0, false, 0, false}, nullptr);
    service.ReportAchievement({"second", 120.0, false, 0, true}, nullptr);
    std::string text;
    service.LoadAchievements([&](const std::vector<SocialAchievement>* list, const SocialError*) {
        for (const SocialAchievement& a : *list)
            text += a.identifier + " " + std::to_string(static_cast<int>(a.percentComplete)) + (a.IsCompleted() ? " done" : "") +
                    (a.lastReportedDate > 100 ? " dated" : "") + ";";
    });
    service.WaitForHandlers();
    EXPECT_EQ(text, "first 50 dated;second 100 done dated;");

    service.ResetAchievements(nullptr);
    // Starts at a value the load cannot give, so a handler that never ran is not mistaken for an
    // empty list.
    size_t left = 99;
    service.LoadAchievements([&](const std::vector<SocialAchievement>* list, const SocialError*) { left = list->size(); });
    service.WaitForHandlers();
    EXPECT_EQ(left, 0u);
}

TEST(SocialService, AFailedLoadIsNoLongerLoading)
{
    SocialServiceDef def = TwoBoardsDef();
    def.errors[SocialRequest::kLoadScores] = {"GKErrorDomain", 1, "down"};
    SocialService service(def);
    Authenticate(service);
    EXPECT_EQ(BoardText(service, {"maze", {}, kSocialPlayerScopeGlobal, kSocialTimeScopeAllTime, 1, 10}), "GKErrorDomain 1 down");
}
}
