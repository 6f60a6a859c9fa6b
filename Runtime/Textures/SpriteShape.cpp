/*
 * Turns the alpha of a texture rectangle into outlines, and those into a polygon, a mesh or bounds
 * as the caller asks. The rectangle is clamped and copied into a crop, an OutlineGenerator traces
 * it, and one mapping takes the traced points to sprite-local units for polygon and vertices
 * alike. The bounds stay in crop pixels, so the caller has to move them itself.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/OutlineGenerator.h"
#include "Runtime/Geometry/OutlineMesh.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
constexpr uint32_t kMaxSpriteExtrude = 32;
}

bool GenerateSpriteShape(const SpriteShapeDesc& desc, const SpriteShapeOutput& output)
{
    Texture2D* const texture = desc.texture;
    const Rectf& rect = desc.rect;
    const Vector2f& offset = desc.offset;
    const float pixelsToUnits = desc.pixelsToUnits;
    Polygon2D* const polygon = output.polygon;
    dynamic_array<SpriteVertex>* const vertices = output.vertices;
    dynamic_array<uint16_t>* const indices = output.indices;
    if (texture == nullptr)
        return false;
    // The pixels lie in rows of the data width; the device size may pad them.
    const int dataWidth = texture->GetPixelWidth();
    const int dataHeight = texture->GetPixelHeight();
    // Rounded outwards so that partly covered pixels are included: x 10.5 and width 4 give x0 10
    // and x1 15.
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.y)));
    const int x1 = std::min(static_cast<int>(std::ceil(rect.x + rect.width)), std::min(dataWidth, texture->GetDeviceWidth()));
    const int y1 = std::min(static_cast<int>(std::ceil(rect.y + rect.height)), std::min(dataHeight, texture->GetDeviceHeight()));
    if (x1 <= x0 || y1 <= y0)
        return false;

    const int cropWidth = x1 - x0, cropHeight = y1 - y0;
    dynamic_array<ColorRGBA32> crop(kMemTempAlloc);
    {
        dynamic_array<ColorRGBA32> pixels(static_cast<size_t>(dataWidth) * dataHeight, ColorRGBA32(0, 0, 0, 0), kMemTempAlloc);
        if (!texture->GetPixels32(0, pixels.data()))
            return false;
        crop.resize_uninitialized(static_cast<size_t>(cropWidth) * cropHeight);
        // Source rows step by dataWidth, crop rows by cropWidth: with a data width of 128, x0 10
        // and y0 2, the first pixel read is 266.
        for (int y = 0; y < cropHeight; ++y)
            std::copy_n(pixels.data() + static_cast<size_t>(y0 + y) * dataWidth + x0, cropWidth,
                        crop.data() + static_cast<size_t>(y) * cropWidth);
    }

    // The generator's scale runs the other way: 0.25 becomes 0.75, and 1 or more becomes 0. A
    // negative value passes through unchanged as the request for an automatic choice.
    const float shapeDetail = desc.detail < 0.0f ? desc.detail : 1.0f - std::min(1.0f, desc.detail);
    const int grow = static_cast<int>(std::clamp<uint32_t>(desc.extrude, 1, kMaxSpriteExtrude));
    OutlineGenerator generator;
    generator.Generate(crop.data(), cropWidth, cropHeight, shapeDetail, desc.alphaTolerance, desc.holeDetection ? 1 : 0,
                       grow, 1.0f, desc.simplifyMode);
    const OutlinePaths& paths = generator.GetPaths();

    // The sprite's origin in crop pixels. For a whole-pixel rectangle inside the texture the
    // bracketed terms are 0, so 64 wide with offset x -32 gives cx 0 and the left edge maps to 0.
    const float cx = cropWidth / 2.0f + offset.x - (rect.x - x0);
    const float cy = cropHeight / 2.0f + offset.y - (rect.y - y0);
    const auto map = [&](float px, float py) { return Vector2f((px - cx) / pixelsToUnits, (py - cy) / pixelsToUnits); };

    if (polygon != nullptr)
    {
        // Points are appended below, so old paths are dropped first.
        polygon->SetPathCount(0);
        polygon->SetPathCount(static_cast<int>(paths.size()));
        for (size_t i = 0; i < paths.size(); ++i)
        {
            Polygon2D::Path& points = polygon->GetPath(static_cast<int>(i));
            for (const OutlineVertex& v : paths[i].GetVertices())
                points.push_back(map(v.x, v.y));
        }
    }
    if (vertices != nullptr || indices != nullptr)
    {
        dynamic_array<Vector2f> points(kMemTempAlloc);
        dynamic_array<int> triangles(kMemTempAlloc);
        TessellateOutlines(paths, points, triangles);
        const float tw = static_cast<float>(texture->GetDeviceWidth());
        const float th = static_cast<float>(texture->GetDeviceHeight());
        if (vertices != nullptr)
        {
            vertices->clear();
            for (const Vector2f& p : points)
            {
                const Vector2f position = map(p.x, p.y);
                vertices->push_back(SpriteVertex{{position.x, position.y, 0.0f}, {(p.x + rect.x) / tw, (p.y + rect.y) / th}});
            }
        }
        if (indices != nullptr)
        {
            indices->clear();
            // Walking backwards reverses each triangle's winding, 0, 1, 2 becoming 2, 1, 0;
            // testing before the decrement also copes with an empty list.
            for (size_t i = triangles.size(); i-- > 0;)
                indices->push_back(static_cast<uint16_t>(triangles[i]));
        }
    }
    // Without outline bounds the whole crop is reported. The result is still true, so
    // Sprite::Initialize tells an empty shape by its empty indices.
    if (output.bounds != nullptr && !GetOutlinesBounds(paths, *output.bounds))
        *output.bounds = Rectf(0, 0, static_cast<float>(cropWidth), static_cast<float>(cropHeight));
    return true;
}
