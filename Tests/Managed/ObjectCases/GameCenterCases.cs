using System;
using System.Collections.Generic;
using System.Reflection;
using TamsoEngine;
using TamsoEngine.SocialPlatforms.GameCenter;

namespace TamsoTests
{
    // Receives the game service's answers in place of GameCenterPlatform's callbacks.
    public static class GameCenterAnswers
    {
        public static List<string> calls = new List<string>();

        public static void AuthenticateCallbackWrapper(int result) { calls.Add("Authenticate " + result); }
        public static void FriendsCallbackWrapper(int result) { calls.Add("Friends " + result); }
        public static void TriggerFriendsCallbackWrapper(int result) { calls.Add("TriggerFriends " + result); }
        public static void TriggerUsersCallbackWrapper() { calls.Add("TriggerUsers"); }
        public static void LeaderboardCallbackWrapper(int result) { calls.Add("Leaderboard " + result); }
        public static void ScoreCallbackWrapper(int result) { calls.Add("Score " + result); }
        public static void TriggerResetAchievementCallback(int result) { calls.Add("Reset " + result); }
        public static void ClearAchievementDescriptions(int count) { calls.Add("ClearDescriptions " + count); }
        public static void TriggerAchievementDescriptionCallback() { calls.Add("Descriptions"); }
        public static void AchievementCallbackWrapper(object achievements) { calls.Add("Achievements"); }
        public static void ScoreLoaderCallbackWrapper(object scores) { calls.Add("Scores"); }

        public static string Take()
        {
            string text = string.Join("|", calls.ToArray());
            calls.Clear();
            return text;
        }
    }

    // The GameCenter calls over a device without GameKit and over a test service.
    public static class GameCenterCases
    {
        static object Platform(string method, params object[] arguments)
        {
            return Invoke(typeof(GameCenterPlatform), null, method, arguments);
        }

        static object Board(GcLeaderboard board, string method, params object[] arguments)
        {
            return Invoke(typeof(GcLeaderboard), board, method, arguments);
        }

        static object Invoke(Type type, object target, string method, object[] arguments)
        {
            BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Public | (target == null ? BindingFlags.Static : BindingFlags.Instance);
            try
            {
                return type.GetMethod(method, flags).Invoke(target, arguments);
            }
            catch (TargetInvocationException exception)
            {
                throw exception.InnerException;
            }
        }

        // A loader wrapping no board, as the platform makes them.
        static GcLeaderboard NewLoader()
        {
            return (GcLeaderboard)Activator.CreateInstance(typeof(GcLeaderboard), BindingFlags.Instance | BindingFlags.NonPublic, null,
                                                           new object[] { null }, null);
        }

