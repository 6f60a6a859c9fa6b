/*
 * Keeps the stack of nested GUI clip rectangles for one event pass and converts points and
 * rectangles between screen space and the space of the top entry. BeginOnGUI records the event's
 * absolute mouse position and lays a huge base entry; Push and Pop then change the top, and
 * EndOnGUI gives the event its absolute position back. Push, Pop, SetMatrix and Reapply lead to
 * Apply, which derives the local mouse position, the visible rectangle and the enabled flag from
 * the top entry. On repaint events Apply also loads the device's projection and clip rectangle, so
 * drawing and mouse input follow the same entry.
 */
#include "Runtime/IMGUI/GUIClipState.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/Scene/InputEvent.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The base entry starts here and is scrolled by the same amount the other way, so base coordinates
// equal absolute ones: -10000 + 10000 = 0.
constexpr float kBaseOrigin = -10000.0F;
constexpr float kBaseSize = 40000.0F;

void LogClipError(const char* message)
{
    LogStringToConsole(message, 0, "", 0, kError);
}

// Adding a half and truncating rounds sizes of zero or more, so 10.5 becomes 11. The callers pass
// clip sizes, which Push keeps from going negative.
float RoundSize(float value)
{
    return static_cast<float>(static_cast<int>(value + 0.5F));
}
}

// Half-open edges keep neighbours apart: of two rectangles spanning 0 to 10 and 10 to 20, a point
// at 10 belongs to the second alone. A rectangle of zero width or height contains nothing.
bool GUIRectContains(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// The divisor leaves out the third column because the point has z = 0. For a matrix without
// perspective it is 1 and the division changes nothing.
Vector2f GUIMultiplyPoint(const Matrix4x4f& matrix, const Vector2f& point)
{
    const float w = matrix.Get(3, 0) * point.x + matrix.Get(3, 1) * point.y + matrix.Get(3, 3);
    if (std::fabs(w) <= 1e-7F)
        return Vector2f(0.0F, 0.0F);
    const Vector3f p = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0F));
    return Vector2f(p.x / w, p.y / w);
}

GUIClipState::GUIClipState()
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

