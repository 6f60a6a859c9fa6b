/*
 * Keeps the process-wide list of screens and tells observers when an external one comes or goes.
 * The registry is created on first use and holds both the owned screens and the unowned observers.
 * A screen is in the list whenever observers begin to hear of it: it is added before they are told
 * and removed after.
 */
#include "Platform/Display/Screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"

Screen::Screen(const char* name, float pointWidth, float pointHeight, float scale)
    : m_Name(name), m_PointWidth(pointWidth), m_PointHeight(pointHeight), m_Scale(scale)
{
    // Rounding keeps a product just below a whole number from losing a pixel. 320 by 480 points at
    // scale 2 give 640 by 960 pixels.
    m_PreferredMode.width = static_cast<int>(std::lround(pointWidth * scale));
    m_PreferredMode.height = static_cast<int>(std::lround(pointHeight * scale));
    m_CurrentMode = m_PreferredMode;
}

namespace ScreenList
{
namespace
{
typedef std::vector<ScreenObserver*, stl_allocator<ScreenObserver*, kMemDefault>> ObserverArray;

struct Registry
{
    OwnedVector<Screen, kMemDefault> screens;
    ObserverArray observers;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

// Observers may add or remove observers while they are told.
template<class Notify>
void TellObservers(Notify notify)
{
    // The loop runs over a copy. An observer added meanwhile first hears of the next change; one
    // removed meanwhile is still called in this round, so it must live until the round ends.
    const ObserverArray observers = GetRegistry().observers;
    for (ScreenObserver* observer : observers)
        notify(*observer);
}
}

void ResetWithMainScreen(float pointWidth, float pointHeight, float scale)
{
    Registry& registry = GetRegistry();
    // Observers are not told of this, and pointers to the former screens become invalid.
    registry.screens.clear();
    registry.screens.push_back(TAMSO_NEW_OWNED(Screen, kMemDefault)("main", pointWidth, pointHeight, scale));
}

Screen* GetMainScreen()
{
    const OwnedVector<Screen, kMemDefault>& screens = GetRegistry().screens;
    return screens.empty() ? nullptr : screens.front().get();
}

ScreenArray GetScreens()
{
    return ScreenArray(GetRegistry().screens);
}

Screen& Connect(const char* name, float pointWidth, float pointHeight, float scale)
{
    // The pointer leads to the screen itself, so it stays valid when the vector grows during the
    // notifications.
    Screen* const screen =
        GetRegistry().screens.emplace_back(TAMSO_NEW_OWNED(Screen, kMemDefault)(name, pointWidth, pointHeight, scale)).get();
    TellObservers([screen](ScreenObserver& observer) { observer.ScreenDidConnect(*screen); });
    return *screen;
}

void Disconnect(Screen* screen)
{
    OwnedVector<Screen, kMemDefault>& screens = GetRegistry().screens;
    if (screen == nullptr || FindOwned(screens, screen) == screens.end())
        return;
    TellObservers([screen](ScreenObserver& observer) { observer.ScreenDidDisconnect(*screen); });
    // Looked up again, because an observer that connects a screen can invalidate an earlier
    // iterator.
    screens.erase(FindOwned(screens, screen));
}

void AddObserver(ScreenObserver* observer)
{
    GetRegistry().observers.push_back(observer);
}

void RemoveObserver(ScreenObserver* observer)
{
    ObserverArray& observers = GetRegistry().observers;
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}
}