        static IntPtr Record(GcLeaderboard board)
        {
            return (IntPtr)typeof(GcLeaderboard).GetField("m_InternalLeaderboard", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(board);
        }

        static void Begin()
        {
            AssetProbe.ClearAnswers();
            AssetProbe.SetGameCenterAnswers(typeof(GameCenterAnswers));
            GameCenterAnswers.calls.Clear();
        }

        static void End()
        {
            AssetProbe.UseTestGameCenter(false);
            AssetProbe.SetGameCenterAnswers(null);
            AssetProbe.ClearAnswers();
        }

        public static void WithoutGameKit(CaseTable t)
        {
            Begin();
            try
            {
                Platform("Internal_Authenticate");
                t.Text("authenticating answers 0 at once", GameCenterAnswers.Take(), "Authenticate 0");
                t.True("nobody is authenticated", !(bool)Platform("Internal_Authenticated"));
                t.Text("the user name is empty", (string)Platform("Internal_UserName"), "");
                t.Text("and so is the ID", (string)Platform("Internal_UserID"), "");
                t.True("no underage flag", !(bool)Platform("Internal_Underage"));

                ObjectProbe.ClearLog();
                Platform("Internal_LoadFriends");
                t.Text("friends before authenticating", ObjectProbe.LogText(), "Must authenticate first\n");
                t.Text("are answered 0 at once", GameCenterAnswers.Take(), "Friends 0");

                Texture2D first = (Texture2D)Platform("Internal_UserImage");
                Texture2D second = (Texture2D)Platform("Internal_UserImage");
                t.True("the image before authenticating is a placeholder", first != null && first.width == 76 && first.height == 76);
                t.True("made anew each time", first != second);

                Platform("Internal_ReportScore", 10L, "board");
                Platform("Internal_ResetAllAchievements");
                Platform("Internal_LoadAchievementDescriptions");
                t.Text("the failures come through the queue", GameCenterAnswers.Take(), "");
                for (int frame = 0; frame < 4; frame++)
                    AssetProbe.EndFrame();
                t.Text("one per frame", GameCenterAnswers.Take(), "Score 0|Reset 0|ClearDescriptions 0|Descriptions");

                GcLeaderboard board = NewLoader();
                Board(board, "Internal_LoadScores", "board", 1, 10, 0, 2);
                t.True("a leaderboard load keeps a record", Record(board) != IntPtr.Zero);
                t.True("that is not loading", !(bool)Board(board, "Loading"));
                AssetProbe.EndFrame();
                t.Text("and fails through the queue", GameCenterAnswers.Take(), "Leaderboard 0");
                Board(board, "Dispose");
                t.True("disposing clears the field", Record(board) == IntPtr.Zero);
                Board(board, "Dispose");
                t.True("twice only clears it again", Record(board) == IntPtr.Zero);
                DestroyAll(first, second);
            }
            finally
            {
                End();
            }
        }

        static void DestroyAll(params TamsoEngine.Object[] objects)
        {
            foreach (TamsoEngine.Object o in objects)
                TamsoEngine.Object.DestroyImmediate(o);
        }

        public static void WithService(CaseTable t)
        {
            Begin();
            AssetProbe.UseTestGameCenter(true);
            try
            {
                Platform("Internal_Authenticate");
                t.Text("the service's answer waits for the frame's end", GameCenterAnswers.Take(), "");
                t.Equal("one request", AssetProbe.GameCenterRequests(), 1);
                AssetProbe.EndFrame();
                t.Text("then reaches the callback", GameCenterAnswers.Take(), "Authenticate 1");
                Platform("Internal_Authenticate");
                t.Text("authenticated, it answers 1 at once", GameCenterAnswers.Take(), "Authenticate 1");
                t.Equal("without a request", AssetProbe.GameCenterRequests(), 1);
                t.Text("the player's name", (string)Platform("Internal_UserName"), "TestPlayer");
                t.Text("and ID", (string)Platform("Internal_UserID"), "G:1001");
                Texture2D image = (Texture2D)Platform("Internal_UserImage");
                t.True("the image is kept while authenticated", image != null && (Texture2D)Platform("Internal_UserImage") == image);
                DestroyAll(image);

                AssetProbe.QueueAnswer("TriggerUsersCallbackWrapper", -1000);
                AssetProbe.QueueAnswer("ScoreCallbackWrapper", 0);
                AssetProbe.EndFrame();
                t.Text("-1000 calls without argument, one a frame", GameCenterAnswers.Take(), "TriggerUsers");
                AssetProbe.EndFrame();
                t.Text("0 is passed", GameCenterAnswers.Take(), "Score 0");
                AssetProbe.EndFrame();
                t.Text("an empty queue calls nothing", GameCenterAnswers.Take(), "");

                GcLeaderboard board = NewLoader();
                Board(board, "Internal_LoadScores", "board", 1, 10, 0, 2);
                t.True("the platform's board is loading", (bool)Board(board, "Loading"));
                Board(board, "Internal_LoadScoresWithUsers", "board", 2, new[] { "G:1", "G:2" });
                t.Equal("a second load releases the first board", AssetProbe.LiveLeaderboards(), 1);
                Board(board, "Dispose");
                t.Equal("disposing releases the second", AssetProbe.LiveLeaderboards(), 0);
                t.True("and the field is clear", !(bool)Board(board, "Loading"));
            }
            finally
            {
                End();
            }
        }
    }
}
