/*
 * Maintains the view tree and passes touches up through it. Parent and child links change
 * together, and the subview list runs from back to front, so the last entry is the frontmost.
 */
#include "Platform/Display/View.h"

#include <algorithm>

View::View(const Rectf& frame) : m_Frame(frame), m_Bounds(0.0f, 0.0f, frame.width, frame.height)
{
}

View::~View()
{
    // Touches and the superview must drop their pointers while this view still exists. Subviews
    // are not owned: they live on without a superview.
    DetachTouchesFromView(this);
    RemoveFromSuperview();
    for (View* subview : m_Subviews)
        subview->m_Superview = nullptr;
}

void View::SetFrame(const Rectf& frame)
{
    m_Frame = frame;
    m_Bounds.width = frame.width;
    m_Bounds.height = frame.height;
}

void View::AddSubview(View* view)
{
    if (view == nullptr || view == this)
        return;
    // Leaving the old superview first keeps a view in one list at a time. Adding a view that is
    // already here moves it to the front.
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void View::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    auto& siblings = m_Superview->m_Subviews;
    // The list belongs to the superview, so the link is cleared only afterwards.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View* view)
{
    const auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    m_Subviews.erase(found);
    m_Subviews.push_back(view);
}

void View::TouchesBegan(const TouchSet& touches, const TouchSet& all)
{
    // Both sets go up unchanged, one level per call, until an override does not pass them on.
    if (m_Superview != nullptr)
        m_Superview->TouchesBegan(touches, all);
}

void View::TouchesMoved(const TouchSet& touches, const TouchSet& all)
{
    if (m_Superview != nullptr)
        m_Superview->TouchesMoved(touches, all);
}

void View::TouchesEnded(const TouchSet& touches, const TouchSet& all)
{
    if (m_Superview != nullptr)
        m_Superview->TouchesEnded(touches, all);
}

void View::TouchesCancelled(const TouchSet& touches, const TouchSet& all)
{
    if (m_Superview != nullptr)
        m_Superview->TouchesCancelled(touches, all);
}

void DeliverTouches(View& view, int phase, const TouchSet& touches, const TouchSet& all)
{
    switch (phase)
    {
    case kTouchPhaseBegan:
        view.TouchesBegan(touches, all);
        break;
    case kTouchPhaseMoved:
        view.TouchesMoved(touches, all);
        break;
    case kTouchPhaseEnded:
        view.TouchesEnded(touches, all);
        break;
    case kTouchPhaseCancelled:
        view.TouchesCancelled(touches, all);
        break;
    // Stationary touches and unknown phases have no handler and are dropped.
    default:
        break;
    }
}
