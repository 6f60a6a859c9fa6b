using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using TamsoEngine;
using TamsoEngine.SocialPlatforms;
using TamsoEngine.SocialPlatforms.GameCenter;
using TamsoEngine.SocialPlatforms.Impl;

namespace TamsoAppTests
{
    // Uses the social facade over the GameCenter platform the way scripts do. Each callback adds
    // one entry to the record, with the thread it ran on ("main" or "worker").
    public static class SocialReader
    {
        static readonly object s_Lock = new object();
        static readonly List<string> s_Calls = new List<string>();
        static int s_MainThread;
        static Leaderboard s_Board;

        static void Add(string entry)
        {
            lock (s_Lock)
            {
                string thread = System.Threading.Thread.CurrentThread.ManagedThreadId == s_MainThread ? "main" : "worker";
                s_Calls.Add(entry + "@" + thread);
            }
        }

        // A fresh start: no active platform and no local user.
        public static void Begin()
        {
            s_MainThread = System.Threading.Thread.CurrentThread.ManagedThreadId;
            lock (s_Lock)
                s_Calls.Clear();
            Social.Active = null;
            typeof(GameCenterPlatform).GetField("m_LocalUser", BindingFlags.Static | BindingFlags.NonPublic).SetValue(null, null);
            s_Board = null;
        }

        public static string Take()
        {
            lock (s_Lock)
            {
                string text = string.Join("|", s_Calls.ToArray());
                s_Calls.Clear();
                return text;
            }
        }

        static string User(ILocalUser user)
        {
            return user.id + " " + user.userName + " " + user.authenticated + " " + user.underage + " " + user.state + " " + user.friends.Length +
                   " " + (user.image == null ? "none" : user.image.width + "x" + user.image.height);
        }

        // The local user read twice, and whether both reads gave one object.
        public static string LocalUser()
        {
            ILocalUser first = Social.localUser;
            return User(first) + "|" + (Social.localUser == first) + "|" + (Social.Active is GameCenterPlatform);
        }

        public static string Authenticate()
        {
            Social.localUser.Authenticate(success => Add("Authenticate " + success + " " + User(Social.localUser)));
            return Take();
        }

        public static string LoadFriends()
        {
            Social.localUser.LoadFriends(success =>
            {
                string names = "";
                foreach (IUserProfile friend in Social.localUser.friends)
                    names += friend.userName + ";";
                Add("Friends " + success + " " + names);
            });
            return Take();
        }

        public static string LoadUsers(string ids)
        {
            Social.LoadUsers(ids.Split(','), users =>
            {
                string names = "";
                foreach (IUserProfile user in users)
                    names += user.id + " " + user.userName + " " + user.isFriend + ";";
                Add("Users " + names);
            });
            return Take();
        }

        public static string LoadAchievements()
        {
            Social.LoadAchievements(achievements =>
            {
                string text = "";
                foreach (IAchievement a in achievements)
                    text += a.id + " " + a.percentCompleted.ToString(CultureInfo.InvariantCulture) + " " + a.completed + ";";
                Add("Achievements " + achievements.Length + " " + text);
            });
            return Take();
        }

        public static string LoadDescriptions()
        {
            Social.LoadAchievementDescriptions(descriptions =>
            {
                string text = "";
                foreach (IAchievementDescription d in descriptions)
                    text += d.id + " " + d.points + " " + (d.image == null ? "none" : d.image.width + "x" + d.image.height) + ";";
                Add("Descriptions " + text);
            });
            return Take();
        }

        public static string ReportProgress(string id, double progress)
        {
            Social.ReportProgress(id, progress, success => Add("Progress " + id + " " + success));
            return Take();
        }

        public static string ReportScore(long score, string board)
        {
            Social.ReportScore(score, board, success => Add("Score " + score + " " + success));
            return Take();
        }

        static string Scores(IScore[] scores)
        {
            string text = "";
            foreach (IScore s in scores)
                text += s.userID + " " + s.value + " #" + s.rank + ";";
            return text;
        }

        public static string LoadScoresByID(string board)
        {
            Social.LoadScores(board, scores => Add("Scores " + Scores(scores)));
            return Take();
        }

        // Loads the board, with the users as its filter when some are given.
        public static string LoadBoard(string id, string users, int from, int count)
        {
            if (s_Board == null)
                s_Board = (Leaderboard)Social.CreateLeaderboard();
            s_Board.id = id;
            s_Board.range = new TamsoEngine.SocialPlatforms.Range(from, count);
            if (users.Length > 0)
                s_Board.SetUserFilter(users.Split(','));
            s_Board.LoadScores(success => Add("Board " + success + " " + Board()));
            return Take();
        }

        public static string Board()
        {
            return s_Board.title + " " + s_Board.maxRange + " " + Scores(s_Board.scores) + " local " + s_Board.localUserScore.userID + " " +
                   s_Board.localUserScore.value;
        }

