#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

// 3x3 float matrix, column-major: element (row r, column c) at index c * 3 + r. Points are
// column vectors (p' = M p).
class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() = default;

    // The upper-left 3x3 of m.
    static Matrix3x3f FromMatrix4x4(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // Rows are a, b and c.
    Matrix3x3f& SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // Diagonal v.x, v.y, v.z.
    Matrix3x3f& SetScale(const Vector3f& v);
    // Rotation by angle (radians) about a unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // Rotation taking the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    // Inverts in place; on failure the matrix becomes all zeros and the result is false.
    bool Invert();
    // Invert, then transpose: the normal matrix. Returns the result of Invert.
    bool InvertTranspose();
    Matrix3x3f& Transpose();
    // this = this * other.
    Matrix3x3f& MultiplyInPlace(const Matrix3x3f& other);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    Vector3f GetColumn(int column) const { return Vector3f(m_Data + column * 3); }
};
