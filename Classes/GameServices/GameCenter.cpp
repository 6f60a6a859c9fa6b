/*
 * Turns script requests into social service calls and the service's answers back into managed
 * calls. Each load goes out with a handler that converts the answer to managed records and hands
 * them to scripts; where the data and the closing callback are separate calls, the data goes
 * first, so that scripts find it complete when the callback comes. Work that makes textures is
 * sent through RunGameCenterAnswerOnMainThread. Achievement reports pass through a cache that the
 * first load or report fills. Handlers that capture this need the GameCenter to outlive the
 * requests it has made.
 */
#include "Classes/GameServices/GameCenter.h"

#include <atomic>
#include <ctime>
#include <memory>

#include "Classes/GameServices/GameCenterAnswers.h"
#include "Classes/GameServices/GameCenterImages.h"
#include "Classes/GameServices/GameCenterRecords.h"
#include "Classes/GameServices/GameCenterScreens.h"
#include "Classes/Base/AppViews.h"
#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A date as the service's log lines show it.
std::string DateText(int64_t secondsSince1970)
{
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm parts = {};
    // UTC, to agree with the fixed +0000 in the format, and written to a local struct rather than
    // gmtime's shared one. 0 gives "1970-01-01 00:00:00 +0000", 25 characters, which leaves room
    // in the 32-byte buffer.
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

ScriptingObjectPtr WrapperOf(Texture2D* texture)
{
    return texture != nullptr ? GetOrCreateScriptingWrapper(texture) : nullptr;
}

void LogScores(const std::vector<SocialScore>& scores)
{
    for (size_t i = 0; i < scores.size(); ++i)
        PrintConsole("Nr %d: %s - %s - %s\n", static_cast<int>(i), scores[i].playerID.c_str(), scores[i].formattedValue.c_str(),
                     DateText(scores[i].date).c_str());
}

SocialLeaderboardQuery ToSocialQuery(const GameCenterLeaderboardQuery& query)
{
    SocialLeaderboardQuery social;
    social.category = query.category;
    social.playerIDs = query.userIDs;
    // Scopes arrive as plain numbers. Player scope 1 means friends and any other value global;
    // time scope 0 is today, 1 is the week, and everything else, such as 2 or 7, falls through to
    // all time.
    social.playerScope = query.playerScope == 1 ? kSocialPlayerScopeFriends : kSocialPlayerScopeGlobal;
    social.timeScope = query.timeScope == 0   ? kSocialTimeScopeToday
                       : query.timeScope == 1 ? kSocialTimeScopeWeek
                                              : kSocialTimeScopeAllTime;
    social.from = query.from;
    social.count = query.count;
    return social;
}

// The managed GcLeaderboard a load answers, held weakly; cleared when the board is disposed.
// Its lock is held while the answer reaches the managed board.
struct LeaderboardTarget
{
    // Recursive, because the thread that holds it while answering the board may also run
    // ~SocialLeaderboard, which takes it again.
    std::recursive_mutex mutex;
    ScriptingGCHandle handle = 0;
};

// What the caller of LoadLeaderboard owns. It shares the target with the load's handler, so either
// may go first: a handler that runs after this object is destroyed finds handle 0 and leaves the
// board alone.
class SocialLeaderboard : public GameCenterLeaderboard
{
public:
    SocialLeaderboard(std::shared_ptr<SocialLeaderboardLoad> load, std::shared_ptr<LeaderboardTarget> target)
        : m_Load(std::move(load)), m_Target(std::move(target))
    {
    }
    ~SocialLeaderboard() override
    {
        // Waits for a handler that is using the handle. The zero written below is what tells a
        // later handler that the board is gone; without it the handler would look up a freed
        // handle.
        std::lock_guard<std::recursive_mutex> lock(m_Target->mutex);
        if (m_Target->handle != 0)
            ScriptingGCHandleFree(m_Target->handle);
        m_Target->handle = 0;
    }
    bool IsLoading() const override { return m_Load->IsLoading(); }

private:
    std::shared_ptr<SocialLeaderboardLoad> m_Load;
    std::shared_ptr<LeaderboardTarget> m_Target;
};

// The answer of a leaderboard load handed to the managed board, in the order scripts expect.
void AnswerBoard(ScriptingObjectPtr board, ScriptingObjectPtr scores, const SocialLeaderboardAnswer& answer)
{
    // A managed call takes a reference argument as the object pointer itself and a value argument
    // as the address of its data. Hence scores is passed directly here, while local and maxRange
    // below are passed by address.
    void* scoreArguments[] = {scores};
    AnswerGameCenterObjectNow(board, "SetScores", scoreArguments);
    // SetLocalScore needs both a local score in the answer and the managed score class; if either
    // is absent the call is left out and the rest of the answer still goes through.
    if (answer.localPlayerScore && GetGcRecordClass(GcRecord::kScore) != nullptr)
    {
        GcScoreData local = MakeScoreData(*answer.localPlayerScore);
        void* localArguments[] = {&local};
        AnswerGameCenterObjectNow(board, "SetLocalScore", localArguments);
    }
    else
    {
        PrintConsole("No local player score found\n");
    }
    uint32_t maxRange = answer.maxRange;
    void* rangeArguments[] = {&maxRange};
    AnswerGameCenterObjectNow(board, "SetMaxRange", rangeArguments);
    void* titleArguments[] = {CreateScriptingStringFromStdString(answer.title)};
    AnswerGameCenterObjectNow(board, "SetTitle", titleArguments);
}
}

