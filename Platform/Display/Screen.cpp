#include "Platform/Display/Screen.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"

Screen::Screen(const char* name, float pointWidth, float pointHeight, float scale)
    : m_Name(name), m_PointWidth(pointWidth), m_PointHeight(pointHeight), m_Scale(scale)
{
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
    ~Registry()
    {
        for (Screen* screen : screens)
            TAMSO_DELETE(screen, kMemDefault);
    }
    ScreenArray screens;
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
    const ObserverArray observers = GetRegistry().observers;
    for (ScreenObserver* observer : observers)
        notify(*observer);
}
}

void ResetWithMainScreen(float pointWidth, float pointHeight, float scale)
{
    Registry& registry = GetRegistry();
    for (Screen* screen : registry.screens)
        TAMSO_DELETE(screen, kMemDefault);
    registry.screens.clear();
    registry.screens.push_back(TAMSO_NEW(Screen, kMemDefault)("main", pointWidth, pointHeight, scale));
}

Screen* GetMainScreen()
{
    const ScreenArray& screens = GetRegistry().screens;
    return screens.empty() ? nullptr : screens.front();
}

const ScreenArray& GetScreens()
{
    return GetRegistry().screens;
}

Screen& Connect(const char* name, float pointWidth, float pointHeight, float scale)
{
    Screen* const screen = TAMSO_NEW(Screen, kMemDefault)(name, pointWidth, pointHeight, scale);
    GetRegistry().screens.push_back(screen);
    TellObservers([screen](ScreenObserver& observer) { observer.ScreenDidConnect(*screen); });
    return *screen;
}

void Disconnect(Screen* screen)
{
    ScreenArray& screens = GetRegistry().screens;
    if (screen == nullptr || std::find(screens.begin(), screens.end(), screen) == screens.end())
        return;
    TellObservers([screen](ScreenObserver& observer) { observer.ScreenDidDisconnect(*screen); });
    screens.erase(std::find(screens.begin(), screens.end(), screen));
    TAMSO_DELETE(screen, kMemDefault);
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
