/*
 * Answers social requests from the data in m_Def, which also takes in reported scores and
 * achievements. Each request posts a task to m_Handlers; the task checks FailureOf, reads or
 * changes m_Def under m_Mutex, and calls the handler after the lock is released, so a handler may
 * call back into the service. The simple getters take the same lock and answer at once. Tasks hold
 * a plain pointer to the service, which must therefore live until they have run.
 */
#include "Platform/Social/SocialService.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "Platform/Social/PngSize.h"

namespace
{
SocialError MakeError(int code, const char* description)
{
    return SocialError{kSocialErrorDomain, code, description};
}

// The picture of a PNG file, or the error of a missing or damaged one.
std::optional<SocialPicture> PictureOf(const std::vector<uint8_t>& png, SocialError& error)
{
    // An absent picture and an unreadable one give different codes: no bytes means
    // kSocialErrorNoPhoto, bytes without a valid PNG header mean kSocialErrorUnknown. error is
    // written only on failure.
    if (png.empty())
    {
        error = MakeError(kSocialErrorNoPhoto, "The requested photo is not available");
        return std::nullopt;
    }
    const std::optional<PngSize> size = ReadPngSize(png.data(), png.size());
    if (!size)
    {
        error = MakeError(kSocialErrorUnknown, "The photo is not a PNG file");
        return std::nullopt;
    }
    return SocialPicture{png, size->width, size->height};
}

// Passes the handler either a result or an error, with the other pointer null. Without an error,
// result must hold a value, because it is dereferenced unchecked. Both pointers lead to locals of
// the posted task, so a handler has to copy what it wants to keep. An empty handler is skipped.
template <typename T>
void Answer(const std::function<void(const T*, const SocialError*)>& done, const std::optional<T>& result,
            const std::optional<SocialError>& error)
{
    if (done)
        done(error ? nullptr : &*result, error ? &*error : nullptr);
}

}

int64_t SocialService::Now() const
{
    // Reports and leaderboard queries call this with m_Mutex held, so a configured clock must not
    // call a method of the service that locks it again.
    return m_Def.clock ? m_Def.clock() : static_cast<int64_t>(std::time(nullptr));
}

// The definition is copied: later reports and resets change the service's copy, not the caller's.
SocialService::SocialService(const SocialServiceDef& def) : m_Def(def), m_Handlers("SocialHandlers")
{
}

SocialService::~SocialService() = default;

// Reads m_Def, so the caller must hold m_Mutex. An empty result means the request may go ahead.
std::optional<SocialError> SocialService::FailureOf(SocialRequest request) const
{
    // Tested before the configured errors, so an error set up for another request shows only once
    // the player is authenticated. Authentication itself is exempt, or it could never succeed.
    if (request != SocialRequest::kAuthenticate && !IsAuthenticated())
        return MakeError(kSocialErrorNotAuthenticated, "The requested operation could not be completed because local player has not been authenticated.");
    const auto configured = m_Def.errors.find(request);
    if (configured != m_Def.errors.end())
        return configured->second;
    return std::nullopt;
}

void SocialService::Authenticate(DoneHandler done)
{
    m_Handlers.Post([this, done] {
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kAuthenticate);
        }
        // Set before the handler runs, so the handler can already read the alias and player ID. A
        // failed attempt does not clear an earlier success.
        if (!error)
            m_Authenticated.store(true, std::memory_order_release);
        if (done)
            done(error ? &*error : nullptr);
    });
}

std::string SocialService::GetLocalAlias() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Empty until authentication has succeeded, even though the alias is known from the start.
    return IsAuthenticated() ? m_Def.localPlayer.alias : std::string();
}

std::string SocialService::GetLocalPlayerID() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return IsAuthenticated() ? m_Def.localPlayer.playerID : std::string();
}

bool SocialService::IsUnderage() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Also false before authentication, so false alone does not show that the player is of age.
    return IsAuthenticated() && m_Def.underage;
}

void SocialService::LoadFriendIDs(IDsHandler done)
{
    m_Handlers.Post([this, done] {
        std::optional<std::vector<std::string>> ids;
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kLoadFriends);
            // Copied under the lock, so the handler can read the list while m_Def changes.
            if (!error)
                ids = m_Def.friendIDs;
        }
        Answer(done, ids, error);
    });
}

void SocialService::LoadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler done)
{
    m_Handlers.Post([this, playerIDs, done] {
        std::optional<std::vector<SocialPlayer>> players;
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kLoadPlayers);
            if (!error)
            {
                // Makes the list exist even when no ID matches; the handler then gets an empty
                // list, where an unset optional would break Answer.
                players.emplace();
                // The answer follows the order of the request. Unknown IDs are left out without an
                // error and repeated ones are repeated: asking for a, x, a when only a is known
                // gives a, a. Results therefore cannot be matched to the request by position.
                for (const std::string& id : playerIDs)
                {
                    const auto found = std::find_if(m_Def.players.begin(), m_Def.players.end(),
                                                    [&id](const SocialPlayer& player) { return player.playerID == id; });
                    if (found != m_Def.players.end())
                        players->push_back(*found);
                    else if (id == m_Def.localPlayer.playerID)
                        players->push_back(m_Def.localPlayer);
                }
            }
        }
        Answer(done, players, error);
    });
}

