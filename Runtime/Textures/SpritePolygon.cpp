/*
 * Traces a sprite's outline into an emptied polygon, then shifts its points by the offset.
 */
#include "Runtime/Textures/SpritePolygon.h"

#include "Runtime/Textures/Sprite.h"

bool GeneratePolygonFromSprite(Polygon2D& polygon, const Sprite& sprite, const Vector2f& offset, float detail,
                               int32_t alphaTolerance, bool holeDetection)
{
    polygon.Clear();
    // The extrude of 0 is raised to 1 during tracing, so solid pixels still grow by one.
    const bool generated = sprite.GenerateOutline(detail, alphaTolerance, holeDetection, polygon, 0);
    if (offset == Vector2f(0.0f, 0.0f))
        return generated;
    for (int i = 0; i < polygon.GetPathCount(); ++i)
        for (Vector2f& point : polygon.GetPath(i))
            point += offset;
    return generated;
}
