/*
 * Records finger positions in window points and converts them to a view's points. Each touch is in
 * a shared list from construction to destruction, which lets a dying view be cleared from the
 * touches that point to it.
 */
#include "Platform/Display/Touch.h"

#include <algorithm>

#include "Platform/Display/View.h"

namespace
{
std::vector<Touch*, stl_allocator<Touch*, kMemDefault>> s_LiveTouches;
}

Touch::Touch(View* view, const Vector2f& location, double timestamp)
    : m_View(view), m_Location(location), m_PreviousLocation(location), m_Timestamp(timestamp)
{
    s_LiveTouches.push_back(this);
}

Touch::~Touch()
{
    s_LiveTouches.erase(std::remove(s_LiveTouches.begin(), s_LiveTouches.end(), this), s_LiveTouches.end());
}

void DetachTouchesFromView(const View* view)
{
    for (Touch* touch : s_LiveTouches)
        if (touch->m_View == view)
            touch->m_View = nullptr;
}

Vector2f Touch::LocationInView(const View* view) const
{
    const Vector2f origin = ViewOriginInWindow(view);
    return Vector2f(m_Location.x - origin.x, m_Location.y - origin.y);
}

Vector2f Touch::PreviousLocationInView(const View* view) const
{
    const Vector2f origin = ViewOriginInWindow(view);
    return Vector2f(m_PreviousLocation.x - origin.x, m_PreviousLocation.y - origin.y);
}

void Touch::Update(int phase, const Vector2f& location, double timestamp)
{
    // Saved before the location is overwritten, so the pair spans exactly one update.
    m_PreviousLocation = m_Location;
    m_Location = location;
    m_Phase = phase;
    m_Timestamp = timestamp;
}

Vector2f ViewOriginInWindow(const View* view)
{
    Vector2f origin(0.0f, 0.0f);
    // Each step adds the frame origin less the superview's bounds origin. A view at (10, 20) in a
    // superview scrolled to y 30 gives (10, -10); that superview at (0, 100) in the window makes
    // it (10, 90). The topmost view adds nothing, and null gives (0, 0).
    for (const View* v = view; v != nullptr && v->GetSuperview() != nullptr; v = v->GetSuperview())
    {
        const Rectf& bounds = v->GetSuperview()->GetBounds();
        origin.x += v->GetFrame().x - bounds.x;
        origin.y += v->GetFrame().y - bounds.y;
    }
    return origin;
}
