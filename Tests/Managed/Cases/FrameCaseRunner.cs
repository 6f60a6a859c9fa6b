using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // Runs one table, a static method taking a CaseTable and returning the steps of a coroutine, on
    // an object that survives level loads; the test steps player frames until it finishes. A
    // derived runner prepares its probe before the table and hands over the probe's log.
    public abstract class FrameCaseRunner : MonoBehaviour
    {
        static CaseTable table;
        static List<string> faults = new List<string>();
        static bool finished;

        protected static void Begin<TRunner>(string className, string tableName) where TRunner : FrameCaseRunner
        {
            table = new CaseTable();
            faults.Clear();
            finished = false;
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
            TRunner runner = holder.AddComponent<TRunner>();
            runner.StartCoroutine(runner.Run((IEnumerator)method.Invoke(null, new object[] { table })));
        }

        public static bool Finished()
        {
            return finished;
        }

        protected static string FailureText(string log)
        {
            List<string> lines = new List<string>(table != null ? table.Failures : new string[0]);
            lines.AddRange(faults);
            if (table != null && table.Cases == 0 && faults.Count == 0)
                lines.Add("the table checked no case");
            if (lines.Count == 0)
                return "";
            lines.Add("the log of the table:\n" + log);
            return string.Join("\n", lines.ToArray());
        }

        // A step that yields an enumerator runs its steps first, as a part of the table.
        IEnumerator Run(IEnumerator steps)
        {
            Stack<IEnumerator> running = new Stack<IEnumerator>();
            running.Push(steps);
            while (running.Count > 0)
            {
                IEnumerator current = running.Peek();
                bool more;
                try
                {
                    more = current.MoveNext();
                }
                catch (Exception raised)
                {
                    faults.Add("the table raised " + raised);
                    break;
                }
                if (!more)
                    running.Pop();
                else if (current.Current is IEnumerator)
                    running.Push((IEnumerator)current.Current);
                else
                    yield return current.Current;
            }
            finished = true;
            Destroy(gameObject);
        }
    }
}
