/*
 * Messages go in through TamsoSendMessage and come out when the fixture's Drain hands them to
 * RecordQueued, which appends one line each to s_Delivered for the tests to compare in order. The
 * queue, the record and the delivery action are globals shared by the tests, so the fixture resets
 * the record and action before a test and empties the queue after it. The tests cover null texts,
 * messages queued during a delivery, and several producer threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Classes/Base/SendMessageQueue.h"

namespace
{
// Deliveries are recorded as "object.method(argument)"; a test may give every delivery an action.
std::vector<std::string> s_Delivered;
void (*s_OnDelivery)(const QueuedMessage&) = nullptr;

void RecordQueued(const QueuedMessage& message)
{
    s_Delivered.push_back(std::string(message.objectName.c_str()) + "." + message.methodName.c_str() + "(" +
                          message.argument.stringValue.c_str() + ")");
    if (s_OnDelivery != nullptr)
        s_OnDelivery(message);
}

class PluginMessageQueue : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Delivered.clear();
        s_OnDelivery = nullptr;
    }
    void TearDown() override
    {
        // The action is cleared before the leftovers are drained, so they are only recorded and
        // cannot queue more messages or run a finished test's expectations.
        s_OnDelivery = nullptr;
        Drain();
    }
    static void Drain() { GetSendMessageQueue().Drain(&RecordQueued); }
};

TEST_F(PluginMessageQueue, TheEntryQueuesAStringArgumentAndNullTextsAsEmptyTexts)
{
    TamsoSendMessage("Ball", "Hit", "wall");
    TamsoSendMessage(nullptr, nullptr, "");
    TamsoSendMessage("Ball", "Hit", nullptr);
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 3);
    s_OnDelivery = [](const QueuedMessage& message) {
        EXPECT_EQ(message.argument.kind, MessageArgument::kString);
        EXPECT_EQ(message.argument.intValue, -1);
        EXPECT_EQ(message.argument.floatValue, -1.0f);
    };
    Drain();
    EXPECT_EQ(s_Delivered, (std::vector<std::string>{"Ball.Hit(wall)", ".()", "Ball.Hit()"}));
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 0);
}

TEST_F(PluginMessageQueue, AnEmptyQueueDeliversNothing)
{
    Drain();
    EXPECT_TRUE(s_Delivered.empty());
}

TEST_F(PluginMessageQueue, MessagesQueuedDuringADrainWaitForTheNextOneAndANestedDrainDoesNothing)
{
    TamsoSendMessage("A", "First", "");
    TamsoSendMessage("A", "Second", "");
    s_OnDelivery = [](const QueuedMessage& message) {
        if (message.methodName == "First")
        {
            TamsoSendMessage("A", "Queued", "");
            Drain();
        }
    };
    Drain();
    EXPECT_EQ(s_Delivered, (std::vector<std::string>{"A.First()", "A.Second()"}));
    Drain();
    EXPECT_EQ(s_Delivered.back(), "A.Queued()");
}

TEST_F(PluginMessageQueue, AnotherThreadQueuesWhileTheReceiverRuns)
{
    // Were the lock held during delivery, the thread could not queue and the join would hang.
    TamsoSendMessage("Main", "Wait", "");
    s_OnDelivery = [](const QueuedMessage&) {
        std::thread producer([] { TamsoSendMessage("Thread", "During", "delivery"); });
        producer.join();
    };
    Drain();
    // Left in place, the action would start another producer when During is delivered and leave
    // one more message in the queue.
    s_OnDelivery = nullptr;
    Drain();
    EXPECT_EQ(s_Delivered, (std::vector<std::string>{"Main.Wait()", "Thread.During(delivery)"}));
}

TEST_F(PluginMessageQueue, MessagesFromManyThreadsAllArriveEachThreadInItsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kMessages = 200;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([t] {
            for (int i = 0; i < kMessages; ++i)
                TamsoSendMessage(std::to_string(t).c_str(), "M", std::to_string(i).c_str());
        });
    for (std::thread& producer : producers)
        producer.join();
    Drain();
    ASSERT_EQ(s_Delivered.size(), static_cast<size_t>(kThreads * kMessages));
    std::vector<int> next(kThreads, 0);
    for (const std::string& delivered : s_Delivered)
    {
        // One digit is enough to find the thread because kThreads is below ten. next holds the
        // number due from each thread: after "0.M(0)", the next line that starts with 0 must be
        // "0.M(1)", whatever other threads put between them.
        const int thread = delivered[0] - '0';
        EXPECT_EQ(delivered, std::to_string(thread) + ".M(" + std::to_string(next[thread]++) + ")");
    }
}
}
