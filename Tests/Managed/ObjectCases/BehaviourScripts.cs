using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Records its invocations and coroutine steps in a trace shared by all tickers.
    public class Ticker : MonoBehaviour
    {
        public static string trace = "";

        void Tick()
        {
            trace += "|tick";
        }

        void Tock()
        {
            trace += "|tock";
        }

        IEnumerator Count()
        {
            trace += "|count 0";
            yield return null;
            trace += "|count 1";
        }

        IEnumerator CountWith(object value)
        {
            trace += "|with " + (value == null ? "null" : value.ToString());
            yield return null;
            trace += "|with end";
        }

        IEnumerator Wait()
        {
            trace += "|wait";
            yield return new WaitForSeconds(1.5f);
            trace += "|waited";
        }

        IEnumerator Follow()
        {
            trace += "|follow";
            yield return StartCoroutine(Steps("inner", 2));
            trace += "|follow end";
        }

        // Yields the object, then ends.
        public static IEnumerator Yielding(string name, object yielded)
        {
            trace += "|" + name;
            yield return yielded;
            trace += "|" + name + " end";
        }

        public static IEnumerator Steps(string name, int count)
        {
            for (int i = 0; i < count; i++)
            {
                trace += "|" + name + " " + i;
                yield return null;
            }
            trace += "|" + name + " end";
        }
    }
}
