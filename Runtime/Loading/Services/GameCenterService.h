#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Seam.h"

class Texture2D;

// The platform's game service as the GameCenter calls of scripts reach it (GameCenterPlatform and
// GcLeaderboard of TamsoEngine.SocialPlatforms.GameCenter). Each request returns at once; its
// answer reaches the managed class by name, at once or through the result queue
// (GameCenterCallbacks.h). The application layer hands its service over at start-up; until then,
// and in programs without one, the built-in service answers as a device without GameKit: every
// request fails as GameKit's would, with the console lines of a failure. Main thread.

// What a GcLeaderboard load asks for.
struct GameCenterLeaderboardQuery
{
    std::string category;
    int from = 1;
    int count = 10;
    int playerScope = 0;  // 0 global, 1 friends only
    int timeScope = 2;    // 0 today, 1 this week, 2 all time
    // Not empty: the board of these players only.
    std::vector<std::string> userIDs;
};

// The platform's leaderboard behind one managed GcLeaderboard.
class GameCenterLeaderboard
{
public:
    virtual ~GameCenterLeaderboard() = default;
    virtual bool IsLoading() const { return false; }
};

class GameCenterService
{
public:
    virtual ~GameCenterService() = default;

    // Whether the platform's service exists on this device.
    virtual bool IsAvailable() { return false; }
    // Starts the authentication of the local player; its answer is "AuthenticateCallbackWrapper".
    virtual void Authenticate();
    virtual bool IsAuthenticated() { return false; }
    // The local player's alias and identifier; "" when there is none.
    virtual std::string GetUserName() { return {}; }
    virtual std::string GetUserID() { return {}; }
    virtual bool IsUnderage() { return false; }

    // Asked only once the player is authenticated.
    virtual void LoadFriends();
    virtual void LoadUsers(const std::vector<std::string>& userIDs);
    virtual void LoadAchievementDescriptions();
    virtual void LoadAchievements();
    virtual void ReportProgress(const std::string& identifier, double progress);
    virtual void ReportScore(int64_t score, const std::string& category);
    virtual void LoadScores(const std::string& category);
    virtual void ShowAchievementsUI() {}
    // Without a category the default one, all-time scope.
    virtual void ShowLeaderboardUI(const std::string* category, int timeScope);
    virtual void ResetAllAchievements();
    void SetShowCompletionBanner(bool show) { m_ShowCompletionBanner = show; }
    bool GetShowCompletionBanner() const { return m_ShowCompletionBanner; }

    // A new platform leaderboard that loads the query's scores; the results go to the managed
    // leaderboard, which the service may hold only weakly.
    virtual OwnedPtr<GameCenterLeaderboard, kMemManager> LoadLeaderboard(const GameCenterLeaderboardQuery& query, ScriptingObjectPtr leaderboard);

    // The local player's image, once the service has one. The service's handlers set it on
    // their own thread while scripts read it: both go through the image's lock.
    Texture2D* GetLocalPlayerImage() const;
    void SetLocalPlayerImage(Texture2D* image);

private:
    mutable Mutex m_ImageMutex;
    PPtr<Texture2D> m_LocalPlayerImage;
    bool m_ShowCompletionBanner = false;
};
template<> Seam<GameCenterService> Seams::Slot<GameCenterService>;

// The service handed over (not owned), or the built-in one; the first use of the built-in one
// prints "Warning, GameCenter is not supported on this device\n".
GameCenterService& GetGameCenterService();

// A new 76 x 76 ARGB32 texture without mipmaps, its pixels as allocated: the image of a player
// without photo. Made on another thread, its device upload is queued for the main thread.
Texture2D* CreateGameCenterPlayerImage();
