/*
 * Links controllers into a chain of presentations and moves their views on and off screen to
 * match. Both ends of a link are set and cleared together, which the topmost lookup and dismissal
 * from either end rely on.
 */
#include "Platform/Display/ViewController.h"

#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"

namespace
{
// The top of the view's hierarchy when the view is in one, else the key window.
View* HostFor(View* view)
{
    // A view without a superview counts as being in no hierarchy, even if it has subviews.
    if (view != nullptr && view->GetSuperview() != nullptr)
    {
        while (view->GetSuperview() != nullptr)
            view = view->GetSuperview();
        return view;
    }
    return InterfaceState::GetKeyWindow();
}
}

ViewController::~ViewController()
{
    // Neighbours in the chain forget this controller, but views stay where they are.
    if (m_Presented != nullptr)
        m_Presented->m_Presenting = nullptr;
    if (m_Presenting != nullptr)
        m_Presenting->m_Presented = nullptr;
}

void ViewController::PresentViewController(ViewController* controller, bool animated)
{
    if (controller == nullptr || controller == this || m_Presented != nullptr || controller->m_Presenting != nullptr)
        return;
    m_Presented = controller;
    controller->m_Presenting = this;
    // The orientation is handed over before the view is placed, so it is already right in
    // ViewDidAppear.
    controller->SetInterfaceOrientation(m_InterfaceOrientation);
    View* const host = HostFor(GetView());
    View* const view = controller->GetView();
    if (host != nullptr && view != nullptr)
    {
        view->SetFrame(host->GetBounds());
        host->AddSubview(view);
    }
    controller->ViewDidAppear(animated);
}

void ViewController::DismissViewController(bool animated)
{
    if (m_Presented == nullptr)
    {
        if (m_Presenting != nullptr)
            m_Presenting->DismissViewController(animated);
        return;
    }
    ViewController* const dismissed = m_Presented;
    // The chain comes down from the top. If A presents B and B presents C, dismissing on A removes
    // C first, then B.
    if (dismissed->m_Presented != nullptr)
        dismissed->DismissViewController(animated);
    // Links are cleared before ViewDidDisappear, so that handler already sees the controller as
    // free to be presented again.
    m_Presented = nullptr;
    dismissed->m_Presenting = nullptr;
    if (View* const view = dismissed->GetView())
        view->RemoveFromSuperview();
    dismissed->ViewDidDisappear(animated);
}

ViewController* ViewController::GetTopmostViewController()
{
    ViewController* top = this;
    while (top->m_Presented != nullptr)
        top = top->m_Presented;
    return top;
}
