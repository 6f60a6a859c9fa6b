/*
 * Raises application events and reads the trace their managed handlers leave. Queued events wait
 * until FirePendingAppEvents runs, which calls the methods held in the common classes; SetUp
 * points these at the test assembly, and TearDown restores the saved copy.
 */
#include <gtest/gtest.h>

#include "AppScriptingEnvironment.h"
#include "Classes/Base/AppEngineInterface.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/ManagedClasses/ScriptingMethodRegistry.h"

namespace
{
using AppScriptingTest::TakeTrace;

// The four event methods point at the test assembly's AppEvents while a test runs.
class AppScriptEvents : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = Classes();
        ScriptingMethodRegistry& methods = GetMonoManager().GetScriptingMethodRegistry();
        const ScriptingClassPtr events = AsScripting(AppScriptingTest::AppClass("AppEvents"));
        Classes().fireDisplaysUpdated = methods.GetMethod(events, "DisplaysUpdated");
        Classes().fireBannerWasClicked = methods.GetMethod(events, "BannerClicked");
        Classes().fireBannerWasLoaded = methods.GetMethod(events, "BannerLoaded");
        Classes().fireInterstitialWasLoaded = methods.GetMethod(events, "InterstitialLoaded");
        // Fires events left by earlier tests, then throws away the trace they wrote; in the other
        // order that trace would show up in the test.
        FirePendingAppEvents();
        TakeTrace();
    }

    void TearDown() override { Classes() = m_Saved; }

    static CommonScriptingClasses& Classes() { return GetMonoManager().GetCommonClasses(); }

    CommonScriptingClasses m_Saved;
};

TEST_F(AppScriptEvents, RaisedEventsArriveOnceInTheNextFrameInTheirFixedOrder)
{
    // Raised in the reverse of the expected order, with the click raised twice: it must still
    // arrive once, and second.
    QueueInterstitialLoadedEvent();
    QueueBannerLoadedEvent();
    QueueBannerClickedEvent();
    QueueBannerClickedEvent();
    RaiseDisplaysUpdatedEvent();
    EXPECT_EQ(TakeTrace(), "");
    FirePendingAppEvents();
    EXPECT_EQ(TakeTrace(), "displays;clicked;loaded;interstitial;");
    FirePendingAppEvents();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(AppScriptEvents, AnEventWithoutItsManagedMethodIsDroppedAndTheOthersStillArrive)
{
    // Clears only the click's method; firing must pass over that event and go on to the next.
    Classes().fireBannerWasClicked = nullptr;
    QueueBannerClickedEvent();
    QueueBannerLoadedEvent();
    FirePendingAppEvents();
    EXPECT_EQ(TakeTrace(), "loaded;");
}
}