GameCenter::GameCenter(SocialService& social, const GameCenterDef& def) : m_Social(social), m_Def(def)
{
    RememberGameCenterDomain();
}

void GameCenter::Authenticate()
{
    m_Social.Authenticate([this](const SocialError* error) {
        if (error != nullptr)
        {
            PrintConsole("Failed to authenticate local user %s\n", error->description.c_str());
            // A failed login ends here with 0, and the local player's image is left as it was.
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
            return;
        }
        if (!m_Def.hasPlayerPhotos)
        {
            PrintConsole("User authenticated\n");
            // The image is set in the same piece of work that queues the callback, and before it,
            // so a script that reads the image in its callback finds it there.
            RunGameCenterAnswerOnMainThread([this] {
                SetLocalPlayerImage(CreateGameCenterPlayerImage());
                QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
            });
            return;
        }
        PrintConsole("User authenticated (>iOS5)\n");
        // Login has already succeeded at this point, so a failed photo load still answers 1, with
        // the placeholder as the image. The picture and error are copied into kept because the
        // work can run after this handler has returned.
        m_Social.LoadPhoto(m_Social.GetLocalPlayerID(), [this](const SocialPicture* picture, const SocialError* photoError) {
            RunGameCenterAnswerOnMainThread([this, kept = KeptPictureAnswer(picture, photoError)] {
                SetLocalPlayerImage(kept.MakeTexture());
                QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
            });
        });
    });
}

void GameCenter::LoadFriends()
{
    // The error is not passed on: a null list is treated as an empty one, so to scripts a failed
    // load looks the same as having no friends.
    m_Social.LoadFriendIDs([this](const std::vector<std::string>* ids, const SocialError*) {
        LoadPlayers(ids != nullptr ? *ids : std::vector<std::string>(), ListKind::kFriends);
    });
}

void GameCenter::LoadUsers(const std::vector<std::string>& userIDs)
{
    LoadPlayers(userIDs, ListKind::kUsers);
}

void GameCenter::LoadPlayers(const std::vector<std::string>& ids, ListKind kind)
{
    // With nothing to ask for, the service is not called. Only the closing callback is sent,
    // without a ClearFriends or ClearUsers before it.
    if (ids.empty())
    {
        TriggerListCallback(kind);
        return;
    }
    m_Social.LoadPlayers(ids, [this, kind](const std::vector<SocialPlayer>* players, const SocialError* error) {
        if (error != nullptr || players == nullptr)
        {
            PrintConsole("Error while loading user list\n");
            TriggerListCallback(kind);
            return;
        }
        // With photos the list can be processed on the handler thread, since no texture is made
        // until a photo answer comes, and that part moves to the main thread by itself.
        if (m_Def.hasPlayerPhotos)
        {
            ProcessPlayers(*players, kind, &m_Social);
            return;
        }
        // Without photos each player gets a blank image, an object: the whole answer is made on the
        // main thread, which owns the instance-ID map.
        RunGameCenterAnswerOnMainThread([players = *players, kind] { ProcessPlayers(players, kind, nullptr); });
    });
}

