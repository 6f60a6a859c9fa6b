#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// One vertex of a camera-facing strip: camera-space position, colour and texture coordinate,
// the layout of a dynamic vertex chunk with the position, colour and first texture channels.
struct StripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(StripVertex) == 24, "a strip vertex is 24 bytes");

// What the line and trail components hand the strip builder. The first three members are set
// just before each call; the widths and the two colours are the components' own settings.
struct LineParameters
{
    StripVertex* outVertices = nullptr;  // room for two vertices per point
    MinMaxAABB* outBounds = nullptr;     // set up by the caller; only widened
    const ColorRGBA32* colorTable = nullptr;  // five colours, or null for the start and end colours
    ColorRGBA32 m_StartColor{255, 255, 255, 255};
    ColorRGBA32 m_EndColor{255, 255, 255, 255};
    Matrix4x4f worldToCamera = Matrix4x4f().SetIdentity();  // an affine transform
    float startWidth = 1.0F;  // full widths, world units
    float endWidth = 1.0F;

    static const char* GetTypeString() { return "LineParameters"; }

    // The stored settings: the widths, then the two colours, each marked as an editable setting.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(startWidth, "startWidth", kSettingMetaFlags);
        transfer.Transfer(endWidth, "endWidth", kSettingMetaFlags);
        transfer.Transfer(m_StartColor, "m_StartColor", kSettingMetaFlags);
        transfer.Transfer(m_EndColor, "m_EndColor", kSettingMetaFlags);
    }

private:
    static constexpr uint32_t kSettingMetaFlags = 0x800;
};

// Writes a ribbon of 2 x count vertices in triangle-strip order along the world-space points:
// each point gives a pair offset to either side across the line as the camera sees it (v 1
// then 0), u running from 0 at the first point to 1 at the last by point index. The bounds grow
// by the world-space points. count must be at least 2.
void BuildStripVertices(const LineParameters& parameters, const Vector3f* points, int count);