void SocialService::LoadPhoto(const std::string& playerID, PictureHandler done)
{
    m_Handlers.Post([this, playerID, done] {
        std::optional<SocialPicture> picture;
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kLoadPhoto);
            if (!error)
            {
                // The local player is only the fallback: an entry in the player list with the same
                // ID replaces it, as in LoadPlayers.
                const SocialPlayer* player = playerID == m_Def.localPlayer.playerID ? &m_Def.localPlayer : nullptr;
                for (const SocialPlayer& known : m_Def.players)
                    if (known.playerID == playerID)
                        player = &known;
                SocialError missing;
                // An unknown player is treated like one without a photo: PictureOf gets no bytes
                // and answers kSocialErrorNoPhoto.
                picture = PictureOf(player != nullptr ? player->photoPng : std::vector<uint8_t>(), missing);
                if (!picture)
                    error = missing;
            }
        }
        Answer(done, picture, error);
    });
}

void SocialService::LoadAchievementDescriptions(DescriptionsHandler done)
{
    m_Handlers.Post([this, done] {
        std::optional<std::vector<SocialAchievementDescription>> descriptions;
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kLoadAchievementDescriptions);
            // Image bytes are not checked here; a damaged one shows up only in
            // LoadAchievementImage.
            if (!error)
                descriptions = m_Def.achievementDescriptions;
        }
        Answer(done, descriptions, error);
    });
}

void SocialService::LoadAchievementImage(const std::string& identifier, PictureHandler done)
{
    m_Handlers.Post([this, identifier, done] {
        std::optional<SocialPicture> picture;
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kLoadAchievementImage);
            if (!error)
            {
                const auto found = std::find_if(m_Def.achievementDescriptions.begin(), m_Def.achievementDescriptions.end(),
                                                [&identifier](const SocialAchievementDescription& d) { return d.identifier == identifier; });
                SocialError missing;
                // An unknown identifier ends in the same error as a description without an image.
                picture = PictureOf(found != m_Def.achievementDescriptions.end() ? found->imagePng : std::vector<uint8_t>(), missing);
                if (!picture)
                    error = missing;
            }
        }
        Answer(done, picture, error);
    });
}

void SocialService::LoadAchievements(AchievementsHandler done)
{
    m_Handlers.Post([this, done] {
        std::optional<std::vector<SocialAchievement>> achievements;
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kLoadAchievements);
            // Holds the achievements from the definition and those reported since; one that merely
            // has a description does not appear.
            if (!error)
                achievements = m_Def.achievements;
        }
        Answer(done, achievements, error);
    });
}

void SocialService::ReportAchievement(const SocialAchievement& achievement, DoneHandler done)
{
    m_Handlers.Post([this, achievement, done] {
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kReportAchievement);
            if (!error)
            {
                auto found = std::find_if(m_Def.achievements.begin(), m_Def.achievements.end(),
                                          [&achievement](const SocialAchievement& a) { return a.identifier == achievement.identifier; });
                if (found == m_Def.achievements.end())
                {
                    found = m_Def.achievements.insert(m_Def.achievements.end(), achievement);
                    // Starting from 0 sends a first report through the same limits as later ones.
                    found->percentComplete = 0.0;
                }
                // Progress never goes down and stops at 100. A first report of 150 is stored as
                // 100, a later 40 leaves it there, and a first report of -5 is stored as 0. The
                // banner flag and date are updated even when the progress stays the same.
                found->percentComplete = std::max(found->percentComplete, std::min(achievement.percentComplete, 100.0));
                found->showsCompletionBanner = achievement.showsCompletionBanner;
                found->lastReportedDate = Now();
            }
        }
        if (done)
            done(error ? &*error : nullptr);
    });
}

void SocialService::ResetAchievements(DoneHandler done)
{
    m_Handlers.Post([this, done] {
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kResetAchievements);
            // Removes the entries themselves, so LoadAchievements answers an empty list until the
            // next report. Descriptions stay.
            if (!error)
                m_Def.achievements.clear();
        }
        if (done)
            done(error ? &*error : nullptr);
    });
}

