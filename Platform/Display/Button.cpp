/*
 * Follows a single touch from its beginning to its end and runs the action if it ends inside the
 * bounds. The tracked touch decides everything: events that do not contain it are ignored, and
 * ending or cancelling it frees the button for the next.
 */
#include "Platform/Display/Button.h"

#include <algorithm>

namespace
{
bool Holds(const TouchSet& touches, const Touch* touch)
{
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}
}

Button::Button(ButtonType type, const Rectf& frame) : View(frame), m_Type(type)
{
}

bool Button::ContainsTouch(const Touch& touch) const
{
    const Vector2f location = touch.LocationInView(this);
    const Rectf& bounds = GetBounds();
    return location.x >= 0.0f && location.y >= 0.0f && location.x < bounds.width && location.y < bounds.height;
}

void Button::TouchesBegan(const TouchSet& touches, const TouchSet&)
{
    // A second finger does not replace the one being followed.
    if (m_Tracking != nullptr || touches.empty())
        return;
    m_Tracking = touches.front();
    m_Inside = ContainsTouch(*m_Tracking);
}

void Button::TouchesMoved(const TouchSet& touches, const TouchSet&)
{
    if (m_Tracking != nullptr && Holds(touches, m_Tracking))
        m_Inside = ContainsTouch(*m_Tracking);
}

void Button::TouchesEnded(const TouchSet& touches, const TouchSet&)
{
    if (m_Tracking == nullptr || !Holds(touches, m_Tracking))
        return;
    // Measured from the final location, so a touch that slid out and came back still fires.
    const bool inside = ContainsTouch(*m_Tracking);
    // Tracking is cleared before the action runs, since no member may be touched afterwards.
    m_Tracking = nullptr;
    m_Inside = false;
    if (inside && m_Action)
    {
        // The action may remove and destroy the button.
        const Action action = m_Action;
        action(*this);
    }
}

void Button::TouchesCancelled(const TouchSet& touches, const TouchSet&)
{
    if (m_Tracking != nullptr && Holds(touches, m_Tracking))
    {
        m_Tracking = nullptr;
        m_Inside = false;
    }
}
