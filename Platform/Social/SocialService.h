#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Threads/SerialQueue.h"
#include "Platform/Social/SocialServiceDef.h"

// A leaderboard being loaded: loading until its answer has been handed to the handler.
class SocialLeaderboardLoad
{
public:
    bool IsLoading() const { return m_Loading.load(std::memory_order_acquire); }

private:
    friend class SocialService;
    std::atomic<bool> m_Loading{true};
};

// Our social service over its description. Every request returns at once; its completion
// handler runs later on the service's handler thread, never on the caller's, with either the
// result or an error (the other is null). Every request but authentication fails before the local
// player is authenticated; a request listed in the description's errors fails with that error.
// Reports change what later loads answer. Requests may come from any thread.
class SocialService
{
public:
    typedef std::function<void(const SocialError* error)> DoneHandler;
    typedef std::function<void(const std::vector<std::string>* ids, const SocialError* error)> IDsHandler;
    typedef std::function<void(const std::vector<SocialPlayer>* players, const SocialError* error)> PlayersHandler;
    typedef std::function<void(const SocialPicture* picture, const SocialError* error)> PictureHandler;
    typedef std::function<void(const std::vector<SocialAchievementDescription>* descriptions, const SocialError* error)>
        DescriptionsHandler;
    typedef std::function<void(const std::vector<SocialAchievement>* achievements, const SocialError* error)> AchievementsHandler;
    typedef std::function<void(const SocialLeaderboardAnswer* answer, const SocialError* error)> LeaderboardHandler;

    explicit SocialService(const SocialServiceDef& def);
    // Runs the handlers still due, then stops the handler thread.
    ~SocialService();
    SocialService(const SocialService&) = delete;
    SocialService& operator=(const SocialService&) = delete;

    void Authenticate(DoneHandler done);
    bool IsAuthenticated() const { return m_Authenticated.load(std::memory_order_acquire); }
    // The local player's alias and ID, empty before authentication.
    std::string GetLocalAlias() const;
    std::string GetLocalPlayerID() const;
    bool IsUnderage() const;

    void LoadFriendIDs(IDsHandler done);
    // The known players among the IDs, in the order of the IDs.
    void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler done);
    // The player's photo; a player without one fails with kSocialErrorNoPhoto.
    void LoadPhoto(const std::string& playerID, PictureHandler done);
    void LoadAchievementDescriptions(DescriptionsHandler done);
    void LoadAchievementImage(const std::string& identifier, PictureHandler done);
    void LoadAchievements(AchievementsHandler done);
    // Stores the achievement's progress (never lowering it, at most 100) with the time of the report.
    void ReportAchievement(const SocialAchievement& achievement, DoneHandler done);
    void ResetAchievements(DoneHandler done);
    // Keeps the local player's best score of the category.
    void ReportScore(const std::string& category, int64_t value, DoneHandler done);
    std::shared_ptr<SocialLeaderboardLoad> LoadScores(const SocialLeaderboardQuery& query, LeaderboardHandler done);

    // Returns once every handler of the requests made so far has run. Not from a handler.
    void WaitForHandlers() { m_Handlers.WaitUntilIdle(); }

private:
    // The configured error of the request, or the error of a player not authenticated.
    std::optional<SocialError> FailureOf(SocialRequest request) const;
    SocialLeaderboardAnswer Board(const SocialLeaderboardQuery& query) const;
    int64_t Now() const;

    mutable std::mutex m_Mutex;
    SocialServiceDef m_Def;
    std::atomic<bool> m_Authenticated{false};
    SerialQueue m_Handlers;
};