void SocialService::ReportScore(const std::string& category, int64_t value, DoneHandler done)
{
    m_Handlers.Post([this, category, value, done] {
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kReportScore);
            if (!error)
            {
                auto board = std::find_if(m_Def.leaderboards.begin(), m_Def.leaderboards.end(),
                                          [&category](const SocialLeaderboardDef& b) { return b.category == category; });
                // A score for an unknown category creates its leaderboard, with the category as
                // title. insert returns the new element's iterator, which is needed because
                // growing the list can invalidate older ones.
                if (board == m_Def.leaderboards.end())
                    board = m_Def.leaderboards.insert(m_Def.leaderboards.end(), SocialLeaderboardDef{category, category, {}});
                const std::string& player = m_Def.localPlayer.playerID;
                auto mine = std::find_if(board->scores.begin(), board->scores.end(),
                                         [&player](const SocialScore& s) { return s.playerID == player; });
                if (mine == board->scores.end())
                    mine = board->scores.insert(board->scores.end(), SocialScore{category, player, value, {}, 0, 0});
                // Keeps the best score: with 500 stored, a report of 300 changes nothing, not even
                // the date, and still succeeds. The comparison includes equality because a score
                // inserted just above already has this value and gets its text and date here.
                if (value >= mine->value)
                {
                    mine->value = value;
                    mine->formattedValue = std::to_string(value);
                    mine->date = Now();
                }
            }
        }
        if (done)
            done(error ? &*error : nullptr);
    });
}

// Filters, sorts and ranks one leaderboard, then cuts out the range asked for. The caller must
// hold m_Mutex. An unknown category gives an empty answer, not an error.
SocialLeaderboardAnswer SocialService::Board(const SocialLeaderboardQuery& query) const
{
    SocialLeaderboardAnswer answer;
    const auto board = std::find_if(m_Def.leaderboards.begin(), m_Def.leaderboards.end(),
                                    [&query](const SocialLeaderboardDef& b) { return b.category == query.category; });
    if (board == m_Def.leaderboards.end())
        return answer;
    answer.title = board->title;
    const std::string& me = m_Def.localPlayer.playerID;
    constexpr int64_t kSecondsPerDay = 86400;
    const int64_t now = Now();
    // The scopes are sliding windows, not calendar days or weeks. With now at 1000000, today
    // starts at 913600 and the week at 395200, and a score dated exactly then still counts. For
    // other scopes INT64_MIN lets every date pass.
    const int64_t earliest = query.timeScope == kSocialTimeScopeToday  ? now - kSecondsPerDay
                             : query.timeScope == kSocialTimeScopeWeek ? now - 7 * kSecondsPerDay
                                                                       : INT64_MIN;
    auto counts = [&](const SocialScore& score) {
        if (score.date < earliest)
            return false;
        // An explicit list of players replaces the friends scope, so listed players need not be
        // friends. The time window applies in both cases.
        if (!query.playerIDs.empty())
            return std::find(query.playerIDs.begin(), query.playerIDs.end(), score.playerID) != query.playerIDs.end();
        if (query.playerScope == kSocialPlayerScopeFriends)
            return score.playerID == me ||
                   std::find(m_Def.friendIDs.begin(), m_Def.friendIDs.end(), score.playerID) != m_Def.friendIDs.end();
        return true;
    };
    // Works on copies, so ranks and texts filled in below do not reach m_Def.
    std::vector<SocialScore> ranked;
    for (const SocialScore& score : board->scores)
        if (counts(score))
            ranked.push_back(score);
    // Highest first. The stable sort keeps equal scores in the board's order, so repeated queries
    // rank them alike.
    std::stable_sort(ranked.begin(), ranked.end(), [](const SocialScore& a, const SocialScore& b) { return a.value > b.value; });
    for (size_t i = 0; i < ranked.size(); ++i)
    {
        ranked[i].category = query.category;
        // Ranks start at 1 and count only the scores that passed the filter, so a player's rank
        // depends on the query. Equal scores get consecutive ranks, not a shared one.
        ranked[i].rank = static_cast<int>(i) + 1;
        if (ranked[i].formattedValue.empty())
            ranked[i].formattedValue = std::to_string(ranked[i].value);
        // Taken from the full ranking, so the local player's score is given even when it lies
        // outside the requested range.
        if (ranked[i].playerID == me)
            answer.localPlayerScore = ranked[i];
    }
    // The number of scores that can be paged through, not the number returned.
    answer.maxRange = static_cast<uint32_t>(ranked.size());
    for (const SocialScore& score : ranked)
        if (score.rank >= query.from && score.rank - query.from < query.count)
            answer.scores.push_back(score);
    return answer;
}

std::shared_ptr<SocialLeaderboardLoad> SocialService::LoadScores(const SocialLeaderboardQuery& query, LeaderboardHandler done)
{
    // Shared between the caller and the task, so the caller may drop it while the request is still
    // waiting.
    std::shared_ptr<SocialLeaderboardLoad> load = std::make_shared<SocialLeaderboardLoad>();
    m_Handlers.Post([this, query, done, load] {
        std::optional<SocialLeaderboardAnswer> answer;
        std::optional<SocialError> error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = FailureOf(SocialRequest::kLoadScores);
            if (!error)
                answer = Board(query);
        }
        // Cleared on failure too, and before the handler is called, so a handler that looks at the
        // load finds it finished.
        load->m_Loading.store(false, std::memory_order_release);
        Answer(done, answer, error);
    });
    return load;
}
