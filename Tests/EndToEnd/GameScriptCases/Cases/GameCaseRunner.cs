using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The game's tables: each starts with an empty log and no preferences, and counts the levels
    // loaded while it runs.
    public class GameCaseRunner : FrameCaseRunner
    {
        public static int LevelLoads { get; private set; }

        void OnLevelWasLoaded(int level)
        {
            LevelLoads++;
        }

        public static void Begin(string className, string tableName)
        {
            LevelLoads = 0;
            GameProbe.ClearLog();
            PlayerPrefs.DeleteAll();
            Begin<GameCaseRunner>(className, tableName);
        }

        public static string FailureText()
        {
            return FailureText(GameProbe.LogText());
        }
    }

    // Reaching the scripts' own fields and methods.
    public static class Members
    {
        const BindingFlags Any = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static;

        public static T Get<T>(object target, string field)
        {
            return (T)target.GetType().GetField(field, Any).GetValue(target);
        }

        public static void Set(object target, string field, object value)
        {
            target.GetType().GetField(field, Any).SetValue(target, value);
        }

        public static object Call(object target, string method, params object[] arguments)
        {
            try
            {
                return target.GetType().GetMethod(method, Any).Invoke(target, arguments);
            }
            catch (TargetInvocationException raised)
            {
                throw raised.InnerException;
            }
        }

        public static T Static<T>(Type type, string field)
        {
            return (T)type.GetField(field, Any).GetValue(null);
        }
    }
}
