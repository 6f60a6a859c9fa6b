using System;
using System.Collections;
using System.Reflection;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Behaviours switched on and off, delayed invocation, coroutines and printing, run over the
    // table's delayed calls: ObjectProbe.RunDelayedCalls advances the clock one second and runs
    // the calls due after the update.
    public static class BehaviourCases
    {
        const int FixedStepPass = 1;
        const int AfterUpdatePass = 2;
        const int FrameStartAndEndPasses = 4 | 32;

        static Ticker NewTicker(string name)
        {
            Ticker.trace = "";
            return new GameObject(name, typeof(Ticker)).GetComponent<Ticker>();
        }

        public static void Enabling(CaseTable t)
        {
            GameObject holder = new GameObject("Holder", typeof(Camera), typeof(Receiver));
            Camera camera = holder.camera;
            t.True("a new behaviour is enabled", camera.enabled && ObjectProbe.IsEnabled(camera));
            camera.enabled = false;
            t.True("setting reaches the component", !ObjectProbe.IsEnabled(camera) && !camera.enabled);
            ObjectProbe.SetEnabled(camera, true);
            t.True("reading follows the component", camera.enabled);
            Receiver script = holder.GetComponent<Receiver>();
            script.enabled = false;
            t.True("a script component too", !ObjectProbe.IsEnabled(script) && !script.enabled);

            Behaviour other = (Behaviour)ObjectProbe.WrapperWithIDOf(camera, holder.transform);
            t.Raises<NullReferenceException>("a wrapper of another class", "", () => { bool read = other.enabled; });
            t.Raises<NullReferenceException>("setting through it", "", () => other.enabled = true);
            Object.DestroyImmediate(holder);
            t.Raises<NullReferenceException>("a destroyed behaviour", "", () => { bool read = camera.enabled; });
            t.Raises<NullReferenceException>("setting a destroyed one", "", () => camera.enabled = true);
        }

        public static void Invocation(CaseTable t)
        {
            Ticker ticker = NewTicker("Invoker");
            ticker.Invoke("Tick", 0.0f);
            t.Text("a zero delay does not run inside the call", Ticker.trace, "");
            ObjectProbe.RunDelayedPasses(FrameStartAndEndPasses);
            t.Text("nor in the frame's start and end passes", Ticker.trace, "");
            ObjectProbe.RunDelayedPasses(FixedStepPass);
            t.Text("but in the next fixed-step pass", Ticker.trace, "|tick");
            t.True("once run it is no longer pending", !ticker.IsInvoking("Tick") && !ticker.IsInvoking());

            ticker.Invoke("Tock", 0.0f);
            ObjectProbe.RunDelayedPasses(AfterUpdatePass);
            t.Text("or the pass after the update", Ticker.trace, "|tick|tock");

            Ticker.trace = "";
            ticker.InvokeRepeating("Tick", 1.0f, 0.0f);
            t.True("a repeat rate of 0 is pending like Invoke", ticker.IsInvoking("Tick"));
            ObjectProbe.RunDelayedCalls();
            ObjectProbe.RunDelayedCalls();
            t.Text("and runs once", Ticker.trace, "|tick");

            Ticker.trace = "";
            ticker.InvokeRepeating("Tock", 1.0f, 1.0f);
            ObjectProbe.RunDelayedCalls();
            ObjectProbe.RunDelayedCalls();
            ObjectProbe.RunDelayedCalls();
            t.Text("a repeating invocation runs at every repeat", Ticker.trace, "|tock|tock|tock");
            ticker.CancelInvoke("tock");
            t.True("a name differing in case cancels nothing", ticker.IsInvoking("Tock"));
            ticker.CancelInvoke("Tock");
            t.True("the exact name cancels it", !ticker.IsInvoking("Tock"));

            int before = ObjectProbe.DelayedCallCount();
            foreach (float rate in new[] { 0.000001f, 0.00001f, -1.0f })
            {
                t.Raises<TamsoException>("repeat rate " + rate, "Invoke repeat rate has to be larger than 0.00001F)",
                                         () => ticker.InvokeRepeating("Tick", 1.0f, rate));
            }
            t.Equal("a refused rate queues nothing", ObjectProbe.DelayedCallCount(), before);

            ticker.Invoke("Missing", 0.0f);
            ObjectProbe.ClearLog();
            Ticker.trace = "";
            ObjectProbe.RunDelayedCalls();
            t.Text("an unknown name does nothing when due", Ticker.trace + ObjectProbe.LogText(), "");

            ticker.Invoke("Tick", 5.0f);
            ticker.InvokeRepeating("Tock", 5.0f, 1.0f);
            ticker.enabled = false;
            t.True("pending whatever the enabled flag", ticker.IsInvoking("Tick") && ticker.IsInvoking());
            ticker.CancelInvoke();
            t.True("CancelInvoke() cancels all of them", !ticker.IsInvoking());
            ticker.Invoke("Tick", 0.0f);
            ObjectProbe.RunDelayedCalls();
            t.Text("a disabled script is invoked all the same", Ticker.trace, "|tick");

            // Delays that are not numbers count as zero ones: the calls stay in time order, so a
            // due call queued behind them and a far one still runs.
            Ticker.trace = "";
            ticker.Invoke("Tock", 1.0e9f);
            ticker.Invoke("Tick", float.NaN);
            ticker.Invoke("Tick", float.NaN);
            ticker.Invoke("Tick", 0.5f);
            ObjectProbe.RunDelayedCalls();
            t.Text("NaN delays and a due call behind a far one", Ticker.trace, "|tick|tick|tick");
            ticker.CancelInvoke();

            Ticker gone = NewTicker("Gone");
            Object.DestroyImmediate(gone.gameObject);
            t.Raises<NullReferenceException>("Invoke on a destroyed script", "", () => gone.Invoke("Tick", 1.0f));
            t.Raises<NullReferenceException>("IsInvoking on a destroyed script", "", () => gone.IsInvoking());
            t.Raises<NullReferenceException>("CancelInvoke on a destroyed script", "", () => gone.CancelInvoke("Tick"));
            Object.DestroyImmediate(ticker.gameObject);
        }

        static FieldInfo RecordField(Type type)
        {
            for (; type != null; type = type.BaseType)
            {
                FieldInfo field = type.GetField("m_Ptr", BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public |
                                                         BindingFlags.DeclaredOnly);
                if (field != null)
                    return field;
            }
            return null;
        }

        // A script can write the record address a Coroutine, WWW or AsyncOperation holds through
        // reflection. Where record addresses are checked, a coroutine yielding one whose address
        // is forged does what one yielding an object without a record does: a Coroutine or a WWW
        // of no record ends the routine, an AsyncOperation of none is a wait for the next pass;
        // the yield of a real Coroutine still waits for it.
        public static void ForgedYields(CaseTable t)
        {
            Ticker ticker = NewTicker("Yielder");
            Coroutine real = ticker.StartCoroutine(Ticker.Steps("inner", 1));
            ticker.StartCoroutine(Ticker.Yielding("waits", real));
            foreach (Type type in new[] { typeof(Coroutine), typeof(WWW), typeof(AsyncOperation) })
            {
                object forged = System.Runtime.Serialization.FormatterServices.GetUninitializedObject(type);
                GC.SuppressFinalize(forged);
                RecordField(type).SetValue(forged, new IntPtr(0x1000));
                ticker.StartCoroutine(Ticker.Yielding(type.Name, forged));
            }
            ObjectProbe.RunDelayedCalls();
            ObjectProbe.RunDelayedCalls();
            t.Text("the forged records are waited on as none", Ticker.trace,
                   "|inner 0|waits|Coroutine|WWW|AsyncOperation|inner end|waits end|AsyncOperation end");
            Object.DestroyImmediate(ticker.gameObject);
        }

        public static void Coroutines(CaseTable t)
        {
            Ticker ticker = NewTicker("Runner");
            Coroutine running = ticker.StartCoroutine(Ticker.Steps("a", 1));
            t.Text("the first step runs inside the call", Ticker.trace, "|a 0");
            t.True("a suspended routine gives its handle", running != null);
            t.True("an enumerator that ends in its first step gives null", ticker.StartCoroutine(Ticker.Steps("b", 0)) == null);
            ObjectProbe.RunDelayedCalls();
            t.Text("the next step runs in the next pass", Ticker.trace, "|a 0|b end|a end");

            Ticker.trace = "";
            t.True("by name", ticker.StartCoroutine("Count") != null);
            ObjectProbe.ClearLog();
            t.True("by name without a value passes null", ticker.StartCoroutine("CountWith") == null
                   && ObjectProbe.LogText().Contains("Calling function CountWith with no parameters but the function requires 1."));
            ticker.StartCoroutine("CountWith", 7);
            t.Text("or the value", Ticker.trace, "|count 0|with 7");
            ObjectProbe.RunDelayedCalls();

            Ticker.trace = "";
            ticker.StartCoroutine("Wait");
            ObjectProbe.RunDelayedCalls();
            t.Text("WaitForSeconds waits its time", Ticker.trace, "|wait");
            ObjectProbe.RunDelayedCalls();
            t.Text("and continues after it", Ticker.trace, "|wait|waited");

            ObjectProbe.ClearLog();
            t.True("a missing method gives null", ticker.StartCoroutine("Missing") == null);
            t.True("and logs its name", ObjectProbe.LogText().Contains("Coroutine 'Missing' couldn't be started!"));

            t.Raises<NullReferenceException>("a null routine", "(null)", () => ticker.StartCoroutine((IEnumerator)null));
            t.Raises<NullReferenceException>("a null name", "(null)", () => ticker.StartCoroutine((string)null));
            Ticker other = (Ticker)ObjectProbe.WrapperWithIDOf(ticker, ticker.transform);
            t.Raises<ArgumentException>("a receiver that is no script component", "Coroutines can only be started from a MonoBehaviour",
                                        () => other.StartCoroutine(Ticker.Steps("c", 1)));
            t.Raises<ArgumentException>("by name too", "Coroutines can only be started from a MonoBehaviour",
                                        () => other.StartCoroutine("Count"));

            Ticker.trace = "";
            ObjectProbe.ClearLog();
            ticker.gameObject.SetActive(false);
            t.True("an inactive object starts nothing", ticker.StartCoroutine(Ticker.Steps("d", 1)) == null);
            t.True("and logs the object's name",
                   ObjectProbe.LogText().Contains("Coroutine couldn't be started because the the game object 'Runner' is inactive!"));
            t.True("by name too", ticker.StartCoroutine("Count") == null);
            t.True("naming the method",
                   ObjectProbe.LogText().Contains("Coroutine 'Count' couldn't be started because the the game object 'Runner' is inactive!"));
            t.Text("no step ran", Ticker.trace, "");
            Object.DestroyImmediate(ticker.gameObject);
        }

        public static void Stopping(CaseTable t)
        {
            Ticker ticker = NewTicker("Stopper");
            ticker.StartCoroutine("Count");
            ticker.StartCoroutine("Count");
            ticker.StartCoroutine(Ticker.Steps("e", 2));
            t.Equal("three run", ObjectProbe.ActiveCoroutineCount(ticker), 3);
            ticker.StopCoroutine("Count");
            t.Equal("stopping by name drops the delayed continuations of both", ObjectProbe.ActiveCoroutineCount(ticker), 1);
            Ticker.trace = "";
            ObjectProbe.RunDelayedCalls();
            t.Text("and they run no more", Ticker.trace, "|e 1");
            ticker.StopCoroutine("Steps");
            ObjectProbe.RunDelayedCalls();
            t.Text("a routine started from an enumerator has no name", Ticker.trace, "|e 1|e end");

            ticker.StartCoroutine("Follow");
            ticker.StartCoroutine("Follow");
            t.Equal("two waiting on coroutines of their own", ObjectProbe.ActiveCoroutineCount(ticker), 4);
            ticker.StopCoroutine("Follow");
            t.Equal("stopping by name unlinks only the first of them", ObjectProbe.ActiveCoroutineCount(ticker), 3);

            ticker.StartCoroutine("Count");
            ticker.StartCoroutine(Ticker.Steps("f", 3));
            ticker.StopAllCoroutines();
            Ticker.trace = "";
            ObjectProbe.RunDelayedCalls();
            t.Text("StopAllCoroutines stops every one", Ticker.trace, "");
            t.Equal("and empties the list", ObjectProbe.ActiveCoroutineCount(ticker), 0);

            Object.DestroyImmediate(ticker.gameObject);
            t.Raises<NullReferenceException>("StopCoroutine on a destroyed script", "", () => ticker.StopCoroutine("Count"));
            t.Raises<NullReferenceException>("StopAllCoroutines on a destroyed script", "", () => ticker.StopAllCoroutines());
        }

        // The engine makes Coroutine handles; their finalizer gives the record back.
        public static void Handles(CaseTable t)
        {
            Ticker ticker = NewTicker("Handles");
            Coroutine handle = ticker.StartCoroutine(Ticker.Steps("g", 1));
            MethodInfo finalize = typeof(Coroutine).GetMethod("Finalize", BindingFlags.Instance | BindingFlags.NonPublic);
            finalize.Invoke(handle, null);
            GC.SuppressFinalize(handle);
            ObjectProbe.RunDelayedCalls();
            t.Text("a running coroutine outlives its released handle", Ticker.trace, "|g 0|g end");
            Coroutine empty = (Coroutine)Activator.CreateInstance(typeof(Coroutine), true);
            finalize.Invoke(empty, null);
            GC.SuppressFinalize(empty);
            t.True("a handle without record finalizes quietly", true);
            t.True("WaitForSeconds keeps its time",
                   (float)typeof(WaitForSeconds).GetField("m_Seconds", BindingFlags.Instance | BindingFlags.NonPublic)
                       .GetValue(new WaitForSeconds(2.5f)) == 2.5f);
            t.True("the yield instructions", new WaitForFixedUpdate() is YieldInstruction && new WaitForEndOfFrame() is YieldInstruction);
            Object.DestroyImmediate(ticker.gameObject);
        }

        public static void LayoutAndPrinting(CaseTable t)
        {
            Ticker ticker = NewTicker("Printer");
            t.True("the GUI layout flag starts set", ticker.useGUILayout);
            ticker.useGUILayout = false;
            t.True("and is written", !ticker.useGUILayout);
            ObjectProbe.ClearLog();
            MonoBehaviour.print(42);
            MonoBehaviour.print(null);
            t.True("print logs the message's text", ObjectProbe.LogText().StartsWith("42"));
            t.True("and a fixed text for null", ObjectProbe.LogText().Contains("\nNull"));
            Object.DestroyImmediate(ticker.gameObject);
            t.Raises<NullReferenceException>("useGUILayout of a destroyed script", "", () => { bool read = ticker.useGUILayout; });
        }
    }
}
