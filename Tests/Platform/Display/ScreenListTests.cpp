/*
 * Checks the static screen list: the main screen's sizes, and what an observer hears as other
 * screens come and go. Every test starts from a fresh list holding one main screen and an observer
 * that records events by screen name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Display/Screen.h"

namespace
{
class RecordingObserver : public ScreenObserver
{
public:
    void ScreenDidConnect(Screen& screen) override { events.push_back("connect " + std::string(screen.GetName().c_str())); }
    void ScreenDidDisconnect(Screen& screen) override
    {
        events.push_back("disconnect " + std::string(screen.GetName().c_str()));
        // Taken inside the callback, since the list is shorter by the time Disconnect returns.
        stillListed = ScreenList::GetScreens().size();
    }
    std::vector<std::string> events;
    size_t stillListed = 0;
};

class ScreenListTest : public testing::Test
{
protected:
    ScreenListTest()
    {
        // Done before the observer is added, so its event list starts empty. The size is in points
        // and 2 is the scale.
        ScreenList::ResetWithMainScreen(320, 480, 2);
        ScreenList::AddObserver(&observer);
    }
    ~ScreenListTest() override { ScreenList::RemoveObserver(&observer); }
    RecordingObserver observer;
};

TEST_F(ScreenListTest, MainScreenComesFirstWithItsPixelModes)
{
    ASSERT_EQ(1u, ScreenList::GetScreens().size());
    const Screen& main = *ScreenList::GetMainScreen();
    // Modes count pixels, 320 * 2 = 640 and 480 * 2 = 960, while the bounds stay in points.
    EXPECT_EQ(640, main.GetCurrentMode().width);
    EXPECT_EQ(960, main.GetPreferredMode().height);
    EXPECT_EQ(Rectf(0, 0, 320, 480), main.GetBounds());
}

TEST_F(ScreenListTest, ObserversHearConnectsAndDisconnectsWhileTheScreenIsListed)
{
    Screen& external = ScreenList::Connect("tv", 1280, 720, 1);
    EXPECT_EQ(2u, ScreenList::GetScreens().size());
    ScreenList::Disconnect(&external);
    EXPECT_EQ((std::vector<std::string>{"connect tv", "disconnect tv"}), observer.events);
    // The main screen and the tv: the screen is removed only after observers have been told.
    EXPECT_EQ(2u, observer.stillListed);
    EXPECT_EQ(1u, ScreenList::GetScreens().size());
}

TEST_F(ScreenListTest, UnknownScreensAreIgnoredOnDisconnect)
{
    // Built directly and not through Connect, so the list does not know it.
    Screen stranger("stranger", 10, 10, 1);
    ScreenList::Disconnect(&stranger);
    ScreenList::Disconnect(nullptr);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(1u, ScreenList::GetScreens().size());
}
}
