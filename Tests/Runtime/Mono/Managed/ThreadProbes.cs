using System;
using System.Threading;

namespace TamsoTests
{
    // A managed thread that holds an object in a thread-static field until released, then ends.
    public sealed class ManagedThreadProbe
    {
        [ThreadStatic] static object t_Held;
        static ManagedThreadProbe s_Running;
        readonly ManualResetEvent started = new ManualResetEvent(false);
        readonly ManualResetEvent release = new ManualResetEvent(false);
        readonly Thread thread;

        ManagedThreadProbe()
        {
            thread = new Thread(Run);
            thread.Start();
            started.WaitOne();
        }

        void Run()
        {
            t_Held = new object[16];
            started.Set();
            release.WaitOne();
            GC.KeepAlive(t_Held);
            t_Held = null;
        }

        public static void Start()
        {
            s_Running = new ManagedThreadProbe();
        }

        public static void EndAndJoin()
        {
            s_Running.release.Set();
            s_Running.thread.Join();
            s_Running = null;
        }
    }
}
