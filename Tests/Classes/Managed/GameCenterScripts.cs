using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.InteropServices;
using TamsoEngine;

namespace TamsoAppTests
{
    // The records of the GameCenter answers, as the social platform lays them out.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public Texture2D image;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementDescriptionData
    {
        public string identifier;
        public string title;
        public Texture2D image;
        public string achievedDescription;
        public string unachievedDescription;
        public int hidden;
        public int points;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string identifier;
        public double percentCompleted;
        public int completed;
        public int hidden;
        public int lastReportedDate;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string category;
        public long value;
        public int date;
        public string formattedValue;
        public string playerID;
        public int rank;
    }

    // Receives the GameCenter glue's answers in place of GameCenterPlatform; every call is one
    // entry of the record, with the thread it came on ("main" or "worker").
    public static class GameCenterAnswers
    {
        static readonly object s_Lock = new object();
        static readonly List<string> s_Calls = new List<string>();
        public static int mainThread;

        static void Add(string entry)
        {
            lock (s_Lock)
            {
                string thread = System.Threading.Thread.CurrentThread.ManagedThreadId == mainThread ? "main" : "worker";
                s_Calls.Add(entry + "@" + thread);
            }
        }

        public static void Begin()
        {
            mainThread = System.Threading.Thread.CurrentThread.ManagedThreadId;
            lock (s_Lock)
                s_Calls.Clear();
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

        static string Image(Texture2D image)
        {
            return image == null ? "none" : image.width + "x" + image.height;
        }

        static string Number(double value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string Score(GcScoreData s)
        {
            return s.category + " " + s.playerID + " " + s.value + " '" + s.formattedValue + "' #" + s.rank;
        }

        public static void AuthenticateCallbackWrapper(int result) { Add("Authenticate " + result); }
        public static void FriendsCallbackWrapper(int result) { Add("Friends " + result); }
        public static void ClearFriends(int count) { Add("ClearFriends " + count); }
        public static void ClearUsers(int count) { Add("ClearUsers " + count); }
        public static void SetFriends(GcUserProfileData data, int index) { Add("SetFriends " + index + " " + data.userName + " " + data.userID + " " + data.isFriend + " " + Image(data.image)); }
        public static void SetUser(GcUserProfileData data, int index) { Add("SetUser " + index + " " + data.userName + " " + data.userID + " " + data.isFriend + " " + Image(data.image)); }
        public static void SetFriendImage(Texture2D image, int index) { Add("SetFriendImage " + index + " " + Image(image)); }
        public static void SetUserImage(Texture2D image, int index) { Add("SetUserImage " + index + " " + Image(image)); }
        public static void TriggerFriendsCallbackWrapper(int result) { Add("TriggerFriends " + result); }
        public static void TriggerUsersCallbackWrapper() { Add("TriggerUsers"); }
        public static void ClearAchievementDescriptions(int count) { Add("ClearDescriptions " + count); }
        public static void SetAchievementDescription(GcAchievementDescriptionData d, int index)
        {
            Add("SetDescription " + index + " " + d.identifier + " " + d.title + " " + d.achievedDescription + "/" + d.unachievedDescription + " " + d.hidden + " " + d.points + " " + Image(d.image));
        }
        public static void SetAchievementDescriptionImage(Texture2D image, int index) { Add("SetDescriptionImage " + index + " " + Image(image)); }
        public static void TriggerAchievementDescriptionCallback() { Add("Descriptions"); }
        public static void AchievementCallbackWrapper(GcAchievementData[] achievements)
        {
            List<string> texts = new List<string>();
            foreach (GcAchievementData a in achievements)
                texts.Add(a.identifier + " " + Number(a.percentCompleted) + " " + a.completed + " " + a.hidden + " " + a.lastReportedDate);
            Add("Achievements [" + string.Join(",", texts.ToArray()) + "]");
        }
        public static void ProgressCallbackWrapper(int result) { Add("Progress " + result); }
        public static void TriggerResetAchievementCallback(int result) { Add("Reset " + result); }
        public static void ScoreCallbackWrapper(int result) { Add("Score " + result); }
        public static void ScoreLoaderCallbackWrapper(GcScoreData[] scores)
        {
            List<string> texts = new List<string>();
            foreach (GcScoreData s in scores)
                texts.Add(Score(s));
            Add("Scores [" + string.Join(",", texts.ToArray()) + "]");
        }
        public static void LeaderboardCallbackWrapper(int result) { Add("Leaderboard " + result); }

        // Stands in for the social platform's GcLeaderboard: the glue hands it the results.
        public class Board
        {
            public void SetScores(GcScoreData[] scores)
            {
                List<string> texts = new List<string>();
                foreach (GcScoreData s in scores)
                    texts.Add(Score(s));
                Add("SetScores [" + string.Join(",", texts.ToArray()) + "]");
            }
            public void SetLocalScore(GcScoreData score) { Add("SetLocalScore " + Score(score)); }
            public void SetMaxRange(uint range) { Add("SetMaxRange " + range.GetType().FullName + " " + range); }
            public void SetTitle(string title) { Add("SetTitle " + title); }
        }

        public static Board NewBoard() { return new Board(); }
    }
}
