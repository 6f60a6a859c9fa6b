using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Runs one table, a static method taking a CaseTable and returning the steps of a coroutine;
    // the test steps player frames until it finishes, handing over the pointer the table asked
    // for before each frame.
    public class CameraCaseRunner : MonoBehaviour
    {
        static CaseTable table;
        static List<string> faults = new List<string>();
        static bool finished;

        public static void Begin(string className, string tableName)
        {
            table = new CaseTable();
            faults.Clear();
            finished = false;
            CameraProbe.ClearLog();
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
            CameraCaseRunner runner = holder.AddComponent<CameraCaseRunner>();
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
            lines.Add("the log of the table:\n" + CameraProbe.LogText());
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
}
