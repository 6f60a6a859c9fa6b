/*
 * Turns a polyline into a camera-facing ribbon, two vertices per point. BuildStripVertices walks
 * the points once, moves each into camera space, derives the sideways offset from the view ray and
 * the segment direction, and takes the colour from the table or the two end colours. The helpers
 * keep no state; the loop carries just the last segment direction onward.
 */
#include "Runtime/Geometry/StripVertices.h"

#include <algorithm>
#include <cmath>

namespace
{
// 18 bits of parameter: the top two pick the table segment, the next eight the blend.
constexpr float kTableSteps = 262143.0F;

// From 10 to 5 at fraction 128 the step is floor(-2.5) = -3, giving 7, the same as from 5 to 10.
// fraction stays below 256, so the result lies between the two ends and the cast cannot wrap.
uint8_t BlendChannel(uint8_t from, uint8_t to, uint32_t fraction)
{
    const int difference = static_cast<int>(to) - static_cast<int>(from);
    // Floor division, so a falling channel rounds down as a rising one does.
    const int step = static_cast<int>(std::floor(static_cast<float>(difference * static_cast<int>(fraction)) / 256.0F));
    return static_cast<uint8_t>(from + step);
}

// t must lie in 0 to 1. At t = 1, k is 262143, so index is 3 and index + 1 is still within the
// five colours; at t = 0.5, k is 131071, giving index 1 and fraction 255.
ColorRGBA32 TableColor(const ColorRGBA32* table, float t)
{
    const uint32_t k = static_cast<uint32_t>(t * kTableSteps);
    const uint32_t index = k >> 16;
    const uint32_t fraction = (k >> 8) & 0xFF;
    const ColorRGBA32& a = table[index];
    const ColorRGBA32& b = table[index + 1];
    return ColorRGBA32(BlendChannel(a.r, b.r, fraction), BlendChannel(a.g, b.g, fraction), BlendChannel(a.b, b.b, fraction),
                       BlendChannel(a.a, b.a, fraction));
}

float Unpack(uint8_t value)
{
    return static_cast<float>(value) / 255.0F;
}

ColorRGBA32 GradientColor(const ColorRGBA32& start, const ColorRGBA32& end, float t)
{
    const auto blend = [t](uint8_t a, uint8_t b) { return ColorChannelToByte(Unpack(a) * (1.0F - t) + Unpack(b) * t); };
    return ColorRGBA32(blend(start.r, end.r), blend(start.g, end.g), blend(start.b, end.b), blend(start.a, end.a));
}

// The two sides are tested separately, so the first point can set both minimum and maximum of an
// inverted box.
void Widen(MinMaxAABB& bounds, const Vector3f& point)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (point[axis] < bounds.m_Min[axis])
            bounds.m_Min[axis] = point[axis];
        if (point[axis] > bounds.m_Max[axis])
            bounds.m_Max[axis] = point[axis];
    }
}
}

void BuildStripVertices(const LineParameters& parameters, const Vector3f* points, int count)
{
    const Matrix4x4f& toCamera = parameters.worldToCamera;
    StripVertex* const out = parameters.outVertices;
    Vector3f direction(0.0F, 0.0F, 0.0F);
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const Vector3f point = toCamera.MultiplyPoint3(points[i]);
        // The last point keeps the direction of the segment before it.
        if (i < count - 1)
            direction = point - toCamera.MultiplyPoint3(points[i + 1]);

        // Across the line as seen from the eye: the view ray crossed with the direction, in the
        // camera's xy plane.
        const float cx = point.y * direction.z - point.z * direction.y;
        const float cy = point.z * direction.x - point.x * direction.z;
        const float halfWidth = (parameters.startWidth * (1.0F - t) + parameters.endWidth * t) * 0.5F;
        const float lengthSquared = cx * cx + cy * cy;
        // The cross product vanishes when the segment has no length or points at the eye; scale 0
        // then puts both vertices on the point instead of dividing by zero.
        const float scale = lengthSquared != 0.0F ? 1.0F / std::sqrt(lengthSquared) : 0.0F;
        const float offsetX = cx * scale * halfWidth;
        const float offsetY = cy * scale * halfWidth;

        const ColorRGBA32 color = parameters.colorTable != nullptr
                                      ? TableColor(parameters.colorTable, t)
                                      : GradientColor(parameters.m_StartColor, parameters.m_EndColor, t);
        out[2 * i] = StripVertex{Vector3f(point.x - offsetX, point.y - offsetY, point.z), color, Vector2f(t, 1.0F)};
        out[2 * i + 1] = StripVertex{Vector3f(point.x + offsetX, point.y + offsetY, point.z), color, Vector2f(t, 0.0F)};
        if (parameters.outBounds != nullptr)
            Widen(*parameters.outBounds, points[i]);
    }
}