void GameCenter::ProcessPlayers(const std::vector<SocialPlayer>& players, ListKind kind, SocialService* photos)
{
    // Sends the list size first, then each record with its index, then the images. For three users
    // with photos: ClearUsers(3), three SetUser calls, and a SetUserImage as each photo arrives,
    // the third of which queues the closing callback.
    const bool friends = kind == ListKind::kFriends;
    const int count = static_cast<int>(players.size());
    ScriptingThreadScope attached(GetGameCenterDomain());
    AnswerGameCenterNow(friends ? "ClearFriends" : "ClearUsers", count);
    const bool hasRecord = GetGcRecordClass(GcRecord::kUserProfile) != nullptr;
    // This list's photo answers; the list is complete when each has come.
    std::shared_ptr<std::atomic<int>> answered = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i)
    {
        GcUserProfileData record = MakeUserProfileData(players[i], friends);
        // The image must be in the record before the call below, because the record is handed over
        // by value; a later change here would not reach scripts.
        if (photos == nullptr)
            record.image = WrapperOf(CreateGameCenterPlayerImage());
        int index = i;
        void* arguments[] = {&record, &index};
        // Without the managed record class the record is skipped, but the photo is still requested
        // and counted, so the closing callback still comes.
        if (hasRecord)
            AnswerGameCenterNow(friends ? "SetFriends" : "SetUser", arguments);
        if (photos == nullptr)
            continue;
        // The handler outlives this call, so it captures copies and a share of the counter, and no
        // reference to players or record. It needs no GameCenter either, as the function is
        // static.
        photos->LoadPhoto(players[i].playerID, [kind, i, count, answered](const SocialPicture* picture, const SocialError* error) {
            RunGameCenterAnswerOnMainThread([kind, i, count, answered, kept = KeptPictureAnswer(picture, error)] {
                int photoIndex = i;
                void* photoArguments[] = {WrapperOf(kept.MakeTexture()), &photoIndex};
                AnswerGameCenterNow(kind == ListKind::kFriends ? "SetFriendImage" : "SetUserImage", photoArguments);
                // fetch_add returns the value before the addition. With count 3 the answers see 0,
                // 1 and 2, so just the last one reaches 3 and queues the callback, in whatever
                // order the photos arrive. Failed photos count too; otherwise the list would never
                // complete.
                if (answered->fetch_add(1) + 1 == count)
                    TriggerListCallback(kind);
            });
        });
    }
    // An empty list has no photo answer to finish it, and blank images were already set in the
    // loop, so both cases close here. In the remaining case the last photo answer does it.
    if (count == 0 || photos == nullptr)
        TriggerListCallback(kind);
}

