#pragma once

#include <vector>

#include "Platform/Display/Touch.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class GLLayer;

// A rectangle of the interface: frame in its superview's points, bounds in its own, a rotation
// about its centre and the scale from points to pixels. Views do not own their subviews.
//
// A view that takes touches (visible, with user interaction enabled) receives the touches that
// begin on it when it is the frontmost such view under the finger. What a view does not handle
// passes to its superview, so a touch on a plain subview reaches the first view above it that
// handles touches; a view without a superview drops it.
class View
{
public:
    explicit View(const Rectf& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Rectf& GetFrame() const { return m_Frame; }
    // The bounds keep their origin and take the frame's size.
    void SetFrame(const Rectf& frame);
    const Rectf& GetBounds() const { return m_Bounds; }
    void SetBounds(const Rectf& bounds) { m_Bounds = bounds; }
    // Radians, counter-clockwise.
    float GetRotation() const { return m_Rotation; }
    void SetRotation(float radians) { m_Rotation = radians; }
    float GetContentScaleFactor() const { return m_ContentScale; }
    virtual void SetContentScaleFactor(float scale) { m_ContentScale = scale; }
    int GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(int mask) { m_AutoresizingMask = mask; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    // Transparent black unless set.
    const ColorRGBAf& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackgroundColor = color; }
    bool IsMultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
    // A view with user interaction disabled takes no touches, nor do its subviews; on by default.
    bool IsUserInteractionEnabled() const { return m_UserInteraction; }
    void SetUserInteractionEnabled(bool enabled) { m_UserInteraction = enabled; }

    void AddSubview(View* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(View* view);
    View* GetSuperview() const { return m_Superview; }
    const std::vector<View*, stl_allocator<View*, kMemDefault>>& GetSubviews() const { return m_Subviews; }

    // The touches of this view that changed and all touches of the event. The defaults pass
    // them to the superview.
    virtual void TouchesBegan(const TouchSet& touches, const TouchSet& all);
    virtual void TouchesMoved(const TouchSet& touches, const TouchSet& all);
    virtual void TouchesEnded(const TouchSet& touches, const TouchSet& all);
    virtual void TouchesCancelled(const TouchSet& touches, const TouchSet& all);

    virtual void LayoutSubviews() {}
    // The GL drawable of views that render with OpenGL ES; null for the others.
    virtual GLLayer* GetGLLayer() { return nullptr; }

private:
    Rectf m_Frame;
    Rectf m_Bounds;
    float m_Rotation = 0.0f;
    float m_ContentScale = 1.0f;
    ColorRGBAf m_BackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    int m_AutoresizingMask = 0;
    bool m_Hidden = false;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_UserInteraction = true;
    View* m_Superview = nullptr;
    std::vector<View*, stl_allocator<View*, kMemDefault>> m_Subviews;
};

// Hands the changed touches of one phase to the view's handler of that phase.
void DeliverTouches(View& view, int phase, const TouchSet& touches, const TouchSet& all);
