#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

struct InputEvent;

// One clip rectangle of the GUI: where it lies on screen (cut to its parent), as pushed, and the
// offsets of its content and of the render target.
struct GUIClipEntry
{
    Rectf physicalRect{0.0F, 0.0F, 0.0F, 0.0F};
    Rectf screenRect{0.0F, 0.0F, 0.0F, 0.0F};
    Vector2f scrollOffset{0.0F, 0.0F};
    Vector2f globalScrollOffset{0.0F, 0.0F};
    Vector2f renderOffset{0.0F, 0.0F};
};

// The clip stack of one GUI pass with the GUI matrix. Every change re-derives the event's local
// mouse position from the absolute one and, on repaint, points the device's projection and the
// clip texture at the top entry.
class GUIClipState
{
public:
    GUIClipState();

    void BeginOnGUI(InputEvent& event);
    void EndOnGUI(InputEvent& event);
    void EndThroughException();

    void Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    void Reapply(InputEvent& event);

    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    // A matrix that cannot be inverted is refused and the previous one stays.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);

    Vector2f Unclip(const Vector2f& point) const;
    Rectf Unclip(const Rectf& rect) const;
    Vector2f Clip(const Vector2f& point) const;
    Rectf Clip(const Rectf& rect) const;

    Rectf GetTopRect() const;
    Rectf GetTopmostRect() const;
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool GetEnabled() const { return m_Enabled; }
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }
    int GetCount() const { return static_cast<int>(m_Stack.size()); }

private:
    void Apply(InputEvent& event, const GUIClipEntry& entry);
    void LoadDeviceState(const GUIClipEntry& entry) const;

    dynamic_array<GUIClipEntry> m_Stack{kMemManager};
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition{0.0F, 0.0F};
    Vector2f m_LastAbsoluteMousePosition{0.0F, 0.0F};
    Rectf m_VisibleRect{0.0F, 0.0F, 0.0F, 0.0F};
    bool m_Enabled = false;
};

// The GUI matrix applied to a point with perspective division; (0, 0) when the divisor is ~0.
Vector2f GUIMultiplyPoint(const Matrix4x4f& matrix, const Vector2f& point);
// Whether the point lies in the rectangle, its left and top edges in, its right and bottom out.
bool GUIRectContains(const Rectf& rect, const Vector2f& point);