void GameCenter::TriggerListCallback(ListKind kind)
{
    // Also used when a load fails. The friends callback gets 1 in that case too, and the users
    // callback takes no argument, so neither tells scripts about an error.
    if (kind == ListKind::kFriends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallback("TriggerUsersCallbackWrapper");
}

void GameCenter::LoadAchievementDescriptions()
{
    m_Social.LoadAchievementDescriptions([this](const std::vector<SocialAchievementDescription>* descriptions, const SocialError* error) {
        if (error != nullptr || descriptions == nullptr)
        {
            PrintConsole("Failed to load achievement descriptions %s\n", error != nullptr ? error->description.c_str() : "");
            // Scripts are given an empty list before the closing callback, so descriptions from an
            // earlier load do not pass for the result of this one.
            QueueGameCenterCallback("ClearAchievementDescriptions", 0);
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
            return;
        }
        ScriptingThreadScope attached(GetGameCenterDomain());
        const int count = static_cast<int>(descriptions->size());
        AnswerGameCenterNow("ClearAchievementDescriptions", count);
        // The loop below would not run, and the counter could never reach a count of 0, so the
        // closing callback has to be queued here.
        if (count == 0)
        {
            PrintConsole("Achievement description loading was successful but none were returned\n");
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
            return;
        }
        const bool hasRecord = GetGcRecordClass(GcRecord::kAchievementDescription) != nullptr;
        std::shared_ptr<std::atomic<int>> answered = std::make_shared<std::atomic<int>>(0);
        for (int i = 0; i < count; ++i)
        {
            // Refers into the service's list, which is used only within this handler. The image
            // handler below therefore captures the index and not the description.
            const SocialAchievementDescription& description = (*descriptions)[i];
            GcAchievementDescriptionData record = MakeAchievementDescriptionData(description);
            int index = i;
            void* arguments[] = {&record, &index};
            if (hasRecord)
                AnswerGameCenterNow("SetAchievementDescription", arguments);
            m_Social.LoadAchievementImage(description.identifier, [i, count, answered](const SocialPicture* picture, const SocialError* imageError) {
                if (imageError != nullptr || picture == nullptr)
                {
                    PrintConsole("Failed to load achievement image nr %d\n", i);
                }
                // On an error the picture is dropped and no error is kept, so kept.picture is
                // empty and the description stays without an image. Calling MakeTexture without
                // that check would put the player placeholder on an achievement.
                RunGameCenterAnswerOnMainThread([i, count, answered, kept = KeptPictureAnswer(imageError == nullptr ? picture : nullptr, nullptr)] {
                    if (kept.picture)
                    {
                        int imageIndex = i;
                        void* imageArguments[] = {WrapperOf(kept.MakeTexture()), &imageIndex};
                        AnswerGameCenterNow("SetAchievementDescriptionImage", imageArguments);
                    }
                    // Counted outside the check above, so an image that failed to load still
                    // brings the list nearer to its closing callback.
                    if (answered->fetch_add(1) + 1 == count)
                        QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                });
            });
        }
    });
}

void GameCenter::LoadAchievements()
{
    m_Social.LoadAchievements([this](const std::vector<SocialAchievement>* achievements, const SocialError* error) {
        ScriptingThreadScope attached(GetGameCenterDomain());
        if (error != nullptr || achievements == nullptr)
        {
            PrintConsole("Failed to load achievements %s\n", error != nullptr ? error->description.c_str() : "");
            // Scripts wait for this callback in either case; a failure is answered with an empty
            // array.
            AnswerGameCenterNow("AchievementCallbackWrapper", MakeAchievementArray({}));
            return;
        }
        PrintConsole("Achievements loaded %d\n", static_cast<int>(achievements->size()));
        {
            // The lock ends with this block, before scripts are called. On the main thread the
            // answer runs script code directly, and a script that reports progress from there
            // would lock this non-recursive mutex a second time.
            std::lock_guard<std::mutex> lock(m_CacheMutex);
            // Starts from an empty map, so the cache afterwards holds exactly what the service
            // returned, without entries left from an earlier load.
            m_AchievementCache.emplace();
            for (size_t i = 0; i < achievements->size(); ++i)
            {
                const SocialAchievement& achievement = (*achievements)[i];
                PrintConsole("Nr %d: %s - %d - %s\n", static_cast<int>(i), achievement.identifier.c_str(), achievement.IsCompleted() ? 1 : 0,
                             DateText(achievement.lastReportedDate).c_str());
                (*m_AchievementCache)[achievement.identifier] = achievement;
            }
        }
        AnswerGameCenterNow("AchievementCallbackWrapper", MakeAchievementArray(*achievements));
    });
}

void GameCenter::ReportProgress(const std::string& identifier, double progress)
{
    {
        std::lock_guard<std::mutex> lock(m_CacheMutex);
        // Tests whether the cache was built, not whether it has entries. A player with no
        // achievements yet has an empty map, and that must not cause another load for every
        // report.
        if (m_AchievementCache)
        {
            ReportCached(identifier, progress);
            return;
        }
    }
    m_Social.LoadAchievements([this, identifier, progress](const std::vector<SocialAchievement>* achievements, const SocialError* error) {
        if (error != nullptr || achievements == nullptr)
        {
            PrintConsole("Failed to populate achievement cache\n");
            // The cache stays unset, so the next report tries to load it again.
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_CacheMutex);
            m_AchievementCache.emplace();
            for (const SocialAchievement& achievement : *achievements)
            {
                PrintConsole("Adding to cache %s - %f\n", achievement.identifier.c_str(), achievement.percentComplete);
                (*m_AchievementCache)[achievement.identifier] = achievement;
            }
        }
        // Runs the report again now that the cache exists, which takes the ReportCached path. The
        // lock was released with the block above, because this call takes it anew.
        ReportProgress(identifier, progress);
    });
}