        public static string Loading()
        {
            return s_Board.loading.ToString();
        }

        public static string NewPlatformSharesTheUser()
        {
            ISocialPlatform before = Social.Active;
            ILocalUser user = Social.localUser;
            Social.Active = null;
            ISocialPlatform after = Social.Active;
            return (before != after) + " " + (after is GameCenterPlatform) + " " + (Social.localUser == user);
        }

        // The score and the date converted from native records.
        public static string Conversions(int low, int high, int seconds)
        {
            Type record = typeof(GameCenterPlatform).Assembly.GetType("TamsoEngine.SocialPlatforms.GameCenter.GcScoreData");
            object data = Activator.CreateInstance(record);
            record.GetField("m_ValueLow").SetValue(data, low);
            record.GetField("m_ValueHigh").SetValue(data, high);
            record.GetField("m_Date").SetValue(data, seconds);
            Score score = (Score)record.GetMethod("ToScore").Invoke(data, null);
            return score.value + " " + score.date.ToString("yyyy-MM-dd HH:mm:ss", CultureInfo.InvariantCulture) + " " + score.date.Kind;
        }
    }
}

namespace TamsoAppTests
{
    // The simulated platform as a script uses it after choosing it as the active platform.
    public static class SimulatedSocialReader
    {
        static readonly List<string> s_Calls = new List<string>();

        static string Take()
        {
            string text = string.Join("|", s_Calls.ToArray());
            s_Calls.Clear();
            return text;
        }

        static string Scores(IScore[] scores)
        {
            string text = "";
            foreach (IScore s in scores)
                text += s.value + "#" + s.rank + ";";
            return text;
        }

        static string Achievements()
        {
            string text = "";
            Social.LoadAchievements(achievements =>
            {
                foreach (IAchievement a in achievements)
                    text += a.id + " " + a.percentCompleted.ToString(CultureInfo.InvariantCulture) + " " + a.completed + ";";
            });
            return text;
        }

        // The whole walk: before and after authenticating, friends, users, achievements and the
        // sample board; one part per step.
        public static string Walk()
        {
            typeof(SimulatedSocialPlatform).GetField("m_LocalUser", BindingFlags.Static | BindingFlags.NonPublic).SetValue(null, null);
            SimulatedSocialPlatform platform = new SimulatedSocialPlatform();
            Social.Active = platform;
            List<string> parts = new List<string>();

            Social.LoadAchievements(achievements => s_Calls.Add("early"));
            Social.localUser.LoadFriends(success => s_Calls.Add("early friends"));
            parts.Add("before:" + Take());

            Social.localUser.Authenticate(success => s_Calls.Add("authenticated " + success + " " + Social.localUser.authenticated + " " +
                                                                  Social.localUser.image.width + "x" + Social.localUser.image.height +
                                                                  " " + Social.localUser.image.GetPixel(1, 1).r.ToString(CultureInfo.InvariantCulture) +
                                                                  " " + Social.localUser.image.GetPixel(1, 2).r.ToString(CultureInfo.InvariantCulture)));
            parts.Add(Take());
            Social.localUser.LoadFriends(success => s_Calls.Add("friends " + success + " " + Social.localUser.friends.Length));
            string firstFriend = Social.localUser.friends[0].id;
            Social.LoadUsers(new[] { firstFriend }, users => s_Calls.Add("users " + users.Length + " " + users[0].isFriend));
            parts.Add(Take());

            Social.ReportProgress("Achievement01", 50.0, success => s_Calls.Add("50 " + success));
            parts.Add(Take() + " " + Achievements());
            Social.ReportProgress("Achievement01", 100.0, success => s_Calls.Add("100 " + success));
            parts.Add(Take() + " " + Achievements());
            Social.ReportProgress("Achievement01", 30.0, success => s_Calls.Add("30 " + success));
            parts.Add(Take() + " " + Achievements());
            Social.ReportProgress("Nothing", 30.0, success => s_Calls.Add("unknown " + success));
            parts.Add(Take());

            ILeaderboard board = Social.CreateLeaderboard();
            board.id = "Leaderboard01";
            board.LoadScores(success => s_Calls.Add("board " + success + " " + Scores(board.scores) + " " + board.maxRange));
            parts.Add(Take());
            Social.ReportScore(400, "Leaderboard01", success => s_Calls.Add("reported " + success));
            board.LoadScores(success => s_Calls.Add("again " + Scores(board.scores) + " local " + board.localUserScore.value));
            parts.Add(Take() + " loading " + board.loading);
            Social.LoadScores("Missing", scores => s_Calls.Add("missing " + scores.Length));
            parts.Add(Take());
            Social.Active = null;
            return string.Join("|", parts.ToArray());
        }
    }
}
