#pragma once

// The eight steps between neighbouring grid cells, in the order the contour tracer turns
// through them: left, up-left, up, up-right, right, down-right, down, down-left (y grows down).
struct OutlineStep
{
    int dx, dy;
};

inline constexpr OutlineStep kOutlineSteps[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

// The direction whose step has the signs of (dx, dy); -1 for a zero step.
inline int OutlineStepDirection(float dx, float dy)
{
    const int sx = (dx > 0.0f) - (dx < 0.0f);
    const int sy = (dy > 0.0f) - (dy < 0.0f);
    for (int direction = 0; direction < 8; ++direction)
        if (kOutlineSteps[direction].dx == sx && kOutlineSteps[direction].dy == sy)
            return direction;
    return -1;
}
