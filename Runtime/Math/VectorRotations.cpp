/*
 * Builds orthonormal frames and moves, turns and interpolates vectors. RotateTowards and
 * VectorSlerp handle direction and length apart: they turn a unit direction through
 * RotateByAxisAngle and scale it afterwards. Nearly parallel or very short inputs take a linear
 * path, and nearly opposite ones get their axis from OrthoNormalVector, because the cross product
 * gives no usable axis there.
 */
#include "Runtime/Math/VectorRotations.h"

#include <cmath>
#include <numbers>

#include "Runtime/Math/Matrix3x3.h"

namespace
{

Vector3f RotateByAxisAngle(const Vector3f& axis, float angle, const Vector3f& v)
{
    Matrix3x3f m;
    m.SetAxisAngle(axis, angle);
    return m.MultiplyVector3(v);
}
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // For a unit n, the threshold is the square root of one half, so the pair of components chosen
    // holds at least about half the squared length and the divisor stays well above zero. (0, 0,
    // 1) gives (0, -1, 0).
    if (std::fabs(n.z) > 0.70710677f)
        return Vector3f(0.0f, -n.z, n.y) / std::sqrt(n.y * n.y + n.z * n.z);
    return Vector3f(-n.y, n.x, 0.0f) / std::sqrt(n.x * n.x + n.y * n.y);
}

void OrthoNormalize(Vector3f& u, Vector3f& v)
{
    const float uLength = Magnitude(u);
    u = uLength > kVectorEpsilon ? u / uLength : Vector3f(1.0f, 0.0f, 0.0f);
    // Removing the part along u works because u already has unit length: u = (1, 0, 0) and v = (1,
    // 1, 0) leave (0, 1, 0).
    v -= u * Dot(u, v);
    const float vLength = Magnitude(v);
    v = vLength < kVectorEpsilon ? OrthoNormalVector(u) : v / vLength;
}

void OrthoNormalize(Vector3f& u, Vector3f& v, Vector3f& w)
{
    const float uLength = Magnitude(u);
    u = uLength > kVectorEpsilon ? u / uLength : Vector3f(1.0f, 0.0f, 0.0f);
    v -= u * Dot(u, v);
    const float vLength = Magnitude(v);
    v = vLength > kVectorEpsilon ? v / vLength : OrthoNormalVector(u);
    // Both dot products use w as it was before the subtraction.
    w -= u * Dot(u, w) + v * Dot(v, w);
    const float wLength = Magnitude(w);
    // u and v are perpendicular unit vectors by now, so their cross product needs no normalizing.
    w = wLength > kVectorEpsilon ? w / wLength : Cross(u, v);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistanceDelta)
{
    const Vector3f delta = target - current;
    // Within reach the target itself is returned, so repeated steps land on it: 0 towards 10 by 3
    // gives 3, 6, 9, 10.
    if (SqrMagnitude(delta) > maxDistanceDelta * maxDistanceDelta)
    {
        const float length = Magnitude(delta);
        if (length > kVectorEpsilon)
            return current + delta / length * maxDistanceDelta;
        return current;
    }
    return target;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta)
{
    const float currentLength = Magnitude(current);
    const float targetLength = Magnitude(target);
    if (currentLength <= kVectorEpsilon || targetLength <= kVectorEpsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);

    const Vector3f currentNormal = current / currentLength;
    const Vector3f targetNormal = target / targetLength;
    const float c = Dot(currentNormal, targetNormal);
    // A cosine of 0.99999 is an angle of about 0.26 degrees.
    if (c > 0.99999f)
        return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3f axis;
    float angle;
    if (c < -0.99999f)
    {
        axis = OrthoNormalVector(currentNormal);
        angle = maxRadiansDelta;
    }
    else
    {
        axis = Normalize(Cross(currentNormal, targetNormal));
        const float between = std::acos(c);
        // Capping at the angle between the two keeps the turn from passing the target.
        angle = maxRadiansDelta < between ? maxRadiansDelta : between;
    }
    const Vector3f direction = RotateByAxisAngle(axis, angle, currentNormal);
    const float delta = targetLength - currentLength;
    // The length changes by its own limit, whatever the turn: 2 towards 5 by 1 gives 3, and 5
    // towards 2 gives 4.
    const float length = delta > 0.0f ? currentLength + (delta < maxMagnitudeDelta ? delta : maxMagnitudeDelta)
                                      : currentLength - (-delta < maxMagnitudeDelta ? -delta : maxMagnitudeDelta);
    return direction * length;
}

Vector3f VectorSlerp(const Vector3f& a, const Vector3f& b, float t)
{
    const float aLength = Magnitude(a);
    const float bLength = Magnitude(b);
    if (aLength < kVectorEpsilon || bLength < kVectorEpsilon)
        return a * (1.0f - t) + b * t;
    const float c = Dot(a, b) / (aLength * bLength);
    if (c > 0.99999f)
        return a * (1.0f - t) + b * t;

    // Length is interpolated linearly beside the angle: 1 and 3 at t = 0.5 give 2.
    const float length = bLength * t + aLength * (1.0f - t);
    const Vector3f aNormal = a / aLength;
    Vector3f axis;
    float angle;
    if (c < -0.99999f)
    {
        axis = OrthoNormalVector(aNormal);
        angle = t * std::numbers::pi_v<float>;
    }
    else
    {
        axis = Normalize(Cross(a, b));
        angle = t * std::acos(c);
    }
    return RotateByAxisAngle(axis, angle, aNormal) * length;
}

Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength)
{
    Vector3f components = v;
    // Tiny components become exact zeros, so a vector made up of them takes the fallback below,
    // with inverse length 0.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(components[i]) < kVectorEpsilon)
            components[i] = 0.0f;
    const float ax = std::fabs(components.x), ay = std::fabs(components.y), az = std::fabs(components.z);
    if (ax == 0.0f && ay == 0.0f && az == 0.0f)
    {
        outInverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    int dominant;
    if (ay > ax && ay >= az)
        dominant = 1;
    else if (ax >= ay && ax >= az)
        dominant = 0;
    else
        dominant = 2;
    // Dividing by the largest component keeps both ratios within -1 to 1, so their squares cannot
    // overflow. (0, 3, 4) has dominant 2 and m = 4, hence a = 0, b = 0.75 and k = 0.8; the result
    // is (0, 0.6, 0.8) with inverse length 0.8 / 4 = 0.2.
    const int first = (dominant + 1) % 3, second = (dominant + 2) % 3;
    const float m = std::fabs(components[dominant]);
    const float a = components[first] / m;
    const float b = components[second] / m;
    const float k = 1.0f / std::sqrt(1.0f + a * a + b * b);
    Vector3f result;
    // m is an absolute value, so a and b keep their signs but the dominant one must be restored
    // here.
    result[dominant] = components[dominant] < 0.0f ? -k : k;
    result[first] = a * k;
    result[second] = b * k;
    outInverseLength = k / m;
    return result;
}
