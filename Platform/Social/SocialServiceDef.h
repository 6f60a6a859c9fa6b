#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Social/SocialError.h"

// What our social service knows, and the records its answers carry.

struct SocialPlayer
{
    std::string alias;
    std::string playerID;
    // A PNG file; empty: the player has no photo.
    std::vector<uint8_t> photoPng;
};

// A photo or image as the service hands it out: the PNG file and its size in points.
struct SocialPicture
{
    std::vector<uint8_t> png;
    int width = 0;
    int height = 0;
};

struct SocialAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;
    // A PNG file; empty: no image.
    std::vector<uint8_t> imagePng;
};

struct SocialAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool hidden = false;
    // Seconds since 1 January 1970.
    int64_t lastReportedDate = 0;
    // Whether the service shows its banner when the report completes the achievement.
    bool showsCompletionBanner = false;

    bool IsCompleted() const { return percentComplete >= 100.0; }
};

struct SocialScore
{
    std::string category;
    std::string playerID;
    int64_t value = 0;
    std::string formattedValue;
    // Seconds since 1 January 1970.
    int64_t date = 0;
    // 1 for the best; given by the board when it is loaded.
    int rank = 0;
};

struct SocialLeaderboardDef
{
    std::string category;
    std::string title;
    std::vector<SocialScore> scores;
};

enum class SocialRequest
{
    kAuthenticate,
    kLoadFriends,
    kLoadPlayers,
    kLoadPhoto,
    kLoadAchievementDescriptions,
    kLoadAchievementImage,
    kLoadAchievements,
    kReportAchievement,
    kResetAchievements,
    kReportScore,
    kLoadScores
};

enum SocialPlayerScope
{
    kSocialPlayerScopeGlobal = 0,
    kSocialPlayerScopeFriends = 1
};

// The scores a leaderboard load counts by their dates: those of the last day, of the last seven
// days, or all of them.
enum SocialTimeScope
{
    kSocialTimeScopeToday = 0,
    kSocialTimeScopeWeek = 1,
    kSocialTimeScopeAllTime = 2
};

// What a leaderboard load asks for: the scores ranked from..from + count - 1 of the category,
// among the listed players only when there are some, and of the time scope on the service's
// clock.
struct SocialLeaderboardQuery
{
    std::string category;
    std::vector<std::string> playerIDs;
    SocialPlayerScope playerScope = kSocialPlayerScopeGlobal;
    SocialTimeScope timeScope = kSocialTimeScopeAllTime;
    int from = 1;
    int count = 10;
};

struct SocialLeaderboardAnswer
{
    std::vector<SocialScore> scores;
    std::optional<SocialScore> localPlayerScore;
    // The number of scores of the board for the query's players.
    uint32_t maxRange = 0;
    std::string title;
};

struct SocialServiceDef
{
    SocialPlayer localPlayer = {"Player", "G:1", {}};
    bool underage = false;
    std::vector<std::string> friendIDs;
    // Friends and other players the service knows.
    std::vector<SocialPlayer> players;
    std::vector<SocialAchievementDescription> achievementDescriptions;
    std::vector<SocialAchievement> achievements;
    std::vector<SocialLeaderboardDef> leaderboards;
    // A request listed here fails with its error.
    std::map<SocialRequest, SocialError> errors;
    // Seconds since 1 January 1970 for the dates of reports and the time scopes of loads; none:
    // the system's clock.
    std::function<int64_t()> clock;
};
