/*
 * Turns numbered fingers into touch events for views. Begin hit-tests once and creates a touch
 * bound to the view found; Move, End and Cancel look the finger up by number, update that touch
 * and dispatch it to the same view. The list of fingers owns the touches, so a view may use a
 * touch pointer only until its end or cancel has been delivered.
 */
#include "Platform/DeviceInput/TouchScreen.h"

#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Window.h"
#include "Runtime/Allocator/OwnedPtr.h"

namespace
{
// A finger that is down, with the touch it drives.
struct Finger
{
    int number;
    OwnedPtr<Touch, kMemDefault> touch;
};

// Null means the key window, looked up anew at each Begin.
View* s_RootView = nullptr;
std::vector<Finger, stl_allocator<Finger, kMemDefault>> s_Fingers;

Finger* FindFinger(int number)
{
    for (Finger& finger : s_Fingers)
        if (finger.number == number)
            return &finger;
    return nullptr;
}

void Dispatch(Touch* changed)
{
    // The finger stays in the list though no view is told, so it still counts and its number stays
    // taken until it lifts.
    View* const view = changed->GetView();
    if (view == nullptr)
        return;
    TouchSet changedSet(1, changed);
    TouchSet all;
    all.reserve(s_Fingers.size());
    for (const Finger& finger : s_Fingers)
        all.push_back(finger.touch.get());
    DeliverTouches(*view, changed->GetPhase(), changedSet, all);
}

void Update(int number, int phase, const Vector2f* location, double timestamp)
{
    Finger* const finger = FindFinger(number);
    if (finger == nullptr)
        return;
    Touch* const touch = finger->touch.get();
    // A cancel brings no location, so the touch keeps its last one.
    touch->Update(phase, location != nullptr ? *location : touch->LocationInView(nullptr), timestamp);
    Dispatch(touch);
    if (phase == kTouchPhaseEnded || phase == kTouchPhaseCancelled)
    {
        // Erased only after the dispatch, so the view still finds the ended touch alive and among
        // all touches.
        s_Fingers.erase(s_Fingers.begin() + (finger - s_Fingers.data()));
    }
}
}

namespace TouchScreen
{
void SetRootView(View* root)
{
    s_RootView = root;
}

void Begin(int finger, const Vector2f& location, double timestamp)
{
    if (FindFinger(finger) != nullptr)
        return;
    View* const root = s_RootView != nullptr ? s_RootView : InterfaceState::GetKeyWindow();
    s_Fingers.push_back(Finger{finger, TAMSO_NEW_OWNED(Touch, kMemDefault)(HitTestView(root, location), location, timestamp)});
    Dispatch(s_Fingers.back().touch.get());
}

void Move(int finger, const Vector2f& location, double timestamp)
{
    Update(finger, kTouchPhaseMoved, &location, timestamp);
}

void End(int finger, const Vector2f& location, double timestamp)
{
    Update(finger, kTouchPhaseEnded, &location, timestamp);
}

void Cancel(int finger, double timestamp)
{
    Update(finger, kTouchPhaseCancelled, nullptr, timestamp);
}

int GetTouchCount()
{
    return static_cast<int>(s_Fingers.size());
}

void Reset()
{
    s_Fingers.clear();
}
}

View* HitTestView(View* root, const Vector2f& point)
{
    if (root == nullptr || root->IsHidden() || !root->IsUserInteractionEnabled())
        return nullptr;
    const Rectf& frame = root->GetFrame();
    // The right and bottom edges are outside, so adjoining views never both claim a point. A
    // subview reaching beyond its superview's frame gets no touches there.
    if (point.x < frame.x || point.y < frame.y || point.x >= frame.x + frame.width || point.y >= frame.y + frame.height)
        return nullptr;
    // Subview frames are in this view's bounds coordinates. Point (110, 60) in a frame at (100,
    // 50) with bounds origin (0, 20) becomes (10, 30).
    const Vector2f local(point.x - frame.x + root->GetBounds().x, point.y - frame.y + root->GetBounds().y);
    const auto& subviews = root->GetSubviews();
    // Later subviews lie in front, so they are asked first; the view itself is the answer only
    // when none of them is hit.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (View* const hit = HitTestView(*it, local))
            return hit;
    return root;
}
