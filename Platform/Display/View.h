#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Rect.h"

class GLLayer;

// A rectangle of the interface: frame in its superview's points, bounds in its own, a rotation
// about its centre and the scale from points to pixels. Views do not own their subviews.
class View
{
public:
    explicit View(const Rectf& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Rectf& GetFrame() const { return m_Frame; }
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
    bool IsMultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }

    void AddSubview(View* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(View* view);
    View* GetSuperview() const { return m_Superview; }
    const std::vector<View*, stl_allocator<View*, kMemDefault>>& GetSubviews() const { return m_Subviews; }

    virtual void LayoutSubviews() {}
    // The GL drawable of views that render with OpenGL ES; null for the others.
    virtual GLLayer* GetGLLayer() { return nullptr; }

private:
    Rectf m_Frame;
    Rectf m_Bounds;
    float m_Rotation = 0.0f;
    float m_ContentScale = 1.0f;
    int m_AutoresizingMask = 0;
    bool m_Hidden = false;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    View* m_Superview = nullptr;
    std::vector<View*, stl_allocator<View*, kMemDefault>> m_Subviews;
};
