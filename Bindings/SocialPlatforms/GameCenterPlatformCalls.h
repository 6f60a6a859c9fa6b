#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Loading/Services/GameCenterService.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Texture2D;

// Hand-written bodies of the internal calls of
// Bindings/SocialPlatforms/GameCenterPlatform.bindings, over the game service the application layer
// hands over. Main thread.

// Without the service "AuthenticateCallbackWrapper" (0) at once, already authenticated (1) at
// once; otherwise the service's authentication.
void AuthenticateGameCenterPlayer();
bool IsGameCenterPlayerAuthenticated();
// The stored image while authenticated, else a new placeholder image that becomes the stored one.
Texture2D* GameCenterPlayerImage();
// Before authentication prints "Must authenticate first\n" and calls "FriendsCallbackWrapper" (0).
void LoadGameCenterFriends();
void LoadGameCenterUsers(const ScriptingStringArrayArg& userIDs);
void ShowGameCenterLeaderboard(const ScriptingStringArg& category, int timeScope);

// GcLeaderboard: the managed object's first field holds its record. A second load releases the
// earlier record first.
void LoadGcLeaderboardScores(ScriptingObjectPtr leaderboard, const ScriptingStringArg& category, int from, int count,
                             int playerScope, int timeScope);
void LoadGcLeaderboardScoresWithUsers(ScriptingObjectPtr leaderboard, const ScriptingStringArg& category, int timeScope,
                                      const ScriptingStringArrayArg& userIDs);
bool IsGcLeaderboardLoading(ScriptingObjectPtr leaderboard);
// Releases the record when there is one; the field is cleared in every case.
void DisposeGcLeaderboard(ScriptingObjectPtr leaderboard);
