using System;
using System.Threading;
using TamsoEngine;

// Starts a thread of its own at start and joins it there, then starts another each frame that
// ends by itself: the player's shut-down finds threads the runtime made that have all ended.
public class ThreadRunner : MonoBehaviour
{
    int sum;

    void Start()
    {
        Thread worker = new Thread(() => sum = Sum(1000));
        worker.Start();
        worker.Join();
        print("thread joined, sum " + sum);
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
