/*
 * Answers game service requests as a device without the service, unless the application layer has
 * handed over its own. Most requests print a console line and then report failure to a named
 * managed method. Plain results wait in the callback queue, while the achievement and score lists
 * are sent at once as empty arrays. Separately, it guards the local player's image with a lock and
 * makes the blank texture for players without a photo.
 */
#include "Runtime/Loading/Services/GameCenterService.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

// Constant initialization has the slot ready before any dynamic initializer runs, including one in
// another source file that uses it.
template<> constinit Seam<GameCenterService> Seams::Slot<GameCenterService>{"GameCenterService", SeamNeed::kRequired};

namespace
{
// The text of every failure without GameKit, where the platform would give its own.
constexpr const char* kUnavailable = "GameCenter is not available on this device";
constexpr int kPlayerImageSize = 76;

const SeamListing s_ServiceListing{Seams::Slot<GameCenterService>};

// An empty array of one of the GameCenter records, or null when the managed class is missing.
ScriptingObjectPtr EmptyRecordArray(ScriptingClassPtr CommonScriptingClasses::*record)
{
    MonoManager* const manager = GetMonoManagerPtr();
    const ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().*record : nullptr;
    return reinterpret_cast<ScriptingObjectPtr>(CreateEmptyScriptingArray(klass));
}
}

void GameCenterService::Authenticate()
{
    PrintConsole("Failed to authenticate local user %s\n", kUnavailable);
    QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
}

void GameCenterService::LoadFriends()
{
    PrintConsole("Error while loading user list\n");
    QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
}

void GameCenterService::LoadUsers(const std::vector<std::string>&)
{
    PrintConsole("Error while loading user list\n");
    QueueGameCenterCallback("TriggerUsersCallbackWrapper");
}

// The order matters: the descriptions are cleared first, then the callback is triggered. As a
// delivery stops after one named answer, the two reach the managed class in separate deliveries.
void GameCenterService::LoadAchievementDescriptions()
{
    PrintConsole("Failed to load achievement descriptions %s\n", kUnavailable);
    QueueGameCenterCallback("ClearAchievementDescriptions", 0);
    QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
}

// The direct call runs the managed callback before this returns, so a script's handler can run
// inside its own request.
void GameCenterService::LoadAchievements()
{
    PrintConsole("Failed to load achievements %s\n", kUnavailable);
    CallGameCenterCallbackNow("AchievementCallbackWrapper", EmptyRecordArray(&CommonScriptingClasses::gcAchievementData));
}

void GameCenterService::ReportProgress(const std::string&, double)
{
    // The report loads the achievements first; without them it ends with no answer.
    PrintConsole("Failed to populate achievement cache\n");
}

void GameCenterService::ReportScore(int64_t, const std::string&)
{
    QueueGameCenterCallback("ScoreCallbackWrapper", 0);
}

void GameCenterService::LoadScores(const std::string&)
{
    PrintConsole("Failed to load scores %s\n", kUnavailable);
    CallGameCenterCallbackNow("ScoreLoaderCallbackWrapper", EmptyRecordArray(&CommonScriptingClasses::gcScoreData));
}

void GameCenterService::ShowLeaderboardUI(const std::string*, int)
{
}

void GameCenterService::ResetAllAchievements()
{
    QueueGameCenterCallback("TriggerResetAchievementCallback", 0);
}

// The caller owns a real object even on failure, and its IsLoading is false from the start. The
// failure itself, value 0, arrives later through the queue.
OwnedPtr<GameCenterLeaderboard, kMemManager> GameCenterService::LoadLeaderboard(const GameCenterLeaderboardQuery&, ScriptingObjectPtr)
{
    PrintConsole("Failed to load scores %s\n", kUnavailable);
    QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
    return TAMSO_NEW_OWNED(GameCenterLeaderboard, kMemManager)();
}

// Only the copy is made under the lock. Turning it into a texture pointer happens after the
// release, so that lookup does not hold up a thread setting the image.
Texture2D* GameCenterService::GetLocalPlayerImage() const
{
    PPtr<Texture2D> image;
    {
        Mutex::AutoLock lock(m_ImageMutex);
        image = m_LocalPlayerImage;
    }
    return image;
}

void GameCenterService::SetLocalPlayerImage(Texture2D* image)
{
    Mutex::AutoLock lock(m_ImageMutex);
    m_LocalPlayerImage = image;
}

GameCenterService& GetGameCenterService()
{
    if (GameCenterService* const service = Seams::Get<GameCenterService>())
        return *service;
    // The warning prints once, when the static is first built. The lambda's result is constructed
    // in place, which is needed because the service holds a mutex. The seam is asked first on
    // every call, so a service handed over later takes precedence.
    static GameCenterService builtin = [] {
        PrintConsole("Warning, GameCenter is not supported on this device\n");
        return GameCenterService();
    }();
    return builtin;
}

// Returns null when the object cannot be produced or its pixels cannot be allocated, so callers
// must check. Without a graphics device the texture is returned with no upload made or queued.
Texture2D* CreateGameCenterPlayerImage()
{
    Texture2D* const texture = static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    // At four bytes a pixel this needs 76 x 76 x 4 = 23,104 bytes. On failure the half-made
    // texture is destroyed here, since the caller never sees it.
    if (!texture->AllocateImage(kPlayerImageSize, kPlayerImageSize, kTexFormatARGB32, 0, 1))
    {
        DestroyAndDeleteObject(texture);
        return nullptr;
    }
    // The game service's threads leave the device upload to the main thread.
    if (IsGfxDeviceAvailable() && Thread::CurrentThreadIsMainThread())
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    else if (IsGfxDeviceAvailable())
        Texture2D::QueueForUpload(texture);
    return texture;
}
