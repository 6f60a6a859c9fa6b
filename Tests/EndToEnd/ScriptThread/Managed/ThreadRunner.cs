using System;
using System.Threading;
using TamsoEngine;

// Starts a thread of its own at start and joins it there, then starts another each frame that
// ends by itself: the player's shut-down finds threads the runtime made that have all ended.
// With TAMSO_LEAVE_THREADS set it also leaves two foreground threads that never end, one asleep
// most of the time, one spinning: the shut-down finds them still running.
public class ThreadRunner : MonoBehaviour
{
    int sum;
    static volatile int spins;

    void Start()
    {
        Thread worker = new Thread(() => sum = Sum(1000));
        worker.Start();
        worker.Join();
        print("thread joined, sum " + sum);
        if (Environment.GetEnvironmentVariable("TAMSO_LEAVE_THREADS") == null)
            return;
        new Thread(() => { while (true) Thread.Sleep(10); }).Start();
        new Thread(() => { while (true) ++spins; }).Start();
        print("threads left running");
    }

    void Update()
    {
        new Thread(() => Sum(100)).Start();
    }

    static int Sum(int count)
    {
        int total = 0;
        for (int i = 1; i <= count; ++i)
            total += i;
        return total;
    }
}
