/*
 * Checks how render plugin delegates receive display and lifecycle messages, alone and through an
 * array delegate. The recording delegates append to one shared log, so the log shows both what
 * arrived and in which order across delegates. A delegate starts to hear application lifecycle
 * events once MainDisplayInited has reached the base class, and stops when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Classes/Display/GLESHelper.h"
#include "Classes/Display/RenderPluginDelegate.h"

namespace
{
class RecordingDelegate : public RenderPluginDelegate
{
public:
    RecordingDelegate(std::vector<std::string>& log, const char* name) : m_Log(log), m_Name(name) {}
    void MainDisplayInited(TamsoRenderingSurface* surface) override
    {
        // The base call keeps the surface and registers the delegate for lifecycle events. An
        // override that left it out would never hear DidBecomeActive.
        RenderPluginDelegate::MainDisplayInited(surface);
        m_Log.push_back(m_Name + " inited");
    }
    void OnOrientationChange(int orientation) override { m_Log.push_back(m_Name + " " + std::to_string(orientation)); }
    void DidBecomeActive() override { m_Log.push_back(m_Name + " active"); }
    void OnDidBecomeActive() override { m_Log.push_back(m_Name + " driven active"); }

private:
    // The log is held by reference and must outlive the delegate, so the tests declare it first.
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// Implements nothing beyond the required message.
class MinimalDelegate : public RenderPluginDelegate
{
};

TEST(RenderPluginDelegateTests, ArrayDelegateForwardsInArrayOrder)
{
    std::vector<std::string> log;
    RecordingDelegate first(log, "a"), second(log, "b");
    MinimalDelegate minimal;
    RenderPluginArrayDelegate array;
    // The minimal delegate sits in the middle to show that an element without overrides does not
    // stop the forwarding to those after it.
    array.SetDelegateArray({&first, &minimal, &second});
    TamsoRenderingSurface surface;
    array.MainDisplayInited(&surface);
    array.OnOrientationChange(3);
    // No delegate here overrides this message, so it must pass through without adding to the log.
    array.OnFrameResolved();
    EXPECT_EQ((std::vector<std::string>{"a inited", "b inited", "a 3", "b 3"}), log);
    EXPECT_EQ(&surface, minimal.GetMainDisplaySurface());
    EXPECT_EQ(&surface, array.GetMainDisplaySurface());
}

TEST(RenderPluginDelegateTests, ANullElementIsReportedAndSkipped)
{
    std::vector<std::string> log;
    RecordingDelegate only(log, "a");
    RenderPluginArrayDelegate array;
    array.SetDelegateArray({nullptr, &only});
    // Capturing starts after the array is set, so the message must come from the forwarding and
    // not from SetDelegateArray.
    LogCapture capture;
    array.OnOrientationChange(2);
    EXPECT_TRUE(capture.Contains("only render delegates can be added to RenderPluginArrayDelegate"));
    EXPECT_EQ(std::vector<std::string>{"a 2"}, log);
}

TEST(RenderPluginDelegateTests, InitedDelegatesHearTheApplicationLifecycle)
{
    std::vector<std::string> log;
    {
        RecordingDelegate delegate(log, "a");
        // Posted before the display is inited, so the delegate is not yet listening and the log
        // stays empty.
        PostAppLifecycleEvent(kAppDidBecomeActive);
        EXPECT_TRUE(log.empty());
        TamsoRenderingSurface surface;
        delegate.MainDisplayInited(&surface);
        PostAppLifecycleEvent(kAppDidBecomeActive);
        PostAppLifecycleEvent(kAppWillTerminate);
    }
    // The delegate is gone by now. Had its destructor not unregistered it, this event would call
    // into a destroyed object.
    PostAppLifecycleEvent(kAppDidBecomeActive);
    EXPECT_EQ((std::vector<std::string>{"a inited", "a active"}), log);
}

// An element of an array delegate registers as a listener itself: it hears each lifecycle event
// once, and the array's own messages for driven delegates reach it only when its owner sends them.
TEST(RenderPluginDelegateTests, AnArrayElementHearsEachLifecycleEventOnce)
{
    std::vector<std::string> log;
    RecordingDelegate element(log, "a");
    RenderPluginArrayDelegate array;
    array.SetDelegateArray({&element});
    TamsoRenderingSurface surface;
    array.MainDisplayInited(&surface);
    PostAppLifecycleEvent(kAppDidBecomeActive);
    EXPECT_EQ((std::vector<std::string>{"a inited", "a active"}), log);
    array.OnDidBecomeActive();
    EXPECT_EQ((std::vector<std::string>{"a inited", "a active", "a driven active"}), log);
}
}
