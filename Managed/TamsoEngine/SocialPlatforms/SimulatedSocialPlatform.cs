using System;
using System.Collections.Generic;
using TamsoEngine.SocialPlatforms.Impl;

namespace TamsoEngine.SocialPlatforms
{
    // A social platform without an online service: everything lives in memory and every request
    // is answered at once from generated sample data. Requests other than Authenticate need the
    // local user authenticated; without it they log and never call back.
    public class SimulatedSocialPlatform : ISocialPlatform
    {
        static LocalUser m_LocalUser;
        static IComparer<IScore> s_ScoreOrder;

        readonly List<UserProfile> m_Friends = new List<UserProfile>();
        readonly List<UserProfile> m_Users = new List<UserProfile>();
        readonly List<AchievementDescription> m_AchievementDescriptions = new List<AchievementDescription>();
        readonly List<Achievement> m_Achievements = new List<Achievement>();
        readonly List<Leaderboard> m_Leaderboards = new List<Leaderboard>();
        Texture2D m_DefaultTexture;

        public ILocalUser localUser
        {
            get
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalUser();
                return m_LocalUser;
            }
        }

        bool VerifyUser()
        {
            if (localUser.authenticated)
                return true;
            Debug.LogMessage("Must authenticate first");
            return false;
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            if (!VerifyUser())
                return;
            List<UserProfile> found = new List<UserProfile>();
            foreach (string userID in userIDs)
            {
                foreach (UserProfile user in m_Users)
                {
                    if (user.id == userID)
                        found.Add(user);
                }
                foreach (UserProfile user in m_Friends)
                {
                    if (user.id == userID)
                        found.Add(user);
                }
            }
            callback(found.ToArray());
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Achievement achievement in m_Achievements)
            {
                if (achievement.id != id)
                    continue;
                // A lower report leaves the achievement as it is and reports nothing.
                if (achievement.percentCompleted > progress)
                {
                    Complete(callback, false);
                    return;
                }
                if (progress >= 100.0)
                    achievement.SetCompleted(true);
                achievement.SetHidden(false);
                achievement.SetLastReportedDate(DateTime.Now);
                achievement.percentCompleted = progress;
                Complete(callback, true);
                return;
            }
            foreach (AchievementDescription description in m_AchievementDescriptions)
            {
                if (description.id != id)
                    continue;
                m_Achievements.Add(new Achievement(id, progress, progress >= 100.0, false, DateTime.Now));
                Complete(callback, true);
                return;
            }
            Debug.LogErrorMessage("Achievement ID not found");
            Complete(callback, false);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (VerifyUser() && callback != null)
                callback(m_AchievementDescriptions.ToArray());
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (VerifyUser() && callback != null)
                callback(m_Achievements.ToArray());
        }

        public IAchievement CreateAchievement()
        {
            return new Achievement();
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id != board)
                    continue;
                List<IScore> scores = new List<IScore>(leaderboard.scores);
                scores.Add(new Score(board, score, localUser.id, DateTime.Now, score + " points", 0));
                leaderboard.SetScores(scores.ToArray());
                Complete(callback, true);
                return;
            }
            Debug.LogErrorMessage("Leaderboard not found");
            Complete(callback, false);
        }

        public void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            if (!VerifyUser())
                return;
            foreach (Leaderboard leaderboard in m_Leaderboards)
            {
                if (leaderboard.id != leaderboardID)
                    continue;
                SortScores(leaderboard);
                if (callback != null)
                    callback(leaderboard.scores);
                return;
            }
            Debug.LogErrorMessage("Leaderboard not found");
            if (callback != null)
                callback(new Score[0]);
        }

        public ILeaderboard CreateLeaderboard()
        {
            return new Leaderboard();
        }

        public void ShowAchievementsUI()
        {
            Debug.LogMessage("ShowAchievementsUI not implemented");
        }

        public void ShowLeaderboardUI()
        {
            Debug.LogMessage("ShowLeaderboardUI not implemented");
        }

        public void Authenticate(ILocalUser user, Action<bool> callback)
        {
            LocalUser local = (LocalUser)user;
            m_DefaultTexture = CreateDummyTexture(32, 32);
            PopulateStaticData();
            local.SetAuthenticated(true);
            local.SetUnderage(false);
            local.SetUserID("1000");
            local.SetUserName("Player");
            local.SetImage(m_DefaultTexture);
            Complete(callback, true);
        }

        public void LoadFriends(ILocalUser user, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            ((LocalUser)user).SetFriends(m_Friends.ToArray());
            Complete(callback, true);
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            Leaderboard leaderboard = (Leaderboard)board;
            foreach (Leaderboard stored in m_Leaderboards)
            {
                if (stored.id != leaderboard.id)
                    continue;
                leaderboard.SetTitle(stored.title);
                leaderboard.SetScores(stored.scores);
                leaderboard.SetMaxRange((uint)stored.scores.Length);
            }
            SortScores(leaderboard);
            SetLocalPlayerScore(leaderboard);
            Complete(callback, true);
        }

        // Every load completes at once: the board's own flag, false.
        public bool GetLoading(ILeaderboard board)
        {
            if (!VerifyUser())
                return false;
            return ((Leaderboard)board).ownLoadingFlag;
        }

        static void Complete(Action<bool> callback, bool result)
        {
            if (callback != null)
                callback(result);
        }

        // Ranks by value, highest first; the scores keep their order.
        static void SortScores(Leaderboard board)
        {
            if (s_ScoreOrder == null)
                s_ScoreOrder = new HighestFirst();
            List<IScore> sorted = new List<IScore>(board.scores);
            sorted.Sort(s_ScoreOrder);
            for (int i = 0; i < sorted.Count; ++i)
                ((Score)sorted[i]).SetRank(i + 1);
        }

        void SetLocalPlayerScore(Leaderboard board)
        {
            foreach (IScore score in board.scores)
            {
                if (score.userID == localUser.id)
                {
                    board.SetLocalUserScore(score);
                    return;
                }
            }
        }

        void PopulateStaticData()
        {
            m_Friends.Add(new UserProfile("Ada", "1001", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Bo", "1002", true, UserState.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Cy", "1003", true, UserState.Online, m_DefaultTexture));
            m_Users.Add(new UserProfile("Dee", "1004", false, UserState.Offline, m_DefaultTexture));
            m_Users.Add(new UserProfile("Eli", "1005", false, UserState.Offline, m_DefaultTexture));

            m_AchievementDescriptions.Add(new AchievementDescription("Achievement01", "First achievement", m_DefaultTexture,
                                                                     "Get first achievement", "Received first achievement", false, 10));
            m_AchievementDescriptions.Add(new AchievementDescription("Achievement02", "Second achievement", m_DefaultTexture,
                                                                     "Get second achievement", "Received second achievement", false, 20));
            m_AchievementDescriptions.Add(new AchievementDescription("Achievement03", "Third achievement", m_DefaultTexture,
                                                                     "Get third achievement", "Received third achievement", false, 15));

            Leaderboard board = new Leaderboard();
            board.SetTitle("High Scores");
            board.id = "Leaderboard01";
            DateTime yesterday = DateTime.Now.AddDays(-1);
            board.SetScores(new Score[]
            {
                new Score("Leaderboard01", 300, "1001", yesterday, "300 points", 1),
                new Score("Leaderboard01", 255, "1002", yesterday, "255 points", 2),
                new Score("Leaderboard01", 55, "1003", yesterday, "55 points", 3),
                new Score("Leaderboard01", 10, "1004", yesterday, "10 points", 4)
            });
            m_Leaderboards.Add(board);
        }

        static Texture2D CreateDummyTexture(int width, int height)
        {
            Texture2D texture = new Texture2D(width, height);
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                    texture.SetPixel(x, y, (x & y) > 0 ? Color.White : Color.Gray);
            }
            texture.Apply();
            return texture;
        }

        sealed class HighestFirst : IComparer<IScore>
        {
            public int Compare(IScore first, IScore second)
            {
                return second.value.CompareTo(first.value);
            }
        }
    }
}
