#pragma once

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Geometry/StripVertices.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// A polyline drawn as one camera-facing ribbon: a triangle strip whose width and colour run
// linearly from the first point to the last. The points are world positions or local to the
// game object's transform; the widths are never scaled by it. Drawable with at least two points.
// Main thread only.
class LineRenderer : public Renderer
{
    TAMSO_OBJECT_CLASS(LineRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

public:
    LineRenderer(MemLabelId label, ObjectCreationMode mode);

    // Registers the old name of the world-space flag.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Points (0, 0, 0) and (0, 0, 1), opaque white at both ends, world space.
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    // The ribbon in camera space through the dynamic vertex buffer; nothing without a current
    // camera or with fewer than two points.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // A negative count logs an error and counts as 0; one above kMostPositions, or one whose
    // points cannot be had, logs an error and changes nothing. New points are at the origin.
    static constexpr int kMostPositions = 1 << 20;
    void SetVertexCount(int count);
    int GetVertexCount() const { return static_cast<int>(m_Positions.size()); }
    // An index outside the points logs an error and changes nothing.
    void SetPosition(int index, const Vector3f& position);
    const Vector3f& GetPosition(int index) const { return m_Positions[index]; }
    // Full widths, world units.
    void SetWidth(float startWidth, float endWidth);
    float GetStartWidth() const { return m_Parameters.startWidth; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    // Each channel clamped to 0..1 and rounded to a byte.
    void SetColors(const ColorRGBAf& startColor, const ColorRGBAf& endColor);
    const ColorRGBA32& GetStartColor() const { return m_Parameters.m_StartColor; }
    const ColorRGBA32& GetEndColor() const { return m_Parameters.m_EndColor; }
    void SetUseWorldSpace(bool useWorldSpace);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }

private:
    // Queues the renderer for the next bounds refresh and flags its bounds changed.
    void PointsChanged();

    dynamic_array<Vector3f> m_Positions{kMemRenderer};
    LineParameters m_Parameters;
    bool m_UseWorldSpace = false;
};

void RegisterLineRendererClass();