// Starts a pass and drops whatever an earlier pass left on the stack. The previous mouse position
// is rebuilt as position minus delta, so that Apply can convert both points and derive a local
// delta from them.
void GUIClipState::BeginOnGUI(InputEvent& event)
{
    m_AbsoluteMousePosition = event.mousePosition;
    m_LastAbsoluteMousePosition = Vector2f(event.mousePosition.x - event.delta.x, event.mousePosition.y - event.delta.y);
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Stack.clear();
    GUIClipEntry base;
    base.physicalRect = Rectf(kBaseOrigin, kBaseOrigin, kBaseSize, kBaseSize);
    base.screenRect = base.physicalRect;
    base.scrollOffset = Vector2f(-kBaseOrigin, -kBaseOrigin);
    m_Stack.push_back(base);
    Apply(event, m_Stack.back());
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    // An unbalanced stack goes unreported when the event was used or ignored. Otherwise an empty
    // stack ends here without restoring the event, while extra entries are reported and the end of
    // the pass goes on.
    if (m_Stack.size() != 1 && event.type != kGUIIgnore && event.type != kGUIUsed)
    {
        if (m_Stack.size() < 2)
        {
            LogClipError("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        LogClipError("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!m_Stack.empty())
        m_Stack.pop_back();
    // Undoes the local coordinates Apply wrote, so the next pass on this event can begin from
    // absolute values again.
    event.mousePosition = m_AbsoluteMousePosition;
    event.delta = Vector2f(m_AbsoluteMousePosition.x - m_LastAbsoluteMousePosition.x,
                           m_AbsoluteMousePosition.y - m_LastAbsoluteMousePosition.y);
}

// Clears without a balance check, since an exception may have skipped any number of pops. Until
// the next BeginOnGUI the stack is empty, and Push and Pop log an error and do nothing.
void GUIClipState::EndThroughException()
{
    m_Stack.clear();
}

void GUIClipState::Push(InputEvent& event, const Rectf& r, Vector2f scroll, const Vector2f& renderOffset, bool resetOffset)
{
    if (m_Stack.empty())
    {
        LogClipError("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry parent = m_Stack.back();
    const Rectf& p = parent.physicalRect;
    // The pushed rectangle is in the parent's content space; adding the parent's origin and scroll
    // brings it to the space of the physical rectangles.
    float x = r.x + p.x + parent.scrollOffset.x;
    if (x < p.x)
    {
        // What is cut off at the left moves into the scroll offset, so the content stays where it
        // was. With a parent at 100, no scroll and r.x = -20, x would be 80; it becomes 100 with a
        // scroll of -20, and local 20 still falls on 100.
        scroll.x += x - p.x;
        x = p.x;
    }
    float y = r.y + p.y + parent.scrollOffset.y;
    if (y < p.y)
    {
        scroll.y += y - p.y;
        y = p.y;
    }
    const float right = std::min(parent.scrollOffset.x + p.x + r.x + r.width, p.x + p.width);
    const float bottom = std::min(parent.scrollOffset.y + p.y + r.y + r.height, p.y + p.height);

    GUIClipEntry entry;
    // A rectangle wholly outside its parent gets size 0 here, not a negative one.
    entry.physicalRect = Rectf(x, y, std::max(x, right) - x, std::max(y, bottom) - y);
    entry.screenRect = r;
    entry.scrollOffset = scroll;
    entry.globalScrollOffset = Vector2f(scroll.x + parent.globalScrollOffset.x, scroll.y + parent.globalScrollOffset.y);
    // With a reset, the position cancels out in LoadDeviceState, so the entry draws from the
    // target's origin wherever it lies on screen. Without one, the entry inherits the parent's
    // render offset and adds its own.
    if (resetOffset)
        entry.renderOffset = Vector2f(scroll.x + x + renderOffset.x, scroll.y + y + renderOffset.y);
    else
        entry.renderOffset = Vector2f(parent.renderOffset.x + renderOffset.x, parent.renderOffset.y + renderOffset.y);
    m_Stack.push_back(entry);
    Apply(event, m_Stack.back());
}

void GUIClipState::Pop(InputEvent& event)
{
    // The base entry cannot be popped here; EndOnGUI removes it.
    if (m_Stack.size() < 2)
    {
        LogClipError("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event, m_Stack.back());
}

void GUIClipState::Reapply(InputEvent& event)
{
    if (!m_Stack.empty())
        Apply(event, m_Stack.back());
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // Inverting into a local first keeps the matrix and its inverse a matching pair: both are
    // replaced or neither is.
    Matrix4x4f inverse;
    if (!Matrix4x4f::InvertGeneral(matrix, inverse))
    {
        LogClipError("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale "
                     "by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    Reapply(event);
}

// The matrix is applied before the clip offset is added. Under an identity matrix, this and the
// point form of Clip undo each other while the stack has an entry.
Vector2f GUIClipState::Unclip(const Vector2f& point) const
{
    if (m_Stack.empty())
        return Vector2f(0.0F, 0.0F);
    const GUIClipEntry& top = m_Stack.back();
    const Vector2f p = GUIMultiplyPoint(m_Matrix, point);
    return Vector2f(p.x + top.physicalRect.x + top.scrollOffset.x, p.y + top.physicalRect.y + top.scrollOffset.y);
}

Rectf GUIClipState::Unclip(const Rectf& rect) const
{
    if (m_Stack.empty())
        return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    const GUIClipEntry& top = m_Stack.back();
    return Rectf(rect.x + top.physicalRect.x + top.scrollOffset.x, rect.y + top.physicalRect.y + top.scrollOffset.y,
                 rect.width, rect.height);
}

Vector2f GUIClipState::Clip(const Vector2f& point) const
{
    const Vector2f p = GUIMultiplyPoint(m_InverseMatrix, point);
    if (m_Stack.empty())
        return p;
    const GUIClipEntry& top = m_Stack.back();
    return Vector2f(p.x - top.physicalRect.x - top.scrollOffset.x, p.y - top.physicalRect.y - top.scrollOffset.y);
}

Rectf GUIClipState::Clip(const Rectf& rect) const
{
    if (m_Stack.empty())
        return rect;
    const GUIClipEntry& top = m_Stack.back();
    return Rectf(rect.x - top.globalScrollOffset.x - top.physicalRect.x,
                 rect.y - top.globalScrollOffset.y - top.physicalRect.y, rect.width, rect.height);
}

Rectf GUIClipState::GetTopRect() const
{
    return m_Stack.empty() ? Rectf(0.0F, 0.0F, 0.0F, 0.0F) : m_Stack.back().screenRect;
}

Rectf GUIClipState::GetTopmostRect() const
{
    return m_Stack.empty() ? Rectf(0.0F, 0.0F, 0.0F, 0.0F) : m_Stack.back().physicalRect;
}

void GUIClipState::Apply(InputEvent& event, const GUIClipEntry& entry)
{
    event.mousePosition = Clip(m_AbsoluteMousePosition);
    // The flag tells whether the mouse is inside the top clip. The test uses the cut rectangle, so
    // a part hidden by a parent does not count.
    m_Enabled = GUIRectContains(entry.physicalRect, GUIMultiplyPoint(m_InverseMatrix, m_AbsoluteMousePosition));
    // A scroll-wheel event keeps its delta, which is the wheel's movement and not a difference of
    // mouse positions.
    if (event.type != kGUIScrollWheel)
    {
        const Vector2f last = Clip(m_LastAbsoluteMousePosition);
        event.delta = Vector2f(event.mousePosition.x - last.x, event.mousePosition.y - last.y);
    }
    // The visible part in local coordinates: a scroll of -20 makes it start at 20. It must be set
    // before LoadDeviceState, which hands it on as the clip rectangle.
    m_VisibleRect = Rectf(-entry.scrollOffset.x, -entry.scrollOffset.y, entry.physicalRect.width, entry.physicalRect.height);
    if (event.type == kGUIRepaint)
        LoadDeviceState(entry);
}

void GUIClipState::LoadDeviceState(const GUIClipEntry& entry) const
{
    if (!IsGfxDeviceAvailable())
        return;
    GfxDevice& device = GetGfxDevice();
    const Vector2f o(GUISnapToPixel(entry.physicalRect.x - entry.renderOffset.x),
                     GUISnapToPixel(entry.physicalRect.y - entry.renderOffset.y));
    const float width = RoundSize(entry.physicalRect.width);
    const float height = RoundSize(entry.physicalRect.height);
    float targetWidth = 0.0F;
    float targetHeight = 0.0F;
    if (const RenderTexture* const target = RenderTexture::GetActive())
    {
        targetWidth = static_cast<float>(target->GetPixelWidth());
        targetHeight = static_cast<float>(target->GetPixelHeight());
    }
    else if (const ScreenManager* const screen = Seams::Get<ScreenManager>())
    {
        targetWidth = static_cast<float>(screen->GetWidth());
        targetHeight = static_cast<float>(screen->GetHeight());
    }
    // Without a target size the scale below would divide by zero, and an empty clip would give a
    // projection of no extent. The clip rectangle is still updated.
    if (targetWidth <= 0.0F || targetHeight <= 0.0F || width <= 0.0F || height <= 0.0F)
    {
        SetGUIClipRect(m_VisibleRect);
        return;
    }
    // This scale cancels the stretch of the projection below. With a clip 200 wide on a target of
    // 800, the projection spreads 200 units over 800 pixels, 4 per unit, and 200 / 800 = 0.25
    // brings it back to one pixel per GUI unit.
    const float sx = width / targetWidth;
    const float sy = height / targetHeight;
    const Vector2f originOnTarget = GUIMultiplyPoint(m_Matrix, o);
    const Vector2f scrollOnTarget = GUIMultiplyPoint(m_Matrix, Vector2f(-entry.scrollOffset.x, -entry.scrollOffset.y));

    Matrix4x4f placement;
    placement.SetTranslate(Vector3f(originOnTarget.x * sx, originOnTarget.y * sy, 0.0F));
    placement.Scale(Vector3f(sx, sy, 1.0F));
    placement.MultiplyInPlace(m_Matrix);

    device.SetViewport(0, 0, static_cast<int>(targetWidth), static_cast<int>(targetHeight));
    const float left = scrollOnTarget.x * sx;
    const float top = scrollOnTarget.y * sy;
    Matrix4x4f projection;
    // The larger y is passed as the bottom, so GUI y grows downwards.
    projection.SetOrtho(left, left + width, top + height, top, -1.0F, 100.0F);
    projection.MultiplyInPlace(placement);
    if (device.UsesHalfTexelOffset())
    {
        // Pixel centres of a projection that maps whole pixels.
        const float yOffset = device.GetActiveRenderTexture() != nullptr ? -0.5F : 0.5F;
        // Clip space is two units wide, so on a target 800 pixels wide a shift of 1/800 is half a
        // pixel. The vertical shift is also half a pixel, with its sign turned for a render
        // texture.
        Matrix4x4f shift;
        shift.SetTranslate(Vector3f(-1.0F / targetWidth, yOffset * 2.0F / targetHeight, 0.0F));
        shift.MultiplyInPlace(projection);
        projection = shift;
    }
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
    SetGUIClipRect(m_VisibleRect);
}
