using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Runs one table, a static method taking a CaseTable and returning the steps of a coroutine, on
    // an object that survives level loads; the test steps player frames until it finishes.
    public class GameCaseRunner : MonoBehaviour
    {
        static CaseTable table;
        static List<string> faults = new List<string>();
        static bool finished;

        // The levels loaded while the table runs.
        public static int LevelLoads { get; private set; }

        void OnLevelWasLoaded(int level)
        {
            LevelLoads++;
        }

        public static void Begin(string className, string tableName)
        {
            table = new CaseTable();
            faults.Clear();
            finished = false;
            LevelLoads = 0;
            GameProbe.ClearLog();
            PlayerPrefs.DeleteAll();
            Time.captureFramerate = 50;
            Type type = Type.GetType("TamsoTests." + className);
            MethodInfo method = type != null ? type.GetMethod(tableName) : null;
            if (method == null)
            {
                faults.Add("no table " + className + "." + tableName);
                finished = true;
                return;
            }
            GameObject holder = new GameObject("Case Runner");
            DontDestroyOnLoad(holder);
            GameCaseRunner runner = holder.AddComponent<GameCaseRunner>();
            runner.StartCoroutine(runner.Run((IEnumerator)method.Invoke(null, new object[] { table })));
        }

        public static bool Finished()
        {
            return finished;
        }

        public static string FailureText()
        {
            List<string> lines = new List<string>(table != null ? table.Failures : new string[0]);
            lines.AddRange(faults);
            if (table != null && table.Cases == 0 && faults.Count == 0)
                lines.Add("the table checked no case");
            if (lines.Count == 0)
                return "";
            lines.Add("the log of the table:\n" + GameProbe.LogText());
            return string.Join("\n", lines.ToArray());
        }

        // A step that yields an enumerator runs its steps first, as a part of the table.
        IEnumerator Run(IEnumerator table)
        {
            Stack<IEnumerator> running = new Stack<IEnumerator>();
            running.Push(table);
            while (running.Count > 0)
            {
                IEnumerator steps = running.Peek();
                bool more;
                try
                {
                    more = steps.MoveNext();
                }
                catch (Exception raised)
                {
                    faults.Add("the table raised " + raised);
                    break;
                }
                if (!more)
                    running.Pop();
                else if (steps.Current is IEnumerator)
                    running.Push((IEnumerator)steps.Current);
                else
                    yield return steps.Current;
            }
            finished = true;
            Destroy(gameObject);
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
