/*
 * Answers the scripts' social calls from the game center service. Authentication and friends
 * requests that cannot go ahead are answered at once by a callback with 0. A leaderboard load
 * attaches a native record to the managed leaderboard; the record owns the platform's board and a
 * weak handle to the managed object. The loading state is read through that record, and a new load
 * or a dispose ends it.
 */
#include "Bindings/SocialPlatforms/GameCenterPlatformCalls.h"

#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The native record of a managed GcLeaderboard: the platform's leaderboard and the managed
// leaderboard its results go to. It ends with its board and the weak handle it keeps.
struct GcLeaderboardRecord
{
    GcLeaderboardRecord() = default;
    GcLeaderboardRecord(const GcLeaderboardRecord&) = delete;
    GcLeaderboardRecord& operator=(const GcLeaderboardRecord&) = delete;
    // The board goes first, while the weak handle still exists; it is reset by hand because
    // members are destroyed only after this body has run.
    ~GcLeaderboardRecord()
    {
        leaderboard.reset();
        if (managed != 0)
            ScriptingGCHandleFree(managed);
    }

    OwnedPtr<GameCenterLeaderboard, kMemManager> leaderboard;
    // 0 means that no handle was made, and the destructor then frees none.
    ScriptingGCHandle managed = 0;
};

GcLeaderboardRecord* RecordOf(ScriptingObjectPtr leaderboard)
{
    return ScriptingObjectRecord<GcLeaderboardRecord>(leaderboard);
}

typedef LabelledScriptRecord<GcLeaderboardRecord, kMemManager> ScriptLeaderboardRecord;

void LoadLeaderboard(ScriptingObjectPtr leaderboard, const GameCenterLeaderboardQuery& query)
{
    ScriptLeaderboardRecord::Release(leaderboard);
    ScriptLeaderboardRecord::Owned record = TAMSO_NEW_OWNED(GcLeaderboardRecord, kMemManager)();
    // Weak: the record must not keep the leaderboard it belongs to alive.
    record->managed = mono_gchandle_new_weakref(AsMono(leaderboard), false);
    // The record is attached before the load starts; when the leaderboard cannot take it, no load
    // begins.
    if (!ScriptLeaderboardRecord::Give(leaderboard, std::move(record)))
        return;
    // Read back through the leaderboard, because the local record was moved from above.
    RecordOf(leaderboard)->leaderboard = GetGameCenterService().LoadLeaderboard(query, leaderboard);
}
}

void AuthenticateGameCenterPlayer()
{
    GameCenterService& service = GetGameCenterService();
    if (!service.IsAvailable())
        CallGameCenterCallbackNow("AuthenticateCallbackWrapper", 0);
    else if (service.IsAuthenticated())
        CallGameCenterCallbackNow("AuthenticateCallbackWrapper", 1);
    else
        service.Authenticate();
}

bool IsGameCenterPlayerAuthenticated()
{
    GameCenterService& service = GetGameCenterService();
    return service.IsAvailable() && service.IsAuthenticated();
}

Texture2D* GameCenterPlayerImage()
{
    GameCenterService& service = GetGameCenterService();
    // A signed-in player without a stored image falls through to the placeholder, just like one
    // who is not signed in.
    if (IsGameCenterPlayerAuthenticated())
    {
        if (Texture2D* const image = service.GetLocalPlayerImage())
            return image;
    }
    Texture2D* const image = CreateGameCenterPlayerImage();
    // Unauthenticated calls skip the stored image, so each of them makes a new placeholder and
    // stores it here.
    service.SetLocalPlayerImage(image);
    return image;
}

void LoadGameCenterFriends()
{
    if (!IsGameCenterPlayerAuthenticated())
    {
        PrintConsole("Must authenticate first\n");
        CallGameCenterCallbackNow("FriendsCallbackWrapper", 0);
        return;
    }
    GetGameCenterService().LoadFriends();
}

void LoadGameCenterUsers(const ScriptingStringArrayArg& userIDs)
{
    GetGameCenterService().LoadUsers(std::vector<std::string>(userIDs.begin(), userIDs.end()));
}

void ShowGameCenterLeaderboard(const ScriptingStringArg& category, int timeScope)
{
    // A named local, because the service is given the address of the string.
    const std::string name = category.str();
    GetGameCenterService().ShowLeaderboardUI(&name, timeScope);
}

void LoadGcLeaderboardScores(ScriptingObjectPtr leaderboard, const ScriptingStringArg& category, int from, int count,
                             int playerScope, int timeScope)
{
    GameCenterLeaderboardQuery query;
    query.category = category.str();
    query.from = from;
    query.count = count;
    query.playerScope = playerScope;
    query.timeScope = timeScope;
    LoadLeaderboard(leaderboard, query);
}

void LoadGcLeaderboardScoresWithUsers(ScriptingObjectPtr leaderboard, const ScriptingStringArg& category, int timeScope,
                                      const ScriptingStringArrayArg& userIDs)
{
    GameCenterLeaderboardQuery query;
    query.category = category.str();
    // A load by user IDs gets no range or player scope from its caller, so the query carries fixed
    // ones.
    query.from = 1;
    query.count = 10;
    query.playerScope = 0;
    query.timeScope = timeScope;
    query.userIDs.assign(userIDs.begin(), userIDs.end());
    LoadLeaderboard(leaderboard, query);
}

bool IsGcLeaderboardLoading(ScriptingObjectPtr leaderboard)
{
    const GcLeaderboardRecord* const record = RecordOf(leaderboard);
    // False as well for a record whose board is null; the tests run in this order so that neither
    // pointer is followed while null.
    return record != nullptr && record->leaderboard != nullptr && record->leaderboard->IsLoading();
}

void DisposeGcLeaderboard(ScriptingObjectPtr leaderboard)
{
    ScriptLeaderboardRecord::Release(leaderboard);
}
