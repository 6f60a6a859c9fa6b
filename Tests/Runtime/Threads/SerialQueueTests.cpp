/*
 * Checks that a serial queue runs its tasks one by one on its own thread, that waiting covers work
 * posted meanwhile, and that destruction drains what is left. Tasks write to locals of the test by
 * reference, so each test waits for the queue or destroys it before reading them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <vector>

#include "Runtime/Threads/SerialQueue.h"

namespace
{
TEST(SerialQueue, RunsTasksInOrderOnItsOwnNamedThread)
{
    SerialQueue queue("AQueueWithALongName");
    std::vector<int> order;
    std::vector<bool> onCaller;
    const pthread_t caller = pthread_self();
    // Linux thread names hold 15 characters and a terminator, so the 19-character queue name is
    // cut on the thread while GetName keeps it whole.
    char name[16] = {};
    for (int i = 0; i < 100; ++i)
        queue.Post([&order, &onCaller, caller, i] {
            order.push_back(i);
            onCaller.push_back(pthread_equal(pthread_self(), caller) != 0);
        });
    queue.Post([&name] { pthread_getname_np(pthread_self(), name, sizeof(name)); });
    queue.WaitUntilIdle();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(std::count(onCaller.begin(), onCaller.end(), true), 0);
    EXPECT_STREQ(name, "AQueueWithALong");
    EXPECT_EQ(queue.GetName(), "AQueueWithALongName");
}

TEST(SerialQueue, WaitingCoversTasksPostedByTasks)
{
    SerialQueue queue("Chain");
    std::atomic<int> ran{0};
    std::function<void(int)> chain = [&](int left) {
        ++ran;
        // Each task posts its successor while still running, so the queue has no idle moment until
        // left reaches 0: 20 down to 0 makes 21 runs.
        if (left > 0)
            queue.Post([&chain, left] { chain(left - 1); });
    };
    queue.Post([&chain] { chain(20); });
    queue.WaitUntilIdle();
    EXPECT_EQ(ran.load(), 21);
}

TEST(SerialQueue, DestroyingRunsWhatIsQueuedAndReleasesEachTaskOffTheLock)
{
    auto counted = std::make_shared<int>(0);
    std::atomic<int> ran{0};
    {
        SerialQueue queue("Drain");
        for (int i = 0; i < 50; ++i)
            queue.Post([counted, &ran] { ++ran; });
        // A task whose captured state posts on destruction would deadlock if released under the
        // queue's lock.
        struct PostsWhenReleased
        {
            PostsWhenReleased(SerialQueue& queue, std::atomic<int>& ran) : queue(queue), ran(ran) {}
            // Captures the counter itself and not this object, which is gone by the time the task
            // runs.
            ~PostsWhenReleased() { queue.Post([&ran = ran] { ++ran; }); }
            SerialQueue& queue;
            std::atomic<int>& ran;
        };
        auto poster = std::make_shared<PostsWhenReleased>(queue, ran);
        queue.Post([poster] {});
        // Leaves the queued task as the last owner, unless it has already been released; then the
        // destructor posts from here. Either way one more task joins the 50.
        poster.reset();
    }
    EXPECT_EQ(ran.load(), 51);
    EXPECT_EQ(counted.use_count(), 1);
}
}
