#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Social/SocialService.h"
#include "Runtime/Loading/Services/GameCenterService.h"

// What the device offers the glue.
struct GameCenterDef
{
    // Player photos and achievement completion banners (system 5.0 and later); without them every
    // listed player gets the placeholder image.
    bool hasPlayerPhotos = true;
};

// The GameCenter backend of scripts over our social service. Requests return at once; the
// service's handlers (on its handler thread) answer the scripts by direct calls, attached to the
// runtime for the call, or through the per-frame result queue. Each list or description load
// counts its own answers; the achievement cache is guarded by a lock.
class GameCenter : public GameCenterService
{
public:
    // Remembers the calling thread's scripting domain for the handler thread. Main thread.
    GameCenter(SocialService& social, const GameCenterDef& def);

    bool IsAvailable() override { return true; }
    void Authenticate() override;
    bool IsAuthenticated() override { return m_Social.IsAuthenticated(); }
    std::string GetUserName() override { return m_Social.GetLocalAlias(); }
    std::string GetUserID() override { return m_Social.GetLocalPlayerID(); }
    bool IsUnderage() override { return m_Social.IsUnderage(); }

    void LoadFriends() override;
    void LoadUsers(const std::vector<std::string>& userIDs) override;
    void LoadAchievementDescriptions() override;
    void LoadAchievements() override;
    void ReportProgress(const std::string& identifier, double progress) override;
    void ReportScore(int64_t score, const std::string& category) override;
    void LoadScores(const std::string& category) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI(const std::string* category, int timeScope) override;
    void ResetAllAchievements() override;
    OwnedPtr<GameCenterLeaderboard, kMemManager> LoadLeaderboard(const GameCenterLeaderboardQuery& query, ScriptingObjectPtr leaderboard) override;

    // The cached achievements, -1 before the first load built the cache.
    int GetCachedAchievementCount();

private:
    enum class ListKind
    {
        kFriends,
        kUsers
    };

    void LoadPlayers(const std::vector<std::string>& ids, ListKind kind);
    // Answers a loaded list: each player's photo is asked of photos, or (null) a blank image is
    // given; main thread for the blank images, since they are objects.
    static void ProcessPlayers(const std::vector<SocialPlayer>& players, ListKind kind, SocialService* photos);
    static void TriggerListCallback(ListKind kind);
    void ReportCached(const std::string& identifier, double progress);

    SocialService& m_Social;
    GameCenterDef m_Def;
    std::mutex m_CacheMutex;
    std::optional<std::map<std::string, SocialAchievement>> m_AchievementCache;
};
