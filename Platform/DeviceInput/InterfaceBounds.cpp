/*
 * Works out the interface area afresh on each call, so a rotation shows next time.
 */
#include "Platform/DeviceInput/InterfaceBounds.h"

#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Screen.h"

Rectf GetInterfaceBounds()
{
    const Screen* const screen = ScreenList::GetMainScreen();
    const Rectf bounds = screen != nullptr ? screen->GetBounds() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const int orientation = InterfaceState::GetStatusBarOrientation();
    // A 320 by 480 screen gives 480 by 320.
    if (orientation == 3 || orientation == 4)
        return Rectf(0.0f, 0.0f, bounds.height, bounds.width);
    return bounds;
}
