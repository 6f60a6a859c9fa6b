using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    public class Routines : MonoBehaviour
    {
        public static object yielded;
        public static Coroutine kept;
        public static bool neverYieldingGaveNull;

        void Update() { Trace.Add("Update"); }

        IEnumerator NextFrame()
        {
            Trace.Add("N0");
            yield return null;
            Trace.Add("N1");
        }

        IEnumerator Seconds()
        {
            yield return new WaitForSeconds(2.0f);
            Trace.Add("Seconds");
        }

        IEnumerator Fixed()
        {
            yield return new WaitForFixedUpdate();
            Trace.Add("Fixed");
        }

        IEnumerator EndOfFrame()
        {
            yield return new WaitForEndOfFrame();
            Trace.Add("EndOfFrame");
        }

        IEnumerator Inner()
        {
            Trace.Add("I0");
            yield return null;
            Trace.Add("I1");
        }

        IEnumerator Outer()
        {
            Trace.Add("O0");
            yield return StartCoroutine(Inner());
            Trace.Add("O1");
        }

        IEnumerator NeverYields()
        {
            Trace.Add("Never");
            yield break;
        }

        IEnumerator WaitForKept(string name)
        {
            yield return kept;
            Trace.Add(name);
        }

        IEnumerator YieldValue()
        {
            yield return yielded;
            Trace.Add("Value");
        }

        IEnumerator Throwing()
        {
            yield return null;
            throw new InvalidOperationException("step failed");
        }

        void StartNeverYielding()
        {
            neverYieldingGaveNull = StartCoroutine(NeverYields()) == null;
        }

        void StartTwoWaiters()
        {
            kept = StartCoroutine(Inner());
            StartCoroutine(WaitForKept("W1"));
            StartCoroutine(WaitForKept("W2"));
        }

        void KeepInner()
        {
            kept = StartCoroutine(Inner());
        }

        void StartWaiterOnKept()
        {
            StartCoroutine(WaitForKept("After"));
        }

        void StopByName(string name)
        {
            StopCoroutine(name);
        }

        void StopAll()
        {
            StopAllCoroutines();
        }
    }

    // Stands in for the download class: its first field is the native download.
    public class FakeDownload
    {
        public IntPtr native;
    }
}
