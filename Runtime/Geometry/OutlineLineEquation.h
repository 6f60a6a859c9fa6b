#pragma once

// Lengths and determinants this small count as zero in the outline geometry.
inline constexpr float kOutlineMinimumLength = 1e-5f;

// The line through (x1, y1) and (x2, y2) as a x + b y + c = 0. negA and negB settle the side of a
// point exactly on the line: negA when a is negative or, a being 0, b is; negB when b is negative
// or, b being 0, a is.
struct OutlineLineEquation
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    bool negA = false;
    bool negB = false;
};

inline OutlineLineEquation MakeLineEquation(float x1, float y1, float x2, float y2)
{
    OutlineLineEquation line;
    line.a = y1 - y2;
    line.b = x2 - x1;
    line.c = -(x1 * line.a) - y1 * line.b;
    line.negA = line.a == 0.0f ? line.b < 0.0f : line.a < 0.0f;
    line.negB = line.b == 0.0f ? line.a < 0.0f : line.b < 0.0f;
    return line;
}
