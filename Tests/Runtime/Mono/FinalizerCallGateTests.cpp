/*
 * Checks the gate that finalizer calls pass: a FinalizerCall is admitted while the gate is open
 * and counts as inside until it is destroyed. Close turns later calls away and returns once those
 * inside have left.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Mono/Embedding/FinalizerCallGate.h"

TEST(FinalizerCallGate, AdmitsCallsUntilClosedThenTurnsThemAway)
{
    FinalizerCallGate gate;
    {
        // The inner scope ends both calls before Close; still alive on this same thread, they
        // would keep it waiting forever.
        const FinalizerCall first(gate);
        const FinalizerCall second(gate);
        EXPECT_TRUE(first.IsAdmitted());
        EXPECT_TRUE(second.IsAdmitted());
    }
    EXPECT_FALSE(gate.IsClosed());
    gate.Close();
    EXPECT_TRUE(gate.IsClosed());
    {
        const FinalizerCall late(gate);
        EXPECT_FALSE(late.IsAdmitted());
    }
    // A turned-away call is not counted: closing again does not wait for it.
    gate.Close();
}

TEST(FinalizerCallGate, ClosingWaitsForTheCallsInside)
{
    FinalizerCallGate gate;
    std::atomic<bool> inside{false};
    std::atomic<bool> leave{false};
    std::atomic<bool> closed{false};
    std::thread finalizer([&] {
        const FinalizerCall call(gate);
        inside = call.IsAdmitted();
        while (!leave)
            std::this_thread::yield();
    });
    while (!inside)
        std::this_thread::yield();
    std::thread closer([&] {
        gate.Close();
        closed = true;
    });
    // IsClosed turns true while Close is still waiting, so new calls are already refused before
    // closed is set.
    while (!gate.IsClosed())
        std::this_thread::yield();
    EXPECT_FALSE(FinalizerCall(gate).IsAdmitted());
    // Gives Close time to return too early, which the next check would then notice.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(closed) << "the gate closed with a call still inside";
    // Must precede the joins: the finalizer's call ends with its thread, and only then can the
    // closer finish.
    leave = true;
    finalizer.join();
    closer.join();
    EXPECT_TRUE(closed);
}

TEST(FinalizerCallGate, TheEnginesGateIsOneForTheProcess)
{
    EXPECT_EQ(&GetFinalizerCallGate(), &GetFinalizerCallGate());
}