void GameCenter::ReportCached(const std::string& identifier, double progress)
{
    // Expects m_CacheMutex to be held and the cache to be set, both of which ReportProgress sees
    // to.
    PrintConsole("Looking for %s, cache count is %d\n", identifier.c_str(), static_cast<int>(m_AchievementCache->size()));
    const auto found = m_AchievementCache->find(identifier);
    if (found != m_AchievementCache->end())
    {
        SocialAchievement& cached = found->second;
        // Progress may only grow. With 40 cached, 40 or 25 is answered with 0 and not sent, 55 is
        // stored and sent, and once 100 is cached everything is refused. The negated comparison
        // refuses a NaN as well, which a plain <= would let through.
        if (cached.percentComplete >= 100.0 || !(progress > cached.percentComplete))
        {
            PrintConsole("Already reported %s\n", identifier.c_str());
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        // Raised before the service answers, so a repeat of the same value in the meantime is
        // refused above.
        cached.percentComplete = progress;
    }
    else
    {
        SocialAchievement created;
        created.identifier = identifier;
        created.percentComplete = progress;
        // The banner setting is read once, when the entry is created. Entries that came from the
        // service keep the flag they arrived with.
        if (m_Def.hasPlayerPhotos)
            created.showsCompletionBanner = GetShowCompletionBanner();
        (*m_AchievementCache)[identifier] = created;
    }
    PrintConsole("Reporting achievement %s, with %f\n", identifier.c_str(), progress);
    // The handler only queues a result and leaves the cache alone, so it does not depend on the
    // lock held during this call.
    m_Social.ReportAchievement((*m_AchievementCache)[identifier], [](const SocialError* error) {
        QueueGameCenterCallback("ProgressCallbackWrapper", error == nullptr ? 1 : 0);
    });
}

int GameCenter::GetCachedAchievementCount()
{
    std::lock_guard<std::mutex> lock(m_CacheMutex);
    // 0 means the cache was built and is empty, which differs from -1.
    return m_AchievementCache ? static_cast<int>(m_AchievementCache->size()) : -1;
}

void GameCenter::ReportScore(int64_t score, const std::string& category)
{
    // The result is queued because the handler is not on the main thread, where scripts run.
    m_Social.ReportScore(category, score, [](const SocialError* error) {
        QueueGameCenterCallback("ScoreCallbackWrapper", error == nullptr ? 1 : 0);
    });
}

void GameCenter::LoadScores(const std::string& category)
{
    SocialLeaderboardQuery query;
    query.category = category;
    query.timeScope = kSocialTimeScopeAllTime;
    // Asks for a single entry, the first of the all-time list. The player scope is not set here
    // and keeps the query's default.
    query.from = 1;
    query.count = 1;
    m_Social.LoadScores(query, [](const SocialLeaderboardAnswer* answer, const SocialError* error) {
        ScriptingThreadScope attached(GetGameCenterDomain());
        if (error != nullptr || answer == nullptr)
        {
            PrintConsole("Failed to load scores %s\n", error != nullptr ? error->description.c_str() : "");
            AnswerGameCenterNow("ScoreLoaderCallbackWrapper", MakeScoreArray({}));
            return;
        }
        LogScores(answer->scores);
        AnswerGameCenterNow("ScoreLoaderCallbackWrapper", MakeScoreArray(answer->scores));
    });
}

OwnedPtr<GameCenterLeaderboard, kMemManager> GameCenter::LoadLeaderboard(const GameCenterLeaderboardQuery& query, ScriptingObjectPtr leaderboard)
{
    std::shared_ptr<LeaderboardTarget> target = std::make_shared<LeaderboardTarget>();
    // A weak handle, so a pending load does not keep a board alive that scripts have dropped. A
    // null board gives 0, which the handler treats like a disposed one.
    target->handle = leaderboard != nullptr ? mono_gchandle_new_weakref(AsMono(leaderboard), false) : 0;
    std::shared_ptr<SocialLeaderboardLoad> load =
        m_Social.LoadScores(ToSocialQuery(query), [target](const SocialLeaderboardAnswer* answer, const SocialError* error) {
            if (error != nullptr || answer == nullptr)
            {
                PrintConsole("Failed to load scores %s\n", error != nullptr ? error->description.c_str() : "");
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
                return;
            }
            LogScores(answer->scores);
            {
                ScriptingThreadScope attached(GetGameCenterDomain());
                // Held from the lookup to the end of AnswerBoard, so the handle cannot be freed
                // between the two.
                std::lock_guard<std::recursive_mutex> lock(target->mutex);
                // Null when the board was disposed (handle 0) or already collected. The scores are
                // then dropped, but the callback below is still queued with 1, since the load
                // itself succeeded.
                const ScriptingObjectPtr board = target->handle != 0 ? ScriptingGCHandleGetTarget(target->handle) : nullptr;
                if (board != nullptr)
                    AnswerBoard(board, MakeScoreArray(answer->scores), *answer);
            }
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
        });
    // The handler captured its own copy of target, so moving this one away does not disturb a load
    // in progress.
    return TAMSO_NEW_OWNED(SocialLeaderboard, kMemManager)(std::move(load), std::move(target));
}

void GameCenter::ShowAchievementsUI()
{
    PresentGameCenterScreen(GetRootViewController(), GameCenterScreenKind::kAchievements, nullptr, 2);
}

void GameCenter::ShowLeaderboardUI(const std::string* category, int timeScope)
{
    PresentGameCenterScreen(GetRootViewController(), GameCenterScreenKind::kLeaderboard, category, timeScope);
}

void GameCenter::ResetAllAchievements()
{
    m_Social.ResetAchievements([](const SocialError* error) {
        QueueGameCenterCallback("TriggerResetAchievementCallback", error == nullptr ? 1 : 0);
    });
}
