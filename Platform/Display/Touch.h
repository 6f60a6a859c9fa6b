#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector2.h"

class View;

// A touch phase: 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
enum TouchPhase
{
    kTouchPhaseBegan = 0,
    kTouchPhaseMoved = 1,
    kTouchPhaseStationary = 2,
    kTouchPhaseEnded = 3,
    kTouchPhaseCancelled = 4
};

// One finger on the touch screen from its first contact to its end; its address is its identity.
// Locations are kept in points of the window, origin at the top-left. A touch whose view is
// destroyed goes on without a view. Main thread only.
class Touch
{
public:
    Touch(View* view, const Vector2f& location, double timestamp);
    ~Touch();
    Touch(const Touch&) = delete;
    Touch& operator=(const Touch&) = delete;

    // The view the touch began on; null when there was none or it is gone.
    View* GetView() const { return m_View; }
    int GetPhase() const { return m_Phase; }
    double GetTimestamp() const { return m_Timestamp; }
    int GetTapCount() const { return m_TapCount; }
    // In points of the view: the window location less the view's origin in the window.
    Vector2f LocationInView(const View* view) const;
    Vector2f PreviousLocationInView(const View* view) const;

    // The next update of the finger: the previous location becomes the current one.
    void Update(int phase, const Vector2f& location, double timestamp);

private:
    friend void DetachTouchesFromView(const View* view);

    View* m_View;
    Vector2f m_Location;
    Vector2f m_PreviousLocation;
    double m_Timestamp;
    int m_Phase = kTouchPhaseBegan;
    int m_TapCount = 1;
};

typedef std::vector<Touch*, stl_allocator<Touch*, kMemDefault>> TouchSet;

// Every live touch on the view loses its view (the view is being destroyed).
void DetachTouchesFromView(const View* view);

// The position of the view's top-left corner in the points of its window.
Vector2f ViewOriginInWindow(const View* view);
