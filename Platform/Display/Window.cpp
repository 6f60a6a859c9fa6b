/*
 * Makes a window key when shown, and on destruction clears the key pointer only if it names this
 * window.
 */
#include "Platform/Display/Window.h"

#include "Platform/Display/InterfaceState.h"

Window::~Window()
{
    if (InterfaceState::GetKeyWindow() == this)
        InterfaceState::SetKeyWindow(nullptr);
}

void Window::MakeKeyAndVisible()
{
    InterfaceState::SetKeyWindow(this);
    SetHidden(false);
}
